/*
 * Runs the logo dialog. Each Row ties one LogoOffsets member, by pointer to member, to its minus,
 * reset and plus buttons, its box and its spinner. Every way of changing a number ends as new text
 * in the box, and the box's textChanged stores all four offsets through storeRow. The radio
 * buttons and the browse button store the choice, reload the LogoSource and refresh the window.
 * stored() turns each write's result into at most one settingNotSaved until a write succeeds
 * again.
 */
#include "ui/report/logo_window.h"

#include "report/logo.h"
#include "report/logo_offsets.h"
#include "ui/dialogs.h"
#include "ui/report/logo_source.h"
#include "ui/report/step_spinner.h"
#include "ui/window_texts.h"
#include "ui_logo_window.h"

#include <QSignalBlocker>

namespace lumeso::ui {

LogoWindow::LogoWindow(app::Settings& settings, LogoSource& logo, Dialogs& dialogs, QString desktopFolder,
                       QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<::Ui::LogoWindow>()), m_settings(settings), m_logo(logo),
      m_dialogs(dialogs), m_desktopFolder(std::move(desktopFolder)) {
    m_ui->setupUi(this);
    setFixedSize(382, 256);
    // Example: the 横移 row edits LogoOffsets::horizontal.
    m_rows = {
        {m_ui->横移减按钮,
         m_ui->横移默认按钮,
         m_ui->横移加按钮,
         m_ui->横移编辑框,
         m_ui->横移调节器,
         &app::LogoOffsets::horizontal},
        {m_ui->纵移减按钮,
         m_ui->纵移默认按钮,
         m_ui->纵移加按钮,
         m_ui->纵移编辑框,
         m_ui->纵移调节器,
         &app::LogoOffsets::vertical},
        {m_ui->增宽减按钮,
         m_ui->增宽默认按钮,
         m_ui->增宽加按钮,
         m_ui->增宽编辑框,
         m_ui->增宽调节器,
         &app::LogoOffsets::widthIncrease},
        {m_ui->增高减按钮,
         m_ui->增高默认按钮,
         m_ui->增高加按钮,
         m_ui->增高编辑框,
         m_ui->增高调节器,
         &app::LogoOffsets::heightIncrease},
    };
    for (const Row& row : m_rows)
        connectRow(row);
    connect(m_ui->默认标志单选框, &QRadioButton::clicked, this, &LogoWindow::chooseBuiltIn);
    connect(m_ui->自选标志单选框, &QRadioButton::clicked, this, &LogoWindow::chooseCustom);
    connect(m_ui->浏览标志, &QPushButton::clicked, this, [this] { pickCustom(); });
}

LogoWindow::~LogoWindow() = default;

void LogoWindow::connectRow(const Row& row) {
    // The buttons step by whole millimetres and the spinner by 0.1 mm per step, so 3 spinner steps
    // add 0.3 mm.
    connect(row.minus, &QPushButton::clicked, this, [this, row] { step(row, -1); });
    connect(row.plus, &QPushButton::clicked, this, [this, row] { step(row, 1); });
    // Writing "0" passes through textChanged, so the reset is stored like any typed value.
    connect(row.reset, &QPushButton::clicked, this, [row] { row.box->setText(QStringLiteral("0")); });
    connect(row.spinner, &StepSpinner::stepped, this, [this, row](int steps) { step(row, 0.1 * steps); });
    connect(row.box, &QLineEdit::textChanged, this, [this, row] { storeRow(row); });
}

void LogoWindow::openWindow() {
    // Reloading first shows a custom file that was replaced since the last opening.
    m_logo.reload();
    showChoice();
    const app::LogoOffsets& offsets = m_settings.logoOffsets();
    for (const Row& row : m_rows) {
        // Filling the boxes is not a change by the user: nothing is written.
        const QSignalBlocker quiet(row.box);
        // The stored value is in hundredths, as storeRow writes it, and is shown as millimetre
        // text.
        row.box->setText(report::millimetreText(offsets.*row.value));
    }
    show();
    raise();
    activateWindow();
    m_ui->标志图片框->setFocus();
}

void LogoWindow::showChoice() {
    const app::LogoChoice choice = m_settings.logoChoice();
    // With the choice None, neither radio button is checked.
    m_ui->默认标志单选框->setChecked(choice == app::LogoChoice::BuiltIn);
    m_ui->自选标志单选框->setChecked(choice == app::LogoChoice::Custom);
    showPicture();
}

void LogoWindow::showPicture() {
    const QImage& picture = m_logo.picture().picture();
    // The picture box is emptied when no logo is chosen or the picture failed to load.
    if (m_settings.logoChoice() == app::LogoChoice::None || picture.isNull())
        m_ui->标志图片框->clear();
    else
        m_ui->标志图片框->setPixmap(QPixmap::fromImage(picture));
}

void LogoWindow::stored(bool written) {
    // Said once, not at every key typed into a box while the file stays unwritable.
    if (!written && !m_failureShown)
        emit settingNotSaved();
    // Example: fail, fail, success, fail emits the signal on the first and the fourth write.
    m_failureShown = !written;
}

void LogoWindow::chooseBuiltIn() {
    stored(m_settings.setLogoChoice(app::LogoChoice::BuiltIn));
    m_logo.reload();
    showChoice();
    emit logoChosen();
}

void LogoWindow::chooseCustom() {
    // With no custom file yet, choosing the custom logo opens the browser. On cancel or failure,
    // showChoice re-checks the radio buttons from the stored choice, undoing the click.
    if (!m_logo.picture().hasCustomFile()) {
        if (!pickCustom())
            showChoice();
        return;
    }
    stored(m_settings.setLogoChoice(app::LogoChoice::Custom));
    m_logo.reload();
    showChoice();
    emit logoChosen();
}

bool LogoWindow::pickCustom() {
    const QString chosen =
        m_dialogs.openFileName(this, texts::kBrowseLogoTitle, m_desktopFolder, texts::kBrowseLogoFilter);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return false;
    // Checked before the own logo file is replaced: the previous choice stays.
    if (report::logoFromFile(chosen).isNull()) {
        m_dialogs.notice(this, texts::kTitleNotice, texts::kNotALogoPicture);
        showChoice();
        return false;
    }
    // If the file cannot be adopted, the stored choice and the picture stay as they were.
    if (!m_logo.picture().adoptCustomFile(chosen)) {
        m_dialogs.notice(this, texts::kTitleNotice, texts::kLogoUnreadable);
        showChoice();
        return false;
    }
    // The choice is stored only after the new file has been adopted.
    stored(m_settings.setLogoChoice(app::LogoChoice::Custom));
    m_logo.reload();
    showChoice();
    emit logoChosen();
    return true;
}

void LogoWindow::step(const Row& row, double millimetres) {
    // The new text fires textChanged, so storeRow writes it.
    row.box->setText(report::steppedText(row.box->text(), millimetres));
}

// Reads all stored offsets, replaces only this row's member, and writes all four back.
void LogoWindow::storeRow(const Row& row) {
    app::LogoOffsets offsets = m_settings.logoOffsets();
    offsets.*row.value = report::hundredthsFromText(row.box->text());
    stored(m_settings.setLogoOffsets(offsets));
}

}  // namespace lumeso::ui
