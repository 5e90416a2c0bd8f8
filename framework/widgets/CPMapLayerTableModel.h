#pragma once

#include "framework/widgets/CPMapLayer.h"
#include "kelvane_export.h"

#include <QAbstractTableModel>
#include <QList>

class CPMapUserDataMgr;

// The map layers table: one row per user data layer with its name, whether it is drawn and
// whether its objects can be picked. The rows are a private copy of the layers' flags between
// a fill and a write-back.
class KELVANE_EXPORT CPMapLayerTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        NameColumn = 0,
        VisibleColumn = 1,
        SelectableColumn = 2
    };

    explicit CPMapLayerTableModel(QObject* parent = nullptr);
    ~CPMapLayerTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Hiding a layer makes it unselectable, making it selectable shows it; always true.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // From and to the document's layer manager.
    void InitFromMapLayerMgr();
    void UpdateToMapLayerMgr();
    void InitFromMapLayerMgr(const CPMapUserDataMgr& manager);
    // Rows whose layer the manager no longer knows are skipped.
    void UpdateToMapLayerMgr(const CPMapUserDataMgr& manager) const;

    void AddLayer(const CPMapLayer& layer);
    const QList<CPMapLayer>& GetLayers() const { return m_layers; }

    // The layers keep the manager's order: these leave the rows as they are.
    void SwapLayerByIndex(int first, int second);
    void RemoveLayer(int index);
    void SetLayers(const QList<CPMapLayer>& layers);
    void SortLayersByID();

protected:
    void AddLayerToModel(const CPMapLayer& layer);

private:
    static CPMapUserDataMgr* documentLayerManager();

    QList<CPMapLayer> m_layers;
};
