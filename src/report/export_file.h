#pragma once

#include <QByteArray>
#include <QString>

#include "report/report_data.h"

// Report files written to the desktop: the patient's name followed by the first free number.
namespace lumeso::report {

// The name as a plain file name: blanks removed, path separators and the characters a
// desktop file name cannot hold replaced by "_", cut so that name, number and extension fit
// in a file name.
QString safeFileStem(const QString& name);

// The path folder/stem + n + extension (extension with its dot) for the smallest n from 1
// that names no file yet; always inside folder.
QString nextFreeFile(const QString& folder, const QString& name, const QString& extension);

// Writes the bytes to the first free name and returns its path; empty when nothing could be
// written (a file half written is removed, an existing file is never replaced).
QString writeToFreeFile(const QString& folder, const QString& name, const QString& extension, const QByteArray& bytes);

// The exported report image (JPEG, quality 100) or the page as PDF, written under the
// patient's name; the path written, or empty when the write failed.
QString exportImage(const QString& folder, const ReportData& data);
QString exportPdf(const QString& folder, const ReportData& data);

}  // namespace lumeso::report
