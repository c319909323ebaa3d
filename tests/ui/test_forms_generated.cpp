// The committed forms, role constants and organ list are what the generator writes from the
// organ catalogue now. LUMESO_REGENERATE=1 rewrites them in the source tree instead.
#include "findings/catalogue.h"
#include "support/file_helpers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using lumeso::test::readBytes;

namespace {

// LUMESO_SOURCE_DIR is joined to the literal at compile time, so the forms folder is the one in
// the source tree.
const QString kForms = QStringLiteral(LUMESO_SOURCE_DIR "/src/ui/forms");

// Builds the organ list as the generator reads it: two comment lines, then one tab-separated line
// per organ in catalogue order.
QByteArray organListFromCatalogue() {
    QByteArray list =
        "# The organ boxes of the findings panel, in organ-number order: role, caption, small-layout page, row, "
        "column.\n"
        "# Written from the organ catalogue by test_forms_generated (LUMESO_REGENERATE=1); make_forms.py reads it.\n";
    for (const lumeso::findings::OrganInfo& organ : lumeso::findings::organs())
        list += QByteArray(organ.control) + '\t' + organ.caption + '\t' + QByteArray::number(organ.smallPage) + '\t'
                + QByteArray::number(organ.smallRow) + '\t' + QByteArray::number(organ.smallColumn) + '\n';
    return list;
}

bool write(const QString& path, const QByteArray& content) {
    QFile file(path);
    // True only when the file opens and every byte is written; Truncate drops any longer old
    // content.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

}  // namespace

class FormsGeneratedTest : public QObject {
    Q_OBJECT
private slots:
    void committedFilesAreCurrent();
};

void FormsGeneratedTest::committedFilesAreCurrent() {
    const bool regenerate = qEnvironmentVariableIsSet("LUMESO_REGENERATE");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // With LUMESO_REGENERATE set, the organ list and the generator's output go into the source
    // tree; otherwise both go to the scratch folder to be compared with the committed copies.
    const QString organs =
        regenerate ? kForms + QStringLiteral("/organ_boxes.tsv") : scratch.filePath(QStringLiteral("organs.tsv"));
    const QString out = regenerate ? kForms : scratch.path();
    QVERIFY(write(organs, organListFromCatalogue()));

    QProcess generator;
    generator.start(
        QStringLiteral("/usr/bin/python3"),
        {kForms + QStringLiteral("/make_forms.py"), QStringLiteral("--organs"), organs, QStringLiteral("--out"), out});
    // The generator gets up to 60 seconds before the test fails.
    QVERIFY(generator.waitForFinished(60000));
    // The generator's standard error becomes the failure message.
    QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());
    // Regenerating writes the committed files themselves, so there is nothing left to compare.
    if (regenerate)
        return;

    // The comparison is byte for byte, so line ends and whitespace count too.
    for (const QString& name :
         {QStringLiteral("main_small.ui"), QStringLiteral("main_large.ui"), QStringLiteral("roles.h")})
        QVERIFY2(readBytes(QDir(out).filePath(name)) == readBytes(QDir(kForms).filePath(name)),
                 qPrintable(name + QStringLiteral(" is stale: run make_forms.py")));
    QVERIFY2(readBytes(organs) == readBytes(kForms + QStringLiteral("/organ_boxes.tsv")),
             "organ_boxes.tsv differs from the catalogue: run this test with LUMESO_REGENERATE=1");
}

QTEST_GUILESS_MAIN(FormsGeneratedTest)
#include "test_forms_generated.moc"
