/*
 * Encodes a QImage as JPEG bytes. encode converts the image to packed 8-bit RGB, compress runs
 * libjpeg into a buffer that libjpeg allocates, and encode copies that buffer into a QByteArray
 * and then frees it, whether or not compression finished.
 */
#include "records/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace lumeso::records::jpeg {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// Jumps back to the setjmp in compress, which holds the jump buffer inside the same ErrorManager
// that libjpeg reaches through info->err.
void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }

// Runs the compression into memory; kept free of C++ objects with destructors because a
// libjpeg error leaves it by longjmp.
bool compress(const QImage& rgb, int quality, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    // Nonzero only when onError jumps back here: the compressor is destroyed and false is
    // returned.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = static_cast<JDIMENSION>(rgb.width());
    info.image_height = static_cast<JDIMENSION>(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Format_RGB888 rows hold three bytes per pixel in R, G, B order, matching
        // input_components and JCS_RGB. libjpeg only reads the line.
        auto* line = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

QByteArray encode(const QImage& image, int quality) {
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = compress(rgb, quality, &buffer, &size);
    QByteArray bytes;
    if (done)
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // jpeg_mem_dest allocates the output with malloc. It is freed even after a failed compress,
    // and it is still null when the failure came first.
    std::free(buffer);
    return bytes;
}

}  // namespace lumeso::records::jpeg
