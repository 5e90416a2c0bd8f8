#pragma once

#include "app/collect/PageHandOver.h"
#include "framework/core/CPFormBase.h"
#include "projectdb/ListRecords.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QVector>

class CPDbMgr;
class CPProject;
class CPMyLineEdit;
class CPRenderArea;
class CPfrmPopupMenu;
class FlickCharm;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// Data list (189): the collected objects by name with their icons, narrowed by a search text,
// each opening its data page. The list mode chooses the rows: modes 2 and 3 serve the
// stake-out store (targets to hand to the stake-out page, project points to import).
class CPDataListFrm : public CPFormBase, public CPDataListWords
{
    Q_OBJECT

public:
    explicit CPDataListFrm(QWidget* parent = nullptr);
    ~CPDataListFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override {}

    QListWidget* list() const { return m_list; }
    CPMyLineEdit* searchEdit() const { return m_searchEdit; }
    QPushButton* selectAllButton() const { return m_selAllBtn; }
    QPushButton* selectNoneButton() const { return m_selNoneBtn; }
    QPushButton* backButton() const { return m_rtnBtn; }
    QPushButton* stakeBackButton() const { return m_returnpushBtn; }
    QPushButton* menuButton() const { return m_menupushBtn; }
    QPushButton* okButton() const { return m_okBtn; }
    CPfrmPopupMenu* popupMenu() const { return m_popMenu; }
    const QList<GisDataBaseInfo>& records() const { return m_lstData; }
    int pointEnd() const { return m_iPointEnd; }
    int lineEnd() const { return m_iLineEnd; }
    int areaEnd() const { return m_iAreaEnd; }
    // Line and area icons drawn so far, one per style text.
    int styleIconCount() const;

signals:
    void refleshList();

public slots:
    void GoBack();
    void ShowSelectedData(QListWidgetItem* item);
    void signalDataDeleted();
    void signalDataNameChanged();
    void OnBackBtnClicked();
    void OnImport();
    void OnOkBtnClicked();
    void PopMenuClicked(int index);
    void ShowPopMenu();
    void OnSelectAllBtnClicked();
    void OnSelectNoneBtnClicked();
    void OnPressData(const QModelIndex& index);
    void ShowDataList();
    void GetDataList();
    void SetListData();
    void RefreshFrm();
    void DeleteAllLayOutData();
    void DeleteSelectLayOutData();

private:
    void BuildLayout();
    bool IsStakeOutMode() const;
    void Reset();
    void SetAllCheckState(Qt::CheckState state);
    bool HasCheckedItem() const;
    QVector<int> GetCheckedIds() const;
    void PrepareDataPages();
    void AppendKind(int kind, int& sectionEnd);
    void AppendLibraryObjects();
    // The project's id of the library m_iLibId names; 0 when the project does not hold it.
    int ProjectLibId(CPProject& project) const;
    QIcon RowIcon(const GisDataBaseInfo& record);
    QIcon StyleIcon(const GisDataBaseInfo& record);
    void HandToLayOut();
    void ImportToLayOut();
    // Replaces a same-named target after the user agreed; false to skip the point.
    bool MakeRoomForTarget(CPDbMgr& store, const QString& name);

    QLabel* m_searchLabel = nullptr;
    CPMyLineEdit* m_searchEdit = nullptr;
    QPushButton* m_selAllBtn = nullptr;
    QPushButton* m_selNoneBtn = nullptr;
    QListWidget* m_list = nullptr;
    QFrame* m_frameBack = nullptr;
    QFrame* m_frameImport = nullptr;
    QPushButton* m_rtnBtn = nullptr;
    QPushButton* m_returnpushBtn = nullptr;
    QPushButton* m_menupushBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
    CPfrmPopupMenu* m_popMenu = nullptr;
    FlickCharm* m_flick = nullptr;
    CPRenderArea* m_lineSample = nullptr;
    CPRenderArea* m_areaSample = nullptr;

    QList<GisDataBaseInfo> m_lstData;
    QHash<QString, QIcon> m_styleIcons[2]; // line, area
    CPDbMgr* m_pDbMgr = nullptr;
    int m_iPointEnd = -1;
    int m_iLineEnd = -1;
    int m_iAreaEnd = -1;
    bool m_bNeedReload = true;
    int m_iCurRow = -1;
};
