#pragma once

#include "app/collect/CPPenStylePage.h"

#include <QColor>

class FlickCharm;

// The line style page (107): colour, width and pen style of a line from fixed lists, with a
// sample. The opener writes the three fields before the switch and reads them on lineUpdate().
class CPfrmLineIcon : public CPPenStylePage
{
    Q_OBJECT

public:
    explicit CPfrmLineIcon(QWidget* parent = nullptr);
    ~CPfrmLineIcon() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QColor m_color;

signals:
    // The user goes back; the fields hold the chosen style.
    void lineUpdate();

public slots:
    void colorChanged(int index) override;

protected:
    void EmitUpdate() override { emit lineUpdate(); }

private:
    FlickCharm* m_flickCharm = nullptr;
};
