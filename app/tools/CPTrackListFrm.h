#pragma once

#include "app/tools/TrackHandOver.h"
#include "framework/core/CPFormBase.h"
#include "projectdb/ListRecords.h"

#include <QModelIndex>
#include <QString>
#include <vector>

class FlickCharm;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Track manager page (215): the temporary track first, then every stored track; choosing a row
// opens the track data page (217) for it.
class CPTrackListFrm : public CPFormBase, public CPTrackDataWords
{
    Q_OBJECT

public:
    explicit CPTrackListFrm(QWidget* parent = nullptr);
    ~CPTrackListFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    // Rebuilds the list, so that deletions and renames on the data page show.
    void slotFinishShow() override;

    QListWidget* list() const { return m_list; }
    // Row r: value 0 for the temporary track, i + 1 for the stored track at index i.
    const std::vector<TrackBaseInfo>& entries() const { return m_entries; }

public slots:
    void GoBack();
    void ShowSelectedData(QListWidgetItem* item);
    void signalTrackDeleted();
    void signalTrackNameChanged();
    void OnPressData(const QModelIndex& index);
    void ShowTrackList();

private:
    void retranslateUi();

    QLabel* m_label;
    QListWidget* m_list;
    QPushButton* m_returnBtn;
    FlickCharm* m_flick;
    std::vector<TrackBaseInfo> m_entries;
    int m_selectedRow = -1;
};
