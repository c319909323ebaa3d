#pragma once

#include "common/gbk.h"
#include "support/file_helpers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

namespace lumeso::test {

inline QByteArray gbkLines(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += gbk::encode(line) + "\r\n";
    return bytes;
}

// Two organs share an identical entry line, and a value quotes a section header: a rename
// or move of one of them must leave the others byte for byte as they were.
inline const QStringList kFixture = {
    QStringLiteral("[肝脏]"),
    QStringLiteral("正常=肝脏正常★◎◆肝未见异常"),
    QStringLiteral("肝囊肿=囊肿★◎◆肝囊肿"),
    QStringLiteral("备注=见[胆囊]"),
    QStringLiteral("[胆囊]"),
    QStringLiteral("正常=肝脏正常★◎◆肝未见异常"),
    QStringLiteral("胆囊结石=结石★◎◆胆囊结石"),
    QStringLiteral("[胰腺]"),
    QStringLiteral("正常=胰腺正常★◎◆"),
};

}  // namespace lumeso::test
