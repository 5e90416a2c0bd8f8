#pragma once

#include "common/MyRect.h"
#include "framework/core/CPFormBase.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "gnss/CPGpsInfo.h"

#include <QPair>
#include <QStringList>
#include <QTimer>
#include <QVector>

class CPMyLineEdit;
class CPfrmPopupMenu;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the point, line and area recording pages share: the name and type rows with the photo
// button, the start button with the recording time, the three bottom buttons, the popup menu, the
// 3000 ms refresh timer and the fix feed that is connected only while the page is shown in an
// active window. The pages differ in the recorder they drive, the values they show, their style
// control and their menu; those are the hooks below. GUI thread only.
class CPRecorderPage : public CPFormBase
{
    Q_OBJECT

public:
    ~CPRecorderPage() override;

    // Whether the popup menu begins with "Show On Map"; the map page clears it before it opens
    // the page, the page's own back button sets it again.
    void SetShowOnMapEntry(bool show) { m_bShowOnMapEntry = show; }
    bool ShowOnMapEntry() const { return m_bShowOnMapEntry; }
    bool IsCollecting() const { return m_bCollecting; }
    // Whether the fix feed is connected now.
    bool TakesFixes() const { return static_cast<bool>(m_fixConnection); }

    void slotBeforeShow() override;
    void slotBeforeHide() override;
    void slotWindowActiveStateChange(bool active) override;

    // Children, for the page tests.
    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QPushButton* photoButton() const { return m_photoBtn; }
    QPushButton* startButton() const { return m_timeBtn; }
    QPushButton* returnButton() const { return m_returnBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* saveButton() const { return m_saveBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_pPopMenu; }
    QLabel* heightLabel() const { return m_heightLabel; }
    QLabel* precisionLabel() const { return m_precisionLabel; }

public slots:
    // The start button: starts the page's recording, or stops the running one.
    virtual void OnOrOff() = 0;
    void ShowInfo(CPGpsInfo gpsInfo);
    void SetObserverTime(int seconds);
    virtual void ShowPosInfo() = 0;
    void GoBack();
    void ShowPopMenu();
    void PopMenuClicked(int index);
    void ChangeFeatureTypeID(int index);
    void TakePhoto();

protected slots:
    void OnPictureStatus(bool hasPicture);

protected:
    explicit CPRecorderPage(QWidget* parent);

    // Builds the frame: the upper group with the style control right of the type row, the
    // centre group holding valueRows over the start button, the bottom buttons; then the style
    // sheet, sizes and connections. Called once by the page's constructor.
    void BuildFrame(QWidget* styleControl, QVBoxLayout* valueRows, const QString& styleSheet);
    // A caption and value pair of the centre group, as the pages lay them out. The caption is a
    // form text, translated again on every show like the form's other texts.
    QLabel* AddCaption(const QString& objectName, const char* formText);
    QLabel* AddValue(const QString& objectName);
    // The height and PDOP row of the centre group; the PDOP placeholder is the page's own.
    QLayout* MakeHeightRow(const QString& noPdop);

    // The recorder and the object it collects.
    virtual CPGisRecorder* Recorder() const = 0;
    virtual ThreadBelong Own() const = 0;
    virtual bool ObjectInProgress() const = 0;
    virtual QString DataName() const = 0;
    virtual void SetDataName(const QString& name) = 0;
    virtual int ObservedSeconds() const = 0;
    virtual int CurFeatureTypeId() = 0;
    virtual void SetFeatureType(const QString& title) = 0;
    virtual bool HasPicAttach() = 0;
    virtual void SendPicAttachToShow() = 0;
    // Shows the style of the object on the page's style control.
    virtual void ShowStyle() = 0;
    // The text of the single type entry when the library has no feature of the kind.
    virtual QString DefaultTypeText() const = 0;
    // The popup entries in the state now, "Show On Map" first, and the action of a code (the
    // entry index counted as if "Show On Map" were listed).
    virtual QStringList MenuEntries() const = 0;
    virtual void RunMenuCode(int code, const QStringList& entries) = 0;
    // The point page saves without an object in progress (the current or typed position).
    virtual bool SaveNeedsObject() const { return true; }
    // The debug line a refresh of the start button writes while an object is in progress.
    virtual const char* InProgressLogLine() const { return nullptr; }
    // The button bar's height in the page's form, kept on the 240 x 320 screen.
    virtual int FormBarHeight() const { return 40; }
    // How the page's form sizes the height and PDOP row, kept on the 240 x 320 screen: the four
    // widths fixed as on a larger screen, left free, or the two captions at most 65 wide.
    enum class FormRow
    {
        Fixed,
        Free,
        CaptionsAtMost65
    };
    virtual FormRow FormHeightRow() const { return FormRow::Free; }

    // Steps shared by the pages.
    void FillFeatureTypes();
    void UpdateStartButton();
    void UpdatePhotoButton();
    void SetStartLook(bool collecting);
    // Trimmed name check; the message when the name is blank.
    bool CheckName(const QString& nullText, QString& name);
    // Pause (Stop, then store unfinished) or start after the space check.
    void PauseOrStart();
    // After a save or cancel: the fix, the values, the types and the button again.
    void RefreshAfterEnd();
    void ShowOnMapWithRect(bool inProgress, const MyRect& rect);
    void SwitchTo(int pageId);
    // The popup entries "Insert Cur. Pt" steps of the line and area pages.
    void InsertCurrentPoint(int recordMode);
    void ShowGpsUnplaced();
    void ShowCollectingNow();
    int ShowMessage(const QString& text, const QStringList& buttons = QStringList());
    // Translation in the context of the page class, and of its form (the page's object name).
    QString PageTr(const char* text) const;
    QString FormTr(const char* text) const;
    CGPSMan* Gps() const;

    void keyPressEvent(QKeyEvent* event) override;

    CPGpsInfo m_gpsInfo;
    QTimer m_timer;
    bool m_bCollecting = false;
    bool m_bShowOnMapEntry = true;
    QString m_strStopStyle;
    QString m_strBeginStyle;
    // The list ShowPopMenu built last, "Show On Map" included.
    QStringList m_menuEntries;

    QGroupBox* m_centerGroup = nullptr;
    QLabel* m_heightLabel = nullptr;
    QLabel* m_precisionLabel = nullptr;
    QString m_noPdop;

private:
    void ConnectUpdates();
    void DisconnectUpdates();
    bool IsShownPage() const;
    void ResizeForm(QWidget* styleControl);
    void SetDesignTexts();

    CPMyLineEdit* m_nameEdit = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QPushButton* m_photoBtn = nullptr;
    QPushButton* m_timeBtn = nullptr;
    QPushButton* m_returnBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    QPushButton* m_saveBtn = nullptr;
    QGroupBox* m_upGroup = nullptr;
    QFrame* m_bottomFrame = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_hNameLabel = nullptr;
    QLabel* m_precisionNameLabel = nullptr;
    CPfrmPopupMenu* m_pPopMenu = nullptr;
    QMetaObject::Connection m_fixConnection;
    QMetaObject::Connection m_timeConnection;
    QMetaObject::Connection m_dataConnection;
    // The centre group's captions and their untranslated form texts.
    QVector<QPair<QLabel*, const char*>> m_captions;
};
