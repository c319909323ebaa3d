/*
 * Tests learnNames, which records the names typed into the form in the settings file: departments
 * with their requesting doctors under sjks, and examining doctors under jcys. Each slot starts
 * with the file removed and loads Settings from it. It then checks both the returned result and
 * the file's raw values. The result holds only names newly learned, with spaces removed. In the
 * file, each name is followed by §.
 */
#include "app/name_learning.h"

#include "common/ini.h"

#include <QTemporaryDir>
#include <QtTest>

using lumeso::app::learnNames;
using lumeso::app::Settings;
namespace ini = lumeso::ini;

class TestNameLearning : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("set.dll")); }
    QString departmentValue(const QString& department) const {
        return ini::readValue(file(), QStringLiteral("sjks"), department, QStringLiteral("<none>"));
    }

private slots:
    // Learning writes to the file, so the file is removed before each slot to keep the cases
    // independent.
    void init() { QFile::remove(file()); }

    // Spaces inside both names are dropped before storing. A blank doctor still adds the new
    // department, but with an empty value and no doctor returned. Department keys keep the order
    // they were learned in, both in the file and after reloading.
    void newDepartmentWithAndWithoutDoctor() {
        Settings settings = Settings::load(file());
        const auto learned = learnNames(settings, QStringLiteral("外 科"), QStringLiteral("李 四"), QString());
        QCOMPARE(learned.department, QStringLiteral("外科"));
        QCOMPARE(learned.requestingDoctor, QStringLiteral("李四"));
        QCOMPARE(departmentValue(QStringLiteral("外科")), QStringLiteral("李四§"));

        const auto alone = learnNames(settings, QStringLiteral("内科"), QStringLiteral(" "), QString());
        QCOMPARE(alone.department, QStringLiteral("内科"));
        QCOMPARE(alone.requestingDoctor, QString());
        QCOMPARE(departmentValue(QStringLiteral("内科")), QString());
        QCOMPARE(ini::keyNames(file(), QStringLiteral("sjks")),
                 (QStringList{QStringLiteral("外科"), QStringLiteral("内科")}));
        QCOMPARE(Settings::load(file()).departments(), (QStringList{QStringLiteral("外科"), QStringLiteral("内科")}));
    }

    // Repeating a known pair returns two empty names. A new doctor for a known department is
    // returned alone and appended after the first doctor in the value.
    void knownDepartmentGainsOnlyNewDoctors() {
        Settings settings = Settings::load(file());
        learnNames(settings, QStringLiteral("外科"), QStringLiteral("李四"), QString());
        const auto again = learnNames(settings, QStringLiteral("外科"), QStringLiteral("李四"), QString());
        QCOMPARE(again.department, QString());
        QCOMPARE(again.requestingDoctor, QString());
        const auto second = learnNames(settings, QStringLiteral("外科"), QStringLiteral("王五"), QString());
        QCOMPARE(second.department, QString());
        QCOMPARE(second.requestingDoctor, QStringLiteral("王五"));
        QCOMPARE(departmentValue(QStringLiteral("外科")), QStringLiteral("李四§王五§"));
    }

    // A doctor without a department is not learned, and the file is never created.
    void doctorWithoutDepartmentIsNotLearned() {
        Settings settings = Settings::load(file());
        const auto learned = learnNames(settings, QString(), QStringLiteral("李四"), QString());
        QCOMPARE(learned.requestingDoctor, QString());
        QVERIFY(settings.departments().isEmpty());
        QVERIFY(!QFile::exists(file()));
    }

    // An examining doctor is returned only the first time it is seen. The third call returns empty
    // because the spaces of the first name were removed before comparing.
    void examiningDoctorsAccumulate() {
        Settings settings = Settings::load(file());
        QCOMPARE(learnNames(settings, {}, {}, QStringLiteral("张 医生")).examiningDoctor, QStringLiteral("张医生"));
        QCOMPARE(learnNames(settings, {}, {}, QStringLiteral("赵医生")).examiningDoctor, QStringLiteral("赵医生"));
        QCOMPARE(learnNames(settings, {}, {}, QStringLiteral("张医生")).examiningDoctor, QString());
        QCOMPARE(ini::readValue(file(), QStringLiteral("jcys"), QStringLiteral("jcysxm")),
                 QStringLiteral("张医生§赵医生§"));
        QCOMPARE(Settings::load(file()).examiningDoctors(),
                 (QStringList{QStringLiteral("张医生"), QStringLiteral("赵医生")}));
    }
};

QTEST_GUILESS_MAIN(TestNameLearning)
#include "test_name_learning.moc"
