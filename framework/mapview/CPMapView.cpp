/*
 * Shows a window onto an off-screen buffer that the map engine draws and that is larger than the
 * screen. User input moves or scales the engine's view and asks for a refresh; until the timer
 * fires, paintEvent shows the old buffer shifted by the pan collected in m_panX and m_panY.
 * RefreshMap then has the engine redraw, clears the pan and places the position icon and info
 * bubble again. The window's offset in the buffer, m_paintOrigin, links widget pixels to buffer
 * pixels in painting and in the coordinate conversions.
 */
#include "framework/mapview/CPMapView.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPBubbleInfoPanel.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "framework/widgets/CPPixmapWidget.h"
#include "mapengine/DispEnv.h"
#include "mapengine/DispTools.h"
#include "mapengine/MapMgr.h"
#include "mapengine/ScreenSize.h"
#include "platform/ScreenSize.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

constexpr int kRefreshDelayMs = 5;
constexpr int kArrowStep = 3;
constexpr int kScaleBarAbove = 14;
constexpr int kShortestBar = 20;
constexpr double kMapUnit = 1.0 / kUnitsPerDegree;
// Engine redraws: the saved base map with the activity layers, or everything anew.
constexpr long kDataOnlyRedraw = 2;
constexpr long kFullRedraw = 3;

// Floors after adding a half, so 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

// The buffer exceeds the screen by about half: 480 becomes 720, which leaves 120 spare pixels on
// either side for panning a full-screen view before a redraw.
int CPMapView::BufferSide(int screenSide)
{
    const int side = static_cast<int>(screenSide * 1.5);
    return side + side % 4;
}

CPMapView::CPMapView(QWidget* parent) : QWidget(parent)
{
    const QSize screen = platform::screenSize();
    m_bufferWidth = BufferSide(screen.width());
    m_bufferHeight = BufferSide(screen.height());
    SetScreenWidth(m_bufferWidth);
    SetScreenHeight(m_bufferHeight);
    m_env = std::make_unique<CDispEnv>(16);

    m_refreshTimer.setInterval(0);
    m_refreshTimer.setSingleShot(true);
    ShowControlPanel(true, false);
    setFocusPolicy(Qt::StrongFocus);
    m_pending = true;

    m_positionIcon = new CPPixmapWidget(QPixmap(QStringLiteral(":/images/map/moving.png")), this);
    m_positionIcon->hide();
    m_mapMgr = CMapMgr::GetMapMgr();

    const float resizeX = frameGlobal::GetResizeX();
    m_env->SetScaleMaxPixels(static_cast<int>(120 * resizeX));
    m_env->SetScaleMinPixels(static_cast<int>(30 * resizeX));
    m_env->NewPaper(m_bufferWidth, m_bufferHeight);
    m_env->SelectMapManager(m_mapMgr);
    m_env->SetWinRect({0, 0, m_bufferWidth - 1, m_bufferHeight - 1});

    // Wraps the engine's display memory without copying, so engine drawing shows up in paintEvent
    // directly. The paper must exist first, and a line takes two bytes per pixel: 720 pixels give
    // 1440.
    m_image = std::make_unique<QImage>(reinterpret_cast<uchar*>(GetMemDispBuf()), m_bufferWidth,
                                       m_bufferHeight, m_bufferWidth * 2, QImage::Format_RGB16);
    connect(&m_refreshTimer, &QTimer::timeout, this, &CPMapView::RefreshMap);

    ShowBubbleInfoPanel({}, MAP_POINT{50, 50});

    m_haloPen = QPen(QColor(255, 255, 255, 255), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    UpdateMapBeginPaintPos(nullptr);
}

CPMapView::~CPMapView()
{
    // m_image points into memory obtained from m_env, so it goes first.
    m_image.reset();
    CMapMgr::RelRef();
    m_env.reset();
}

unsigned short* CPMapView::GetMemDispBuf() const
{
    return m_env->GetDisplayMem();
}

// Centres the widget in the buffer: a 720-pixel buffer and a 480-pixel widget give an origin of
// 120. Null means the widget's present size.
void CPMapView::UpdateMapBeginPaintPos(QSize* size)
{
    const QSize widget = size ? *size : this->size();
    m_paintOrigin = QPoint(static_cast<int>((m_bufferWidth - widget.width()) * 0.5),
                           static_cast<int>((m_bufferHeight - widget.height()) * 0.5));
}

void CPMapView::UpdateMainFrameView()
{
    if (g_MainFrm)
        g_MainFrm->UpdateView(geometry());
}

// dataOnly holds for the next redraw and is overruled if the map has been panned; now chooses
// between redrawing inside this call and waiting for the timer.
void CPMapView::NeedRefreshMap(bool dataOnly, bool now)
{
    m_dataOnly = dataOnly;
    m_refreshNow = now;
    NeedRefreshMap();
}

void CPMapView::NeedRefreshMap()
{
    // While m_lessPaint is set the request is dropped, not postponed.
    if (m_lessPaint)
        return;
    m_pending = true;
    // Each request restarts the single-shot timer, so a quick series of delayed requests ends in
    // one engine redraw. On the immediate path RefreshMap stops it again.
    m_refreshTimer.start(kRefreshDelayMs);
    if (m_refreshNow)
        RefreshMap();
    else
        update(rect());
}

void CPMapView::RefreshMap()
{
    m_refreshTimer.stop();
    if (m_pending) {
        m_drawing = true;
        UpdateMainFrameView();
        // The saved base map fits the unpanned view only: after a pan of even 3 pixels a data-only
        // request becomes a full redraw.
        const bool keepBaseMap = m_panX == 0 && m_panY == 0 && m_dataOnly;
        m_env->Invalidate(keepBaseMap ? kDataOnlyRedraw : kFullRedraw);
        m_pending = false;
        m_dataOnly = false;
        // The buffer now matches the moved view; a pan left over would shift the picture a second
        // time in paintEvent.
        m_panX = 0;
        m_panY = 0;
        UpdateCurrentPostion();
        UpdateInfoPanelPosition();
        repaint();
        m_drawing = false;
    }
    UpdateMainFrameView();
    // Immediate redraw is the default again; handlers that want a delayed one clear the flag
    // before their own request.
    m_refreshNow = true;
}

void CPMapView::ZoomIn()
{
    CPSound::Beep();
    double scale = m_env->GetZoomScale() * 2.0;
    m_env->Zoom(scale, false);
    emit OnMapViewChanged();
    m_refreshNow = false;
    NeedRefreshMap();
}

void CPMapView::ZoomOut()
{
    CPSound::Beep();
    double scale = m_env->GetZoomScale() * 0.5;
    m_env->Zoom(scale, false);
    emit OnMapViewChanged();
    m_refreshNow = false;
    NeedRefreshMap();
}

// Takes degrees in the map's own coordinates, the form GetCenter returns, so no WGS-84 offset is
// applied here as it can be in ToMapPoint.
void CPMapView::ZoomTo(double longitude, double latitude, double scale)
{
    const MAP_POINT centre{static_cast<int32_t>(longitude * kUnitsPerDegree),
                           static_cast<int32_t>(latitude * kUnitsPerDegree)};
    m_env->SetMapRect(centre, scale, true);
    NeedRefreshMap();
}

void CPMapView::MoveTo(double longitude, double latitude)
{
    ZoomTo(longitude, latitude, m_env->GetZoomScale());
}

void CPMapView::GetCenter(double& longitude, double& latitude) const
{
    const MAP_POINT& centre = m_env->GetMapCenPt();
    longitude = centre.x * kMapUnit;
    latitude = centre.y * kMapUnit;
}

double CPMapView::GetScale() const
{
    return m_env->GetZoomScale();
}

// The engine counts pixels from the buffer's corner: with an origin of 120, widget x 10 is buffer
// x 130. MapToWin takes the origin off again.
void CPMapView::WinToMap(int x, int y, int& mapX, int& mapY) const
{
    m_env->WinToMap(x + m_paintOrigin.x(), y + m_paintOrigin.y(), mapX, mapY);
}

void CPMapView::MapToWin(int mapX, int mapY, int& x, int& y) const
{
    m_env->MapToWin(mapX, mapY, x, y);
    x -= m_paintOrigin.x();
    y -= m_paintOrigin.y();
}

void CPMapView::ShowBubbleInfoPanel(const QList<CPMapUserLayer::FindResult>& results,
                                    MAP_POINT point)
{
    if (!m_bubblePanel) {
        m_bubblePanel = new CPBubbleInfoPanel(this);
        const float resizeX = frameGlobal::GetResizeX();
        m_bubblePanel->resize(static_cast<int>(130 * resizeX), static_cast<int>(50 * resizeX));
        connect(m_bubblePanel, &CPBubbleInfoPanel::MoreInfoClicked, this,
                &CPMapView::ShowSelectedMoreInfo);
    }
    // Kept in map units so the bubble can be placed anew after the view moves.
    m_bubblePoint = point;
    // Shown before placing, because UpdateInfoPanelPosition skips a hidden panel.
    m_bubblePanel->show();
    m_bubblePanel->SetInfoList(results);
    UpdateInfoPanelPosition();
}

void CPMapView::HideBubbleInfoPanel()
{
    if (m_bubblePanel)
        m_bubblePanel->hide();
}

void CPMapView::ShowSelectedMoreInfo(int id)
{
    emit smallInfoButtonClicked(id);
}

void CPMapView::UpdateInfoPanelPosition()
{
    if (!m_bubblePanel || !m_bubblePanel->isVisible())
        return;
    int x = 0;
    int y = 0;
    MapToWin(m_bubblePoint.x, m_bubblePoint.y, x, y);
    m_bubblePanel->SetPointPos(x, y);
}

// Following needs the setting on and m_showData off. The test rectangle shrinks by half the icon
// on each side: for a 480-pixel view and a 40-pixel icon, x from 20 to 459 counts as inside, so
// the view recentres once the icon would be cut off.
bool CPMapView::IsNeedSetCurPosToCenter(const QRect& viewRect, const MAP_POINT& windowPoint) const
{
    const bool follow =
        g_MainFrm && g_MainFrm->GetDoc() && g_MainFrm->GetDoc()->GetSettings().GetCurPosVisInMap();
    if (!follow || m_showData)
        return false;
    const QSize icon = m_positionIcon->GetPixmapSize();
    const int halfW = icon.width() / 2;
    const int halfH = icon.height() / 2;
    const QRect inner(QPoint(viewRect.left() + halfW, viewRect.top() + halfH),
                      QPoint(viewRect.right() - halfW, viewRect.bottom() - halfH));
    return !inner.contains(windowPoint.x, windowPoint.y);
}

void CPMapView::UpdateCurrentPostion()
{
    const auto& fix = CDispTools::m_GpsInfo;
    if (fix.byFixMode != 2 && fix.byFixMode != 3) {
        if (m_positionIcon->isVisible())
            m_positionIcon->hide();
        return;
    }
    const MAP_POINT map = CPMapUserLayer::ToMapPoint(fix.fLongitude, fix.fLatitude);
    MAP_POINT pixel{0, 0};
    MapToWin(map.x, map.y, pixel.x, pixel.y);
    if (IsNeedSetCurPosToCenter(rect(), pixel)) {
        m_env->SetMapRect(map, m_env->GetZoomScale(), true);
        // The view has moved, so the pixel computed before no longer applies.
        MapToWin(map.x, map.y, pixel.x, pixel.y);
    }
    if (!rect().contains(pixel.x, pixel.y)) {
        m_positionIcon->hide();
        return;
    }
    m_positionIcon->setRotation(fix.fCourse);
    m_positionIcon->moveCentreTo(QPoint(pixel.x, pixel.y));
    m_positionIcon->show();
    // Painted with the view's next paint: painting it at once flushed the whole window a second
    // time on every fix.
    m_positionIcon->update();
}

// The panel is built and scaled on the first call. m_controlPanelShown is kept apart from real
// visibility: hiding with keepOnScreen clears the flag but leaves the panel on screen.
void CPMapView::ShowControlPanel(bool show, bool keepOnScreen)
{
    if (!m_controlPanel) {
        m_controlPanel = new CPMapControlsPanel(this);
        const float resizeX = frameGlobal::GetResizeX();
        const float resizeY = frameGlobal::GetResizeY();
        m_controlPanel->resize(roundHalfUp(m_controlPanel->width() * resizeX),
                               roundHalfUp(m_controlPanel->height() * resizeX));
        for (QPushButton* button :
             {m_controlPanel->GetZoomInButton(), m_controlPanel->GetZoomOutButton()}) {
            button->setFixedSize(static_cast<int>(38 * resizeX), static_cast<int>(38 * resizeY));
            button->move(roundHalfUp(button->x() * resizeX), roundHalfUp(button->y() * resizeX));
        }
        m_controlPanel->move(0, static_cast<int>(10 * resizeY));
        connect(m_controlPanel->GetZoomInButton(), &QPushButton::clicked, this, &CPMapView::ZoomIn);
        connect(m_controlPanel->GetZoomOutButton(), &QPushButton::clicked, this,
                &CPMapView::ZoomOut);
    }
    if (show) {
        if (!m_controlPanelShown) {
            m_controlPanel->show();
            m_controlPanelShown = true;
        }
    } else if (m_controlPanelShown) {
        m_controlPanelShown = false;
        if (!keepOnScreen)
            m_controlPanel->hide();
    }
}

// Moves the engine's view and records the same distance, so that painting can shift the old buffer
// by it. Without the record the picture would lag behind the coordinate conversions until the next
// redraw.
void CPMapView::Pan(int dx, int dy)
{
    m_env->MoveXYPix(dx, dy, 0);
    m_panX += dx;
    m_panY += dy;
}

void CPMapView::setScrollOffset(const QPoint& delta)
{
    Pan(delta.x(), delta.y());
    UpdateMainFrameView();
    m_refreshNow = false;
    NeedRefreshMap();
}

void CPMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    // A pan of 30 to the right with an origin of 120 reads the buffer from 90, so the picture
    // moves 30 pixels right.
    painter.drawImage(
        QPoint(0, 0), *m_image,
        QRect(m_paintOrigin.x() - m_panX, m_paintOrigin.y() - m_panY, width(), height()));
    if (m_drawing)
        painter.drawText(QPointF(6 * frameGlobal::GetResizeX(), 16 * frameGlobal::GetResizeY()),
                         tr("Is Drawing..."));
    DrawScale(&painter);
}

void CPMapView::DrawScale(QPainter* painter)
{
    // The engine keeps the bar's distance in metres apart from the zoom value.
    DrawScaleBar(painter, m_env->GetScalePixels(), m_env->GetScale());
}

// Whole units only: 999 gives 999m, 1000 gives 1km and 1200 also gives 1km.
QString CPMapView::ScaleLabel(double metres)
{
    return metres >= 1000.0 ? QString::asprintf("%.0fkm", metres * 0.001)
                            : QString::asprintf("%.0fm", metres);
}

void CPMapView::DrawScaleBar(QPainter* painter, int pixels, double metres)
{
    if (pixels < kShortestBar)
        return;
    const QImage& image = ScaleBarImage(pixels, ScaleLabel(metres), painter->font());
    // p0 is where the bar's left end belongs; subtracting the origin makes up for the margin and
    // label space in the image.
    const QPoint p0(static_cast<int>((width() - pixels) * 0.5), height() - kScaleBarAbove);
    painter->drawImage(p0 - m_scaleBarOrigin, image);
}

// Rebuilds the image when length, label or font changes and otherwise returns the stored one, so
// repeated paints just copy pixels. The reference is to a member that the next rebuild overwrites.
const QImage& CPMapView::ScaleBarImage(int pixels, const QString& label, const QFont& font)
{
    if (!m_scaleBarImage.isNull() && pixels == m_scaleBarPixels && label == m_scaleBarLabel &&
        font == m_scaleBarFont)
        return m_scaleBarImage;
    // Laid out around the bar's left end p0 at (0, 0): the bar with its halo below, the label
    // with its shadow centred above it.
    const QFontMetrics metrics(font);
    const int labelWidth = metrics.horizontalAdvance(label);
    // A label wider than the bar gives a negative x, which is why the extent below joins both
    // rectangles.
    const QPoint base(static_cast<int>((pixels - labelWidth) * 0.5), -2);
    const int margin = 3;
    const QRect extent =
        QRect(QPoint(0, 0), QPoint(pixels, 3))
            .united(QRect(base.x(), base.y() - metrics.ascent(), labelWidth, metrics.height()))
            .adjusted(-margin, -margin, margin, margin);
    m_scaleBarImage = QImage(extent.size(), QImage::Format_ARGB32_Premultiplied);
    m_scaleBarImage.fill(Qt::transparent);
    // The extent starts left of and above p0. With a bar of 100, a label of 40, ascent 12 and
    // height 15, its corner is (-3, -17), so drawing is shifted by (3, 17).
    m_scaleBarOrigin = -extent.topLeft();

    QPainter painter(&m_scaleBarImage);
    painter.setFont(font);
    painter.translate(m_scaleBarOrigin);
    const QPoint bar[] = {{0, 0}, {0, 3}, {pixels, 3}, {pixels, 0}};
    painter.setPen(m_haloPen);
    painter.drawPolyline(bar, 4);
    painter.setPen(QColor(0, 0, 0, 255));
    painter.drawPolyline(bar, 4);
    painter.setPen(QColor(200, 200, 200));
    for (const QPoint& shadow : {QPoint(1, 1), QPoint(-1, 1), QPoint(-1, -1), QPoint(1, -1)})
        painter.drawText(base + shadow, label);
    painter.setPen(QColor(0, 0, 0, 255));
    painter.drawText(base, label);

    m_scaleBarPixels = pixels;
    m_scaleBarLabel = label;
    m_scaleBarFont = font;
    return m_scaleBarImage;
}

// The buffer is sized from the screen, so a resize moves the paint origin and does not reallocate
// it.
void CPMapView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    UpdateMapBeginPaintPos(nullptr);
    m_env->SetWinRect({0, 0, m_bufferWidth, m_bufferHeight});
    double scale = m_env->GetZoomScale();
    m_env->Zoom(scale, true);
}

void CPMapView::mousePressEvent(QMouseEvent* event)
{
    m_pressPoint = event->position();
    m_lastPoint = m_pressPoint;
    m_panX = 0;
    m_panY = 0;
    UpdateCurrentPostion();
}

void CPMapView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF current = event->position();
    // Any move after a press makes it a drag, and the release then does not emit OnClicked.
    m_dragging = true;
    const QPointF step = current - m_lastPoint;
    Pan(static_cast<int>(step.x()), static_cast<int>(step.y()));
    m_lastPoint = current;
    emit OnMapViewChanged();
    m_refreshNow = false;
    UpdateCurrentPostion();
    UpdateInfoPanelPosition();
    NeedRefreshMap();
}

void CPMapView::mouseReleaseEvent(QMouseEvent* event)
{
    m_lastPoint = event->position();
    if (m_dragging) {
        m_dragging = false;
        NeedRefreshMap();
    } else {
        emit OnClicked(event->position());
    }
}

void CPMapView::keyPressEvent(QKeyEvent* event)
{
    int dx = 0;
    int dy = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        // Left pushes the map 3 pixels to the right, so the view travels left; the other arrows
        // work the same way.
        dx = kArrowStep;
        break;
    case Qt::Key_Right:
        dx = -kArrowStep;
        break;
    case Qt::Key_Up:
        dy = kArrowStep;
        break;
    case Qt::Key_Down:
        dy = -kArrowStep;
        break;
    default:
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    Pan(dx, dy);
    m_refreshNow = false;
    event->accept();
    NeedRefreshMap();
}
