#pragma once

#include "findings/catalogue.h"

#include <QString>

#include <array>

namespace lumeso::findings {

// What the generators read from the findings panel: one examined flag and one selection
// text (item codes in picking order) per organ number. Slot 35 of the selection texts
// exists but belongs to no organ.
struct Selection {
    std::array<bool, kOrganCount + 1> examined{};  // index 1..34
    std::array<QString, kOrganCount + 2> picks;    // index 1..35

    bool ticked(Organ organ) const { return examined[number(organ)]; }
    const QString& codes(Organ organ) const { return picks[number(organ)]; }
    bool hasPicks(Organ organ) const { return !codes(organ).isEmpty(); }

    void setTicked(Organ organ, bool on) { examined[number(organ)] = on; }
    void setCodes(Organ organ, const QString& codes) { picks[number(organ)] = codes; }
};

// The report type setting: colour Doppler ("彩超报告", the default) or B-mode ("B超报告").
enum class ReportType { Colour, BMode };

}  // namespace lumeso::findings
