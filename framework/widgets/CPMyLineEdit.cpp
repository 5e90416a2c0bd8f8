/*
 * A line edit that checks its content with a validator and lets the shared input page do the
 * typing. OnClicked prepares that page, hands it the field, text and validator by signal and shows
 * it; ReceivedStr puts a text into the field and announces it. The range setters swap the
 * validator and clear the field, so code that wants to keep the value must save it first.
 * AcceptTypedNumber is the check for numbers typed straight into the field.
 */
#include "framework/widgets/CPMyLineEdit.h"

#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPByteLimitValidator.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyDoubleValidator.h"
#include "framework/widgets/QValidatorDelgate.h"
#include "platform/Numbers.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QLocale>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kDefaultMaxLength = 31;
constexpr unsigned kChineseDefault = 0x3F0000;
constexpr unsigned kOtherDefault = 0xF0000;

int truncatedInt(double value)
{
    // NaN passes through clamp unchanged, and converting it or an out-of-range double to int is
    // undefined. Otherwise 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

} // namespace

CPMyLineEdit::CPMyLineEdit(QWidget* parent) : CPSgClkLineEdit(parent)
{
    setMaxLength(kDefaultMaxLength);
    // Typed into straight from a keyboard beside the screen, the field keeps the limit the input
    // page keeps: its maximum length in device bytes. A number check replaces it (digits take a
    // byte each).
    setValidator(new CPByteLimitValidator(this));
    // A field built before the main frame has its input page does not get this connection.
    if (g_MainFrm && g_MainFrm->GetMyKeyBoard()) {
        connect(this, &CPMyLineEdit::SendWidgetToInputPage, g_MainFrm->GetMyKeyBoard(),
                qOverload<QWidget*, const QString&, const QValidator*>(
                    &CPInputDialog::ReceviedEditWidget));
    }
}

CPMyLineEdit::~CPMyLineEdit() = default;

void CPMyLineEdit::SetIntForEdit(int bottom, int top)
{
    // The field is made the parent because setValidator takes no ownership.
    auto* v = new QIntValidator(bottom, top, this);
    v->setLocale(QLocale::c());
    setValidator(v);
    clear();
}

void CPMyLineEdit::SetDoubleForEdit(double bottom, double top, int decimals)
{
    setValidator(new CPMyDoubleValidator(bottom, top, decimals, this));
    clear();
}

void CPMyLineEdit::OnDataPresChged(unsigned decimals)
{
    const QValidator* current = validator();
    if (!qobject_cast<const QIntValidator*>(current) &&
        !qobject_cast<const QDoubleValidator*>(current))
        return;
    // Value and bounds are read before the setters below, which clear the text and replace the
    // validator. With "3.456" in a field up to 9.5, two decimals give "3.46"; zero decimals give
    // "3" and a top of 9.
    const double value = platform::parseDouble(text());
    double bottom = 0.0;
    double top = 0.0;
    if (const auto* i = qobject_cast<const QIntValidator*>(current)) {
        bottom = i->bottom();
        top = i->top();
    } else if (const auto* d = qobject_cast<const QDoubleValidator*>(current)) {
        bottom = d->bottom();
        top = d->top();
    }
    if (decimals != 0) {
        SetDoubleForEdit(bottom, top, int(decimals));
        setText(platform::formatNumber(value, 'f', int(decimals)));
    } else {
        SetIntForEdit(truncatedInt(bottom), truncatedInt(top));
        setText(QString::number(truncatedInt(value)));
    }
}

bool CPMyLineEdit::AcceptTypedNumber()
{
    if (m_inputType != kNumberOnly || !validator())
        return true;
    QValidatorDelgate check;
    check.SetValidator(validator());
    if (!check.GetValidator() || check.IsAcceptable(text()))
        return true;
    qInfo().noquote() << "typed number refused: " + text();
    if (g_MainFrm) {
        CPMsgDialog box(check.RefusalText());
        g_MainFrm->ShowMessageBox(&box);
    }
    // After the message the refused text is selected, so the next key typed replaces it.
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void CPMyLineEdit::OnClicked()
{
    if (isReadOnly() || !g_MainFrm || !g_MainFrm->GetMyKeyBoard())
        return;
    CPInputDialog* page = g_MainFrm->GetMyKeyBoard();
    page->setMaxLength(maxLength());
    // A field that is not number-only gets its type anew at each call, so a changed language takes
    // effect; without a document the language counts as 0.
    if (m_inputType != kNumberOnly) {
        const CPDocument* doc = g_MainFrm->GetDoc();
        const int language = doc ? doc->GetSettings().GetLanguage() : 0;
        m_inputType = language != 0 ? kOtherDefault : kChineseDefault;
    }
    page->SetInpuType(m_inputType);
    emit SendWidgetToInputPage(this, text(), validator());
    // Shown last, when the page already has its limits and text.
    g_MainFrm->ShowMyKeyboard();
}

void CPMyLineEdit::ReceivedStr(QString& text)
{
    setText(text);
    // Sent after setText, so a listener can read the new text from the field.
    emit ReceivedStr();
}

void CPMyLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
}
