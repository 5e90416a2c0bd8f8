#pragma once

#include "framework/core/CPFormBase.h"

class CPMyLineEdit;
class QLabel;
class QPushButton;

// Compass speed threshold page (248): below which speed, held for how long, the heading of a fix
// comes from the compass. The speed is typed in the distance unit's speed and stored in m/s.
class FrmCompassSpeed : public CPFormBase
{
    Q_OBJECT

public:
    explicit FrmCompassSpeed(QWidget* parent = nullptr);
    ~FrmCompassSpeed() override;

    QString GetTitleName() override;

    // The typed speed in m/s for the distance unit (0 km, 1 nautical miles, 2 statute miles).
    static double SpeedToMetresPerSecond(double typed, int distanceUnit);

    CPMyLineEdit* speedEdit() const { return m_speedEdit; }
    CPMyLineEdit* timeEdit() const { return m_timeEdit; }
    QLabel* unitLabel() const { return m_unitLabel; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* backButton() const { return m_backBtn; }

public slots:
    void goBack();
    void onOk();

private:
    void buildLayout();
    void fillFields();

    CPMyLineEdit* m_speedEdit = nullptr;
    CPMyLineEdit* m_timeEdit = nullptr;
    QLabel* m_unitLabel = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
};
