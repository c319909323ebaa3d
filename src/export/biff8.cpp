#include "export/biff8.h"

#include <QtEndian>

#include <algorithm>
#include <memory>
#include <utility>

namespace lumeso::xls::biff8 {

namespace {

enum RecordType : quint16 {
    kBof = 0x0809,
    kEof = 0x000A,
    kCodepage = 0x0042,
    kWindow1 = 0x003D,
    kFont = 0x0031,
    kXf = 0x00E0,
    kStyle = 0x0293,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kContinue = 0x003C,
    kExtSst = 0x00FF,
    kDimensions = 0x0200,
    kLabelSst = 0x00FD,
    kWindow2 = 0x023E,
};

constexpr quint16 kUtf16Codepage = 1200;
constexpr quint8 kHighByteStrings = 0x01;  // the characters follow as 16-bit units
constexpr quint8 kChineseCharset = 134;    // GB2312_CHARSET, what a 宋体 font carries
constexpr quint16 kDefaultColour = 0x7FFF;
constexpr quint16 kNormalWeight = 400;
// Foreground and background pattern colours of a format: the system window colours 64, 65.
constexpr quint16 kPatternColours = 64 | (65 << 7);
constexpr quint8 kAlignBottom = 2 << 4;
constexpr quint8 kAlignWrap = 0x08;

// Appends a record header now and fills in the body length once the body is written.
class Record {
public:
    Record(Bytes& out, quint16 type) : out_(out), start_(out.size()) {
        out_.u16(type);
        out_.u16(0);
    }
    ~Record() { out_.patchU16(start_ + 2, static_cast<quint16>(out_.size() - start_ - 4)); }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
    qsizetype bodySize() const { return out_.size() - start_ - 4; }
    qsizetype start() const { return start_; }

private:
    Bytes& out_;
    qsizetype start_;
};

// A name of at most 255 characters: 8-bit length, flags, UTF-16 characters.
void shortString(Bytes& out, const QString& text) {
    const QStringView name = QStringView(text).left(255);
    out.u8(static_cast<quint8>(name.size()));
    out.u8(kHighByteStrings);
    out.utf16(name);
}

// The text as a cell holds it: at most kMaxCellChars units, without a torn character pair.
QStringView cellText(const QString& text) {
    QStringView cell = QStringView(text).left(kMaxCellChars);
    if (cell.size() < text.size() && cell.back().isHighSurrogate())
        cell.chop(1);
    return cell;
}

void xf(Bytes& out, int fontIndex, quint16 typeAndParent, quint8 alignment, quint8 usedAttributes) {
    Record record(out, kXf);
    out.u16(static_cast<quint16>(fontIndex));
    out.u16(0);  // number format "General"
    out.u16(typeAndParent);
    out.u8(alignment);
    out.u8(0);  // rotation
    out.u8(0);  // indent, shrink, reading order
    out.u8(usedAttributes);
    out.u32(0);  // borders
    out.u32(0);
    out.u16(kPatternColours);
}

}  // namespace

void Bytes::u16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    data_.append(bytes, 2);
}

void Bytes::u32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    data_.append(bytes, 4);
}

void Bytes::utf16(QStringView text) {
    const qsizetype start = data_.size();
    data_.resize(start + 2 * text.size());
    qToLittleEndian<quint16>(text.utf16(), text.size(), data_.data() + start);
}

void Bytes::patchU16(qsizetype position, quint16 value) { qToLittleEndian(value, data_.data() + position); }

QByteArray Bytes::take() { return std::exchange(data_, QByteArray()); }

void bof(Bytes& out, Substream kind) {
    Record record(out, kBof);
    out.u16(0x0600);  // BIFF8
    out.u16(static_cast<quint16>(kind));
    out.u16(0x0DBB);  // build
    out.u16(0x07CC);  // year
    out.u32(0);       // file history flags
    out.u32(0x0006);  // lowest version able to read the file
}

void eof(Bytes& out) { Record record(out, kEof); }

void codepage(Bytes& out) {
    Record record(out, kCodepage);
    out.u16(kUtf16Codepage);
}

void window1(Bytes& out) {
    Record record(out, kWindow1);
    out.u16(0);       // left
    out.u16(0);       // top
    out.u16(0x4000);  // width in twips
    out.u16(0x2000);  // height
    out.u16(0x0038);  // horizontal and vertical scroll bars, sheet tabs
    out.u16(0);       // active sheet
    out.u16(0);       // first visible tab
    out.u16(1);       // selected sheets
    out.u16(0x0258);  // tab bar width ratio
}

void font(Bytes& out, const QString& name, int points) {
    Record record(out, kFont);
    out.u16(static_cast<quint16>(points * 20));  // twips
    out.u16(0);                                  // no italic, strike-out, outline
    out.u16(kDefaultColour);
    out.u16(kNormalWeight);
    out.u16(0);  // no super- or subscript
    out.u8(0);   // no underline
    out.u8(0);   // family
    out.u8(kChineseCharset);
    out.u8(0);
    shortString(out, name);
}

void styleXf(Bytes& out) { xf(out, 0, 0xFFF5, kAlignBottom, 0); }

void cellXf(Bytes& out, int fontIndex, bool wrap) {
    // Parent style 0, locked; the font and alignment are this format's own.
    xf(out, fontIndex, 0x0001, kAlignBottom | (wrap ? kAlignWrap : 0), 0x18);
}

void normalStyle(Bytes& out) {
    Record record(out, kStyle);
    out.u16(0x8000);  // built-in, format 0
    out.u8(0);        // "Normal"
    out.u8(0xFF);
}

void boundSheet(Bytes& out, quint32 position, const QString& name) {
    Record record(out, kBoundSheet);
    out.u32(position);
    out.u8(0);  // visible
    out.u8(0);  // worksheet
    shortString(out, name);
}

qsizetype boundSheetSize(const QString& name) { return 4 + 6 + 2 + 2 * std::min<qsizetype>(name.size(), 255); }

int stringsPerBucket(qsizetype uniqueStrings) {
    return static_cast<int>(std::max<qsizetype>(8, (uniqueStrings + 127) / 128));
}

void sst(Bytes& out, const QStringList& strings, quint32 references, quint32 streamPosition,
         QList<StringPosition>& buckets) {
    const qsizetype base = out.size();
    const int perBucket = stringsPerBucket(strings.size());
    auto record = std::make_unique<Record>(out, kSst);
    out.u32(references);
    out.u32(static_cast<quint32>(strings.size()));
    const auto room = [&] { return kMaxRecordBody - record->bodySize(); };
    const auto nextRecord = [&] {
        record.reset();
        record = std::make_unique<Record>(out, kContinue);
    };
    for (qsizetype i = 0; i < strings.size(); ++i) {
        const QStringView text = cellText(strings.at(i));
        // The 3-byte header and the first character stay together.
        if (room() < 3 + (text.isEmpty() ? 0 : 2))
            nextRecord();
        if (i % perBucket == 0)
            buckets.append({static_cast<quint32>(streamPosition + out.size() - base),
                            static_cast<quint16>(out.size() - record->start())});
        out.u16(static_cast<quint16>(text.size()));
        out.u8(kHighByteStrings);
        qsizetype done = 0;
        while (done < text.size()) {
            qsizetype count = std::min<qsizetype>(room() / 2, text.size() - done);
            // A surrogate pair stays in one record.
            if (count > 0 && done + count < text.size() && text.at(done + count - 1).isHighSurrogate())
                --count;
            if (count == 0) {
                nextRecord();
                out.u8(kHighByteStrings);  // a continued string repeats its flags
                continue;
            }
            out.utf16(text.mid(done, count));
            done += count;
        }
    }
}

void extSst(Bytes& out, int perBucket, const QList<StringPosition>& buckets) {
    Record record(out, kExtSst);
    out.u16(static_cast<quint16>(perBucket));
    for (const StringPosition& bucket : buckets) {
        out.u32(bucket.streamPosition);
        out.u16(bucket.recordOffset);
        out.u16(0);
    }
}

void dimensions(Bytes& out, int rows, int columns) {
    Record record(out, kDimensions);
    out.u32(0);
    out.u32(static_cast<quint32>(rows));  // one past the last row
    out.u16(0);
    out.u16(static_cast<quint16>(columns));
    out.u16(0);
}

void labelSst(Bytes& out, int row, int column, int xfIndex, quint32 stringIndex) {
    out.u16(kLabelSst);
    out.u16(10);
    out.u16(static_cast<quint16>(row));
    out.u16(static_cast<quint16>(column));
    out.u16(static_cast<quint16>(xfIndex));
    out.u32(stringIndex);
}

void window2(Bytes& out, bool selected) {
    Record record(out, kWindow2);
    // Grid lines, headers, zeros, outline symbols, automatic grid colour; the first sheet is
    // also the selected and shown one.
    out.u16(selected ? 0x06B6 : 0x00B6);
    out.u16(0);   // top row
    out.u16(0);   // left column
    out.u16(64);  // grid line colour
    out.u16(0);
    out.u16(0);  // zoom of the page break preview (default)
    out.u16(0);  // zoom (default)
    out.u32(0);
}

}  // namespace lumeso::xls::biff8
