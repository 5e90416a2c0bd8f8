/*
 * Declares the page that turns a run of GPS fixes into one vertex, together with the state that
 * carries the run. Fixes come in through OnGps, clock ticks through timeoutUpdate, and the user
 * ends the run with Done or Exit. The widgets are Qt children of the page and m_gps is borrowed
 * from the document, so the raw pointers here own nothing.
 */
#pragma once

#include "app/collect/PageHandOver.h"
#include "common/PositionInfo.h"
#include "framework/core/CPFormBase.h"
#include "gnss/CPGpsInfo.h"

#include <QTimer>

class CGPSMan;
class CPGisRecorder;
class QLabel;
class QPushButton;

// The averaged vertex page (109): averages fixes into one vertex of the line or area being
// recorded. The horizontal mean takes every valid fix, the height mean only the 3-D ones.
class AddAveragePt : public CPFormBase, public AddAveragePtWords
{
    Q_OBJECT

public:
    explicit AddAveragePt(QWidget* parent = nullptr);
    ~AddAveragePt() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override {}
    void slotWindowActiveStateChange(bool active) override;

    QPushButton* startButton() const { return m_timerBtn; }
    QPushButton* okButton() const { return m_btnOk; }
    QPushButton* cancelButton() const { return m_btnCancel; }
    QLabel* heightLabel() const { return m_heightData; }
    QLabel* pdopLabel() const { return m_pdopData; }
    int averagedCount() const { return m_count; }
    const PositionInfo& vertex() const { return m_pos; }

signals:
    // A vertex was inserted into the recorder's object.
    void dataAdded();

public slots:
    void InitTypeRecord();
    void Exit();
    void Done();
    void timeoutUpdate();
    void AcceptTimeBtn();
    void OnGps(const CPGpsInfo& gpsInfo);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void ConnectSignals();
    void ResizeForm();
    void UpdateTime();
    void UpdateDisplay();
    void InsertAveragePoint();
    void StartAverage();
    void PauseAverage();
    void ResetAverage();
    void showStartLook(bool start);
    CPGisRecorder* recorderOfMode() const;

    QTimer m_clock;
    // Counts only ticks that found a valid fix, so it can lag behind the wall clock.
    int m_seconds = 0;
    CGPSMan* m_gps = nullptr;
    // The vertex to insert: the newest accepted fix carrying the means, or the live fix when
    // averaging was not started.
    PositionInfo m_pos;
    double m_meanLat = 0;
    double m_meanLon = 0;
    double m_meanHeight = 0;
    int m_count = 0;
    // Divisor of the height mean; at most m_count, as 2-D fixes raise only that one.
    int m_count3d = 0;
    // Set by StartAverage and cleared only by ResetAverage, so it outlasts a pause; m_clockRunning
    // tells whether the button next pauses or starts.
    bool m_averaging = false;
    bool m_clockRunning = false;

    QLabel* m_dirE = nullptr;
    QLabel* m_dataE = nullptr;
    QLabel* m_dirN = nullptr;
    QLabel* m_dataN = nullptr;
    QLabel* m_heightData = nullptr;
    QLabel* m_pdopData = nullptr;
    QPushButton* m_timerBtn = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnOk = nullptr;
};
