#pragma once

#include "framework/core/CPFormBase.h"

#include <QList>

// A page for the shell's tests: counts the camera key (its photo), every other key it receives,
// its start/stop button OnOrOff, and the photos it is asked to show.
class CountingPage : public CPFormBase
{
    Q_OBJECT

public:
    explicit CountingPage(int id) : m_id(id) { setFocusPolicy(Qt::StrongFocus); }

    QString GetTitleName() override { return QStringLiteral("Page %1").arg(m_id); }

    struct PhotoSource
    {
        int dataId;
        QString name;
        double x;
        double y;
    };

    int photos = 0;
    int onOrOff = 0;
    QList<PhotoSource> photoSources;
    QList<int> keysPressed;
    QList<int> keysReleased;

public slots:
    void OnOrOff() { ++onOrOff; }
    void SetPhotoSource(int dataId, const QString& name, double x, double y)
    {
        photoSources.append({dataId, name, x, y});
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    int m_id;
};
