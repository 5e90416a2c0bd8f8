/*
 * Holds what the recorder pages share: the frame with name, type, values, start button and button
 * bar, the live updates, starting and pausing, and the popup menu. A derived page supplies its
 * recorder, style and menu entries through virtual methods and calls BuildFrame from its
 * constructor. slotBeforeShow loads the data and connects the receiver and recorder signals;
 * slotBeforeHide disconnects them and hands the typed name to the data. The static
 * CPGisRecorder::threadBelong tells which kind of feature is being collected, and m_bCollecting is
 * derived from it whenever the start button is refreshed.
 */
#include "app/collect/CPRecorderPage.h"

#include "app/collect/PageHandOver.h"
#include "common/CPPowerManager.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "gnss/CGPSMan.h"
#include "platform/ScreenSize.h"
#include "projectdb/CPProject.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kCameraKey = 195;
// ShowInfo restarts the timer with this span at each fix, so it runs out only after three seconds
// without a new one.
constexpr int kRefreshMs = 3000;
constexpr int kMaxNameLength = 51;

constexpr int kMapPage = 100;
constexpr int kAveragedVertexPage = 109;
constexpr int kPhotoPage = 140;
constexpr int kGpsSettingsPage = 182;
constexpr int kRecordSettingsPage = 212;
constexpr int kCoordSettingsPage = 232;
constexpr int kAttributePage = 255;

const char* const kBeginIcon = ":/images/giscollect/begincollect.png";
const char* const kStopIcon = ":/images/giscollect/stopcollect.png";
const char* const kCameraIcon = ":/images/giscollect/camera.png";
const char* const kPictureIcon = ":/images/giscollect/picture.png";

// The start button's face: the start or stop background picture; the state also shows in the
// button's icon.
QString startButtonStyle(const char* backgroundImage)
{
    return QStringLiteral("QPushButton{background-image: url(%1);"
                          "border-bottom-left-radius: 5px; border-bottom-right-radius: 5px;"
                          "border-top: 1px solid gray;}")
        .arg(QLatin1String(backgroundImage));
}

QPushButton* flatButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    // Without focus, a tap on the button does not take the keyboard away from the name field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* label(const QString& objectName, QWidget* parent)
{
    auto* text = new QLabel(parent);
    text->setObjectName(objectName);
    return text;
}

QWidget* separator(const QString& objectName, QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(objectName);
    line->setFixedHeight(1);
    return line;
}

} // namespace

CPRecorderPage::CPRecorderPage(QWidget* parent) : CPFormBase(parent)
{
    // The rest of the setup waits for BuildFrame, which needs virtual methods of the derived page;
    // called from this constructor, they would not reach its overrides.
    m_strStopStyle = startButtonStyle(":/images/giscollect/stopbackimg.png");
    m_strBeginStyle = startButtonStyle(":/images/giscollect/beginbackimg.png");
}

CPRecorderPage::~CPRecorderPage() = default;

// Call it once, from the derived constructor, after the object name is set and the value rows are
// complete. The texts and sizes applied at the end reach just the labels that exist by then, and
// the texts are looked up under the object name.
void CPRecorderPage::BuildFrame(QWidget* styleControl, QVBoxLayout* valueRows,
                                const QString& styleSheet)
{
    m_upGroup = new QGroupBox(this);
    m_upGroup->setObjectName(QStringLiteral("upgroupBox"));
    m_nameLabel = label(QStringLiteral("nameLabel"), m_upGroup);
    m_nameEdit = new CPMyLineEdit(m_upGroup);
    m_nameEdit->setObjectName(QStringLiteral("namelineEdit"));
    m_nameEdit->setMaxLength(kMaxNameLength);
    m_typeLabel = label(QStringLiteral("typeLabel"), m_upGroup);
    m_typeCombo = new QComboBox(m_upGroup);
    m_typeCombo->setObjectName(QStringLiteral("typeComboBox"));
    m_typeCombo->setEditable(false);
    m_photoBtn = flatButton(QStringLiteral("photoBtn"), m_upGroup);
    // The style control comes from the derived page and changes parent here, so the upper group
    // deletes it from now on.
    styleControl->setParent(m_upGroup);

    auto* upGrid = new QGridLayout(m_upGroup);
    upGrid->setSpacing(2);
    upGrid->setContentsMargins(3, 1, 6, 1);
    upGrid->addWidget(m_nameLabel, 0, 0);
    upGrid->addWidget(m_nameEdit, 0, 1);
    upGrid->addWidget(m_photoBtn, 0, 2);
    upGrid->addWidget(separator(QStringLiteral("upLinearWidget"), m_upGroup), 1, 0, 1, 3);
    upGrid->addWidget(m_typeLabel, 2, 0);
    upGrid->addWidget(m_typeCombo, 2, 1);
    upGrid->addWidget(styleControl, 2, 2);

    m_centerGroup = new QGroupBox(this);
    m_centerGroup->setObjectName(QStringLiteral("centergroupBox"));
    m_centerGroup->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_timeBtn = new QPushButton(m_centerGroup);
    m_timeBtn->setObjectName(QStringLiteral("timepushBtn"));
    m_timeBtn->setFlat(true);
    m_timeBtn->setFocusPolicy(Qt::NoFocus);
    auto* center = new QVBoxLayout(m_centerGroup);
    center->setSpacing(0);
    center->setContentsMargins(0, 0, 0, 0);
    // The centre layout takes over the rows, and with them their labels become children of the
    // centre group.
    center->addLayout(valueRows);
    center->addWidget(m_timeBtn);

    m_bottomFrame = new QFrame(this);
    m_bottomFrame->setObjectName(QStringLiteral("frame"));
    m_bottomFrame->setFrameShape(QFrame::NoFrame);
    m_returnBtn = flatButton(QStringLiteral("returnpushBtn"), m_bottomFrame);
    m_menuBtn = flatButton(QStringLiteral("menupushBtn"), m_bottomFrame);
    m_saveBtn = flatButton(QStringLiteral("savepushBtn"), m_bottomFrame);
    auto* bottom = new QGridLayout(m_bottomFrame);
    bottom->setSpacing(0);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_returnBtn, 1, 0);
    bottom->addWidget(m_menuBtn, 1, 1);
    bottom->addWidget(m_saveBtn, 1, 2);

    auto* page = new QGridLayout(this);
    page->setVerticalSpacing(2);
    page->setContentsMargins(3, 3, 3, 2);
    page->addWidget(m_upGroup, 0, 0);
    page->addWidget(m_centerGroup, 1, 0);
    page->addWidget(m_bottomFrame, 2, 0);

    m_pPopMenu = new CPfrmPopupMenu(this);
    m_pPopMenu->hide();
    setFormStyleSheet(styleSheet);
    // A new page starts with the idle look; UpdateStartButton corrects it before the page is shown
    // if a collection is running.
    m_timeBtn->setIcon(QIcon(QString::fromLatin1(kBeginIcon)));
    m_timeBtn->setStyleSheet(m_strBeginStyle);
    m_photoBtn->setIcon(QIcon(QString::fromLatin1(kCameraIcon)));
    SetDesignTexts();
    ResizeForm(styleControl);

    // OnOrOff is virtual, as is ShowPosInfo below, so these connections reach the derived page's
    // versions.
    connect(m_timeBtn, &QPushButton::clicked, this, &CPRecorderPage::OnOrOff);
    connect(m_photoBtn, &QPushButton::clicked, this, &CPRecorderPage::TakePhoto);
    connect(m_returnBtn, &QPushButton::clicked, this, &CPRecorderPage::GoBack);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPRecorderPage::ShowPopMenu);
    // The timeout brings no new fix; it draws the page again from the m_gpsInfo already held.
    connect(&m_timer, &QTimer::timeout, this, &CPRecorderPage::ShowPosInfo);
    connect(m_pPopMenu, &CPfrmPopupMenu::MenuClicked, this, &CPRecorderPage::PopMenuClicked);
    if (CPDocument* doc = GetDoc()) {
        // Stays connected while the page is hidden, which is why the slot has to test whether the
        // page is shown.
        connect(doc->GetPowerManager(), &CPPowerManager::WindowActiveChange, this,
                &CPRecorderPage::slotWindowActiveStateChange);
    }
}

QLabel* CPRecorderPage::AddCaption(const QString& objectName, const char* formText)
{
    // Falls back to the page as parent because derived pages add their captions before BuildFrame
    // creates the centre group.
    QLabel* caption =
        label(objectName, m_centerGroup ? static_cast<QWidget*>(m_centerGroup) : this);
    caption->setText(FormTr(formText));
    // The untranslated text is kept beside its label, so that SetDesignTexts can translate it
    // anew.
    m_captions.append({caption, formText});
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return caption;
}

QLabel* CPRecorderPage::AddValue(const QString& objectName)
{
    QLabel* value = label(objectName, m_centerGroup ? static_cast<QWidget*>(m_centerGroup) : this);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

QLayout* CPRecorderPage::MakeHeightRow(const QString& noPdop)
{
    // Kept for ShowPosInfo of the derived page, which shows it instead of a PDOP when there is no
    // fix.
    m_noPdop = noPdop;
    QWidget* parent = m_centerGroup ? static_cast<QWidget*>(m_centerGroup) : this;
    m_hNameLabel = label(QStringLiteral("hNameLabel"), parent);
    m_hNameLabel->setAlignment(Qt::AlignCenter);
    m_heightLabel = label(QStringLiteral("heightLabel"), parent);
    m_precisionNameLabel = label(QStringLiteral("precisionNameLabel"), parent);
    m_precisionNameLabel->setAlignment(Qt::AlignCenter);
    m_precisionLabel = label(QStringLiteral("precisionLabel"), parent);
    // The row has no parent yet; the caller must add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 0, 10, 0);
    row->setSpacing(0);
    row->addWidget(m_hNameLabel);
    row->addWidget(m_heightLabel);
    row->addStretch(1);
    row->addWidget(m_precisionNameLabel);
    row->addWidget(m_precisionLabel);
    return row;
}

// Runs on building and again before each showing, so a language changed in between takes effect
// the next time the page opens.
void CPRecorderPage::SetDesignTexts()
{
    m_nameLabel->setText(FormTr("名称:"));
    m_typeLabel->setText(FormTr("类型:"));
    m_returnBtn->setText(FormTr("返 回"));
    m_saveBtn->setText(FormTr("保 存"));
    // The row is optional: these labels stay null on a page that did not call MakeHeightRow.
    if (m_hNameLabel) {
        m_hNameLabel->setText(FormTr("高度:"));
        m_precisionNameLabel->setText(FormTr("PDOP:"));
    }
    for (const auto& [caption, formText] : m_captions)
        caption->setText(FormTr(formText));
}

void CPRecorderPage::ResizeForm(QWidget* styleControl)
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // Both helpers turn design units into pixels and cut the fraction off. With a factor of 1.5
    // the page of 240 by 300 becomes 360 by 450, and the group height of 65 becomes 97, not 97.5.
    auto w = [rx](int designed) { return static_cast<int>(designed * rx); };
    auto h = [ry](int designed) { return static_cast<int>(designed * ry); };
    setFixedSize(w(240), h(300));
    m_upGroup->setFixedHeight(h(65));
    m_nameLabel->setFixedSize(w(43), h(25));
    m_typeLabel->setFixedSize(w(43), h(25));
    m_nameEdit->setFixedHeight(h(25));
    m_typeCombo->setFixedHeight(h(25));
    m_photoBtn->setFixedSize(w(28), h(28));
    m_photoBtn->setIconSize(QSize(w(28), h(28)));
    styleControl->setFixedSize(w(28), h(28));
    // The device's screen is the window's, whatever the host's screen is. On the design screen
    // each page's form sizes the height and PDOP row its own way; a larger screen fixes the four
    // widths on every page.
    const bool designScreen = platform::screenSize() == QSize(240, 320);
    const FormRow row = designScreen ? FormHeightRow() : FormRow::Fixed;
    if (m_hNameLabel && row == FormRow::Fixed) {
        m_hNameLabel->setFixedWidth(w(55));
        m_heightLabel->setFixedWidth(w(100));
        m_precisionNameLabel->setFixedWidth(w(55));
        m_precisionLabel->setFixedWidth(w(30));
    } else if (m_hNameLabel && row == FormRow::CaptionsAtMost65) {
        // Plain pixels, without the factor, since this branch can be reached only on the 240 by
        // 320 design screen.
        m_hNameLabel->setMaximumWidth(65);
        m_precisionNameLabel->setMaximumWidth(65);
    }
    m_timeBtn->setFixedHeight(h(66));
    m_timeBtn->setIconSize(QSize(w(28), h(28)));
    // On the design screen the button bar keeps its form's height too.
    m_bottomFrame->setFixedHeight(designScreen ? FormBarHeight() : h(40));
    // Three buttons of 78 make 234, which with the page's side margins of 3 and 3 fills the design
    // width of 240 exactly. A wider button would break the bar.
    for (QPushButton* button : {m_returnBtn, m_menuBtn, m_saveBtn})
        button->setFixedSize(w(78), h(37));
}

CGPSMan* CPRecorderPage::Gps() const
{
    CPDocument* doc = GetDoc();
    // Null when there is no document; callers test the result before using it.
    return doc ? doc->GetGpsMain() : nullptr;
}

QString CPRecorderPage::PageTr(const char* text) const
{
    // The context is the class name of the actual page, as metaObject() is virtual. The same
    // English text can therefore be translated differently per page, and Qt returns the text
    // itself when it finds no translation.
    return QCoreApplication::translate(metaObject()->className(), text);
}

QString CPRecorderPage::FormTr(const char* text) const
{
    // Texts of the form are filed under the object name instead, for example frmCollectPointClass,
    // so renaming the object loses their translations.
    return QCoreApplication::translate(objectName().toLatin1().constData(), text);
}

int CPRecorderPage::ShowMessage(const QString& text, const QStringList& buttons)
{
    // The box lives on the stack and its result is read right after the call, so this relies on
    // ShowMessageBox returning only once the box is done with.
    CPMsgDialog box(text);
    for (const QString& button : buttons)
        box.AddButton(button);
    // Returns -1, which matches no button position, so callers that compare with 0 do nothing.
    if (!g_MainFrm)
        return -1;
    g_MainFrm->ShowMessageBox(&box);
    return box.Result();
}

void CPRecorderPage::SwitchTo(int pageId)
{
    if (g_MainFrm)
        g_MainFrm->SwitchToView(pageId, CPPageMgr::SlideRight, false);
}

void CPRecorderPage::slotBeforeShow()
{
    SetDesignTexts();
    // Read first, because ShowPosInfo draws from m_gpsInfo and the values held may date from the
    // last showing.
    if (CGPSMan* gps = Gps())
        gps->GetGPSInfo(m_gpsInfo);
    ShowPosInfo();
    FillFeatureTypes();
    UpdateStartButton();
    // Connected after the fields are filled and the button state is known, so live updates arrive
    // on a page that is already consistent.
    ConnectUpdates();
    UpdatePhotoButton();
    UpdateTitleBarPageName();
}

void CPRecorderPage::slotBeforeHide()
{
    // Stopped first, so that no late timeout redraws a hidden page.
    m_timer.stop();
    DisconnectUpdates();
}

void CPRecorderPage::slotWindowActiveStateChange(bool active)
{
    // Every page hears the window's state; only the shown one has a feed to change.
    if (!IsShownPage())
        return;
    if (active)
        ConnectUpdates();
    else
        DisconnectUpdates();
}

bool CPRecorderPage::IsShownPage() const
{
    if (!g_MainFrm)
        return false;
    // During a switch to this page the frame already names it as the next page.
    return isVisible() || g_MainFrm->GetCurrentView() == this ||
           g_MainFrm->getPageMgr().GetCurrentPageType() ==
               g_MainFrm->getPageMgr().GetTypeFromPage(this);
}

void CPRecorderPage::ConnectUpdates()
{
    // One connection at most, and none for a page that is not shown: activation of the window
    // reaches every page, shown or not.
    if (!IsShownPage())
        return;
    CGPSMan* gps = Gps();
    // The stored handle tells whether the link is already there; showing the page and activating
    // the window can both lead here for the same showing.
    if (gps && !m_fixConnection) {
        m_fixConnection = connect(gps, &CGPSMan::GPSUpdated, this, &CPRecorderPage::ShowInfo,
                                  Qt::UniqueConnection);
    }
    if (Recorder() && !m_timeConnection) {
        m_timeConnection = connect(Recorder(), &CPGisRecorder::TimeUpdated, this,
                                   &CPRecorderPage::SetObserverTime, Qt::UniqueConnection);
    }
    // The recorder may take a fix after this page has shown it: its new vertex or mean shows
    // at once, not a fix later.
    if (Recorder() && !m_dataConnection) {
        m_dataConnection = connect(Recorder(), &CPGisRecorder::DataUpdated, this,
                                   &CPRecorderPage::ShowPosInfo, Qt::UniqueConnection);
    }
}

void CPRecorderPage::DisconnectUpdates()
{
    CloseInput();
    for (QMetaObject::Connection* connection :
         {&m_fixConnection, &m_timeConnection, &m_dataConnection}) {
        // The handle is cleared after the disconnect because ConnectUpdates takes a valid one to
        // mean that the link still exists.
        if (*connection)
            disconnect(*connection);
        *connection = {};
    }
    // As typed: the recorder keeps the name the user is writing.
    SetDataName(m_nameEdit->text());
}

void CPRecorderPage::ShowInfo(CPGpsInfo gpsInfo)
{
    // Stored before drawing, since ShowPosInfo takes no argument and later redraws by the timer or
    // the recorder use the same copy.
    m_gpsInfo = gpsInfo;
    ShowPosInfo();
    m_timer.start(kRefreshMs);
}

void CPRecorderPage::SetObserverTime(int seconds)
{
    // A negative time leaves the button's last text in place; zero is valid and is shown.
    if (seconds < 0) {
        qDebug("record time is negative\n");
        return;
    }
    m_timeBtn->setText(Globe::SecsToQTime(seconds));
}

void CPRecorderPage::SetStartLook(bool collecting)
{
    m_timeBtn->setIcon(QIcon(QString::fromLatin1(collecting ? kStopIcon : kBeginIcon)));
    m_timeBtn->setStyleSheet(collecting ? m_strStopStyle : m_strBeginStyle);
}

void CPRecorderPage::UpdateStartButton()
{
    const bool inProgress = ObjectInProgress();
    // A page may give no log line by returning null, which must not be passed to the format.
    if (inProgress && InProgressLogLine())
        qDebug("%s", InProgressLogLine());
    // Pages that save without an object in progress, such as the point page, keep the button as it
    // is.
    if (SaveNeedsObject())
        m_saveBtn->setEnabled(inProgress);
    // An object in progress is not enough, as it may be paused. An area that is in progress while
    // threadBelong names another owner gives false and the start look. On a page that needs no
    // object, the owner alone decides.
    m_bCollecting = (inProgress || !SaveNeedsObject()) && CPGisRecorder::threadBelong == Own();
    SetStartLook(m_bCollecting);
    SetObserverTime(ObservedSeconds());
}

void CPRecorderPage::UpdatePhotoButton()
{
    OnPictureStatus(HasPicAttach());
}

void CPRecorderPage::OnPictureStatus(bool hasPicture)
{
    m_photoBtn->setIcon(QIcon(QString::fromLatin1(hasPicture ? kPictureIcon : kCameraIcon)));
}

void CPRecorderPage::FillFeatureTypes()
{
    CPGisRecorder* recorder = Recorder();
    if (!recorder)
        return;
    // QMap is ordered by key, so the types appear in the combo box sorted by name.
    const QMap<QString, int> types = recorder->GetFeatureTypeList();
    const int current = CurFeatureTypeId();
    // Clearing and filling the box emit currentIndexChanged. Left connected, the slot would set
    // the feature type to whichever entry came first and lose the present one.
    disconnect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
               &CPRecorderPage::ChangeFeatureTypeID);
    m_typeCombo->clear();
    if (types.isEmpty()) {
        // The text is for display; the data gets an empty type name. The signal stays
        // disconnected, as there is nothing to choose between.
        m_typeCombo->addItem(DefaultTypeText());
        SetFeatureType(QString());
    } else {
        // Position 0 is used when the current id is not in the list. With Lake = 7, Park = 3 and
        // Road = 5 and a current id of 3, the loop leaves index at 1.
        int index = 0;
        for (auto it = types.cbegin(); it != types.cend(); ++it) {
            if (it.value() == current)
                index = m_typeCombo->count();
            m_typeCombo->addItem(it.key());
        }
        ReSetComboxItemHeight(static_cast<int>(23 * GetResizeY()), m_typeCombo);
        connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                &CPRecorderPage::ChangeFeatureTypeID);
        m_typeCombo->setCurrentIndex(index);
        // Needed although the slot is connected again: the first addItem already made entry 0
        // current, so setting index 0 emits nothing and the slot would not run.
        SetFeatureType(m_typeCombo->currentText());
    }
    // Name and style are read back after the type is set, so anything the type changed in the data
    // shows.
    m_nameEdit->setText(DataName());
    ShowStyle();
}

void CPRecorderPage::ChangeFeatureTypeID(int)
{
    // The index is ignored because the type is passed on by name.
    SetFeatureType(m_typeCombo->currentText());
    m_nameEdit->setText(DataName());
    ShowStyle();
}

bool CPRecorderPage::CheckName(const QString& nullText, QString& name)
{
    // Spaces at both ends do not count: a name of spaces alone is refused, and one with a trailing
    // space is stored without it. On refusal the data keeps its former name.
    name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        ShowMessage(nullText, {PageTr("OK")});
        return false;
    }
    SetDataName(name);
    return true;
}

void CPRecorderPage::PauseOrStart()
{
    CPGisRecorder* recorder = Recorder();
    if (!recorder)
        return;
    // Pausing stops the recorder before saving. Save(false) does not end the object here:
    // RefreshAfterEnd is not called, and the next press starts the recorder again.
    if (m_bCollecting) {
        recorder->Stop();
        m_bCollecting = false;
        SetStartLook(false);
        recorder->Save(false);
        return;
    }
    CPDocument* doc = GetDoc();
    CPProject* project =
        doc && doc->GetRecordCtrl() ? doc->GetRecordCtrl()->GetCurrentProject() : nullptr;
    QElapsedTimer clock;
    clock.start();
    // Checked before the start, so a collection does not begin without room for it. With no
    // current project the first argument is false.
    if (!frameGlobal::checkSpace(project && project->GetIsStoredInSd(), true))
        return;
    // restart() returns the time so far and sets the clock back to zero, so the next log line
    // measures the start alone.
    qDebug().nospace() << "check space " << clock.restart();
    const ERR_THREAD started = recorder->Start();
    qDebug().nospace() << "start collect " << clock.elapsed();
    // The page changes its state only after a successful start; otherwise the button keeps the
    // start look and can be pressed again.
    if (started != ERR_THREAD_OK)
        return;
    m_bCollecting = true;
    SetStartLook(true);
    // From here on there is something to save, so pages that need an object enable the button.
    if (SaveNeedsObject())
        m_saveBtn->setEnabled(true);
}

// Called by the derived pages after a finished save or a cancel. It reloads the same fields as
// slotBeforeShow but leaves the connections alone, as the page is still shown.
void CPRecorderPage::RefreshAfterEnd()
{
    m_bCollecting = false;
    if (CGPSMan* gps = Gps())
        gps->GetGPSInfo(m_gpsInfo);
    ShowPosInfo();
    FillFeatureTypes();
    UpdateStartButton();
    // The object is over, so Save stays off until the next start, whatever UpdateStartButton
    // worked out.
    if (SaveNeedsObject())
        m_saveBtn->setEnabled(false);
}

void CPRecorderPage::GoBack()
{
    CPSound::Beep();
    SaveFormImage();
    // The entry may have been left out of the menu for this visit; going back restores it for the
    // next one.
    m_bShowOnMapEntry = true;
    if (g_MainFrm)
        g_MainFrm->GoBack(false);
}

void CPRecorderPage::TakePhoto()
{
    CPSound::Beep();
    // The name goes to the data exactly as typed, without the check for an empty one, because
    // taking a photo does not finish the feature.
    SetDataName(m_nameEdit->text());
    SendPicAttachToShow();
    SwitchTo(kPhotoPage);
}

void CPRecorderPage::keyPressEvent(QKeyEvent* event)
{
    // Any key closes the menu, and the pointer is tested because it stays null until BuildFrame
    // has run.
    if (m_pPopMenu)
        m_pPopMenu->hide();
    if (event->key() == kCameraKey)
        TakePhoto();
}

void CPRecorderPage::ShowPopMenu()
{
    CPSound::Beep();
    m_pPopMenu->Clear();
    // Kept until the click, because the entries can depend on the collecting state: the index must
    // be read against the list that was shown.
    m_menuEntries = MenuEntries();
    // Leaving out the map entry means starting at 1, which requires Show On Map to be the first
    // entry of each page's list.
    for (int i = m_bShowOnMapEntry ? 0 : 1; i < m_menuEntries.size(); ++i)
        m_pPopMenu->AddMenu(PageTr(m_menuEntries[i].toLatin1().constData()));
    m_pPopMenu->ShowOverPage();
}

void CPRecorderPage::PopMenuClicked(int index)
{
    m_pPopMenu->hide();
    // Turns the clicked row back into a position in the full list. With the map entry left out,
    // row 0 on the point page becomes code 1, which is Coordinate Set.
    const int code = index + (m_bShowOnMapEntry ? 0 : 1);
    if (code < 0 || code >= m_menuEntries.size())
        return;
    const QString entry = m_menuEntries[code];
    // Entries with the same meaning on the pages are carried out here; the map entry and those not
    // known here go to the derived page.
    if (entry == QLatin1String("Show On Map")) {
        RunMenuCode(code, m_menuEntries);
    } else if (entry == QLatin1String("Coordinate Set")) {
        CPSound::Beep();
        SwitchTo(kCoordSettingsPage);
    } else if (entry == QLatin1String("Property Set")) {
        CPSound::Beep();
        // Tells the attribute page which kind of feature and which type to show, and has to happen
        // before the switch.
        CPfrmPropertyWords::SetPropertySource(static_cast<int>(Own()), 0, CurFeatureTypeId());
        SwitchTo(kAttributePage);
    } else if (entry == QLatin1String("Record Setting")) {
        CPSound::Beep();
        SwitchTo(kRecordSettingsPage);
    } else {
        RunMenuCode(code, m_menuEntries);
    }
}

void CPRecorderPage::ShowOnMapWithRect(bool inProgress, const MyRect& rect)
{
    CPSound::Beep();
    // The rectangle travels in the frame's switch message, which must be filled before the switch.
    // With nothing in progress the map is opened without one.
    if (inProgress && g_MainFrm) {
        CPSwitchViewMsg& message = g_MainFrm->GetSwitchViewMsg();
        message.SetType(CPSwitchViewMsg::MapRect);
        message.m_rect = rect;
    }
    SwitchTo(kMapPage);
}

void CPRecorderPage::InsertCurrentPoint(int recordMode)
{
    CGPSMan* gps = Gps();
    if (!gps || !gps->IsGPSNormal()) {
        ShowGpsUnplaced();
        return;
    }
    // A running collection of any kind blocks the averaged vertex, this page's own included, so
    // the user has to pause first.
    if (CPGisRecorder::threadBelong != ThreadBelongNone) {
        ShowCollectingNow();
        return;
    }
    AddAveragePtWords::SetRecordMode(recordMode);
    SwitchTo(kAveragedVertexPage);
}

void CPRecorderPage::ShowGpsUnplaced()
{
    // Zero is the first button, Set GPS. Cancel, or the -1 given without a main frame, leaves the
    // user on this page.
    if (ShowMessage(PageTr("GPS Unplaced"), {PageTr("Set GPS"), PageTr("Cancel")}) == 0)
        SwitchTo(kGpsSettingsPage);
}

void CPRecorderPage::ShowCollectingNow()
{
    const char* text = nullptr;
    switch (CPGisRecorder::threadBelong) {
    case ThreadBelongPoint:
        text = "Point Is Collecting Now,\nClose First!";
        break;
    case ThreadBelongLine:
        text = "Line Is Collecting Now,\nClose First!";
        break;
    case ThreadBelongPolygon:
        text = "Area Is Collecting Now,\nClose First!";
        break;
    default:
        // With no known owner there is nothing to report; returning here also keeps the null text
        // from reaching PageTr.
        return;
    }
    ShowMessage(PageTr(text));
}
