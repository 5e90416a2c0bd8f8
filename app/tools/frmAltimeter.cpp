/*
 * Shows the barometer chart with a notice line above it and a popup menu that acts on the chart.
 * Each opening takes the chart kind from the settings and asks the barometer store for its state;
 * leaving the page saves the chart's scales. The menu is filled anew by ShowPopMenu each time,
 * with labels that follow the chart's current state. PopMenuClicked knows the entries only by
 * position, so both methods must keep the same order.
 */
#include "app/tools/frmAltimeter.h"

#include "app/tools/CtrlBarometer.h"
#include "barometer/Barometer.h"
#include "common/CPSound.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/BarometerImp.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/ShownPaths.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kCalibrationPage = 244;

} // namespace

frmAltimeter::frmAltimeter(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmAltimeter"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // Sizes are given for a 240 x 300 page and scaled, with fractions cut off: factors of 1.5 give
    // 360 x 450.
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    m_host = new CtrlBarometer(this);
    m_host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_backBtn = new QPushButton(this);
    m_backBtn->setObjectName(QStringLiteral("btnBack"));
    m_backBtn->setFixedSize(static_cast<int>(41 * rx), static_cast<int>(41 * ry));
    m_menuBtn = new QPushButton(this);
    m_menuBtn->setObjectName(QStringLiteral("btnMenu"));
    m_menuBtn->setFlat(true);
    m_menuBtn->setFixedSize(static_cast<int>(41 * rx), static_cast<int>(37 * ry));
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(m_backBtn);
    buttons->addStretch(1);
    buttons->addWidget(m_menuBtn);
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("lblNotice"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->addWidget(m_notice);
    // The stretch factors share the height left over 7 to 1 between chart and button row; the
    // notice takes space only while visible.
    page->addWidget(m_host, 7);
    page->addLayout(buttons, 1);

    setFormStyleSheet(QStringLiteral(":/STYLE/Altimeter.qss"));
    // The menu is a child of the page but in no layout, so it can lie over the chart without
    // moving anything.
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
    connect(m_backBtn, &QPushButton::clicked, this, &frmAltimeter::OnBackClicked);
    connect(m_menuBtn, &QPushButton::clicked, this, &frmAltimeter::ShowPopMenu);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &frmAltimeter::PopMenuClicked);
}

frmAltimeter::~frmAltimeter() = default;

QString frmAltimeter::GetTitleName()
{
    return tr("Altimeter");
}

void frmAltimeter::slotBeforeShow()
{
    CPFormBase::slotBeforeShow();
    // Without a document the chart simply keeps the model it has.
    if (CPDocument* doc = GetDoc())
        m_host->chart()->setModel(doc->GetSettings().GetBaroModel());
    ShowDatabaseNotice();
}

void frmAltimeter::ShowDatabaseNotice()
{
    // Zeroed so that fromWCharArray finds a terminated, empty string if no path is written. Only
    // state 1 uses it.
    wchar_t aside[1024] = {};
    QString text;
    switch (Barometer_GetDatabaseState(aside, 1024)) {
    case 1:
        text = tr("The barometer record could not be read and was moved aside to %1. A new "
                  "record has been started.")
                   .arg(platform::shownPath(QString::fromWCharArray(aside)));
        break;
    case 2:
        text = tr("The barometer record is in use by another program. Samples are stored once "
                  "it is free.");
        break;
    case 3:
        text = tr("The barometer record could not be opened. Samples are not stored.");
        break;
    case 4:
        text = tr("The store is full: barometer samples are not stored until there is room "
                  "again.");
        break;
    case 5:
        text = tr("The barometer record can only be read. Samples are not stored.");
        break;
    default:
        break;
    }
    // States without a case leave the text empty, which hides the label and clears an earlier
    // notice. As only slotBeforeShow calls this, a change of state while the page is open appears
    // at the next opening.
    m_notice->setText(text);
    m_notice->setVisible(!text.isEmpty());
}

void frmAltimeter::slotBeforeHide()
{
    m_host->saveScales();
}

void frmAltimeter::keyPressEvent(QKeyEvent* event)
{
    // Any key that reaches the page closes the menu, and accepting the event keeps it from going
    // on to the parent.
    m_popMenu->hide();
    event->accept();
}

void frmAltimeter::OnBackClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void frmAltimeter::ShowPopMenu()
{
    CPSound::Beep();
    const BarometerImp* chart = m_host->chart();
    m_popMenu->Clear();
    // The labels name what a click will do, not what is on now: with model 1 the entry reads
    // "Time-Hight Model" and the click sets model 0.
    m_popMenu->AddMenu(chart->bCollect() ? tr("Stop Collect") : tr("Start Collect"));
    m_popMenu->AddMenu(chart->model() != 0 ? tr("Time-Hight Model") : tr("Time-Press Model"));
    m_popMenu->AddMenu(tr("Clear Data"));
    m_popMenu->AddMenu(tr("Setting"));
    m_popMenu->ShowOverPage();
}

void frmAltimeter::PopMenuClicked(int index)
{
    m_popMenu->hide();
    BarometerImp* chart = m_host->chart();
    // The index is the position in which ShowPopMenu added the entry, from 0 for collecting to 3
    // for the settings. A new entry in the middle shifts the cases after it.
    switch (index) {
    case 0:
        // Space is checked only when collecting is about to start, so stopping still works on a
        // full store. If the check fails, the chart's state stays as it was.
        if (!chart->bCollect() && !frameGlobal::checkSpace(false, true))
            return;
        chart->setBCollect(chart->bCollect() ? 0 : 1);
        break;
    case 1:
        chart->setModel(chart->model() ? 0 : 1);
        if (CPDocument* doc = GetDoc()) {
            // The value is read back from the chart, so the settings hold what the chart really
            // took, and it is saved at once.
            doc->GetSettings().SetBaroModel(chart->model());
            doc->SaveConfig();
        }
        break;
    case 2:
        chart->clearData();
        break;
    case 3:
        if (g_MainFrm)
            g_MainFrm->SwitchToView(kCalibrationPage, CPPageMgr::SwitchEffect(2), false);
        break;
    default:
        break;
    }
}
