/*
 * Lists the feature types of the current library, with a style preview where the type has one, and
 * leads on to the page that adds or edits a type. Each showing reloads m_features and the list
 * widget from the library manager, and hiding hands the features back to it. List rows and
 * m_features run in parallel, so a row number is also the index of its feature. The choice reaches
 * the next page through static members of modifyFeatureFrmWords, set before the view switches.
 */
#include "app/libedit/modifyLibFrm.h"

#include "app/libedit/LibEditLayout.h"
#include "app/libedit/PointIconCache.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "featurelib/FeatureItem.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/FlickCharm.h"
#include "platform/Text.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kFeatureEditPage = 197;

QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmModifyLib", text);
}

// The renderer gets no parent and joins no layout, so the page's destructor has to delete it.
CPRenderArea* sampleRenderer(CPRenderArea::enumPaintType type)
{
    auto* renderer = new CPRenderArea();
    renderer->setPaintType(type);
    renderer->setFixedSize(modifyLibFrm::kSampleSize, modifyLibFrm::kSampleSize);
    return renderer;
}

} // namespace

modifyLibFrm::modifyLibFrm(QWidget* parent)
    : CPFormBase(parent), m_lineRenderer(sampleRenderer(CPRenderArea::PaintLine)),
      m_areaRenderer(sampleRenderer(CPRenderArea::PaintArea)), m_flick(new FlickCharm(this)),
      m_label(libedit::heading(this, QStringLiteral("ListNamelabel"), 11, 23, GetResizeY())),
      m_list(new QListWidget(this)),
      m_backBtn(libedit::rowButton(this, QStringLiteral("backBtn"), GetResizeX(), GetResizeY())),
      m_editBtn(libedit::rowButton(this, QStringLiteral("EditBtn"), GetResizeX(), GetResizeY())),
      m_addBtn(libedit::rowButton(this, QStringLiteral("addBtn"), GetResizeX(), GetResizeY()))
{
    setObjectName(QStringLiteral("frmModifyLib"));
    m_label->setAlignment(Qt::AlignCenter);
    m_list->setObjectName(QStringLiteral("FeatureList"));
    m_list->setAlternatingRowColors(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setIconSize(QSize(kSampleSize, kSampleSize));
    // Editing starts by activating a row, so this button has no slot connected and stays disabled.
    m_editBtn->setEnabled(false);
    libedit::holdPlace(m_editBtn);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_label);
    layout->addWidget(m_list);
    layout->addWidget(libedit::buttonRow(this, m_backBtn, m_editBtn, m_addBtn, GetResizeY()));
    setFormStyleSheet(QStringLiteral(":/STYLE/ModifyLib.qss"));
    libedit::fixPageSize(this, GetResizeX(), GetResizeY());
    m_flick->activateOn(m_list);
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &modifyLibFrm::GoBack);
    connect(m_addBtn, &QPushButton::clicked, this, &modifyLibFrm::addFeature);
    connect(m_list, &QListWidget::itemActivated, this, &modifyLibFrm::modifyFeature);
}

modifyLibFrm::~modifyLibFrm()
{
    // The document may be gone already when the frame closes.
    DeleteFeatureList(m_features);
    delete m_lineRenderer;
    delete m_areaRenderer;
}

QString modifyLibFrm::GetTitleName()
{
    return tr("Feature List");
}

void modifyLibFrm::retranslate()
{
    m_label->setText(layoutText("特征类型列表"));
    m_backBtn->setText(layoutText("返 回"));
    m_addBtn->setText(layoutText("添 加"));
}

void modifyLibFrm::slotBeforeShow()
{
    retranslate();
    UpdateTitleBarPageName();
    RefreshFeatureList();
}

void modifyLibFrm::slotBeforeHide()
{
    if (GetDoc())
        GetDoc()->GetFeatureLibMgr().ReleaseFeatureTypeList(m_features);
}

// The old features go back to the manager before the vector is refilled, and titles and icons are
// then built from the new ones. Without a document nothing changes.
void modifyLibFrm::RefreshFeatureList()
{
    if (!GetDoc())
        return;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    libs.ReleaseFeatureTypeList(m_features);
    libs.getFeatureListFromLibId(m_iCurLibId, m_features);
    QStringList titles;
    titles.reserve(static_cast<int>(m_features.size()));
    for (const FeatureItem* item : m_features)
        titles << platform::fromGb(item->GetTitle());
    m_list->clear();
    m_list->addItems(titles);
    // The widget items exist only after addItems, so the icons need this second pass; row 0 takes
    // its icon from m_features[0], and so on.
    for (int row = 0; row < static_cast<int>(m_features.size()); ++row)
        m_list->item(row)->setIcon(rowIcon(*m_features[static_cast<size_t>(row)]));
}

// The feature type decides which struct GetFeatureData is cast to, so type and data must agree: 1
// is a point, 2 a line, 3 an area. Points take a cached icon, lines and areas are drawn, and other
// types get an empty icon.
QIcon modifyLibFrm::rowIcon(const FeatureItem& item)
{
    switch (item.GetFeatureType()) {
    case 1: {
        const auto* point = static_cast<const FeaturePoint*>(item.GetFeatureData());
        return PointIconCache::instance().icon(point->m_icon);
    }
    case 2: {
        const auto* line = static_cast<const FeatureLine*>(item.GetFeatureData());
        // One renderer serves all line rows, so style, colour and width are set anew each time; a
        // value left out would carry over from the line drawn before.
        m_lineRenderer->setPenStyle(static_cast<Qt::PenStyle>(line->m_style));
        m_lineRenderer->setPenColor(Globe::RGBToQColor(static_cast<uint32_t>(line->m_color)));
        m_lineRenderer->setPenWidth(line->m_width);
        return sampleIcon(m_lineRenderer);
    }
    case 3: {
        const auto* area = static_cast<const FeatureArea*>(item.GetFeatureData());
        m_areaRenderer->setPenColor(Globe::RGBToQColor(static_cast<uint32_t>(area->m_lineColor)));
        m_areaRenderer->setPenWidth(area->m_lineWidth);
        m_areaRenderer->setPenStyle(static_cast<Qt::PenStyle>(area->m_lineType));
        m_areaRenderer->setFillColor(Globe::RGBToQColor(static_cast<uint32_t>(area->m_fillColor)));
        return sampleIcon(m_areaRenderer);
    }
    default:
        return QIcon();
    }
}

// render() paints the widget into the pixmap at once, so the icon keeps its own picture when the
// renderer is restyled for the next row.
QIcon modifyLibFrm::sampleIcon(CPRenderArea* renderer) const
{
    QPixmap pixmap(renderer->size());
    renderer->render(&pixmap);
    return QIcon(pixmap);
}

void modifyLibFrm::GoBack()
{
    disconnect(m_list, &QListWidget::itemActivated, this, &modifyLibFrm::modifyFeature);
    CPSound::Beep();
    g_MainFrm->GoBack(true);
}

void modifyLibFrm::addFeature()
{
    CPSound::Beep();
    // A failed space check leaves the add flag and the current page as they were.
    if (!frameGlobal::checkSpace(false, true))
        return;
    modifyFeatureFrmWords::m_bIsAddFeature = true;
    g_MainFrm->SwitchToView(kFeatureEditPage, CPPageMgr::SlideRight, false);
}

void modifyLibFrm::modifyFeature(QListWidgetItem* item)
{
    // A null item becomes row -1, which the range check below turns away.
    const int row = item ? m_list->row(item) : -1;
    if (row < 0 || row >= static_cast<int>(m_features.size()))
        return;
    m_list->setCurrentItem(item);
    // repaint() draws the selection at once, where update() would wait for the event loop and the
    // page switch would come first.
    m_list->repaint();
    CPSound::Beep();
    modifyFeatureFrmWords::m_bIsAddFeature = false;
    modifyFeatureFrmWords::m_iEditFeatureId = m_features[static_cast<size_t>(row)]->GetId();
    g_MainFrm->SwitchToView(kFeatureEditPage, CPPageMgr::SlideRight, false);
}

// Only stores the id; the rows follow when slotBeforeShow next runs RefreshFeatureList.
void modifyLibFrm::setLibID(int id)
{
    m_iCurLibId = id;
}
