#include "dicom/dicom_settings.h"
#include "dicom/exam_identity.h"
#include "dicom/uids.h"
#include "dicom/worklist.h"
#include "records/exam_store.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace lumeso;
using namespace lumeso::dicom;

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

        PacsSettings settings;
        settings.stationAeTitle = QStringLiteral("US_ROOM1");
        settings.pacs = {QStringLiteral("pacs.hospital"), 104, QStringLiteral("PACS")};
        settings.worklist = {QStringLiteral("10.0.0.5"), 4242, QStringLiteral("RIS")};
        QVERIFY(writePacsSettings(file, settings));
        const PacsSettings read = readPacsSettings(file);
        QCOMPARE(read.callingAeTitle(), QStringLiteral("US_ROOM1"));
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

    // The identity is kept with the exam: asked again it is the same; a worklist item sets
    // the patient and study; an exam that took a deleted exam's number gets a new one.
    void identityIsKeptWithTheExam() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("检查.edb"));
        records::ExamStore store;
        QVERIFY(records::ExamStore::create(path));
        QCOMPARE(store.open(path), records::OpenError::None);
        records::ExamForm form;
        form.date = QDateTime(QDate(2024, 3, 10), QTime(9, 30));
        form.name = QStringLiteral("张三");
        form.sex = QStringLiteral("男");
        form.addressLabel = QStringLiteral("门诊号");
        form.address = QStringLiteral("MZ42");
        const auto index = store.archive(form);
        QVERIFY(index);
        const records::ExamRecord exam = *store.exam(*index);

        const auto first = examIdentity(store.database(), exam);
        QVERIFY2(first, qPrintable(first.error()));
        QCOMPARE(first->patientId, QStringLiteral("MZ42"));
        QVERIFY(!first->studyUid.isEmpty() && first->imageUid != first->reportUid);
        const auto again = examIdentity(store.database(), exam);
        QVERIFY(again);
        QCOMPARE(again->studyUid, first->studyUid);
        QCOMPARE(again->imageUid, first->imageUid);
        QCOMPARE(again->reportUid, first->reportUid);

        WorklistItem item;
        item.patientId = QStringLiteral("P0001");
        item.accessionNumber = QStringLiteral("ACC001");
        item.studyInstanceUid = QStringLiteral("1.2.3.4");
        item.birthDate = QDate(1980, 3, 15);
        QVERIFY(linkWorklistItem(store.database(), exam, item));
        const auto linked = examIdentity(store.database(), exam);
        QVERIFY(linked);
        QCOMPARE(linked->patientId, QStringLiteral("P0001"));
        QCOMPARE(linked->accessionNumber, QStringLiteral("ACC001"));
        QCOMPARE(linked->studyUid, QStringLiteral("1.2.3.4"));
        QCOMPARE(linked->birthDate, QDate(1980, 3, 15));

        records::ExamRecord reused = exam;
        reused.name = QStringLiteral("李四");
        const auto other = examIdentity(store.database(), reused);
        QVERIFY(other);
        QVERIFY(other->studyUid != linked->studyUid);
        QCOMPARE(other->patientId, QStringLiteral("MZ42"));
    }
};

QTEST_GUILESS_MAIN(TestDicomRules)
#include "test_dicom_rules.moc"
