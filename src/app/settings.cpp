/*
 * Reads the workstation's settings file into a Settings object once, then writes each later change
 * through to the file key by key. load takes one snapshot and turns each stored text into a typed
 * field, with a fallback for a missing or bad value. The setters update the field, write the
 * matching key and return whether the write succeeded. The name lists go through addOnce and
 * removeEveryCopy, which change memory only after the file took the write, while most single-value
 * setters change memory even when the write fails. Passwords are hashed with libsodium's
 * crypto_pwhash after spaces are removed and the text is made half-width.
 */
#include "app/settings.h"

#include "common/gbk.h"
#include "common/ini.h"
#include "records/exam.h"

#include <QRegularExpression>

#include <sodium.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace lumeso::app {

namespace {

// Section names of the settings file.
const QString kSet = QStringLiteral("set");
const QString kDoctors = QStringLiteral("jcys");
const QString kDatabase = QStringLiteral("sjk");
const QString kAddress = QStringLiteral("dz");
const QString kDepartments = QStringLiteral("sjks");
const QString kLogo = QStringLiteral("BZTP");
const QString kBackup = QStringLiteral("bf");
// A stored time in any other format reads as an invalid QDateTime, which lastSuccessOf and
// lastAttemptTime treat as no time.
const QString kBackupTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

const QString kShown = QStringLiteral("显示");
const QString kDefault = QStringLiteral("默认");
const QString kCustom = QStringLiteral("自选");
const QString kNoLogo = QStringLiteral("不显");
const QString kOnly = QStringLiteral("1");
const QString kOnlySmallLayout = QStringLiteral("只显示小界面");
// load uses kTitleAtStart when the title key is missing and kTitleWhenCleared when the key is
// present but empty.
const QString kTitleAtStart = QStringLiteral("XX医院超声影像报告单");
const QString kTitleWhenCleared = QStringLiteral("超声影像报告单");
constexpr int kDefaultFontSize = 10;
// The picture size that the capture region is fitted into.
constexpr int kVideoWidth = 458;
constexpr int kVideoHeight = 343;

// The smallest width and height of the capture region.
constexpr int kMinimumCaptureSide = 15;

// Stored numbers are decimal text; anything that is not a number counts as 0.
int toNumber(const QString& text) {
    // Examples: "12abc" and "" both give 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// The same, but a number too large for an int is taken at the limit of its sign, so that
// clamping catches it instead of reading it as 0.
int toSaturatedNumber(const QString& text) {
    // Examples: "99999999999" gives INT_MAX; a negative number too long even for qlonglong still
    // matches the pattern below and gives INT_MIN; "abc" gives 0.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        return int(std::clamp<qlonglong>(value, INT_MIN, INT_MAX));
    static const QRegularExpression kDecimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kDecimal.match(text).hasMatch())
        return 0;
    return text.startsWith(u'-') ? INT_MIN : INT_MAX;
}

int readNumber(const ini::Snapshot& file, const QString& section, const QString& key, int fallback) {
    // A missing key gives the fallback, but a present non-number gives 0, not the fallback.
    return toNumber(file.value(section, key, QString::number(fallback)));
}

// Only the sizes the menus offer: a tiny size hides the typed text and a huge one collapses
// the boxes. Any other value reads as the default.
int readFontSize(const ini::Snapshot& file, const QString& key) {
    const int points = readNumber(file, kSet, key, kDefaultFontSize);
    // Example: a stored 72 that kTextSizes does not list reads as 10.
    return std::ranges::find(kTextSizes, points) != kTextSizes.end() ? points : kDefaultFontSize;
}

// One side of the capture region: its start and length inside a picture side of `extent`.
struct CaptureSpan {
    int start;
    int length;
};

// A negative start becomes 0 and a length above the picture side the side; then the far
// edge is pulled in to the picture's border. Empty when less than the minimum remains.
std::optional<CaptureSpan> fitted(CaptureSpan span, int extent) {
    span.start = std::max(span.start, 0);
    // Example with extent 458: start -5 and length 500 give start 0 and length 458. Start 450 and
    // length 100 give min(100, 458, 8) = 8, which is below 15, so nothing. Taking min(start,
    // extent) keeps extent minus start from going negative when start lies past the picture.
    span.length = std::min({span.length, extent, extent - std::min(span.start, extent)});
    if (span.length < kMinimumCaptureSide)
        return std::nullopt;
    return span;
}

// The region inside the picture and at least the minimum in both directions; the whole
// picture when that cannot be had.
CaptureRegion fitted(const CaptureRegion& region) {
    const auto horizontal = fitted({region.left, region.width}, kVideoWidth);
    const auto vertical = fitted({region.top, region.height}, kVideoHeight);
    // A failure on one axis drops the other axis too, so the stored region is never partly kept.
    if (!horizontal || !vertical)
        return {};
    return {horizontal->start, vertical->start, horizontal->length, vertical->length};
}

// The capture-region keys in start-up order, each with its place in the region.
struct CaptureKey {
    QString key;
    int CaptureRegion::*field;
};

// The array sets the order in which the keys are read and written back.
const CaptureKey kCaptureKeys[] = {
    {QStringLiteral("jtqzb"), &CaptureRegion::left},
    {QStringLiteral("jtqkd"), &CaptureRegion::width},
    {QStringLiteral("jtqdb"), &CaptureRegion::top},
    {QStringLiteral("jtqgd"), &CaptureRegion::height},
};

// The stored region made to fit the picture; every number that had to change is written
// back, so the file agrees with what is used.
CaptureRegion readCaptureRegion(const ini::Snapshot& snapshot, const QString& file) {
    CaptureRegion stored;
    for (const CaptureKey& k : kCaptureKeys)
        stored.*k.field = toSaturatedNumber(snapshot.value(kSet, k.key, QString::number(stored.*k.field)));
    const CaptureRegion used = fitted(stored);
    for (const CaptureKey& k : kCaptureKeys)
        if (used.*k.field != stored.*k.field)
            ini::writeValue(file, kSet, k.key, QString::number(used.*k.field));
    return used;
}

QString normalisedName(const QString& typed) { return text::removeSpaces(typed); }

// Spaces are removed and the text is made half-width, so a password typed with full-width
// characters matches the half-width one.
QString normalisedPassword(const QString& typed) { return text::toHalfWidth(text::removeSpaces(typed)); }

bool sodiumReady() {
    // The function-local static runs sodium_init once per process and caches whether it succeeded.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

ListChange result(ListOutcome outcome, const QList<qsizetype>& removedPositions = {}) {
    ListChange change;
    change.outcome = outcome;
    change.removedPositions = removedPositions;
    return change;
}

// A name the GBK file cannot hold would be stored with "?" in place of some characters.
std::optional<ListChange> refusedAsUnencodable(const QString& name) {
    // The characters GBK cannot hold; an empty result means the name is accepted.
    const QString characters = gbk::unencodable(name);
    if (characters.isEmpty())
        return std::nullopt;
    ListChange change = result(ListOutcome::NotEncodable);
    change.unencodable = characters;
    return change;
}

// Every position of name in the list, last first.
QList<qsizetype> positionsOf(const QStringList& list, const QString& name, Qt::CaseSensitivity sensitivity) {
    QList<qsizetype> positions;
    // Last first, so that removing positions in this order never shifts one still to be removed.
    // Example: for [a, b, a] and a, the positions are [2, 0], and removing them leaves [b].
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (list.at(i).compare(name, sensitivity) == 0)
            positions.append(i);
    return positions;
}

// positions: last first, as positionsOf gives them.
QStringList withoutPositions(QStringList list, const QList<qsizetype>& positions) {
    for (qsizetype position : positions)
        list.removeAt(position);
    return list;
}

// The list operations write first and change the list only when commit(name, new list)
// reports that the settings file took the change.
template <typename Commit>
ListChange addOnce(QStringList& list, const QString& typed, Qt::CaseSensitivity sensitivity, Commit commit) {
    // Spaces are removed first, so "A B" and "AB" are the same entry. The duplicate check comes
    // before the encoding check, and the caller picks the case rule: departments ignore case,
    // doctors do not.
    const QString name = normalisedName(typed);
    if (name.isEmpty())
        return result(ListOutcome::EmptyName);
    if (!positionsOf(list, name, sensitivity).isEmpty())
        return result(ListOutcome::AlreadyListed);
    if (const auto refusal = refusedAsUnencodable(name))
        return *refusal;
    const QStringList grown = list + QStringList{name};
    if (!commit(name, grown))
        return result(ListOutcome::WriteFailed);
    // The grown list replaces the member only after commit reported success, so a failed write
    // leaves memory as it was.
    list = grown;
    return result(ListOutcome::Added);
}

template <typename Commit>
ListChange removeEveryCopy(QStringList& list, const QString& typed, Qt::CaseSensitivity sensitivity, Commit commit) {
    const QString name = normalisedName(typed);
    if (name.isEmpty())
        return result(ListOutcome::EmptyName);
    const QList<qsizetype> positions = positionsOf(list, name, sensitivity);
    if (positions.isEmpty())
        return result(ListOutcome::NotListed);
    const QStringList remaining = withoutPositions(list, positions);
    if (!commit(name, remaining))
        return result(ListOutcome::WriteFailed);
    list = remaining;
    // The removed positions go back to the caller, last first.
    return result(ListOutcome::Removed, positions);
}

// Any text other than the two known ones, kNoLogo included, reads as None. load passes kDefault
// for a missing key, so a missing key means BuiltIn.
LogoChoice logoChoiceFromText(const QString& text) {
    if (text == kDefault)
        return LogoChoice::BuiltIn;
    if (text == kCustom)
        return LogoChoice::Custom;
    return LogoChoice::None;
}

QString logoChoiceText(LogoChoice choice) {
    switch (choice) {
    case LogoChoice::BuiltIn:
        return kDefault;
    case LogoChoice::Custom:
        return kCustom;
    case LogoChoice::None:
        break;
    }
    return kNoLogo;
}

// On is stored as "1" and off as empty text.
QString flagText(bool set) { return set ? kOnly : QString(); }

}  // namespace

Settings::Settings(QString file) : m_file(std::move(file)), m_reportTitle(kTitleAtStart) {}

Settings Settings::load(const QString& file) {
    Settings s(file);
    const ini::Snapshot stored = ini::Snapshot::read(file);
    // Shown only when the stored text is exactly kShown; a missing key reads as kDefault, which
    // means hidden.
    s.m_templateButtonShown = stored.value(kSet, QStringLiteral("xsanniu"), kDefault) == kShown;
    // Departments are the key names of their section, and each key's value is that department's
    // packed doctor list, which departmentDoctors reads.
    s.m_departments = stored.keyNames(kDepartments);
    s.m_examiningDoctors = ini::unpackList(stored.value(kDoctors, QStringLiteral("jcysxm")));
    s.m_databasePath = stored.value(kDatabase, QStringLiteral("sjkdz"));
    s.m_passwordHash = stored.value(kDoctors, QStringLiteral("dlmm"));
    const QString addressLabel = stored.value(kAddress, QStringLiteral("dzh"), QStringLiteral("0"));
    s.m_addressLabelIndex = -1;
    // Only the exact texts "0" up to one below the label count match. "01", a negative number or
    // an out-of-range number leaves -1, and a missing key reads as "0".
    for (int i = 0; i < addressLabels().size(); ++i)
        if (addressLabel == QString::number(i))
            s.m_addressLabelIndex = i;
    s.m_reportFontSize = readFontSize(stored, QStringLiteral("ztdx"));
    s.m_templateFolderFontSize = readFontSize(stored, QStringLiteral("mbjztdx"));
    s.m_templateWindowFontSize = readFontSize(stored, QStringLiteral("mbcztdx"));
    const std::optional<QString> title = stored.find(kSet, QStringLiteral("bgdbt"));
    s.m_reportTitle = !title ? kTitleAtStart : title->isEmpty() ? kTitleWhenCleared : *title;
    s.m_paperA4 = stored.value(kSet, QStringLiteral("bgdzz")) == kOnly;
    // Colour when the key is missing or empty, matching the inverted flag that setColourReport
    // writes.
    s.m_colourReport = stored.value(kSet, QStringLiteral("bgdlx")).isEmpty();
    // May write corrected capture numbers back into the file while loading.
    s.m_captureRegion = readCaptureRegion(stored, file);
    s.m_captureCardMode = stored.value(kSet, QStringLiteral("cjfs")).isEmpty();
    s.m_videoSource = stored.value(kSet, QStringLiteral("spsb"));
    s.m_logoChoice = logoChoiceFromText(stored.value(kLogo, QStringLiteral("bztp"), kDefault));
    s.m_logoOffsets.horizontal = readNumber(stored, kLogo, QStringLiteral("tbhy"), 0);
    s.m_logoOffsets.vertical = readNumber(stored, kLogo, QStringLiteral("tbzy"), 0);
    s.m_logoOffsets.widthIncrease = readNumber(stored, kLogo, QStringLiteral("tbzk"), 0);
    s.m_logoOffsets.heightIncrease = readNumber(stored, kLogo, QStringLiteral("tbzg"), 0);
    s.m_smallLayoutSwitch = stored.value(kSet, QStringLiteral("zxsxjm"));
    s.m_pacs = dicom::readPacsSettings(stored);
    s.m_backupChoice.folder = stored.value(kBackup, QStringLiteral("bfwjj"));
    // Both backup choices are on when their key is missing, and any text other than "1" means off.
    s.m_backupChoice.onClose = stored.value(kBackup, QStringLiteral("gbbf"), kOnly) == kOnly;
    s.m_backupChoice.daily = stored.value(kBackup, QStringLiteral("mtbf"), kOnly) == kOnly;
    const auto time = [&stored](const char* key) {
        // Gives an invalid time when the key is missing or does not match kBackupTimeFormat.
        return QDateTime::fromString(stored.value(kBackup, QString::fromLatin1(key)), kBackupTimeFormat);
    };
    // The same four values that recordBackup writes, in the same order.
    s.m_backupHistory = {time("zhsj"),
                         stored.value(kBackup, QStringLiteral("zhjg")),
                         time("cgsj"),
                         stored.value(kBackup, QStringLiteral("cgsjk"))};
    return s;
}

bool Settings::write(const QString& section, const QString& key, const QString& value) const {
    return ini::writeValue(m_file, section, key, value);
}

bool Settings::writeNumber(const QString& section, const QString& key, int value) const {
    return write(section, key, QString::number(value));
}

bool Settings::writeNumbers(const QString& section, std::initializer_list<std::pair<QString, int>> values) const {
    bool written = true;
    // writeNumber is written before && so a failure does not skip the remaining keys, and the
    // result is false if any key failed.
    for (const auto& [key, value] : values)
        written = writeNumber(section, key, value) && written;
    return written;
}

bool Settings::setTemplateButtonShown(bool shown) {
    // Like most setters here, the field changes before the write and stays changed when the write
    // fails.
    m_templateButtonShown = shown;
    return write(kSet, QStringLiteral("xsanniu"), shown ? kShown : kDefault);
}

bool Settings::setReportFontSize(int points) {
    m_reportFontSize = points;
    return writeNumber(kSet, QStringLiteral("ztdx"), points);
}

bool Settings::setTemplateFolderFontSize(int points) {
    m_templateFolderFontSize = points;
    return writeNumber(kSet, QStringLiteral("mbjztdx"), points);
}

bool Settings::setTemplateWindowFontSize(int points) {
    m_templateWindowFontSize = points;
    return writeNumber(kSet, QStringLiteral("mbcztdx"), points);
}

bool Settings::setReportTitle(const QString& title) {
    const QString stored = normalisedName(title);
    // An empty title is stored as empty text and shown as kTitleWhenCleared, which load reproduces
    // because the key is then present but empty.
    m_reportTitle = stored.isEmpty() ? kTitleWhenCleared : stored;
    return write(kSet, QStringLiteral("bgdbt"), stored);
}

bool Settings::setPaperA4(bool a4) {
    m_paperA4 = a4;
    return write(kSet, QStringLiteral("bgdzz"), flagText(a4));
}

bool Settings::setColourReport(bool colour) {
    m_colourReport = colour;
    // Stored inverted: colour writes empty text and black-and-white writes "1", matching load's
    // isEmpty test.
    return write(kSet, QStringLiteral("bgdlx"), flagText(!colour));
}

bool Settings::setCaptureRegion(const CaptureRegion& region) {
    m_captureRegion = region;
    return writeNumbers(kSet,
                        {{QStringLiteral("jtqzb"), region.left},
                         {QStringLiteral("jtqkd"), region.width},
                         {QStringLiteral("jtqdb"), region.top},
                         {QStringLiteral("jtqgd"), region.height}});
}

bool Settings::setCaptureCardMode(bool captureCard) {
    m_captureCardMode = captureCard;
    // The same inversion: capture-card mode is stored as empty text.
    return write(kSet, QStringLiteral("cjfs"), flagText(!captureCard));
}

bool Settings::setVideoSource(const QString& source) {
    m_videoSource = source;
    return write(kSet, QStringLiteral("spsb"), source);
}

// Only this exact stored text forces the small layout; nothing in this class writes that key.
bool Settings::forcesSmallLayout() const { return m_smallLayoutSwitch == kOnlySmallLayout; }

QString Settings::examiningDoctorsPacked() const { return ini::packList(m_examiningDoctors); }

ListChange Settings::addExaminingDoctor(const QString& name) {
    return addOnce(m_examiningDoctors, name, Qt::CaseSensitive, [this](const QString&, const QStringList& doctors) {
        // The whole packed list is written again for each change.
        return write(kDoctors, QStringLiteral("jcysxm"), ini::packList(doctors));
    });
}

ListChange Settings::removeExaminingDoctor(const QString& name) {
    return removeEveryCopy(
        m_examiningDoctors, name, Qt::CaseSensitive, [this](const QString&, const QStringList& doctors) {
            return write(kDoctors, QStringLiteral("jcysxm"), ini::packList(doctors));
        });
}

bool Settings::hasDepartment(const QString& department) const {
    return !positionsOf(m_departments, normalisedName(department), Qt::CaseInsensitive).isEmpty();
}

ListChange Settings::addDepartment(const QString& department) {
    return addOnce(m_departments, department, Qt::CaseInsensitive, [this](const QString& name, const QStringList&) {
        // A new department becomes a key with an empty value, meaning no doctors yet. The
        // case-insensitive check makes "CT" and "ct" one department.
        return write(kDepartments, name, QString());
    });
}

ListChange Settings::removeDepartment(const QString& department) {
    return removeEveryCopy(
        m_departments, department, Qt::CaseInsensitive, [this](const QString& name, const QStringList&) {
            // Deleting the key also drops the department's packed doctors.
            return ini::deleteKey(m_file, kDepartments, name);
        });
}

QStringList Settings::departmentDoctors(const QString& department) const {
    const QString name = normalisedName(department);
    if (name.isEmpty())
        return {};
    // Read from the file each time, because the doctors of each department are not held in memory.
    return ini::unpackList(ini::readValue(m_file, kDepartments, name));
}

ListChange Settings::addDepartmentDoctor(const QString& department, const QString& doctor) {
    const QString name = normalisedName(department);
    if (name.isEmpty())
        return result(ListOutcome::EmptyDepartment);
    // The department name is checked for GBK before the doctor. Writing its key creates the
    // department in the file when it was not there.
    if (const auto refusal = refusedAsUnencodable(name))
        return *refusal;
    QStringList doctors = departmentDoctors(name);
    ListChange change = addOnce(doctors, doctor, Qt::CaseSensitive, [&](const QString&, const QStringList& all) {
        return write(kDepartments, name, ini::packList(all));
    });
    // hasDepartment still sees the old m_departments, because addOnce changed only the local
    // doctor list. The department is appended only after a successful write and when it was not
    // yet listed, ignoring case.
    change.departmentAdded = change.changed() && !hasDepartment(name);
    if (change.departmentAdded)
        m_departments.append(name);
    return change;
}

ListChange Settings::removeDepartmentDoctor(const QString& department, const QString& doctor) {
    const QString name = normalisedName(department);
    if (name.isEmpty())
        return result(ListOutcome::EmptyDepartment);
    QStringList doctors = departmentDoctors(name);
    // The department itself stays listed even when its last doctor is removed.
    return removeEveryCopy(doctors, doctor, Qt::CaseSensitive, [&](const QString&, const QStringList& remaining) {
        return write(kDepartments, name, ini::packList(remaining));
    });
}

std::optional<QString> hashPassword(const QString& plain) {
    const QByteArray password = normalisedPassword(plain).toUtf8();
    // An empty password gives an empty hash, meaning none is set; nullopt means libsodium failed
    // to start or to hash.
    if (password.isEmpty())
        return QString();
    if (!sodiumReady())
        return std::nullopt;
    // crypto_pwhash_str writes a NUL-terminated text holding its own salt and limits. The buffer
    // is wiped once it has been copied.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash,
                          password.constData(),
                          static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return std::nullopt;
    const QString hashText = QString::fromLatin1(hash);
    sodium_memzero(hash, sizeof hash);
    return hashText;
}

bool passwordMatches(const QString& hash, const QString& typed) {
    const QByteArray password = normalisedPassword(typed).toUtf8();
    if (hash.isEmpty())
        return password.isEmpty();
    if (!sodiumReady())
        return false;
    const QByteArray hashBytes = hash.toLatin1();
    // Verification reads the algorithm, salt and limits from the stored text, so hashes made with
    // other limits still verify.
    return crypto_pwhash_str_verify(
               hashBytes.constData(), password.constData(), static_cast<unsigned long long>(password.size()))
           == 0;
}

bool Settings::checkPassword(const QString& typed) const { return passwordMatches(m_passwordHash, typed); }

bool Settings::setPassword(const QString& plain) {
    const std::optional<QString> hash = hashPassword(plain);
    return hash && setPasswordHash(*hash);
}

bool Settings::setPasswordHash(const QString& hash) {
    // Unlike most setters, memory changes only after the file took the hash, so a failed write
    // keeps the old password in force here.
    if (!write(kDoctors, QStringLiteral("dlmm"), hash))
        return false;
    m_passwordHash = hash;
    return true;
}

bool Settings::setDatabasePath(const QString& path) {
    m_databasePath = path;
    return write(kDatabase, QStringLiteral("sjkdz"), path);
}

QStringList Settings::addressLabels() { return records::addressLabels(); }

std::optional<QDateTime> BackupHistory::lastSuccessOf(const QString& database) const {
    // A success counts only for the same database path, compared as exact text.
    if (!lastSuccess.isValid() || database.isEmpty() || database != successDatabase)
        return std::nullopt;
    return lastSuccess;
}

std::optional<QDateTime> BackupHistory::lastAttemptTime() const {
    return lastAttempt.isValid() ? std::optional(lastAttempt) : std::nullopt;
}

bool Settings::setBackupChoice(const BackupChoice& choice) {
    m_backupChoice = choice;
    const QString off = QStringLiteral("0");
    // Every key is attempted even after a failure. Off is stored as "0" here, and load reads any
    // text other than "1" as off.
    bool written = write(kBackup, QStringLiteral("bfwjj"), choice.folder);
    written = write(kBackup, QStringLiteral("gbbf"), choice.onClose ? kOnly : off) && written;
    return write(kBackup, QStringLiteral("mtbf"), choice.daily ? kOnly : off) && written;
}

bool Settings::setPacs(const dicom::PacsSettings& pacs) {
    m_pacs = pacs;
    return dicom::writePacsSettings(m_file, pacs);
}

int Settings::lastStationPatientNumber() const { return dicom::lastStationPatientNumber(m_file); }

bool Settings::setLastStationPatientNumber(int number) { return dicom::setLastStationPatientNumber(m_file, number); }

bool Settings::recordBackup(const QDateTime& when, const QString& result, bool succeeded, const QString& database) {
    // The settings file holds one line per value.
    const QString line = QString(result).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    m_backupHistory.lastAttempt = when;
    m_backupHistory.lastResult = line;
    bool written = write(kBackup, QStringLiteral("zhsj"), when.toString(kBackupTimeFormat));
    written = write(kBackup, QStringLiteral("zhjg"), line) && written;
    // A failed attempt leaves the last-success time and database untouched.
    if (!succeeded)
        return written;
    m_backupHistory.lastSuccess = when;
    m_backupHistory.successDatabase = database;
    written = write(kBackup, QStringLiteral("cgsj"), when.toString(kBackupTimeFormat)) && written;
    return write(kBackup, QStringLiteral("cgsjk"), database) && written;
}

QString Settings::addressLabelText(int index) { return records::addressLabel(index); }

QString Settings::addressLabelText() const { return addressLabelText(m_addressLabelIndex); }

bool Settings::setAddressLabelIndex(int index) {
    m_addressLabelIndex = index;
    // load maps the number back only when it lies within the address label range, and otherwise
    // reads -1.
    return writeNumber(kAddress, QStringLiteral("dzh"), index);
}

bool Settings::setLogoChoice(LogoChoice choice) {
    m_logoChoice = choice;
    return write(kLogo, QStringLiteral("bztp"), logoChoiceText(choice));
}

bool Settings::setLogoOffsets(const LogoOffsets& offsets) {
    m_logoOffsets = offsets;
    return writeNumbers(kLogo,
                        {{QStringLiteral("tbhy"), offsets.horizontal},
                         {QStringLiteral("tbzy"), offsets.vertical},
                         {QStringLiteral("tbzk"), offsets.widthIncrease},
                         {QStringLiteral("tbzg"), offsets.heightIncrease}});
}

}  // namespace lumeso::app
