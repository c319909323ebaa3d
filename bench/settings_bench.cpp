// Times start-up's reading of the settings file on a 4.3 MB file: the usual keys, a
// department list of 65,000 departments with six requesting doctors each, and the
// capture-region keys at the end of [set] so that every lookup walks the whole file.
//
//   settings_bench [runs]

#include "app/settings.h"
#include "common/gbk.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDepartments = 65000;
constexpr int kDoctorsPerDepartment = 6;

QByteArray bigSettingsFile() {
    QString text =
        QStringLiteral("[jcys]\r\njcysxm=张医生§李医生§王医生§\r\ndlmm=\r\n[sjk]\r\nsjkdz=/data/超声.edb\r\n"
                       "[dz]\r\ndzh=2\r\n[BZTP]\r\nbztp=默认\r\ntbhy=0\r\ntbzy=0\r\ntbzk=0\r\ntbzg=0\r\n[sjks]\r\n");
    for (int d = 0; d < kDepartments; ++d) {
        text += QStringLiteral("科室%1=").arg(d);
        for (int n = 0; n < kDoctorsPerDepartment; ++n)
            text += QStringLiteral("医师%1号§").arg(n);
        text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("[set]\r\nxsanniu=默认\r\nztdx=10\r\nbgdbt=某某医院超声影像报告单\r\nbgdzz=\r\nbgdlx=\r\n"
                           "cjfs=\r\njtqzb=0\r\njtqkd=458\r\njtqdb=0\r\njtqgd=343\r\n");
    return lumeso::gbk::encode(text);
}

}  // namespace

int main(int argc, char* argv[]) {
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.dll"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bigSettingsFile()) < 0)
        return 1;
    out.close();
    std::vector<double> seconds;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const lumeso::app::Settings settings = lumeso::app::Settings::load(file);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
        if (settings.departments().isEmpty())
            return 1;
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("settings file %.1f MB: Settings::load median %.3f s over %d runs (min %.3f s)\n",
                QFileInfo(file).size() / 1e6,
                seconds[seconds.size() / 2],
                runs,
                seconds.front());
    return 0;
}
