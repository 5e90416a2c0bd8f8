/*
 * Runs a page that averages GPS fixes into one position and inserts it as a vertex into the line
 * or area being recorded. The start button switches averaging on; from then on the receiver's
 * valid fixes pass through OnGps into running means, and the result is kept ready in m_pos. A
 * one-second timer drives the elapsed time and redraws the values. Insert hands m_pos to the
 * recorder chosen by m_iRecordMode, filling it from the live fix if averaging was not started.
 * Leaving the page ends in ResetAverage, which also clears the mode, so the mode must be set again
 * before the next showing.
 */
#include "app/collect/AddAveragePt.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CGPSMan.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QtDebug>

namespace {

// The selectors go by object name, so the names set in the constructor (AddAveragePt,
// labTimerShow, btnCancel, btnOk) must match these exactly or the rule silently stops applying.
const char kPageStyle[] =
    "QWidget#AddAveragePt{\nborder: 2px solid black;\nbackground: white;\n}\n\n\nQGroupBox\n{\n"
    "border-radius: 6px; background-color : #c0c0c0;border: 1px solid gray;}\n\n"
    "QPushButton#labTimerShow\n{\nfont-size:22px; Font Weight:bold;border-bottom-left-radius: "
    "5px ; border-bottom-right-radius: 5px ;color : white;background-image: "
    "url(:/images/giscollect/beginbackimg.png); border-top: 1px solid gray;}\n\n"
    "QPushButton#btnCancel \n{\nborder-radius: 3px; \nborder: 1px solid black;\n"
    "background-color: qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 rgba(195, "
    "195, 195, 255), stop:1 rgba(255, 255, 255, 255));\n}\nQPushButton#btnCancel:pressed \n{\n"
    "background-color:qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 rgba(247, "
    "192, 80, 255), stop:1 rgba(252, 222, 187, 255));\n}\n\nQPushButton#btnOk \n{\n"
    "border-radius: 3px; \nborder: 1px solid black;\nbackground-color: qlineargradient("
    "spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 rgba(195, 195, 195, 255), stop:1 rgba(255, "
    "255, 255, 255));\n}\nQPushButton#btnOk:pressed \n{\nbackground-color:qlineargradient("
    "spread:pad, x1:0, y1:1, x2:0, y2:0, stop:0 rgba(247, 192, 80, 255), stop:1 rgba(252, "
    "222, 187, 255));\n}\n\n";

// This look and kStopLook are set on the timer button itself and so win over the page style where
// both name a property; the font size and text colour still come from the page style.
const char kStartLook[] =
    "QPushButton { background-image: url(:/images/giscollect/beginbackimg.png); "
    "\t\t\t\t\t\t\t\t\tborder-bottom-left-radius: 5px ;  \t\t\t\t\t\t\t\t\t"
    "border-bottom-right-radius: 5px ;  \t\t\t\t\t\t\t\t\tborder-top: 1px solid gray;}";
const char kStopLook[] =
    "QPushButton { background-image: url(:/images/giscollect/stopbackimg.png);  "
    "\t\t\t\t\t\t\t\t\tborder-bottom-left-radius: 5px ;  \t\t\t\t\t\t\t\t\t"
    "border-bottom-right-radius: 5px ;  \t\t\t\t\t\t\t\t\tborder-top: 1px solid gray;}";

QLabel* valueLabel(const QString& text, bool bold, Qt::Alignment align, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(align);
    return label;
}

// The name doubles as the style selector, as in QPushButton#btnOk. The minimum size holds only
// until ResizeForm fixes the size.
QPushButton* barButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(16);
    button->setFont(font);
    button->setMinimumSize(78, 37);
    return button;
}

} // namespace

AddAveragePt::AddAveragePt(QWidget* parent) : CPFormBase(parent)
{
    // Stays null without a document; every later use of m_gps checks for that, and the page then
    // simply shows no live fix.
    m_gps = GetDoc() ? GetDoc()->GetGpsMain() : nullptr;
    setObjectName(QStringLiteral("AddAveragePt"));
    setStyleSheet(QString::fromLatin1(kPageStyle));

    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    outer->setHorizontalSpacing(0);
    outer->setVerticalSpacing(3);
    auto* group = new QGroupBox(this);
    auto* inGroup = new QGridLayout(group);
    inGroup->setSpacing(0);
    inGroup->setContentsMargins(0, 0, 0, 0);
    auto* coords = new QGridLayout;
    coords->setContentsMargins(0, 0, 20, 0);
    m_dirE = valueLabel(QStringLiteral("E"), true, Qt::AlignCenter, group);
    m_dataE = valueLabel(QString(), true, Qt::AlignLeft | Qt::AlignVCenter, group);
    m_dirN = valueLabel(QStringLiteral("N"), true, Qt::AlignCenter, group);
    m_dataN = valueLabel(QString(), true, Qt::AlignLeft | Qt::AlignVCenter, group);
    coords->addWidget(m_dirE, 0, 0);
    coords->addWidget(m_dataE, 0, 1);
    coords->addWidget(m_dirN, 1, 0);
    coords->addWidget(m_dataN, 1, 1);
    auto* quality = new QGridLayout;
    quality->setContentsMargins(0, 0, 20, 0);
    quality->addWidget(valueLabel(tr("Height:"), false, Qt::AlignRight | Qt::AlignVCenter, group),
                       0, 0);
    m_heightData = valueLabel(QString(), true, Qt::AlignCenter, group);
    quality->addWidget(m_heightData, 0, 1);
    quality->addWidget(
        valueLabel(QStringLiteral("PDOP:"), false, Qt::AlignRight | Qt::AlignVCenter, group), 1, 0);
    m_pdopData = valueLabel(QStringLiteral("___"), true, Qt::AlignCenter, group);
    quality->addWidget(m_pdopData, 1, 1);
    m_timerBtn = new QPushButton(group);
    m_timerBtn->setObjectName(QStringLiteral("labTimerShow"));
    QFont timerFont = m_timerBtn->font();
    timerFont.setPointSize(18);
    timerFont.setBold(true);
    m_timerBtn->setFont(timerFont);
    inGroup->addLayout(coords, 0, 0);
    inGroup->addLayout(quality, 1, 0);
    inGroup->addWidget(m_timerBtn, 2, 0);
    outer->addWidget(group, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    m_btnCancel = barButton(QStringLiteral("btnCancel"), tr("Cancel"), this);
    m_btnOk = barButton(QStringLiteral("btnOk"), tr("Insert"), this);
    bar->addWidget(m_btnCancel);
    bar->addStretch();
    bar->addWidget(m_btnOk);
    outer->addLayout(bar, 1, 0);

    // These calls dereference the timer button and the two bar buttons, so they have to follow the
    // creation of all widgets.
    ResizeForm();
    showStartLook(true);
    ConnectSignals();
}

AddAveragePt::~AddAveragePt() = default;

QString AddAveragePt::GetTitleName()
{
    return tr("Insert Current Point");
}

void AddAveragePt::ConnectSignals()
{
    connect(m_btnCancel, &QPushButton::clicked, this, &AddAveragePt::Exit);
    connect(m_btnOk, &QPushButton::clicked, this, &AddAveragePt::Done);
    connect(m_timerBtn, &QPushButton::clicked, this, &AddAveragePt::AcceptTimeBtn);
    // This connection lasts as long as the page, also while it is not averaging; OnGps itself
    // ignores fixes until averaging is started.
    if (m_gps)
        connect(m_gps, &CGPSMan::GPSUpdated, this, &AddAveragePt::OnGps);
}

void AddAveragePt::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // The page is designed at 240 x 300 and the products are cut to whole pixels: a vertical
    // factor of 1.25 makes the timer button int(82.5) = 82 high.
    setFixedSize(int(240 * rx), int(300 * ry));
    m_timerBtn->setFixedHeight(int(66 * ry));
    for (QPushButton* button : {m_btnCancel, m_btnOk})
        button->setFixedSize(int(78 * rx), int(37 * rx));
}

// Changes the icon and style only. The text of the button belongs to UpdateTime and
// slotBeforeShow, so a pause leaves the time reached on display.
void AddAveragePt::showStartLook(bool start)
{
    m_timerBtn->setIcon(QIcon(start ? QStringLiteral(":/images/giscollect/begincollect.png")
                                    : QStringLiteral(":/images/giscollect/stopcollect.png")));
    m_timerBtn->setStyleSheet(QString::fromLatin1(start ? kStartLook : kStopLook));
}

void AddAveragePt::slotBeforeShow()
{
    // Picks the recorder by m_iRecordMode, so the mode must be set before the page is shown;
    // otherwise dataAdded reaches no recorder.
    InitTypeRecord();
    m_timerBtn->setText(tr("CalCulate Average"));
    UpdateDisplay();
    // slotWindowActiveStateChange makes the same connection. Without UniqueConnection both would
    // count, timeoutUpdate would run twice a tick and the time would advance two seconds for one.
    connect(&m_clock, &QTimer::timeout, this, &AddAveragePt::timeoutUpdate, Qt::UniqueConnection);
    UpdateTitleBarPageName();
}

// Only the delivery of ticks is switched, not the timer: m_clock keeps running while the window is
// inactive, but the shown time stands still until the window is active again.
void AddAveragePt::slotWindowActiveStateChange(bool active)
{
    if (active)
        connect(&m_clock, &QTimer::timeout, this, &AddAveragePt::timeoutUpdate,
                Qt::UniqueConnection);
    else
        disconnect(&m_clock, &QTimer::timeout, this, &AddAveragePt::timeoutUpdate);
}

// A hidden page must not go on ticking. The means and counts are left alone here; only
// ResetAverage clears them.
void AddAveragePt::hideEvent(QHideEvent* event)
{
    m_clock.stop();
    disconnect(&m_clock, &QTimer::timeout, this, &AddAveragePt::timeoutUpdate);
    CPFormBase::hideEvent(event);
}

// Gives null without a document, without a record controller, and for a mode other than IntoLine
// or IntoArea. Callers take null as nothing to record into.
CPGisRecorder* AddAveragePt::recorderOfMode() const
{
    CPGisRecordCtrl* ctrl = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
    if (!ctrl)
        return nullptr;
    if (m_iRecordMode == IntoLine)
        return ctrl->GetLineRecorder();
    if (m_iRecordMode == IntoArea)
        return ctrl->GetPolygonRecorder();
    return nullptr;
}

void AddAveragePt::InitTypeRecord()
{
    CPGisRecorder* recorder = recorderOfMode();
    if (!recorder)
        return;
    qDebug() << (m_iRecordMode == IntoLine ? "m_record == LINE_RECORD"
                                           : "m_record == PLOYGON_RECORD");
    // The page can be shown again without a reset in between; UniqueConnection keeps the recorder
    // from being told twice about one vertex. ResetAverage undoes the connection.
    connect(this, &AddAveragePt::dataAdded, recorder, &CPGisRecorder::RecorderDataAdded,
            Qt::UniqueConnection);
}

void AddAveragePt::AcceptTimeBtn()
{
    if (m_clockRunning)
        PauseAverage();
    else
        StartAverage();
}

// Means, counts and seconds are not cleared, so starting after a pause carries on with the same
// average. A fresh average needs ResetAverage first.
void AddAveragePt::StartAverage()
{
    showStartLook(false);
    m_clockRunning = true;
    m_averaging = true;
    m_clock.start(1000);
}

void AddAveragePt::PauseAverage()
{
    showStartLook(true);
    // m_averaging stays set on purpose of the later steps: Done after a pause still inserts the
    // mean, not the live fix, and Exit still asks before discarding it.
    m_clockRunning = false;
    m_clock.stop();
}

void AddAveragePt::OnGps(const CPGpsInfo& gpsInfo)
{
    if (!m_averaging)
        return;
    // The conversion writes into a copy, so a fix it refuses leaves m_pos and the means untouched.
    PositionInfo fix = m_pos;
    if (!CGPSMan::GpsInfoToPosInfo(gpsInfo, fix))
        return;
    m_pos = fix;
    const double n = m_count;
    // Running mean: the old mean weighted by its n fixes, plus the new one, over n + 1. With
    // latitudes 10, 20 and 30 it goes 10, then (1 * 10 + 20) / 2 = 15, then (2 * 15 + 30) / 3 =
    // 20, with no list of fixes to store. m_count must still be the old count here, which is why
    // it is raised only afterwards.
    m_meanLat = (n * m_meanLat + fix.dLat) * (1.0 / (n + 1));
    m_meanLon = (n * m_meanLon + fix.dLon) * (1.0 / (n + 1));
    // A 2-D fix has no height: the height mean counts only the 3-D fixes.
    if (gpsInfo.nFixMode == 3) {
        const double n3 = m_count3d;
        m_meanHeight = (n3 * m_meanHeight + fix.dHeight) * (1.0 / (n3 + 1));
        ++m_count3d;
    }
    ++m_count;
    // m_pos now holds the newest fix; its coordinates and height are replaced by the means, while
    // its other fields remain those of that fix.
    m_pos.dLat = m_meanLat;
    m_pos.dLon = m_meanLon;
    m_pos.dHeight = m_meanHeight;
    UpdateDisplay();
}

void AddAveragePt::UpdateDisplay()
{
    CPGpsInfo fix;
    if (m_gps)
        m_gps->GetGPSInfo(fix);
    // While averaging, only the coordinates and height are swapped for the means; the fix mode and
    // PDOP remain those of the live fix.
    if (m_averaging) {
        fix.dLat = m_meanLat;
        fix.dLon = m_meanLon;
        fix.dHeight = m_meanHeight;
    }
    QString firstTitle, firstValue, secondTitle, secondValue, height;
    // The titles come back together with the values, so the E and N put on the labels in the
    // constructor are just starting texts.
    frameGlobal::GetStrForCoord(fix, firstTitle, firstValue, secondTitle, secondValue, height);
    m_dirE->setText(firstTitle);
    m_dataE->setText(firstValue);
    m_dirN->setText(secondTitle);
    m_dataN->setText(secondValue);
    m_heightData->setText(height);
    // PDOP is shown for a 2-D or 3-D fix only, with one decimal: 1.84 becomes "1.8". Other modes
    // show the placeholder.
    m_pdopData->setText(fix.nFixMode == 2 || fix.nFixMode == 3
                            ? QString::asprintf("%.1f", fix.dPdop)
                            : QStringLiteral("___"));
}

void AddAveragePt::timeoutUpdate()
{
    UpdateTime();
    UpdateDisplay();
}

void AddAveragePt::UpdateTime()
{
    if (!m_averaging)
        return;
    const int s = m_seconds;
    // The time is written before it is raised, so the first tick shows 00:00:00. For 3725 seconds
    // the parts are 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, giving 01:02:05.
    m_timerBtn->setText(QString::asprintf("%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60));
    // Only seconds with a fix are averaging time.
    if (m_gps && m_gps->IsValidGpsData())
        ++m_seconds;
}

void AddAveragePt::InsertAveragePoint()
{
    CPGisRecorder* recorder = recorderOfMode();
    if (!recorder)
        return;
    // While averaging, m_pos already holds the mean from OnGps. Otherwise the condition itself
    // fills m_pos from the receiver, and with no receiver or no usable fix nothing is inserted.
    if (!m_averaging && (!m_gps || !m_gps->GetGPSInfo(m_pos)))
        return;
    bool inserted = false;
    // The casts rely on recorderOfMode returning a line recorder for IntoLine and otherwise, when
    // not null, a polygon recorder. A further mode added there needs its own branch here.
    if (m_iRecordMode == IntoLine)
        inserted = static_cast<CPLineRecorder*>(recorder)->insertPtDataToLine(m_pos);
    else
        inserted = static_cast<CPPolygonRecorder*>(recorder)->insertPtDataToPolygon(m_pos);
    if (inserted) {
        emit dataAdded();
        qDebug() << "emit dataAdded()";
    }
}

void AddAveragePt::Done()
{
    if (m_averaging && m_count == 0) {
        // Started, but no valid fix has entered the means: there is no position to insert yet.
        if (g_MainFrm) {
            CPMsgDialog box(tr("GPS Unplaced"));
            box.AddButton(tr("OK"));
            g_MainFrm->ShowMessageBox(&box);
        }
        return;
    }
    // Must come before ResetAverage, which clears the mode and the averaging flag and cuts the
    // connection that carries dataAdded.
    InsertAveragePoint();
    ResetAverage();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void AddAveragePt::Exit()
{
    // Averaged fixes are field work: they are thrown away only when the user says so.
    if (m_averaging && m_count > 0 && g_MainFrm) {
        CPMsgDialog box(tr("Discard the averaged point?"));
        box.AddButton(tr("Yes"));
        box.AddButton(tr("No"));
        g_MainFrm->ShowMessageBox(&box);
        // Result 0 is taken as Yes, the button added first, so the order of the AddButton calls
        // matters. Another result keeps the page open with its means. Without a main frame nobody
        // can be asked and the reset goes ahead.
        if (box.Result() != 0)
            return;
    }
    ResetAverage();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void AddAveragePt::ResetAverage()
{
    m_clockRunning = false;
    m_averaging = false;
    m_meanLat = m_meanLon = m_meanHeight = 0;
    m_count = 0;
    m_count3d = 0;
    m_clock.stop();
    m_seconds = 0;
    // Has to run before the mode is set to None, since recorderOfMode finds the recorder by that
    // mode. Left connected, the recorder would go on receiving dataAdded in later runs made for
    // another mode.
    if (CPGisRecorder* recorder = recorderOfMode())
        disconnect(this, &AddAveragePt::dataAdded, recorder, &CPGisRecorder::RecorderDataAdded);
    m_iRecordMode = None;
    showStartLook(true);
}
