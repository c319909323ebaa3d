#include "app/settings.h"

#include "common/gbk.h"
#include "common/ini.h"

#include <sodium.h>

#include <algorithm>
#include <climits>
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

const QString kShown = QStringLiteral("显示");
const QString kDefault = QStringLiteral("默认");
const QString kCustom = QStringLiteral("自选");
const QString kNoLogo = QStringLiteral("不显");
const QString kOnly = QStringLiteral("1");
const QString kOnlySmallLayout = QStringLiteral("只显示小界面");
const QString kTitleAtStart = QStringLiteral("XX医院超声影像报告单");
const QString kTitleWhenCleared = QStringLiteral("超声影像报告单");
constexpr int kDefaultFontSize = 10;
constexpr int kVideoWidth = 458;
constexpr int kVideoHeight = 343;

// Stored numbers are decimal text; anything that is not a number counts as 0.
int toNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

int readNumber(const QString& file, const QString& section, const QString& key, int fallback) {
    return toNumber(ini::readValue(file, section, key, QString::number(fallback)));
}

// A size of zero or less would make the text boxes unreadable; such values read as the default.
int readFontSize(const QString& file, const QString& key) {
    const int points = readNumber(file, kSet, key, kDefaultFontSize);
    return points > 0 ? points : kDefaultFontSize;
}

// Capture-region numbers outside their range are taken at the limit, and the limit is
// written back so the file agrees with what is used.
int readClamped(const QString& file, const QString& key, int fallback, int low, int high) {
    const int stored = readNumber(file, kSet, key, fallback);
    const int used = std::clamp(stored, low, high);
    if (used != stored)
        ini::writeValue(file, kSet, key, QString::number(used));
    return used;
}

QString normalisedName(const QString& typed) {
    return text::removeSpaces(typed);
}

QString normalisedPassword(const QString& typed) {
    return text::toHalfWidthAlnum(text::removeSpaces(typed));
}

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

qsizetype indexOfDepartment(const QStringList& departments, const QString& department) {
    for (qsizetype i = 0; i < departments.size(); ++i)
        if (departments.at(i).compare(department, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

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

QString flagText(bool set) {
    return set ? kOnly : QString();
}

}  // namespace

Settings::Settings(QString file) : m_file(std::move(file)), m_reportTitle(kTitleAtStart) {}

Settings Settings::load(const QString& file) {
    Settings s(file);
    s.m_templateButtonShown = ini::readValue(file, kSet, QStringLiteral("xsanniu"), kDefault) == kShown;
    s.m_departments = ini::keyNames(file, kDepartments);
    s.m_examiningDoctors = ini::unpackList(ini::readValue(file, kDoctors, QStringLiteral("jcysxm")));
    s.m_databasePath = ini::readValue(file, kDatabase, QStringLiteral("sjkdz"));
    s.m_passwordHash = ini::readValue(file, kDoctors, QStringLiteral("dlmm"));
    const QString addressLabel = ini::readValue(file, kAddress, QStringLiteral("dzh"), QStringLiteral("0"));
    s.m_addressLabelIndex = -1;
    for (int i = 0; i < addressLabels().size(); ++i)
        if (addressLabel == QString::number(i))
            s.m_addressLabelIndex = i;
    s.m_reportFontSize = readFontSize(file, QStringLiteral("ztdx"));
    s.m_templateFolderFontSize = readFontSize(file, QStringLiteral("mbjztdx"));
    s.m_templateWindowFontSize = readFontSize(file, QStringLiteral("mbcztdx"));
    const QString title = ini::readValue(file, kSet, QStringLiteral("bgdbt"));
    s.m_reportTitle = title.isEmpty() ? kTitleAtStart : title;
    s.m_paperA4 = ini::readValue(file, kSet, QStringLiteral("bgdzz")) == kOnly;
    s.m_colourReport = ini::readValue(file, kSet, QStringLiteral("bgdlx")).isEmpty();
    s.m_captureRegion.left = readClamped(file, QStringLiteral("jtqzb"), 0, 0, INT_MAX);
    s.m_captureRegion.width = readClamped(file, QStringLiteral("jtqkd"), kVideoWidth, INT_MIN, kVideoWidth);
    s.m_captureRegion.top = readClamped(file, QStringLiteral("jtqdb"), 0, 0, INT_MAX);
    s.m_captureRegion.height = readClamped(file, QStringLiteral("jtqgd"), kVideoHeight, INT_MIN, kVideoHeight);
    s.m_captureCardMode = ini::readValue(file, kSet, QStringLiteral("cjfs")).isEmpty();
    s.m_videoSource = ini::readValue(file, kSet, QStringLiteral("spsb"));
    s.m_logoChoice = logoChoiceFromText(ini::readValue(file, kLogo, QStringLiteral("bztp"), kDefault));
    s.m_logoOffsets.horizontal = readNumber(file, kLogo, QStringLiteral("tbhy"), 0);
    s.m_logoOffsets.vertical = readNumber(file, kLogo, QStringLiteral("tbzy"), 0);
    s.m_logoOffsets.widthIncrease = readNumber(file, kLogo, QStringLiteral("tbzk"), 0);
    s.m_logoOffsets.heightIncrease = readNumber(file, kLogo, QStringLiteral("tbzg"), 0);
    s.m_smallLayoutSwitch = ini::readValue(file, kSet, QStringLiteral("zxsxjm"));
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
    for (const auto& [key, value] : values)
        written = writeNumber(section, key, value) && written;
    return written;
}

bool Settings::setTemplateButtonShown(bool shown) {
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
    m_reportTitle = stored.isEmpty() ? kTitleWhenCleared : stored;
    return write(kSet, QStringLiteral("bgdbt"), stored);
}

bool Settings::setPaperA4(bool a4) {
    m_paperA4 = a4;
    return write(kSet, QStringLiteral("bgdzz"), flagText(a4));
}

bool Settings::setColourReport(bool colour) {
    m_colourReport = colour;
    return write(kSet, QStringLiteral("bgdlx"), flagText(!colour));
}

bool Settings::setCaptureRegion(const CaptureRegion& region) {
    m_captureRegion = region;
    return writeNumbers(kSet, {{QStringLiteral("jtqzb"), region.left},
                               {QStringLiteral("jtqkd"), region.width},
                               {QStringLiteral("jtqdb"), region.top},
                               {QStringLiteral("jtqgd"), region.height}});
}

bool Settings::setCaptureCardMode(bool captureCard) {
    m_captureCardMode = captureCard;
    return write(kSet, QStringLiteral("cjfs"), flagText(!captureCard));
}

bool Settings::setVideoSource(const QString& source) {
    m_videoSource = source;
    return write(kSet, QStringLiteral("spsb"), source);
}

bool Settings::forcesSmallLayout() const {
    return m_smallLayoutSwitch == kOnlySmallLayout;
}

QString Settings::examiningDoctorsPacked() const {
    return ini::packList(m_examiningDoctors);
}

bool Settings::addExaminingDoctor(const QString& name) {
    const QString doctor = normalisedName(name);
    if (doctor.isEmpty() || m_examiningDoctors.contains(doctor))
        return false;
    m_examiningDoctors.append(doctor);
    write(kDoctors, QStringLiteral("jcysxm"), examiningDoctorsPacked());
    return true;
}

bool Settings::removeExaminingDoctor(const QString& name) {
    if (m_examiningDoctors.removeAll(normalisedName(name)) == 0)
        return false;
    write(kDoctors, QStringLiteral("jcysxm"), examiningDoctorsPacked());
    return true;
}

bool Settings::hasDepartment(const QString& department) const {
    return indexOfDepartment(m_departments, normalisedName(department)) >= 0;
}

bool Settings::addDepartment(const QString& department) {
    const QString name = normalisedName(department);
    if (name.isEmpty() || hasDepartment(name))
        return false;
    m_departments.append(name);
    write(kDepartments, name, QString());
    return true;
}

bool Settings::removeDepartment(const QString& department) {
    const QString name = normalisedName(department);
    if (!hasDepartment(name))
        return false;
    for (qsizetype i = indexOfDepartment(m_departments, name); i >= 0; i = indexOfDepartment(m_departments, name))
        m_departments.removeAt(i);
    ini::deleteKey(m_file, kDepartments, name);
    return true;
}

QStringList Settings::departmentDoctors(const QString& department) const {
    const QString name = normalisedName(department);
    if (name.isEmpty())
        return {};
    return ini::unpackList(ini::readValue(m_file, kDepartments, name));
}

bool Settings::addDepartmentDoctor(const QString& department, const QString& doctor) {
    const QString name = normalisedName(department);
    const QString person = normalisedName(doctor);
    if (name.isEmpty() || person.isEmpty())
        return false;
    QStringList doctors = departmentDoctors(name);
    if (doctors.contains(person))
        return false;
    if (!hasDepartment(name))
        m_departments.append(name);
    doctors.append(person);
    write(kDepartments, name, ini::packList(doctors));
    return true;
}

bool Settings::removeDepartmentDoctor(const QString& department, const QString& doctor) {
    const QString name = normalisedName(department);
    QStringList doctors = departmentDoctors(name);
    if (doctors.removeAll(normalisedName(doctor)) == 0)
        return false;
    write(kDepartments, name, ini::packList(doctors));
    return true;
}

bool Settings::checkPassword(const QString& typed) const {
    const QByteArray password = normalisedPassword(typed).toUtf8();
    if (!hasPassword())
        return password.isEmpty();
    if (!sodiumReady())
        return false;
    const QByteArray hash = m_passwordHash.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

bool Settings::setPassword(const QString& plain) {
    const QByteArray password = normalisedPassword(plain).toUtf8();
    if (password.isEmpty()) {
        m_passwordHash.clear();
        write(kDoctors, QStringLiteral("dlmm"), QString());
        return true;
    }
    if (!sodiumReady())
        return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.constData(), static_cast<unsigned long long>(password.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    m_passwordHash = QString::fromLatin1(hash);
    sodium_memzero(hash, sizeof hash);
    write(kDoctors, QStringLiteral("dlmm"), m_passwordHash);
    return true;
}

bool Settings::setDatabasePath(const QString& path) {
    m_databasePath = path;
    return write(kDatabase, QStringLiteral("sjkdz"), path);
}

QStringList Settings::addressLabels() {
    return {QStringLiteral("地址"), QStringLiteral("住院号"), QStringLiteral("门诊号"), QStringLiteral("床号"),
            QStringLiteral("部位")};
}

QString Settings::addressLabelText(int index) {
    const QStringList labels = addressLabels();
    return index >= 0 && index < labels.size() ? labels.at(index) : QString();
}

QString Settings::addressLabelText() const {
    return addressLabelText(m_addressLabelIndex);
}

bool Settings::setAddressLabelIndex(int index) {
    m_addressLabelIndex = index;
    return writeNumber(kAddress, QStringLiteral("dzh"), index);
}

bool Settings::setLogoChoice(LogoChoice choice) {
    m_logoChoice = choice;
    return write(kLogo, QStringLiteral("bztp"), logoChoiceText(choice));
}

bool Settings::setLogoOffsets(const LogoOffsets& offsets) {
    m_logoOffsets = offsets;
    return writeNumbers(kLogo, {{QStringLiteral("tbhy"), offsets.horizontal},
                                {QStringLiteral("tbzy"), offsets.vertical},
                                {QStringLiteral("tbzk"), offsets.widthIncrease},
                                {QStringLiteral("tbzg"), offsets.heightIncrease}});
}

}  // namespace lumeso::app
