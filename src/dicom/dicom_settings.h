#pragma once

#include <QString>

namespace lumeso::ini {
class Snapshot;
}

// Where the PACS and the worklist server are, kept in the settings file's section `pacs`.
// Empty settings mean the hospital link is off.
namespace lumeso::dicom {

inline constexpr char kDefaultAeTitle[] = "LUMESO";

struct Peer {
    QString host;
    int port = 0;
    QString aeTitle;

    bool configured() const { return !host.isEmpty() && port > 0 && !aeTitle.isEmpty(); }
    bool operator==(const Peer&) const = default;
};

struct PacsSettings {
    QString stationAeTitle;  // this station's calling AE title
    Peer pacs;
    Peer worklist;
    QString patientIdPrefix;  // of the patient IDs this station issues; empty for the default
    int stationPort = 0;      // where the PACS sends its storage commitment reports; 0: nowhere

    // The calling AE title used: the station's, or LUMESO when none is set.
    QString callingAeTitle() const;
    // The prefix of the patient IDs this station issues: the one set, else the calling AE
    // title followed by "-" (LUMESO-), so that stations keep their IDs apart.
    QString stationPatientIdPrefix() const;
    bool anyConfigured() const { return pacs.configured() || worklist.configured(); }
    bool operator==(const PacsSettings&) const = default;
};

// A missing file or section reads as empty settings. The window holds them in app::Settings,
// which reads and writes them through these.
PacsSettings readPacsSettings(const QString& settingsFile);
PacsSettings readPacsSettings(const ini::Snapshot& file);
// False when the file did not take the values.
[[nodiscard]] bool writePacsSettings(const QString& settingsFile, const PacsSettings& settings);

// The number of the last patient ID this station issued (0 for none yet), and its update.
int lastStationPatientNumber(const QString& settingsFile);
[[nodiscard]] bool setLastStationPatientNumber(const QString& settingsFile, int number);

// Why an AE title cannot be used (1 to 16 printable ASCII characters, no backslash), or
// empty when it can. `what` names the field in the message.
QString aeTitleProblem(const QString& aeTitle, const QString& what);
// Why a host cannot be used (empty, not an ASCII name or IP address, or with a port
// written in), or empty when it can.
QString hostProblem(const QString& host, const QString& what);
// The same for a whole peer: host, port 1-65535 and AE title.
QString peerProblem(const Peer& peer, const QString& what);

}  // namespace lumeso::dicom
