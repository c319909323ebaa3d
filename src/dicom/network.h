#pragma once

#include "dicom/cancellation.h"
#include "dicom/dicom_settings.h"
#include "dicom/exam_package.h"
#include "dicom/link_failure.h"
#include "dicom/outcome.h"
#include "dicom/worklist.h"

#include <QList>
#include <QStringList>

#include <memory>

// Talking to the hospital's DICOM servers. Each call opens one association, does its work
// and releases it, all within one deadline: the connection's timeout, counted from the
// start of the call. What a server sends is checked before it is parsed (size and nesting),
// so no answer can exhaust memory or the stack. Calls block, so a window runs them on a
// worker thread and cancels them when it closes. Failures come back in words that say what
// to do (see link_failure.h).
namespace lumeso::dicom {

struct Connection {
    Peer peer;
    QString callingAeTitle = QString::fromLatin1(kDefaultAeTitle);
    int timeoutSeconds = 10;
    ServerRole role = ServerRole::Any;
    std::shared_ptr<Cancellation> cancellation = nullptr;  // none: the call cannot be cancelled
};

// The most worklist items one query keeps; the query is cancelled beyond them.
inline constexpr int kMaxWorklistItems = 1000;

// C-ECHO.
Outcome<Done> echo(const Connection& connection);

// The scheduled ultrasound procedures of the query's station and day (Modality Worklist
// C-FIND), by scheduled time.
Outcome<Worklist> queryWorklist(const Connection& connection, const WorklistQuery& query);

// C-STORE of the exam's picture as a Secondary Capture image (when it has one) and of its
// record report as an Encapsulated PDF, in one association. Returns the SOP instance UIDs
// the server took, picture first.
Outcome<QStringList> sendExam(const Connection& connection, const ExamPackage& package);

}  // namespace lumeso::dicom
