#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/widgets/CPMapLayerTableModel.h"
#include "framework/widgets/FlickCharm.h"

class QGroupBox;
class QModelIndex;
class QPushButton;
class QTableView;

// The map layers page (260): a table of the user data layers with a visibility and a
// selectability box each. The ticks reach the layers when the page is left.
class CPFrmMapLayer : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPFrmMapLayer(QWidget* parent = nullptr);
    ~CPFrmMapLayer() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotBeforeHide() override;
    void slotFinishHide() override;

    QTableView* layerView() const { return m_layerView; }
    QPushButton* backButton() const { return m_backButton; }
    QPushButton* upButton() const { return m_upButton; }
    QPushButton* downButton() const { return m_downButton; }
    const CPMapLayerTableModel& model() const { return m_model; }

public slots:
    void OnBackButton();
    void OnUpButton();
    void OnDownButton();

protected slots:
    void listViewSelected(const QModelIndex& index);

private:
    void setupUi();
    void retranslateUi();
    void moveSelection(int step);
    void enableMoveButtons(int row);

    QTableView* m_layerView = nullptr;
    QGroupBox* m_groupBox = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_upButton = nullptr;
    QPushButton* m_downButton = nullptr;
    CPMapLayerTableModel m_model;
    FlickCharm m_flickCharm;
};
