#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/core/SettingsTypes.h"

class QComboBox;
class QLabel;
class QPushButton;

// View settings (213): the display language, switched at once, and the height, distance and
// area units, held until the page is left (or the language changes).
class CPfrmSetView : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmSetView(QWidget* parent = nullptr);
    ~CPfrmSetView() override;

    QString GetTitleName() override;

public slots:
    void GoBack();
    void heightChanged(int index);
    void disChanged(int index);
    void areaChanged(int index);
    void LanguageChanged(int index);

private:
    struct Form
    {
        QLabel* langHeading;
        QLabel* langLabel;
        QComboBox* langSelCombo;
        QLabel* unitHeading;
        QLabel* heightLabel;
        QComboBox* heightComboBox;
        QLabel* disLabel;
        QComboBox* disComboBox;
        QLabel* areaLabel;
        QComboBox* areaComboBox;
        QPushButton* backpushBtn;
    };

    void setupForm();
    void FillBoxes();
    void SetTexts();
    void StoreUnits();

    Form m_ui{};
    enumHeightUnit m_heightUnit = HeightMetric;
    enumDisUnit m_disUnit = DisMetric;
    enumAreaFormat m_areaUnit = AreaMetric;
    int m_language = 0;
    bool m_chineseSystem = false;
};
