#pragma once

#include "records/write_result.h"

#include <QString>

// Moving a room's archive into the department's: each exam of the room's file is filed in
// the department's database under its own year and month, keeping its identity, its picture
// and its DICOM identity. An exam whose identity the department already has is skipped, so
// importing the same room again adds nothing; the room's file is only read.
namespace lumeso::records {

class ExamStore;

struct ImportResult {
    int imported = 0;
    int skipped = 0;  // already in the department's database
    WriteError error = WriteError::None;
    bool roomWithoutIdentities = false;  // the room's file keeps no identities yet: nothing was imported
};

// Works month by month, oldest first; each month is one transaction, so an import that
// stops half way keeps whole months and the next run adds the rest. Within its month an
// exam goes after the department's own, the room's in the order of their times.
ImportResult importRoom(const ExamStore& room, ExamStore& department);

}  // namespace lumeso::records
