#pragma once

#include <QString>

// One row of the map layers table: a user data layer's names and its two switches.
struct CPMapLayer
{
    QString name;
    QString showName;
    bool visible = false;
    // Objects of the layer can be picked on the map.
    bool selectable = false;
    // Id of the layer's engine layer, by which the layer manager finds it.
    int layerId = 0;
};
