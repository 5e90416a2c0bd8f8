/*
 * Answers a layout's size queries from the text's bounding rectangle and positions the text when
 * the layout assigns it a place.
 */
#include "framework/widgets/CPTextItem.h"

CPTextItem::CPTextItem(QGraphicsItem* parent) : QGraphicsSimpleTextItem(parent)
{
    setGraphicsItem(this);
}

QSizeF CPTextItem::sizeHint(Qt::SizeHint which, const QSizeF&) const
{
    switch (which) {
    case Qt::MinimumSize:
        return QSizeF(0, 0);
    case Qt::MaximumSize:
        return QSizeF(90000, 90000);
    default:
        return boundingRect().size();
    }
}

void CPTextItem::setGeometry(const QRectF& rect)
{
    const QRectF bounds = boundingRect();
    // A text of 60 by 20 in a rectangle of 100 by 40 at the origin is moved to (20, 10).
    setPos(rect.center().x() - bounds.width() * 0.5, rect.center().y() - bounds.height() * 0.5);
}
