#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace lumeso::ui {

// Every message box, question and file dialog of the main window goes through here, so
// tests can answer them without a blocking dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A message box without icon / with the information icon.
    virtual void notice(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // A message box with the warning icon.
    virtual void warning(QWidget* parent, const QString& title, const QString& text) { notice(parent, title, text); }
    // Yes and No buttons; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
    // The chosen path, or an empty text when cancelled. filter is "description|pattern".
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // An existing folder, or an empty text when cancelled.
    virtual QString existingFolder(QWidget* /*parent*/, const QString& /*title*/, const QString& /*folder*/) {
        return {};
    }
    // Runs a modal window to its end.
    virtual void runModal(QDialog& dialog) = 0;
};

// The real dialogs.
class MessageBoxDialogs final : public Dialogs {
public:
    void notice(QWidget* parent, const QString& title, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& title, const QString& folder) override;
    void runModal(QDialog& dialog) override;
};

}  // namespace lumeso::ui
