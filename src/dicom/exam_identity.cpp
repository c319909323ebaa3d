#include "dicom/exam_identity.h"

#include "dicom/uids.h"
#include "records/schema.h"
#include "records/sql.h"

#include <QSqlQuery>
#include <QVariant>

namespace lumeso::dicom {

namespace sql = records::sql;

namespace {

// Texts are bound as they come; an empty (null) text is stored as ''.
const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS DICOM标识 ("
    "项目编号 INTEGER PRIMARY KEY, 时间 TEXT NOT NULL, 姓名 TEXT NOT NULL, 患者ID TEXT NOT NULL, "
    "出生日期 TEXT NOT NULL, 检查号 TEXT NOT NULL, 检查项目 TEXT NOT NULL, 检查UID TEXT NOT NULL, "
    "图像序列UID TEXT NOT NULL, 图像UID TEXT NOT NULL, 报告序列UID TEXT NOT NULL, 报告UID TEXT NOT NULL)");
const QString kSelect =
    QStringLiteral("SELECT 患者ID, 出生日期, 检查号, 检查项目, 检查UID, 图像序列UID, 图像UID, 报告序列UID, 报告UID "
                   "FROM DICOM标识 WHERE 项目编号 = ? AND 时间 = COALESCE(?, '') AND 姓名 = COALESCE(?, '')");
const QString kReplace = QStringLiteral(
    "INSERT OR REPLACE INTO DICOM标识 (项目编号, 时间, 姓名, 患者ID, 出生日期, 检查号, 检查项目, 检查UID, "
    "图像序列UID, 图像UID, 报告序列UID, 报告UID) "
    "VALUES (?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), "
    "COALESCE(?, ''), ?, ?, ?, ?, ?)");

bool ensureTable(const QSqlDatabase& db) { return sql::exec(db, kCreate); }

QString timeKey(const records::ExamRecord& exam) { return records::wallClockText(exam.time); }

ExamIdentity withNewUids(ExamIdentity identity) {
    if (identity.studyUid.isEmpty())
        identity.studyUid = newUid();
    identity.imageSeriesUid = newUid();
    identity.imageUid = newUid();
    identity.reportSeriesUid = newUid();
    identity.reportUid = newUid();
    return identity;
}

bool store(const QSqlDatabase& db, const records::ExamRecord& exam, const ExamIdentity& identity) {
    return ensureTable(db)
           && sql::exec(db,
                        kReplace,
                        {exam.number,
                         timeKey(exam),
                         exam.name,
                         identity.patientId,
                         identity.birthDate.isValid() ? identity.birthDate.toString(Qt::ISODate) : QString(),
                         identity.accessionNumber,
                         identity.requestedProcedure,
                         identity.studyUid,
                         identity.imageSeriesUid,
                         identity.imageUid,
                         identity.reportSeriesUid,
                         identity.reportUid});
}

// The exam's own patient number: its address when the address is a 住院号 or 门诊号.
QString ownPatientId(const records::ExamRecord& exam) {
    const int kind = exam.addressKind;
    return kind == records::addressKind(QStringLiteral("住院号"))
                   || kind == records::addressKind(QStringLiteral("门诊号"))
               ? exam.address
               : QString();
}

}  // namespace

Outcome<ExamIdentity> examIdentity(const QSqlDatabase& db, const records::ExamRecord& exam) {
    if (!ensureTable(db))
        return Outcome<ExamIdentity>::failure(QStringLiteral("无法在检查数据库中保存发送标识（数据库只读或已损坏）。"));
    QSqlQuery query = sql::run(db, kSelect, {exam.number, timeKey(exam), exam.name});
    if (query.next()) {
        ExamIdentity found;
        found.patientId = query.value(0).toString();
        found.birthDate = QDate::fromString(query.value(1).toString(), Qt::ISODate);
        found.accessionNumber = query.value(2).toString();
        found.requestedProcedure = query.value(3).toString();
        found.studyUid = query.value(4).toString();
        found.imageSeriesUid = query.value(5).toString();
        found.imageUid = query.value(6).toString();
        found.reportSeriesUid = query.value(7).toString();
        found.reportUid = query.value(8).toString();
        return found;
    }
    ExamIdentity made;
    made.patientId = ownPatientId(exam);
    made = withNewUids(made);
    if (!store(db, exam, made))
        return Outcome<ExamIdentity>::failure(QStringLiteral("无法在检查数据库中保存发送标识（数据库只读或已损坏）。"));
    return made;
}

bool linkWorklistItem(const QSqlDatabase& db, const records::ExamRecord& exam, const WorklistItem& item) {
    ExamIdentity identity;
    identity.patientId = item.patientId;
    identity.birthDate = item.birthDate;
    identity.accessionNumber = item.accessionNumber;
    identity.requestedProcedure = item.requestedProcedure;
    identity.studyUid = item.studyInstanceUid;
    return store(db, exam, withNewUids(identity));
}

}  // namespace lumeso::dicom
