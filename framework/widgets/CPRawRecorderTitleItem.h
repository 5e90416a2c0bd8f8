/*
 * A title item that holds a recorder state beside the picture chosen for it, so RawRecorder()
 * answers from the stored state.
 */
#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CPTitleItem.h"

// The raw-data recorder's state as a picture.
class KELVANE_EXPORT CPRawRecorderTitleItem : public CPTitleItem
{
public:
    // The value is handed to TitleBarImages::rawRecorder to get the picture, so a new state needs
    // one there.
    enum enumRawRecorder
    {
        Ready = 0,
        ReadyPressed = 1,
        Recording = 2,
        RecordingPressed = 3,
        NotAvailable = 4,
    };

    CPRawRecorderTitleItem();
    CPRawRecorderTitleItem(const QString& name, const int& width, const bool& expanded,
                           enumRawRecorder state);

    void SetRawRecorder(enumRawRecorder state);
    enumRawRecorder RawRecorder() const { return m_state; }

private:
    enumRawRecorder m_state = Ready;
};
