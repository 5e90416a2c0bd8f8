#pragma once

#include "framework/core/CPFormBase.h"

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The point symbol page (106): the icons of the icon manager by class. A click hands the class
// and icon index to the page that opened it, the point recording page (103) unless the feature
// editing page (197) cleared m_bForPointRecorder just before the switch.
class CPfrmPointIcon : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmPointIcon(QWidget* parent = nullptr);
    ~CPfrmPointIcon() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    QComboBox* classCombo() const { return m_imgComboBox; }
    QListWidget* iconList() const { return m_iconListWidget; }
    QPushButton* backButton() const { return m_backBtn; }

    static bool m_bForPointRecorder;

signals:
    // The user picked an icon: its class index and its index within the class.
    void pointIconChanged(int iClasIndex, int iImgIndex);

public slots:
    void GoBack();
    void updateImageList(int index);
    void ptIconItemClicked(QListWidgetItem* item);
    void ptIconItemPressed(QListWidgetItem* item);

private:
    void ResizeForm();
    void FillIconClasses();
    // Joins the icon signal to the page that opened this one, by m_bForPointRecorder.
    void ConnectReceiver();
    void DisconnectReceiver();

    QComboBox* m_imgComboBox = nullptr;
    QListWidget* m_iconListWidget = nullptr;
    QPushButton* m_backBtn = nullptr;
    QMetaObject::Connection m_receiver;
};
