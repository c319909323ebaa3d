#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built lumeso-cli, whose path the test's build passes in as LUMESO_CLI.
namespace lumeso::test {

struct CliRun {
    int status = -1;
    QByteArray bytes;  // standard output as written
    QString out;       // the same, read as UTF-8
    QString err;
};

inline CliRun runCli(const QStringList& args, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(LUMESO_CLI), args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    const QByteArray out = process.readAllStandardOutput();
    return {process.exitCode(), out, QString::fromUtf8(out), QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace lumeso::test
