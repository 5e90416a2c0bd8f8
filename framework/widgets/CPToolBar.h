#pragma once

#include "kelvane_export.h"

#include <QToolBar>

// The library's tool bar type; it adds nothing to QToolBar.
class KELVANE_EXPORT CPToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit CPToolBar(QWidget* parent = nullptr);
};
