#pragma once

#include "kelvane_export.h"

#include <QPushButton>

// A key of the on-screen keyboard: reports clicks, presses and releases with its own text.
class KELVANE_EXPORT QKeyBoardBtn : public QPushButton
{
    Q_OBJECT

public:
    QKeyBoardBtn(const QString& text, int minimumHeight, QWidget* parent = nullptr);
    ~QKeyBoardBtn() override;

    // Sets what the key sends and shows; the space key shows the open box.
    void SetKeyText(const QString& text);

signals:
    void BtnClickSend(const QString& text, QPushButton* key);
    void BtnPressSend(const QString& text, QPushButton* key);
    void BtnReleaseSend(const QString& text, QPushButton* key);

public slots:
    void BtnClicked();
    void BtnPressed();
    void BtnReleased();
};
