#pragma once

#include "framework/core/CPFormBase.h"
#include "gnss/CPGpsInfo.h"

class CGPSMan;
class CPMapInfoWidget;
class CPSatControl;
class CPSNRControl;
class QGroupBox;
class QLabel;
class QPushButton;

// Sky view page (242): the satellites in view on a sky plot and as signal bars, the position and
// height, the fix state and PDOP, and one info box. It only shows: it follows the receiver while
// visible and stores nothing, not even the info box's choice (each visit starts at item 0).
class CPfrmPlanetView : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmPlanetView(QWidget* parent = nullptr);
    ~CPfrmPlanetView() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override;

    // The state text of a fix mode (1 none, 2 two-, 3 three-dimensional) and GGA quality.
    static QString StateText(int fixMode, int quality);

    CPSatControl* skyPlot() const { return m_skyPlot; }
    CPSNRControl* signalBars() const { return m_signalBars; }
    CPMapInfoWidget* infoBox() const { return m_info; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* precisionLabel() const { return m_precisionLabel; }
    QLabel* heightLabel() const { return m_heightLabel; }
    QLabel* firstTitleLabel() const { return m_eNameLabel; }
    QLabel* firstValueLabel() const { return m_eLabel; }
    QLabel* secondTitleLabel() const { return m_wNameLabel; }
    QLabel* secondValueLabel() const { return m_wLabel; }
    QPushButton* backButton() const { return m_backBtn; }

public slots:
    void GoBack();
    void UpdateGisInfo(CPGpsInfo fix);
    void OnGpsStop();
    void OnInfoTypeChanged(CPMapInfoWidget* box);

private:
    void buildLayout();
    void setUpSkyPlot();
    void setUpSignalBars();
    void ResizeLayout();
    void refreshInfoBox(CPMapInfoWidget* box, bool fitFont);

    CGPSMan* m_gps = nullptr;
    CPSatControl* m_skyPlot = nullptr;
    CPSNRControl* m_signalBars = nullptr;
    QGroupBox* m_planetPicGroupBox = nullptr;
    QGroupBox* m_planetTextInfoGroupBox = nullptr;
    QGroupBox* m_planetStatGroupBox = nullptr;
    QLabel* m_eNameLabel = nullptr;
    QLabel* m_eLabel = nullptr;
    QLabel* m_wNameLabel = nullptr;
    QLabel* m_wLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_precisionLabel = nullptr;
    QPushButton* m_backBtn = nullptr;
    CPMapInfoWidget* m_info = nullptr;
    bool m_finishedShow = false;
};
