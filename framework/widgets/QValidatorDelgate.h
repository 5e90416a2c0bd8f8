#pragma once

#include "kelvane_export.h"

#include <QString>

class QValidator;

// A private copy of a number range that corrects a finished text: a text outside the range, or
// no number at all, becomes the nearest bound; a real number is rewritten with its decimals.
// Numbers are read and written in the C locale whatever the user's.
class KELVANE_EXPORT QValidatorDelgate
{
public:
    enum enumDataTp
    {
        IntType = 0,
        DoubleType = 1,
        NoneType = 2
    };

    QValidatorDelgate() = default;
    ~QValidatorDelgate();
    QValidatorDelgate(const QValidatorDelgate&) = delete;
    QValidatorDelgate& operator=(const QValidatorDelgate&) = delete;

    void SetValidator(enumDataTp type, double bottom, double top, int decimals);
    // Copies the range (and decimals) of an integer or real validator; any other gives none.
    void SetValidator(const QValidator* validator);

    // By the data type; false and text unchanged without a validator.
    bool CheckNumString(QString& text) const;
    // Whether the text, as typed, is a number inside the range; nothing is corrected.
    bool IsAcceptable(const QString& text) const;
    // The refusal a user reads for a text that is not acceptable: it names the range.
    QString RefusalText() const;
    const QValidator* GetValidator() const { return m_validator; }
    enumDataTp GetDataType() const { return m_type; }

    // The most decimals written; more would print digits the double does not hold.
    static constexpr int kMaxDecimals = 10;
    // The decimals a checked number is written with: a count outside 0 to kMaxDecimals
    // writes none.
    static int WrittenDecimals(int decimals);

protected:
    bool CheckIntData(QString& text) const;
    bool CheckDoubleData(QString& text) const;
    void DeleteValidator();

private:
    QValidator* m_validator = nullptr;
    enumDataTp m_type = NoneType;
};
