#pragma once

#include "export/workbook.h"

#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>

typedef struct _GsfOutput GsfOutput;
typedef struct _GsfOutfile GsfOutfile;

// A compound document (OLE2 structured storage) holding one stream, as Excel 97–2003
// workbooks are stored.
namespace lumeso::xls {

enum class FileError {
    None,
    Create,   // the temporary file beside the target could not be made
    Write,    // writing it failed, or the producer stopped
    Replace,  // it could not be moved over the target
};

// The same written piece by piece, for a writer that works in steps. A writer destroyed
// before finish() leaves no file behind and an earlier file of that name as it was.
class CompoundFileWriter {
public:
    CompoundFileWriter(const QString& path, const QString& streamName);
    ~CompoundFileWriter();
    CompoundFileWriter(const CompoundFileWriter&) = delete;
    CompoundFileWriter& operator=(const CompoundFileWriter&) = delete;

    // False when the temporary file could not be made (FileError::Create).
    bool isOpen() const { return stream_ != nullptr; }
    bool write(const QByteArray& piece);
    // Completes the file and moves it over the target.
    FileError finish();

private:
    // Closes the stream and the storage; whether everything written arrived.
    bool close();

    QSaveFile file_;
    GsfOutput* sink_ = nullptr;
    GsfOutfile* storage_ = nullptr;
    GsfOutput* stream_ = nullptr;
    bool failed_ = false;
};

// Writes the file at path with the stream streamName, whose bytes the producer hands to the
// sink it is given. The file is written under a temporary name in the same folder and moved
// over path only when complete, so on any failure an earlier file of that name stays as it
// was and no partial file is left behind.
FileError writeCompoundFile(const QString& path, const QString& streamName,
                            const std::function<bool(const StreamSink&)>& produce);

}  // namespace lumeso::xls
