/*
 * Sets zh_CN as the default locale and installs two translators on the application: one that
 * supplies three words of the file icon provider from code, and Qt's qtbase translation loaded
 * from Qt's translations folder.
 */
#include "ui/chinese_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lumeso::ui {

namespace {

// Words of Qt's file dialogs that its Chinese translation lacks.
class MissingWords : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with no loaded file reports itself empty; this one answers from code, so it
    // says it is not.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        // Any other context or text yields an empty string, meaning no translation from here.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        if (qstrcmp(sourceText, "Folder") == 0)
            return QStringLiteral("文件夹");
        if (qstrcmp(sourceText, "Drive") == 0)
            return QStringLiteral("驱动器");
        if (qstrcmp(sourceText, "File") == 0)
            return QStringLiteral("文件");
        return {};
    }
};

}  // namespace

bool installChineseTranslations(QCoreApplication& application) {
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Installed first, so the qtbase translator installed after it is asked first; these words
    // show only where qtbase has none.
    QCoreApplication::installTranslator(new MissingWords(&application));
    auto* translator = new QTranslator(&application);
    if (!translator->load(chinese,
                          QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // On a failed load the translator is deleted while MissingWords stays installed.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace lumeso::ui
