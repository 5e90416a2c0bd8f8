#pragma once

#include "kelvane_export.h"

#include <QVariantAnimation>

#include <cstdint>

// The compass's animation: a plain variant animation that remembers which angle drives it. The
// compass follows valueChanged rather than the per-step hook.
class KELVANE_EXPORT QCompassAnimate : public QVariantAnimation
{
public:
    enum enumAnimation : int32_t
    {
        CompassAngleChanged = 0,
        CourseAngleChanged = 1,
        TravelAngleChanged = 2,
        NoAngleChanged = 3
    };

    explicit QCompassAnimate(QVariantAnimation* parent = nullptr);

    void setAnimationType(enumAnimation type) { m_type = type; }
    enumAnimation AnimationType() const { return m_type; }

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    enumAnimation m_type = NoAngleChanged;
};
