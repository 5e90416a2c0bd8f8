/*
 * Measures the proposed text with gbLength and answers Invalid past the edit's current
 * maxLength(), so QLineEdit drops that change.
 */
#include "framework/widgets/CPByteLimitValidator.h"

#include "platform/Text.h"

#include <QLineEdit>

CPByteLimitValidator::CPByteLimitValidator(QLineEdit* edit) : QValidator(edit), m_edit(edit) {}

CPByteLimitValidator::~CPByteLimitValidator() = default;

QValidator::State CPByteLimitValidator::validate(QString& input, int&) const
{
    return platform::gbLength(input) <= m_edit->maxLength() ? Acceptable : Invalid;
}
