// Draws the pictures of the help pages into PNG files: draw_pictures OUTPUT_FOLDER WIDTH
// Run at build time on the offscreen platform; the pictures are ours, drawn from boxes and arrows
// on a 1080-pixel-wide plan and scaled to WIDTH as vectors, so small text stays sharp.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// A rounded rectangle in plan coordinates. Its bold title fills the upper half and its smaller
// wrapped detail fills the lower half.
struct Box {
    QRectF rect;
    QString title;
    QString detail;
    QColor fill;
};

// A straight arrow between two plan points, with the head at to. An empty label draws no text.
struct Arrow {
    QPointF from;
    QPointF to;
    QString label;
};

const QColor kDevice(0xdd, 0xe8, 0xf3);
const QColor kComputer(0xe2, 0xf0, 0xd9);
const QColor kStep(0xfc, 0xe4, 0xd6);

// Turns the UTF-8 literals of this file into QStrings.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Sizes are plan pixels, so the painter's scale enlarges text together with the boxes and arrows.
QFont font(int pixels, bool bold) {
    QFont f(u("WenQuanYi Zen Hei"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void drawBox(QPainter& p, const Box& box) {
    p.setPen(QPen(QColor(0x40, 0x60, 0x80), 2));
    p.setBrush(box.fill);
    p.drawRoundedRect(box.rect, 10, 10);
    p.setPen(Qt::black);
    p.setFont(font(20, true));
    // The title is bottom-aligned in the upper half and the detail is top-aligned in the lower
    // half, so they meet near the middle. In a 130-high box the title ends 65 below the top and
    // the detail starts at 69.
    const QRectF titleRect = box.rect.adjusted(6, 8, -6, -box.rect.height() / 2);
    p.drawText(titleRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, box.title);
    p.setFont(font(15, false));
    const QRectF detailRect = box.rect.adjusted(8, box.rect.height() / 2 + 4, -8, -6);
    p.drawText(detailRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, box.detail);
}

void drawArrow(QPainter& p, const Arrow& arrow) {
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 3));
    p.drawLine(arrow.from, arrow.to);
    // The head is a triangle reaching 14 back from the tip along the unit direction. The normal is
    // that direction turned a quarter turn, and it spreads the base 7 to each side.
    const QPointF d = arrow.to - arrow.from;
    const double length = std::hypot(d.x(), d.y());
    const QPointF unit = d / length;
    const QPointF normal(-unit.y(), unit.x());
    QPainterPath head;
    head.moveTo(arrow.to);
    head.lineTo(arrow.to - unit * 14 + normal * 7);
    head.lineTo(arrow.to - unit * 14 - normal * 7);
    head.closeSubpath();
    p.fillPath(head, QColor(0x30, 0x30, 0x30));
    p.setPen(QColor(0x90, 0x30, 0x10));
    p.setFont(font(15, false));
    const QPointF middle = (arrow.from + arrow.to) / 2;
    // Beside a vertical arrow, above a horizontal one, left of a slanting one.
    const bool vertical = std::abs(d.x()) < 1;
    const bool horizontal = std::abs(d.y()) < 1;
    // A vertical arrow gets a 240-wide box starting 10 right of its middle. A horizontal arrow
    // gets a 220-wide box centred on it that ends 4 above the line. A slanting arrow gets a
    // 220-wide box that ends 30 left of its middle.
    const QRectF labelRect = vertical     ? QRectF(middle.x() + 10, middle.y() - 30, 240, 60)
                             : horizontal ? QRectF(middle.x() - 110, middle.y() - 48, 220, 44)
                                          : QRectF(middle.x() - 250, middle.y() - 22, 220, 44);
    const Qt::Alignment alignment = vertical ? Qt::AlignLeft : horizontal ? Qt::AlignHCenter : Qt::AlignRight;
    p.drawText(labelRect, alignment | Qt::AlignVCenter | Qt::TextWordWrap, arrow.label);
}

constexpr double kPlanWidth = 1080;

bool drawPicture(const QString& path, QSize plan, int width, const std::vector<Box>& boxes,
                 const std::vector<Arrow>& arrows) {
    // Drawing happens in plan units and is scaled once. For a WIDTH of 540 the scale is 0.5, so a
    // 450-high plan gives a 540 × 225 image.
    const double scale = width / kPlanWidth;
    QImage image(width, qRound(plan.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Arrows are painted before boxes, so wherever they overlap the box lies on top.
    for (const Arrow& arrow : arrows)
        drawArrow(p, arrow);
    for (const Box& box : boxes)
        drawBox(p, box);
    p.end();
    // Returns whether the PNG was written. A folder that cannot be written to gives false.
    return image.save(path, "PNG");
}

// Ultrasound machine → capture device → computer → printer, with the cables named.
bool drawCables(const QString& folder, int width) {
    const std::vector<Box> boxes = {
        {QRectF(20, 40, 230, 130), u("超声诊断仪"), u("视频输出口：BNC（复合视频）、S端子或HDMI"), kDevice},
        {QRectF(420, 40, 240, 130),
         u("视频采集卡 / USB采集器"),
         u("PCIe采集卡装在机箱内；USB采集器插在USB口"),
         kDevice},
        {QRectF(830, 40, 230, 130), u("工作站电脑"), u("Linux，Lumeso超声工作站；设备为 /dev/video0"), kComputer},
        {QRectF(830, 300, 230, 120), u("报告打印机"), u("USB或网络连接，由CUPS管理"), kDevice},
        {QRectF(420, 300, 240, 120), u("显示器"), u("看预览、填表、写报告"), kComputer},
    };
    // The slanting arrow runs from the workstation down-left to the monitor, so its label sits
    // left of its middle at about (760, 245).
    const std::vector<Arrow> arrows = {
        {QPointF(250, 105), QPointF(420, 105), u("视频线")},
        {QPointF(660, 105), QPointF(830, 105), u("PCIe插槽或USB线")},
        {QPointF(945, 170), QPointF(945, 300), u("USB打印线或网线")},
        {QPointF(860, 170), QPointF(660, 320), u("HDMI/DP/VGA")},
    };
    return drawPicture(QDir(folder).filePath(u("cable.png")), QSize(1080, 450), width, boxes, arrows);
}

// The road of one exam through the tabs, two rows of steps.
bool drawExamRoad(const QString& folder, int width) {
    const struct {
        const char* title;
        const char* detail;
    } steps[] = {
        {"1 登录", "选择或新建超声数据库"},
        {"2 采集图像", "F4或“采集图像”存下静止图片"},
        {"3 诊断图片", "把一两幅图片拖到诊断图片上"},
        {"4 填写表单", "姓名、性别、年龄、科室、医师"},
        {"5 勾选器官", "正常单击勾选，异常右击选疾病"},
        {"6 快速生成", "快速描述、快速结论、快速备注"},
        {"7 打印报告", "16开或A4，可导出报告图片"},
        {"8 记录备案", "按年、月归档，可在“记录”中查找"},
    };
    std::vector<Box> boxes;
    std::vector<Arrow> arrows;
    const double boxWidth = 220, boxHeight = 110, gap = 60;
    // The steps snake over two rows of four: the first row runs left to right and the second right
    // to left, so step 5 sits under step 4. For i = 5, the row is 1 and the column is 3 − 1 = 2,
    // giving x = 20 + 2·280 = 580 and y = 210.
    for (int i = 0; i < 8; ++i) {
        const int row = i / 4;
        const int column = row == 0 ? i % 4 : 3 - i % 4;
        const double x = 20 + column * (boxWidth + gap);
        const double y = 20 + row * (boxHeight + 80);
        boxes.push_back(
            {QRectF(x, y, boxWidth, boxHeight), u(steps[i].title), u(steps[i].detail), i == 7 ? kComputer : kStep});
    }
    // Each arrow joins consecutive steps. At i = 3 it drops from step 4 straight down to step 5.
    // Otherwise it runs between facing sides, rightwards in the top row and leftwards in the
    // bottom one.
    for (int i = 0; i + 1 < 8; ++i) {
        const QRectF a = boxes[static_cast<size_t>(i)].rect;
        const QRectF b = boxes[static_cast<size_t>(i + 1)].rect;
        if (i == 3)
            arrows.push_back({QPointF(a.center().x(), a.bottom()), QPointF(b.center().x(), b.top()), QString()});
        else if (a.x() < b.x())
            arrows.push_back({QPointF(a.right(), a.center().y()), QPointF(b.left(), b.center().y()), QString()});
        else
            arrows.push_back({QPointF(a.left(), a.center().y()), QPointF(b.right(), b.center().y()), QString()});
    }
    // The bottom row ends at 210 + 110 = 320, which is exactly the plan height.
    return drawPicture(QDir(folder).filePath(u("exam_road.png")), QSize(1080, 320), width, boxes, arrows);
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // Exactly two arguments must follow the program name, and args[1] is used only after that
    // check. A missing or non-positive width exits with 2 before anything is created. A failed
    // picture exits with 1.
    const int width = args.size() == 3 ? args[2].toInt() : 0;
    if (width <= 0)
        return 2;
    QDir().mkpath(args[1]);
    // The folder is made first; mkpath also succeeds if it already exists. The && stops at the
    // first failure, so exam_road.png is not drawn when cable.png fails.
    return drawCables(args[1], width) && drawExamRoad(args[1], width) ? 0 : 1;
}
