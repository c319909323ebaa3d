#include "ui/records/record_view.h"

#include "common/gbk.h"
#include "ui/form_roles.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>

namespace lumeso::ui {

namespace {

// Where the address box and the department controls stand for a label text, counted from
// the label's left edge. Four-byte labels ("地址", "床号", "部位") take the narrow row.
struct ViewAddressGeometry {
    int labelWidth;
    int addressLeft;
    std::optional<int> addressWidth;
    std::optional<int> departmentLabelLeft;
    std::optional<int> departmentLeft;
    std::optional<int> departmentWidth;
};

// The small layout's address box is as wide as the exam form's, so it ends before the
// department label in both rows.
constexpr int kSmallAddressWidth = 94;

ViewAddressGeometry viewAddressGeometry(Layout layout, const QString& label) {
    const bool narrow = label.size() == 2;
    if (layout == Layout::Small)
        return narrow ? ViewAddressGeometry{26, 26, kSmallAddressWidth, 122, 148, 82}
                      : ViewAddressGeometry{36, 36, kSmallAddressWidth, 132, 158, 72};
    return narrow ? ViewAddressGeometry{26, 26, 106, {}, {}, {}} : ViewAddressGeometry{36, 36, 96, {}, {}, {}};
}

void place(QWidget* widget, std::optional<int> left, std::optional<int> width) {
    widget->setGeometry(left.value_or(widget->x()), widget->y(), width.value_or(widget->width()), widget->height());
}

// Stored line breaks are CR LF; the text boxes break lines at LF.
}  // namespace

namespace {

constexpr roles::Role kLineBoxes[] = {roles::记录姓名编辑框, roles::记录性别编辑框, roles::记录年龄编辑框,
                                     roles::记录地址编辑框, roles::记录科室编辑框, roles::记录送检医师编辑框,
                                     roles::记录检查医师编辑框};
constexpr roles::Role kTextBoxes[] = {roles::记录描述编辑框, roles::记录结论编辑框, roles::记录备注编辑框};

}  // namespace

// The view shows what was archived; nothing in it can be edited.
RecordView::RecordView(QWidget* windowRoot, Layout layout)
    : m_form{windowRoot, layout} {
    for (roles::Role role : kLineBoxes)
        m_form.control<QLineEdit>(role)->setReadOnly(true);
    for (roles::Role role : kTextBoxes)
        m_form.control<QPlainTextEdit>(role)->setReadOnly(true);
    m_form.control<QDateTimeEdit>(roles::记录日期框)->setReadOnly(true);
}

void RecordView::setAddressLabel(const QString& label) {
    auto* labelBox = m_form.control<QLabel>(roles::记录地址标签);
    labelBox->setText(label);
    const ViewAddressGeometry geometry = viewAddressGeometry(m_form.layout, label);
    const int left = labelBox->x();
    place(labelBox, {}, geometry.labelWidth);
    place(m_form.control<QLineEdit>(roles::记录地址编辑框), left + geometry.addressLeft, geometry.addressWidth);
    if (geometry.departmentLabelLeft)
        place(m_form.control<QLabel>(roles::记录科室标签), left + *geometry.departmentLabelLeft, {});
    if (geometry.departmentLeft)
        place(m_form.control<QLineEdit>(roles::记录科室编辑框), left + *geometry.departmentLeft, geometry.departmentWidth);
}

void RecordView::show(const records::ExamRecord& exam) {
    m_shown = {exam.number, exam.itemName};
    m_form.control<QLineEdit>(roles::记录姓名编辑框)->setText(exam.name);
    if (const QString sex = records::sexText(exam.sex); !sex.isEmpty())
        m_form.control<QLineEdit>(roles::记录性别编辑框)->setText(sex);
    m_form.control<QLineEdit>(roles::记录年龄编辑框)->setText(exam.age);
    if (const QString unit = records::ageUnitText(exam.ageUnit); !unit.isEmpty())
        m_form.control<QLabel>(roles::记录岁标签)->setText(unit);
    if (const QString label = records::addressLabel(exam.addressKind); !label.isEmpty())
        setAddressLabel(label);
    m_form.control<QLineEdit>(roles::记录地址编辑框)->setText(exam.address);
    m_form.control<QLineEdit>(roles::记录科室编辑框)->setText(exam.department);
    m_form.control<QPlainTextEdit>(roles::记录描述编辑框)->setPlainText(text::toBoxLineBreaks(exam.description));
    m_form.control<QPlainTextEdit>(roles::记录结论编辑框)->setPlainText(text::toBoxLineBreaks(exam.conclusion));
    m_form.control<QPlainTextEdit>(roles::记录备注编辑框)->setPlainText(text::toBoxLineBreaks(exam.remarks));
    m_form.control<QDateTimeEdit>(roles::记录日期框)->setDateTime(exam.time);
    m_form.control<QLineEdit>(roles::记录送检医师编辑框)->setText(exam.requestingDoctor);
    m_form.control<QLineEdit>(roles::记录检查医师编辑框)->setText(exam.examiningDoctor);
    auto* canvas = m_form.control<QLabel>(roles::记录画板);
    QPixmap picture;
    if (!exam.picture.isEmpty() && picture.loadFromData(exam.picture, "JPEG")) {
        if (picture.width() > canvas->width() || picture.height() > canvas->height())
            picture = picture.scaled(canvas->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        canvas->setPixmap(picture);
    } else {
        canvas->clear();
    }
}

void RecordView::showEmpty() {
    // The department stays as it was.
    for (roles::Role role : kLineBoxes)
        if (role.name != roles::记录科室编辑框.name)
            m_form.control<QLineEdit>(role)->clear();
    for (roles::Role role : kTextBoxes)
        m_form.control<QPlainTextEdit>(role)->clear();
    m_form.control<QDateTimeEdit>(roles::记录日期框)->setDateTime(QDateTime::currentDateTime());
    m_form.control<QLabel>(roles::记录画板)->clear();
}

}  // namespace lumeso::ui
