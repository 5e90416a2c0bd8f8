/*
 * Builds a fixed-size trip page with a title button, six value panels, a reset button and a back
 * button, and keeps their texts current while the page is shown. Construction creates every widget
 * and restores each panel's stored row. The show hooks connect to the GPS signal and fill in the
 * values, each GPS update then runs the same refresh, and the hide hook drops the connection.
 * Values are read from the document by type, and a missing document gives empty texts. Panel
 * choices go into the travel settings as they are made, and leaving through the back button
 * requests the save.
 */
#include "app/tools/frmTrackRecorder.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPTravelSettings.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CGPSMan.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Rectangles in design units of the 240 x 320 layout.
struct DesignRect
{
    int x;
    int y;
    int width;
    int height;
};

constexpr DesignRect kTitleRect{10, 10, 220, 60};
// Two columns by three rows, listed left to right and then downwards. The position in this array
// is the panel index used for m_info, the panel type and the stored row, so reordering entries
// moves panels on screen without changing what they show.
constexpr DesignRect kPanelRects[frmTrackRecorder::kPanelCount] = {
    {10, 80, 105, 45},   {125, 80, 105, 45}, {10, 140, 105, 45},
    {125, 140, 105, 45}, {10, 200, 105, 45}, {125, 200, 105, 45}};
constexpr DesignRect kBackRect{3, 256, 41, 41};
constexpr DesignRect kResetRect{50, 256, 175, 39};

const char kPressedGradient[] = "qlineargradient(x1:0, y1:1, x2:0, y2:0, "
                                "stop:0 rgba(247, 192, 80, 255), stop:1 rgba(252, 222, 187, 255))";

// The cast drops the fraction instead of rounding: a factor of 1.5 turns 105 into 157, not 158.
// Position and size are truncated separately, so a scaled edge can be a pixel off the scaled sum.
int scaled(float factor, int designed)
{
    return static_cast<int>(factor * static_cast<float>(designed));
}

// Sized in pixels rather than points, so the text follows the same scale factor as the rectangles
// around it.
QFont heiFont(int pixelSize)
{
    QFont font(QStringLiteral("Hei"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

// InitUi leaves all widget pointers and all m_info entries set, and the later slots use them
// without null checks.
frmTrackRecorder::frmTrackRecorder(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmTrackRecorder"));
    InitUi();
}

frmTrackRecorder::~frmTrackRecorder()
{
    disconnect(m_gpsConnection);
}

QString frmTrackRecorder::GetTitleName()
{
    return tr("TrackRecorder");
}

void frmTrackRecorder::InitUi()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // The page takes 300 of the 320 design units in height; the lowest element, the back button,
    // ends at 256 + 41 = 297.
    setFixedSize(scaled(rx, 240), scaled(ry, 300));
    buildTitleButton();
    buildButtons();
    for (int i = 0; i < kPanelCount; ++i) {
        auto* panel = new CPMapInfoWidget(this, this);
        panel->setObjectName(QStringLiteral("infoPanel_%1").arg(i + 1));
        const DesignRect& r = kPanelRects[i];
        panel->setGeometry(scaled(rx, r.x), scaled(ry, r.y), scaled(rx, r.width),
                           scaled(ry, r.height));
        // Set up before the connect below, so a typeChanged emitted while the row is being
        // selected cannot reach OnInfoTypeChanged and write settings during construction.
        InitInfoWidget(panel, storedRow(i), panelType(i));
        connect(panel, &CPMapInfoWidget::typeChanged, this, &frmTrackRecorder::OnInfoTypeChanged);
        m_info[static_cast<size_t>(i)] = panel;
    }
}

void frmTrackRecorder::buildTitleButton()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_titleBtn = new QPushButton(this);
    m_titleBtn->setObjectName(QStringLiteral("titleBtn"));
    m_titleBtn->setGeometry(scaled(rx, kTitleRect.x), scaled(ry, kTitleRect.y),
                            scaled(rx, kTitleRect.width), scaled(ry, kTitleRect.height));
    m_titleBtn->setMinimumWidth(scaled(rx, kTitleRect.width));
    m_titleBtn->setStyleSheet(
        QStringLiteral("QPushButton{background-color: rgba(200, 200, 200, 220);"
                       "border: 1px solid grey; border-radius: 6px;}"
                       "QPushButton:pressed{background-color: %1;}")
            .arg(QLatin1String(kPressedGradient)));
    // Constructing the layout with the button as parent installs it there, so both labels stack
    // inside the button and move with it.
    auto* layout = new QVBoxLayout(m_titleBtn);
    layout->setContentsMargins(scaled(rx, 10), scaled(ry, 3), scaled(rx, 25), scaled(ry, 3));
    m_titleLabel = new QLabel(tr("Current Speed:"), m_titleBtn);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setFont(heiFont(scaled(rx, 16)));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_valueLabel = new QLabel(m_titleBtn);
    m_valueLabel->setObjectName(QStringLiteral("valueLabel"));
    m_valueLabel->setFont(heiFont(scaled(rx, 23)));
    m_valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The labels only show; a tap anywhere on the button is the button's.
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_valueLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_valueLabel);
    connect(m_titleBtn, &QPushButton::clicked, this, &frmTrackRecorder::OnTitleBtnClicked);
}

void frmTrackRecorder::buildButtons()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_resetBtn = new QPushButton(tr("Reset Record"), this);
    m_resetBtn->setObjectName(QStringLiteral("resetBtn"));
    m_resetBtn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_resetBtn->setMinimumSize(scaled(rx, kResetRect.width), scaled(rx, kResetRect.height));
    m_resetBtn->setGeometry(scaled(rx, kResetRect.x), scaled(ry, kResetRect.y),
                            scaled(rx, kResetRect.width), scaled(ry, kResetRect.height));
    QFont bold = m_resetBtn->font();
    bold.setPointSize(16);
    bold.setBold(true);
    m_resetBtn->setFont(bold);
    m_resetBtn->setStyleSheet(
        QStringLiteral("QPushButton{background-color: rgba(200, 200, 200, 220);"
                       "border: 1px outset rgba(91, 91, 91, 220); border-radius: 6px;}"
                       "QPushButton:pressed{background-color: %1;}")
            .arg(QLatin1String(kPressedGradient)));
    connect(m_resetBtn, &QPushButton::clicked, this, &frmTrackRecorder::OnResetBtnClicked);

    m_backBtn = new QPushButton(this);
    m_backBtn->setObjectName(QStringLiteral("backBtn"));
    m_backBtn->setGeometry(scaled(rx, kBackRect.x), scaled(ry, kBackRect.y),
                           scaled(rx, kBackRect.width), scaled(ry, kBackRect.height));
    m_backBtn->setStyleSheet(
        QStringLiteral("QPushButton{border: none; background-color: rgba(255, 255, 255, 0);"
                       "border-image: url(:/images/common/back.png);}"
                       "QPushButton:pressed{border-image: url(:/images/common/back_active.png);}"));
    connect(m_backBtn, &QPushButton::clicked, this, &frmTrackRecorder::OnBackClicked);
}

// The items go in before the row is selected, since the row is an index into them. The "0" stands
// until the first UpdateInfoWidget call replaces it.
void frmTrackRecorder::InitInfoWidget(CPMapInfoWidget* panel, int row, int type)
{
    panel->AddItems(static_cast<enumShowInfoCtrlType>(type));
    panel->InfoWidgetCreate();
    panel->setCurrentIndex(row);
    panel->SetValue(QStringLiteral("0"), true);
}

// Maps the zero-based panel index to the one-based settings getters, so index 0 reads
// GetInfoPanelIndex_1. Without a document, or for an index outside 0 to 5, the first row is used.
int frmTrackRecorder::storedRow(int index) const
{
    CPDocument* doc = GetDoc();
    if (!doc)
        return 0;
    const CPTravelSettings& travel = doc->GetTravelSettings();
    switch (index) {
    case 0:
        return travel.GetInfoPanelIndex_1();
    case 1:
        return travel.GetInfoPanelIndex_2();
    case 2:
        return travel.GetInfoPanelIndex_3();
    case 3:
        return travel.GetInfoPanelIndex_4();
    case 4:
        return travel.GetInfoPanelIndex_5();
    case 5:
        return travel.GetInfoPanelIndex_6();
    default:
        return 0;
    }
}

// Counterpart of storedRow: both switches must pair the same index with the same setting, or a
// panel would come back with another panel's row. Without a document the choice is dropped.
void frmTrackRecorder::storeRow(int index, int row)
{
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    CPTravelSettings& travel = doc->GetTravelSettings();
    switch (index) {
    case 0:
        travel.SetInfoPanelIndex_1(row);
        break;
    case 1:
        travel.SetInfoPanelIndex_2(row);
        break;
    case 2:
        travel.SetInfoPanelIndex_3(row);
        break;
    case 3:
        travel.SetInfoPanelIndex_4(row);
        break;
    case 4:
        travel.SetInfoPanelIndex_5(row);
        break;
    case 5:
        travel.SetInfoPanelIndex_6(row);
        break;
    default:
        break;
    }
}

void frmTrackRecorder::slotBeforeShow()
{
    // Dropping any earlier connection first keeps a repeated show from connecting twice and
    // refreshing twice per GPS update.
    disconnect(m_gpsConnection);
    if (CPDocument* doc = GetDoc()) {
        m_gpsConnection =
            connect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, this, &frmTrackRecorder::OnGpsUpdated);
    }
    m_resetBtn->setText(tr("Reset Record"));
    // Types follow from the index through panelType, so panels 0 to 5 are updated with types 3 to
    // 8.
    for (int i = 0; i < kPanelCount; ++i)
        m_info[static_cast<size_t>(i)]->Update(static_cast<enumShowInfoCtrlType>(panelType(i)));
    TitleBtnUpdate();
    m_info[0]->UpdateCoordText();
    m_info[1]->UpdateCoordText();
}

// Fills the panels at once instead of leaving them as they are until the next GPS update.
void frmTrackRecorder::slotFinishShow()
{
    refreshAll();
}

void frmTrackRecorder::OnGpsUpdated()
{
    refreshAll();
}

void frmTrackRecorder::refreshAll()
{
    for (CPMapInfoWidget* panel : m_info)
        UpdateInfoWidget(panel);
    TitleBtnUpdate();
}

// Stops refreshes while the page is hidden; slotBeforeShow connects again.
void frmTrackRecorder::slotBeforeHide()
{
    disconnect(m_gpsConnection);
    m_gpsConnection = {};
}

// Title and value both follow the panel's current selection. The panel's type is cast straight to
// CPInfoType, so the numbers of the two enums have to agree.
void frmTrackRecorder::UpdateInfoWidget(CPMapInfoWidget* panel)
{
    panel->SetTitle(panel->GetCurrentDataString(), true);
    CPDocument* doc = GetDoc();
    const QString value =
        doc ? doc->GetInfo(static_cast<CPInfoType>(panel->GetCurrentType())) : QString();
    panel->SetValue(value, true);
}

void frmTrackRecorder::TitleBtnUpdate()
{
    const bool mileage = m_titleMode == kTitleMileage;
    m_titleLabel->setText(mileage ? tr("Total mileage:") : tr("Current Speed:"));
    CPDocument* doc = GetDoc();
    m_valueLabel->setText(doc ? doc->GetInfo(mileage ? InfoJourney : InfoSpeed) : QString());
}

void frmTrackRecorder::OnTitleBtnClicked()
{
    // Toggles between 1 and 0; any value other than kTitleMileage counts as speed and leads back
    // to mileage.
    m_titleMode = m_titleMode == kTitleMileage ? 0 : kTitleMileage;
    TitleBtnUpdate();
}

void frmTrackRecorder::OnInfoTypeChanged(CPMapInfoWidget* panel)
{
    UpdateInfoWidget(panel);
    panel->repaint();
    for (int i = 0; i < kPanelCount; ++i) {
        // The signal carries the widget, not its index, so the index is found by comparing
        // pointers. A panel outside m_info is refreshed but nothing is stored for it.
        if (m_info[static_cast<size_t>(i)] == panel)
            storeRow(i, panel->GetCurrentIndex());
    }
}

void frmTrackRecorder::OnBackClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(false);
    // Runs whether or not there was a main frame to go back with, so row changes held in the
    // settings are still handed over for saving.
    if (CPDocument* doc = GetDoc())
        doc->SaveTravelConfig();
}

void frmTrackRecorder::OnResetBtnClicked()
{
    CPSound::Beep();
    if (!g_MainFrm)
        return;
    // The box lives on the stack and its result is read right after ShowMessageBox, so that call
    // must not return before the user has answered.
    CPMsgDialog box(tr("Are you sure to Reset Record?"));
    // The check below takes result 0 as OK, the button added first; keep the two in step when
    // adding or reordering buttons.
    box.AddButton(tr("OK"));
    box.AddButton(tr("Cancel"));
    g_MainFrm->ShowMessageBox(&box);
    // Only the explicit OK resets; Cancel or a box closed without a button keeps the trip.
    if (box.Result() != 0)
        return;
    CPDocument* doc = GetDoc();
    // Document, record control and recorder may each be null, in which case a confirmed reset does
    // nothing.
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    if (CPTrackRecorder* recorder = ctrl ? ctrl->GetTrackRecorder() : nullptr)
        recorder->Delete();
}
