#pragma once

#include "findings/findings_panel.h"
#include "findings/selection.h"
#include "ui/form.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QTabWidget;
class QWidget;

namespace lumeso::ui {

// Binds the findings panel controls of one main-window layout to the panel state. The
// widgets only forward the user's events to the state and redraw from it, so every tick,
// pick and exclusion rule lives once, in findings::FindingsPanel.
class FindingsPanelView : public QObject {
    Q_OBJECT
public:
    using ReportTypeSource = std::function<findings::ReportType()>;

    FindingsPanelView(const Form& form, findings::FindingsPanel& state, ReportTypeSource reportType);

    QCheckBox* organBox(findings::Organ organ) const;
    // Right click on an organ box; also what tests call for a right click.
    void openPickList(findings::Organ organ);
    // "快速描述", "快速结论", "快速备注".
    void appendDescription();
    void appendConclusion();
    void replaceRemarks();
    // The small layout's page-turn buttons: page 0 turns to 1 and back; refused while the
    // pick list is open.
    void turnPage();

signals:
    // A tick, a pick or an exclusion changed the findings.
    void findingsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void redraw();
    void redrawPickList();
    void placePickList(findings::Organ organ);
    void onEntryChanged(QListWidgetItem* item);

    Form m_form;
    findings::FindingsPanel& m_state;
    ReportTypeSource m_reportType;
    QHash<QCheckBox*, findings::Organ> m_organOfBox;
    QFrame* m_pickFrame;
    QListWidget* m_pickList;
    QTabWidget* m_organPages;
    std::optional<findings::Organ> m_listedOrgan;  // whose entries the list holds now
    bool m_redrawing = false;
};

}  // namespace lumeso::ui
