#include "framework/widgets/QKeyBoardBtn.h"

#include "framework/core/frameGlobal.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// The font size is that of the 240 x 320 design, grown with the screen as the keys grow. A
// disabled key still shows its label, in a grey that reads on its grey face (the desktop's
// disabled text grey is the face's own grey).
const char kKeyStyle[] = "QPushButton#QKeyBoardBtn{font-size:%1pt;border:1px solid black;"
                         "background-color:qlineargradient(x1:0,y1:1,x2:0,y2:0,"
                         "stop:0 rgba(195,195,195,255),stop:1 rgba(255,255,255,255));}"
                         "QPushButton#QKeyBoardBtn:pressed{background-color:rgba(247,120,80,255);}"
                         "QPushButton#QKeyBoardBtn:disabled{background-color:#c0c0c0;"
                         "color:#5a5a5a;}";

// The space key sends a blank, which shows nothing: it carries the open box that marks a space.
QIcon spaceIcon(int height)
{
    const int side = std::max(8, height / 2);
    QPixmap picture(2 * side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, std::max(1, side / 8)));
    const int bottom = side - 2;
    painter.drawPolyline(QPolygon({QPoint(1, side / 3), QPoint(1, bottom),
                                   QPoint(2 * side - 2, bottom), QPoint(2 * side - 2, side / 3)}));
    return QIcon(picture);
}

} // namespace

QKeyBoardBtn::QKeyBoardBtn(const QString& text, int minimumHeight, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("QKeyBoardBtn"));
    QFont keyFont = font();
    keyFont.setFamily(QStringLiteral("黑体"));
    setFont(keyFont);
    setMinimumHeight(minimumHeight);
    SetKeyText(text);
    setStyleSheet(QString::fromLatin1(kKeyStyle).arg(13.0 * frameGlobal::GetResizeY()));
    connect(this, &QPushButton::clicked, this, &QKeyBoardBtn::BtnClicked);
    connect(this, &QPushButton::pressed, this, &QKeyBoardBtn::BtnPressed);
    connect(this, &QPushButton::released, this, &QKeyBoardBtn::BtnReleased);
}

QKeyBoardBtn::~QKeyBoardBtn() = default;

void QKeyBoardBtn::SetKeyText(const QString& text)
{
    setText(text);
    const bool space = text == QLatin1String(" ");
    const int height = std::max(minimumHeight(), 16);
    setIcon(space ? spaceIcon(height) : QIcon());
    setIconSize(QSize(height, height / 2));
}

void QKeyBoardBtn::BtnClicked()
{
    emit BtnClickSend(text(), this);
}

void QKeyBoardBtn::BtnPressed()
{
    emit BtnPressSend(text(), this);
}

void QKeyBoardBtn::BtnReleased()
{
    emit BtnReleaseSend(text(), this);
}
