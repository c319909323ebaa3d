/*
 * Reads, writes and checks the hospital-link settings kept in the settings file's section pacs.
 * Each field sits under its own key, and the two servers share one key scheme through the PeerKeys
 * table, so one loop reads or writes both peers. Reading goes through an ini::Snapshot, while each
 * write goes straight to the file value by value. The *Problem checks turn a setting into a
 * message naming the field, or an empty string when it can be used.
 */
#include "dicom/dicom_settings.h"

#include "common/ini.h"

#include <algorithm>
#include <array>

namespace lumeso::dicom {

namespace {

const QString kSection = QStringLiteral("pacs");

const QString kStationKey = QStringLiteral("bzae");
const QString kPatientIdPrefixKey = QStringLiteral("hzqz");
const QString kPatientNumberKey = QStringLiteral("hzxh");
const QString kStationPortKey = QStringLiteral("bzdk");

// Each server's keys: the prefix followed by dz (host), dk (port) and ae (AE title).
struct PeerKeys {
    const char* prefix;
    // Points at the Peer member of PacsSettings that these keys fill, so `settings.*keys.peer`
    // reaches pacs or worklist.
    Peer PacsSettings::*peer;
};
const std::array<PeerKeys, 2> kPeers = {{
    {"pacs", &PacsSettings::pacs},
    {"gzlb", &PacsSettings::worklist},
}};

// For example, prefix "pacs" and suffix "dz" give the key "pacsdz".
QString key(const PeerKeys& keys, const char* suffix) {
    return QString::fromLatin1(keys.prefix) + QLatin1String(suffix);
}

// Accepts printable ASCII from space up to "~", but not the backslash.
bool isAeCharacter(QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\\'; }

}  // namespace

QString PacsSettings::callingAeTitle() const {
    // With no station AE title set, kDefaultAeTitle (LUMESO) is used.
    return stationAeTitle.isEmpty() ? QString::fromLatin1(kDefaultAeTitle) : stationAeTitle;
}

QString PacsSettings::stationPatientIdPrefix() const {
    // With no prefix set and station title "ROOM1", the prefix is "ROOM1-".
    return patientIdPrefix.isEmpty() ? callingAeTitle() + u'-' : patientIdPrefix;
}

int lastStationPatientNumber(const QString& settingsFile) {
    // A missing or unreadable value gives toInt() 0, and a negative one is raised to 0, so the
    // result is never below 0.
    return std::max(0, ini::readValue(settingsFile, kSection, kPatientNumberKey).trimmed().toInt());
}

bool setLastStationPatientNumber(const QString& settingsFile, int number) {
    return ini::writeValue(settingsFile, kSection, kPatientNumberKey, QString::number(number));
}

PacsSettings readPacsSettings(const QString& settingsFile) {
    return readPacsSettings(ini::Snapshot::read(settingsFile));
}

PacsSettings readPacsSettings(const ini::Snapshot& file) {
    PacsSettings settings;
    settings.stationAeTitle = file.value(kSection, kStationKey).trimmed();
    settings.patientIdPrefix = file.value(kSection, kPatientIdPrefixKey).trimmed();
    // A missing or non-numeric port reads as 0.
    settings.stationPort = file.value(kSection, kStationPortKey).trimmed().toInt();
    for (const PeerKeys& keys : kPeers) {
        Peer& peer = settings.*keys.peer;
        peer.host = file.value(kSection, key(keys, "dz")).trimmed();
        peer.port = file.value(kSection, key(keys, "dk")).trimmed().toInt();
        peer.aeTitle = file.value(kSection, key(keys, "ae")).trimmed();
    }
    return settings;
}

bool writePacsSettings(const QString& settingsFile, const PacsSettings& settings) {
    bool written = ini::writeValue(settingsFile, kSection, kStationKey, settings.stationAeTitle.trimmed());
    // The call comes before `&& written`, so a failed earlier write never skips this one; every
    // key is attempted and the result is false if any failed. A port of 0 or less is written as an
    // empty value.
    written = ini::writeValue(settingsFile,
                              kSection,
                              kStationPortKey,
                              settings.stationPort > 0 ? QString::number(settings.stationPort) : QString())
              && written;
    for (const PeerKeys& keys : kPeers) {
        const Peer& peer = settings.*keys.peer;
        written = ini::writeValue(settingsFile, kSection, key(keys, "dz"), peer.host.trimmed()) && written;
        written = ini::writeValue(
                      settingsFile, kSection, key(keys, "dk"), peer.port > 0 ? QString::number(peer.port) : QString())
                  && written;
        written = ini::writeValue(settingsFile, kSection, key(keys, "ae"), peer.aeTitle.trimmed()) && written;
    }
    return written;
}

QString aeTitleProblem(const QString& aeTitle, const QString& what) {
    const QString trimmed = aeTitle.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("%1为空。").arg(what);
    // Length and characters are checked on the trimmed title, so 17 characters fail. The message
    // quotes the title as typed.
    if (trimmed.size() > 16 || !std::all_of(trimmed.begin(), trimmed.end(), isAeCharacter))
        return QStringLiteral("%1“%2”不能使用：AE名称只能由英文字母、数字和符号组成，最多16个字符。")
            .arg(what, aeTitle);
    return {};
}

QString hostProblem(const QString& host, const QString& what) {
    if (host.trimmed().isEmpty())
        return QStringLiteral("%1的地址为空。").arg(what);
    // Only characters 0x21 to 0x7e pass, so any space or non-ASCII character in the host is
    // refused.
    if (!std::all_of(host.begin(), host.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; }))
        return QStringLiteral("%1的地址“%2”不能使用：只能是英文主机名或IP地址。").arg(what, host);
    // The connection would take a port written into the address over the port setting.
    if (host.contains(u':'))
        return QStringLiteral("%1的地址“%2”不能带端口：请只填主机名或IP地址，端口填在端口栏。").arg(what, host);
    return {};
}

QString peerProblem(const Peer& peer, const QString& what) {
    // Only the first problem is reported: host, then port, then AE title.
    if (const QString problem = hostProblem(peer.host, what); !problem.isEmpty())
        return problem;
    if (peer.port < 1 || peer.port > 65535)
        return QStringLiteral("%1的端口应为1到65535之间的数。").arg(what);
    return aeTitleProblem(peer.aeTitle, QStringLiteral("%1的AE名称").arg(what));
}

}  // namespace lumeso::dicom
