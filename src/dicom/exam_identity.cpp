#include "dicom/exam_identity.h"

#include "common/gbk.h"
#include "dicom/dicom_settings.h"
#include "dicom/uids.h"
#include "records/engine.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace lumeso::dicom {

namespace sql = records::sql;

namespace {

const QString kNotSaved = QStringLiteral("无法在检查数据库中保存发送标识（数据库只读或已损坏）。");
const QString kNoExamIdentity = QStringLiteral("该检查没有检查标识，无法发送。");

const QString kSelect =
    QStringLiteral("SELECT 患者ID, 住院号, 出生日期, 检查号, 检查项目, 检查UID, 图像序列UID, 图像UID, 报告序列UID, "
                   "报告UID FROM DICOM标识 WHERE 检查标识 = ?");
// The same statement on both engines: a row of the exam replaces the one it had.
const QString kReplace = QStringLiteral(
    "INSERT INTO DICOM标识 (检查标识, 姓名, 性别, 患者ID, 本站序号, 住院号, 出生日期, 检查号, 检查项目, "
    "检查UID, 图像序列UID, 图像UID, 报告序列UID, 报告UID) "
    "VALUES (?, COALESCE(?, ''), ?, COALESCE(?, ''), ?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), "
    "COALESCE(?, ''), ?, ?, ?, ?, ?) ON CONFLICT (检查标识) DO UPDATE SET 姓名 = excluded.姓名, 性别 = excluded.性别, "
    "患者ID = excluded.患者ID, 本站序号 = excluded.本站序号, 住院号 = excluded.住院号, 出生日期 = excluded.出生日期, "
    "检查号 = excluded.检查号, 检查项目 = excluded.检查项目, 检查UID = excluded.检查UID, 图像序列UID = "
    "excluded.图像序列UID, 图像UID = excluded.图像UID, 报告序列UID = excluded.报告序列UID, 报告UID = excluded.报告UID");

bool createTable(const QSqlDatabase& db) {
    for (const QString& statement : records::createDicomIdentitySql())
        if (!sql::exec(db, statement))
            return false;
    return true;
}

// Earlier versions keyed the rows by 项目编号, which a deleted exam's successor may take
// again, and told a row's own exam by its time and name. Each row still matching its exam
// moves under that exam's identity; the others are dropped.
bool rekeyByExamIdentity(const QSqlDatabase& db) {
    if (!records::engineOf(db)
             .columnsOf(db, QStringLiteral("DICOM标识"))
             .contains(records::columnName(records::kNumber)))
        return true;
    const QString move =
        QStringLiteral(
            "INSERT OR IGNORE INTO DICOM标识 (检查标识, 姓名, 性别, 患者ID, 本站序号, 住院号, 出生日期, 检查号, "
            "检查项目, 检查UID, 图像序列UID, 图像UID, 报告序列UID, 报告UID) "
            "SELECT 标识.%1, 旧.姓名, 内容.%2, 旧.患者ID, NULL, '', 旧.出生日期, 旧.检查号, 旧.检查项目, 旧.检查UID, "
            "旧.图像序列UID, 旧.图像UID, 旧.报告序列UID, 旧.报告UID FROM DICOM标识_旧 AS 旧 "
            "JOIN %3 AS 节点 ON 节点.%4 = 旧.%4 JOIN %5 AS 内容 ON 内容.%6 = 节点.%6 "
            "JOIN %7 AS 标识 ON 标识.%6 = 节点.%6 WHERE COALESCE(内容.%8, '') = 旧.%8 AND 内容.%9 = 旧.%9")
            .arg(records::identityColumnName(),
                 records::columnName(records::kSex),
                 records::treeTableName(),
                 records::columnName(records::kNumber),
                 records::contentTableName(),
                 records::contentKeyName(),
                 records::identityTableName(),
                 records::columnName(records::kTime),
                 records::columnName(records::kName));
    sql::Transaction transaction(db);
    return transaction.begun() && sql::exec(db, QStringLiteral("ALTER TABLE DICOM标识 RENAME TO DICOM标识_旧"))
           && createTable(db) && sql::exec(db, move) && sql::exec(db, QStringLiteral("DROP TABLE DICOM标识_旧"))
           && transaction.commit();
}

// A room's file of an earlier version may lack the table; a department's database has it
// from the start, and its rooms may not change the tables.
bool ensureTable(const QSqlDatabase& db) {
    if (!records::engineOf(db).objectType(db, QStringLiteral("DICOM标识")).isEmpty())
        return rekeyByExamIdentity(db);
    return createTable(db);
}

ExamIdentity withNewUids(ExamIdentity identity) {
    if (identity.studyUid.isEmpty())
        identity.studyUid = newUid();
    identity.imageSeriesUid = newUid();
    identity.imageUid = newUid();
    identity.reportSeriesUid = newUid();
    identity.reportUid = newUid();
    return identity;
}

std::optional<ExamIdentity> stored(const QSqlDatabase& db, const QString& examUuid) {
    QSqlQuery query = sql::run(db, kSelect, {examUuid});
    if (!query.next())
        return std::nullopt;
    ExamIdentity found;
    found.patientId = query.value(0).toString();
    found.admissionId = query.value(1).toString();
    found.birthDate = QDate::fromString(query.value(2).toString(), Qt::ISODate);
    found.accessionNumber = query.value(3).toString();
    found.requestedProcedure = query.value(4).toString();
    found.studyUid = query.value(5).toString();
    found.imageSeriesUid = query.value(6).toString();
    found.imageUid = query.value(7).toString();
    found.reportSeriesUid = query.value(8).toString();
    found.reportUid = query.value(9).toString();
    return found;
}

bool store(const QSqlDatabase& db, const records::ExamRecord& exam, const ExamIdentity& identity,
           std::optional<int> stationNumber) {
    return sql::exec(db,
                     kReplace,
                     {exam.uuid,
                      exam.name,
                      exam.sex,
                      identity.patientId,
                      stationNumber ? QVariant(*stationNumber) : QVariant(QMetaType::fromType<int>()),
                      identity.admissionId,
                      identity.birthDate.isValid() ? identity.birthDate.toString(Qt::ISODate) : QString(),
                      identity.accessionNumber,
                      identity.requestedProcedure,
                      identity.studyUid,
                      identity.imageSeriesUid,
                      identity.imageUid,
                      identity.reportSeriesUid,
                      identity.reportUid});
}

bool isTaken(const QSqlDatabase& db, const QString& patientId) {
    return sql::firstInt(db, QStringLiteral("SELECT COUNT(*) FROM DICOM标识 WHERE 患者ID = ?"), {patientId}).value_or(1)
           > 0;
}

// Whether a patient ID was already given to a patient of another name or sex.
bool isTakenByAnother(const QSqlDatabase& db, const QString& patientId, const records::ExamRecord& exam) {
    return sql::firstInt(db,
                         QStringLiteral("SELECT COUNT(*) FROM DICOM标识 WHERE 患者ID = ? AND (姓名 <> ? OR 性别 <> ?)"),
                         {patientId, exam.name, exam.sex})
               .value_or(1)
           > 0;
}

// The exam's own patient number: its address when the address is a 住院号 or 门诊号.
QString ownPatientId(const records::ExamRecord& exam) {
    const int kind = exam.addressKind;
    return kind == records::addressKind(QStringLiteral("住院号"))
                   || kind == records::addressKind(QStringLiteral("门诊号"))
               ? exam.address
               : QString();
}

struct PatientId {
    QString text;
    std::optional<int> stationNumber;  // set for one the station issued
};

PatientId patientIdFor(const QSqlDatabase& db, const records::ExamRecord& exam, const StationPatientIds& station) {
    if (const QString own = ownPatientId(exam); !own.isEmpty() && !isTakenByAnother(db, own, exam))
        return {own, std::nullopt};
    const int inDatabase = sql::firstInt(db, QStringLiteral("SELECT MAX(本站序号) FROM DICOM标识")).value_or(0);
    const int inSettings = station.lastIssued ? station.lastIssued() : 0;
    int number = std::max(inDatabase, inSettings) + 1;
    // A number typed into the form may look like one of ours.
    while (isTaken(db, station.prefix + QString::number(number)))
        ++number;
    // Not taken by the counter: the database's numbers still keep this file's IDs apart.
    if (station.issued)
        station.issued(number);
    return {station.prefix + QString::number(number), number};
}

}  // namespace

Outcome<ExamIdentity> examIdentity(const QSqlDatabase& db, const records::ExamRecord& exam,
                                   const StationPatientIds& station) {
    if (exam.uuid.isEmpty())
        return Outcome<ExamIdentity>::failure(kNoExamIdentity);
    if (!ensureTable(db))
        return Outcome<ExamIdentity>::failure(kNotSaved);
    // Rooms sharing a database take turns, so that no two issue the same patient number.
    records::sql::WriteTransaction transaction(db);
    const std::optional<ExamIdentity> found = stored(db, exam.uuid);
    if (found && !found->patientId.isEmpty())
        return *found;
    ExamIdentity made = found ? *found : withNewUids({});
    const PatientId patientId = patientIdFor(db, exam, station);
    made.patientId = patientId.text;
    if (!transaction.begun() || !store(db, exam, made, patientId.stationNumber) || !transaction.commit())
        return Outcome<ExamIdentity>::failure(kNotSaved);
    return made;
}

bool isSamePatient(const records::ExamRecord& exam, const WorklistItem& item) {
    return exam.name == records::fitted(records::kName, text::removeSpaces(item.patientName))
           && (item.sex.isEmpty() || records::sexCode(item.sex) == exam.sex);
}

bool linkWorklistItem(const QSqlDatabase& db, const records::ExamRecord& exam, const WorklistItem& item) {
    if (exam.uuid.isEmpty() || !isSamePatient(exam, item))
        return false;
    // An item without a patient ID leaves it empty: the first sending gives the exam one.
    ExamIdentity identity;
    identity.patientId = item.patientId;
    identity.admissionId = item.admissionId;
    identity.birthDate = item.birthDate;
    identity.accessionNumber = item.accessionNumber;
    identity.requestedProcedure = item.requestedProcedure;
    identity.studyUid = item.studyInstanceUid;
    return ensureTable(db) && store(db, exam, withNewUids(identity), std::nullopt);
}

}  // namespace lumeso::dicom
