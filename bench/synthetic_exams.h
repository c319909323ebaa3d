// Synthetic exams for the benchmarks: names, report texts and pictures of the kind a room
// files, drawn from a seeded generator so that every build of an archive is the same.
#pragma once

#include "records/jpeg.h"
#include "records/schema.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>
#include <QVariantList>

namespace lumeso::bench {

// Range of the grain noise. bounded(36) − 12 adds −12 to 23 to each grain's brightness.
constexpr int kSpeckle = 36;

const char* const kSentences[] = {
    "肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝内管状结构无扩张。",
    "门脉主干内径正常，血流通畅，CDFI未探及异常血流信号。",
    "胆囊大小正常，壁光滑，囊内透声好，未见明显异常回声。",
    "胆囊内见一强回声团伴声影，随体位移动，大小约12mm×8mm。",
    "胰腺形态大小正常，轮廓规整，实质回声均匀，主胰管无扩张。",
    "脾脏大小正常，包膜光整，实质回声均匀，脾静脉不扩张。",
    "双肾大小形态正常，皮髓质分界清晰，集合系统无分离。",
    "右肾内见一无回声区，边界清，壁薄，后方回声增强。",
    "膀胱充盈良好，壁光滑，腔内未见明显异常回声。",
    "前列腺大小约42mm×35mm×30mm，包膜完整，内部回声欠均匀。",
    "甲状腺左右叶大小正常，实质回声均匀，未见明显占位。",
    "甲状腺右叶探及一低回声结节，边界清，形态规则，内见点状血流。",
    "子宫前位，大小正常，肌层回声均匀，内膜居中，厚约8mm。",
    "双侧附件区未见明显异常回声，盆腔未见明显积液。",
    "肝脏实质回声细密增强，后方回声衰减，肝内血管显示欠清。",
    "双侧颈动脉内中膜不均匀增厚，右侧分叉处见一强回声斑块。",
    "左心室舒张功能减低，各瓣膜形态结构未见明显异常。",
    "双侧乳腺腺体层结构紊乱，回声不均，未见明显占位性病变。",
};
const char* const kConclusions[] = {"脂肪肝",
                                    "胆囊结石",
                                    "右肾囊肿",
                                    "前列腺增生",
                                    "甲状腺结节",
                                    "肝胆胰脾双肾未见明显异常",
                                    "颈动脉斑块形成",
                                    "乳腺增生",
                                    "子宫附件未见明显异常"};
const char* const kSurnames = "王李张刘陈杨赵黄周吴徐孙胡朱高林何郭马罗";
const char* const kGiven = "伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华";
const char* const kDepartments[] = {"内科", "外科", "妇产科", "儿科", "泌尿外科", "体检中心", "急诊科"};
const char* const kDoctors[] = {"陈医生", "李医生", "王医生", "赵医生", "孙医生"};

// Picks one UTF-16 unit. The name pools hold single-unit characters, so each pick is one whole
// character.
inline QString pick(QRandomGenerator& random, const QString& characters) {
    return characters.at(random.bounded(static_cast<int>(characters.size())));
}

template <size_t N>
inline QString pick(QRandomGenerator& random, const char* const (&pool)[N]) {
    return QString::fromUtf8(pool[random.bounded(static_cast<int>(N))]);
}

// Pictures with the grain of an ultrasound image, so that the JPEG has a realistic size.
inline QList<QByteArray> makePictures() {
    QList<QByteArray> pictures;
    // A seed of its own, so the pictures stay the same whatever the exam generator draws.
    QRandomGenerator random(7);
    for (int p = 0; p < 8; ++p) {
        QImage image(640, 480, QImage::Format_RGB32);
        // Speckle of 2 x 2 pixel grains inside a fan-shaped sector.
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                // Brightness peaks at 160 at the top centre and falls 1 per 2 pixels from column
                // 320 and 1 per 6 rows. At x = 320, y = 300 it is 110; at x = 0, y = 0 it is 0.
                const int fan = qMax(0, 160 - qAbs(x - 320) / 2 - y / 6);
                // Clamped to 0..255, so dark areas stay black plus only the positive noise.
                const int grey = qBound(0, fan + random.bounded(kSpeckle) - kSpeckle / 3, 255);
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        image.setPixel(x + dx, y + dy, qRgb(grey, grey, grey));
            }
        }
        QPainter painter(&image);
        painter.setPen(Qt::yellow);
        // Each picture's line starts and ends at different points, so the eight pictures differ
        // beyond their noise.
        painter.drawLine(40 + p * 10, 400, 600, 60 + p * 20);  // a caliper line
        painter.end();
        // Quality 75, the same that records_bench gives the plain insert's JPEG.
        pictures << records::jpeg::encode(image, 75);
    }
    return pictures;
}

struct SyntheticExam {
    QString itemName;  // 项目名称
    int picture = 0;   // 图片索引
    // 姓名 … 时间 in column order (schema.h), without the picture.
    QVariantList contentValues;
};

// The exam number ordinal of count filed in the month starting on monthStart.
inline SyntheticExam syntheticExam(QRandomGenerator& random, QDate monthStart, int ordinal, int count) {
    using namespace lumeso::records;
    // Spreads the month's exams over days 1 to 28. For count 833, ordinal 0 gets day 1 and ordinal
    // 832 gets 1 + 23,296 / 833 = 28.
    const int day = 1 + ordinal * 28 / count;
    // A surname and one or two given characters; the middle draw decides whether a second is
    // added.
    const QString name = pick(random, QString::fromUtf8(kSurnames)) + pick(random, QString::fromUtf8(kGiven))
                         + (random.bounded(2) ? pick(random, QString::fromUtf8(kGiven)) : QString());
    const int sex = 1 + random.bounded(2);
    QString description;
    // Six to ten sentences, each ending in CRLF.
    for (int s = 0, n = 6 + random.bounded(5); s < n; ++s)
        description += pick(random, kSentences) + QStringLiteral("\r\n");
    const QString conclusion = pick(random, kConclusions) + QStringLiteral("\r\n") + pick(random, kConclusions);
    // Hours run 8 to 17 and minutes 0 to 59 by ordinal, so the times are fixed by position, not
    // drawn.
    const QDateTime time(monthStart.addDays(day - 1), QTime(8 + ordinal % 10, ordinal % 60));
    SyntheticExam exam;
    // The item name is the day, a dash and the patient's name, the form the archive's exam rows
    // use.
    exam.itemName = QString::number(day) + QStringLiteral("—") + name;
    exam.picture = sex == 1 ? picture::kMaleExam : picture::kFemaleExam;
    // The braced list evaluates left to right, so the order of the random draws is fixed. Adding,
    // removing or reordering a draw changes every exam of the archive after it.
    exam.contentValues = {name,
                          sex,
                          0,
                          QString::number(1 + random.bounded(90)),
                          random.bounded(5),
                          QStringLiteral("%1床").arg(random.bounded(60)),
                          pick(random, kDepartments),
                          description,
                          conclusion,
                          QStringLiteral("建议定期复查。"),
                          pick(random, kDoctors),
                          pick(random, kDoctors),
                          time.toString(QString::fromLatin1(kTimeFormat))};
    return exam;
}

}  // namespace lumeso::bench
