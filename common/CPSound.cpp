/*
 * Plays the shutter's wave file when it exists and only logs when it does not; the other two hooks
 * do nothing.
 */
#include "common/CPSound.h"

#include "platform/Sound.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

void CPSound::Beep() {}

void CPSound::PlayCollectionSound() {}

void CPSound::PlayShutterSound()
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Shutter.wav");
    if (!QFileInfo::exists(path)) {
        qDebug() << "Shutter.wav not exist!";
        return;
    }
    platform::playWaveFile(path);
}
