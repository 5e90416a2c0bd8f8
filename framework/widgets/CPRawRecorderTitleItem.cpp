/*
 * Keeps a recorder state and its picture in step: a picture for the state comes from
 * TitleBarImages, and setting the state already held does not fetch it again.
 */
#include "framework/widgets/CPRawRecorderTitleItem.h"

#include "framework/widgets/TitleBarImages.h"

CPRawRecorderTitleItem::CPRawRecorderTitleItem() = default;

CPRawRecorderTitleItem::CPRawRecorderTitleItem(const QString& name, const int& width,
                                               const bool& expanded, enumRawRecorder state)
    : CPTitleItem(name, width, expanded, TitleBarImages::rawRecorder(state)), m_state(state)
{}

void CPRawRecorderTitleItem::SetRawRecorder(enumRawRecorder state)
{
    if (state != m_state)
        setPicture(TitleBarImages::rawRecorder(state));
    m_state = state;
}
