#pragma once

#include <QByteArray>
#include <QString>

// Text leaves the program as GBK (settings, templates, text files) and several rules count
// GBK bytes: a Chinese character is two bytes, an ASCII character one.
namespace lumeso::gbk {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Number of bytes the text takes in GBK. Characters GBK cannot encode count as one byte,
// as the encoder writes them as '?'.
qsizetype byteLength(const QString& text);

// The longest prefix of text that fits into maxBytes GBK bytes without splitting a
// double-byte character.
QString leftBytes(const QString& text, qsizetype maxBytes);

// The characters of text that GBK cannot hold (such as "²", "µ" or an emoji), each once, in
// the order they first appear; empty when all of it can be written as GBK.
QString unencodable(const QString& text);
// The refusal that names them: "含有GBK编码无法保存的字符：²、µ，请删去或改写后再试。"
QString unencodableMessage(const QString& characters);

// Bytes taken by one character (1 or 2; 4 for the rare four-byte GB18030 forms).
int charBytes(QChar c);

}  // namespace lumeso::gbk

namespace lumeso::text {

// User-typed names, doctors, ages, passwords and search words are kept with every space
// removed: ASCII spaces and the full-width space U+3000.
QString removeSpaces(const QString& text);

// Full-width ASCII forms (U+FF01-U+FF5E: letters, digits and punctuation) and the
// ideographic space become their ASCII characters; used for passwords.
QString toHalfWidth(const QString& text);

// Stored and generated texts break lines with CR LF; Qt's text boxes use a bare LF.
QString toBoxLineBreaks(QString text);
QString toStoredLineBreaks(const QString& boxText);

}  // namespace lumeso::text
