#pragma once

#include "framework/core/CPFormBase.h"

#include <QMetaObject>

#include <array>

class CPMapInfoWidget;
class QLabel;
class QPushButton;

// Trip dashboard (216): a title button with the total mileage or the current speed, six panels
// of trip values whose rows persist in "travel.ini", and the reset of the trip statistics. The
// page is kept when left.
class frmTrackRecorder : public CPFormBase
{
    Q_OBJECT

public:
    static constexpr int kPanelCount = 6;
    // Title mode showing the total mileage; any other value shows the current speed.
    static constexpr int kTitleMileage = 1;

    explicit frmTrackRecorder(QWidget* parent = nullptr);
    ~frmTrackRecorder() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override;

    // Panels 0 to 5 are panels 1 to 6.
    CPMapInfoWidget* infoPanel(int index) const { return m_info.at(static_cast<size_t>(index)); }
    QPushButton* titleButton() const { return m_titleBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QPushButton* resetButton() const { return m_resetBtn; }
    QPushButton* backButton() const { return m_backBtn; }
    int titleMode() const { return m_titleMode; }

public slots:
    void OnInfoTypeChanged(CPMapInfoWidget* panel);
    void TitleBtnUpdate();
    void OnBackClicked();
    void OnResetBtnClicked();
    void OnGpsUpdated();
    void OnTitleBtnClicked();

private:
    void InitUi();
    void buildTitleButton();
    void buildButtons();
    void InitInfoWidget(CPMapInfoWidget* panel, int row, int type);
    void UpdateInfoWidget(CPMapInfoWidget* panel);
    void refreshAll();
    static int panelType(int index) { return index + 3; }
    int storedRow(int index) const;
    void storeRow(int index, int row);

    std::array<CPMapInfoWidget*, kPanelCount> m_info{};
    QPushButton* m_titleBtn = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_valueLabel = nullptr;
    QPushButton* m_resetBtn = nullptr;
    QPushButton* m_backBtn = nullptr;
    int m_titleMode = kTitleMileage;
    QMetaObject::Connection m_gpsConnection;
};
