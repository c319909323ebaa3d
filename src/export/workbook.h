#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One table as an Excel 97–2003 workbook stream: a header row and data rows of text cells,
// every cell in one wrapping format. A table longer than a worksheet holds continues on the
// next sheet ("sheet2", "sheet3", …), which starts with the header row again.
namespace lumeso::xls {

// Receives the stream piece by piece; false stops the writing.
using StreamSink = std::function<bool(const QByteArray& piece)>;

class Workbook {
public:
    // The book's default font and the font of the cell format.
    Workbook(const QString& fontName, int points, const QStringList& header);

    // A row of texts; cells past the header's width are dropped, missing ones are empty.
    void addRow(const QStringList& cells);
    int rowCount() const { return rowCount_; }
    QStringList sheetNames() const;

    // The whole stream, sheets after the workbook globals, in pieces of a few ten kilobytes.
    bool write(const StreamSink& sink) const;

    // The same stream handed out one piece at a time, for a writer that works in steps.
    // The book must not change while its pieces are taken.
    class Pieces {
    public:
        explicit Pieces(const Workbook& book) : book_(book) {}
        // The next piece; empty once the stream is complete.
        QByteArray next();

    private:
        const Workbook& book_;
        int sheet_ = -1;  // -1 before the globals
        int row_ = 0;     // the next row of sheet_ to write
        qsizetype written_ = 0;
        bool complete_ = false;
    };

private:
    quint32 intern(const QString& text);
    int sheetCount() const;
    int rowsOnSheet(int sheet) const;
    qsizetype sheetSize(int sheet) const;
    QByteArray globals() const;
    // Rows from `row` on of the sheet until a piece is full or the sheet ends, with the
    // sheet's opening and closing records; returns the row after the last one written.
    int sheetPiece(int sheet, int row, QByteArray& piece) const;

    QString fontName_;
    int points_;
    int columns_;
    QHash<QString, quint32> stringIndex_;
    QStringList strings_;
    QList<quint32> header_;
    QList<quint32> cells_;  // row after row, columns_ each
    int rowCount_ = 0;
};

}  // namespace lumeso::xls
