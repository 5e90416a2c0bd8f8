#pragma once

#include "framework/core/CPFormBase.h"
#include "projectdb/ListRecords.h"

#include <QVector>

class CPMyLineEdit;
class QComboBox;
class QPushButton;
class QTextEdit;

// New project (188): name, description, store, starting libraries and datum slot; Create makes
// the project current and goes back.
class CPCreateProFrm : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPCreateProFrm(QWidget* parent = nullptr);
    ~CPCreateProFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;

    // The libraries ticked on the selection page; the default library always goes first.
    void SetLibList(QVector<FeatureLibList>& libs);

    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    QComboBox* libCombo() const { return m_libComb; }
    QComboBox* storeCombo() const { return m_storeComb; }
    QComboBox* datumCombo() const { return m_posSysComb; }
    QTextEdit* describeEdit() const { return m_describleEdit; }
    QPushButton* createButton() const { return m_createBtn; }
    QPushButton* backButton() const { return m_returnpushBtn; }
    QPushButton* importLibButton() const { return m_importLibBtn; }

signals:
    // Hands the description edit to the input page.
    void SendWidgetToInputPage(QWidget* widget, QTextEdit* edit, const QString& text);

public slots:
    void GoBack();
    void ShowPosSystem();
    void CreatePro();
    void ImportLib();
    void SetCoord();
    void ShowInputDialog();
    void ReceviedStr(QTextEdit* edit, QString& text);

private:
    void BuildLayout();
    void SetDefaultName();
    void InitStoreCombo();
    void InitLibCombo();
    void SelectCurLib();
    // The refusal message for the trimmed name, or empty when it can be used.
    QString NameProblem(const QString& name, bool onCard) const;

    CPMyLineEdit* m_nameEdit;
    QComboBox* m_storeComb;
    QComboBox* m_libComb;
    QPushButton* m_importLibBtn;
    QComboBox* m_posSysComb;
    QPushButton* m_coordSetBtn;
    QTextEdit* m_describleEdit;
    QPushButton* m_returnpushBtn;
    QPushButton* m_createBtn;

    QVector<FeatureLibList> m_libList;
    FeatureLibList m_defaultLib;
    bool m_bFirstShow = true;
};
