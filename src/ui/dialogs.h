#pragma once

#include <QString>

#include <QMessageBox>

#include <memory>

class QDialog;
class QFileDialog;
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
    // The same with No preselected, for a question whose Yes loses data.
    virtual bool questionDefaultNo(QWidget* parent, const QString& title, const QString& text) {
        return question(parent, title, text);
    }
    // The chosen path, or an empty text when cancelled. filter is "description|patterns",
    // the patterns separated by ";". The dialog asks before an existing file is replaced,
    // unless the caller asks in its own words (Overwrite::CallerAsks).
    enum class Overwrite { DialogAsks, CallerAsks };
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                                 Overwrite overwrite = Overwrite::DialogAsks) = 0;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // An existing folder, or an empty text when cancelled.
    virtual QString existingFolder(QWidget* /*parent*/, const QString& /*title*/, const QString& /*folder*/) {
        return {};
    }
    // Runs a modal window to its end.
    virtual void runModal(QDialog& dialog) = 0;
};

// The message box as the real dialogs show it (not run): CR LF texts broken as written, and
// never so narrow that the title bar cuts the title. Exposed for tests.
inline constexpr int kMinimumMessageWidth = 240;
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons);

// The Qt file dialog as the real dialogs show it (not run): the filter "description|patterns"
// listing the files of every pattern. Exposed for tests.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, bool save, const QString& title, const QString& folder,
                                            const QString& filter);

// The real dialogs.
class MessageBoxDialogs final : public Dialogs {
public:
    void notice(QWidget* parent, const QString& title, const QString& text) override;
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void warning(QWidget* parent, const QString& title, const QString& text) override;
    bool question(QWidget* parent, const QString& title, const QString& text) override;
    bool questionDefaultNo(QWidget* parent, const QString& title, const QString& text) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                         Overwrite overwrite = Overwrite::DialogAsks) override;
    QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
    QString existingFolder(QWidget* parent, const QString& title, const QString& folder) override;
    void runModal(QDialog& dialog) override;
};

}  // namespace lumeso::ui
