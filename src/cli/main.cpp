/*
 * Provides the entry point of the command-line tool and the two output helpers the commands use.
 * main installs a message handler that hides Qt's non-fatal messages, then picks a GUI or a plain
 * core application depending on whether the command draws text. It strips the program name from
 * the arguments and dispatches the first word through a table of command functions. Commands write
 * results through print to stdout and errors through fail to stderr. On errors they return fail's
 * 2, and main returns whatever the command returns.
 */
#include "cli/commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace lumeso::cli {

// Writes the message as UTF-8 followed by a newline and returns 2, so a command can end with
// return fail(...) and the process exits with status 2.
int fail(const QString& message) {
    std::fputs(message.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    return 2;
}

// Writes the text byte for byte with no newline added, so generated texts keep their CR LF breaks
// exactly; fwrite with an explicit size also keeps zero bytes that fputs would stop at.
void print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    // Flushing right away means text already printed appears before a later error message on
    // stderr when both go to the same terminal or file.
    std::fflush(stdout);
}

namespace {

// Qt's own notes (a missing XDG_RUNTIME_DIR, fonts, the platform) are not the command's
// words; only a fatal message, which ends the program, is shown.
void showOnlyFatal(QtMsgType type, const QMessageLogContext& /*context*/, const QString& message) {
    // Every other message type is dropped silently; a fatal message is still written because Qt
    // ends the program after it and the reason would otherwise be lost.
    if (type == QtFatalMsg) {
        std::fputs(message.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
    }
}

// The full help text, printed for help, --help or no arguments at all. It is a raw string literal,
// so its layout and quotes need no escaping, and it is converted with QString::fromUtf8 before
// printing.
const char* const kHelp = R"(lumeso-cli — the workstation's libraries on the command line (UTF-8 in and out)

Findings state: ORGAN is a ticked organ box with nothing picked; ORGAN:CODES is a ticked box
whose selection text is CODES (item codes in picking order); --unticked ORGAN:CODES is a
selection on an unticked box. ORGAN is an organ identifier such as liver or right_kidney.

  describe [--bmode] [--unticked O:C]... [O[:C]]...   the quick description text
  conclude [--unticked O:C]... [O[:C]]...             the quick conclusion text
  remarks [O[:C]]...                                  the quick remarks text
  ini get FILE SECTION KEY [DEFAULT]                  read a value of a GBK INI file
  ini set FILE SECTION KEY VALUE                      write a value
  ini keys FILE SECTION                               list a section's key names
  ini delete FILE SECTION [KEY]                       delete a key, or the whole section
  db create FILE [--force]                            create an empty exam database (--force replaces an idle file)
  db archive FILE [options]                           archive one exam; prints its 项目索引
      --date "YYYY-MM-DD HH:MM:SS" --name --sex --age --age-unit 岁/月/天
      --address-label 地址/住院号/门诊号/床号/部位 --address --department
      --requesting-doctor --examining-doctor --description-file F
      --conclusion-file F --remarks-file F --picture IMAGE
      (a text longer than its column holds is refused, naming the column)
  db rows FILE                                        every row in table order
  db show FILE INDEX                                  one exam's fields and its 检查标识
  db count FILE INDEX                                 the count of a day, month or year
  db delete FILE INDEX                                delete a node's subtree
  db search FILE [--name N] [--requesting-doctor D] [--examining-doctor D]
                 [--keyword K] [--exclude W] [--scope 关键字/诊断/描述]
  db backup FILE FOLDER                               a consistent copy of the open database into
                                                      FOLDER, verified, named after the database
                                                      and the time; keeps the newest copy of each
                                                      of the last 7 days and 4 weeks; prints its path
  db verify FILE                                      the checks of a copy (integrity, rows, last
                                                      exam, checksum against the record file
                                                      beside it); exit status 2 when one fails
  db restore BACKUP FILE                              puts a verified backup in the place of FILE,
                                                      which is kept as FILE.before-restore-<time>;
                                                      refused while a program has FILE open
  db import ROOM.edb URI                              files every exam of a room's file into the
                                                      department's database under its own year
                                                      and month, once: exams already there are
                                                      skipped; the room's file is only read
  export-xls FILE OUT.xls --from YYYY-MM-DD --to YYYY-MM-DD
             [--department D] [--person NAME --sex 男/女]
                                                      archived exams to an Excel 97-2003
                                                      workbook; prints the number of rows
  wrap N                                              standard input wrapped by the report's
                                                      line rule at N GBK bytes
  report FILE INDEX --paper 16k|a4 --pdf OUT.pdf [--title T]
                                                      the record report of an exam as PDF
  capture [--source S] [--region X,Y,W,H] OUT.bmp     one still in capture card mode as a
                                                      24-bit BMP; S is a device path or 测试信号
                                                      (default the first capture device); the
                                                      region is in pixels of the 458 × 343 picture
  template list FILE                                  a personal template file's organs, each
                                                      entry under its organ after a tab
  template show FILE ORGAN ENTRY                      the entry's description, then its conclusion
  template save FILE ORGAN ENTRY DESCRIPTION CONCLUSION
                                                      save as the template window's "保存" does
  template rename FILE ORGAN [ENTRY] NEW_NAME         rename an organ, or an entry in its organ
  template move-organ FILE ORGAN before|after TARGET  move an organ with its entries
  template move-entry FILE ORGAN ENTRY before|after TARGET_ORGAN TARGET_ENTRY
                                                      move an entry, also into another organ
  template delete FILE ORGAN [ENTRY]                  delete an organ, or one entry
  dicom echo --host H --port P --aet AET              C-ECHO to a DICOM server; prints ok
  dicom worklist --host H --port P --aet AET [--date YYYY-MM-DD]
                                                      today's (or that day's) scheduled ultrasound
                                                      procedures for the calling AE title by
                                                      scheduled time: name, sex, patient ID,
                                                      accession number, procedure, time (HH:MM);
                                                      at most 1000, with a notice on stderr
  dicom send FILE INDEX --host H --port P --aet AET [--paper 16k|a4] [--title T]
            [--id-prefix P] [--commit [--listen PORT]]
                                                      queues the exam, then sends its picture and
                                                      record report (PDF) to the PACS and asks it
                                                      to commit them; prints the SOP instance
                                                      UIDs sent. A failed send stays queued with
                                                      its reason. --commit waits up to the
                                                      timeout for the PACS's report (on the same
                                                      association, or on PORT), then prints
                                                      committed, or fails with the reason
  dicom queue FILE                                    the exams not yet archived in the PACS:
                                                      identity, 项目索引, name, state, tries,
                                                      reason (tab-separated)
  dicom flush FILE --host H --port P --aet AET [--paper 16k|a4] [--title T]
            [--id-prefix P] [--commit [--listen PORT]]
                                                      one try of every exam not yet archived, in
                                                      queue order; prints identity, state and
                                                      reason of each. Every dicom command also
                                                      takes --calling AET (default LUMESO) and
                                                      --timeout SECONDS (default 10)
  help                                                this text

Wherever a command takes an exam database FILE it also takes a department's PostgreSQL
database as a URI, postgresql://[USER@]HOST[:PORT][,HOST2[:PORT2]]/DBNAME[?sslmode=require],
in libpq's syntax; the password comes from ~/.pgpass, a service file or a client certificate.
db create URI makes the exam tables in an empty database.

Generated texts are printed exactly (CR LF kept, no newline added). Errors go to stderr
with exit status 2.
)";

}  // namespace
}  // namespace lumeso::cli

int main(int argc, char* argv[]) {
    using namespace lumeso::cli;
    // Installed before any Qt object exists, so messages raised while creating the application
    // itself are already filtered.
    qInstallMessageHandler(showOnlyFatal);
    // Drawing a report needs fonts, which need a GUI application; no display is required.
    const bool drawsText = argc > 1 && (std::strcmp(argv[1], "report") == 0 || std::strcmp(argv[1], "dicom") == 0);
    // A QT_QPA_PLATFORM the user set is kept; otherwise the offscreen platform lets fonts load
    // without any display attached.
    if (drawsText && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A unique_ptr to the base class lets one variable own either kind of application; it lives
    // until main returns, after the command has run.
    const std::unique_ptr<QCoreApplication> app =
        drawsText ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    // QCoreApplication::arguments() decodes argv into QStrings, and mid(1) drops the program name
    // so args begins with the command word.
    QStringList args = QCoreApplication::arguments().mid(1);
    // Looked up by exact, case-sensitive name; each function receives only the arguments after the
    // command word.
    const std::map<QString, std::function<int(const QStringList&)>> commands = {
        {QStringLiteral("ini"), iniCommand},
        {QStringLiteral("describe"), describeCommand},
        {QStringLiteral("conclude"), concludeCommand},
        {QStringLiteral("remarks"), remarksCommand},
        {QStringLiteral("db"), dbCommand},
        {QStringLiteral("export-xls"), exportCommand},
        {QStringLiteral("wrap"), wrapCommand},
        {QStringLiteral("report"), reportCommand},
        {QStringLiteral("capture"), captureCommand},
        {QStringLiteral("template"), templateCommand},
        {QStringLiteral("dicom"), dicomCommand},
    };
    // Both an explicit help request and a missing command print the help text to stdout.
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")) {
        print(QString::fromUtf8(kHelp));
        // With no arguments the call counts as a usage error and exits 2 even though the help is
        // shown; an explicit help request exits 0.
        return args.isEmpty() ? 2 : 0;
    }
    // takeFirst removes the command word, so for lumeso-cli ini get f.ini S K the function
    // iniCommand receives get, f.ini, S and K.
    const QString name = args.takeFirst();
    const auto it = commands.find(name);
    // An unknown name is reported with a hint to run help, and the program exits with status 2.
    if (it == commands.end())
        return fail(QStringLiteral("未知的命令：%1（lumeso-cli help 列出所有命令）").arg(name));
    // The command's return value becomes the process exit status: 0 on success and 2 from fail in
    // the commands shown here.
    return it->second(args);
}
