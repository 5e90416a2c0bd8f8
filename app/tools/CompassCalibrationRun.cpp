#include "app/tools/CompassCalibrationRun.h"

#include "platform/ThreadHandOver.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QEvent::Type reportKind()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type valuesKind()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

class ReportEvent : public QEvent
{
public:
    ReportEvent(unsigned long code, unsigned long value)
        : QEvent(reportKind()), code(code), value(value)
    {}

    const unsigned long code;
    const unsigned long value;
};

class ValuesEvent : public QEvent
{
public:
    explicit ValuesEvent(const CompassCalibrationValues& values)
        : QEvent(valuesKind()), values(values)
    {}

    const CompassCalibrationValues values;
};

// From the worker thread. Qt's event queue is not built with ThreadSanitizer, so the hand-over
// is marked: released here, acquired in event() before any of it is read.
void postTo(QObject* receiver, QEvent* event)
{
    platform::handOverRelease(event);
    QCoreApplication::postEvent(receiver, event); // the queue owns it from here
}

} // namespace

CompassCalibrationRun::CompassCalibrationRun(QObject* parent) : QObject(parent) {}

CompassCalibrationRun::~CompassCalibrationRun()
{
    stop();
}

void CompassCalibrationRun::start(platform::CompassDriver* driver, uint32_t horizontal,
                                  uint32_t vertical, int timeoutMs)
{
    stop();
    // The callbacks run on the worker thread: they only post copies of the values to this
    // object's thread.
    m_worker = std::make_unique<CompassCalibrationWorker>(
        driver, horizontal, vertical, timeoutMs,
        [this](unsigned long code, unsigned long value) {
            postTo(this, new ReportEvent(code, value));
        },
        [this](const CompassCalibrationValues& values) { postTo(this, new ValuesEvent(values)); });
    m_worker->start();
}

void CompassCalibrationRun::stop()
{
    if (!m_worker)
        return;
    m_worker->stop(); // joined: what it posted is ordered before the removal
    m_worker.reset();
    QCoreApplication::removePostedEvents(this, reportKind());
    QCoreApplication::removePostedEvents(this, valuesKind());
}

bool CompassCalibrationRun::event(QEvent* event)
{
    // Before even its type is read: the worker thread wrote the whole event.
    platform::handOverAcquire(event);
    if (event->type() == reportKind()) {
        const auto* report = static_cast<const ReportEvent*>(event);
        emit stateChange(report->code, report->value);
        return true;
    }
    if (event->type() == valuesKind()) {
        emit valuesRead(static_cast<const ValuesEvent*>(event)->values);
        return true;
    }
    return QObject::event(event);
}
