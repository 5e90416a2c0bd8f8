#pragma once

#include "kelvane_export.h"

#include <QObject>
#include <QStringList>

// An ordered list of layer names with 1-based positions.
class KELVANE_EXPORT CPLayersMonitor : public QObject
{
    Q_OBJECT

public:
    explicit CPLayersMonitor(QObject* parent);

    bool InsertLayerToEnd(const QString& name);
    // 1-based position, 0 when absent.
    int GetLayerPos(const QString& name) const;
    // Puts the name at a 1-based position: past the end it goes last, below 1 first.
    bool MoveLayerTo(const QString& name, int position);
    bool RemoveLayer(const QString& name);
    QStringList GetAllLayer() const { return m_names; }
    void Clear() { m_names.clear(); }

private:
    QStringList m_names;
};
