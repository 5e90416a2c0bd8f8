#pragma once

#include "kelvane_export.h"

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

// A button drawn from two pictures, normal and held down, with an optional caption across its
// bottom. The hit-area form draws nothing and serves as an invisible button.
class KELVANE_EXPORT CPImageItem : public QWidget
{
    Q_OBJECT

public:
    CPImageItem(const QPixmap& normal, const QPixmap& pressed, QWidget* parent = nullptr);
    explicit CPImageItem(QWidget* parent = nullptr);
    // The hit-area form.
    CPImageItem(const QSize& size, QWidget* parent);
    ~CPImageItem() override;

    // The next paint shows the change; the setters do not repaint.
    void SetPixmaps(const QPixmap& normal, const QPixmap& pressed);
    // A file that cannot be loaded gives a null picture.
    void SetPixmaps(const QString& normalFile, const QString& pressedFile);
    void SetCaption(const QString& caption);

    QPixmap normalPixmap() const { return m_normalPixmap; }
    QPixmap pressedPixmap() const { return m_pressedPixmap; }
    bool isHitArea() const { return m_hitArea; }

signals:
    // A press began on the button, or the finger came back onto it.
    void pressed();
    // The finger was lifted, on the button or not.
    void released();
    // The finger slid off the button while holding it.
    void leaved();
    // The finger was lifted on the button.
    void btnClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap m_normalPixmap;
    QPixmap m_pressedPixmap;
    QSize m_fixedSize;
    bool m_outside = true;
    bool m_hitArea = false;
    bool m_pressed = false;
    QString m_caption;
};
