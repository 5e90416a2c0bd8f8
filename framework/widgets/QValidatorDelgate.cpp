/*
 * Holds at most one Qt validator, built here from plain bounds or copied from another validator,
 * together with a type tag. Both SetValidator overloads drop the old validator first, then set the
 * tag and the new one, and the checks look at both. CheckIntData and CheckDoubleData correct the
 * text in place, while IsAcceptable only judges it. The validator serves them as a store of bounds
 * and decimals; the parsing goes through the platform functions.
 */
#include "framework/widgets/QValidatorDelgate.h"

#include "platform/Numbers.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kWideLimit = 999999999;

int truncated(double value)
{
    const double clamped = std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX));
    return std::isnan(clamped) ? 0 : int(clamped);
}

QIntValidator* intValidator(int bottom, int top)
{
    // No QObject parent is set, so DeleteValidator is what frees it.
    auto* v = new QIntValidator(bottom, top, nullptr);
    v->setLocale(QLocale::c());
    return v;
}

QDoubleValidator* doubleValidator(double bottom, double top, int decimals)
{
    auto* v = new QDoubleValidator(bottom, top, 0, nullptr);
    v->setLocale(QLocale::c());
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setDecimals(decimals);
    return v;
}

} // namespace

QValidatorDelgate::~QValidatorDelgate()
{
    DeleteValidator();
}

void QValidatorDelgate::DeleteValidator()
{
    delete m_validator;
    m_validator = nullptr;
}

void QValidatorDelgate::SetValidator(enumDataTp type, double bottom, double top, int decimals)
{
    DeleteValidator();
    m_type = type;
    if (type == IntType) {
        int b = truncated(bottom);
        int t = truncated(top);
        // Reversed bounds select the wide range instead of an empty one: 10 to 5 becomes
        // -999999999 to 999999999.
        if (b > t) {
            b = -kWideLimit;
            t = kWideLimit;
        }
        m_validator = intValidator(b, t);
    } else if (type == DoubleType) {
        if (bottom > top) {
            bottom = -double(kWideLimit);
            top = double(kWideLimit);
        }
        m_validator = doubleValidator(bottom, top, decimals);
    }
}

void QValidatorDelgate::SetValidator(const QValidator* validator)
{
    // The held validator goes before the argument is read, so the argument must be a different
    // object. A null argument fails both casts and ends as NoneType.
    DeleteValidator();
    if (const auto* v = qobject_cast<const QIntValidator*>(validator)) {
        m_type = IntType;
        m_validator = intValidator(v->bottom(), v->top());
    } else if (const auto* d = qobject_cast<const QDoubleValidator*>(validator)) {
        m_type = DoubleType;
        m_validator = doubleValidator(d->bottom(), d->top(), d->decimals());
    } else {
        m_type = NoneType;
    }
}

int QValidatorDelgate::WrittenDecimals(int decimals)
{
    return decimals >= 0 && decimals <= kMaxDecimals ? decimals : 0;
}

bool QValidatorDelgate::CheckNumString(QString& text) const
{
    switch (m_type) {
    case DoubleType:
        return CheckDoubleData(text);
    case IntType:
        return CheckIntData(text);
    default:
        return false;
    }
}

bool QValidatorDelgate::CheckIntData(QString& text) const
{
    const auto* v = qobject_cast<const QIntValidator*>(m_validator);
    if (m_type != IntType || !v)
        return false;
    bool ok = false;
    const qint64 value = platform::parseInt(text, &ok);
    // With the range 0 to 59, "abc" and "-3" become "0", "75" becomes "59", and "12" stays and
    // returns true.
    if (!ok || value < v->bottom()) {
        text = QString::number(v->bottom());
        return false;
    }
    if (value > v->top()) {
        text = QString::number(v->top());
        return false;
    }
    return true;
}

bool QValidatorDelgate::CheckDoubleData(QString& text) const
{
    const auto* v = qobject_cast<const QDoubleValidator*>(m_validator);
    if (m_type != DoubleType || !v)
        return false;
    bool ok = false;
    double value = platform::parseDouble(text, &ok);
    // Infinity of either sign and NaN count as unreadable and take the lower bound.
    if (!ok || !std::isfinite(value) || value < v->bottom())
        value = v->bottom();
    else if (value > v->top())
        value = v->top();
    const QString result = platform::formatNumber(value, 'f', WrittenDecimals(v->decimals()));
    // True means the text already had its final form. With three decimals, "5" is in range but is
    // rewritten as "5.000" and returns false; checking it again returns true.
    if (result == text)
        return true;
    text = result;
    return false;
}

bool QValidatorDelgate::IsAcceptable(const QString& text) const
{
    bool ok = false;
    if (const auto* i = qobject_cast<const QIntValidator*>(m_validator); i && m_type == IntType) {
        const qint64 value = platform::parseInt(text.trimmed(), &ok);
        return ok && value >= i->bottom() && value <= i->top();
    }
    if (const auto* d = qobject_cast<const QDoubleValidator*>(m_validator);
        d && m_type == DoubleType) {
        const double value = platform::parseDouble(text.trimmed(), &ok);
        return ok && std::isfinite(value) && value >= d->bottom() && value <= d->top();
    }
    return false;
}

QString QValidatorDelgate::RefusalText() const
{
    QString bottom;
    QString top;
    if (const auto* i = qobject_cast<const QIntValidator*>(m_validator)) {
        bottom = QString::number(i->bottom());
        top = QString::number(i->top());
    } else if (const auto* d = qobject_cast<const QDoubleValidator*>(m_validator)) {
        // The bounds use the same decimals as CheckDoubleData, so they read like a corrected text.
        const int decimals = WrittenDecimals(d->decimals());
        bottom = platform::formatNumber(d->bottom(), 'f', decimals);
        top = platform::formatNumber(d->top(), 'f', decimals);
    }
    return QCoreApplication::translate("QValidatorDelgate",
                                       "Not accepted: enter a number from %1 to %2.")
        .arg(bottom, top);
}
