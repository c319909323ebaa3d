/*
 * Implements GBK conversion and byte counting with Qt's string codecs, plus the text normalizers
 * for spaces, full-width forms and line breaks. unencodable tests the whole text with a round trip
 * through the codec, and only when that fails does it test each character to name the ones GBK
 * cannot hold. Byte counts come from charBytes applied to each UTF-16 unit rather than from
 * encoding.
 */
#include "common/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

namespace lumeso::gbk {

QByteArray encode(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString decode(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

namespace {

// The encoder writes "?" for a character it cannot map without flagging an error, so a
// character is held when it reads back as itself.
bool encodes(const QString& text) { return decode(encode(text)) == text; }

// One string per character, a surrogate pair kept together.
QStringList characters(const QString& text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate at the very end has no partner and is taken alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out.append(text.mid(i, length));
        i += length;
    }
    return out;
}

}  // namespace

QString unencodable(const QString& text) {
    // Checking the whole text first keeps the common all-GBK case to a single round trip.
    if (encodes(text))
        return {};
    QStringList found;
    for (const QString& character : characters(text))
        if (!found.contains(character) && !encodes(character))
            found.append(character);
    return found.join(QString());
}

QString unencodableMessage(const QString& unencodableCharacters) {
    // The characters are joined with an ideographic comma, e.g. "²µ" becomes "²、µ".
    return QStringLiteral("含有GBK编码无法保存的字符：%1，请删去或改写后再试。")
        .arg(characters(unencodableCharacters).join(u'、'));
}

// The euro sign is GBK's single byte 0x80.
int charBytes(QChar c) { return c.unicode() < 0x80 || c == QChar(0x20AC) ? 1 : 2; }

qsizetype byteLength(const QString& text) {
    qsizetype n = 0;
    // Counting is per UTF-16 unit, so a character outside the BMP is two surrogate units of two
    // bytes each, 4 in all.
    for (QChar c : text)
        n += charBytes(c);
    return n;
}

QString leftBytes(const QString& text, qsizetype maxBytes) {
    qsizetype used = 0;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        const int w = charBytes(text.at(i));
        if (used + w > maxBytes)
            break;
        used += w;
    }
    // Never leave half of a surrogate pair behind.
    if (i > 0 && i < text.size() && text.at(i - 1).isHighSurrogate())
        --i;
    return text.left(i);
}

}  // namespace lumeso::gbk

namespace lumeso::text {

QString removeSpaces(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != QChar(0x3000))
            out.append(c);
    return out;
}

QString toHalfWidth(const QString& text) {
    constexpr char16_t kFirstFullWidth = 0xFF01;
    constexpr char16_t kLastFullWidth = 0xFF5E;
    constexpr char16_t kFullWidthOffset = 0xFEE0;
    constexpr char16_t kIdeographicSpace = 0x3000;
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= kFirstFullWidth && u <= kLastFullWidth)
            c = QChar(char16_t(u - kFullWidthOffset));
        else if (u == kIdeographicSpace)
            c = QChar(u' ');
    }
    return out;
}

// Taken by value so replace can work on the copy; a lone CR stays as it is.
QString toBoxLineBreaks(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString toStoredLineBreaks(const QString& boxText) {
    // Normalizing to LF first keeps existing CR LF pairs from being doubled into CR CR LF.
    return toBoxLineBreaks(boxText).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace lumeso::text
