#pragma once

#include "app/tools/CompassCalibrationWorker.h"

#include <QObject>

#include <memory>

namespace platform {
class CompassDriver;
}

// One calibration run as the page sees it: owns the worker and brings its reports over to the
// thread this object lives on, where they come out as signals. Widgets and settings stay on
// that thread; stop joins the worker and drops what it had queued, so nothing of a stopped run
// arrives afterwards.
class CompassCalibrationRun : public QObject
{
    Q_OBJECT

public:
    explicit CompassCalibrationRun(QObject* parent = nullptr);
    ~CompassCalibrationRun() override;

    // Starts a run; one still going is stopped first. driver may be null (no device).
    void start(platform::CompassDriver* driver, uint32_t horizontal, uint32_t vertical,
               int timeoutMs);
    void stop();
    bool active() const { return m_worker != nullptr; }

signals:
    // A report of the worker (CompassCalibrationWorker::Code, value).
    void stateChange(unsigned long code, unsigned long value);
    // The calibration values, delivered before the report Done.
    void valuesRead(const CompassCalibrationValues& values);

protected:
    bool event(QEvent* event) override;

private:
    std::unique_ptr<CompassCalibrationWorker> m_worker;
};
