/*
 * Hands the parent to QToolBar, so Qt deletes the bar with it.
 */
#include "framework/widgets/CPToolBar.h"

CPToolBar::CPToolBar(QWidget* parent) : QToolBar(parent) {}
