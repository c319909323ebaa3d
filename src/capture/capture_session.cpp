/*
 * Joins one window's video source to the capture region, the work canvases and the diagnosis image
 * slots. The constructor's connections route source signals into the running flag and the
 * session's own signals. Every change to the device size or the region ends in recompute, which
 * derives the canvases and hands the composed and half sizes to the slots. captureStill grabs a
 * frame, cuts it using the stored device size and canvases, saves it and appends its path to the
 * run's list.
 */
#include "capture/capture_session.h"

#include "capture/stills.h"

#include <QFile>

namespace lumeso::capture {

CaptureSession::CaptureSession(Places places, QSize diagnosisArea, QObject* parent)
    : QObject(parent), m_places(std::move(places)), m_diagnosisArea(diagnosisArea) {
    connect(&m_source, &VideoSource::frameArrived, this, &CaptureSession::frameArrived);
    connect(&m_source, &VideoSource::failed, this, &CaptureSession::onSourceFailed);
    connect(&m_source, &VideoSource::started, this, [this] { onStartFinished(true); });
    connect(&m_source, &VideoSource::startFailed, this, [this] { onStartFinished(false); });
    // Gives the canvases and the slot sizes valid values from the label-sized defaults before any
    // video starts.
    recompute();
}

void CaptureSession::startVideo(const QString& source, const VideoFormat& format) {
    m_running = false;
    // A source that cannot be opened reports failure synchronously here, so videoStartFailed is
    // emitted before startVideo returns.
    if (!m_source.open(source, format))
        onStartFinished(false);
}

void CaptureSession::onStartFinished(bool running) {
    m_running = running;
    // Must come after the flag is set: refreshDeviceSize only grabs a frame while running, so a
    // failed start falls back to the label size.
    refreshDeviceSize();
    if (running)
        emit videoStarted();
    else
        emit videoStartFailed();
}

bool CaptureSession::stopVideo() {
    // A start still in progress also counts, so it can be cancelled.
    if (!m_running && !m_source.starting())
        return false;
    m_source.stop();
    m_running = false;
    return true;
}

void CaptureSession::setCaptureCardMode(bool captureCard) {
    m_captureCard = captureCard;
    refreshDeviceSize();
}

void CaptureSession::setRegion(const QRect& region) {
    m_region = region;
    recompute();
}

void CaptureSession::refreshDeviceSize() {
    // Reset first, so screen mode, a stopped video and a null grab all end with the label size.
    m_deviceSize = kVideoLabelSize;
    if (m_running && m_captureCard) {
        // Grabbing here also overwrites the temporary bitmap.
        const QImage frame = grabFrame();
        if (!frame.isNull())
            m_deviceSize = frame.size();
    }
    recompute();
}

QImage CaptureSession::preview() const {
    const QImage frame = m_source.latestFrame();
    return frame.isNull() ? frame : previewPicture(frame);
}

QImage CaptureSession::grabFrame() {
    // In screen mode the frame is the label-sized preview, which matches the label-sized device
    // size used then.
    const QImage frame = m_captureCard ? m_source.latestFrame() : preview();
    if (!frame.isNull())
        writeBmp(frame, m_places.tempBitmap);
    return frame;
}

CaptureSession::Still CaptureSession::captureStill(const QDateTime& when) {
    if (!m_running)
        return {};
    const QImage frame = grabFrame();
    if (frame.isNull())
        return {};
    const QImage still = cutStill(frame, m_deviceSize, m_region, m_canvases.cut);
    const SavedStill saved = saveStill(still, m_places.stillFolder, when);
    if (saved.path.isEmpty())
        return {{}, saved.error, still};
    m_captured.append(saved.path);
    return {saved.path, {}, still};
}

void CaptureSession::removeCaptured(int index, bool deleteFile) {
    if (index < 0 || index >= m_captured.size())
        return;
    if (deleteFile)
        QFile::remove(m_captured.at(index));
    m_captured.removeAt(index);
}

void CaptureSession::clearCaptured(bool deleteFiles) {
    if (deleteFiles)
        for (const QString& path : std::as_const(m_captured))
            QFile::remove(path);
    m_captured.clear();
}

void CaptureSession::recompute() {
    m_canvases = workCanvases(m_deviceSize, m_region, m_diagnosisArea);
    m_images.setCanvasSizes(m_canvases.composed, m_canvases.half);
}

void CaptureSession::onSourceFailed() {
    // A loss ends in videoLost, not videoStartFailed, and the device size is left as it was.
    m_running = false;
    emit videoLost();
}

}  // namespace lumeso::capture
