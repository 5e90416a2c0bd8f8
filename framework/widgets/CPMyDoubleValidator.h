#pragma once

#include "kelvane_export.h"

#include <QDoubleValidator>

// The number check of decimal fields, always in the C locale (a field reads "5.5" whatever
// the user's locale). A value outside the range stays Intermediate while more typing can still
// bring it inside, so a field of 10 to 100 takes "5" on the way to "50".
class KELVANE_EXPORT CPMyDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit CPMyDoubleValidator(QObject* parent);
    CPMyDoubleValidator(double bottom, double top, int decimals, QObject* parent);
    ~CPMyDoubleValidator() override;

    State validate(QString& input, int& pos) const override;
    // Out of range: the nearest bound in fixed notation with the field's decimals.
    void fixup(QString& input) const override;

    // Whether some text starting with prefix reads as a number within [bottom, top].
    static bool CanReachRange(const QString& prefix, double bottom, double top);
};
