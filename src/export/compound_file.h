#pragma once

#include "export/workbook.h"

#include <QString>

#include <functional>

// A compound document (OLE2 structured storage) holding one stream, as Excel 97–2003
// workbooks are stored.
namespace lumeso::xls {

enum class FileError {
    None,
    Create,   // the temporary file beside the target could not be made
    Write,    // writing it failed, or the producer stopped
    Replace,  // it could not be moved over the target
};

// Writes the file at path with the stream streamName, whose bytes the producer hands to the
// sink it is given. The file is written under a temporary name in the same folder and moved
// over path only when complete, so on any failure an earlier file of that name stays as it
// was and no partial file is left behind.
FileError writeCompoundFile(const QString& path, const QString& streamName,
                            const std::function<bool(const StreamSink&)>& produce);

}  // namespace lumeso::xls
