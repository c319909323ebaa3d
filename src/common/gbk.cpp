#include "common/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace lumeso::gbk {

QByteArray encode(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

QString decode(const QByteArray& bytes) {
    QStringDecoder decoder("GBK");
    return decoder.decode(bytes);
}

// The euro sign is GBK's single byte 0x80.
int charBytes(QChar c) { return c.unicode() < 0x80 || c == QChar(0x20AC) ? 1 : 2; }

qsizetype byteLength(const QString& text) {
    qsizetype n = 0;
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

QString toBoxLineBreaks(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QString toStoredLineBreaks(const QString& boxText) {
    return toBoxLineBreaks(boxText).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace lumeso::text
