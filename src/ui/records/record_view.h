#pragma once

#include "records/exam.h"
#include "ui/form_roles.h"

#include <QString>

class QWidget;

namespace lumeso::ui {

// The exam the record view shows; the record report reads it. Its record number in table
// order is index + 1.
struct ShownRecord {
    int index = -1;    // 项目索引; -1 while the view shows no exam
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
    // Rows were renumbered: the place remembered may hold another exam now.
    void forgetShown() { m_shown = {}; }

private:
    void setAddressLabel(const QString& label);

    Form m_form;
    ShownRecord m_shown;
};

}  // namespace lumeso::ui
