#pragma once

#include "records/exam.h"
#include "ui/form.h"

#include <QString>

#include <optional>

class QWidget;

namespace lumeso::ui {

// The read-only copy of the exam form on the records tab.
class RecordView {
public:
    explicit RecordView(const Form& form);

    void show(const records::ExamRecord& exam);
    // A year or month node, or a row that is gone: everything emptied, the date now, and no
    // exam held.
    void showEmpty();
    // The identity of the exam shown; none while the view is empty. Every action on the
    // shown exam reaches it through this, wherever its row has moved meanwhile.
    const std::optional<QString>& shownExam() const { return m_shownExam; }

private:
    void setAddressLabel(const QString& label);

    Form m_form;
    std::optional<QString> m_shownExam;
};

}  // namespace lumeso::ui
