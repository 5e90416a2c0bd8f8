/*
 * Leaves the per-step hook empty, so listeners act on valueChanged.
 */
#include "framework/widgets/QCompassAnimate.h"

QCompassAnimate::QCompassAnimate(QVariantAnimation* parent) : QVariantAnimation(parent) {}

void QCompassAnimate::updateCurrentValue(const QVariant&) {}
