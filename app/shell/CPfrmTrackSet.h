#pragma once

#include "framework/core/CPFormBase.h"

class QComboBox;
class QLabel;
class QPushButton;

// Track settings (214): recording on or off, overwrite when full, default colour, mode and
// interval, and the automatic save of the temporary track. The track store sees every change at
// once; "app.ini" is written when the page is left by its back button.
class CPfrmTrackSet : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmTrackSet(QWidget* parent = nullptr);
    ~CPfrmTrackSet() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

public slots:
    void GoBack();
    void IfTrackReocrdChanged(int index);
    void TrackMannerChanged(int index);
    void TrackColorChanged(int index);
    void TrackModeChanged(int index);
    void IfAutoSaveTmpTrackChanged(int index);
    void TrackRecordDisChanged();

private:
    struct Form
    {
        QLabel* rowLabels[6];
        QComboBox* IfRecordBox;
        QComboBox* IfRecoverBox;
        QComboBox* ColorSelBox;
        QComboBox* trackModeBox;
        QComboBox* trackDisBox;
        QLabel* signLabel;
        QComboBox* IfAutoSaveBox;
        QPushButton* returnBtn;
    };

    void setupForm();
    void retranslateForm();
    void fitLabelWidths();
    void ApplyRecordMode();

    Form m_ui{};
};
