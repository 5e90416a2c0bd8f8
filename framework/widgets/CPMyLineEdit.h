#pragma once

#include "framework/widgets/CPSgClkLineEdit.h"
#include "kelvane_export.h"

class QValidator;

// The line edit of every page: a tap opens the frame's input page, which sends the finished
// text back to ReceivedStr(QString&).
class KELVANE_EXPORT CPMyLineEdit : public CPSgClkLineEdit
{
    Q_OBJECT

public:
    // Input type of number-only fields; kept as set, every other is replaced by the language's
    // default at each tap.
    static constexpr unsigned kNumberOnly = 0x40000;

    explicit CPMyLineEdit(QWidget* parent = nullptr);
    ~CPMyLineEdit() override;

    void SetInputType(unsigned flags) { m_inputType = flags; }
    unsigned GetInputType() const { return m_inputType; }
    // Install a new range check and clear the text.
    void SetIntForEdit(int bottom, int top);
    void SetDoubleForEdit(double bottom, double top, int decimals);
    // Rewrites the field for another number of decimals (0 makes it an integer field).
    void OnDataPresChged(unsigned decimals);
    // A number-only field typed into straight (not through the input page) is checked as the
    // input page checks: true when its text is a number inside its limits; otherwise the refusal
    // naming the limits is shown, the field keeps its text and gets the focus, and false returned.
    bool AcceptTypedNumber();

public slots:
    void OnClicked() override;
    // The input page delivers the finished text here.
    void ReceivedStr(QString& text);

signals:
    void SendWidgetToInputPage(QWidget* widget, const QString& text,
                               const QValidator* validator = nullptr);
    // A new text arrived from the input page.
    void ReceivedStr();
    void FocusOutEdit();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    unsigned m_inputType = 0;
};
