#pragma once

#include "framework/core/CPFormBase.h"

class CPMyLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;

// Altimeter calibration page (244): calibrates the barometric height to a typed height and sets
// the sampler's automatic calibration against GNSS altitude and its storing from start.
class frmAltimeterJz : public CPFormBase
{
    Q_OBJECT

public:
    // The height unit factor from feet to metres.
    static constexpr double kFeetToMetres = 0.30480091927957254;

    explicit frmAltimeterJz(QWidget* parent = nullptr);
    ~frmAltimeterJz() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override;

    // The metres a typed height stands for in the height unit (0 metres, 1 feet); false when the
    // text is no finite number or the unit is unknown.
    static bool HeightInMetres(const QString& text, int heightUnit, float& metres);

    CPMyLineEdit* heightEdit() const { return m_heightEdit; }
    QLabel* pressureLabel() const { return m_pressure; }
    QLabel* unitLabel() const { return m_unit; }
    QCheckBox* autoCalibBox() const { return m_autoCalib; }
    QCheckBox* autoStartBox() const { return m_autoStart; }
    QPushButton* okButton() const { return m_okBtn; }
    QPushButton* cancelButton() const { return m_cancelBtn; }

public slots:
    void OnBackClicked();
    void OnOKBtnClicked();
    void OnGpsUpdated();

private:
    void buildLayout();
    void showMessage(const QString& text);

    QCheckBox* m_autoStart = nullptr;
    QCheckBox* m_autoCalib = nullptr;
    QLabel* m_pressure = nullptr;
    QLabel* m_unit = nullptr;
    CPMyLineEdit* m_heightEdit = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
};
