/*
 * Implements the report command. It reads FILE and INDEX, parses the options after them and hands
 * FILE and INDEX to withExam. withExam's callback renders the exam's record report as a PDF with
 * the built-in logo and writes it to the --pdf path through QSaveFile.
 */
#include "cli/commands.h"
#include "cli/exam_file.h"

#include "records/exam_store.h"
#include "report/logo.h"
#include "report/painter.h"
#include "report/record_report.h"

#include <QSaveFile>

namespace lumeso::cli {

namespace {

const QString kUsage = QStringLiteral("用法：report FILE INDEX --paper 16k|a4 --pdf OUT.pdf [--title 标题]");

struct ReportOptions {
    report::Paper paper = report::Paper::K16;
    QString pdf;
    QString title = QStringLiteral("XX医院超声影像报告单");
};

std::optional<ReportOptions> parseReportOptions(const QStringList& args) {
    ReportOptions options;
    bool paperGiven = false;
    // Options come in name-value pairs; a lone trailing name is not visited by the loop and is
    // caught by the odd-size check below.
    for (qsizetype i = 0; i + 1 < args.size(); i += 2) {
        const QString& name = args.at(i);
        const QString& value = args.at(i + 1);
        // An unknown name, a paper other than 16k or a4, or an empty --pdf rejects the whole
        // command line; a repeated option keeps its last value.
        if (name == QLatin1String("--paper") && (value == QLatin1String("16k") || value == QLatin1String("a4"))) {
            options.paper = value == QLatin1String("a4") ? report::Paper::A4 : report::Paper::K16;
            paperGiven = true;
        } else if (name == QLatin1String("--pdf") && !value.isEmpty()) {
            options.pdf = value;
        } else if (name == QLatin1String("--title")) {
            options.title = value;
        } else {
            return std::nullopt;
        }
    }
    if (args.size() % 2 != 0 || !paperGiven || options.pdf.isEmpty())
        return std::nullopt;
    return options;
}

}  // namespace

int reportCommand(const QStringList& args) {
    bool indexOk = false;
    // indexOk stays false both for non-numeric text and for fewer than two arguments, so a bad
    // INDEX and a missing one end in the same usage message.
    const int index = args.size() >= 2 ? args.at(1).toInt(&indexOk) : 0;
    const std::optional<ReportOptions> options = args.size() >= 2 ? parseReportOptions(args.mid(2)) : std::nullopt;
    if (!indexOk || !options)
        return fail(kUsage);

    return withExam(args.at(0), index, [&](records::ExamStore&, const records::ExamRecord& exam) {
        const report::Logo logo{report::LogoKind::BuiltIn, 0, 0, 0, 0, report::builtInLogo()};
        const QByteArray pdf = report::renderPdf(report::recordReport(exam, options->title, logo, options->paper));
        QSaveFile out(options->pdf);
        // An empty render is refused before anything is opened, and QSaveFile only replaces
        // OUT.pdf on commit, so a short write leaves any earlier file as it was.
        if (pdf.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit())
            return fail(QStringLiteral("无法写入 %1").arg(options->pdf));
        return 0;
    });
}

}  // namespace lumeso::cli
