#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

// How the tree's numbering 项目索引 / 父项索引 is kept.
//
// Every reader sees the rows numbered 0, 1, 2, … in pre-order without gaps. Stored that way, a
// deletion would renumber every later row: most of a department's ten years. So an exam under a
// month is stored by its place among the month's exams instead: 所在节点 holds the month's
// 内容键, 节点内序 the place (0, 1, …), and its own 项目索引 and 父项索引 are NULL. Its numbers
// are the month's 项目索引 + 1 + place and the month's 项目索引. Such a row is a follower; every
// other row (years, months, and any exam the rule below does not cover) keeps its numbers stored.
//
// The rule that makes the numbers come out right: a node's followers are leaves and come first
// among its children, right after it; its other children follow them. Then deleting an exam
// renumbers only the later exams of its month and the later stored rows (a few hundred in ten
// years), and a row found by its 项目索引 is the stored row with the largest 项目索引 not above it,
// or one of that row's followers: two index look-ups.
//
// Read the numbers through indexSql() and parentSql() over a tree row joined to its anchor with
// anchorJoinSql(); find rows by number through keysInRangeSql().
namespace lumeso::records::numbering {

QString anchorColumnName();  // 所在节点
QString placeColumnName();   // 节点内序

// The two columns as they are added to the tree table, after 内容键.
QStringList columnDefinitions();

// " LEFT JOIN 超声库_节点 AS <anchor> ON <anchor>.内容键 = <row>.所在节点"
QString anchorJoinSql(const QString& row = QStringLiteral("节点"), const QString& anchor = QStringLiteral("锚"));
// The 项目索引 and 父项索引 of the tree row aliased row, joined to its anchor.
QString indexSql(const QString& row = QStringLiteral("节点"), const QString& anchor = QStringLiteral("锚"));
QString parentSql(const QString& row = QStringLiteral("节点"), const QString& anchor = QStringLiteral("锚"));

// A statement yielding the 内容键 of every row numbered first … last, each look-up through an
// index; bind rangeValues(db, first, last) to it.
QString keysInRangeSql();
QVariantList rangeValues(const QSqlDatabase& db, int first, int last);

// Where a row stands: its key, its numbers and, for a follower, its anchor and place.
struct Place {
    qint64 key = 0;
    int index = 0;
    int parent = -1;
    std::optional<qint64> anchor;
    int place = 0;
};
std::optional<Place> placeOf(const QSqlDatabase& db, int index);

// One past the last 项目索引: the number of rows, read from indexes.
int rowCount(const QSqlDatabase& db);

// The number of followers of the stored row with that key.
int followerCount(const QSqlDatabase& db, qint64 anchorKey);

// Turns the exams of every node whose children are all childless exams, numbered right after it,
// into its followers (the conversion of an older table, where every row held its numbers).
QStringList makeFollowersSql();

}  // namespace lumeso::records::numbering
