/*
 * Adapts the shared recorder page to lines: it adds a style sample, the length and the vertex
 * count, and handles saving, styling and the menu. The line itself lives in the document's line
 * recorder, and this page reads it and changes its style through GetLine. For a style change,
 * ShowLineIconForm copies the line's style to the style page, and that page's lineUpdate signal
 * brings the choice back through UpdateLineIcon. Saving and cancelling both end in
 * RefreshAfterEnd. Without a document or record controller the page is still built, so the methods
 * check m_pRecorder before using it.
 */
#include "app/collect/CPLnRecorderFrm.h"

#include "app/collect/CPfrmLineIcon.h"
#include "app/collect/PageHandOver.h"
#include "app/collect/VertexPageParts.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/widgets/CPRenderArea.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kLineStylePage = 107;
constexpr int kDataListPage = 189;

} // namespace

CPLnRecorderFrm::CPLnRecorderFrm(QWidget* parent) : LinePageBase(parent)
{
    setObjectName(QStringLiteral("frmCollectLineClass"));
    CPDocument* doc = GetDoc();
    // Set before the rest is built, because updateLineColComponent and the PictureStatus
    // connection below depend on it.
    if (doc && doc->GetRecordCtrl())
        m_pRecorder = doc->GetRecordCtrl()->GetLineRecorder();

    auto* styleFrame = new QFrame(this);
    styleFrame->setObjectName(QStringLiteral("colTypeFrame"));
    styleFrame->setFrameShape(QFrame::StyledPanel);
    styleFrame->setFrameShadow(QFrame::Raised);
    m_pStyleSample = new CPRenderArea(styleFrame);
    m_pStyleSample->setPaintType(CPRenderArea::PaintLine);
    auto* sampleGrid = new QGridLayout(styleFrame);
    sampleGrid->setContentsMargins(1, 1, 1, 1);
    sampleGrid->addWidget(m_pStyleSample);

    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->setContentsMargins(0, 0, 0, 0);
    // Both value rows get the same caption width, so their values line up.
    const int captionWidth = static_cast<int>(80 * GetResizeX());
    m_lengthText = AddValue(QStringLiteral("lengthText"));
    VertexPageParts::AddValueRow(rows, AddCaption(QStringLiteral("lengthLabel"), "长度:"),
                                 m_lengthText, captionWidth);
    m_countText = AddValue(QStringLiteral("labPtCount"));
    VertexPageParts::AddValueRow(rows, AddCaption(QStringLiteral("labelCount"), "点数:"),
                                 m_countText, captionWidth);
    rows->addLayout(MakeHeightRow(QStringLiteral("___")));

    BuildFrame(styleFrame, rows, QStringLiteral(":/STYLE/LnCollect.qss"));
    // Needs m_pStyleSample to exist already; it gives the sample the line's present style before
    // the first showing.
    updateLineColComponent();
    connect(saveButton(), &QPushButton::clicked, this, &CPLnRecorderFrm::SaveLine);
    connect(m_pStyleSample, &CPRenderArea::clicked, this, &CPLnRecorderFrm::ShowLineIconForm);
    if (m_pRecorder) {
        connect(m_pRecorder, &CPLineRecorder::PictureStatus, this,
                &CPLnRecorderFrm::OnPictureStatus);
    }
}

CPLnRecorderFrm::~CPLnRecorderFrm() = default;

QString CPLnRecorderFrm::GetTitleName()
{
    return tr("Line Acquisition");
}

QString CPLnRecorderFrm::DefaultTypeText() const
{
    return QObject::tr("Line");
}

void CPLnRecorderFrm::ShowPosInfo()
{
    if (!m_pRecorder)
        return;
    // Length and count come from the recorder whether or not there is a fix; only height and
    // precision depend on the fix mode.
    m_lengthText->setText(frameGlobal::GetStrForLength(m_pRecorder->GetCurLineLength()));
    // Height is shown only in mode 3, while precision is shown in modes 2 and 3. In mode 2 with a
    // PDOP of 2.34 the page therefore shows the null height and "2.3".
    heightLabel()->setText(m_gpsInfo.nFixMode == 3 ? frameGlobal::GetStrForHeight(m_gpsInfo.dHeight)
                                                   : frameGlobal::GetStrForNullHeight());
    const bool hasFix = m_gpsInfo.nFixMode == 2 || m_gpsInfo.nFixMode == 3;
    precisionLabel()->setText(hasFix ? QString::asprintf("%.1f", m_gpsInfo.dPdop) : m_noPdop);
    m_countText->setText(QString::number(m_pRecorder->GetLine().m_count));
}

void CPLnRecorderFrm::OnOrOff()
{
    CPSound::Beep();
    PauseOrStart();
}

void CPLnRecorderFrm::SaveLine()
{
    CPSound::Beep();
    QString name;
    // The recorder is tested first, so without one CheckName is not run at all.
    if (!m_pRecorder || !CheckName(tr("Data name can not be null\n"), name))
        return;
    // A failed save returns before RefreshAfterEnd, so the page is not reset as if the line had
    // ended.
    if (!m_pRecorder->Save(true)) {
        qDebug("save line failed");
        ShowMessage(tr("Save Line Data Failed\n"), {tr("OK")});
        return;
    }
    RefreshAfterEnd();
}

void CPLnRecorderFrm::ShowLineIconForm()
{
    CPSound::Beep();
    if (!g_MainFrm || !m_pRecorder)
        return;
    auto* page =
        qobject_cast<CPfrmLineIcon*>(g_MainFrm->getPageMgr().GetPageFromType(kLineStylePage));
    // The style page must have the line's values before it is switched to. If the page cannot be
    // fetched or has another type, nothing is copied or connected, but the switch still takes
    // place.
    if (page) {
        const CPGpsLine& line = m_pRecorder->GetLine();
        page->m_color = Globe::RGBToQColor(line.m_color);
        page->m_penStyle = line.m_lineStyle;
        page->m_penWidth = line.m_lineWidth;
        // UniqueConnection matters when the same page object is opened again: a second plain
        // connection would run UpdateLineIcon twice for one choice.
        connect(page, &CPfrmLineIcon::lineUpdate, this, &CPLnRecorderFrm::UpdateLineIcon,
                Qt::UniqueConnection);
    }
    SwitchTo(kLineStylePage);
}

void CPLnRecorderFrm::UpdateLineIcon()
{
    // The values are read from the page that sent the signal. Called directly instead of through a
    // signal, sender() is null and nothing changes.
    const auto* page = qobject_cast<CPfrmLineIcon*>(sender());
    if (!page || !m_pRecorder)
        return;
    // Taken by reference, so the assignments change the recorder's own line. They must come before
    // the two calls below, since updateLineColComponent reads the style back from that line.
    CPGpsLine& line = m_pRecorder->GetLine();
    line.m_color = Globe::QColorToRGB(page->m_color);
    line.m_lineStyle = static_cast<uint16_t>(page->m_penStyle);
    line.m_lineWidth = static_cast<uint16_t>(page->m_penWidth);
    m_pRecorder->UpdateStyleToMap();
    updateLineColComponent();
}

void CPLnRecorderFrm::updateLineColComponent()
{
    if (!m_pRecorder)
        return;
    const CPGpsLine& line = m_pRecorder->GetLine();
    m_pStyleSample->setPenColor(Globe::RGBToQColor(line.m_color));
    m_pStyleSample->setPenStyle(static_cast<Qt::PenStyle>(line.m_lineStyle));
    m_pStyleSample->setPenWidth(line.m_lineWidth);
}

QStringList CPLnRecorderFrm::MenuEntries() const
{
    // Both conditions count: a line that has been started but is not being collected at the moment
    // gets the entries for false.
    return VertexPageParts::MenuEntries(ObjectInProgress() && m_bCollecting);
}

void CPLnRecorderFrm::RunMenuCode(int code, const QStringList& entries)
{
    // The code is an index into the entries. value() gives an empty string when it is out of
    // range, which matches no branch, so nothing happens.
    const QString entry = entries.value(code);
    // Entries are matched by their exact untranslated text, so a changed spelling, even of
    // "Collectting", must be changed in the list and here together.
    if (entry == QLatin1String("Show On Map")) {
        const bool inProgress = ObjectInProgress();
        // With a line in progress the map gets that line's border, otherwise the rectangle from
        // MyRect.
        ShowOnMapWithRect(inProgress, inProgress ? m_pRecorder->GetLine().m_border : MyRect());
    } else if (entry == QLatin1String("Insert Cur. Pt")) {
        InsertCurrentPoint(AddAveragePtWords::IntoLine);
    } else if (entry == QLatin1String("Insert Data Pt")) {
        // The mode is class-wide and set before the switch, so it is in place when the list page
        // opens.
        CPDataListWords::m_iListMode = CPDataListWords::InsertIntoLine;
        SwitchTo(kDataListPage);
    } else if (entry == QLatin1String("Cancel Collectting")) {
        CancelCollectClicked();
    }
}

void CPLnRecorderFrm::CancelCollectClicked()
{
    CPSound::Beep();
    if (m_pRecorder)
        m_pRecorder->Delete();
    // Runs even without a recorder, so the page is refreshed in either case.
    RefreshAfterEnd();
}
