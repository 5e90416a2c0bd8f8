#pragma once

#include "kelvane_export.h"

#include <QWidget>

class QPushButton;

// The map page's vertical tool bar: point, line and area collect buttons, the layer button and
// the data button. It only builds and exposes the buttons; the page connects them.
class KELVANE_EXPORT CPFrmMapDataToolbar : public QWidget
{
    Q_OBJECT

public:
    // Picture of a collect button.
    enum BtnSatus
    {
        Idle = 0,
        Running = 1,
        Stopped = 2
    };

    explicit CPFrmMapDataToolbar(QWidget* parent = nullptr);
    ~CPFrmMapDataToolbar() override;

    QPushButton* collectPointBtn() const { return m_collectPointBtn; }
    QPushButton* collectLineBtn() const { return m_collectLineBtn; }
    QPushButton* collectPolygonBtn() const { return m_collectPolygonBtn; }
    QPushButton* layoutBtn() const { return m_layoutBtn; }
    QPushButton* dataBtn() const { return m_dataBtn; }

    // A state outside 0..2 leaves the icon as it was.
    void SetCollectPtBtnSatus(BtnSatus state);
    void SetCollectLnBtnSatus(BtnSatus state);
    void SetCollectPolyBtnSatus(BtnSatus state);

    // Where the pictures of a state are; empty outside 0..2.
    static QString PointPicture(int state);
    static QString LinePicture(int state);
    static QString PolygonPicture(int state);

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    QPushButton* addButton(const char* name, int y, bool checkable);
    static void setStateIcon(QPushButton* button, const QString& picture);

    QPushButton* m_collectPointBtn = nullptr;
    QPushButton* m_collectLineBtn = nullptr;
    QPushButton* m_collectPolygonBtn = nullptr;
    QPushButton* m_layoutBtn = nullptr;
    QPushButton* m_dataBtn = nullptr;
};
