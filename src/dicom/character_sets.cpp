#include "dicom/character_sets.h"

#include <QStringDecoder>

#include <optional>

namespace lumeso::dicom {

namespace {

constexpr char kEscape = '\x1b';
constexpr qsizetype kMaxReceivedLength = 1024;

// A graphic character set as ISO 2022 designates it.
enum class CharacterSet {
    Ascii,
    Latin1,       // ISO 2022 IR 100, in G1
    JisRoman,     // ISO 2022 IR 14, in G0: read as ASCII
    JisKatakana,  // ISO 2022 IR 13, in G1
    Jis0208,      // ISO 2022 IR 87, two bytes in G0
    Jis0212,      // ISO 2022 IR 159, two bytes in G0
    Gb2312,       // ISO 2022 IR 58, two bytes in G1
    Ksc5601,      // ISO 2022 IR 149, two bytes in G1
    Undeclared,   // no set named for the high bytes: guessed
};

struct Designation {
    const char* escape;  // the bytes after ESC
    bool g1;             // designates G1 (the high half) rather than G0
    CharacterSet set;
};

const Designation kDesignations[] = {
    {"(B", false, CharacterSet::Ascii},
    {"(J", false, CharacterSet::JisRoman},
    {"$B", false, CharacterSet::Jis0208},
    {"$(D", false, CharacterSet::Jis0212},
    {"-A", true, CharacterSet::Latin1},
    {")I", true, CharacterSet::JisKatakana},
    {"$)A", true, CharacterSet::Gb2312},
    {"$)C", true, CharacterSet::Ksc5601},
};

// The G1 set a Specific Character Set term starts with, none for the terms that only name
// ASCII and for those the toolkit decodes on its own.
std::optional<CharacterSet> initialG1(const QString& term) {
    const QString name = term.trimmed().toUpper();
    if (name.endsWith(QLatin1String("IR 100")))
        return CharacterSet::Latin1;
    if (name.endsWith(QLatin1String("IR 13")))
        return CharacterSet::JisKatakana;
    if (name.endsWith(QLatin1String("IR 58")) || name == QLatin1String("GB2312"))
        return CharacterSet::Gb2312;
    if (name.endsWith(QLatin1String("IR 149")))
        return CharacterSet::Ksc5601;
    return std::nullopt;
}

QString decodeWith(const char* codec, const QByteArray& bytes) { return QStringDecoder(codec).decode(bytes); }

QString guessed(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeWith("GB18030", bytes);
    return text;
}

// Decodes runs of bytes in one set at a time.
class Iso2022Reader {
public:
    Iso2022Reader(CharacterSet g1) : initialG1_(g1), g1_(g1) {}

    QString read(const QByteArray& bytes) {
        qsizetype i = 0;
        while (i < bytes.size()) {
            const char byte = bytes.at(i);
            if (byte == kEscape) {
                i = designate(bytes, i);
                continue;
            }
            const bool high = (static_cast<unsigned char>(byte) & 0x80) != 0;
            if (!high && isTwoByte(g0_)) {
                run(g0_).append(byte);
                ++i;
                continue;
            }
            if (high)
                run(g1_).append(byte);
            else
                run(CharacterSet::Ascii).append(byte);
            // Delimiters return to the first character sets.
            if (!high
                && (byte == '\\' || byte == '^' || byte == '=' || byte == '\r' || byte == '\n' || byte == '\t'
                    || byte == '\f')) {
                g0_ = CharacterSet::Ascii;
                g1_ = initialG1_;
            }
            ++i;
        }
        flush();
        return text_;
    }

private:
    static bool isTwoByte(CharacterSet set) { return set == CharacterSet::Jis0208 || set == CharacterSet::Jis0212; }

    qsizetype designate(const QByteArray& bytes, qsizetype at) {
        for (const Designation& designation : kDesignations) {
            const QByteArray escape(designation.escape);
            if (bytes.mid(at + 1, escape.size()) == escape) {
                (designation.g1 ? g1_ : g0_) = designation.set;
                return at + 1 + escape.size();
            }
        }
        return at + 1;  // an escape sequence not known: the ESC alone is dropped
    }

    QByteArray& run(CharacterSet set) {
        if (set != runSet_) {
            flush();
            runSet_ = set;
        }
        return pending_;
    }

    void flush() {
        if (pending_.isEmpty())
            return;
        text_ += decodeRun(runSet_, pending_);
        pending_.clear();
    }

    static QString decodeRun(CharacterSet set, const QByteArray& bytes) {
        switch (set) {
        case CharacterSet::Ascii:
        case CharacterSet::JisRoman:
            return QString::fromLatin1(bytes);
        case CharacterSet::Latin1:
            return QString::fromLatin1(bytes);
        case CharacterSet::JisKatakana:
            return decodeWith("Shift_JIS", bytes);
        case CharacterSet::Jis0208: {
            // Seven-bit JIS X 0208 is EUC-JP with the high bits cleared.
            QByteArray euc = bytes;
            for (char& c : euc)
                c = static_cast<char>(c | 0x80);
            return decodeWith("EUC-JP", euc);
        }
        case CharacterSet::Jis0212: {
            QByteArray euc;
            for (const char c : bytes) {
                if (euc.size() % 3 == 0)
                    euc.append('\x8f');
                euc.append(static_cast<char>(c | 0x80));
            }
            return decodeWith("EUC-JP", euc);
        }
        case CharacterSet::Gb2312:
            return decodeWith("GB18030", bytes);
        case CharacterSet::Ksc5601:
            return decodeWith("EUC-KR", bytes);
        case CharacterSet::Undeclared:
            break;
        }
        return guessed(bytes);
    }

    CharacterSet initialG1_;
    CharacterSet g0_ = CharacterSet::Ascii;
    CharacterSet g1_;
    CharacterSet runSet_ = CharacterSet::Ascii;
    QByteArray pending_;
    QString text_;
};

}  // namespace

QString decodeText(const QByteArray& bytes, const QStringList& characterSets) {
    const bool codeExtensions = bytes.contains(kEscape);
    const std::optional<CharacterSet> g1 = initialG1(characterSets.value(0));
    if (!codeExtensions && !g1)
        return guessed(bytes);
    return Iso2022Reader(g1.value_or(CharacterSet::Undeclared)).read(bytes);
}

QString receivedText(const QString& text) {
    QString kept;
    kept.reserve(std::min(text.size(), kMaxReceivedLength));
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            kept.append(c);
    }
    return kept.trimmed().left(kMaxReceivedLength);
}

}  // namespace lumeso::dicom
