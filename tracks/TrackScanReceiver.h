#pragma once

#include "tracks/TrackMan.h"

#include <QObject>

#include <functional>

// Takes the stored-track scan's result on the thread it lives on, posted by the loader thread as
// an event of its own. Qt's event queue is not built with ThreadSanitizer, so its lock is
// invisible to it: the event is marked released before it is posted and acquired before any of
// it is read, which shows the hand-over without hiding any other queued call.
class TrackScanReceiver : public QObject
{
public:
    using Adopt = std::function<void(int generation, CTrackMan::ScanResult result)>;

    explicit TrackScanReceiver(Adopt adopt);

    // From the loader thread: adopt runs with the result on this object's thread.
    void post(int generation, CTrackMan::ScanResult result);

protected:
    bool event(QEvent* event) override;

private:
    Adopt m_adopt;
};
