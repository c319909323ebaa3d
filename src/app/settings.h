#pragma once

#include "dicom/dicom_settings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

namespace lumeso::app {

// The capture region inside the 458 x 343 video picture, in pixels.
struct CaptureRegion {
    int left = 0;
    int top = 0;
    int width = 458;
    int height = 343;
};

// The point sizes the text boxes take (`ztdx`, `mbjztdx`, `mbcztdx`); any other stored
// value reads as 10.
inline constexpr std::array<int, 5> kTextSizes{9, 10, 11, 12, 14};

// Which medical logo the report carries (`BZTP`/`bztp`).
enum class LogoChoice { BuiltIn, Custom, None };

// Shift and growth of the custom logo on the page, hundredths of a millimetre.
struct LogoOffsets {
    int horizontal = 0;      // tbhy, positive to the right
    int vertical = 0;        // tbzy
    int widthIncrease = 0;   // tbzk
    int heightIncrease = 0;  // tbzg
};

// Backups of the exam database (section `bf`): the folder (`bfwjj`, empty for none), a backup
// when the window closes (`gbbf`) and once a day while it runs (`mtbf`), both "1" or "0".
struct BackupChoice {
    QString folder;
    bool onClose = true;
    bool daily = true;

    bool operator==(const BackupChoice&) const = default;
};

// The last backup the window tried (`zhsj` time, `zhjg` its result in words) and the last
// one that succeeded (`cgsj`) with the database it copied (`cgsjk`). Times as
// "yyyy-MM-dd HH:mm:ss", local.
struct BackupHistory {
    QDateTime lastAttempt;
    QString lastResult;
    QDateTime lastSuccess;
    QString successDatabase;

    // The last success for that database; none when the last success copied another one.
    std::optional<QDateTime> lastSuccessOf(const QString& database) const;
    std::optional<QDateTime> lastAttemptTime() const;
};

// What a change of one of the name lists did. The settings file is written first: when it
// does not take the change, nothing changes in memory either (WriteFailed), so the lists,
// the file and the boxes showing them always agree.
enum class ListOutcome {
    Added,
    Removed,
    AlreadyListed,    // adding a name that is listed: nothing changes
    NotListed,        // removing a name that is not listed: nothing changes
    EmptyName,        // the name is empty once its spaces are removed
    EmptyDepartment,  // a department doctor change without a department
    NotEncodable,     // the name holds characters GBK cannot hold (ListChange::unencodable)
    WriteFailed,      // the settings file could not be written
};

struct [[nodiscard]] ListChange {
    ListOutcome outcome = ListOutcome::EmptyName;
    // Removed: the positions the name held in the list, last first, so removing the items at
    // these positions one after the other from a box that shows the list keeps it in step.
    QList<qsizetype> removedPositions;
    // addDepartmentDoctor: the department was not listed and has been appended to the list.
    bool departmentAdded = false;
    // NotEncodable: the characters the settings file cannot hold.
    QString unencodable;

    bool changed() const { return outcome == ListOutcome::Added || outcome == ListOutcome::Removed; }
};

// The salted slow hash of a login password (spaces removed, made half-width); empty for the
// empty password, none when hashing fails.
std::optional<QString> hashPassword(const QString& plain);
// Whether the typed password is the one of the hash; an empty hash takes only the empty text.
bool passwordMatches(const QString& hash, const QString& typed);

// Every setting the workstation holds in memory, read once from the settings file at
// start-up and written through to it at every change. A setter returns false when the file
// did not take the change, so the caller can say so; the option in memory changes all the
// same and lasts until the program ends. The name lists and the password change only when
// the file took the change.
class Settings {
public:
    // Defaults only; nothing is read. `file` is the settings file every setter writes to.
    explicit Settings(QString file);

    // Reads the file once and takes every start-up key from it. The capture region is made
    // to lie inside the picture and to be at least 15 x 15 (the far edge pulled in to the
    // border, else the whole picture), and every number that changed is written back.
    static Settings load(const QString& file);

    const QString& file() const { return m_file; }

    // Personal template button of the diagnosis tab (`set`/`xsanniu`: "显示" / "默认").
    bool templateButtonShown() const { return m_templateButtonShown; }
    [[nodiscard]] bool setTemplateButtonShown(bool shown);

    // Point size of the three report text boxes (`set`/`ztdx`) and of the template editors'
    // boxes: folder tab (`mbjztdx`) and personal template window (`mbcztdx`).
    int reportFontSize() const { return m_reportFontSize; }
    [[nodiscard]] bool setReportFontSize(int points);
    int templateFolderFontSize() const { return m_templateFolderFontSize; }
    [[nodiscard]] bool setTemplateFolderFontSize(int points);
    int templateWindowFontSize() const { return m_templateWindowFontSize; }
    [[nodiscard]] bool setTemplateWindowFontSize(int points);

    // Report title (`set`/`bgdbt`). Spaces are removed; an empty title is stored empty and
    // reads as "超声影像报告单", now and after a restart. Only a missing key reads as
    // "XX医院超声影像报告单".
    const QString& reportTitle() const { return m_reportTitle; }
    [[nodiscard]] bool setReportTitle(const QString& title);

    // A4 paper (`bgdzz` "1") or 16K paper (anything else).
    bool paperA4() const { return m_paperA4; }
    [[nodiscard]] bool setPaperA4(bool a4);

    // Colour report (`bgdlx` empty) or B-mode report (anything else).
    bool colourReport() const { return m_colourReport; }
    [[nodiscard]] bool setColourReport(bool colour);

    const CaptureRegion& captureRegion() const { return m_captureRegion; }
    [[nodiscard]] bool setCaptureRegion(const CaptureRegion& region);

    // Capture card mode (`cjfs` empty) or video window mode (anything else).
    bool captureCardMode() const { return m_captureCardMode; }
    [[nodiscard]] bool setCaptureCardMode(bool captureCard);

    // Video source (`set`/`spsb`): empty for the first capture device, a device path, or
    // "测试信号" for the test pattern.
    const QString& videoSource() const { return m_videoSource; }
    [[nodiscard]] bool setVideoSource(const QString& source);

    // `set`/`zxsxjm` as stored; "只显示小界面" forces the small layout.
    const QString& smallLayoutSwitch() const { return m_smallLayoutSwitch; }
    bool forcesSmallLayout() const;

    // Examining doctors (`jcys`/`jcysxm`); the packed text always equals the list packed.
    const QStringList& examiningDoctors() const { return m_examiningDoctors; }
    QString examiningDoctorsPacked() const;
    // Spaces are removed from the name. Removing takes every copy of the name.
    ListChange addExaminingDoctor(const QString& name);
    ListChange removeExaminingDoctor(const QString& name);

    // Requesting departments: the key names of section `sjks` (compared without regard to
    // letter case, as the file compares them).
    const QStringList& departments() const { return m_departments; }
    bool hasDepartment(const QString& department) const;
    // Spaces removed. A new department has no doctors; removing one removes its doctors
    // and every copy of it from the list.
    ListChange addDepartment(const QString& department);
    ListChange removeDepartment(const QString& department);

    // The requesting doctors of a department, read from the file on demand (empty names
    // from a damaged value included, as stored).
    QStringList departmentDoctors(const QString& department) const;
    // Spaces removed from both (EmptyDepartment / EmptyName when one is empty). A department
    // not yet listed joins the list with this doctor (departmentAdded). Removing takes every
    // copy of the doctor; removedPositions count in departmentDoctors().
    ListChange addDepartmentDoctor(const QString& department, const QString& doctor);
    ListChange removeDepartmentDoctor(const QString& department, const QString& doctor);

    // Login password, stored as a salted slow hash in `jcys`/`dlmm`; empty means none.
    // Typed passwords and new passwords are compared and stored with spaces removed and
    // made half-width (text::toHalfWidth).
    bool hasPassword() const { return !m_passwordHash.isEmpty(); }
    // With no password set only the empty text matches.
    bool checkPassword(const QString& typed) const;
    // An empty password removes it. False when hashing fails or the file does not take the
    // new value; the password stays as it was then.
    [[nodiscard]] bool setPassword(const QString& plain);
    const QString& passwordHash() const { return m_passwordHash; }
    // A hash made by hashPassword(); false when the file does not take it (nothing changes).
    [[nodiscard]] bool setPasswordHash(const QString& hash);

    // Exam database file (`sjk`/`sjkdz`).
    const QString& databasePath() const { return m_databasePath; }
    [[nodiscard]] bool setDatabasePath(const QString& path);

    // Address label of the exam form (`dz`/`dzh`): 0 "地址", 1 "住院号", 2 "门诊号",
    // 3 "床号", 4 "部位"; -1 (empty label) for any other stored value.
    int addressLabelIndex() const { return m_addressLabelIndex; }
    QString addressLabelText() const;
    static QString addressLabelText(int index);
    static QStringList addressLabels();
    [[nodiscard]] bool setAddressLabelIndex(int index);

    const BackupChoice& backupChoice() const { return m_backupChoice; }
    [[nodiscard]] bool setBackupChoice(const BackupChoice& choice);
    const BackupHistory& backupHistory() const { return m_backupHistory; }
    // Records a backup tried now: its result, and for a success the database it copied.
    [[nodiscard]] bool recordBackup(const QDateTime& when, const QString& result, bool succeeded,
                                    const QString& database);

    // The hospital link (section `pacs`): this station, the PACS and the worklist server.
    const dicom::PacsSettings& pacs() const { return m_pacs; }
    [[nodiscard]] bool setPacs(const dicom::PacsSettings& pacs);
    // The number of the last patient ID this station issued (`pacs`/`hzxh`), read from the file
    // each time as other programs of the station count on too.
    int lastStationPatientNumber() const;
    [[nodiscard]] bool setLastStationPatientNumber(int number);

    // Medical logo (`BZTP`): the choice and the four custom-logo numbers.
    LogoChoice logoChoice() const { return m_logoChoice; }
    [[nodiscard]] bool setLogoChoice(LogoChoice choice);
    const LogoOffsets& logoOffsets() const { return m_logoOffsets; }
    [[nodiscard]] bool setLogoOffsets(const LogoOffsets& offsets);

private:
    bool write(const QString& section, const QString& key, const QString& value) const;
    bool writeNumber(const QString& section, const QString& key, int value) const;
    // Writes every number, even after a failed one; true when all were written.
    bool writeNumbers(const QString& section, std::initializer_list<std::pair<QString, int>> values) const;

    QString m_file;
    bool m_templateButtonShown = false;
    int m_reportFontSize = 10;
    int m_templateFolderFontSize = 10;
    int m_templateWindowFontSize = 10;
    QString m_reportTitle;
    bool m_paperA4 = false;
    bool m_colourReport = true;
    CaptureRegion m_captureRegion;
    bool m_captureCardMode = true;
    QString m_videoSource;
    QString m_smallLayoutSwitch;
    QStringList m_examiningDoctors;
    QStringList m_departments;
    QString m_passwordHash;
    QString m_databasePath;
    int m_addressLabelIndex = 0;
    LogoChoice m_logoChoice = LogoChoice::BuiltIn;
    LogoOffsets m_logoOffsets;
    BackupChoice m_backupChoice;
    BackupHistory m_backupHistory;
    dicom::PacsSettings m_pacs;
};

}  // namespace lumeso::app
