#pragma once

#include "kelvane_export.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress box: a text and a bar. The frame re-parents, places and shows it.
class KELVANE_EXPORT CPProgressDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CPProgressDialog(const QString& text = QString(), QWidget* parent = nullptr);
    ~CPProgressDialog() override;

    void SetText(const QString& text);
    void SetRange(int minimum, int maximum);
    void SetValue(int value);
    int Value() const;

private:
    QLabel* m_text;
    QProgressBar* m_bar;
};
