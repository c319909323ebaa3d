#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Builders of the BIFF8 records an Excel 97–2003 workbook stream is made of. Each builder
// appends one complete record (4-byte header, then its body, little-endian) to a Bytes buffer.
// Texts are stored as UTF-16.
namespace lumeso::xls::biff8 {

// The largest body one record may carry; longer data continues in CONTINUE records.
inline constexpr int kMaxRecordBody = 8224;
// The most characters a cell shows; the string table's 16-bit length could hold more.
inline constexpr int kMaxCellChars = 32767;
// Rows of one worksheet.
inline constexpr int kMaxSheetRows = 65536;

// A growing little-endian byte buffer.
class Bytes {
public:
    void u8(quint8 value) { data_.append(static_cast<char>(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void utf16(QStringView text);
    void zeros(qsizetype count) { data_.append(count, '\0'); }
    void append(const QByteArray& bytes) { data_.append(bytes); }
    // Writes value into two bytes already appended at position.
    void patchU16(qsizetype position, quint16 value);
    qsizetype size() const { return data_.size(); }
    void reserve(qsizetype size) { data_.reserve(size); }
    const QByteArray& data() const { return data_; }
    QByteArray take();

private:
    QByteArray data_;
};

enum class Substream : quint16 { Globals = 0x0005, Worksheet = 0x0010 };

void bof(Bytes& out, Substream kind);
void eof(Bytes& out);
// The workbook's texts are UTF-16 (code page 1200).
void codepage(Bytes& out);
void window1(Bytes& out);
void font(Bytes& out, const QString& name, int points);
// A style record's format; every cell format derives from the first of them.
void styleXf(Bytes& out);
// A cell format using the font at fontIndex, with its text wrapped or not.
void cellXf(Bytes& out, int fontIndex, bool wrap);
// The built-in style "Normal", bound to the first format.
void normalStyle(Bytes& out);
// A worksheet's entry: its name and the stream position of its BOF record.
void boundSheet(Bytes& out, quint32 position, const QString& name);
qsizetype boundSheetSize(const QString& name);

// Where a string of the shared string table starts, for EXTSST: its stream position and its
// offset inside the record holding it (record header included).
struct StringPosition {
    quint32 streamPosition = 0;
    quint16 recordOffset = 0;
};

// Strings per EXTSST bucket: at least 8, and few enough that there are at most 128 buckets.
int stringsPerBucket(qsizetype uniqueStrings);

// The shared string table: SST followed by as many CONTINUE records as its strings need.
// A string's header never splits, and a character pair (outside the BMP) never splits either.
// streamPosition is where the SST record starts in the stream; the start of every
// stringsPerBucket-th string is added to buckets.
void sst(Bytes& out, const QStringList& strings, quint32 references, quint32 streamPosition,
         QList<StringPosition>& buckets);
void extSst(Bytes& out, int perBucket, const QList<StringPosition>& buckets);

void dimensions(Bytes& out, int rows, int columns);
void labelSst(Bytes& out, int row, int column, int xfIndex, quint32 stringIndex);
inline constexpr qsizetype kLabelSstSize = 14;
void window2(Bytes& out, bool selected);

// Fixed sizes of the records a worksheet is framed with.
inline constexpr qsizetype kBofSize = 20;
inline constexpr qsizetype kEofSize = 4;
inline constexpr qsizetype kDimensionsSize = 18;
inline constexpr qsizetype kWindow2Size = 22;

}  // namespace lumeso::xls::biff8
