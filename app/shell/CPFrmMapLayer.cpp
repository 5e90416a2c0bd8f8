/*
 * Shows the map layers in a table whose model holds them while the page is up. slotBeforeShow
 * fills the model and attaches it to the view, slotBeforeHide writes it back and slotFinishHide
 * detaches it, so the three must run in that order. A click on a row and a move of a row both end
 * in enableMoveButtons, which fits the two move buttons to the row.
 */
#include "app/shell/CPFrmMapLayer.h"

#include "app/shell/CheckCellDelegate.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

CPFrmMapLayer::CPFrmMapLayer(QWidget* parent) : CPFormBase(parent)
{
    // Makes all the widgets, so it comes before the sizes, connections and delegate below, which
    // use them.
    setupUi();
    setFormStyleSheet(QStringLiteral(":/STYLE/SetMapLayer.qss"));
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    // The page is designed as 240 by 300 units: with both factors at 2 it is fixed at 480 by 600.
    // Equal minimum and maximum sizes override the size set in setupUi.
    const QSize pageSize(static_cast<int>(rx * 240), static_cast<int>(ry * 300));
    setMinimumSize(pageSize);
    setMaximumSize(pageSize);
    m_backButton->setMinimumHeight(static_cast<int>(ry * 30));
    m_backButton->setMaximumHeight(static_cast<int>(ry * 30));
    m_layerView->horizontalHeader()->setSectionsClickable(false);

    connect(m_backButton, &QPushButton::clicked, this, &CPFrmMapLayer::OnBackButton);
    connect(m_upButton, &QPushButton::clicked, this, &CPFrmMapLayer::OnUpButton);
    connect(m_downButton, &QPushButton::clicked, this, &CPFrmMapLayer::OnDownButton);
    // The layers keep the order of the map: moving rows offers nothing.
    for (QPushButton* button : {m_upButton, m_downButton}) {
        // An explicit hide lasts in Qt: showing the page later does not bring these two back, and
        // enableMoveButtons only enables them.
        button->hide();
        button->setEnabled(false);
    }
    m_layerView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A view does not own its delegate; the view as parent is what deletes it.
    m_layerView->setItemDelegate(new CheckCellDelegate(m_layerView));
    m_flickCharm.activateOn(m_layerView);
    connect(m_layerView, &QTableView::clicked, this, &CPFrmMapLayer::listViewSelected);
}

CPFrmMapLayer::~CPFrmMapLayer() = default;

void CPFrmMapLayer::setupUi()
{
    setObjectName(QStringLiteral("CPFrmMapLayerClass"));
    resize(269, 299);
    auto* pageLayout = new QVBoxLayout(this);
    pageLayout->setObjectName(QStringLiteral("verticalLayout"));
    pageLayout->setSpacing(2);
    pageLayout->setContentsMargins(2, 2, 2, 2);

    m_layerView = new QTableView(this);
    m_layerView->setObjectName(QStringLiteral("layerView"));
    m_layerView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_layerView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_layerView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_layerView->setGridStyle(Qt::DotLine);
    m_layerView->setCornerButtonEnabled(false);
    m_layerView->horizontalHeader()->setDefaultSectionSize(50);
    m_layerView->horizontalHeader()->setMinimumSectionSize(10);
    m_layerView->verticalHeader()->setVisible(false);
    pageLayout->addWidget(m_layerView);

    m_groupBox = new QGroupBox(this);
    m_groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* buttonRow = new QHBoxLayout(m_groupBox);
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    buttonRow->setSpacing(4);
    buttonRow->setContentsMargins(2, 2, 2, 2);
    // Each button is a child of the group box and joins the row when made, so the order of the
    // three calls below is the order on screen.
    auto makeButton = [this, buttonRow](const char* name) {
        auto* button = new QPushButton(m_groupBox);
        button->setObjectName(QLatin1String(name));
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        button->setMinimumSize(0, 30);
        buttonRow->addWidget(button);
        return button;
    };
    m_backButton = makeButton("backButton");
    m_upButton = makeButton("upBtn");
    m_downButton = makeButton("downBtn");
    pageLayout->addWidget(m_groupBox);
    retranslateUi();
}

void CPFrmMapLayer::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("CPFrmMapLayerClass", "CPFrmMapLayer"));
    m_backButton->setText(QCoreApplication::translate("CPFrmMapLayerClass", "返回"));
    m_upButton->setText(QCoreApplication::translate("CPFrmMapLayerClass", "上移"));
    m_downButton->setText(QCoreApplication::translate("CPFrmMapLayerClass", "下移"));
}

QString CPFrmMapLayer::GetTitleName()
{
    return tr("Map Layers");
}

void CPFrmMapLayer::slotBeforeShow()
{
    // The texts are looked up again at each showing, so a translator changed while the page was
    // away takes effect.
    retranslateUi();
    // The model is filled and attached before the rows and columns are sized: both headers have
    // sections only once the view has a model with rows and columns. As slotFinishHide takes the
    // model away, the sizing is repeated at each showing.
    m_model.InitFromMapLayerMgr();
    m_layerView->setModel(&m_model);
    const int rowHeight = static_cast<int>(GetResizeY() * 30);
    for (int row = 0; row < m_model.rowCount(); ++row)
        m_layerView->setRowHeight(row, rowHeight);
    QHeaderView* header = m_layerView->horizontalHeader();
    // The name takes the width that the two box columns leave.
    header->setSectionResizeMode(CPMapLayerTableModel::NameColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(CPMapLayerTableModel::VisibleColumn,
                                 QHeaderView::ResizeToContents);
    header->setSectionResizeMode(CPMapLayerTableModel::SelectableColumn,
                                 QHeaderView::ResizeToContents);
    UpdateTitleBarPageName();
}

void CPFrmMapLayer::slotBeforeHide()
{
    // Needs the model as slotBeforeShow filled it and the user changed it; another fill before
    // this call would replace those changes.
    m_model.UpdateToMapLayerMgr();
}

void CPFrmMapLayer::slotFinishHide()
{
    // Only the view lets go: the model is a member of the page and lives on until the next
    // slotBeforeShow attaches it again.
    m_layerView->setModel(nullptr);
}

void CPFrmMapLayer::OnBackButton()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(false);
}

void CPFrmMapLayer::listViewSelected(const QModelIndex& index)
{
    enableMoveButtons(index.row());
    update();
}

// With four rows, row 0 enables only down, row 3 only up and row 1 both. A single row, or the -1
// of an invalid index, enables neither.
void CPFrmMapLayer::enableMoveButtons(int row)
{
    m_upButton->setEnabled(row > 0);
    m_downButton->setEnabled(row >= 0 && row < m_model.rowCount() - 1);
}

void CPFrmMapLayer::OnUpButton()
{
    moveSelection(-1);
}

void CPFrmMapLayer::OnDownButton()
{
    moveSelection(1);
}

// step is -1 for up and 1 for down. Without a current cell, or at the edge of the table, nothing
// happens.
void CPFrmMapLayer::moveSelection(int step)
{
    const QModelIndex current = m_layerView->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const int target = row + step;
    if (target < 0 || target >= m_model.rowCount())
        return;
    m_model.SwapLayerByIndex(row, target);
    update();
    // The selection follows the moved layer: after row 2 went up to row 1, row 1 is selected, so a
    // further press moves the same layer again. selectRow may choose another current cell, so the
    // old column is set after it.
    m_layerView->selectRow(target);
    m_layerView->setCurrentIndex(m_model.index(target, current.column()));
    enableMoveButtons(target);
}
