/*
 * Records key events for tests: pressing 195 only raises photos, yet its release still joins
 * keysReleased.
 */
#include "tests/app/CountingPage.h"

#include <QKeyEvent>

void CountingPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == 195)
        ++photos;
    else
        keysPressed.append(event->key());
}

void CountingPage::keyReleaseEvent(QKeyEvent* event)
{
    keysReleased.append(event->key());
}
