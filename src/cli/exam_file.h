#pragma once

#include "records/exam_store.h"

#include <QString>

#include <functional>

namespace lumeso::cli {

// The words for a database that could not be opened.
QString openFailure(records::OpenError error);

// Opens an exam file as the workstation does at login and runs the action on it, reading
// each page once. An old layout is refused rather than upgraded: that needs the user's consent.
int withStore(const QString& path, records::Access access, const std::function<int(records::ExamStore&)>& action);

// The same for one archived exam, found by its 项目索引.
int withExam(const QString& path, int index,
             const std::function<int(records::ExamStore&, const records::ExamRecord&)>& action);

}  // namespace lumeso::cli
