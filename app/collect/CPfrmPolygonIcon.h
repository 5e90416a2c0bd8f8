#pragma once

#include "app/collect/CPPenStylePage.h"

#include <QColor>

class FlickCharm;

// The area style page (108): outline colour, width and pen style and the fill colour of an area
// from fixed lists, with a sample. The opener writes the four fields before the switch and
// reads them on PolygonUpdate().
class CPfrmPolygonIcon : public CPPenStylePage
{
    Q_OBJECT

public:
    explicit CPfrmPolygonIcon(QWidget* parent = nullptr);
    ~CPfrmPolygonIcon() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QComboBox* fillCombo() const { return m_fillCombo; }

    QColor m_lineColor;
    QColor m_fillColor;

signals:
    // The user goes back; the fields hold the chosen style.
    void PolygonUpdate();

public slots:
    void colorChanged(int index) override;
    void fillColorChanged(int index);

protected:
    void EmitUpdate() override { emit PolygonUpdate(); }

private:
    QComboBox* m_fillCombo = nullptr;
    FlickCharm* m_lineFlick = nullptr;
    FlickCharm* m_fillFlick = nullptr;
};
