/*
 * Reads a saved workbook back by running an external Python script with python3, and turns its
 * JSON into comparable sheets. readWorkbook runs the script once and splits the output into xlrd
 * and gnumeric objects. sheetsOf converts either object into NamedSheet lists, and verifyWorkbook
 * compares both against the expected sheets. toString lets QCOMPARE print NamedSheet values when
 * they differ.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTest>

// What two independent readers (xlrd and Gnumeric, through read_workbook.py) find in a
// written workbook.
struct NamedSheet {
    QString name;
    QList<QStringList> rows;
    bool operator==(const NamedSheet&) const = default;
};

// QTest frees the returned string with delete[], hence the qstrdup copy.
inline char* toString(const NamedSheet& sheet) {
    QStringList lines{sheet.name};
    for (const QStringList& row : sheet.rows)
        lines << row.join(QStringLiteral(" | "));
    return qstrdup(lines.join(u'\n').toUtf8().constData());
}

struct ReadBack {
    QJsonObject xlrd;
    QJsonObject gnumeric;
};

inline ReadBack readWorkbook(const QString& path) {
    QProcess reader;
    // READ_WORKBOOK must be defined at build time as the script path. If the script fails or runs
    // past two minutes, its output is empty or not JSON, and both objects come back empty.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READ_WORKBOOK), path});
    reader.waitForFinished(120000);
    const QByteArray out = reader.readAllStandardOutput();
    // Standard error is only logged; callers detect failure through the empty objects.
    if (reader.exitCode() != 0)
        qWarning("%s", reader.readAllStandardError().constData());
    const QJsonObject both = QJsonDocument::fromJson(out).object();
    return {both.value(QStringLiteral("xlrd")).toObject(), both.value(QStringLiteral("gnumeric")).toObject()};
}

inline QList<NamedSheet> sheetsOf(const QJsonObject& reader) {
    QList<NamedSheet> sheets;
    // Missing keys give empty arrays and strings, so each row keeps exactly as many cells as the
    // reader reported.
    for (const QJsonValue& sheet : reader.value(QStringLiteral("sheets")).toArray()) {
        NamedSheet named{sheet[QStringLiteral("name")].toString(), {}};
        for (const QJsonValue& row : sheet[QStringLiteral("rows")].toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells << cell.toString();
            named.rows << cells;
        }
        sheets << named;
    }
    return sheets;
}

// Both readers see exactly these sheets and cells, xlrd sees only text cells, and Gnumeric
// neither fails nor warns.
inline void verifyWorkbook(const QString& path, const QList<NamedSheet>& expected) {
    const ReadBack read = readWorkbook(path);
    QVERIFY2(!read.xlrd.isEmpty(), "xlrd could not read the workbook");
    QCOMPARE(sheetsOf(read.xlrd), expected);
    QVERIFY(read.xlrd.value(QStringLiteral("textCellsOnly")).toBool());
    QCOMPARE(read.gnumeric.value(QStringLiteral("status")).toInt(), 0);
    QCOMPARE(read.gnumeric.value(QStringLiteral("messages")).toArray(), QJsonArray());
    QCOMPARE(sheetsOf(read.gnumeric), expected);
}
