#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Texts received from DICOM servers, decoded by the data set's Specific Character Set
// (0008,0005) where the toolkit cannot: ISO 2022 code extensions (GB2312 as ISO 2022 IR 58,
// JIS X 0208 as IR 87, KS X 1001 as IR 149, Latin-1 as IR 100, JIS X 0201) also when named
// as the only value, and the undeclared GB18030 that Chinese systems often send.
namespace lumeso::dicom {

// bytes decoded; characterSets are the values of (0008,0005), empty when it is absent.
// Escape sequences switch the sets and never reach the text; a value's delimiters (the
// backslash, and "^" and "=" in person names) return to the first set. Undeclared bytes
// are read as UTF-8 when valid, else as GB18030.
QString decodeText(const QByteArray& bytes, const QStringList& characterSets);

// A text taken from a server as the program keeps it: control characters (CR, LF, NUL,
// ESC, tab and the others below the space, and DEL) dropped, spaces at the ends trimmed,
// and at most 1,024 characters.
QString receivedText(const QString& text);

}  // namespace lumeso::dicom
