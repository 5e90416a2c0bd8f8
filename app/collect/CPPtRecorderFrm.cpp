/*
 * Records one point whose position is a typed one, the running mean or the latest fix, tested in
 * that order by ShowPosInfo. Typing and averaging exclude each other: OnOrOff refuses to start
 * while a typed position is held, and RunMenuCode refuses typing while averaging runs. Manual
 * entry is a round trip, in which InputPointClicked prepares the input page and ptInputComplete
 * converts the result and hands it to the recorder. The symbol is kept as an icon number in the
 * recorder's point, with a default icon for numbers that have no bitmap.
 */
#include "app/collect/CPPtRecorderFrm.h"

#include "app/collect/PageHandOver.h"
#include "app/collect/frmInputPoint.h"
#include "common/CPSound.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CSetCoord.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CImgMan.h"
#include "mapengine/DispEnv.h"
#include "mapengine/Gcj02.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr int kPointSymbolPage = 106;
constexpr int kManualPointPage = 110;

// The order is fixed by RunMenuCode, which switches on the positions 0, 3 and 4; adding or moving
// an entry means changing those cases too. The texts stay in English here because the base class
// compares them and translates them just for display.
const char* const kEntries[] = {"Show On Map", "Coordinate Set", "Property Set", "Input Point",
                                "Cancel Collectting"};

QPixmap iconPixmap(const MAP_BITMAP* bitmap)
{
    // The converted image is owned here and deleted on return, as the pixmap holds its own copy. A
    // null pixmap is how callers learn that an icon has no bitmap.
    const std::unique_ptr<QImage> image(MAP_BITMAP2QImage(bitmap));
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

} // namespace

CPPtRecorderFrm::CPPtRecorderFrm(QWidget* parent) : PointPageBase(parent)
{
    setObjectName(QStringLiteral("frmCollectPointClass"));
    CPDocument* doc = GetDoc();
    if (doc && doc->GetRecordCtrl())
        m_pRecorder = doc->GetRecordCtrl()->GetPointRecorder();

    // Made on the page first; BuildFrame moves it into the upper group as the style control.
    m_symbolBtn = new QPushButton(this);
    m_symbolBtn->setObjectName(QStringLiteral("colTypepushBtn"));
    m_symbolBtn->setFlat(true);
    m_symbolBtn->setFocusPolicy(Qt::NoFocus);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(1);
    rows->setContentsMargins(3, 3, 3, 3);
    // The labels are made on the page and move into the centre group with the layout.
    m_eNameLabel = new QLabel(this);
    m_eNameLabel->setObjectName(QStringLiteral("eNameLabel"));
    m_eLabel = new QLabel(this);
    m_eLabel->setObjectName(QStringLiteral("eLabel"));
    m_wNameLabel = new QLabel(this);
    m_wNameLabel->setObjectName(QStringLiteral("wNameLabel"));
    m_wLabel = new QLabel(this);
    m_wLabel->setObjectName(QStringLiteral("wLabel"));
    // The array order is the order on screen: title and value of the first coordinate, then title
    // and value of the second.
    for (QLabel* label : {m_eNameLabel, m_eLabel, m_wNameLabel, m_wLabel}) {
        label->setAlignment(Qt::AlignCenter);
        rows->addWidget(label);
    }
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("centerLinearWidget"));
    line->setFixedHeight(1);
    rows->addStretch(1);
    rows->addWidget(line);
    rows->addStretch(1);
    rows->addLayout(MakeHeightRow(QStringLiteral("___")));

    BuildFrame(m_symbolBtn, rows, QStringLiteral(":/STYLE/PtCollect.qss"));
    // ShowPointIcon leaves the button alone when it fails, so the empty icon is set here.
    if (m_pRecorder && !ShowPointIcon(m_pRecorder->GetIconID()))
        m_symbolBtn->setIcon(QIcon());
    // Slightly smaller than the button, which ResizeForm makes 28 by 28 design units. With a
    // factor of 1.5 the icon is 37 pixels wide (37.5 cut off) in a button of 42.
    m_symbolBtn->setIconSize(
        QSize(static_cast<int>(25 * GetResizeX()), static_cast<int>(25 * GetResizeY())));
    connect(m_symbolBtn, &QPushButton::clicked, this, &CPPtRecorderFrm::selectPointIcon);
    connect(saveButton(), &QPushButton::clicked, this, &CPPtRecorderFrm::SavePoint);
    if (m_pRecorder) {
        connect(m_pRecorder, &CPPointRecorder::PictureStatus, this,
                &CPPtRecorderFrm::OnPictureStatus);
    }
}

CPPtRecorderFrm::~CPPtRecorderFrm() = default;

QString CPPtRecorderFrm::GetTitleName()
{
    return tr("Point Acquisition");
}

void CPPtRecorderFrm::ShowStyle()
{
    if (m_pRecorder)
        ShowPointIcon(m_pRecorder->GetIconID());
}

QString CPPtRecorderFrm::DefaultTypeText() const
{
    return tr("Point");
}

bool CPPtRecorderFrm::ShowPointIcon(int iconId)
{
    // The cast keeps the low 16 bits of the number, so -1 would be looked up as 65535.
    QPixmap icon = iconPixmap(g_ImgMan.GetGUIBitmap(static_cast<uint16_t>(iconId)));
    if (icon.isNull()) {
        CPDocument* doc = GetDoc();
        if (doc && doc->GetRecordCtrl()) {
            icon = iconPixmap(
                g_ImgMan.GetGUIBitmap(static_cast<uint16_t>(doc->GetRecordCtrl()->GetDefIconID())));
        }
    }
    // The button keeps its former face in this case; the caller decides what to do about it.
    if (icon.isNull())
        return false;
    m_symbolBtn->setIcon(QIcon(icon));
    return true;
}

void CPPtRecorderFrm::ShowPosInfo()
{
    // A scratch record for the formatter, so that m_gpsInfo keeps the receiver's values. The fix
    // mode is the receiver's in all three cases, even for a typed position.
    CPGpsInfo shown;
    shown.nFixMode = m_gpsInfo.nFixMode;
    if (m_pRecorder && m_pRecorder->GetIfInputPoint()) {
        shown.dLon = m_pRecorder->GetInputDbL();
        shown.dLat = m_pRecorder->GetInputDbB();
        shown.dHeight = m_pRecorder->GetInputAlt();
    } else if (m_pRecorder && m_pRecorder->IsRecordAsAverageMode()) {
        // While averaging, the recorder keeps the mean in the point itself, so this shows the
        // position as it stands in the feature.
        const PositionInfo& mean = m_pRecorder->GetPoint().m_pos;
        shown.dLon = mean.dLon;
        shown.dLat = mean.dLat;
        shown.dHeight = mean.dHeight;
    } else {
        shown.dLon = m_gpsInfo.dLon;
        shown.dLat = m_gpsInfo.dLat;
        shown.dHeight = m_gpsInfo.dHeight;
    }
    QString firstTitle, first, secondTitle, second, height;
    frameGlobal::GetStrForCoord(shown, firstTitle, first, secondTitle, second, height);
    m_eNameLabel->setText(firstTitle);
    m_eLabel->setText(first);
    m_wNameLabel->setText(secondTitle);
    m_wLabel->setText(second);
    heightLabel()->setText(height);
    // PDOP describes the receiver and is read from m_gpsInfo; the scratch record above does not
    // carry it.
    const bool hasFix = m_gpsInfo.nFixMode == 2 || m_gpsInfo.nFixMode == 3;
    precisionLabel()->setText(hasFix ? QString::asprintf("%.1f", m_gpsInfo.dPdop) : m_noPdop);
}

void CPPtRecorderFrm::OnOrOff()
{
    CPSound::Beep();
    // A typed position would compete with the averaged fixes for the same point, so the start is
    // refused until it is saved or cancelled.
    if (m_pRecorder && m_pRecorder->GetIfInputPoint()) {
        ShowMessage(tr("Record As Input Mode,\nCan not Average!"));
        return;
    }
    PauseOrStart();
}

void CPPtRecorderFrm::SavePoint()
{
    CPSound::Beep();
    QString name;
    // The recorder is tested first, so without one the user is not asked for a name.
    if (!m_pRecorder || !CheckName(tr("Data name can not be null!"), name))
        return;
    // On failure the page keeps its name and position, and the Save button stays usable for
    // another try.
    if (!m_pRecorder->Save(true))
        return;
    RefreshAfterEnd();
}

void CPPtRecorderFrm::selectPointIcon()
{
    CPSound::Beep();
    SwitchTo(kPointSymbolPage);
}

void CPPtRecorderFrm::updatePtIcon(int iClasIndex, int iImgIndex)
{
    if (!m_pRecorder)
        return;
    QPixmap icon = iconPixmap(g_ImgMan.GetGUIBitmap(iClasIndex, iImgIndex));
    // The bitmap alone is not enough: both indices must lie within the counts before the image
    // list is indexed. With 3 classes, class 2 passes and class 3 does not.
    if (!icon.isNull() && iClasIndex >= 0 && iClasIndex < g_ImgMan.Count() && iImgIndex >= 0 &&
        iImgIndex < g_ImgMan[iClasIndex].Count()) {
        m_pRecorder->GetPoint().m_style = g_ImgMan[iClasIndex][iImgIndex].m_id;
    }
    // A choice without a bitmap falls back to the default icon, for the button and for the point's
    // stored style alike, so the two agree.
    if (icon.isNull()) {
        CPDocument* doc = GetDoc();
        if (!doc || !doc->GetRecordCtrl())
            return;
        const int defaultIcon = doc->GetRecordCtrl()->GetDefIconID();
        icon = iconPixmap(g_ImgMan.GetGUIBitmap(static_cast<uint16_t>(defaultIcon)));
        m_pRecorder->GetPoint().m_style = defaultIcon;
        if (icon.isNull())
            return;
    }
    m_symbolBtn->setIcon(QIcon(icon));
    // Comes last, because the map takes its look from the style stored above.
    m_pRecorder->UpdateStyleToMap();
}

QStringList CPPtRecorderFrm::MenuEntries() const
{
    QStringList entries;
    for (const char* entry : kEntries)
        entries.append(QLatin1String(entry));
    return entries;
}

void CPPtRecorderFrm::RunMenuCode(int code, const QStringList&)
{
    // The code is a position in the full entry list, whether or not the menu showed its first
    // entry. Positions 1 and 2 are handled by PopMenuClicked in the base class and do not reach
    // this switch from there.
    switch (code) {
    case 0:
        ShowOnMapClicked();
        break;
    case 3:
        if (m_pRecorder && m_pRecorder->IsRecordAsAverageMode())
            ShowMessage(tr("Record As Average Mode,\nCan not Input Point!"));
        else
            InputPointClicked();
        break;
    case 4:
        CancelCollectClicked();
        break;
    default:
        break;
    }
}

void CPPtRecorderFrm::ShowOnMapClicked()
{
    const bool inProgress = m_pRecorder && m_pRecorder->IsRecording();
    MyRect rect;
    // The rectangle has no extent, as it marks one position. With no offset, a mean at latitude
    // 30.5 and longitude 114.3 gives left = right = 30.5 and top = bottom = 114.3.
    if (inProgress) {
        const PositionInfo& mean = m_pRecorder->GetPoint().m_pos;
        double lat = mean.dLat;
        double lon = mean.dLon;
        // An offset map is drawn in GCJ-02, so the WGS-84 mean must be shifted to land on the
        // right spot. The locals serve as input and output, which leaves the recorder's mean
        // untouched.
        if (CDispEnv::UsedOffset == 1)
            ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
        // Latitudes in left and right, longitudes in top and bottom.
        rect.SetLeft(lat);
        rect.SetRight(lat);
        rect.SetTop(lon);
        rect.SetBottom(lon);
    }
    ShowOnMapWithRect(inProgress, rect);
}

void CPPtRecorderFrm::InputPointClicked()
{
    CPSound::Beep();
    CPDocument* doc = GetDoc();
    if (!doc || !g_MainFrm)
        return;
    const CSetCoord* coord = doc->GetSettings().GetCoordParam();
    // The input page's coordinate type, format and starting point are set before the switch. The
    // point is cleared so that an earlier entry does not come back.
    frmInputPointWords::m_coordType = coord->GetCoordType();
    frmInputPointWords::m_poiFormat = coord->GetPoiFormat();
    frmInputPointWords::m_pt = ST_PT();
    SwitchTo(kManualPointPage);
    // The page is looked up after the switch, when it should be the current view; the cast gives
    // null for any other view, and then nothing is connected.
    if (auto* page = qobject_cast<frmInputPoint*>(g_MainFrm->GetCurrentView())) {
        connect(page, &frmInputPoint::completed, this, &CPPtRecorderFrm::ptInputComplete,
                Qt::UniqueConnection);
    }
}

void CPPtRecorderFrm::ptInputComplete(ST_PT& point)
{
    // One visit gives one result: the link is cut here and made again by the next
    // InputPointClicked.
    if (auto* page = qobject_cast<frmInputPoint*>(sender()))
        disconnect(page, &frmInputPoint::completed, this, &CPPtRecorderFrm::ptInputComplete);
    CPDocument* doc = GetDoc();
    CFormatUnit* transform = doc ? doc->GetCoorsTrans() : nullptr;
    double lat = 0, lon = 0, height = 0;
    // Nothing reaches the recorder when the conversion fails. Mind the order: GetPosSave fills
    // latitude first, while OnInputPoint takes longitude first.
    if (!m_pRecorder || !transform ||
        !transform->GetPosSave(point.x, point.y, point.h, lat, lon, height))
        return;
    m_pRecorder->OnInputPoint(lon, lat, height);
}

void CPPtRecorderFrm::CancelCollectClicked()
{
    CPSound::Beep();
    if (m_pRecorder)
        m_pRecorder->Delete();
    // Runs even without a recorder, so the page returns to its idle look in either case.
    RefreshAfterEnd();
}
