/*
 * Maps each organ to the describer function that writes its findings text, then runs it. Paired
 * organs (eyes, breasts, kidneys, testes, adnexa, leg vessels) share one describer; callers tell
 * the sides apart through the side word passed into the input. describe() looks the describer up,
 * returns an empty Description when there is none or nothing is picked, and otherwise wraps the
 * codes, report type and side word into a DescriberInput. The input holds the codes by reference,
 * so they live only as long as that one call.
 */
#include "findings/describer.h"

namespace lumeso::findings {

Describer describerFor(Organ organ) {
    using namespace describers;
    switch (organ) {
    case Organ::right_eye:
    case Organ::left_eye:
        return eye;
    case Organ::carotid:
        return carotid;
    case Organ::thyroid:
        return thyroid;
    case Organ::right_breast:
    case Organ::left_breast:
        return breast;
    case Organ::heart:
        return heart;
    case Organ::liver:
        return liver;
    case Organ::gallbladder:
        return gallbladder;
    case Organ::pancreas:
        return pancreas;
    case Organ::spleen:
        return spleen;
    case Organ::right_kidney:
    case Organ::left_kidney:
        return kidney;
    case Organ::bladder:
        return bladder;
    case Organ::prostate:
        return prostate;
    case Organ::seminal_vesicles:
        return seminalVesicles;
    case Organ::right_testis:
    case Organ::left_testis:
        return testis;
    case Organ::stomach:
        return stomach;
    case Organ::intestine:
        return intestine;
    case Organ::appendix:
        return appendix;
    case Organ::uterus:
        return uterus;
    case Organ::right_adnexa:
    case Organ::left_adnexa:
        return adnexa;
    case Organ::very_early_pregnancy:
        return veryEarlyPregnancy;
    case Organ::early_pregnancy:
        return earlyPregnancy;
    case Organ::early_mid_pregnancy:
        return earlyMidPregnancy;
    case Organ::mid_late_pregnancy:
        return midLatePregnancy;
    case Organ::right_leg_vessels:
    case Organ::left_leg_vessels:
        return legVessels;
    case Organ::body_surface:
        return bodySurface;
    case Organ::ovulation:
    case Organ::pleural_effusion:
    case Organ::ascites:
        return nullptr;
    }
    // Reached only for an Organ value outside the enumerators, such as one cast from 0 or 35.
    return nullptr;
}

Description describe(Organ organ, const QString& codes, ReportType type, const QString& sideWord) {
    const Describer d = describerFor(organ);
    // An empty selection gives the default Description: empty text and both flags false. This
    // keeps the never-empty promise on DescriberInput::codes.
    if (!d || codes.isEmpty())
        return {};
    return d(DescriberInput{codes, type, sideWord});
}

}  // namespace lumeso::findings
