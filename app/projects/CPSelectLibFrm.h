/*
 * Declares the page that offers feature libraries with tick boxes, either for a new project or for
 * the current one. The candidates are split into import, delete and update lists on each show, and
 * the chosen ones are gathered only when Ok runs.
 */
#pragma once

#include "framework/core/CPFormBase.h"
#include "projectdb/ListRecords.h"

#include <QModelIndex>
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Library selection (262): in mode 0 the libraries a new project starts with, in mode 1 the
// libraries to import into, delete from or update in the current project.
class CPSelectLibFrm : public CPFormBase
{
    Q_OBJECT

public:
    enum Mode
    {
        NewProject = 0,
        CurrentProject = 1
    };
    // Values equal the positions in the action box, so a new action needs the same place in both.
    enum Action
    {
        ActionImport = 0,
        ActionDelete = 1,
        ActionUpdate = 2
    };

    explicit CPSelectLibFrm(QWidget* parent = nullptr);
    ~CPSelectLibFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override {}
    void slotFinishHide() override;

    // Takes effect on the next show, when the lists are built; calling it on a visible page does
    // not refill them.
    void SetMode(int mode) { m_iMode = mode; }
    int mode() const { return m_iMode; }

    const QVector<FeatureLibList>& importLibs() const { return m_importLibs; }
    const QVector<FeatureLibList>& deleteLibs() const { return m_deleteLibs; }
    const QVector<FeatureLibList>& updateLibs() const { return m_updateLibs; }
    QTableWidget* table() const { return m_list; }
    QComboBox* actionCombo() const { return m_cbType; }
    QPushButton* okButton() const { return m_OkBtn; }
    QPushButton* cancelButton() const { return m_returnpushBtn; }

public slots:
    void GoBack();
    void Ok();
    void OnActionChanged(int);
    void OnListItemClicked(const QModelIndex& index);

private:
    void BuildLayout();
    // The form's words, in the session's language; again on every show.
    void SetLayoutTexts();
    void ConnectSignals(bool on);
    void InitActionCombo();
    void InitLibLists();
    void CompareLibLists();
    // Returns a reference to one of the members below, whose content changes when the lists are
    // refilled.
    const QVector<FeatureLibList>& ShownList() const;
    void CollectChecked();
    void ImportChosen();
    void DeleteChosen();
    void UpdateChosen();

    QLabel* m_actionLabel;
    QComboBox* m_cbType;
    QTableWidget* m_list;
    QPushButton* m_returnpushBtn;
    QPushButton* m_menuBtn;
    QPushButton* m_OkBtn;

    int m_iMode = NewProject;
    QVector<FeatureLibList> m_chosenLibs;
    QVector<FeatureLibList> m_importLibs;
    // Holds all project libraries but the default one, so the entries of m_updateLibs appear here
    // too.
    QVector<FeatureLibList> m_deleteLibs;
    QVector<FeatureLibList> m_updateLibs;
};
