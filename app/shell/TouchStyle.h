#pragma once

#include <QProxyStyle>

// The program's widget style: the desktop's own look, with the behaviour of a touch screen.
// A tap opens a list row: rows open on `itemActivated`, and a list that scrolls by flicking turns
// every tap into a replayed click and swallows double clicks, so a desktop that activates on
// double click would leave such rows unreachable by finger or mouse. Check boxes and radio
// buttons grow with the screen, as the rows and texts beside them do. A combo box drops down a
// list, not a menu: its rows take the item height the page gives them (a menu's rows keep the
// height of their text, small on a finger), and rows given none are no lower than a design row.
class TouchStyle : public QProxyStyle
{
    Q_OBJECT

public:
    TouchStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};
