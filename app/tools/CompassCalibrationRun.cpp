#include "app/tools/CompassCalibrationRun.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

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
            QMetaObject::invokeMethod(
                this, [this, code, value] { emit stateChange(code, value); }, Qt::QueuedConnection);
        },
        [this](const CompassCalibrationValues& values) {
            QMetaObject::invokeMethod(
                this, [this, values] { emit valuesRead(values); }, Qt::QueuedConnection);
        });
    m_worker->start();
}

void CompassCalibrationRun::stop()
{
    if (!m_worker)
        return;
    m_worker->stop();
    m_worker.reset();
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
}
