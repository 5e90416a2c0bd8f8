#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <memory>

class BarometerImp;

// Hosts the barometer chart: draws it into a back buffer of the widget's size and copies that to
// the screen in one go, ticks it every second, and turns touches into its scrolling, scale and
// selection calls. The edge zone (the left and bottom strips, 20 design pixels wide) holds the
// chart's scale controls.
class CtrlBarometer : public QWidget
{
    Q_OBJECT

public:
    explicit CtrlBarometer(QWidget* parent = nullptr);
    ~CtrlBarometer() override;

    BarometerImp* chart() const { return m_chart.get(); }
    bool inEdgeZone(const QPoint& point) const;
    // Stores the chart's two scale indexes in the settings. The page calls it when it is left:
    // when the frame closes, the document is gone before the pages are.
    void saveScales();

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::unique_ptr<BarometerImp> m_chart;
    QPoint m_pressed;
    QImage m_buffer;
    int m_timerId = 0;
};
