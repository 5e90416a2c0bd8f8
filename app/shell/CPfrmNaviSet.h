#pragma once

#include "framework/core/CPFormBase.h"

class QComboBox;
class QLabel;
class QPushButton;

// Navigation settings (184): the arrival distance of point navigation, stopping on arrival and
// keeping the current position in view. Stored when the page is left by its back button.
class CPfrmNaviSet : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmNaviSet(QWidget* parent = nullptr);
    ~CPfrmNaviSet() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

public slots:
    void GoBack();

private:
    struct Form
    {
        QLabel* ptNaviMinDisLabel;
        QComboBox* disParaCombo;
        QLabel* disUnitLabel;
        QLabel* IsStopNavilabel;
        QComboBox* stopNaviCombo;
        QLabel* curPosVislabel;
        QComboBox* curPosVisCombo;
        QPushButton* backBtn;
    };

    void setupForm();
    void retranslateForm();

    Form m_ui{};
};
