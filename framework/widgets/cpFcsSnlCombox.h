#pragma once

#include "kelvane_export.h"

#include <QComboBox>

// A combo box that reports the end of editing when the focus goes to another widget, but not
// when its own list pops up.
class KELVANE_EXPORT cpFcsSnlCombox : public QComboBox
{
    Q_OBJECT

public:
    explicit cpFcsSnlCombox(QWidget* parent = nullptr);
    ~cpFcsSnlCombox() override;

signals:
    void editingFinished();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
