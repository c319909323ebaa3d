#pragma once

#include "dicom_servers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Debian's Orthanc as a PACS that offers storage commitment, for the tests: its DICOM and
// HTTP ports free ports on this machine, its files and configuration in a folder of the
// test, this station registered as a modality so that it can send the commitment reports
// back. Only that modality, from 127.0.0.1, may store; HTTP answers only local clients.
// Stopped when it goes out of scope.
class OrthancServer {
public:
    struct Options {
        QString aeTitle = QStringLiteral("PACS");
        QString stationAeTitle = QStringLiteral("LUMESO");
        int stationPort = 0;
        int dicomPort = 0;  // a free port when 0
        // False: every object is taken and at once deleted again, so the commitment reports
        // each one as missing.
        bool keepsObjects = true;
    };

    OrthancServer(const QString& folder, const Options& options)
        : folder_(folder), dicomPort_(options.dicomPort > 0 ? options.dicomPort : freePort()), httpPort_(freePort()) {
        QJsonObject configuration{
            {QStringLiteral("Name"), QStringLiteral("test")},
            {QStringLiteral("StorageDirectory"), QDir(folder).filePath(QStringLiteral("storage"))},
            {QStringLiteral("IndexDirectory"), QDir(folder).filePath(QStringLiteral("storage"))},
            {QStringLiteral("HttpPort"), httpPort_},
            {QStringLiteral("RemoteAccessAllowed"), false},
            {QStringLiteral("AuthenticationEnabled"), false},
            {QStringLiteral("DicomAet"), options.aeTitle},
            {QStringLiteral("DicomPort"), dicomPort_},
            {QStringLiteral("DicomCheckCalledAet"), true},
            {QStringLiteral("DicomAlwaysAllowStore"), false},
            {QStringLiteral("DicomCheckModalityHost"), true},
            {QStringLiteral("DicomScuTimeout"), 5},
            {QStringLiteral("Plugins"), QJsonArray()},
            {QStringLiteral("DicomModalities"),
             QJsonObject{{QStringLiteral("station"),
                          QJsonArray{options.stationAeTitle, QStringLiteral("127.0.0.1"), options.stationPort}}}},
        };
        if (!options.keepsObjects) {
            const QString script = QDir(folder).filePath(QStringLiteral("forget.lua"));
            QFile file(script);
            if (file.open(QIODevice::WriteOnly))
                file.write("function OnStoredInstance(instanceId, tags, metadata)\n"
                           "  RestApiDelete('/instances/' .. instanceId)\n"
                           "end\n");
            configuration.insert(QStringLiteral("LuaScripts"), QJsonArray{script});
        }
        const QString configurationFile = QDir(folder).filePath(QStringLiteral("orthanc.json"));
        QFile file(configurationFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(configuration).toJson());
        file.close();
        process_.setWorkingDirectory(folder);
        process_.setStandardOutputFile(QDir(folder).filePath(QStringLiteral("orthanc.log")));
        process_.setStandardErrorFile(QDir(folder).filePath(QStringLiteral("orthanc.log")), QIODevice::Append);
        process_.start(QStringLiteral("Orthanc"), {configurationFile});
    }
    ~OrthancServer() { stopProcess(process_, 10000); }
    OrthancServer(const OrthancServer&) = delete;
    OrthancServer& operator=(const OrthancServer&) = delete;

    // True once both ports take connections, within twenty seconds.
    bool ready() { return listening(process_, {dicomPort_, httpPort_}, 20000); }
    int dicomPort() const { return dicomPort_; }

    // The SOP instance UIDs the PACS holds, in the order it received them.
    QStringList instanceUids() const {
        QStringList uids;
        for (const QJsonValue& instance : get(QStringLiteral("/instances?expand")).array())
            uids.append(instance[QStringLiteral("MainDicomTags")][QStringLiteral("SOPInstanceUID")].toString());
        return uids;
    }

private:
    // A JSON answer of the REST interface; null when there is none.
    QJsonDocument get(const QString& path) const {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(httpPort_));
        if (!socket.waitForConnected(2000))
            return {};
        socket.write(QStringLiteral("GET %1 HTTP/1.0\r\nHost: localhost\r\n\r\n").arg(path).toLatin1());
        QByteArray answer;
        while (socket.waitForReadyRead(5000))
            answer += socket.readAll();
        answer += socket.readAll();
        const qsizetype body = answer.indexOf("\r\n\r\n");
        return body < 0 ? QJsonDocument() : QJsonDocument::fromJson(answer.mid(body + 4));
    }

    QString folder_;
    int dicomPort_;
    int httpPort_;
    QProcess process_;
};
