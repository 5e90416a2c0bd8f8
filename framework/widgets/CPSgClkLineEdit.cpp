#include "framework/widgets/CPSgClkLineEdit.h"

CPSgClkLineEdit::CPSgClkLineEdit(QWidget* parent) : QLineEdit(parent) {}

CPSgClkLineEdit::~CPSgClkLineEdit() = default;

void CPSgClkLineEdit::OnClicked() {}

void CPSgClkLineEdit::mousePressEvent(QMouseEvent* event)
{
    // The press has already given a focusable line edit the focus.
    if (hasFocus()) {
        emit clicked(this);
        OnClicked();
    }
    QLineEdit::mousePressEvent(event);
}
