#pragma once

#include "records/exam_store.h"
#include "support/postgres_server.h"

#include <QString>

namespace lumeso::test {

// A new database on the test server holding the exam tables, as the department's administrator
// makes it: its address, empty when that failed.
inline QString newExamDatabase(PostgresServer& server, const QString& name) {
    records::OpenError error = records::OpenError::None;
    const QString uri = server.uri(name);
    return server.createDatabase(name)
                   && records::ExamStore::createOnServer(uri, {}, error) == records::CreateResult::Created
               ? uri
               : QString();
}

}  // namespace lumeso::test
