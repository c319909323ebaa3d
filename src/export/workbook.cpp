/*
 * Builds an Excel 97–2003 workbook stream from rows of text. Each distinct text is interned once
 * into a shared-string table, and each cell keeps only its string index. Pieces emits the stream
 * lazily: the globals first, then each sheet in pieces of about 64 KiB, then zero padding up to
 * 4096 bytes. globals() records each sheet's byte offset before any sheet is written, so
 * sheetSize() predicts each sheet's length and sheetPiece() must write exactly those records.
 */
#include "export/workbook.h"

#include "export/biff8.h"

#include <algorithm>

namespace lumeso::xls {

namespace {

// One row of every sheet is the repeated header, so a sheet holds one data row fewer than the
// format's row limit.
constexpr int kDataRowsPerSheet = biff8::kMaxSheetRows - 1;
// A stream shorter than this would go into the compound file's small-block area, which some
// readers of the format handle badly; zeros after the last record pad it.
constexpr qsizetype kMinStreamSize = 4096;
constexpr qsizetype kPieceSize = 64 * 1024;

// Fonts 0 to 3 are the book's default font; the next one is numbered 5, since font
// number 4 does not exist in this format. Formats 0 to 14 are the style formats, 15 the
// default cell format and 16 the one every cell uses.
constexpr int kDefaultFonts = 4;
constexpr int kCellFontIndex = 5;
constexpr int kStyleFormats = 15;
constexpr int kCellFormat = 16;

}  // namespace

Workbook::Workbook(const QString& fontName, int points, const QStringList& header)
    : fontName_(fontName), points_(points), columns_(static_cast<int>(header.size())) {
    for (const QString& text : header)
        header_ << intern(text);
}

// Equal texts share one index, numbered from 0 in first-seen order, with the header's texts first.
quint32 Workbook::intern(const QString& text) {
    const auto known = stringIndex_.constFind(text);
    if (known != stringIndex_.constEnd())
        return *known;
    const auto index = static_cast<quint32>(strings_.size());
    stringIndex_.insert(text, index);
    strings_ << text;
    return index;
}

void Workbook::addRow(const QStringList& cells) {
    for (int column = 0; column < columns_; ++column)
        cells_ << intern(column < cells.size() ? cells.at(column) : QString());
    ++rowCount_;
}

// Ceiling division with at least one sheet, so an empty table still gives a header-only sheet;
// with D data rows per sheet, D+1 rows give 2 sheets.
int Workbook::sheetCount() const { return std::max(1, (rowCount_ + kDataRowsPerSheet - 1) / kDataRowsPerSheet); }

int Workbook::rowsOnSheet(int sheet) const {
    // The header plus this sheet's share of data rows: D on a full sheet, the remainder on the
    // last.
    return 1 + std::min(kDataRowsPerSheet, rowCount_ - sheet * kDataRowsPerSheet);
}

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (int sheet = 0; sheet < sheetCount(); ++sheet)
        names << QStringLiteral("sheet%1").arg(sheet + 1);
    return names;
}

// Must equal the bytes sheetPiece writes for this sheet, because globals() derives the sheet
// offsets from it.
qsizetype Workbook::sheetSize(int sheet) const {
    return biff8::kBofSize + biff8::kDimensionsSize + qsizetype{rowsOnSheet(sheet)} * columns_ * biff8::kLabelSstSize
           + biff8::kWindow2Size + biff8::kEofSize;
}

QByteArray Workbook::globals() const {
    biff8::Bytes head;
    biff8::bof(head, biff8::Substream::Globals);
    biff8::codepage(head);
    biff8::window1(head);
    for (int i = 0; i < kDefaultFonts; ++i)
        biff8::font(head, fontName_, points_);
    biff8::font(head, fontName_, points_);
    for (int i = 0; i < kStyleFormats; ++i)
        biff8::styleXf(head);
    biff8::cellXf(head, 0, false);
    biff8::cellXf(head, kCellFontIndex, true);
    biff8::normalStyle(head);

    const QStringList names = sheetNames();
    // The sheet records sit between head and tail, so their sizes are summed to place the string
    // table before they are written.
    qsizetype sstPosition = head.size();
    for (const QString& name : names)
        sstPosition += biff8::boundSheetSize(name);
    // Counts every cell on every sheet, header cells included.
    quint32 references = 0;
    for (int sheet = 0; sheet < names.size(); ++sheet)
        references += static_cast<quint32>(rowsOnSheet(sheet) * columns_);
    biff8::Bytes tail;
    QList<biff8::StringPosition> buckets;
    biff8::sst(tail, strings_, references, static_cast<quint32>(sstPosition), buckets);
    biff8::extSst(tail, biff8::stringsPerBucket(strings_.size()), buckets);
    biff8::eof(tail);

    // Sheets follow the tail, and each sheet's offset is the previous offset plus that sheet's
    // predicted size.
    qsizetype sheetPosition = sstPosition + tail.size();
    for (int sheet = 0; sheet < names.size(); ++sheet) {
        biff8::boundSheet(head, static_cast<quint32>(sheetPosition), names.at(sheet));
        sheetPosition += sheetSize(sheet);
    }
    head.append(tail.data());
    return head.take();
}

int Workbook::sheetPiece(int sheet, int row, QByteArray& piece) const {
    biff8::Bytes out;
    out.reserve(kPieceSize + columns_ * biff8::kLabelSstSize);
    const int rows = rowsOnSheet(sheet);
    if (row == 0) {
        biff8::bof(out, biff8::Substream::Worksheet);
        biff8::dimensions(out, rows, columns_);
    }
    // Row r ≥ 1 of this sheet is data row sheet·D + r − 1.
    const qsizetype firstCell = qsizetype{sheet} * kDataRowsPerSheet * columns_;
    // The size check runs before each row, so a piece can exceed kPieceSize by one row, which the
    // reserve allows for.
    for (; row < rows && out.size() < kPieceSize; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const quint32 string = row == 0 ? header_.at(column) : cells_.at(firstCell + (row - 1) * columns_ + column);
            biff8::labelSst(out, row, column, kCellFormat, string);
        }
    }
    if (row == rows) {
        biff8::window2(out, sheet == 0);
        biff8::eof(out);
    }
    piece = out.take();
    return row;
}

QByteArray Workbook::Pieces::next() {
    QByteArray piece;
    if (complete_)
        return piece;
    if (sheet_ < 0) {
        piece = book_.globals();
        sheet_ = 0;
    } else if (sheet_ < book_.sheetCount()) {
        row_ = book_.sheetPiece(sheet_, row_, piece);
        if (row_ == book_.rowsOnSheet(sheet_)) {
            ++sheet_;
            row_ = 0;
        }
    } else {
        // After the padding, next() returns only empty pieces, which ends write()'s loop.
        complete_ = true;
        if (written_ < kMinStreamSize)
            piece = QByteArray(kMinStreamSize - written_, '\0');
    }
    written_ += piece.size();
    return piece;
}

// Returns false at the first piece the sink refuses, and true once the empty piece marks the end.
bool Workbook::write(const StreamSink& sink) const {
    Pieces pieces(*this);
    for (QByteArray piece = pieces.next(); !piece.isEmpty(); piece = pieces.next())
        if (!sink(piece))
            return false;
    return true;
}

}  // namespace lumeso::xls
