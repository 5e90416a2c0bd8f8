/*
 * Keeps a compass dial and four value panels current while the page is shown. slotBeforeShow
 * starts a single-shot timer and listens to navigation updates; both lead to CompassAnimation,
 * which rearms the timer, reads the heading, refreshes the panels and turns the dial.
 * slotBeforeHide stops both sources. Which value a panel shows is a row number, read from the
 * document's settings by initPanels and written back by OnInfoTypeChanged.
 */
#include "app/tools/CPfrmCompass.h"

#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/NaviState.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "framework/widgets/CPCompass.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPfrmPopupMenu.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>

#include <cstdint>

namespace {

constexpr int kSpeedPage = 248;
constexpr int kCalibratePage = 247;
// Saved rows are positions within this kind's item set, so choosing another kind would change what
// a stored row selects.
constexpr auto kPanelKind = InfoCtrlMap1;

// Scales a design size and drops the fraction: 41 at a factor of 1.5 gives 61.
int scaled(float factor, int designed)
{
    return static_cast<int>(factor * static_cast<float>(designed));
}

} // namespace

// buildLayout has to come first, because initPanels and the connections use the widgets it
// creates.
CPfrmCompass::CPfrmCompass(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmCompassClass"));
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/Compass.qss"));
    initPanels();

    // Connected after initPanels, so restoring the saved rows cannot reach OnInfoTypeChanged and
    // write them back to the settings.
    for (CPMapInfoWidget* panel : m_info)
        connect(panel, &CPMapInfoWidget::typeChanged, this, &CPfrmCompass::OnInfoTypeChanged);
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmCompass::GoBack);
    connect(&m_timer, &QTimer::timeout, this, &CPfrmCompass::CompassAnimation);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPfrmCompass::ShowPopMenu);
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &CPfrmCompass::PopMenuClicked);
}

CPfrmCompass::~CPfrmCompass()
{
    m_timer.stop();
    disconnect(m_naviConnection);
}

QString CPfrmCompass::GetTitleName()
{
    return tr("Compass");
}

void CPfrmCompass::buildLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(scaled(rx, 240), scaled(ry, 300));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(scaled(rx, 4));
    for (int i = 0; i < kPanelCount; ++i) {
        auto* panel = new CPMapInfoWidget(this, this);
        panel->setObjectName(QStringLiteral("info%1").arg(i + 1));
        panel->setFixedSize(scaled(rx, 105), scaled(ry, 45));
        panel->setStyleSheet(QStringLiteral("border-color: rgb(0, 0, 0);"));
        // Fills a two-column grid row by row: panel 2 lands in row 1, column 0, and panel 3 beside
        // it. The dial then spans both columns of row 2.
        grid->addWidget(panel, i / 2, i % 2, Qt::AlignCenter);
        m_info[static_cast<size_t>(i)] = panel;
    }

    m_compass = new CPCompass(this);
    m_compass->setObjectName(QStringLiteral("compass"));
    m_compass->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_compass, 2, 0, 1, 2);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    auto* buttons = new QHBoxLayout(frame);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_backBtn = new QPushButton(frame);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(scaled(rx, 41), scaled(ry, 41));
    m_menuBtn = new QPushButton(frame);
    m_menuBtn->setObjectName(QStringLiteral("menupushBtn"));
    m_menuBtn->setFlat(true);
    m_menuBtn->setFixedSize(scaled(rx, 41), scaled(ry, 37));
    buttons->addWidget(m_backBtn);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttons->addWidget(m_menuBtn);
    grid->addWidget(frame, 3, 0, 1, 2);
}

void CPfrmCompass::initPanels()
{
    // Without a document every panel starts at row 0.
    const CPAppSettings* settings = GetDoc() ? &GetDoc()->GetSettings() : nullptr;
    const int rows[kPanelCount] = {
        settings ? settings->GetCompassIdx1() : 0, settings ? settings->GetCompassIdx2() : 0,
        settings ? settings->GetCompassIdx3() : 0, settings ? settings->GetCompassIdx4() : 0};
    for (int i = 0; i < kPanelCount; ++i) {
        CPMapInfoWidget* panel = m_info[static_cast<size_t>(i)];
        panel->AddItems(kPanelKind);
        panel->InfoWidgetCreate(this);
        panel->setCurrentIndex(rows[i]);
        // A placeholder value, replaced when slotBeforeShow calls refreshPanel.
        panel->SetValue(QStringLiteral("0"), true);
    }
}

void CPfrmCompass::slotBeforeShow()
{
    // Each panel shows its title and value from the first show, not only after a fix.
    for (CPMapInfoWidget* panel : m_info) {
        panel->Update(kPanelKind);
        panel->UpdateCoordText();
        refreshPanel(panel);
    }
    // Single-shot, so the polling goes on only as long as CompassAnimation starts the timer again.
    m_timer.setSingleShot(true);
    m_timer.start(kAnimationMs);
    // Drops an earlier connection first. Two shows without a hide between them would otherwise run
    // CompassAnimation twice for each navigation update.
    disconnect(m_naviConnection);
    m_naviConnection =
        connect(NaviState::Inst(), &NaviState::OnNaviUpdate, this, &CPfrmCompass::CompassAnimation);
}

void CPfrmCompass::slotBeforeHide()
{
    m_timer.stop();
    disconnect(m_naviConnection);
    m_naviConnection = {};
}

// Title and value both follow the panel's current type. With no document the title is still set
// and the value is left empty.
void CPfrmCompass::refreshPanel(CPMapInfoWidget* panel)
{
    panel->SetTitle(panel->GetCurrentDataString(), true);
    CPDocument* doc = GetDoc();
    const QString value =
        doc ? doc->GetInfo(static_cast<CPInfoType>(panel->GetCurrentType())) : QString();
    panel->SetValue(value, true);
}

void CPfrmCompass::CompassAnimation()
{
    // Rearmed before the heading is read, because the return below would otherwise end the polling
    // after one failed reading. A navigation update also lands here and pushes the next timer run
    // back to a full 500 ms. When the reading fails, the panels keep their old values as well.
    m_timer.start(kAnimationMs);
    int16_t heading = 0;
    // No course and no compass reading: the dial stays where it is until the next try.
    if (!CPRlTimeParamCalc::GetAzimuthData(heading))
        return;
    const NaviState* navi = NaviState::Inst();
    // The bearing has a meaning only during navigation; otherwise 0 is passed on.
    const double bearing = navi->IsNavi() ? navi->getInfo().bearing : 0.0;
    for (CPMapInfoWidget* panel : m_info)
        refreshPanel(panel);
    const double a = heading;
    // The dial turns against the heading so that the direction faced comes to the top. A heading
    // of 90 with a target bearing of 30 passes -90, 30 and 90.
    m_compass->setAngleInformation(-a, bearing, a);
    m_compass->StartAnimation();
}

void CPfrmCompass::CancelNavClicked()
{
    NaviState::Inst()->StopNavi();
}

void CPfrmCompass::OnInfoTypeChanged(CPMapInfoWidget* panel)
{
    refreshPanel(panel);
    panel->repaint();
    // The signal brings only the panel, so its position is searched for by pointer; that position
    // decides which setting receives the row.
    for (int i = 0; i < kPanelCount; ++i) {
        if (m_info[static_cast<size_t>(i)] == panel)
            storePanelRow(i, panel->GetCurrentIndex());
    }
}

// Maps positions 0 to 3 to the four separate settings and ignores others. Without a document the
// choice is not stored.
void CPfrmCompass::storePanelRow(int index, int row)
{
    CPDocument* doc = GetDoc();
    if (!doc)
        return;
    CPAppSettings& settings = doc->GetSettings();
    switch (index) {
    case 0:
        settings.SetCompassIdx1(row);
        break;
    case 1:
        settings.SetCompassIdx2(row);
        break;
    case 2:
        settings.SetCompassIdx3(row);
        break;
    case 3:
        settings.SetCompassIdx4(row);
        break;
    default:
        break;
    }
}

// The menu is rebuilt at each opening because the stop entry depends on whether navigation is
// running. PopMenuClicked goes by position, so the order here must match MenuEntry; the optional
// entry comes last and leaves the first two positions unchanged.
void CPfrmCompass::ShowPopMenu()
{
    CPSound::Beep();
    m_popMenu->Clear();
    const int width = g_MainFrm ? g_MainFrm->GetScreenWidth() : this->width();
    m_popMenu->setFixedSize(width, height());
    m_popMenu->AddMenu(tr("Compass Set"));
    m_popMenu->AddMenu(tr("Compass Calib"));
    if (NaviState::Inst()->IsNavi())
        m_popMenu->AddMenu(tr("StopNavi"));
    // The menu is a window of its own: the page's corner is the left edge below the title bar.
    m_popMenu->move(mapToGlobal(QPoint(0, 0)));
    m_popMenu->show();
    m_popMenu->raise();
}

void CPfrmCompass::PopMenuClicked(int index)
{
    // Hidden before the switch, since the menu is a separate window and could otherwise stay above
    // the next page.
    m_popMenu->setVisible(false);
    switch (index) {
    case MenuSpeed:
        if (g_MainFrm)
            g_MainFrm->SwitchToView(kSpeedPage, CPPageMgr::SwitchEffect(2), false);
        break;
    case MenuCalibrate:
        if (g_MainFrm)
            g_MainFrm->SwitchToView(kCalibratePage, CPPageMgr::SwitchEffect(2), false);
        break;
    case MenuStopNavi:
        NaviState::Inst()->StopNavi();
        break;
    default:
        break;
    }
}

// Closes the menu whatever the key is, and does not pass the event to the base class.
void CPfrmCompass::keyPressEvent(QKeyEvent*)
{
    m_popMenu->setVisible(false);
}

void CPfrmCompass::GoBack()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
