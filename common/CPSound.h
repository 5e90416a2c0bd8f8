#pragma once

#include "common_export.h"

#include <QObject>

// The sound hooks of buttons, collected points and the camera shutter. Only the shutter plays.
class COMMON_EXPORT CPSound : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static void Beep();
    static void PlayCollectionSound();
    // Plays "Shutter.wav" from the program's folder, to its end.
    static void PlayShutterSound();
};
