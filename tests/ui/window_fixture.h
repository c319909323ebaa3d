#pragma once

#include "app/settings.h"
#include "help/help_archive.h"
#include "records/exam_store.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace lumeso::ui::testing {

// Test texts are UTF-8 literals.
inline QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Answers every dialog at once and remembers what was shown.
class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        QString kind;  // "notice", "information", "question" or "question, No preselected"
        QString title;
        QString text;
    };

    void notice(QWidget*, const QString& title, const QString& text) override {
        shown.append({QStringLiteral("notice"), title, text});
    }
    void information(QWidget*, const QString& title, const QString& text) override {
        shown.append({QStringLiteral("information"), title, text});
    }
    bool question(QWidget*, const QString& title, const QString& text) override {
        shown.append({QStringLiteral("question"), title, text});
        return answerYes;
    }
    bool questionDefaultNo(QWidget*, const QString& title, const QString& text) override {
        shown.append({QStringLiteral("question, No preselected"), title, text});
        return answerYes;
    }
    QString saveFileName(QWidget*, const QString& title, const QString& folder, const QString&,
                         Overwrite overwrite) override {
        fileDialogs.append(title + u'|' + folder);
        lastOverwrite = overwrite;
        return pathToChoose;
    }
    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString&) override {
        fileDialogs.append(title + u'|' + folder);
        return pathToChoose;
    }
    void runModal(QDialog& dialog) override {
        if (driveModal)
            driveModal(dialog);
    }

    QString lastText() const { return shown.isEmpty() ? QString() : shown.constLast().text; }

    QList<Shown> shown;
    QStringList fileDialogs;
    bool answerYes = true;
    QString pathToChoose;
    Overwrite lastOverwrite = Overwrite::DialogAsks;
    std::function<void(QDialog&)> driveModal;
};

// Types text as keystrokes (the test keyboard knows no Chinese keys).
inline void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// Data rows "small" and "large" of a column "layout".
inline void addLayouts() {
    QTest::addColumn<Layout>("layout");
    QTest::newRow("small") << Layout::Small;
    QTest::newRow("large") << Layout::Large;
}

// A window over a settings file and a picture folder in a temporary folder.
struct WindowFixture {
    explicit WindowFixture(Layout layout, const std::function<void(const QString& settingsFile)>& prepare = {})
        : settings(app::Settings(QString())) {
        if (prepare)
            prepare(settingsFile());
        settings = app::Settings::load(settingsFile());
        window = std::make_unique<MainWindow>(layout,
                                              WindowContext{settings,
                                                            store,
                                                            dialogs,
                                                            folder.filePath(QStringLiteral("pictures")),
                                                            folder.path(),
                                                            help::archivePath(QCoreApplication::applicationDirPath())});
    }

    QString settingsFile() const { return folder.filePath(QStringLiteral("set.dll")); }
    QString path(const QString& name) const { return folder.filePath(name); }

    // Logs in as a user does, on a new database file of that name in the folder.
    void logIn(const QString& database = QStringLiteral("exams.edb")) {
        const QString file = path(database);
        QVERIFY(records::ExamStore::create(file, records::ExistingFile::Keep) == records::CreateResult::Created);
        control(roles::数据库编辑框)->setText(file);
        control(roles::确定登录按钮)->click();
        QVERIFY(window->databaseOpen());
    }

    // Tests reach the form's controls by role, as the views do; null for a role this
    // layout lacks.
    template <typename T>
    T* control(roles::Role<T> role) const {
        return window->form().find(role);
    }
    QWidget* control(roles::AnyRole role) const { return window->form().find(role); }
    // Controls built outside the forms, by their objectName after the layout prefix.
    template <typename T>
    T* named(const QString& name) const {
        return window->findChild<T*>(layoutPrefix(window->layout()) + name);
    }

    QTemporaryDir folder;
    app::Settings settings;
    records::ExamStore store;
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
};

}  // namespace lumeso::ui::testing
Q_DECLARE_METATYPE(lumeso::ui::Layout)
Q_DECLARE_METATYPE(lumeso::ui::roles::AnyRole)
