#pragma once

#include "framework/core/CPFormBase.h"

#include <vector>

class CPMyLineEdit;
class CSetCoord;
class QComboBox;
class QLabel;
class QPushButton;

// Coordinate settings (232): the current datum slot and its coordinate type, ellipsoid, angle
// format, height type and antenna height. Every change goes to the slot at once; "app.ini" is
// written when the page is left through its return button.
class CPfrmSetCoord : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmSetCoord(QWidget* parent = nullptr);
    ~CPfrmSetCoord() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override;

    QPushButton* projectionButton() const { return m_projectionBtn; }

private slots:
    void returnBtnClick();
    void OnDatumChanged(int index);
    void OnCordSysChanged(int index);
    void OnEllipseChanged(int index);
    void OnCordUnitChanged(int index);
    void OnProjectionClicked();
    void OnHeightChanged(int index);
    void OnBursaClicked();
    void OnTxHChanged();

private:
    void buildForm();
    void fillCombos();
    // Shows the slot's values; run from a handler, the boxes it changes run their handlers.
    void refresh();
    void connectHandlers();
    void disconnectHandlers();
    CSetCoord* coord() const;
    QComboBox* addCombo(const char* name, const char* label, int row);

    QComboBox* m_datumBox = nullptr;
    QComboBox* m_coordBox = nullptr;
    QComboBox* m_ellipseBox = nullptr;
    QComboBox* m_unitBox = nullptr;
    QComboBox* m_heightBox = nullptr;
    QLabel* m_unitLabel = nullptr;
    QLabel* m_projectionLabel = nullptr;
    QLabel* m_txUnitLabel = nullptr;
    QPushButton* m_bursaBtn = nullptr;
    QPushButton* m_projectionBtn = nullptr;
    QPushButton* m_backBtn = nullptr;
    CPMyLineEdit* m_txEdit = nullptr;
    std::vector<QMetaObject::Connection> m_connections;
};
