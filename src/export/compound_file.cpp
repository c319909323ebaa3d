#include "export/compound_file.h"

#include <QSaveFile>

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

FileError writeCompoundFile(const QString& path, const QString& streamName,
                            const std::function<bool(const StreamSink&)>& produce) {
    static std::once_flag initialised;
    std::call_once(initialised, gsf_init);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileError::Create;
    GsfPtr<GsfOutput> sink = sinkOver(file);
    if (!sink)
        return FileError::Create;
    bool complete = false;
    {
        GsfPtr<GsfOutfile> storage(gsf_outfile_msole_new(sink.get()));
        GsfPtr<GsfOutput> stream(gsf_outfile_new_child(storage.get(), streamName.toUtf8().constData(), FALSE));
        const bool produced = produce([&stream](const QByteArray& piece) {
            return gsf_output_write(
                stream.get(), static_cast<size_t>(piece.size()), reinterpret_cast<const guint8*>(piece.constData()));
        });
        const bool streamClosed = closed(stream.get());
        // Closing the storage closes the sink under it as well.
        complete = produced && streamClosed && closed(GSF_OUTPUT(storage.get())) && !gsf_output_error(sink.get());
    }
    if (!complete)
        return FileError::Write;
    return file.commit() ? FileError::None : FileError::Replace;
}

}  // namespace lumeso::xls
