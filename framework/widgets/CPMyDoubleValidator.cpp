#include "framework/widgets/CPMyDoubleValidator.h"

#include "platform/Numbers.h"

#include <QLocale>

#include <cmath>

namespace {

// The most digits a typed number can still get; beyond it a double no longer tells them apart.
constexpr int kMaxMoreDigits = 17;

bool overlaps(double low, double high, double bottom, double top)
{
    return low <= top && high >= bottom;
}

} // namespace

CPMyDoubleValidator::CPMyDoubleValidator(QObject* parent) : QDoubleValidator(parent)
{
    setLocale(QLocale::c());
    setNotation(StandardNotation);
}

CPMyDoubleValidator::CPMyDoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
    setLocale(QLocale::c());
    setNotation(StandardNotation);
}

CPMyDoubleValidator::~CPMyDoubleValidator() = default;

bool CPMyDoubleValidator::CanReachRange(const QString& prefix, double bottom, double top)
{
    const QString text = prefix.trimmed();
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String("+"))
        return true;
    bool ok = false;
    const double value = platform::parseDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return false;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const double magnitude = std::fabs(value);
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        // Further digits only add below the last one typed.
        const int decimals = int(text.size()) - point - 1;
        const double step = std::pow(10.0, -decimals);
        const double low = negative ? -(magnitude + step) : magnitude;
        const double high = negative ? -magnitude : magnitude + step;
        return overlaps(low, high, bottom, top);
    }
    // k more digits make the integer part magnitude * 10^k plus anything below 10^k.
    for (int k = 0; k <= kMaxMoreDigits; ++k) {
        const double scale = std::pow(10.0, k);
        const double low = magnitude * scale;
        const double high = (magnitude + 1.0) * scale;
        const bool hit =
            negative ? overlaps(-high, -low, bottom, top) : overlaps(low, high, bottom, top);
        if (hit)
            return true;
    }
    return false;
}

QValidator::State CPMyDoubleValidator::validate(QString& input, int& pos) const
{
    // Digits, one sign and the point only: the C locale would take a comma as a group
    // separator, which a user of a comma-decimal locale would mistake for the decimal mark.
    for (const QChar c : input) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('+') && c != QLatin1Char(' '))
            return Invalid;
    }
    const double value = platform::parseDouble(input);
    if (value < bottom() || value > top())
        return CanReachRange(input, bottom(), top()) ? Intermediate : Invalid;
    return QDoubleValidator::validate(input, pos);
}

void CPMyDoubleValidator::fixup(QString& input) const
{
    // The bound in general notation with the decimals as significant digits: where that is no
    // standard notation ("1e+03") the line edit does not take it, and the field stays refused.
    const double value = platform::parseDouble(input);
    if (value < bottom())
        input = platform::formatNumber(bottom(), 'g', decimals());
    else if (value > top())
        input = platform::formatNumber(top(), 'g', decimals());
}
