#pragma once

#include "records/exam.h"
#include "ui/form_roles.h"

#include <QString>

class QWidget;

namespace lumeso::ui {

// The exam last shown in the record view; the record report and the exports read it.
struct ShownRecord {
    int number = 0;    // 项目编号
    QString itemName;  // 项目名称
};

// The read-only copy of the exam form on the records tab.
class RecordView {
public:
    RecordView(QWidget* windowRoot, Layout layout);

    void show(const records::ExamRecord& exam);
    // A year or month node, or a row that is gone: everything emptied, the date now.
    void showEmpty();
    const ShownRecord& shown() const { return m_shown; }

private:
    void setAddressLabel(const QString& label);

    Form m_form;
    ShownRecord m_shown;
};

}  // namespace lumeso::ui
