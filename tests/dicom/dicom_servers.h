#pragma once

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

// Debian's DCMTK servers on free localhost ports for the tests: each one is started by the
// test and stopped when it goes out of scope. Every wait is bounded.

// A port nothing listens on at the moment.
inline int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True once the process runs and every port takes connections, within the time given.
inline bool listening(QProcess& process, const QList<int>& ports, int milliseconds) {
    if (!process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        const bool all = std::all_of(ports.begin(), ports.end(), [](int port) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
            return socket.waitForConnected(500);
        });
        if (all)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Ends the process: asked first, killed when it has not ended in the time given.
inline void stopProcess(QProcess& process, int milliseconds) {
    process.terminate();
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

class DicomServer {
public:
    // program [arguments…] port, run in folder.
    DicomServer(const QString& program, const QStringList& arguments, const QString& folder, int port = freePort())
        : port_(port) {
        process_.setWorkingDirectory(folder);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(program, arguments + QStringList{QString::number(port_)});
    }
    ~DicomServer() { stopProcess(process_, 3000); }
    DicomServer(const DicomServer&) = delete;
    DicomServer& operator=(const DicomServer&) = delete;

    // True once the port takes connections, within five seconds.
    bool ready() { return listening(process_, {port_}, 5000); }
    int port() const { return port_; }

private:
    int port_;
    QProcess process_;
};

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// A program run to its end, at most one minute.
inline Run runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(3000);
    }
    return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

// The value dcmdump shows for a tag: the text in brackets, or the number or UID name.
inline QString attribute(const QString& dump, const QString& tag) {
    const QRegularExpression line(
        QStringLiteral("^\\(%1\\) \\w\\w (?:\\[([^\\]]*)\\]|(\\S+))").arg(QRegularExpression::escape(tag)),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(dump);
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

// A worklist file made by dump2dcm from dump text.
inline bool writeWorklistFile(const QString& folder, const QString& name, const QString& dump) {
    const QString text = QDir(folder).filePath(name + QStringLiteral(".dump"));
    QFile file(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(dump.toUtf8()) < 0)
        return false;
    file.close();
    const Run made =
        runProgram(QStringLiteral("dump2dcm"), {text, QDir(folder).filePath(name + QStringLiteral(".wl"))});
    return made.status == 0 && QFile::remove(text);
}

inline QString worklistDump(const QString& patient, const QString& extra, const QString& station,
                            const QString& modality, const QDate& day, const QString& time = QStringLiteral("0900")) {
    return QStringLiteral("(0008,0005) CS [ISO_IR 192]\n%1\n%2\n"
                          "(0040,0100) SQ\n(fffe,e000) -\n"
                          "(0008,0060) CS [%3]\n(0040,0001) AE [%4]\n(0040,0002) DA [%5]\n(0040,0003) TM [%6]\n"
                          "(0040,0007) LO [腹部]\n(0040,0009) SH [SPS1]\n"
                          "(fffe,e00d) -\n(fffe,e0dd) -\n(0040,1001) SH [RP1]\n")
        .arg(patient, extra, modality, station, day.toString(QStringLiteral("yyyyMMdd")), time);
}

// The worklist folder of an AE title under root, with the lock file the server wants; empty
// when it could not be made.
inline QString worklistFolder(const QString& root, const QString& aeTitle) {
    const QString folder = QDir(root).filePath(aeTitle);
    QFile lock(QDir(folder).filePath(QStringLiteral("lockfile")));
    return QDir().mkpath(folder) && lock.open(QIODevice::WriteOnly) ? folder : QString();
}

// An inpatient scheduled for today at the station LUMESO, with a Chinese ideographic name.
inline QString zhangSanToday() {
    return worklistDump(
        QStringLiteral("(0008,0050) SH [ACC001]\n(0010,0010) PN [Zhang^San=张^三]\n(0010,0020) LO [P0001]\n"
                       "(0010,0030) DA [19800315]\n(0010,0040) CS [M]\n(0020,000d) UI [1.2.826.0.1.3680043.2.1]\n"
                       "(0032,1032) PN [李^四]\n(0032,1033) LO [消化内科]\n(0032,1060) LO [腹部超声]"),
        QStringLiteral("(0038,0010) LO [ADM77]"),
        QStringLiteral("LUMESO"),
        QStringLiteral("US"),
        QDate::currentDate());
}

// wlmscpfs serving the worklist folders under root (items carry only what the tests need).
inline QStringList worklistServerArguments(const QString& root) {
    return {QStringLiteral("-s"), QStringLiteral("-csk"), QStringLiteral("-dfr"), QStringLiteral("-dfp"), root};
}
