#include "framework/widgets/QKeyBoardBtn.h"

#include <QFont>

namespace {

const char kKeyStyle[] = "QPushButton#QKeyBoardBtn{font-size:13pt;border:1px solid black;"
                         "background-color:qlineargradient(x1:0,y1:1,x2:0,y2:0,"
                         "stop:0 rgba(195,195,195,255),stop:1 rgba(255,255,255,255));}"
                         "QPushButton#QKeyBoardBtn:pressed{background-color:rgba(247,120,80,255);}"
                         "QPushButton#QKeyBoardBtn:disabled{background-color:#c0c0c0;}";

} // namespace

QKeyBoardBtn::QKeyBoardBtn(const QString& text, int minimumHeight, QWidget* parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("QKeyBoardBtn"));
    QFont keyFont = font();
    keyFont.setFamily(QStringLiteral("黑体"));
    setFont(keyFont);
    setText(text);
    setStyleSheet(QLatin1String(kKeyStyle));
    setMinimumHeight(minimumHeight);
    connect(this, &QPushButton::clicked, this, &QKeyBoardBtn::BtnClicked);
    connect(this, &QPushButton::pressed, this, &QKeyBoardBtn::BtnPressed);
    connect(this, &QPushButton::released, this, &QKeyBoardBtn::BtnReleased);
}

QKeyBoardBtn::~QKeyBoardBtn() = default;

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
