#pragma once

#include "framework/core/CPFormBase.h"

class CPfrmPopupMenu;
class CtrlBarometer;
class QLabel;
class QPushButton;

// Altimeter page (243): the barometer record as a height or pressure chart, with a menu to
// start and stop storing samples, switch the chart, clear the samples and calibrate.
class frmAltimeter : public CPFormBase
{
    Q_OBJECT

public:
    explicit frmAltimeter(QWidget* parent = nullptr);
    ~frmAltimeter() override;

    QString GetTitleName() override;
    // Restores the stored chart kind.
    void slotBeforeShow() override;
    // Keeps the chart's scales in the settings.
    void slotBeforeHide() override;

    CtrlBarometer* chartHost() const { return m_host; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    QPushButton* menuButton() const { return m_menuBtn; }
    QPushButton* backButton() const { return m_backBtn; }
    // Says what went wrong with the sample store; hidden while it is healthy.
    QLabel* noticeLabel() const { return m_notice; }

public slots:
    void OnBackClicked();
    void ShowPopMenu();
    void PopMenuClicked(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowDatabaseNotice();

    CtrlBarometer* m_host = nullptr;
    QLabel* m_notice = nullptr;
    QPushButton* m_backBtn = nullptr;
    QPushButton* m_menuBtn = nullptr;
    CPfrmPopupMenu* m_popMenu = nullptr;
};
