#include "export/compound_file.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace lumeso::xls {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GsfPtr = std::unique_ptr<T, GObjectUnref>;

// A gsf output over the save file's descriptor; closing it closes only its own duplicate.
GsfPtr<GsfOutput> sinkOver(QSaveFile& file) {
    const int descriptor = ::dup(file.handle());
    if (descriptor < 0)
        return nullptr;
    FILE* stream = ::fdopen(descriptor, "wb");
    if (!stream) {
        ::close(descriptor);
        return nullptr;
    }
    return GsfPtr<GsfOutput>(gsf_output_stdio_new_FILE(file.fileName().toLocal8Bit().constData(), stream, FALSE));
}

// Closes the output and tells whether everything written to it arrived.
bool closed(GsfOutput* output) { return gsf_output_close(output) && !gsf_output_error(output); }

}  // namespace

CompoundFileWriter::CompoundFileWriter(const QString& path, const QString& streamName) : file_(path) {
    static std::once_flag initialised;
    std::call_once(initialised, gsf_init);
    if (!file_.open(QIODevice::WriteOnly))
        return;
    sink_ = sinkOver(file_).release();
    if (!sink_)
        return;
    storage_ = gsf_outfile_msole_new(sink_);
    stream_ = gsf_outfile_new_child(storage_, streamName.toUtf8().constData(), FALSE);
}

CompoundFileWriter::~CompoundFileWriter() {
    // The temporary file is removed with file_, uncommitted.
    close();
    if (sink_)
        g_object_unref(sink_);
}

bool CompoundFileWriter::write(const QByteArray& piece) {
    if (!stream_ || failed_)
        return false;
    failed_ = !gsf_output_write(
        stream_, static_cast<size_t>(piece.size()), reinterpret_cast<const guint8*>(piece.constData()));
    return !failed_;
}

bool CompoundFileWriter::close() {
    if (!stream_)
        return false;
    const bool streamClosed = closed(stream_);
    g_object_unref(stream_);
    stream_ = nullptr;
    // Closing the storage closes the sink under it as well.
    const bool storageClosed = closed(GSF_OUTPUT(storage_));
    g_object_unref(storage_);
    storage_ = nullptr;
    return streamClosed && storageClosed && !gsf_output_error(sink_);
}

FileError CompoundFileWriter::finish() {
    if (!stream_)
        return FileError::Create;
    const bool complete = close() && !failed_;
    if (!complete)
        return FileError::Write;
    return file_.commit() ? FileError::None : FileError::Replace;
}

FileError writeCompoundFile(const QString& path, const QString& streamName,
                            const std::function<bool(const StreamSink&)>& produce) {
    CompoundFileWriter writer(path, streamName);
    if (!writer.isOpen())
        return FileError::Create;
    // A producer that stops leaves the writer unfinished: no file is kept.
    if (!produce([&writer](const QByteArray& piece) { return writer.write(piece); }))
        return FileError::Write;
    return writer.finish();
}

}  // namespace lumeso::xls
