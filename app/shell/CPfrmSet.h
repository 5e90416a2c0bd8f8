#pragma once

#include "framework/core/CPFormBase.h"

#include <QModelIndex>

class CPImageItem;
class CPSettingItemDelegate;
class CPSettingListModel;
class FlickCharm;
class QListView;

// The settings menu (180): one row per group of settings with a description of its current
// value; a row opens the page that edits the group.
class CPfrmSet : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPfrmSet(QWidget* parent = nullptr);
    ~CPfrmSet() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;

    QListView* listView() const { return m_listView; }
    CPSettingListModel* model() const { return m_model; }
    CPSettingItemDelegate* delegate() const { return m_delegate; }
    CPImageItem* backButton() const { return m_backBtn; }

public slots:
    void returnBtnClick();
    void OnViewPressed(const QModelIndex& index);
    void OnViewItemActivated(const QModelIndex& index);
    // The receiver's row follows its state while the list shows: a receiver gone silent reads
    // as unplaced without leaving the list.
    void DescribeReceiver();

private:
    void FillRows();
    void DescribeRow(int row);
    QString DescriptionFor(int pageId) const;
    QString AcquisitionDescription() const;
    void ConnectList();
    void DisconnectList();

    QListView* m_listView;
    CPSettingListModel* m_model = nullptr;
    CPSettingItemDelegate* m_delegate = nullptr;
    FlickCharm* m_flick;
    CPImageItem* m_backBtn = nullptr;
    QMetaObject::Connection m_pressedConnection;
    QMetaObject::Connection m_activatedConnection;
    QMetaObject::Connection m_receiverConnection;
};
