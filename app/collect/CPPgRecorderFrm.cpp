/*
 * Puts one area feature on screen while the recorder gathers it, and lets the user style, save or
 * drop it. The constructor takes the polygon recorder from the document's record controller, fills
 * the value rows and then has the base class build the frame around them. The style makes a round
 * trip: ShowStyle copies it from the recorder's polygon to the sample, ShowPolygonIconForm hands
 * it to the style page, and PolygonIconUpdate writes the answer back. Saving and cancelling both
 * end in RefreshAfterEnd, which reloads the page.
 */
#include "app/collect/CPPgRecorderFrm.h"

#include "app/collect/CPfrmPolygonIcon.h"
#include "app/collect/PageHandOver.h"
#include "app/collect/VertexPageParts.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPRenderArea.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kAreaStylePage = 108;
constexpr int kDataListPage = 189;

} // namespace

CPPgRecorderFrm::CPPgRecorderFrm(QWidget* parent) : AreaPageBase(parent)
{
    // Must come before the captions are made: FormTr uses the object name as its translation
    // context.
    setObjectName(QStringLiteral("frmCollectPolygonClass"));
    CPDocument* doc = GetDoc();
    if (doc && doc->GetRecordCtrl())
        m_pRecorder = doc->GetRecordCtrl()->GetPolygonRecorder();

    auto* styleFrame = new QFrame(this);
    styleFrame->setObjectName(QStringLiteral("colTypeFrame"));
    styleFrame->setFrameShape(QFrame::StyledPanel);
    m_pStyleSample = new CPRenderArea(styleFrame);
    m_pStyleSample->setPaintType(CPRenderArea::PaintArea);
    auto* sampleGrid = new QGridLayout(styleFrame);
    sampleGrid->setContentsMargins(5, 5, 5, 5);
    sampleGrid->addWidget(m_pStyleSample);

    // BuildFrame has not run yet, so the centre group does not exist. The labels start as children
    // of the page, and Qt reparents them once this layout joins the group's layout.
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    // Design width times the screen factor, with the fraction cut off: a factor of 1.25 gives 125.
    const int captionWidth = static_cast<int>(100 * GetResizeX());
    m_perimeterText = AddValue(QStringLiteral("cirLensText"));
    VertexPageParts::AddValueRow(rows, AddCaption(QStringLiteral("cirLensLabel"), "周长:"),
                                 m_perimeterText, captionWidth);
    m_areaText = AddValue(QStringLiteral("areaText"));
    VertexPageParts::AddValueRow(rows, AddCaption(QStringLiteral("labelArea"), "面积:"), m_areaText,
                                 captionWidth);
    m_countText = AddValue(QStringLiteral("labPtCount"));
    VertexPageParts::AddValueRow(rows, AddCaption(QStringLiteral("labelCount"), "点数:"),
                                 m_countText, captionWidth);
    // The argument is the text shown for PDOP while there is no fix. The row has to exist before
    // BuildFrame, which sets its captions and widths.
    rows->addLayout(MakeHeightRow(QStringLiteral("__")));

    BuildFrame(styleFrame, rows, QStringLiteral(":/STYLE/PgCollect.qss"));
    ShowStyle();
    connect(saveButton(), &QPushButton::clicked, this, &CPPgRecorderFrm::SavePolygon);
    connect(m_pStyleSample, &CPRenderArea::clicked, this, &CPPgRecorderFrm::ShowPolygonIconForm);
    if (m_pRecorder) {
        // Connected for the page's whole life, unlike the fix feed, so the photo icon stays right
        // even if the picture changes while the page is hidden.
        connect(m_pRecorder, &CPPolygonRecorder::PictureStatus, this,
                &CPPgRecorderFrm::OnPictureStatus);
    }
}

CPPgRecorderFrm::~CPPgRecorderFrm() = default;

QString CPPgRecorderFrm::GetTitleName()
{
    return tr("Area Acquisition");
}

QString CPPgRecorderFrm::DefaultTypeText() const
{
    return QObject::tr("Area");
}

void CPPgRecorderFrm::ShowStyle()
{
    if (!m_pRecorder)
        return;
    const CPGpsPolygon& area = m_pRecorder->GetPolygon();
    m_pStyleSample->setPenColor(Globe::RGBToQColor(area.m_color));
    m_pStyleSample->setPenStyle(static_cast<Qt::PenStyle>(area.m_lineStyle));
    m_pStyleSample->setPenWidth(area.m_lineWidth);
    m_pStyleSample->setFillColor(Globe::RGBToQColor(area.m_fillColor));
}

void CPPgRecorderFrm::ShowPosInfo()
{
    if (!m_pRecorder)
        return;
    m_perimeterText->setText(frameGlobal::GetStrForLength(m_pRecorder->GetCurCirLength()));
    m_areaText->setText(m_pRecorder->GetCurCirArea());
    m_countText->setText(QString::number(m_pRecorder->GetPolygon().m_count));
    // Height needs fix mode 3, while PDOP is shown for modes 2 and 3. In mode 2 with a PDOP of
    // 1.84 the page shows the null height text beside 1.8.
    heightLabel()->setText(m_gpsInfo.nFixMode == 3 ? frameGlobal::GetStrForHeight(m_gpsInfo.dHeight)
                                                   : frameGlobal::GetStrForNullHeight());
    const bool hasFix = m_gpsInfo.nFixMode == 2 || m_gpsInfo.nFixMode == 3;
    precisionLabel()->setText(hasFix ? QString::asprintf("%.1f", m_gpsInfo.dPdop) : m_noPdop);
}

void CPPgRecorderFrm::OnOrOff()
{
    CPSound::Beep();
    PauseOrStart();
}

void CPPgRecorderFrm::SavePolygon()
{
    CPSound::Beep();
    qDebug("bg save Value");
    QString name;
    // CheckName has already passed the trimmed name to the data when it returns true, so the local
    // copy is not used again.
    if (m_pRecorder && CheckName(tr("Data name can not be null\n"), name)) {
        // True marks the finishing save; a pause uses Save(false). On failure the page is not
        // reset, so the user can try again.
        if (m_pRecorder->Save(true))
            RefreshAfterEnd();
        else
            qWarning("save Polygon failed");
    }
    qDebug("Ed SavePolygon");
}

void CPPgRecorderFrm::ShowPolygonIconForm()
{
    CPSound::Beep();
    if (!g_MainFrm || !m_pRecorder)
        return;
    auto* page =
        qobject_cast<CPfrmPolygonIcon*>(g_MainFrm->getPageMgr().GetPageFromType(kAreaStylePage));
    if (!page)
        return;
    const CPGpsPolygon& area = m_pRecorder->GetPolygon();
    // Filled in before the switch, so the style page opens with the polygon's present look.
    page->m_lineColor = Globe::RGBToQColor(area.m_color);
    page->m_fillColor = Globe::RGBToQColor(area.m_fillColor);
    page->m_penStyle = area.m_lineStyle;
    page->m_penWidth = area.m_lineWidth;
    // This runs on each click of the sample; without UniqueConnection, every earlier visit would
    // add one more call of PolygonIconUpdate per signal.
    connect(page, &CPfrmPolygonIcon::PolygonUpdate, this, &CPPgRecorderFrm::PolygonIconUpdate,
            Qt::UniqueConnection);
    SwitchTo(kAreaStylePage);
}

void CPPgRecorderFrm::PolygonIconUpdate()
{
    // The answer is read from the page that sent the signal. A direct call has no sender and
    // changes nothing.
    const auto* page = qobject_cast<CPfrmPolygonIcon*>(sender());
    if (!page || !m_pRecorder)
        return;
    // A reference to the recorder's own polygon, so these assignments change the feature itself.
    // They must precede ShowStyle, which reads the same fields back.
    CPGpsPolygon& area = m_pRecorder->GetPolygon();
    area.m_color = Globe::QColorToRGB(page->m_lineColor);
    area.m_fillColor = Globe::QColorToRGB(page->m_fillColor);
    area.m_lineStyle = static_cast<uint16_t>(page->m_penStyle);
    area.m_lineWidth = static_cast<uint16_t>(page->m_penWidth);
    ShowStyle();
    m_pRecorder->UpdateStyleToMap();
}

QStringList CPPgRecorderFrm::MenuEntries() const
{
    return VertexPageParts::MenuEntries(ObjectInProgress() && m_bCollecting);
}

void CPPgRecorderFrm::RunMenuCode(int code, const QStringList& entries)
{
    // The list varies with the collecting state, so entries are matched by text and not by
    // position. value() gives an empty string for a code out of range, which matches no branch.
    const QString entry = entries.value(code);
    if (entry == QLatin1String("Show On Map")) {
        // The empty rectangle is just a filler: ShowOnMapWithRect ignores it when nothing is in
        // progress.
        const bool inProgress = ObjectInProgress();
        ShowOnMapWithRect(inProgress, inProgress ? m_pRecorder->GetPolygon().m_border : MyRect());
    } else if (entry == QLatin1String("Insert Cur. Pt")) {
        InsertCurrentPoint(AddAveragePtWords::IntoArea);
    } else if (entry == QLatin1String("Insert Data Pt")) {
        // Set before the switch, so the list page finds its mode in place when it opens.
        CPDataListWords::m_iListMode = CPDataListWords::InsertIntoArea;
        SwitchTo(kDataListPage);
    } else if (entry == QLatin1String("Cancel Collectting")) {
        CancelCollectClicked();
    }
}

void CPPgRecorderFrm::CancelCollectClicked()
{
    CPSound::Beep();
    if (m_pRecorder)
        m_pRecorder->Delete();
    RefreshAfterEnd();
}
