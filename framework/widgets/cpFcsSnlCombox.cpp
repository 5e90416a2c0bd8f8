/*
 * Turns a loss of focus into editingFinished, unless the reason is a popup or the unspecific
 * Qt::OtherFocusReason.
 */
#include "framework/widgets/cpFcsSnlCombox.h"

#include <QFocusEvent>

cpFcsSnlCombox::cpFcsSnlCombox(QWidget* parent) : QComboBox(parent) {}

cpFcsSnlCombox::~cpFcsSnlCombox() = default;

void cpFcsSnlCombox::focusOutEvent(QFocusEvent* event)
{
    if (event->lostFocus() && event->reason() != Qt::PopupFocusReason &&
        event->reason() != Qt::OtherFocusReason)
        emit editingFinished();
}
