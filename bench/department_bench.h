// The department benchmark: a million exams on a PostgreSQL server of its own, each figure of
// the exam store beside the same statements run by psql on the same data in the same run.
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace lumeso::bench {

// Middle values of timings in milliseconds; percentile takes a fraction (0.95).
double median(QList<double> values);
double percentile(QList<double> values, double fraction);

// The archive the rows measure, and the engine's own tool on it.
class DepartmentArchive {
public:
    DepartmentArchive(int port, QString database);

    // The address every store opens.
    QString uri() const;
    int port() const { return port_; }
    QString database() const { return database_; }

    // Runs script through psql with its timing on and every result thrown away: the
    // duration of each statement in milliseconds, in order; empty when psql failed.
    QList<double> psqlTimes(const QString& script) const;
    // Starts psql on script without waiting (rooms working at once); psqlTimesOf() collects it.
    QProcess* startPsql(const QString& script) const;
    static QList<double> psqlTimesOf(QProcess* psql);

    // Sums of consecutive groups of size statements, the first skip of each left out: the
    // time of each transaction.
    static QList<double> sumsOf(const QList<double>& times, int size, int skip = 0);

private:
    int port_;
    QString database_;
};

// One line of the printed table.
void printRow(const QString& operation, const QString& store, const QString& tool, const QString& goal);
QString milliseconds(double ms);

}  // namespace lumeso::bench
