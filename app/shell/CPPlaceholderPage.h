#pragma once

#include "framework/core/CPFormBase.h"

class QLabel;

// Stands in for a page whose own class is not built yet: its title, centred, and the title in
// the title bar. The registration table points at the real class once it exists.
class CPPlaceholderPage : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPPlaceholderPage(const QString& title, QWidget* parent = nullptr);
    ~CPPlaceholderPage() override;

    QString GetTitleName() override;

private:
    QString m_title;
    QLabel* m_label;
};
