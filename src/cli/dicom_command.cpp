#include "cli/commands.h"
#include "cli/exam_file.h"

#include "dicom/exam_package.h"
#include "dicom/network.h"
#include "records/exam_store.h"
#include "report/logo.h"
#include "report/record_report.h"

#include <QDate>
#include <QMap>

#include <cstdio>

#include <functional>
#include <map>

namespace lumeso::cli {

namespace {

const QString kUsage =
    QStringLiteral("用法：dicom echo --host H --port P --aet AET\n"
                   "      dicom worklist --host H --port P --aet AET [--date YYYY-MM-DD]\n"
                   "      dicom send FILE INDEX --host H --port P --aet AET [--paper 16k|a4] [--title 标题]\n"
                   "                 [--id-prefix 前缀]（本站发给无号患者的患者ID前缀，默认 呼叫AE-）\n"
                   "      共同选项：[--calling AET]（默认 LUMESO） [--timeout 秒]（默认 10）");

// "--name value" pairs; none when a name is not among the allowed or a value is missing.
std::optional<QMap<QString, QString>> options(const QStringList& args, const QStringList& allowed) {
    QMap<QString, QString> found;
    if (args.size() % 2 != 0)
        return std::nullopt;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString name = args.at(i);
        if (!name.startsWith(QLatin1String("--")) || !allowed.contains(name.mid(2)))
            return std::nullopt;
        found.insert(name.mid(2), args.at(i + 1));
    }
    return found;
}

const QStringList kConnectionOptions = {QStringLiteral("host"),
                                        QStringLiteral("port"),
                                        QStringLiteral("aet"),
                                        QStringLiteral("calling"),
                                        QStringLiteral("timeout")};

std::optional<dicom::Connection> connection(const QMap<QString, QString>& given, dicom::ServerRole role) {
    dicom::Connection result;
    result.role = role;
    bool portOk = false;
    result.peer.host = given.value(QStringLiteral("host"));
    result.peer.port = given.value(QStringLiteral("port")).toInt(&portOk);
    result.peer.aeTitle = given.value(QStringLiteral("aet"));
    result.callingAeTitle = given.value(QStringLiteral("calling"), QString::fromLatin1(dicom::kDefaultAeTitle));
    bool timeoutOk = true;
    if (given.contains(QStringLiteral("timeout")))
        result.timeoutSeconds = given.value(QStringLiteral("timeout")).toInt(&timeoutOk);
    if (result.peer.host.isEmpty() || !portOk || result.peer.aeTitle.isEmpty() || !timeoutOk
        || result.timeoutSeconds < 1)
        return std::nullopt;
    return result;
}

int echoCommand(const QStringList& args) {
    const auto given = options(args, kConnectionOptions);
    const auto peer = given ? connection(*given, dicom::ServerRole::Any) : std::nullopt;
    if (!peer)
        return fail(kUsage);
    if (const dicom::Outcome<dicom::Done> answer = dicom::echo(*peer); !answer)
        return fail(answer.error());
    print(QStringLiteral("ok\n"));
    return 0;
}

int worklistCommand(const QStringList& args) {
    const auto given = options(args, kConnectionOptions + QStringList{QStringLiteral("date")});
    const auto peer = given ? connection(*given, dicom::ServerRole::Worklist) : std::nullopt;
    const QDate date = given && given->contains(QStringLiteral("date"))
                           ? QDate::fromString(given->value(QStringLiteral("date")), Qt::ISODate)
                           : QDate::currentDate();
    if (!peer || !date.isValid())
        return fail(kUsage);
    const auto worklist = dicom::queryWorklist(*peer, {date, peer->callingAeTitle});
    if (!worklist)
        return fail(worklist.error());
    QString lines;
    for (const dicom::WorklistItem& item : worklist->items)
        lines += QStringList{item.patientName,
                             item.sex,
                             item.patientId,
                             item.accessionNumber,
                             item.requestedProcedure,
                             item.scheduled.isValid() ? item.scheduled.toString(QStringLiteral("HH:mm")) : QString()}
                     .join(u'\t')
                 + u'\n';
    print(lines);
    if (!worklist->notice.isEmpty())
        std::fputs((worklist->notice + u'\n').toUtf8().constData(), stderr);
    return 0;
}

int sendCommand(const QStringList& args) {
    bool indexOk = false;
    const int index = args.size() >= 2 ? args.at(1).toInt(&indexOk) : 0;
    const auto given =
        args.size() >= 2
            ? options(args.mid(2),
                      kConnectionOptions
                          + QStringList{QStringLiteral("paper"), QStringLiteral("title"), QStringLiteral("id-prefix")})
            : std::nullopt;
    const auto peer = given ? connection(*given, dicom::ServerRole::Pacs) : std::nullopt;
    const QString paper = given ? given->value(QStringLiteral("paper"), QStringLiteral("16k")) : QString();
    if (!indexOk || !peer || (paper != QLatin1String("16k") && paper != QLatin1String("a4")))
        return fail(kUsage);

    return withExam(args.at(0), index, [&](records::ExamStore& store, const records::ExamRecord& exam) {
        const report::Logo logo{report::LogoKind::BuiltIn, 0, 0, 0, 0, report::builtInLogo()};
        const report::ReportData report =
            report::recordReport(exam,
                                 given->value(QStringLiteral("title"), QStringLiteral("XX医院超声影像报告单")),
                                 logo,
                                 paper == QLatin1String("a4") ? report::Paper::A4 : report::Paper::K16);
        dicom::PacsSettings station;
        station.stationAeTitle = peer->callingAeTitle;
        station.patientIdPrefix = given->value(QStringLiteral("id-prefix"));
        const auto package =
            dicom::packageExam(store.database(), exam, report, {station.stationPatientIdPrefix(), QString()});
        if (!package)
            return fail(package.error());
        // The network may take a while; the file is not held meanwhile.
        store.close();
        const auto sent = dicom::sendExam(*peer, *package);
        if (!sent)
            return fail(sent.error());
        print(sent->join(u'\n') + u'\n');
        return 0;
    });
}

}  // namespace

int dicomCommand(const QStringList& args) {
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("echo"), echoCommand},
        {QStringLiteral("worklist"), worklistCommand},
        {QStringLiteral("send"), sendCommand},
    };
    const auto it = args.isEmpty() ? commands.end() : commands.find(args.first());
    if (it == commands.end())
        return fail(kUsage);
    return it->second(args.mid(1));
}

}  // namespace lumeso::cli
