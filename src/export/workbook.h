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

private:
    quint32 intern(const QString& text);
    int sheetCount() const;
    int rowsOnSheet(int sheet) const;
    qsizetype sheetSize(int sheet) const;
    QByteArray globals() const;
    bool writeSheet(int sheet, const StreamSink& sink) const;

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
