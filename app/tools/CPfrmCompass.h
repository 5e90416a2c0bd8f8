/*
 * Declares the compass page, which shows a heading dial and four selectable value panels and
 * refreshes them from a timer and from navigation updates. Both sources are active between
 * slotBeforeShow and slotBeforeHide, and CompassAnimation serves both.
 */
#pragma once

#include "framework/core/CPFormBase.h"

#include <QMetaObject>
#include <QTimer>

#include <array>

class CPCompass;
class CPMapInfoWidget;
class CPfrmPopupMenu;
class QKeyEvent;
class QPushButton;

// Compass page (241): the dial turned by the heading, a needle towards the navigation target and
// four panels of live values whose rows persist under "compass/compassIdx1..4".
class CPfrmCompass : public CPFormBase
{
    Q_OBJECT

public:
    // Delay in milliseconds until the next refresh, counted anew from each CompassAnimation call.
    static constexpr int kAnimationMs = 500;
    static constexpr int kPanelCount = 4;

    explicit CPfrmCompass(QWidget* parent = nullptr);
    ~CPfrmCompass() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override;

    CPCompass* compass() const { return m_compass; }
    // Panels 0 to 3 are info1 to info4.
    CPMapInfoWidget* infoPanel(int index) const { return m_info.at(static_cast<size_t>(index)); }
    QPushButton* backButton() const { return m_backBtn; }
    QPushButton* menuButton() const { return m_menuBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    const QTimer& animationTimer() const { return m_timer; }

public slots:
    void GoBack();
    void CompassAnimation();
    void CancelNavClicked();
    void OnInfoTypeChanged(CPMapInfoWidget* panel);
    void ShowPopMenu();
    void PopMenuClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Positions in the popup menu, which must match the order in which ShowPopMenu adds its
    // entries.
    enum MenuEntry
    {
        MenuSpeed = 0,
        MenuCalibrate = 1,
        MenuStopNavi = 2,
    };

    void buildLayout();
    void initPanels();
    void refreshPanel(CPMapInfoWidget* panel);
    void storePanelRow(int index, int row);

    QTimer m_timer;
    CPCompass* m_compass = nullptr;
    // Filled by buildLayout; the array index also selects the setting in which a panel's row is
    // stored.
    std::array<CPMapInfoWidget*, kPanelCount> m_info{};
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    CPfrmPopupMenu* m_popMenu = nullptr;
    // Handle of the navigation update connection, kept so that hiding the page can cut exactly
    // that one.
    QMetaObject::Connection m_naviConnection;
};
