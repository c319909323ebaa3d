/*
 * Small file helpers for tests; u() turns UTF-8 literals into QString.
 */
#pragma once

#include <QFile>
#include <QString>
#include <QtTest>

// Small file helpers shared by the tests.
namespace lumeso::test {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed open fails the test and returns from this helper only.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

}  // namespace lumeso::test
