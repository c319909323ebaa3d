#pragma once

#include "ui/capture/capture_view.h"

#include <QSignalSpy>

namespace lumeso::ui::testing {

// The video starts in the background: returns once the source answered, with whether the
// video runs.
inline bool startVideoAndWait(CaptureView& view) {
    QSignalSpy answered(&view, &CaptureView::videoRunningChanged);
    view.startVideo();
    if (answered.isEmpty() && !answered.wait(8000))
        return false;
    return answered.last().first().toBool();
}

}  // namespace lumeso::ui::testing
