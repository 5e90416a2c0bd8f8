#pragma once

#include "kelvane_export.h"

#include <QGraphicsLayoutItem>
#include <QGraphicsSimpleTextItem>
#include <QObject>

// One line of text for a graphics layout: it takes its text's size and sits centred in the
// rectangle the layout gives it.
class KELVANE_EXPORT CPTextItem : public QObject,
                                  public QGraphicsSimpleTextItem,
                                  public QGraphicsLayoutItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsLayoutItem)

public:
    explicit CPTextItem(QGraphicsItem* parent = nullptr);

public slots:
    // Minimum (0, 0), preferred and minimum descent the text's bounding size, maximum
    // (90000, 90000); the constraint is not used.
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF& constraint = QSizeF()) const override;
    // Moves the text so that its bounding rectangle is centred on rect.
    void setGeometry(const QRectF& rect) override;
};
