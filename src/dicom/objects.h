#pragma once

#include "dicom/exam_package.h"
#include "dicom/worklist.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdatset.h>

#include <QImage>

#include <memory>

// The DICOM data sets the workstation sends and reads; only the network code uses them.
namespace lumeso::dicom::objects {

// The exam's picture as a Secondary Capture image (RGB, 8 bits).
std::unique_ptr<DcmDataset> imageObject(const ExamPackage& package, const QImage& picture);
// The record report as an Encapsulated PDF document.
std::unique_ptr<DcmDataset> reportObject(const ExamPackage& package, const QByteArray& pdf);

// The Modality Worklist query for ultrasound procedures of a station on a day.
std::unique_ptr<DcmDataset> worklistQuery(const WorklistQuery& query);
// One answer of that query; its texts decoded by its character set (see character_sets.h)
// and cleaned of control characters.
WorklistItem worklistItem(DcmDataset& answer, const QDate& scheduledDay);

}  // namespace lumeso::dicom::objects
