/*
 * Picks the picture for a battery state from TitleBarImages and passes it to the base title item.
 */
#include "framework/widgets/CPBatteryTitleItem.h"

#include "framework/widgets/TitleBarImages.h"

CPBatteryTitleItem::CPBatteryTitleItem() = default;

CPBatteryTitleItem::CPBatteryTitleItem(const QString& name, const int& width, const bool& expanded,
                                       enumbattery state)
    : CPTitleItem(name, width, expanded, TitleBarImages::battery(state)), m_state(state)
{}

void CPBatteryTitleItem::setBattery(enumbattery state)
{
    // An unchanged state skips the picture lookup.
    if (state != m_state)
        setPicture(TitleBarImages::battery(state));
    m_state = state;
}
