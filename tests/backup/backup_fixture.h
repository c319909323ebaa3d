#pragma once

#include "backup/backup_files.h"
#include "records/exam_store.h"
#include "records/schema.h"

#include <QDir>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

// An exam database with exams and pictures in a temporary folder, and a backup folder beside it.
struct BackupFixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("检查.edb"));
    QString folder = dir.filePath(QStringLiteral("备份"));
    lumeso::records::ExamStore store;

    // Noise does not compress: each picture is some 100 KB of JPEG, so a backup takes many steps.
    static QImage noisyPicture(quint32 seed) {
        QImage picture(458, 343, QImage::Format_RGB32);
        QRandomGenerator random(seed);
        for (int y = 0; y < picture.height(); ++y)
            random.fillRange(reinterpret_cast<quint32*>(picture.scanLine(y)), picture.width());
        return picture;
    }

    bool archive(int number, bool withPicture = false) {
        lumeso::records::ExamForm exam;
        exam.date = QDateTime(QDate(2026, 1 + number % 12, 1 + number % 28), QTime(9, number % 60));
        exam.name = QStringLiteral("病人%1").arg(number);
        exam.sex = QStringLiteral("女");
        exam.description = QStringLiteral("肝脏大小形态正常，包膜光滑。第%1例。").arg(number);
        if (withPicture)
            exam.picture = noisyPicture(quint32(number));
        return bool(store.archive(exam));
    }

    // Creates and opens the database with that many exams, every one with a picture when asked.
    bool fill(int exams, bool withPictures = false) {
        using namespace lumeso::records;
        if (ExamStore::create(path, ExistingFile::Keep) != CreateResult::Created || store.open(path) != OpenError::None
            || !QDir().mkpath(folder))
            return false;
        for (int number = 0; number < exams; ++number)
            if (!archive(number, withPictures))
                return false;
        return true;
    }

    // The folder's file names, sorted.
    static QStringList filesIn(const QString& folder) {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};
