#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/core/CoordRecords.h"

class CGPSMan;
class CPGpsInfo;
class QGroupBox;
class QPushButton;
class WidgetPointInput;

// Mean of the source positions of fixes with a 2-D or 3-D solution.
class SourceAverage
{
public:
    // Starts again from the fix; false (and nothing kept) when it has no position.
    bool start(const CPGpsInfo& fix);
    // Adds the fix to the running mean; false when it has no position.
    bool add(const CPGpsInfo& fix);
    int count() const { return m_count; }
    const ST_PT& mean() const { return m_mean; }

    static bool usable(const CPGpsInfo& fix);

private:
    ST_PT m_mean;
    int m_count = 0;
};

// Control-point input (401): the WGS84 source point, typed, taken from the current fix or
// averaged over the fixes that arrive, and the target point typed in the slot chosen on page 400.
// "OK" hands the pair back through g_CalibPtInput and completed().
class FormCalibrationInput : public CPFormBase
{
    Q_OBJECT

public:
    explicit FormCalibrationInput(QWidget* parent = nullptr);
    ~FormCalibrationInput() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    WidgetPointInput* sourceInput() const { return m_source; }
    WidgetPointInput* targetInput() const { return m_target; }
    bool isAveraging() const { return m_averaging; }
    int sampleCount() const { return m_average.count(); }

signals:
    // Sent by "OK" once the pair is in g_CalibPtInput.
    void completed();

private slots:
    void onBtnOk();
    void onBtnLocal();
    void onBtnBack();
    void onBtnAve();
    void onGpsUpdate(const CPGpsInfo& fix);

private:
    void buildForm();
    void applyTexts();
    void sizeLayout();
    void stopAveraging();
    void showSource(const ST_PT& point);
    void showNoFix();

    CGPSMan* m_gps = nullptr;
    SourceAverage m_average;
    bool m_averaging = false;
    QGroupBox* m_sourceBox = nullptr;
    QGroupBox* m_targetBox = nullptr;
    WidgetPointInput* m_source = nullptr;
    WidgetPointInput* m_target = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_localBtn = nullptr;
    QPushButton* m_averBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
};
