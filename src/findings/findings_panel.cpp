#include "findings/findings_panel.h"

#include <algorithm>
#include <array>
#include <span>

namespace lumeso::findings {

namespace {

// The uterus and the four pregnancy stages exclude each other, as do ovulation and the adnexa
// (the two adnexa not each other).
constexpr std::array kUterusGroup = {Organ::uterus,
                                     Organ::very_early_pregnancy,
                                     Organ::early_pregnancy,
                                     Organ::early_mid_pregnancy,
                                     Organ::mid_late_pregnancy};
constexpr std::array kAdnexa = {Organ::right_adnexa, Organ::left_adnexa};
constexpr std::array kOvulation = {Organ::ovulation};

template <std::size_t N>
bool contains(const std::array<Organ, N>& group, Organ organ) {
    return std::find(group.begin(), group.end(), organ) != group.end();
}

// The organs that ticking this one unticks (the group may include the organ itself).
std::span<const Organ> excludedBy(Organ organ) {
    if (contains(kUterusGroup, organ))
        return kUterusGroup;
    if (organ == Organ::ovulation)
        return kAdnexa;
    if (contains(kAdnexa, organ))
        return kOvulation;
    return {};
}

bool isEffusion(Organ organ) { return organ == Organ::pleural_effusion || organ == Organ::ascites; }

}  // namespace

CaptionColour FindingsPanel::captionColour(Organ organ) const {
    const bool blue = isEffusion(organ) ? ticked(organ) : selection_.hasPicks(organ);
    return blue ? CaptionColour::Blue : CaptionColour::Black;
}

QStringList FindingsPanel::pickListEntries() const {
    return pickListOrgan_ ? diseaseTexts(*pickListOrgan_) : QStringList();
}

// The list's ticks always mirror the organ's selection text: every rule that changes one
// changes the other the same way.
QList<bool> FindingsPanel::pickListTicks() const {
    QList<bool> ticks;
    if (!pickListOrgan_)
        return ticks;
    const QString& codes = selection_.codes(*pickListOrgan_);
    const int count = static_cast<int>(info(*pickListOrgan_).diseases.size());
    for (int position = 1; position <= count; ++position)
        ticks.append(picked(codes, codeAt(position)));
    return ticks;
}

void FindingsPanel::setTicked(Organ organ, bool on) {
    if (on)
        tick(organ);
    else
        untick(organ);
    changed();
}

void FindingsPanel::tick(Organ organ) {
    for (Organ other : excludedBy(organ)) {
        if (other == organ)
            continue;
        untick(other);
        if (pickListOrgan_ == other)
            pickListOrgan_.reset();
    }
    selection_.setTicked(organ, true);
}

// Unticking drops the organ's picks; an open list for it stays open with nothing ticked.
void FindingsPanel::untick(Organ organ) {
    selection_.setTicked(organ, false);
    selection_.setCodes(organ, {});
}

std::optional<QList<bool>> FindingsPanel::openPickList(Organ organ) {
    if (pickListOpen() || info(organ).diseases.empty())
        return std::nullopt;
    pickListOrgan_ = organ;
    changed();
    return pickListTicks();
}

bool FindingsPanel::setEntryTicked(int position, bool on) {
    if (!pickListOrgan_ || position < 1 || position > static_cast<int>(info(*pickListOrgan_).diseases.size()))
        return false;
    const QChar code = codeAt(position);
    QString codes = selection_.codes(*pickListOrgan_);
    if (on && !picked(codes, code))
        codes.append(code);
    else if (!on)
        codes.remove(code);
    selection_.setCodes(*pickListOrgan_, codes);
    changed();
    return true;
}

// An empty selection confirms nothing: the organ box stays as it was.
void FindingsPanel::confirmPickList() {
    if (!pickListOrgan_)
        return;
    const Organ organ = *pickListOrgan_;
    pickListOrgan_.reset();
    if (selection_.hasPicks(organ))
        tick(organ);
    changed();
}

void FindingsPanel::clearPickList() {
    if (!pickListOrgan_)
        return;
    selection_.setCodes(*pickListOrgan_, {});
    changed();
}

void FindingsPanel::clearAll() {
    selection_ = Selection{};
    pickListOrgan_.reset();
    changed();
}

void FindingsPanel::changed() const {
    if (onChanged)
        onChanged();
}

}  // namespace lumeso::findings
