/*
 * Shows the satellites, their signal strengths, the position and the state of the fix. The GPS
 * manager is taken from the document once, in the constructor, and handed to the sky plot and the
 * signal bars. While the page is shown, each new fix goes to both controls and to UpdateGisInfo,
 * which fills the labels and the info box. slotBeforeShow makes these connections and also fetches
 * the current fix, and slotBeforeHide removes them again. Without a GPS manager the page opens
 * with its placeholder texts and connects nothing.
 */
#include "app/tools/CPfrmPlanetView.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPSNRControl.h"
#include "framework/widgets/CPSatControl.h"
#include "gnss/CGPSMan.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One set of colours serves both the sky plot and the signal bars, so a satellite looks the same
// in the two views.
const QColor kUsedGps(233, 168, 32);
const QColor kUnusedGps(188, 196, 201);
const QColor kUsedGlonass(168, 233, 32);
const QColor kUnusedGlonass(196, 188, 201);
const QColor kBlack(0, 0, 0);

// The layout's texts are looked up under the context "frmPlanetViewClass", not under this class's
// own tr context, so translations must be filed there.
QString formText(const char* text)
{
    return QCoreApplication::translate("frmPlanetViewClass", text);
}

// A point size of 0 keeps the font the label already has.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int pointSize = 0)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
    }
    return label;
}

} // namespace

// The order matters. m_gps is needed by the controls' constructors, buildLayout creates the boxes
// that hold them, and ResizeLayout scales the sizes set there.
CPfrmPlanetView::CPfrmPlanetView(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPlanetViewClass"));
    CPDocument* doc = GetDoc();
    m_gps = doc ? doc->GetGpsMain() : nullptr;
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/Planet.qss"));
    setUpSkyPlot();
    setUpSignalBars();
    m_info->AddItems(InfoCtrlGpsHeight);
    m_info->InfoWidgetCreate();
    m_info->setCurrentIndex(0);
    ResizeLayout();
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmPlanetView::GoBack);
    connect(m_info, &CPMapInfoWidget::typeChanged, this, &CPfrmPlanetView::OnInfoTypeChanged);
}

CPfrmPlanetView::~CPfrmPlanetView() = default;

QString CPfrmPlanetView::GetTitleName()
{
    return tr("Ephemeris");
}

void CPfrmPlanetView::buildLayout()
{
    auto* viewGroup = new QGroupBox(this);
    viewGroup->setObjectName(QStringLiteral("viewGroupBox"));

    auto* posGroup = new QGroupBox(viewGroup);
    posGroup->setObjectName(QStringLiteral("posGroupBox"));
    m_eNameLabel = makeLabel(posGroup, "eNameLabel", formText("E"), 15);
    m_eLabel = makeLabel(posGroup, "eLabel", formText("_____"), 18);
    m_wNameLabel = makeLabel(posGroup, "wNameLabel", formText("N"), 15);
    m_wLabel = makeLabel(posGroup, "wLabel", formText("_____"), 18);
    auto* posGrid = new QGridLayout(posGroup);
    posGrid->setContentsMargins(2, 0, 2, 0);
    posGrid->setVerticalSpacing(0);
    posGrid->addWidget(m_eNameLabel, 0, 0);
    posGrid->addWidget(m_eLabel, 0, 1);
    posGrid->addWidget(m_wNameLabel, 1, 0);
    posGrid->addWidget(m_wLabel, 1, 1);
    posGrid->setColumnStretch(1, 1);

    auto* planetGroup = new QGroupBox(viewGroup);
    planetGroup->setObjectName(QStringLiteral("planetGroupBox"));
    m_planetPicGroupBox = new QGroupBox(planetGroup);
    m_planetPicGroupBox->setObjectName(QStringLiteral("planetPicGroupBox"));
    m_planetTextInfoGroupBox = new QGroupBox(planetGroup);
    m_planetTextInfoGroupBox->setObjectName(QStringLiteral("planetTextInfoGroupBox"));
    m_heightLabel = makeLabel(m_planetTextInfoGroupBox, "heightLabel", QString());
    m_stateLabel = makeLabel(m_planetTextInfoGroupBox, "stateLabel", QString());
    m_precisionLabel = makeLabel(m_planetTextInfoGroupBox, "precisionLabel", QString());
    auto* textColumn = new QVBoxLayout(m_planetTextInfoGroupBox);
    textColumn->setContentsMargins(0, 0, 0, 0);
    // Captions and value labels are paired by index, so the two arrays must keep the same order:
    // the caption "PDOP:" at index 2 belongs to m_precisionLabel.
    const std::pair<const char*, const char*> captions[] = {
        {"label_2", "高度:"}, {"label_3", "状态:"}, {"label", "PDOP:"}};
    QLabel* const values[] = {m_heightLabel, m_stateLabel, m_precisionLabel};
    for (int i = 0; i < 3; ++i) {
        QLabel* caption =
            makeLabel(m_planetTextInfoGroupBox, captions[i].first, formText(captions[i].second));
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        textColumn->addWidget(caption);
        textColumn->addWidget(values[i]);
    }
    textColumn->addStretch(1);
    auto* planetRow = new QHBoxLayout(planetGroup);
    planetRow->setContentsMargins(0, 0, 0, 0);
    // The stretch factor gives the spare width to the picture, while the text column keeps the
    // fixed width set in ResizeLayout.
    planetRow->addWidget(m_planetPicGroupBox, 1);
    planetRow->addWidget(m_planetTextInfoGroupBox);

    m_planetStatGroupBox = new QGroupBox(viewGroup);
    m_planetStatGroupBox->setObjectName(QStringLiteral("planetStatGroupBox"));

    auto* viewColumn = new QVBoxLayout(viewGroup);
    viewColumn->setContentsMargins(0, 0, 0, 0);
    viewColumn->setSpacing(0);
    viewColumn->addWidget(posGroup);
    viewColumn->addWidget(planetGroup, 1);
    viewColumn->addWidget(m_planetStatGroupBox);

    m_backBtn = new QPushButton(this);
    m_backBtn->setObjectName(QStringLiteral("backpushBtn"));
    m_backBtn->setFlat(true);
    m_backBtn->setFixedSize(41, 41);
    m_info = new CPMapInfoWidget(this);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setFixedSize(120, 41); // design size: ResizeLayout scales it
    auto* bottomRow = new QHBoxLayout();
    bottomRow->addWidget(m_backBtn);
    bottomRow->addStretch(1);
    bottomRow->addWidget(m_info);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(viewGroup, 1);
    page->addLayout(bottomRow);
}

void CPfrmPlanetView::setUpSkyPlot()
{
    // Created without a parent; adding it to the grid below makes m_planetPicGroupBox its parent
    // and owner.
    m_skyPlot = new CPSatControl(m_gps);
    m_skyPlot->setObjectName(QStringLiteral("skyPlot"));
    m_skyPlot->SetRote(0);
    m_skyPlot->SetBgColor(kBlack);
    m_skyPlot->SetBrushColor(kBlack);
    m_skyPlot->SetTextColor(kBlack);
    // The width follows the horizontal screen factor, so 20 becomes 30 at 1.5.
    m_skyPlot->SetRollImgWidth(static_cast<int>(20 * GetResizeX()));
    m_skyPlot->SetPenColorRoll(QColor(206, 206, 206));
    m_skyPlot->SetRollImg(QStringLiteral(":/images/yuan1.png"));
    m_skyPlot->SetRollImg_unused(QStringLiteral(":/images/yuan_unused.PNG"));
    m_skyPlot->SetUsedColor(kUsedGps);
    m_skyPlot->SetUnUsedColor(kUnusedGps);
    m_skyPlot->SetUsedGlonassColor(kUsedGlonass);
    m_skyPlot->SetUnUsedGlonassColor(kUnusedGlonass);
    auto* grid = new QGridLayout(m_planetPicGroupBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_skyPlot, 0, 0);
}

void CPfrmPlanetView::setUpSignalBars()
{
    // Gets its parent in the same way as the sky plot, here m_planetStatGroupBox through the grid.
    m_signalBars = new CPSNRControl(m_gps);
    m_signalBars->setObjectName(QStringLiteral("signalBars"));
    m_signalBars->SetBgColor(kBlack);
    m_signalBars->SetPenBgColor(QColor(35, 35, 35));
    m_signalBars->SetBrushColor(QColor(206, 206, 206));
    m_signalBars->SetPenColorLine(QColor(255, 255, 255));
    m_signalBars->SetUsedColor(kUsedGps);
    m_signalBars->SetUnUsedColor(kUnusedGps);
    m_signalBars->SetUsedGlonassColor(kUsedGlonass);
    m_signalBars->SetUnUsedGlonassColor(kUnusedGlonass);
    auto* grid = new QGridLayout(m_planetStatGroupBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_signalBars, 0, 0);
}

// Must run only once. The button and the info box are scaled from their present size, so a second
// call would scale them again: at a factor of 2, 41 becomes 82 and then 164.
void CPfrmPlanetView::ResizeLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(static_cast<int>(240 * rx), static_cast<int>(300 * ry));
    m_planetTextInfoGroupBox->setFixedWidth(static_cast<int>(100 * rx));
    m_planetStatGroupBox->setFixedHeight(static_cast<int>(55 * ry));
    // The casts give both pointers one type, which a braced list in a range-based for needs.
    // size() already returns the design size here, because setFixedSize resizes a widget at once.
    for (QWidget* widget : {static_cast<QWidget*>(m_backBtn), static_cast<QWidget*>(m_info)}) {
        const QSize size = widget->size();
        widget->setFixedSize(static_cast<int>(size.width() * rx),
                             static_cast<int>(size.height() * ry));
    }
}

// Turns the fix mode and quality into the state text. Quality counts only in mode 3; mode 1 gives
// question marks, mode 2 gives "2D", and any other mode gives an empty text.
QString CPfrmPlanetView::StateText(int fixMode, int quality)
{
    if (fixMode == 1)
        return QStringLiteral("????");
    if (fixMode == 2)
        return QStringLiteral("2D");
    if (fixMode != 3)
        return QString();
    static const char* const kQualities[] = {"Single", "DGPS",   "PPS",  "Fixed", "Float",
                                             "Esti",   "Manual", "Simu", "SBAS"};
    // Qualities are numbered from 1 and the array from 0, so 2 gives entry 1, "DGPS". The check
    // keeps 0 and 10 from reading outside the nine names.
    if (quality < 1 || quality > 9)
        return QString();
    return QString::fromLatin1(kQualities[quality - 1]);
}

void CPfrmPlanetView::GoBack()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

// The common path for a new fix, a GPS stop and the opening of the page, so the labels are filled
// in one place.
void CPfrmPlanetView::UpdateGisInfo(CPGpsInfo fix)
{
    // In mode 1 a dash text replaces the figure; otherwise one decimal is shown, so 1.84 reads
    // "1.8".
    m_precisionLabel->setText(fix.nFixMode == 1 ? QStringLiteral("__")
                                                : QString::asprintf("%.1f", fix.dPdop));
    QString firstTitle, firstValue, secondTitle, secondValue, height;
    // Fills all five strings by reference. The titles come from here too, so the "E" and "N" set
    // in buildLayout last only until the first fix is shown.
    frameGlobal::GetStrForCoord(fix, firstTitle, firstValue, secondTitle, secondValue, height);
    m_eNameLabel->setText(firstTitle);
    m_eLabel->setText(firstValue);
    m_wNameLabel->setText(secondTitle);
    m_wLabel->setText(secondValue);
    m_heightLabel->setText(height);
    m_stateLabel->setText(StateText(fix.nFixMode, fix.nQuality));
    // Waits for the flag raised in slotFinishShow. Nothing in these methods lowers it, so at later
    // openings the box is already refreshed during slotBeforeShow.
    if (m_finishedShow)
        refreshInfoBox(m_info, true);
}

// The value is asked from the document by the box's current type, not taken from the fix that
// UpdateGisInfo received. Without a document it is empty.
void CPfrmPlanetView::refreshInfoBox(CPMapInfoWidget* box, bool fitFont)
{
    box->SetTitle(box->GetCurrentDataString(), fitFont);
    CPDocument* doc = GetDoc();
    box->SetValue(doc ? doc->GetInfo(static_cast<CPInfoType>(box->GetCurrentType())) : QString(),
                  fitFont);
}

// The stop signal brings no fix to this slot, so the manager's present one is read and sent down
// the usual path.
void CPfrmPlanetView::OnGpsStop()
{
    if (!m_gps)
        return;
    CPGpsInfo fix;
    m_gps->GetGPSInfo(fix);
    UpdateGisInfo(fix);
}

void CPfrmPlanetView::OnInfoTypeChanged(CPMapInfoWidget* box)
{
    // The choice lives only as long as the page: the compass page's panels keep theirs in the
    // settings, and this box must not change them.
    refreshInfoBox(box, true);
    box->repaint();
}

void CPfrmPlanetView::slotBeforeShow()
{
    if (m_gps) {
        // Connected at each show and removed at each hide, so a hidden page does no work for
        // incoming fixes.
        connect(m_gps, &CGPSMan::GPSUpdated, m_skyPlot, &CPSatControl::Gpsupdate);
        connect(m_gps, &CGPSMan::GPSUpdated, m_signalBars, &CPSNRControl::Gpsupdate);
        connect(m_gps, &CGPSMan::GPSUpdated, this, &CPfrmPlanetView::UpdateGisInfo);
        connect(m_gps, &CGPSMan::GPSStop, m_signalBars, &CPSNRControl::GpsStop);
        connect(m_gps, &CGPSMan::GPSStop, this, &CPfrmPlanetView::OnGpsStop);
    }
    m_info->Update(InfoCtrlGpsHeight);
    UpdateTitleBarPageName();
    // Pulls the current fix and hands it to all three receivers by hand; otherwise the page would
    // keep its old contents until the next GPSUpdated signal.
    if (m_gps) {
        CPGpsInfo fix;
        m_gps->GetGPSInfo(fix);
        UpdateGisInfo(fix);
        m_skyPlot->Gpsupdate(fix);
        m_signalBars->Gpsupdate(fix);
    }
}

void CPfrmPlanetView::slotFinishShow()
{
    // From here on UpdateGisInfo refreshes the info box as well.
    m_finishedShow = true;
}

// Mirrors the connections of slotBeforeShow one by one. A connection added there needs its
// counterpart here, or every further show would add another and its slot would run several times
// per signal.
void CPfrmPlanetView::slotBeforeHide()
{
    if (!m_gps)
        return;
    disconnect(m_gps, &CGPSMan::GPSUpdated, m_skyPlot, &CPSatControl::Gpsupdate);
    disconnect(m_gps, &CGPSMan::GPSUpdated, m_signalBars, &CPSNRControl::Gpsupdate);
    disconnect(m_gps, &CGPSMan::GPSUpdated, this, &CPfrmPlanetView::UpdateGisInfo);
    disconnect(m_gps, &CGPSMan::GPSStop, m_signalBars, &CPSNRControl::GpsStop);
    disconnect(m_gps, &CGPSMan::GPSStop, this, &CPfrmPlanetView::OnGpsStop);
}
