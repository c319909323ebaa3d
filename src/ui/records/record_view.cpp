/*
 * Fills the records tab's read-only copy of the exam form from an archived exam, or empties it.
 * The constructor makes every box read-only, sets the date box to UTC and places the address row
 * for the label of address kind 0. It then starts the view empty. show keeps the exam's uuid as
 * the shown exam and copies each field into its box. Sex, age unit and address label are written
 * only when their text is non-empty; otherwise the box keeps what it held. showEmpty drops the
 * held exam, clears the boxes and the picture, and sets the date to now.
 */
#include "ui/records/record_view.h"

#include "common/gbk.h"
#include "ui/address_row.h"
#include "ui/form_roles.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

namespace lumeso::ui {

namespace {

// These single-line boxes, and the text boxes below, are made read-only by the constructor and
// cleared by showEmpty.
constexpr roles::Role<QLineEdit> kLineBoxes[] = {roles::记录姓名编辑框,
                                                 roles::记录性别编辑框,
                                                 roles::记录年龄编辑框,
                                                 roles::记录地址编辑框,
                                                 roles::记录科室编辑框,
                                                 roles::记录送检医师编辑框,
                                                 roles::记录检查医师编辑框};
constexpr roles::Role<QPlainTextEdit> kTextBoxes[] = {
    roles::记录描述编辑框, roles::记录结论编辑框, roles::记录备注编辑框};

}  // namespace

// The view shows what was archived; nothing in it can be edited.
RecordView::RecordView(const Form& form) : m_form(form) {
    for (auto role : kLineBoxes)
        m_form.control(role)->setReadOnly(true);
    for (auto role : kTextBoxes)
        m_form.control(role)->setReadOnly(true);
    m_form.control(roles::记录日期框)->setReadOnly(true);
    // Exam times are wall-clock times (records::wallClockFromText): shown as they are.
    m_form.control(roles::记录日期框)->setTimeSpec(Qt::UTC);
    // Empty or filled, the address row keeps one geometry: that of its label.
    setAddressLabel(records::addressLabel(0));
    showEmpty();
}

void RecordView::setAddressLabel(const QString& label) {
    auto* labelBox = m_form.control(roles::记录地址标签);
    labelBox->setText(label);
    // The view's row copies the exam form's: it stands as far right of it as its label does.
    const int shift = labelBox->x() - m_form.control(roles::地址标签)->x();
    placeAddressRow(labelBox,
                    m_form.control(roles::记录地址编辑框),
                    m_form.control(roles::记录科室标签),
                    m_form.control(roles::记录科室编辑框),
                    addressGeometry(m_form.layout(), AddressRow::RecordView, label),
                    shift);
}

void RecordView::show(const records::ExamRecord& exam) {
    m_shownExam = exam.uuid;
    m_form.control(roles::记录姓名编辑框)->setText(exam.name);
    if (const QString sex = records::sexText(exam.sex); !sex.isEmpty())
        m_form.control(roles::记录性别编辑框)->setText(sex);
    m_form.control(roles::记录年龄编辑框)->setText(exam.age);
    if (const QString unit = records::ageUnitText(exam.ageUnit); !unit.isEmpty())
        m_form.control(roles::记录岁标签)->setText(unit);
    if (const QString label = records::addressLabel(exam.addressKind); !label.isEmpty())
        setAddressLabel(label);
    m_form.control(roles::记录地址编辑框)->setText(exam.address);
    m_form.control(roles::记录科室编辑框)->setText(exam.department);
    // Stored text is converted to the boxes' line breaks before display.
    m_form.control(roles::记录描述编辑框)->setPlainText(text::toBoxLineBreaks(exam.description));
    m_form.control(roles::记录结论编辑框)->setPlainText(text::toBoxLineBreaks(exam.conclusion));
    m_form.control(roles::记录备注编辑框)->setPlainText(text::toBoxLineBreaks(exam.remarks));
    m_form.control(roles::记录日期框)->setDateTime(exam.time);
    m_form.control(roles::记录送检医师编辑框)->setText(exam.requestingDoctor);
    m_form.control(roles::记录检查医师编辑框)->setText(exam.examiningDoctor);
    auto* canvas = m_form.control(roles::记录画板);
    QPixmap picture;
    // A picture is shown only when its bytes decode as JPEG. Empty or undecodable data clears the
    // canvas instead.
    if (!exam.picture.isEmpty() && picture.loadFromData(exam.picture, "JPEG")) {
        // Only a picture larger than the canvas in either dimension is scaled down, keeping its
        // aspect ratio. For example, 1024×768 on a 512×512 canvas becomes 512×384. A smaller
        // picture is shown at its own size.
        if (picture.width() > canvas->width() || picture.height() > canvas->height())
            picture = picture.scaled(canvas->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        canvas->setPixmap(picture);
    } else {
        canvas->clear();
    }
}

void RecordView::showEmpty() {
    m_shownExam.reset();
    // The department goes too: left standing it would read as the department of the node.
    for (auto role : kLineBoxes)
        m_form.control(role)->clear();
    for (auto role : kTextBoxes)
        m_form.control(role)->clear();
    // The local date and time are labelled UTC to match the box's time spec, so the box shows the
    // wall-clock time now without shifting it.
    m_form.control(roles::记录日期框)->setDateTime(QDateTime(QDate::currentDate(), QTime::currentTime(), Qt::UTC));
    m_form.control(roles::记录画板)->clear();
}

}  // namespace lumeso::ui
