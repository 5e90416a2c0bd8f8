#pragma once

#include "framework/core/CPFormBase.h"

class QComboBox;
class QLabel;
class QPushButton;

// Acquisition settings (212): how lines and areas take their vertices (by time or distance),
// the intervals and the start numbers of new names. Stored only when left by the back button.
class CPfrmRecordSet : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmRecordSet(QWidget* parent = nullptr);
    ~CPfrmRecordSet() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

public slots:
    void GoBack();

private:
    struct Form
    {
        QComboBox* lineModeCombo;
        QComboBox* polyModeCombo;
        QComboBox* timeParaCombo;
        QComboBox* disParaCombo;
        QComboBox* ptIndexCombo;
        QComboBox* lineIndexCombo;
        QComboBox* polyIndexCombo;
        QLabel* rowLabels[7];
        QLabel* timeUnitLabel;
        QLabel* disUnitLabel;
        QPushButton* backBtn;
    };

    void setupForm();
    void retranslateForm();
    void LoadControls();
    void StoreControls();

    Form m_ui{};
};
