#include "ui/dialogs.h"

#include "common/gbk.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace lumeso::ui {

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    // The texts keep their CR LF line breaks; a label breaks at LF alone.
    QMessageBox box(icon, title, text::toBoxLineBreaks(text), QMessageBox::Ok, parent);
    box.exec();
}

// "description|pattern" as the file dialog spells it: "description (pattern)". The
// pattern list is not repeated on screen.
QString qtFilter(const QString& filter) {
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return filter;
    return filter.left(bar) + QStringLiteral(" (") + filter.mid(bar + 1) + u')';
}

QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& title, const QString& folder,
                      const QString& filter) {
    QFileDialog dialog(parent, title, folder, qtFilter(filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const qsizetype dot = filter.lastIndexOf(u'.');
    if (dot >= 0)
        dialog.setDefaultSuffix(filter.mid(dot + 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace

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
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

QString MessageBoxDialogs::saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter) {
    return runFileDialog(parent, QFileDialog::AcceptSave, title, folder, filter);
}

QString MessageBoxDialogs::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                        const QString& filter) {
    return runFileDialog(parent, QFileDialog::AcceptOpen, title, folder, filter);
}

QString MessageBoxDialogs::existingFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

void MessageBoxDialogs::runModal(QDialog& dialog) { dialog.exec(); }

}  // namespace lumeso::ui
