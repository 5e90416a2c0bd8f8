#pragma once

#include "framework/core/CPFormBase.h"
#include "projectdb/ListRecords.h"

#include <QVector>

class FlickCharm;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The feature library list (193): every library of the library database, the way to its
// information page, to a new library and to importing a library file from the storage card.
class CPLibListFrm : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPLibListFrm(QWidget* parent = nullptr);
    ~CPLibListFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;

    // Imports one library file and shows the refusal when the library manager refuses it.
    // True when a library was added (the list then shows it last).
    bool ImportLibFile(const QString& path);

    QListWidget* libList() const { return m_libList; }

signals:
    void SendLibID(int id);

public slots:
    void GoBack();
    bool ImportLib();
    void CreateNewLib();
    void ShowLibFeatures(QListWidgetItem* item);

private:
    void retranslate();
    void refreshList();

    QVector<FeatureLibList> m_libs;
    QLabel* m_label;
    QListWidget* m_libList;
    QPushButton* m_returnBtn;
    QPushButton* m_createBtn;
    QPushButton* m_importBtn;
    FlickCharm* m_flick;
};
