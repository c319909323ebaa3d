#pragma once

#include "findings/catalogue.h"
#include "findings/selection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumeso::findings {

// Caption colour of an organ box: blue while diseases are picked for it (the effusion boxes:
// while ticked), black otherwise.
enum class CaptionColour { Black, Blue };

// The findings panel without its widgets: organ ticks, picked diseases, the one disease pick
// list and the exclusion rules between organs. Both main-window layouts forward their events
// here and redraw from it; onChanged is called after every operation that changed something.
class FindingsPanel {
public:
    const Selection& selection() const { return selection_; }
    bool ticked(Organ organ) const { return selection_.ticked(organ); }
    CaptionColour captionColour(Organ organ) const;

    // The pick list: open or hidden, the organ whose diseases it shows, its entries and ticks.
    bool pickListOpen() const { return pickListOrgan_.has_value(); }
    std::optional<Organ> pickListOrgan() const { return pickListOrgan_; }
    QStringList pickListEntries() const;
    QList<bool> pickListTicks() const;
    // The small layout's organ pages do not turn while the pick list is open.
    bool canTurnPage() const { return !pickListOpen(); }

    // An organ box clicked into the given tick state.
    void setTicked(Organ organ, bool on);
    // Right click on an organ box: opens the pick list and returns its entry ticks. Refused
    // (nothing) while a pick list is open or for an organ without a disease list.
    std::optional<QList<bool>> openPickList(Organ organ);
    // An entry (position 1..n) of the open pick list toggled; false when no list is open or
    // the position is not in it.
    bool setEntryTicked(int position, bool on);
    // "确认并退出": an organ with picks counts as examined; the list closes.
    void confirmPickList();
    // "清空所有项": drops the open list's picks; the list stays open, the organ tick stays.
    void clearPickList();
    // "清空选择" and a new exam: nothing ticked, nothing picked, the list hidden.
    void clearAll();

    std::function<void()> onChanged;

private:
    void tick(Organ organ);
    void untick(Organ organ);
    void changed() const;

    Selection selection_;
    std::optional<Organ> pickListOrgan_;
};

}  // namespace lumeso::findings
