/*
 * Real implementations of the Dialogs interface on QMessageBox and QFileDialog. Message boxes come
 * from makeMessageBox and run modally through showBox or askYesNo. File choices go through
 * makeFileDialog, which turns the "description|patterns" filter into Qt's form and derives a
 * default suffix; runFileDialog then runs it and returns the first selected path. existingFolder
 * uses Qt's static folder chooser.
 */
#include "ui/dialogs.h"

#include "common/gbk.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>

#include <algorithm>

namespace lumeso::ui {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    makeMessageBox(parent, icon, title, text, QMessageBox::Ok)->exec();
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text, QMessageBox::StandardButton preselected) {
    const std::unique_ptr<QMessageBox> box =
        makeMessageBox(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    // The preselected button answers Enter: question preselects Yes, questionDefaultNo preselects
    // No.
    box->setDefaultButton(preselected);
    return box->exec() == QMessageBox::Yes;
}

// "description|patterns" as the file dialog spells it: "description (patterns)", the
// patterns separated by blanks, which is how it tells them apart. The pattern list is not
// repeated on screen.
QString qtFilter(const QString& filter) {
    // A filter without a bar is passed on unchanged. Example: "Bitmap|*.bmp;*.jpg" becomes "Bitmap
    // (*.bmp *.jpg)"; empty patterns from ";;" are dropped.
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    const QStringList patterns = filter.mid(bar + 1).split(u';', Qt::SkipEmptyParts);
    return filter.left(bar) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString runFileDialog(QWidget* parent, bool save, const QString& title, const QString& folder, const QString& filter,
                      Dialogs::Overwrite overwrite) {
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, save, title, folder, filter);
    // With CallerAsks the dialog replaces an existing file without asking, so the caller must ask
    // first.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, overwrite == Dialogs::Overwrite::CallerAsks);
    // Cancelling and an accepted dialog with no selection both give an empty text.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text, QMessageBox::StandardButtons buttons) {
    // The texts keep their CR LF line breaks; a label breaks at LF alone.
    auto box = std::make_unique<QMessageBox>(icon, title, text::toBoxLineBreaks(text), buttons, parent);
    // A short text would make the box narrower than its title bar needs, which then shows
    // "…" in place of the title: the box keeps room for the title and the frame's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        // Example: a title 100 pixels wide gives max(240, 300) = 300; a title 30 pixels wide gives
        // 240.
        const int width = std::max(kMinimumMessageWidth, box->fontMetrics().horizontalAdvance(title) + 200);
        // The spacer fills a new bottom row spanning every column, so it widens the box without
        // moving the existing items.
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(),
                      0,
                      1,
                      grid->columnCount());
    }
    return box;
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, bool save, const QString& title, const QString& folder,
                                            const QString& filter) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder, qtFilter(filter));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts any name, opening only a file that exists.
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    const qsizetype bar = filter.indexOf(u'|');
    // The suffix runs from the first dot after the bar to the next ";": "Bitmap|*.bmp;*.jpg" gives
    // "bmp". Patterns without a dot, such as "*", give no default suffix.
    const qsizetype dot = filter.indexOf(u'.', bar);
    if (bar >= 0 && dot >= 0)
        dialog->setDefaultSuffix(filter.mid(dot + 1).section(u';', 0, 0));
    return dialog;
}

void MessageBoxDialogs::notice(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::NoIcon, title, text);
}

void MessageBoxDialogs::information(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Information, title, text);
}

void MessageBoxDialogs::warning(QWidget* parent, const QString& title, const QString& text) {
    showBox(parent, QMessageBox::Warning, title, text);
}

bool MessageBoxDialogs::question(QWidget* parent, const QString& title, const QString& text) {
    return askYesNo(parent, title, text, QMessageBox::Yes);
}

bool MessageBoxDialogs::questionDefaultNo(QWidget* parent, const QString& title, const QString& text) {
    return askYesNo(parent, title, text, QMessageBox::No);
}

QString MessageBoxDialogs::saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter, Overwrite overwrite) {
    return runFileDialog(parent, true, title, folder, filter, overwrite);
}

QString MessageBoxDialogs::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter) {
    // Opening keeps DialogAsks, since overwrite confirmation only concerns saving.
    return runFileDialog(parent, false, title, folder, filter, Overwrite::DialogAsks);
}

QString MessageBoxDialogs::existingFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

// The exec result is dropped; callers read the dialog's own state afterwards, such as chosenSource
// or chosenFormat.
void MessageBoxDialogs::runModal(QDialog& dialog) { dialog.exec(); }

}  // namespace lumeso::ui
