#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes of DICOM PDUs and implicit VR little endian data sets, for crafting what a server
// sends.
namespace pdu {

inline QByteArray bytes(std::initializer_list<unsigned> values) {
    QByteArray result;
    for (const unsigned value : values)
        result.append(static_cast<char>(value & 0xff));
    return result;
}
inline QByteArray uint16(quint16 value) { return bytes({value, static_cast<unsigned>(value >> 8)}); }
inline QByteArray uint32(quint32 value) { return uint16(value & 0xffff) + uint16(static_cast<quint16>(value >> 16)); }
inline QByteArray uint32Big(quint32 value) { return bytes({value >> 24, value >> 16, value >> 8, value}); }
inline quint16 little16(const QByteArray& bytes, qsizetype at) {
    return static_cast<quint16>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

constexpr quint32 kUndefinedLength = 0xffffffffu;

// An implicit VR element; odd values are padded (UIDs and binary with NUL, texts with a
// space).
inline QByteArray element(quint16 group, quint16 element, QByteArray value, char padding = ' ') {
    if (value.size() % 2 != 0)
        value += padding;
    return uint16(group) + uint16(element) + uint32(static_cast<quint32>(value.size())) + value;
}
inline QByteArray tag(quint16 group, quint16 element, quint32 length) {
    return uint16(group) + uint16(element) + uint32(length);
}

// depth sequences nested in each other, each of undefined length holding one item of
// undefined length, as a data set.
inline QByteArray nestedSequences(int depth) {
    QByteArray opening = tag(0x0040, 0x0100, kUndefinedLength) + tag(0xfffe, 0xe000, kUndefinedLength);
    QByteArray closing = tag(0xfffe, 0xe00d, 0) + tag(0xfffe, 0xe0dd, 0);
    return opening.repeated(depth) + closing.repeated(depth);
}

// An association PDU item: type, reserved, two-byte length.
inline QByteArray item(unsigned char type, const QByteArray& value) {
    QByteArray bytes;
    bytes += static_cast<char>(type);
    bytes += '\0';
    bytes += static_cast<char>(value.size() >> 8);
    bytes += static_cast<char>(value.size() & 0xff);
    return bytes + value;
}

// One presentation data value: control 0x03 is the last fragment of a command, 0x02 of a
// data set.
inline QByteArray pdv(unsigned char context, unsigned char control, const QByteArray& data) {
    QByteArray bytes = uint32Big(static_cast<quint32>(data.size() + 2));
    bytes += static_cast<char>(context);
    bytes += static_cast<char>(control);
    return bytes + data;
}

inline QByteArray pdu(unsigned char type, const QByteArray& body) {
    QByteArray bytes;
    bytes += static_cast<char>(type);
    bytes += '\0';
    return bytes + uint32Big(static_cast<quint32>(body.size())) + body;
}

// A C-FIND response command for the worklist.
inline QByteArray findResponse(quint16 messageId, quint16 status, bool withDataSet) {
    QByteArray command;
    command += element(0x0000, 0x0002, QByteArrayLiteral("1.2.840.10008.5.1.4.31"), '\0');
    command += element(0x0000, 0x0100, uint16(0x8020));
    command += element(0x0000, 0x0120, uint16(messageId));
    command += element(0x0000, 0x0800, uint16(withDataSet ? 0x0000 : 0x0101));
    command += element(0x0000, 0x0900, uint16(status));
    return element(0x0000, 0x0000, uint32(static_cast<quint32>(command.size()))) + command;
}

}  // namespace pdu
