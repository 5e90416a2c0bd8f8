/*
 * Holds a list of layer rows and serves it to a table view as a name and two check cells. A fill
 * copies names, flags and ids out of the layer manager inside a model reset. Edits arrive through
 * setData, which changes the copies alone and keeps the two flags consistent. UpdateToMapLayerMgr
 * carries the flags back, finding each layer by its stored id, so until that call the map keeps
 * its old state. The overloads without a manager look up the current document's manager first.
 */
#include "framework/widgets/CPMapLayerTableModel.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "mapengine/UserLayer.h"

CPMapLayerTableModel::CPMapLayerTableModel(QObject* parent) : QAbstractTableModel(parent) {}

CPMapLayerTableModel::~CPMapLayerTableModel() = default;

int CPMapLayerTableModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(m_layers.size());
}

int CPMapLayerTableModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant CPMapLayerTableModel::data(const QModelIndex& index, int role) const
{
    // A valid index only has a non-negative row and column, so the row is also checked against the
    // list, which may have become shorter.
    if (!index.isValid() || index.row() >= m_layers.size())
        return {};
    const CPMapLayer& layer = m_layers.at(index.row());
    const bool text = role == Qt::DisplayRole || role == Qt::EditRole;
    switch (index.column()) {
    case NameColumn:
        return text ? QVariant(layer.showName) : QVariant();
    // A switch cell answers both the text and the check role, so a view shows a box with a word
    // beside it.
    case VisibleColumn:
        if (text)
            return layer.visible ? tr("Visible") : tr("Not Visible");
        if (role == Qt::CheckStateRole)
            return layer.visible ? Qt::Checked : Qt::Unchecked;
        return {};
    case SelectableColumn:
        if (text)
            return layer.selectable ? tr("Optional") : tr("Not Optional");
        if (role == Qt::CheckStateRole)
            return layer.selectable ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool CPMapLayerTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const bool handled =
        role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::CheckStateRole;
    if (!handled || !index.isValid() || index.row() >= m_layers.size())
        return true;
    CPMapLayer& layer = m_layers[index.row()];
    // A check state reads as Checked (2) true, Unchecked (0) false.
    const bool on = value.toBool();
    if (index.column() == VisibleColumn) {
        // A hidden layer may not stay selectable. Unticking visibility on a row with both flags on
        // clears both; ticking it again brings back visibility alone.
        layer.visible = on;
        if (!on)
            layer.selectable = false;
    } else if (index.column() == SelectableColumn) {
        // The same rule from the other side: ticking this on a hidden row turns both flags on,
        // while unticking it leaves the layer visible.
        layer.selectable = on;
        if (on)
            layer.visible = true;
    } else {
        return true;
    }
    // Either switch may change the other: both check cells are drawn anew.
    emit dataChanged(this->index(index.row(), VisibleColumn),
                     this->index(index.row(), SelectableColumn));
    return true;
}

QVariant CPMapLayerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Name");
    case VisibleColumn:
        return tr("Layer Visibility");
    case SelectableColumn:
        return tr("Optional layer");
    default:
        return {};
    }
}

Qt::ItemFlags CPMapLayerTableModel::flags(const QModelIndex& index) const
{
    // No column is editable as text. The check boxes work through ItemIsUserCheckable, and their
    // clicks reach setData with the check state role.
    switch (index.column()) {
    case NameColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    case VisibleColumn:
    case SelectableColumn:
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    default:
        return Qt::ItemIsEnabled;
    }
}

CPMapUserDataMgr* CPMapLayerTableModel::documentLayerManager()
{
    // Each step may be absent, so the result is null without a main frame, a document or a record
    // control, and callers must test it.
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    return ctrl ? ctrl->GetMapUserDatMgr() : nullptr;
}

void CPMapLayerTableModel::InitFromMapLayerMgr()
{
    if (const CPMapUserDataMgr* manager = documentLayerManager()) {
        InitFromMapLayerMgr(*manager);
    } else {
        // Without a manager the table is emptied, so rows from an earlier fill do not linger.
        beginResetModel();
        m_layers.clear();
        endResetModel();
    }
}

void CPMapLayerTableModel::UpdateToMapLayerMgr()
{
    if (const CPMapUserDataMgr* manager = documentLayerManager())
        UpdateToMapLayerMgr(*manager);
}

void CPMapLayerTableModel::InitFromMapLayerMgr(const CPMapUserDataMgr& manager)
{
    beginResetModel();
    m_layers.clear();
    for (int i = 0; i < manager.GetLayerCount(); ++i) {
        const CPMapUserLayer* userLayer = manager.GetLayerFromIndex(i);
        // A skipped layer makes later row numbers differ from the manager's indexes, which is why
        // the write-back goes by layerId and not by row.
        if (!userLayer)
            continue;
        CPMapLayer row;
        row.name = userLayer->GetName();
        row.showName = row.name;
        row.visible = userLayer->IsVisible();
        row.selectable = userLayer->IsSelectable();
        row.layerId = userLayer->GetUserLayer() ? userLayer->GetUserLayer()->GetID() : 0;
        m_layers.append(row);
    }
    endResetModel();
}

void CPMapLayerTableModel::UpdateToMapLayerMgr(const CPMapUserDataMgr& manager) const
{
    for (const CPMapLayer& row : m_layers) {
        CPMapUserLayer* userLayer = manager.GetLayerFromID(row.layerId);
        if (!userLayer)
            continue;
        userLayer->SetVisible(row.visible);
        userLayer->SetSelectable(row.selectable);
    }
}

void CPMapLayerTableModel::AddLayer(const CPMapLayer& layer)
{
    AddLayerToModel(layer);
}

void CPMapLayerTableModel::AddLayerToModel(const CPMapLayer& layer)
{
    // Taken before the append, because beginInsertRows needs the position the new row will have:
    // with three rows present it is 3.
    const int row = static_cast<int>(m_layers.size());
    beginInsertRows(QModelIndex(), row, row);
    m_layers.append(layer);
    endInsertRows();
}

void CPMapLayerTableModel::SwapLayerByIndex(int, int) {}

void CPMapLayerTableModel::RemoveLayer(int) {}

void CPMapLayerTableModel::SetLayers(const QList<CPMapLayer>&) {}

void CPMapLayerTableModel::SortLayersByID() {}
