#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace lumeso::findings {

// Organ numbers 1 to 34, in catalogue order; the enumerators are the organ identifiers.
enum class Organ : int {
    right_eye = 1,
    left_eye,
    carotid,
    thyroid,
    right_breast,
    left_breast,
    heart,
    liver,
    gallbladder,
    pancreas,
    spleen,
    right_kidney,
    left_kidney,
    bladder,
    prostate,
    seminal_vesicles,
    right_testis,
    left_testis,
    stomach,
    intestine,
    appendix,
    uterus,
    right_adnexa,
    left_adnexa,
    ovulation,
    very_early_pregnancy,
    early_pregnancy,
    early_mid_pregnancy,
    mid_late_pregnancy,
    right_leg_vessels,
    left_leg_vessels,
    body_surface,
    pleural_effusion,
    ascites,
};

inline constexpr int kOrganCount = 34;
inline constexpr int kItemCodeCount = 63;

inline constexpr int number(Organ organ) { return static_cast<int>(organ); }

struct OrganInfo {
    Organ organ;
    const char* identifier;                 // e.g. "right_kidney"
    const char* control;                    // check box role name without the layout prefix, e.g. "右肾选择框"
    const char* caption;                    // e.g. "右肾"
    int smallPage;                          // organ tab page (0 or 1) in the small layout
    int smallRow;                           // 1..4 from the top
    int smallColumn;                        // 1..6 from the left
    std::span<const char* const> diseases;  // pick list texts in list order (UTF-8)
};

// Every organ, in organ-number order.
std::span<const OrganInfo> organs();
const OrganInfo& info(Organ organ);
std::optional<Organ> organByNumber(int number);
std::optional<Organ> organByIdentifier(QStringView identifier);

QString identifier(Organ organ);
QString caption(Organ organ);
QStringList diseaseTexts(Organ organ);

// The item code of list position 1..63; a null QChar outside that range.
QChar codeAt(int position);
// The list position (1..63) of an item code; 0 for any other text.
int positionOfCode(QStringView code);

// The disease text of organ:code, or an empty text when the organ's list has no such entry.
QString diseaseText(Organ organ, QChar code);

// A disease is picked when its code occurs in the organ's selection text.
inline bool picked(const QString& selection, QChar code) { return selection.contains(code); }

}  // namespace lumeso::findings
