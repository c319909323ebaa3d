#include "ui/records/record_view.h"

#include "common/gbk.h"
#include "ui/findings/role_control.h"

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

const char* const kLineBoxes[] = {"记录姓名编辑框", "记录性别编辑框", "记录年龄编辑框", "记录地址编辑框",
                                  "记录科室编辑框", "记录送检医师编辑框", "记录检查医师编辑框"};
const char* const kTextBoxes[] = {"记录描述编辑框", "记录结论编辑框", "记录备注编辑框"};

}  // namespace

// The view shows what was archived; nothing in it can be edited.
RecordView::RecordView(QWidget* windowRoot, Layout layout)
    : m_root(windowRoot), m_layout(layout), m_prefix(layoutPrefix(layout)) {
    for (const char* role : kLineBoxes)
        control<QLineEdit>(role)->setReadOnly(true);
    for (const char* role : kTextBoxes)
        control<QPlainTextEdit>(role)->setReadOnly(true);
    control<QDateTimeEdit>("记录日期框")->setReadOnly(true);
}

template <typename T>
T* RecordView::control(const char* role) const {
    return roleControl<T>(m_root, m_prefix, QString::fromUtf8(role));
}

void RecordView::setAddressLabel(const QString& label) {
    auto* labelBox = control<QLabel>("记录地址标签");
    labelBox->setText(label);
    const ViewAddressGeometry geometry = viewAddressGeometry(m_layout, label);
    const int left = labelBox->x();
    place(labelBox, {}, geometry.labelWidth);
    place(control<QLineEdit>("记录地址编辑框"), left + geometry.addressLeft, geometry.addressWidth);
    if (geometry.departmentLabelLeft)
        place(control<QLabel>("记录科室标签"), left + *geometry.departmentLabelLeft, {});
    if (geometry.departmentLeft)
        place(control<QLineEdit>("记录科室编辑框"), left + *geometry.departmentLeft, geometry.departmentWidth);
}

void RecordView::show(const records::ExamRecord& exam) {
    m_shown = {exam.number, exam.itemName};
    control<QLineEdit>("记录姓名编辑框")->setText(exam.name);
    if (const QString sex = records::sexText(exam.sex); !sex.isEmpty())
        control<QLineEdit>("记录性别编辑框")->setText(sex);
    control<QLineEdit>("记录年龄编辑框")->setText(exam.age);
    if (const QString unit = records::ageUnitText(exam.ageUnit); !unit.isEmpty())
        control<QLabel>("记录岁标签")->setText(unit);
    if (const QString label = records::addressLabel(exam.addressKind); !label.isEmpty())
        setAddressLabel(label);
    control<QLineEdit>("记录地址编辑框")->setText(exam.address);
    control<QLineEdit>("记录科室编辑框")->setText(exam.department);
    control<QPlainTextEdit>("记录描述编辑框")->setPlainText(text::toBoxLineBreaks(exam.description));
    control<QPlainTextEdit>("记录结论编辑框")->setPlainText(text::toBoxLineBreaks(exam.conclusion));
    control<QPlainTextEdit>("记录备注编辑框")->setPlainText(text::toBoxLineBreaks(exam.remarks));
    control<QDateTimeEdit>("记录日期框")->setDateTime(exam.time);
    control<QLineEdit>("记录送检医师编辑框")->setText(exam.requestingDoctor);
    control<QLineEdit>("记录检查医师编辑框")->setText(exam.examiningDoctor);
    auto* canvas = control<QLabel>("记录画板");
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
    for (const char* role : kLineBoxes)
        if (qstrcmp(role, "记录科室编辑框") != 0)
            control<QLineEdit>(role)->clear();
    for (const char* role : kTextBoxes)
        control<QPlainTextEdit>(role)->clear();
    control<QDateTimeEdit>("记录日期框")->setDateTime(QDateTime::currentDateTime());
    control<QLabel>("记录画板")->clear();
}

}  // namespace lumeso::ui
