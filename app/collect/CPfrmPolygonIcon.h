#pragma once

#include "framework/core/CPFormBase.h"

#include <QColor>

class CPRenderArea;
class FlickCharm;
class QComboBox;
class QFrame;
class QPushButton;

// The area style page (108): outline colour, width and pen style and the fill colour of an area
// from fixed lists, with a sample. The opener writes the four fields before the switch and
// reads them on PolygonUpdate().
class CPfrmPolygonIcon : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmPolygonIcon(QWidget* parent = nullptr);
    ~CPfrmPolygonIcon() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QComboBox* colourCombo() const { return m_colorCombo; }
    QComboBox* widthCombo() const { return m_widthCombo; }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QComboBox* fillCombo() const { return m_fillCombo; }
    QPushButton* backButton() const { return m_backBtn; }
    CPRenderArea* sample() const { return m_pStyleSample; }

    QColor m_lineColor;
    QColor m_fillColor;
    int m_penStyle = 0;
    int m_penWidth = 0;

signals:
    // The user goes back; the fields hold the chosen style.
    void PolygonUpdate();

public slots:
    void GoBack();
    void colorChanged(int index);
    void lineWidthChanged(int index);
    void lineTypeChanged(int index);
    void fillColorChanged(int index);

private:
    void ResizeForm();

    QComboBox* m_colorCombo = nullptr;
    QComboBox* m_widthCombo = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QComboBox* m_fillCombo = nullptr;
    QFrame* m_viewFrame = nullptr;
    QPushButton* m_backBtn = nullptr;
    CPRenderArea* m_pStyleSample = nullptr;
    FlickCharm* m_lineFlick = nullptr;
    FlickCharm* m_fillFlick = nullptr;
};
