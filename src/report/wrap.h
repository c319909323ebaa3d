#pragma once

#include <QByteArray>
#include <QString>

// The report breaks its long texts into lines of at most a number of GBK bytes, keeping
// words, double-byte characters and CR LF pairs whole, never ending a line with an opening
// mark such as "（" and never starting one with a closing mark such as "，".
namespace lumeso::report {

// The GBK bytes broken into lines joined by CR LF; a text of maxBytes bytes or fewer is
// returned unchanged. Every line keeps at least one character, so any width terminates.
QByteArray wrapBytes(const QByteArray& gbk, qsizetype maxBytes);

// The same on text: encoded to GBK, wrapped, decoded again.
QString wrapText(const QString& text, qsizetype maxBytes);

}  // namespace lumeso::report
