/*
 * Grabs one frame from a video source for the command line, cuts the chosen region out of it and
 * writes the result as a BMP. The arguments are parsed first; start() then blocks until the first
 * frame or an error, and the source is stopped before any image work.
 */
#include "cli/commands.h"

#include "capture/canvases.h"
#include "capture/region_bars.h"
#include "capture/stills.h"
#include "capture/video_source.h"

#include <QRect>

#include <optional>

namespace lumeso::cli {

namespace {

// "X,Y,W,H" in pixels of the 458 x 343 picture, inside it and at least 15 pixels each way.
std::optional<QRect> parseRegion(const QString& text) {
    // A count other than four, or any field that is not an integer after trimming, gives no
    // region; the range check is left to regionInPicture. Example: "10, 20,100,80" gives 10, 20,
    // 100 and 80.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    return capture::regionInPicture(values[0], values[1], values[2], values[3]);
}

}  // namespace

int captureCommand(const QStringList& args) {
    const QString usage =
        QStringLiteral("用法：lumeso-cli capture [--source 设备或测试信号] [--region X,Y,宽,高] OUT.bmp");
    QString source;
    // Without --region the whole label area is cut.
    QRect region(QPoint(0, 0), capture::kVideoLabelSize);
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--source") && hasValue) {
            source = args.at(++i);
        } else if (arg == QLatin1String("--region") && hasValue) {
            const std::optional<QRect> parsed = parseRegion(args.at(++i));
            if (!parsed)
                return fail(QStringLiteral("采集区域应为 X,Y,宽,高：在 458 × 343 的画面之内，宽和高至少 15：%1")
                                .arg(args.at(i)));
            region = *parsed;
        } else if (arg.startsWith(QLatin1String("--")) || !out.isEmpty()) {
            return fail(usage);
        } else {
            out = arg;
        }
    }
    if (out.isEmpty())
        return fail(usage);

    capture::VideoSource video;
    // An empty source means the first capture device.
    if (!video.start(source))
        return fail(QStringLiteral("无法启动视频源：%1").arg(video.error()));
    const QImage frame = video.latestFrame();
    video.stop();
    // The canvases are derived from the delivered frame's own size, so the region is cut in that
    // frame's pixels.
    const capture::WorkCanvases canvases = capture::workCanvases(frame.size(), region, capture::kSmallDiagnosisArea);
    const QImage still = capture::cutStill(frame, frame.size(), region, canvases.cut);
    if (!capture::writeBmp(still, out))
        return fail(QStringLiteral("无法写入图片：%1").arg(out));
    return 0;
}

}  // namespace lumeso::cli
