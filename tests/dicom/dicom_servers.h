#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

// Debian's DCMTK servers on free localhost ports for the tests: each one is started by the
// test and stopped when it goes out of scope. Every wait is bounded.

// A port nothing listens on at the moment.
inline int freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

class DicomServer {
public:
    // program [arguments…] port, run in folder.
    DicomServer(const QString& program, const QStringList& arguments, const QString& folder) : port_(freePort()) {
        process_.setWorkingDirectory(folder);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.start(program, arguments + QStringList{QString::number(port_)});
    }
    ~DicomServer() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    DicomServer(const DicomServer&) = delete;
    DicomServer& operator=(const DicomServer&) = delete;

    // True once the port takes connections, within five seconds.
    bool ready() {
        if (!process_.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(5000);
        while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            if (socket.waitForConnected(500))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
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
               QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}
