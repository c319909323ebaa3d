#include "dicom/dicom_settings.h"
#include "dicom/exam_identity.h"
#include "dicom/uids.h"
#include "dicom/worklist.h"
#include "records/exam_store.h"
#include "records/schema.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso;
using namespace lumeso::dicom;

namespace {

// An exam database whose exams are added as the form files them.
struct ExamsFixture {
    explicit ExamsFixture(const QString& path) {
        QVERIFY(records::ExamStore::create(path));
        QCOMPARE(store.open(path), records::OpenError::None);
    }
    records::ExamRecord add(const QString& name, const QString& sex, const char16_t* label, const char16_t* address) {
        records::ExamForm form;
        form.date = QDateTime(QDate(2024, 3, 10), QTime(9, 30), Qt::UTC);
        form.name = name;
        form.sex = sex;
        form.addressLabel = QString::fromUtf16(label);
        form.address = QString::fromUtf16(address);
        const auto index = store.archive(form);
        return index ? store.exam(*index).value_or(records::ExamRecord{}) : records::ExamRecord{};
    }
    records::ExamStore store;
};

}  // namespace

class TestDicomRules : public QObject {
    Q_OBJECT
private slots:
    void ageOnAScheduledDay_data() {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::newRow("years") << QDate(1980, 3, 15) << QDate(2024, 3, 14) << "43"
                               << "岁";
        QTest::newRow("birthday") << QDate(1980, 3, 15) << QDate(2024, 3, 15) << "44"
                                  << "岁";
        QTest::newRow("months under a year") << QDate(2023, 5, 20) << QDate(2024, 3, 19) << "9"
                                             << "月";
        QTest::newRow("days under a month") << QDate(2024, 2, 20) << QDate(2024, 3, 10) << "19"
                                            << "天";
        QTest::newRow("born that day") << QDate(2024, 3, 10) << QDate(2024, 3, 10) << "0"
                                       << "天";
        QTest::newRow("29 February") << QDate(2020, 2, 29) << QDate(2021, 2, 28) << "11"
                                     << "月";
        QTest::newRow("birth after the day") << QDate(2025, 1, 1) << QDate(2024, 3, 10) << ""
                                             << "";
        QTest::newRow("no birth date") << QDate() << QDate(2024, 3, 10) << ""
                                       << "";
    }
    void ageOnAScheduledDay() {
        QFETCH(QDate, birth);
        QFETCH(QDate, day);
        const Age age = ageOn(birth, day);
        QTEST(age.number, "number");
        QTEST(age.unit, "unit");
    }

    void dicomAgeStrings_data() {
        QTest::addColumn<QString>("dicom");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("back");  // written back from the age read
        QTest::newRow("years") << "045Y"
                               << "45"
                               << "岁"
                               << "045Y";
        QTest::newRow("months") << "006M"
                                << "6"
                                << "月"
                                << "006M";
        QTest::newRow("weeks as days") << "003W"
                                       << "21"
                                       << "天"
                                       << "021D";
        QTest::newRow("days") << "010D"
                              << "10"
                              << "天"
                              << "010D";
        QTest::newRow("no unit") << "45"
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("lower case") << "045y"
                                    << ""
                                    << ""
                                    << "";
    }
    void dicomAgeStrings() {
        QFETCH(QString, dicom);
        const Age age = ageFromDicom(dicom);
        QTEST(age.number, "number");
        QTEST(age.unit, "unit");
        QTEST(dicomAge(age), "back");
        QCOMPARE(dicomAge({QStringLiteral("1000"), QStringLiteral("岁")}), QString());
    }

    void personNamesAsShown_data() {
        QTest::addColumn<QString>("dicom");
        QTest::addColumn<QString>("shown");
        QTest::newRow("latin") << "Doe^John"
                               << "Doe John";
        QTest::newRow("ideographic group wins") << "Zhang^San=张^三=zhang^san"
                                                << "张三";
        QTest::newRow("chinese in the first group") << "张^三"
                                                    << "张三";
        QTest::newRow("empty ideographic group") << "Li^Si=^"
                                                 << "Li Si";
        QTest::newRow("trailing carets") << "Wang^^^^"
                                         << "Wang";
        QTest::newRow("empty") << ""
                               << "";
    }
    void personNamesAsShown() {
        QFETCH(QString, dicom);
        QTEST(displayName(dicom), "shown");
    }

    void settingsRoundTripInTheirOwnSection() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("set.dll"));
        QVERIFY(!readPacsSettings(file).anyConfigured());
        QCOMPARE(readPacsSettings(file).callingAeTitle(), QStringLiteral("LUMESO"));
        QCOMPARE(readPacsSettings(file).stationPatientIdPrefix(), QStringLiteral("LUMESO-"));

        PacsSettings settings;
        settings.stationAeTitle = QStringLiteral("US_ROOM1");
        settings.pacs = {QStringLiteral("pacs.hospital"), 104, QStringLiteral("PACS")};
        settings.worklist = {QStringLiteral("10.0.0.5"), 4242, QStringLiteral("RIS")};
        QVERIFY(writePacsSettings(file, settings));
        const PacsSettings read = readPacsSettings(file);
        QCOMPARE(read.callingAeTitle(), QStringLiteral("US_ROOM1"));
        QCOMPARE(read.stationPatientIdPrefix(), QStringLiteral("US_ROOM1-"));
        QCOMPARE(read.pacs.host, settings.pacs.host);
        QCOMPARE(read.pacs.port, 104);
        QCOMPARE(read.worklist.aeTitle, QStringLiteral("RIS"));
        QVERIFY(read.pacs.configured() && read.worklist.configured());

        // Emptied again: the link is off.
        QVERIFY(writePacsSettings(file, PacsSettings{}));
        QVERIFY(!readPacsSettings(file).anyConfigured());
    }

    void unusableAddressesAreNamed_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("aeTitle");
        QTest::addColumn<QString>("words");  // a part of the message, empty when usable
        QTest::newRow("usable") << "127.0.0.1" << 104 << "PACS"
                                << "";
        QTest::newRow("sixteen characters") << "h" << 1 << "ABCDEFGHIJKLMNOP"
                                            << "";
        QTest::newRow("no host") << "" << 104 << "PACS"
                                 << "地址为空";
        QTest::newRow("chinese host") << "影像服务器" << 104 << "PACS"
                                      << "只能是英文主机名";
        QTest::newRow("port zero") << "h" << 0 << "PACS"
                                   << "端口";
        QTest::newRow("port too large") << "h" << 65536 << "PACS"
                                        << "端口";
        QTest::newRow("no AE title") << "h" << 104 << ""
                                     << "AE名称为空";
        QTest::newRow("chinese AE title") << "h" << 104 << "影像"
                                          << "只能由英文字母";
        QTest::newRow("latin-1 AE title") << "h" << 104 << "PACSé"
                                          << "只能由英文字母";
        QTest::newRow("seventeen characters") << "h" << 104 << "ABCDEFGHIJKLMNOPQ"
                                              << "最多16个字符";
        QTest::newRow("backslash") << "h" << 104 << "A\\B"
                                   << "只能由英文字母";
    }
    void unusableAddressesAreNamed() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, aeTitle);
        QFETCH(QString, words);
        const QString problem = peerProblem({host, port, aeTitle}, QStringLiteral("PACS"));
        QCOMPARE(problem.isEmpty(), words.isEmpty());
        QVERIFY2(problem.contains(words), qPrintable(problem));
    }

    void uidsAreNewAndWellFormed() {
        static const QRegularExpression form(QStringLiteral("^2\\.25\\.(0|[1-9][0-9]*)$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString uid = newUid();
            QVERIFY2(form.match(uid).hasMatch(), qPrintable(uid));
            QVERIFY(uid.size() <= 64);
            seen.insert(uid);
        }
        QCOMPARE(seen.size(), 200);
    }

    // Every patient sent has an ID, and no ID stands for two name+sex pairs: the number
    // typed, unless it was given to another patient; else one the station issues, counting
    // on across exam databases. Asked again, an exam keeps its identity and UIDs.
    void everyPatientGetsAnIdOfTheirOwn() {
        QTemporaryDir dir;
        const QString counter = dir.filePath(QStringLiteral("set.dll"));
        const StationPatientIds station{QStringLiteral("US1-"), counter};
        ExamsFixture f(dir.filePath(QStringLiteral("检查.edb")));
        const auto idOf = [&](const records::ExamRecord& exam) {
            const auto identity = examIdentity(f.store.database(), exam, station);
            return identity ? identity->patientId : QStringLiteral("失败：") + identity.error();
        };
        const records::ExamRecord zhang = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"门诊号", u"MZ42");
        const auto first = examIdentity(f.store.database(), zhang, station);
        QVERIFY(first);
        QCOMPARE(first->patientId, QStringLiteral("MZ42"));
        QVERIFY(!first->studyUid.isEmpty() && first->imageUid != first->reportUid);
        const auto again = examIdentity(f.store.database(), zhang, station);
        QCOMPARE(again->studyUid, first->studyUid);
        QCOMPARE(again->reportUid, first->reportUid);

        QCOMPARE(idOf(f.add(QStringLiteral("张三"), QStringLiteral("男"), u"住院号", u"MZ42")), QStringLiteral("MZ42"));
        QCOMPARE(idOf(f.add(QStringLiteral("李四"), QStringLiteral("女"), u"门诊号", u"MZ42")),
                 QStringLiteral("US1-1"));
        QCOMPARE(idOf(f.add(QStringLiteral("张三"), QStringLiteral("女"), u"门诊号", u"MZ42")),
                 QStringLiteral("US1-2"));
        QCOMPARE(idOf(f.add(QStringLiteral("王五"), QStringLiteral("男"), u"床号", u"12")), QStringLiteral("US1-3"));
        QCOMPARE(idOf(f.add(QStringLiteral("王五"), QStringLiteral("男"), u"住院号", u"")), QStringLiteral("US1-4"));
        // A number typed that looks like one of the station's is not issued again.
        QCOMPARE(idOf(f.add(QStringLiteral("赵六"), QStringLiteral("男"), u"门诊号", u"US1-5")),
                 QStringLiteral("US1-5"));
        QCOMPARE(idOf(f.add(QStringLiteral("钱七"), QStringLiteral("女"), u"地址", u"")), QStringLiteral("US1-6"));
        QCOMPARE(lastStationPatientNumber(counter), 6);

        ExamsFixture next(dir.filePath(QStringLiteral("新库.edb")));
        QCOMPARE(idOf(next.add(QStringLiteral("孙八"), QStringLiteral("男"), u"地址", u"")), QStringLiteral("US1-7"));
        QCOMPARE(examIdentity(f.store.database(), records::ExamRecord{}, station).error(),
                 QStringLiteral("该检查没有检查标识，无法发送。"));
    }

    // A worklist item reaches only the exam of its own patient; an item without a patient
    // ID leaves the choice of one to the first sending.
    void worklistLinkNeedsTheSamePatient() {
        QTemporaryDir dir;
        const StationPatientIds station{QStringLiteral("LUMESO-"), QString()};
        ExamsFixture f(dir.filePath(QStringLiteral("检查.edb")));
        WorklistItem item;
        item.patientName = QStringLiteral("张 三");
        item.sex = QStringLiteral("男");
        item.patientId = QStringLiteral("P0001");
        item.admissionId = QStringLiteral("ADM77");
        item.accessionNumber = QStringLiteral("ACC001");
        item.studyInstanceUid = QStringLiteral("1.2.3.4");
        item.birthDate = QDate(1980, 3, 15);
        const records::ExamRecord zhang = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"住院号", u"ADM77");
        QVERIFY(linkWorklistItem(f.store.database(), zhang, item));
        const auto linked = examIdentity(f.store.database(), zhang, station);
        QCOMPARE(linked->patientId, QStringLiteral("P0001"));
        QCOMPARE(linked->admissionId, QStringLiteral("ADM77"));
        QCOMPARE(linked->accessionNumber, QStringLiteral("ACC001"));
        QCOMPARE(linked->studyUid, QStringLiteral("1.2.3.4"));
        QCOMPARE(linked->birthDate, QDate(1980, 3, 15));

        const records::ExamRecord li = f.add(QStringLiteral("李四"), QStringLiteral("男"), u"住院号", u"");
        QVERIFY(!linkWorklistItem(f.store.database(), li, item));
        const records::ExamRecord woman = f.add(QStringLiteral("张三"), QStringLiteral("女"), u"住院号", u"");
        QVERIFY(!linkWorklistItem(f.store.database(), woman, item));
        QCOMPARE(examIdentity(f.store.database(), li, station)->patientId, QStringLiteral("LUMESO-1"));
        QVERIFY(examIdentity(f.store.database(), li, station)->studyUid != QStringLiteral("1.2.3.4"));

        item.patientId.clear();
        const records::ExamRecord noId = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"住院号", u"");
        QVERIFY(linkWorklistItem(f.store.database(), noId, item));
        const auto given = examIdentity(f.store.database(), noId, station);
        QCOMPARE(given->patientId, QStringLiteral("LUMESO-2"));
        QCOMPARE(given->studyUid, QStringLiteral("1.2.3.4"));
    }

    // Rows of the earlier table keyed by 项目编号 move under their exams' identities when
    // they still match their exam; a row without a patient ID gets one, keeping its UIDs.
    void earlierRowsMoveUnderTheExamIdentity() {
        QTemporaryDir dir;
        ExamsFixture f(dir.filePath(QStringLiteral("检查.edb")));
        const records::ExamRecord zhang = f.add(QStringLiteral("张三"), QStringLiteral("男"), u"地址", u"");
        const records::ExamRecord li = f.add(QStringLiteral("李四"), QStringLiteral("女"), u"门诊号", u"MZ1");
        const QString time = records::wallClockText(zhang.time);
        const QStringList statements = {
            QStringLiteral(
                "CREATE TABLE DICOM标识 (项目编号 INTEGER PRIMARY KEY, 时间 TEXT NOT NULL, 姓名 TEXT NOT NULL, "
                "患者ID TEXT NOT NULL, 出生日期 TEXT NOT NULL, 检查号 TEXT NOT NULL, 检查项目 TEXT NOT NULL, "
                "检查UID TEXT NOT NULL, 图像序列UID TEXT NOT NULL, 图像UID TEXT NOT NULL, "
                "报告序列UID TEXT NOT NULL, 报告UID TEXT NOT NULL)"),
            QStringLiteral("INSERT INTO DICOM标识 VALUES (%1, '%2', '张三', '', '', '', '', '1.9', '1.9.1', '1.9.1.1', "
                           "'1.9.2', '1.9.2.1')")
                .arg(zhang.number)
                .arg(time),
            // Another exam had 李四's number before her.
            QStringLiteral(
                "INSERT INTO DICOM标识 VALUES (%1, '%2', '王五', 'W5', '', '', '', '1.8', '1.8.1', '1.8.1.1', "
                "'1.8.2', '1.8.2.1')")
                .arg(li.number)
                .arg(time),
        };
        for (const QString& statement : statements)
            QVERIFY2(QSqlQuery(f.store.database()).exec(statement), qPrintable(statement));
        const StationPatientIds station{QStringLiteral("LUMESO-"), QString()};
        const auto kept = examIdentity(f.store.database(), zhang, station);
        QVERIFY2(kept, qPrintable(kept.error()));
        QCOMPARE(kept->patientId, QStringLiteral("LUMESO-1"));
        QCOMPARE(kept->studyUid, QStringLiteral("1.9"));
        QCOMPARE(kept->reportUid, QStringLiteral("1.9.2.1"));
        const auto fresh = examIdentity(f.store.database(), li, station);
        QCOMPARE(fresh->patientId, QStringLiteral("MZ1"));
        QVERIFY(fresh->studyUid != QStringLiteral("1.8"));
    }
};

QTEST_GUILESS_MAIN(TestDicomRules)
#include "test_dicom_rules.moc"
