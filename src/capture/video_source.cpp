/*
 * Builds and runs a GStreamer pipeline for a capture device or a test pattern, and turns each
 * decoded frame into an RGB QImage. The private Pipeline struct holds the GStreamer objects, the
 * latest frame and the first error under one mutex. Its appsink callback and bus sync handler run
 * on streaming threads and reach the VideoSource only through queued calls that carry the Pipeline
 * pointer, so each receiver compares that pointer with the current pipeline before acting. open()
 * returns at once and arms a five-second single-shot timer, which onFirstFrame or giveUpStarting
 * then ends; start() calls open() and blocks on the condition variable instead. stop() destroys
 * the pipeline.
 */
#include "capture/video_source.h"

#include "capture/capture_texts.h"

#include <QFile>
#include <QMetaObject>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lumeso::capture {

namespace {

// How long a source may take to deliver its first frame.
constexpr auto kFirstFrameTimeout = std::chrono::seconds(5);
// Size used when no valid format is asked for, and the first entry of testSignalFormats().
constexpr QSize kTestSignalSize{720, 576};

// gst_init runs once per process however many sources are constructed; call_once makes any
// concurrent construction wait for that single initialisation.
void initialiseGStreamer() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// Returns null when the factory is not installed; callers pass the null on to chain(), which then
// reports failure.
GstElement* makeElement(const char* factory) { return gst_element_factory_make(factory, nullptr); }

// The caps text is parsed into GstCaps and set on the filter, which keeps its own reference, so
// the parsed caps are released here.
GstElement* capsFilter(const QString& caps) {
    GstElement* filter = makeElement("capsfilter");
    if (!filter)
        return nullptr;
    GstCaps* parsed = gst_caps_from_string(caps.toUtf8().constData());
    g_object_set(filter, "caps", parsed, nullptr);
    gst_caps_unref(parsed);
    return filter;
}

// Builds caps text such as "video/x-raw,width=640,height=480"; callers append further fields such
// as the framerate.
QString sizeCaps(const char* media, QSize size) {
    return QStringLiteral("%1,width=%2,height=%3").arg(QLatin1String(media)).arg(size.width()).arg(size.height());
}

}  // namespace

// The GStreamer side: owned by the source, touched by the streaming threads only through
// the frame callback and the bus handler, both of which take the lock.
struct VideoSource::Pipeline {
    // The object that receives the queued calls; it is set before any callback is registered.
    VideoSource* owner = nullptr;
    GstElement* pipeline = nullptr;
    // Guards latest and error, which the streaming threads write and the owner's thread reads.
    mutable std::mutex lock;
    std::condition_variable changed;
    QImage latest;
    QString error;
    // Cleared by stop(), by a failed state change and by the first error or end-of-stream; because
    // the bus handler uses exchange, at most one onFailure is queued per pipeline.
    std::atomic<bool> playing{false};
    // exchange(true) lets only the first sample queue onFirstFrame.
    std::atomic<bool> firstFrameSeen{false};

    // Setting the state to NULL first stops streaming before the sync handler is removed and the
    // pipeline's reference is dropped.
    ~Pipeline() {
        if (!pipeline)
            return;
        gst_element_set_state(pipeline, GST_STATE_NULL);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
        gst_object_unref(bus);
        gst_object_unref(pipeline);
    }

    // Adds the elements (the pipeline owns them from then on) and links them in order;
    // false when one of them is missing or does not fit the next.
    bool chain(std::initializer_list<GstElement*> elements) {
        // Every non-null element is added even when one is missing, so the pipeline releases all
        // of them; linking starts only when all are present and stops at the first pair that
        // fails. Example: {a, null, c} adds a and c, links nothing, and returns false.
        bool complete = true;
        for (GstElement* element : elements) {
            if (element)
                gst_bin_add(GST_BIN(pipeline), element);
            else
                complete = false;
        }
        for (auto it = elements.begin(); complete && it + 1 != elements.end(); ++it)
            complete = gst_element_link(*it, *(it + 1));
        return complete;
    }

    // Called on a streaming thread for each sample. The mapped plane is copied into an owned
    // QImage before unmapping, because the mapped memory belongs to the buffer; a sample whose
    // caps or mapping fail yields a null image and is skipped.
    static GstFlowReturn onSample(GstAppSink* sink, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        if (!sample)
            return GST_FLOW_OK;
        GstVideoInfo info;
        GstVideoFrame frame;
        QImage image;
        if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample))
            && gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
            // Rows are padded to four bytes: the stride, not the width, steps through them.
            image = QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                           GST_VIDEO_FRAME_WIDTH(&frame),
                           GST_VIDEO_FRAME_HEIGHT(&frame),
                           GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0),
                           QImage::Format_RGB888)
                        .copy();
            gst_video_frame_unmap(&frame);
        }
        gst_sample_unref(sample);
        // Returning OK rather than an error keeps the pipeline running past a sample that could
        // not be mapped.
        if (image.isNull())
            return GST_FLOW_OK;
        {
            std::lock_guard guard(self->lock);
            self->latest = std::move(image);
        }
        // Wakes start(), which waits for the first frame or an error.
        self->changed.notify_all();
        VideoSource* owner = self->owner;
        // The queued lambda carries self only so that onFirstFrame can ignore a pipeline that has
        // since been replaced.
        if (!self->firstFrameSeen.exchange(true))
            QMetaObject::invokeMethod(
                owner, [owner, self] { owner->onFirstFrame(self); }, Qt::QueuedConnection);
        // m_notifyPending coalesces frames: while one frameArrived is queued, later samples only
        // replace latest. The flag is cleared on the owner's thread just before emitting, so the
        // next sample can queue again. No notifications are queued once playing is cleared.
        if (self->playing && !owner->m_notifyPending.exchange(true)) {
            QMetaObject::invokeMethod(
                owner,
                [owner] {
                    owner->m_notifyPending = false;
                    emit owner->frameArrived();
                },
                Qt::QueuedConnection);
        }
        return GST_FLOW_OK;
    }

    // Runs on whichever thread posts the message. Every message is dropped here, so none reaches
    // an asynchronous bus watch. Only error and end-of-stream are acted on: the first text is
    // kept, waiters are woken, and onFailure is queued only by the message that clears playing
    // first.
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data) {
        auto* self = static_cast<Pipeline*>(data);
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR || GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            QString text = QStringLiteral("视频源已结束");
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                // An error without a GError gives an empty text; error then stays empty, a later
                // message can still fill it, and the readers fall back to their fixed message.
                text = QString::fromUtf8(error ? error->message : "");
                g_clear_error(&error);
            }
            {
                std::lock_guard guard(self->lock);
                if (self->error.isEmpty())
                    self->error = text;
            }
            self->changed.notify_all();
            if (self->playing.exchange(false))
                QMetaObject::invokeMethod(
                    self->owner, [owner = self->owner, self] { owner->onFailure(self); }, Qt::QueuedConnection);
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }
};

// The deadline timer is single-shot and armed by open(); its timeout abandons a start that
// produced no frame.
VideoSource::VideoSource(QObject* parent) : QObject(parent) {
    initialiseGStreamer();
    m_startDeadline.setSingleShot(true);
    connect(&m_startDeadline, &QTimer::timeout, this, &VideoSource::giveUpStarting);
}

VideoSource::~VideoSource() = default;

// The empty fourcc marks these as test-signal formats; open() uses only their size.
QList<VideoFormat> VideoSource::testSignalFormats() {
    const QString rgb = QStringLiteral("RGB");
    return {{{}, rgb, kTestSignalSize},
            {{}, rgb, QSize(640, 480)},
            {{}, rgb, QSize(800, 600)},
            {{}, rgb, QSize(1024, 768)}};
}

bool VideoSource::open(const QString& source, const VideoFormat& format) {
    // stop() runs first, so each call replaces any earlier pipeline; m_error is cleared so that a
    // success leaves it empty.
    stop();
    m_error.clear();
    m_testSignal = source == texts::kTestSignal;
    QString device = source;
    // An empty source picks the first listed capture device; the test-signal key skips every
    // device check.
    if (!m_testSignal && device.isEmpty()) {
        const QList<CaptureDevice> devices = captureDevices();
        if (devices.isEmpty()) {
            m_error = QStringLiteral("没有找到视频设备");
            return false;
        }
        device = devices.first().path;
    }
    if (!m_testSignal && !isCaptureDevice(device)) {
        m_error = QStringLiteral("没有这个视频设备：%1").arg(source);
        return false;
    }

    // The pipeline lives in a local unique_ptr, so every early return frees it; it moves into
    // m_pipeline only after PLAYING is accepted.
    auto pipeline = std::make_unique<Pipeline>();
    pipeline->owner = this;
    pipeline->pipeline = gst_pipeline_new("capture");
    GstElement* sink = makeElement("appsink");
    // The shared tail converts whatever arrives into packed RGB, the format onSample maps as
    // Format_RGB888.
    GstElement* tail[] = {makeElement("videoconvert"), capsFilter(QStringLiteral("video/x-raw,format=RGB")), sink};
    bool linked = false;
    if (m_testSignal) {
        GstElement* pattern = makeElement("videotestsrc");
        if (pattern)
            g_object_set(pattern, "is-live", TRUE, "horizontal-speed", 4, nullptr);
        GstElement* clock = makeElement("clockoverlay");
        if (clock)
            g_object_set(clock, "time-format", "%H:%M:%S", "font-desc", "Sans 36", nullptr);
        // An invalid format falls back to 720 x 576; the pattern's framerate is always 25/1.
        const QSize size = format.isValid() ? format.size : kTestSignalSize;
        linked = pipeline->chain({pattern,
                                  capsFilter(sizeCaps("video/x-raw", size) + QStringLiteral(",framerate=25/1")),
                                  clock,
                                  tail[0],
                                  tail[1],
                                  tail[2]});
    } else {
        GstElement* camera = makeElement("v4l2src");
        if (camera)
            g_object_set(camera, "device", QFile::encodeName(device).constData(), nullptr);
        // An invalid format takes the device's current one. When that query also fails, chosen
        // stays invalid and no size caps are set, which leaves negotiation to the elements.
        // Example: MJPG at 1280 x 720 gives image/jpeg,width=1280,height=720 followed by jpegdec.
        const VideoFormat chosen = format.isValid() ? format : currentFormat(device).value_or(VideoFormat{});
        if (chosen.fourcc == QLatin1String("MJPG"))
            linked = pipeline->chain({camera,
                                      capsFilter(sizeCaps("image/jpeg", chosen.size)),
                                      makeElement("jpegdec"),
                                      tail[0],
                                      tail[1],
                                      tail[2]});
        else if (chosen.isValid())
            linked =
                pipeline->chain({camera, capsFilter(sizeCaps("video/x-raw", chosen.size)), tail[0], tail[1], tail[2]});
        else
            linked = pipeline->chain({camera, tail[0], tail[1], tail[2]});
    }
    if (!linked) {
        m_error = QStringLiteral("视频组件不全，无法启动视频");
        return false;
    }

    // The callbacks and the bus handler are registered with the raw Pipeline pointer before
    // PLAYING, so the first sample or error already finds them.
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = &Pipeline::onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, pipeline.get(), nullptr);
    // max-buffers 1 with drop keeps only the newest sample, and sync FALSE hands samples over as
    // they arrive rather than at their timestamps.
    g_object_set(sink, "max-buffers", 1, "drop", TRUE, "sync", FALSE, nullptr);
    GstBus* bus = gst_element_get_bus(pipeline->pipeline);
    gst_bus_set_sync_handler(bus, &Pipeline::onMessage, pipeline.get(), nullptr);
    gst_object_unref(bus);

    // Set before the state change so the bus handler, which may run during it, records an error;
    // after a failure that recorded text becomes m_error.
    pipeline->playing = true;
    if (gst_element_set_state(pipeline->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        std::lock_guard guard(pipeline->lock);
        m_error = pipeline->error.isEmpty() ? QStringLiteral("视频源没有画面") : pipeline->error;
        pipeline->playing = false;
        return false;
    }
    // Only a pipeline that accepted PLAYING becomes current; m_starting and the deadline then wait
    // for onFirstFrame or giveUpStarting.
    m_devicePath = m_testSignal ? QString() : device;
    m_pipeline = std::move(pipeline);
    m_starting = true;
    m_startDeadline.start(kFirstFrameTimeout);
    return true;
}

// Blocks the calling thread for up to five seconds. Clearing m_starting and the timer makes the
// queued onFirstFrame ignore this start, so neither started() nor startFailed() is emitted for it.
bool VideoSource::start(const QString& source, const VideoFormat& format) {
    if (!open(source, format))
        return false;
    m_starting = false;
    m_startDeadline.stop();
    std::unique_lock guard(m_pipeline->lock);
    // Wakes on the first frame, the first error or a cleared playing flag; on timeout all three
    // are still unchanged.
    m_pipeline->changed.wait_for(guard, kFirstFrameTimeout, [this] {
        return !m_pipeline->latest.isNull() || !m_pipeline->error.isEmpty() || !m_pipeline->playing;
    });
    // Both a frame and playing are required, so a frame followed by end-of-stream still counts as
    // a failure.
    if (!m_pipeline->latest.isNull() && m_pipeline->playing)
        return true;
    m_error = m_pipeline->error.isEmpty() ? QStringLiteral("视频源没有画面") : m_pipeline->error;
    // The lock must be released before stop(), because stop() destroys the Pipeline that owns this
    // mutex.
    guard.unlock();
    stop();
    return false;
}

void VideoSource::onFirstFrame(const Pipeline* arrived) {
    // Ignored when it comes from an older pipeline, or arrives after start() or stop() has cleared
    // m_starting.
    if (!m_starting || m_pipeline.get() != arrived || !m_pipeline->playing)
        return;
    m_starting = false;
    m_startDeadline.stop();
    emit started();
}

// Reached by the timer or by a failure while starting; the error text is read under the lock
// before stop() frees the pipeline.
void VideoSource::giveUpStarting() {
    if (!m_starting)
        return;
    {
        std::lock_guard guard(m_pipeline->lock);
        m_error = m_pipeline->error.isEmpty() ? QStringLiteral("视频源没有画面") : m_pipeline->error;
    }
    stop();
    emit startFailed();
}

void VideoSource::stop() {
    m_starting = false;
    // Clearing playing before the reset stops onSample from queueing more frameArrived calls while
    // the pipeline winds down; a call already queued can still arrive after stop().
    m_startDeadline.stop();
    if (m_pipeline)
        m_pipeline->playing = false;
    m_pipeline.reset();
    m_devicePath.clear();
}

// Stays false while starting, even after frames have arrived, until onFirstFrame clears
// m_starting.
bool VideoSource::running() const { return m_pipeline && m_pipeline->playing && !m_starting; }

QString VideoSource::error() const { return m_error; }

QString VideoSource::devicePath() const { return m_devicePath; }

// Checks m_pipeline because m_testSignal keeps its last value after stop().
bool VideoSource::isTestSignal() const { return m_pipeline && m_testSignal; }

QList<VideoFormat> VideoSource::formats() const {
    if (!m_pipeline)
        return {};
    // Device formats are queried from the device again on every call.
    return m_testSignal ? testSignalFormats() : deviceFormats(m_devicePath);
}

QImage VideoSource::latestFrame() const {
    if (!m_pipeline)
        return {};
    std::lock_guard guard(m_pipeline->lock);
    // The copy shares its data with latest; the next sample assigns a new image to latest instead
    // of writing into this one.
    return m_pipeline->latest;
}

void VideoSource::onFailure(const Pipeline* failing) {
    // A failure of a pipeline that was replaced or stopped meanwhile is no longer news.
    if (!m_pipeline || m_pipeline.get() != failing)
        return;
    // A failure while starting ends the start like the deadline does; afterwards failed() is
    // emitted, the pipeline is kept, and running() reports false because playing was cleared.
    if (m_starting)
        return giveUpStarting();
    {
        std::lock_guard guard(m_pipeline->lock);
        m_error = m_pipeline->error;
    }
    emit failed();
}

}  // namespace lumeso::capture
