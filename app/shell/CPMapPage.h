#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "gnss/CPGpsInfo.h"

#include <QList>
#include <QPointF>
#include <QTimer>

#include <array>

class CPFrmMapDataToolbar;
class CPMapInfoWidget;
class CPMapView;
class CPPixmapWidget;
class QLabel;
class QPushButton;

// What the three collect buttons show for the collection state.
struct CollectButtons
{
    // Picture per kind (point, line, area): 0 idle, 1 running, 2 stopped with unsaved data.
    std::array<int, 3> state{};
    std::array<bool, 3> enabled{};

    // owner: the kind holding the receiver feed (0 none, 1 point, 2 line, 3 area);
    // recording: whether each kind's recorder holds an unfinished object.
    static CollectButtons For(int owner, const std::array<bool, 3>& recording, bool forceEnabled);
};

// The map page (100): the map with a north arrow, a back button, two live info boxes under it
// and a tool bar with the collect, layer and data buttons. It follows the receiver, drives the
// recorders and opens the objects tapped on the map.
class CPMapPage : public CPFormBase
{
    Q_OBJECT

public:
    static constexpr int kToolBarHideMs = 10000;

    explicit CPMapPage(QWidget* parent = nullptr);
    ~CPMapPage() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override;

    // The data pages open the map on one of their objects with the flag set.
    void SetbShowData(bool show);
    // Shows the map page on the rectangle the caller put in the switch message and keeps it
    // there while fixes arrive; the map's back button lets the receiver lead again.
    static void SwitchToShownData();

    CPMapView* mapView() const { return m_mapView; }
    CPMapInfoWidget* firstInfoPanel() const { return m_firstPanel; }
    CPMapInfoWidget* secondInfoPanel() const { return m_secondPanel; }
    CPFrmMapDataToolbar* toolBar() const { return m_toolBar; }
    CPPixmapWidget* northArrow() const { return m_northArrow; }
    QPushButton* backButton() const { return m_backButton; }
    QTimer& toolBarTimer() { return m_toolBarTimer; }
    const CollectButtons& collectButtons() const { return m_collectButtons; }
    const QList<CPMapUserLayer::FindResult>& hits() const { return m_hits; }
    int selectedDataId() const { return m_selectedDataId; }
    int selectedDataKind() const { return m_selectedDataKind; }

public slots:
    void OnInfoTypeChanged(CPMapInfoWidget* panel);
    void InfoPanelUpdate(CPMapInfoWidget* panel);
    void showInfoPanelList();
    void hideInfoPanelList();
    void showToolbar(bool show, bool resetMapRect);
    void OnMapViewChanged();
    void OnBackClicked();
    void OnGpsUpdated(const CPGpsInfo& gpsInfo);
    void OnMapClicked(QPointF position);
    void OnCollectPointClicked();
    void OnCollectLineClicked();
    void OnCollectPolygonClicked();
    void OnMapLayerClicked();
    void OnDataClicked();
    void RecorderStart(int kind);
    void RecorderStop(int kind);
    void RecorderUpdate(int kind);
    void RecorderSave(int kind);
    void SmallInfoButtonClicked(int id);
    void OnToolBarVisTimerOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutToolBar();
    void zoomToSavedView();
    void relayoutMapView();
    void keepToolBarShown();
    void updateCollectButtons(bool forceEnabled);
    void collectClicked(int kind);
    void connectFeeds(bool connect);
    void openObjectPage(int kind, bool recording);

    CPMapView* m_mapView;
    CPMapInfoWidget* m_firstPanel = nullptr;
    CPMapInfoWidget* m_secondPanel = nullptr;
    CPPixmapWidget* m_northArrow;
    CPGpsInfo m_lastFix;
    CPFrmMapDataToolbar* m_toolBar;
    QPushButton* m_backButton;
    QLabel* m_waitLabel = nullptr;
    int m_selectedDataId = 0;
    int m_selectedDataKind = 0;
    QList<CPMapUserLayer::FindResult> m_hits;
    QTimer m_toolBarTimer;
    CollectButtons m_collectButtons;
    QList<QMetaObject::Connection> m_feeds;
};
