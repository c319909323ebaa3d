#pragma once

#include "records/exam.h"
#include "ui/exam/requesting_doctor_rules.h"
#include "ui/exam/unarchived_work.h"
#include "ui/form.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace lumeso::app {
class Settings;
}
namespace lumeso::records {
class ExamStore;
}

namespace lumeso::ui {

class Dialogs;
class NameListBoxes;

// The exam form of the diagnosis tab: patient fields and their menus, the department and
// requesting doctor boxes, the three report boxes with their menu, "新建" and "记录备案".
class ExamFormView : public QObject {
    Q_OBJECT
public:
    // The composed diagnosis picture, null while no image is on the form.
    using PictureSource = std::function<QImage()>;

    ExamFormView(Form form, app::Settings& settings, records::ExamStore& store, NameListBoxes& names, Dialogs& dialogs,
                 PictureSource diagnosisPicture);

    // The form as it reads now, texts as typed with line breaks as stored, and the
    // diagnosis picture: what "记录备案" files and "打印报告" prints.
    records::ExamForm currentExam() const;

    // The point size of the three report boxes.
    void applyReportFontSize(int points);
    void showTemplateButton(bool shown);
    // "新建"; withCapture for its right button, which keeps the diagnosis picture.
    void startNewExam(bool withCapture);
    // "记录备案": files the exam and learns its names; an exam filed already is filed again
    // only when the user says so.
    void archiveExam();
    // The archive button's caption back to "记录备案".
    void restoreArchiveCaption();
    // Anything typed, picked or captured since the last 新建 or 记录备案: closing the window
    // or loading another patient asks first.
    bool holdsUnarchivedWork() const { return m_work.pending(); }
    // Findings picked or an image captured or placed: work on the exam, as typing is.
    void noteWork() { m_work.changed(); }
    // What the age and address menus choose, for a patient taken from elsewhere; a unit or a
    // caption the menu does not offer leaves the form as it is.
    void chooseAgeUnit(const QString& unit);
    void chooseAddressLabel(const QString& label);

signals:
    void newExamStarted(bool withCapture);
    // The right button of "新建": a still is wanted once the form is empty.
    void stillWanted();
    // An exam was filed under that 项目索引.
    void examArchived(int index);
    // A size chosen in the report boxes' menu; already stored.
    void reportFontSizeChosen(int points);
    void hint(const QString& text);
    // A change could not be written to the settings file.
    void settingNotSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The archive button's state, which its caption shows: filed since the last change,
    // failing (set while filing, kept when it failed), or neither.
    enum class ArchiveState { Idle, Failed, Done };
    void showArchiveState(ArchiveState state);

    void buildMenus();
    void connectControls();
    // Routes the events of a control (for a text box, of its viewport) to handler; a handler
    // returning true consumes the event.
    using EventHandler = std::function<bool(QEvent*)>;
    void watch(QWidget* widget, EventHandler handler);
    void watchControls();
    void toggleSex();
    void setAddressLabel(int index);
    void applyAddressGeometry(const QString& labelText);
    void onDepartmentChosen(int item);
    void onDepartmentTyped(const QString& typed);
    void showRequestingDoctors(const QString& department, RequestingDoctorList list);
    void popupReportMenu(QPlainTextEdit* box, QPoint globalPos);
    void fileExam();
    // The exam date follows the clock until the user sets it by hand.
    void setDateToNow();
    void learnNames(const QString& department, const QString& requestingDoctor, const QString& examiningDoctor);

    Form m_form;
    app::Settings& m_settings;
    records::ExamStore& m_store;
    NameListBoxes& m_names;
    Dialogs& m_dialogs;
    PictureSource m_diagnosisPicture;
    QHash<QObject*, EventHandler> m_handlers;
    QMenu* m_ageMenu = nullptr;
    QMenu* m_addressMenu = nullptr;
    QMenu* m_reportMenu = nullptr;
    QHash<QPlainTextEdit*, QAction*> m_clearActions;  // report box → its "清空" item
    QPushButton* m_archiveButton = nullptr;
    ArchiveState m_archiveState = ArchiveState::Idle;
    int m_remarksHeight;  // the remarks box's place in the form
    QString m_rememberedDepartment;
    UnarchivedWork m_work;
    bool m_dateSetByHand = false;
    bool m_settingDate = false;
};

}  // namespace lumeso::ui
