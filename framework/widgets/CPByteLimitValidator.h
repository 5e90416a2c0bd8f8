#pragma once

#include "kelvane_export.h"

#include <QValidator>

class QLineEdit;

// Keeps a line edit's text within its maximum length counted in the device's bytes (two for a
// Chinese character, four for a four-byte GB18030 one), whatever types into it: a keyboard
// beside the screen, a paste or an input method. QLineEdit counts that length in characters
// only. A change that would pass the limit is refused whole, as the on-screen keys refuse theirs.
class KELVANE_EXPORT CPByteLimitValidator : public QValidator
{
    Q_OBJECT

public:
    // The limit is the edit's maximum length; the validator is the edit's child.
    explicit CPByteLimitValidator(QLineEdit* edit);
    ~CPByteLimitValidator() override;

    State validate(QString& input, int& pos) const override;

private:
    const QLineEdit* m_edit;
};
