#pragma once

#include "app/tools/CompassCalibrationRun.h"
#include "framework/core/CPFormBase.h"

#include <memory>

namespace platform {
class CompassDriver;
}
class QLabel;
class QProgressBar;
class QPushButton;

// Compass calibration page (247): runs the driver's horizontal and then vertical sampling on a
// worker thread, shows both phases and the progress, and stores the driver's calibration values
// in the settings on the GUI thread.
class FrmCompassCalibrate : public CPFormBase
{
    Q_OBJECT

public:
    explicit FrmCompassCalibrate(QWidget* parent = nullptr);
    ~FrmCompassCalibrate() override;

    QString GetTitleName() override;
    void slotFinishShow() override;

    // How long the worker waits for a sample report; tests shorten it. 0 restores 30000 ms.
    static void SetSignalTimeoutMs(int milliseconds);

    uint32_t horizontalSamples() const { return m_horizontal; }
    uint32_t verticalSamples() const { return m_vertical; }
    bool isRunning() const { return m_running; }
    QLabel* horizontalState() const { return m_horState; }
    QLabel* verticalState() const { return m_verState; }
    QProgressBar* progress() const { return m_progress; }
    QPushButton* startButton() const { return m_okBtn; }
    QPushButton* backButton() const { return m_cancelBtn; }
    platform::CompassDriver* driver() const { return m_driver.get(); }

signals:
    // A worker's report (code, value), on the GUI thread.
    void stateChange(unsigned long wparam, unsigned long lparam);

public slots:
    void goBack();
    void startCalibrate();
    void stopCalibrate();
    void UpdateState(unsigned long wparam, unsigned long lparam);
    void StoreValues(const CompassCalibrationValues& values);

private:
    static QString screenSettingsFiles();
    void buildLayout();
    void refreshLabels();
    void endRun();

    QLabel* m_horState = nullptr;
    QLabel* m_verState = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_okBtn = nullptr;

    std::unique_ptr<platform::CompassDriver> m_driver;
    uint32_t m_horizontal = 250;
    uint32_t m_vertical = 150;
    CompassCalibrationRun m_run;
    bool m_running = false;
    unsigned long m_horDone = 0;
    unsigned long m_verDone = 0;
    unsigned long m_failure = 0;
    QString m_screenNotice; // said once the page is up
};
