#pragma once

#include "kelvane_export.h"

#include <QLineEdit>
#include <QVariant>

// A line edit that reports a tap while it has the focus and carries a value of its user.
class KELVANE_EXPORT CPSgClkLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CPSgClkLineEdit(QWidget* parent = nullptr);
    ~CPSgClkLineEdit() override;

    void SetUserData(const QVariant& data) { m_userData = data; }
    QVariant GetUserData() const { return m_userData; }

signals:
    // A press on the focused line edit.
    void clicked(CPSgClkLineEdit* edit);

public slots:
    virtual void OnClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVariant m_userData;
};
