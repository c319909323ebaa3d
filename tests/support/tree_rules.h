#pragma once

#include "support/cli_run.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The record tree as `lumeso-cli db rows` lists it, the rules every state of it keeps, and
// rows for rooms to work on.
namespace lumeso::test {

struct TreeLine {
    int number = 0;
    int index = 0;
    int parent = 0;
    int picture = 0;
    QString text;
};

inline QList<TreeLine> treeLines(const QString& rows) {
    QList<TreeLine> lines;
    for (const QString& line : rows.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        lines << TreeLine{
            fields.at(0).toInt(), fields.at(1).toInt(), fields.at(2).toInt(), fields.at(3).toInt(), fields.at(5)};
    }
    return lines;
}

// The tree's rules: 项目索引 0, 1, 2, … in table order; a year's parent is -1, a month's
// the year before it, an exam's the month before it; each 项目编号 once.
inline QString treeFault(const QList<TreeLine>& lines) {
    int year = -1;
    int month = -1;
    QSet<int> numbers;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TreeLine& line = lines.at(i);
        if (line.index != i)
            return QStringLiteral("gap before row %1").arg(i);
        if (numbers.contains(line.number))
            return QStringLiteral("项目编号 %1 twice").arg(line.number);
        numbers.insert(line.number);
        const bool isYear = line.text.endsWith(u'年');
        const bool isMonth = line.picture >= 4 && !isYear;
        const int expected = isYear ? -1 : isMonth ? year : month;
        if (line.parent != expected || (!isYear && expected < 0))
            return QStringLiteral("row %1 (%2) has parent %3, not %4")
                .arg(i)
                .arg(line.text)
                .arg(line.parent)
                .arg(expected);
        if (isYear)
            year = line.index;
        if (isMonth)
            month = line.index;
    }
    return {};
}

// Reads the tree at the location: the first fault against its rules (empty when it keeps
// them), and into names the name of each row's exam (empty for year and month rows).
inline QString readTree(const QString& location, QStringList& names) {
    const QList<TreeLine> lines = treeLines(runCli({QStringLiteral("db"), QStringLiteral("rows"), location}).out);
    for (const TreeLine& line : lines)
        names << line.text.section(QStringLiteral("—"), 1);
    return treeFault(lines);
}

// Files exams 旧0, 1, … into one month of 2020 at the location, the first rows that deleting
// rooms remove again and again; false at the first that fails.
inline bool fileOldMonth(const QString& location, int exams) {
    for (int i = 0; i < exams; ++i)
        if (runCli({QStringLiteral("db"),
                    QStringLiteral("archive"),
                    location,
                    QStringLiteral("--date"),
                    QStringLiteral("2020-03-01 08:00:00"),
                    QStringLiteral("--name"),
                    QStringLiteral("旧%1").arg(i)})
                .status
            != 0)
            return false;
    return true;
}

}  // namespace lumeso::test
