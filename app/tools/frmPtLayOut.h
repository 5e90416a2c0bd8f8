#pragma once

#include "framework/core/CPFormBase.h"
#include "projectdb/CPGpsPoint.h"

#include <QVector>

class CPLayOutWidget;
class QAction;
class QPushButton;
class QToolBar;

// Stake-out page (249): leads the user to the targets picked on the data list one after the other
// and offers the point reached for saving as "<target>_S". The list is the page's own copy; the
// view keeps a copy of the target it shows, so a new list never leaves it pointing at freed points.
class frmPtLayOut : public CPFormBase
{
    Q_OBJECT

public:
    explicit frmPtLayOut(QWidget* parent = nullptr);
    ~frmPtLayOut() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override;

    // Called by the data list before it goes back here: the list replaces the targets, then the
    // first one becomes current.
    void SetLayOutPtList(const QVector<CPGpsPoint>& points);
    void ResetLayOutPt();

    int currentIndex() const { return m_index; }
    bool hasTarget() const { return m_hasTarget; }
    int targetCount() const { return static_cast<int>(m_targets.size()); }
    CPLayOutWidget* layoutWidget() const { return m_layoutWidget; }
    QToolBar* toolBar() const { return m_toolBar; }
    QAction* nextAction() const { return m_nextAct; }
    QAction* preAction() const { return m_preAct; }
    QAction* zoomInAction() const { return m_zoomInAct; }
    QAction* zoomOutAction() const { return m_zoomOutAct; }
    QAction* selAction() const { return m_selAct; }
    QAction* saveAction() const { return m_saveAct; }
    QPushButton* backButton() const { return m_backBtn; }

public slots:
    void OnGpsUpdated();
    void OnBackClicked();
    void OnSelPt();
    void OnZoomIn();
    void OnZoomOut();
    void OnSaveLyPt();
    void OnPreLyOut();
    void OnNextLyOut();

private:
    void buildLayout();
    void createActions();
    QAction* addAction(const QString& text, const QString& tip, void (frmPtLayOut::*slot)());
    void showTarget(int index);
    void updateZoomActions();

    QVector<CPGpsPoint> m_targets;
    // The target the view shows; outlives a list handed in empty.
    CPGpsPoint m_shownTarget;
    int m_index = -1;
    bool m_hasTarget = false;
    CPLayOutWidget* m_layoutWidget = nullptr;
    QToolBar* m_toolBar = nullptr;
    QAction* m_nextAct = nullptr;
    QAction* m_preAct = nullptr;
    QAction* m_zoomInAct = nullptr;
    QAction* m_zoomOutAct = nullptr;
    QAction* m_selAct = nullptr;
    QAction* m_saveAct = nullptr;
    QPushButton* m_backBtn = nullptr;
};
