#pragma once

#include "app/settings.h"

#include <QDialog>
#include <QString>

#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class LogoWindow;
}

namespace lumeso::ui {

class Dialogs;
class LogoSource;
class StepSpinner;

// The window "选择医疗标志": built-in or own logo, and the own logo's shift and growth in
// millimetres. Every choice and every change of a number is stored at once.
class LogoWindow : public QDialog {
    Q_OBJECT
public:
    LogoWindow(app::Settings& settings, LogoSource& logo, Dialogs& dialogs, QString desktopFolder,
               QWidget* parent = nullptr);
    ~LogoWindow() override;

    // Sets the buttons, the picture and the numbers from what is stored, then shows the
    // window (not modal) with the focus on the picture.
    void openWindow();

signals:
    // A logo was chosen here: "显示医疗标志" is ticked again.
    void logoChosen();
    // The settings file did not take a change (said once until a change is stored again).
    void settingNotSaved();

private:
    // One adjustment row: its buttons, box and spinner, and the number it keeps.
    struct Row {
        QPushButton* minus;
        QPushButton* reset;
        QPushButton* plus;
        QLineEdit* box;
        StepSpinner* spinner;
        int app::LogoOffsets::*value;
    };

    void connectRow(const Row& row);
    void showChoice();
    void showPicture();
    void chooseBuiltIn();
    void chooseCustom();
    // The file dialog; false when cancelled or the file could not be taken.
    bool pickCustom();
    void step(const Row& row, double millimetres);
    void storeRow(const Row& row);
    // Reports a change the settings file did not take.
    void stored(bool written);

    std::unique_ptr<::Ui::LogoWindow> m_ui;
    app::Settings& m_settings;
    LogoSource& m_logo;
    Dialogs& m_dialogs;
    QString m_desktopFolder;
    QList<Row> m_rows;
    bool m_failureShown = false;
};

}  // namespace lumeso::ui
