#pragma once

#include "app/tools/TrackHandOver.h"
#include "framework/core/CPFormBase.h"
#include "projectdb/CPGpsTrack.h"

#include <QColor>
#include <QString>
#include <QStringList>

class CPMyLineEdit;
class CPfrmPopupMenu;
class CTrackEx;
class CTrackProxy;
class CTrack;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QValidator;

// Track data page (217): one track's name, colour, visibility and figures; saves a stored
// track's changes, deletes a stored track or empties the temporary track, shows it on the map,
// saves the temporary track whole or by slices, and exports a stored track as GPX.
class CPTrackDataFrm : public CPFormBase, public CPTrackDataWords
{
    Q_OBJECT

public:
    // Map id of the temporary track's object.
    static constexpr unsigned kTempTrackId = 10203;
    // Stored tracks the map shows at most.
    static constexpr int kMaxVisibleTracks = 10;

    explicit CPTrackDataFrm(QWidget* parent = nullptr);
    ~CPTrackDataFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    void LoadTrackData();
    void DeleteTrackData();
    void ShowTrackOnMap();
    void SaveTempTrackSlices();
    void ExportTrack();

    bool isTempTrack() const { return m_bTmpTrack; }
    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    QComboBox* colorBox() const { return m_colorBox; }
    QCheckBox* showBox() const { return m_showBox; }
    QPushButton* saveButton() const { return m_saveBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* backButton() const { return m_returnBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    QLabel* areaTitle() const { return m_areaTitle; }
    QLabel* areaValue() const { return m_areaValue; }
    QLabel* pointCount() const { return m_ptCount; }
    QLabel* lengthValue() const { return m_length; }
    QLabel* startTime() const { return m_startTime; }
    QLabel* endTime() const { return m_endTime; }
    const CPGpsTrack& trackObject() const { return m_gpsTrack; }

signals:
    // The page and the text the input page shows for editing (the first form is for names).
    void SendWidgetToInputPage(QWidget* page, QString& text, const QValidator* validator);
    void SendWidgetToInputPage(QWidget* page, QString& text);

public slots:
    void GoBack();
    void ModifyTrack();
    void ShowPopMenu();
    void PopMenuClicked(int index);
    void colorChanged(int index);
    void OnShowCheckBoxClicked(bool checked);
    // The name typed for the whole temporary track.
    void ReceivedStr(QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void retranslateUi();
    void fillColorBox();
    void clearPositions();
    void ModifyStoredTrack();
    void AskTempTrackName();
    // Two points at least and room on the card or in internal memory, else a message.
    bool CheckPointsAndSpace();
    static bool HasRoom();
    // A stored track built from the log's slices (each thinned), named and coloured.
    static void AppendSlice(CTrack& into, int slice);
    QString NameMessage(int verdict) const;
    int ShowMessage(const QString& text, const QStringList& buttons);
    bool AskOk(const QString& text);
    void LeavePage();

    CPMyLineEdit* m_nameEdit = nullptr;
    QComboBox* m_colorBox = nullptr;
    QLabel* m_nameTitle = nullptr;
    QLabel* m_colorTitle = nullptr;
    QLabel* m_ptTitle = nullptr;
    QLabel* m_ptCount = nullptr;
    QLabel* m_lengthTitle = nullptr;
    QLabel* m_length = nullptr;
    QLabel* m_areaTitle = nullptr;
    QLabel* m_areaValue = nullptr;
    QLabel* m_startTitle = nullptr;
    QLabel* m_startTime = nullptr;
    QLabel* m_endTitle = nullptr;
    QLabel* m_endTime = nullptr;
    QPushButton* m_returnBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_saveBtn = nullptr;
    QCheckBox* m_showBox = nullptr;
    CPfrmPopupMenu* m_popMenu = nullptr;

    bool m_bTmpTrack = false;
    CTrackProxy* m_pTrackProxy = nullptr;
    CTrackEx* m_pLogTrack = nullptr;
    CPGpsTrack m_gpsTrack;
    QColor m_curColor;
    bool m_bShow = false;
    bool m_bLeaving = false;
};
