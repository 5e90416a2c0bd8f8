#pragma once

#include "framework/core/CPFormBase.h"

#include <QColor>

class CPRenderArea;
class FlickCharm;
class QComboBox;
class QFrame;
class QPushButton;

// The line style page (107): colour, width and pen style of a line from fixed lists, with a
// sample. The opener writes the three fields before the switch and reads them on lineUpdate().
class CPfrmLineIcon : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmLineIcon(QWidget* parent = nullptr);
    ~CPfrmLineIcon() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QComboBox* colourCombo() const { return m_colorCombo; }
    QComboBox* widthCombo() const { return m_widthCombo; }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QPushButton* backButton() const { return m_backBtn; }
    CPRenderArea* sample() const { return m_pStyleSample; }

    QColor m_color;
    int m_penStyle = 0;
    int m_penWidth = 0;

signals:
    // The user goes back; the fields hold the chosen style.
    void lineUpdate();

public slots:
    void GoBack();
    void colorChanged(int index);
    void lineWidthChanged(int index);
    void lineTypeChanged(int index);

private:
    void ResizeForm();

    QComboBox* m_colorCombo = nullptr;
    QComboBox* m_widthCombo = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QFrame* m_viewFrame = nullptr;
    QPushButton* m_backBtn = nullptr;
    CPRenderArea* m_pStyleSample = nullptr;
    FlickCharm* m_flickCharm = nullptr;
};
