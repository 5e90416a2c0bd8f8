#pragma once

#include "framework/mapview/CPMapUserLayer.h"
#include "kelvane_export.h"

#include <QImage>
#include <QPen>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <memory>

class CDispEnv;
class CMapMgr;
class CPBubbleInfoPanel;
class CPMapControlsPanel;
class CPPixmapWidget;

// The map on screen. The engine draws the base map and the layers into a buffer 1.5 times the
// device screen; the view paints the window of it under the widget, so a drag only shifts the
// old picture until the debounced redraw.
class KELVANE_EXPORT CPMapView : public QWidget
{
    Q_OBJECT

public:
    explicit CPMapView(QWidget* parent);
    ~CPMapView() override;

    // Buffer side for a screen side: 1.5 times, then made a multiple of 4 by adding its
    // remainder (which keeps it even).
    static int BufferSide(int screenSide);

    void NeedRefreshMap(bool dataOnly, bool now);
    void ZoomTo(double longitude, double latitude, double scale);
    void MoveTo(double longitude, double latitude);
    void GetCenter(double& longitude, double& latitude) const;
    double GetScale() const;
    CDispEnv* GetMapEnv() const { return m_env.get(); }
    void WinToMap(int x, int y, int& mapX, int& mapY) const;
    void MapToWin(int mapX, int mapY, int& x, int& y) const;
    void ShowBubbleInfoPanel(const QList<CPMapUserLayer::FindResult>& results, MAP_POINT point);
    void HideBubbleInfoPanel();
    bool IsNeedSetCurPosToCenter(const QRect& viewRect, const MAP_POINT& windowPoint) const;
    void SetbShowData(bool show) { m_showData = show; }
    void ShowControlPanel(bool show, bool keepOnScreen);
    bool ControlPanelIsShowed() const { return m_controlPanelShown; }
    void SetLessPaintMode(bool on) { m_lessPaint = on; }
    bool GetLessPaintMode() const { return m_lessPaint; }

    QSize bufferSize() const { return {m_bufferWidth, m_bufferHeight}; }
    QPoint paintOrigin() const { return m_paintOrigin; }
    QPoint panOffset() const { return {m_panX, m_panY}; }
    bool isRefreshPending() const { return m_pending; }
    CPPixmapWidget* positionIcon() const { return m_positionIcon; }
    CPBubbleInfoPanel* bubblePanel() const { return m_bubblePanel; }
    CPMapControlsPanel* controlPanel() const { return m_controlPanel; }

signals:
    void OnMapViewChanged();
    void OnClicked(QPointF position);
    void smallInfoButtonClicked(int id);

public slots:
    void ZoomIn();
    void ZoomOut();
    void NeedRefreshMap();
    void UpdateCurrentPostion();
    void UpdateInfoPanelPosition();
    void ShowSelectedMoreInfo(int id);

protected slots:
    void RefreshMap();

protected:
    virtual QPoint scrollOffset() const { return {}; }
    virtual void setScrollOffset(const QPoint& delta);

    unsigned short* GetMemDispBuf() const;
    void UpdateMapBeginPaintPos(QSize* size);
    void DrawScale(QPainter* painter);
    static QString ScaleLabel(double metres);
    // The bar for a length in pixels standing for a distance in metres.
    void DrawScaleBar(QPainter* painter, int pixels, double metres);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Pan(int dx, int dy);
    // The bar with its halo and its label with the label's shadow, drawn once per length, text
    // and font: two polylines and five text runs on every frame of a drag cost more than the
    // frame itself.
    const QImage& ScaleBarImage(int pixels, const QString& label, const QFont& font);
    void UpdateMainFrameView();

    std::unique_ptr<CDispEnv> m_env;
    CMapMgr* m_mapMgr = nullptr;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    std::unique_ptr<QImage> m_image;
    QPoint m_paintOrigin;
    int m_panX = 0;
    int m_panY = 0;
    QPointF m_pressPoint;
    QPointF m_lastPoint;
    bool m_dragging = false;
    bool m_pending = false;
    bool m_dataOnly = false;
    bool m_refreshNow = true;
    bool m_drawing = false;
    QTimer m_refreshTimer;
    bool m_lessPaint = false;
    bool m_showData = false;
    CPPixmapWidget* m_positionIcon = nullptr;
    CPBubbleInfoPanel* m_bubblePanel = nullptr;
    MAP_POINT m_bubblePoint = {0, 0};
    CPMapControlsPanel* m_controlPanel = nullptr;
    bool m_controlPanelShown = false;
    QPen m_haloPen;
    int m_scaleBarPixels = 0;
    QString m_scaleBarLabel;
    QFont m_scaleBarFont;
    QImage m_scaleBarImage;
    // Where the bar's left end lies in the image.
    QPoint m_scaleBarOrigin;
};
