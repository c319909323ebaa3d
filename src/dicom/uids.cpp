/*
 * Turns a random UUID into a DICOM UID under the 2.25 root by writing its 128 bits as one decimal
 * number.
 */
#include "dicom/uids.h"

#include <QUuid>

#include <algorithm>
#include <array>

namespace lumeso::dicom {

QString newUid() {
    const QByteArray bytes = QUuid::createUuid().toRfc4122();
    std::array<quint8, 16> number{};
    std::copy(bytes.begin(), bytes.end(), number.begin());
    // Repeated division of the big-endian 128-bit number by ten gives its decimal digits.
    QString digits;
    while (std::any_of(number.begin(), number.end(), [](quint8 b) { return b != 0; })) {
        unsigned remainder = 0;
        for (quint8& byte : number) {
            // Long division of the big-endian byte array by ten: the remainder carries into the
            // next byte, so bytes {0x01, 0x00} (256) become {0x00, 0x19} (25) with remainder 6.
            const unsigned value = (remainder << 8) | byte;
            byte = static_cast<quint8>(value / 10);
            remainder = value % 10;
        }
        digits.prepend(QChar(u'0' + remainder));
    }
    return QStringLiteral("2.25.") + (digits.isEmpty() ? QStringLiteral("0") : digits);
}

}  // namespace lumeso::dicom
