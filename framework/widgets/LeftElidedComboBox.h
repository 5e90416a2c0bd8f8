#pragma once

#include "kelvane_export.h"

#include <QComboBox>
#include <QString>

class QStyleOptionComboBox;

// A combo box whose shown item, where it does not fit, loses its start rather than its end: a
// long path keeps its last folder's name in view. The items' texts never widen the box.
class KELVANE_EXPORT LeftElidedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LeftElidedComboBox(QWidget* parent = nullptr);

    // The current item's text as the box draws it.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fitting(const QStyleOptionComboBox& option) const;
};
