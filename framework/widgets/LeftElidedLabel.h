#pragma once

#include "kelvane_export.h"

#include <QLabel>
#include <QString>

// A one-line label of a lead that stays whole ("Save As:") and a tail that, where the whole does
// not fit, loses its start: the end of a path (the folder's own name) stays readable.
class KELVANE_EXPORT LeftElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit LeftElidedLabel(QWidget* parent = nullptr);

    void setElidedText(const QString& lead, const QString& tail);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFitting();

    QString m_lead;
    QString m_tail;
};
