/*
 * Carries a scan result from the loader thread to the receiver's thread inside a Qt event: post
 * wraps and queues it, then event unwraps it there and moves the result into the adopt callback.
 */
#include "tracks/TrackScanReceiver.h"

#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class ScanDoneEvent : public QEvent
{
public:
    static QEvent::Type kind()
    {
        // Registered once, on first use; initialising a local static is thread-safe, so both
        // threads get the same type.
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    ScanDoneEvent(int generation, CTrackMan::ScanResult result)
        : QEvent(kind()), generation(generation), result(std::move(result))
    {}

    const int generation;
    CTrackMan::ScanResult result;
};

} // namespace

TrackScanReceiver::TrackScanReceiver(Adopt adopt) : m_adopt(std::move(adopt)) {}

void TrackScanReceiver::post(int generation, CTrackMan::ScanResult result)
{
    auto* done = new ScanDoneEvent(generation, std::move(result));
    // Must precede postEvent: once queued, the event may already be read and deleted on the other
    // thread.
    platform::handOverRelease(done);
    QCoreApplication::postEvent(this, done); // the queue owns it from here
}

bool TrackScanReceiver::event(QEvent* event)
{
    // Before even its type is read: the loader thread wrote the whole event.
    platform::handOverAcquire(event);
    if (event->type() != ScanDoneEvent::kind())
        return QObject::event(event);
    auto* done = static_cast<ScanDoneEvent*>(event);
    m_adopt(done->generation, std::move(done->result));
    return true;
}
