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

int charBytes(QChar c) {
    return c.unicode() < 0x80 ? 1 : 2;
}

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

QString toHalfWidthAlnum(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        const bool fullWidthAlnum = (u >= 0xFF10 && u <= 0xFF19) || (u >= 0xFF21 && u <= 0xFF3A) ||
                                    (u >= 0xFF41 && u <= 0xFF5A);
        if (fullWidthAlnum)
            c = QChar(char16_t(u - 0xFEE0));
    }
    return out;
}

QString toBoxLineBreaks(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString toStoredLineBreaks(const QString& boxText) {
    return toBoxLineBreaks(boxText).replace(u'\n', QStringLiteral("\r\n"));
}

}  // namespace lumeso::text
