/*
 * Keeps layer names in a list without duplicates and converts between its zero-based indexes and
 * 1-based positions.
 */
#include "framework/mapview/CPLayersMonitor.h"

#include <algorithm>

CPLayersMonitor::CPLayersMonitor(QObject* parent) : QObject(parent) {}

bool CPLayersMonitor::InsertLayerToEnd(const QString& name)
{
    if (m_names.contains(name))
        return false;
    m_names.append(name);
    return true;
}

int CPLayersMonitor::GetLayerPos(const QString& name) const
{
    // An absent name has index -1, which becomes 0.
    return static_cast<int>(m_names.indexOf(name)) + 1;
}

bool CPLayersMonitor::MoveLayerTo(const QString& name, int position)
{
    if (!m_names.removeOne(name))
        return false;
    // The name is already out of the list here: moving A to 3 in A, B, C clamps 2 to the range 0
    // to 2 and gives B, C, A.
    const qsizetype index = std::clamp<qsizetype>(position - 1, 0, m_names.size());
    m_names.insert(index, name);
    return true;
}

bool CPLayersMonitor::RemoveLayer(const QString& name)
{
    return m_names.removeOne(name);
}
