#pragma once

#include <QPixmap>

// The title bar's pictures from the resources (":/images/titlebar/"), by item state. An
// unknown state gives a null pixmap, which the bar does not draw.
namespace TitleBarImages {

QPixmap signal(int state);
QPixmap searchFrame(int frame);
QPixmap battery(int state);
QPixmap rawRecorder(int state);

} // namespace TitleBarImages
