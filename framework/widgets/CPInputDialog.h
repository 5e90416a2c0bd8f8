#pragma once

#include "kelvane_export.h"

#include "framework/core/CPFormBase.h"

class QLineEdit;

// The input page the frame shows as on-screen keyboard in place of the current page. This
// first form is a text field; the keys come with the input widgets of the widget library.
class KELVANE_EXPORT CPInputDialog : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPInputDialog(QWidget* parent = nullptr);
    ~CPInputDialog() override;

    QString GetTitleName() override;
    QString Text() const;
    void SetText(const QString& text);

private:
    QLineEdit* m_edit;
};
