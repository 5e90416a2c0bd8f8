/*
 * A title item that remembers its battery state, so that setBattery can tell a change from a
 * repeat.
 */
#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CPTitleItem.h"

// The battery level, or external power, as a picture.
class KELVANE_EXPORT CPBatteryTitleItem : public CPTitleItem
{
public:
    enum enumbattery
    {
        Battery0 = 0,
        Battery1 = 1,
        Battery2 = 2,
        Battery3 = 3,
        // Shares the enum with the levels, so one item shows either a level or external power.
        ExternalPower = 4,
    };

    CPBatteryTitleItem();
    CPBatteryTitleItem(const QString& name, const int& width, const bool& expanded,
                       enumbattery state);

    void setBattery(enumbattery state);
    enumbattery Battery() const { return m_state; }

private:
    enumbattery m_state = Battery0;
};
