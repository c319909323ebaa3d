#include "report/wrap.h"

#include "common/gbk.h"

#include <array>

using namespace Qt::StringLiterals;

namespace lumeso::report {

namespace {

// GBK's lead bytes are 0x81 to 0xFE; 0x80 is the one-byte euro sign.
bool isLeadByte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

// Marks that must not end a line, and marks that must not start one.
const std::array<QByteArray, 5>& openingMarks() {
    static const std::array<QByteArray, 5> marks = {
        gbk::encode(u"《"_s), gbk::encode(u"（"_s), gbk::encode(u"“"_s), gbk::encode(u"〈"_s), gbk::encode(u"‘"_s)};
    return marks;
}

const std::array<QByteArray, 11>& closingMarks() {
    static const std::array<QByteArray, 11> marks = {gbk::encode(u"》"_s),
                                                     gbk::encode(u"）"_s),
                                                     gbk::encode(u"”"_s),
                                                     gbk::encode(u"〉"_s),
                                                     gbk::encode(u"，"_s),
                                                     gbk::encode(u"。"_s),
                                                     gbk::encode(u"？"_s),
                                                     gbk::encode(u"："_s),
                                                     gbk::encode(u"’"_s),
                                                     gbk::encode(u"；"_s),
                                                     gbk::encode(u"、"_s)};
    return marks;
}

template <std::size_t n>
bool isMarkAt(const QByteArray& bytes, qsizetype at, const std::array<QByteArray, n>& marks) {
    if (at < 0 || at + 2 > bytes.size())
        return false;
    const QByteArrayView pair(bytes.constData() + at, 2);
    for (const QByteArray& mark : marks)
        if (pair == mark)
            return true;
    return false;
}

bool isLineEndAt(const QByteArray& bytes, qsizetype at) {
    return at + 1 < bytes.size() && bytes.at(at) == '\r' && bytes.at(at + 1) == '\n';
}

qsizetype charLength(const QByteArray& bytes, qsizetype at) {
    return isLeadByte(bytes.at(at)) && at + 1 < bytes.size() ? 2 : 1;
}

// Where the last character before `end` starts, found by walking from the front so that a
// trail byte is never taken for a character of its own.
qsizetype lastCharStart(const QByteArray& bytes, qsizetype end) {
    qsizetype start = 0;
    for (qsizetype at = 0; at < end; at += charLength(bytes, at))
        start = at;
    return start;
}

// The length of the next line cut from the front of rest, which is longer than maxBytes.
qsizetype nextLineLength(const QByteArray& rest, qsizetype maxBytes) {
    qsizetype e = 0;
    qsizetype wordStart = 0;
    bool inWord = false;
    while (e < maxBytes) {
        const char byte = rest.at(e);
        if (isLeadByte(byte)) {
            if (e == maxBytes - 1)
                break;
            e += 2;
            inWord = false;
            wordStart = 0;
        } else if (byte == ' ') {
            inWord = false;
            wordStart = 0;
            ++e;
        } else if (isLineEndAt(rest, e)) {
            return e + 2;  // a hard line end keeps its CR LF and its last word
        } else {
            if (!inWord)
                wordStart = e;
            inWord = true;
            ++e;
        }
    }
    // A line exactly as long as the limit before a hard line end ends there, not one
    // empty line later.
    if (e == maxBytes && isLineEndAt(rest, e))
        return e + 2;
    if (e >= maxBytes) {
        e = maxBytes;
        if (wordStart > 0 && !isLeadByte(rest.at(maxBytes)))
            e = wordStart;
    }
    if (isMarkAt(rest, e - 2, openingMarks())) {
        if (e - 2 > 0)
            e -= 2;
    } else if (isMarkAt(rest, e, closingMarks())) {
        const qsizetype last = lastCharStart(rest, e);
        if (last > 0)
            e = last;
    }
    // A double-byte character at the front of a one-byte width still makes a line.
    return e > 0 ? e : charLength(rest, 0);
}

}  // namespace

QByteArray wrapBytes(const QByteArray& gbk, qsizetype maxBytes) {
    QByteArray result;
    QByteArray rest = gbk;
    while (rest.size() > maxBytes) {
        const qsizetype length = nextLineLength(rest, maxBytes);
        result.append(rest.left(length));
        if (!result.endsWith("\r\n"))
            result.append("\r\n");
        rest.remove(0, length);
    }
    result.append(rest);
    return result;
}

QString wrapText(const QString& text, qsizetype maxBytes) {
    return gbk::decode(wrapBytes(gbk::encode(text), maxBytes));
}

}  // namespace lumeso::report
