#pragma once

#include "findings/catalogue.h"
#include "findings/selection.h"

#include <QString>

namespace lumeso::findings {

// What an organ describer returns.
struct Description {
    QString text;
    bool cdfiStated = false;   // the text already carries a colour Doppler statement
    bool bothOvaries = false;  // adnexa only: the text speaks of both ovaries
};

// Inputs of one describer call. sideWord is "右", "左", "双" or empty, for the organs whose
// describer takes one.
struct DescriberInput {
    const QString& codes;  // never empty
    ReportType reportType;
    QString sideWord;

    bool has(char16_t code) const { return codes.contains(QChar(code)); }
    bool colour() const { return reportType == ReportType::Colour; }
    // The colour form of a phrase, or its B-mode form.
    QString form(const QString& colourForm, const QString& bModeForm) const {
        return colour() ? colourForm : bModeForm;
    }
};

using Describer = Description (*)(const DescriberInput&);

// The describer of an organ; null for the organs without one (ovulation and the effusions).
Describer describerFor(Organ organ);

// Convenience: run the organ's describer.
Description describe(Organ organ, const QString& codes, ReportType type, const QString& sideWord = {});

// The describers, one per organ, grouped by family (each family in its own source file).
namespace describers {
// Fetal
Description earlyMidPregnancy(const DescriberInput&);
Description midLatePregnancy(const DescriberInput&);
// Heart, carotid, eyes
Description heart(const DescriberInput&);
Description carotid(const DescriberInput&);
Description eye(const DescriberInput&);
// Thyroid, breast, stomach
Description thyroid(const DescriberInput&);
Description breast(const DescriberInput&);
Description stomach(const DescriberInput&);
// Liver, gallbladder, pancreas, spleen
Description liver(const DescriberInput&);
Description gallbladder(const DescriberInput&);
Description pancreas(const DescriberInput&);
Description spleen(const DescriberInput&);
// Kidneys, bladder, male genital organs
Description kidney(const DescriberInput&);
Description bladder(const DescriberInput&);
Description prostate(const DescriberInput&);
Description seminalVesicles(const DescriberInput&);
Description testis(const DescriberInput&);
// Uterus, early pregnancy, adnexa
Description uterus(const DescriberInput&);
Description veryEarlyPregnancy(const DescriberInput&);
Description earlyPregnancy(const DescriberInput&);
Description adnexa(const DescriberInput&);
// Appendix, intestine, body surface, leg vessels
Description appendix(const DescriberInput&);
Description intestine(const DescriberInput&);
Description bodySurface(const DescriberInput&);
Description legVessels(const DescriberInput&);
}  // namespace describers

}  // namespace lumeso::findings
