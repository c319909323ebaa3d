#pragma once

#include "records/exam.h"
#include "records/schema.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <initializer_list>

// Exams as the form files them, for the tests that fill a database.

// An exam at that wall-clock time ("yyyy-MM-dd HH:mm:ss") of that name and sex; every other
// field empty.
inline lumeso::records::ExamForm examOn(const QString& when, const QString& name,
                                        const QString& sex = QStringLiteral("男")) {
    lumeso::records::ExamForm exam;
    exam.date = lumeso::records::wallClockFromText(when);
    exam.name = name;
    exam.sex = sex;
    return exam;
}

// 赵六's exam of 9 July 2024, 10:00: aged 33 岁, 住院号 A1024, from 妇科, with a finding, an
// impression and the examining doctor; no picture.
inline lumeso::records::ExamForm sampleExam() {
    lumeso::records::ExamForm exam;
    exam.date = QDateTime(QDate(2024, 7, 9), QTime(10, 0));
    exam.name = QStringLiteral("赵六");
    exam.sex = QStringLiteral("女");
    exam.age = QStringLiteral("33");
    exam.ageUnit = QStringLiteral("岁");
    exam.addressLabel = QStringLiteral("住院号");
    exam.address = QStringLiteral("A1024");
    exam.department = QStringLiteral("妇科");
    exam.description = QStringLiteral("子宫大小正常。");
    exam.conclusion = QStringLiteral("子宫未见异常");
    exam.examiningDoctor = QStringLiteral("钱医生");
    return exam;
}

// Exams given by their texts, archived in the order given.
struct ExamTexts {
    const char* when;
    const char* name;
    const char* sex;
    const char* description;
    const char* conclusion;
    const char* remarks = "";
    const char* requestingDoctor = "";
};

template <typename Store>
bool archiveExams(Store& store, std::initializer_list<ExamTexts> exams) {
    for (const ExamTexts& e : exams) {
        lumeso::records::ExamForm exam =
            examOn(QString::fromUtf8(e.when), QString::fromUtf8(e.name), QString::fromUtf8(e.sex));
        exam.description = QString::fromUtf8(e.description);
        exam.conclusion = QString::fromUtf8(e.conclusion);
        exam.remarks = QString::fromUtf8(e.remarks);
        exam.requestingDoctor = QString::fromUtf8(e.requestingDoctor);
        if (!store.archive(exam))
            return false;
    }
    return true;
}
