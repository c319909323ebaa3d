#pragma once

#include "dicom/dicom_settings.h"
#include "dicom/exam_package.h"
#include "dicom/outcome.h"
#include "dicom/worklist.h"

#include <QList>
#include <QStringList>

// Talking to the hospital's DICOM servers. Each call opens one association, does its work
// and releases it; every wait is bounded by the timeout. Calls block, so a window runs them
// on a worker thread. Failures come back in words: nothing listening, refused, timed out.
namespace lumeso::dicom {

struct Connection {
    Peer peer;
    QString callingAeTitle = QString::fromLatin1(kDefaultAeTitle);
    int timeoutSeconds = 10;
};

// C-ECHO.
Outcome<Done> echo(const Connection& connection);

// The scheduled ultrasound procedures of the query's station and day (Modality Worklist
// C-FIND), in the server's order.
Outcome<QList<WorklistItem>> queryWorklist(const Connection& connection, const WorklistQuery& query);

// C-STORE of the exam's picture as a Secondary Capture image (when it has one) and of its
// record report as an Encapsulated PDF, in one association. Returns the SOP instance UIDs
// the server took, picture first.
Outcome<QStringList> sendExam(const Connection& connection, const ExamPackage& package);

}  // namespace lumeso::dicom
