#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CPRawRecorderTitleItem.h"
#include "framework/widgets/CPTitleItems.h"

#include <QWidget>

class CGPSMan;
class CPGpsInfo;
class CPPowerManager;
class CPTitleItem;

// The strip across the top of the main window: a row of title items kept up to date from the
// receiver and the power manager; pressing and releasing the raw-recorder item emits clicked(2)
// on the machine types that have one.
class KELVANE_EXPORT CPTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit CPTitleBar(QWidget* parent = nullptr);
    ~CPTitleBar() override;

    CPTitleItems& titleItems() { return m_items; }
    void setTitleItems(CPTitleItems items);
    CPTitleItem* GetTitleItem(const QString& name) const;
    // Connects every receiver item's repaint request to the bar.
    void UpdateConnections();
    void setGPSMan(CGPSMan* man);
    void setPowerMgr(CPPowerManager* mgr);

signals:
    // The item of that index was pressed and released (only index 2, machine types 2 and 3).
    void clicked(int index);
    // Declared for pages that connect to it; the bar never emits it.
    void signalChanged(int state);

public slots:
    void updatelemma();
    void updateSignalTitle(const CPGpsInfo& info);
    void GpsStarted();
    void GpsClosed();
    void updateBatteryTitleItem();
    void updateRawRecordTitleItem(CPRawRecorderTitleItem::enumRawRecorder state);
    // True: the raw recorder is ready (0); false: not available (4).
    void startHermisphereModule(bool start);
    void GpsDataReceived() {}

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateSignalTitleItem(int state);
    void updateSignalFixTitleItem(int quality, double precision);
    int getPowerStatus() const;
    int ItemAt(const QPoint& point) const;
    static bool HasRawRecorder();

    CPTitleItems m_items;
    CPTitleItem m_defaultItem;
    CGPSMan* m_gpsMan = nullptr;
    CPPowerManager* m_powerMgr = nullptr;
    bool m_pressed = false;
    int m_pressedIndex = -1;
};
