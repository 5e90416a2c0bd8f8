#pragma once

#include "framework/core/CPFormBase.h"

class CPMyLineEdit;
class QLabel;
class QPushButton;

// The new feature library page (194): creates an empty library under a typed name and opens its
// feature list; coming back from there it leaves at once to the page that opened it.
class createLibFrm : public CPFormBase
{
    Q_OBJECT

public:
    static constexpr int kMaxNameLength = 51;

    explicit createLibFrm(QWidget* parent = nullptr);
    ~createLibFrm() override;

    QString GetTitleName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;

    CPMyLineEdit* nameEdit() const { return m_nameEdit; }
    QPushButton* createButton() const { return m_createBtn; }

public slots:
    void backBtnClicked();
    void createBtnClicked();
    void dealWithLineEdit();

private:
    void retranslate();
    bool CreateLibrary();

    QLabel* m_label;
    CPMyLineEdit* m_nameEdit;
    QPushButton* m_backBtn;
    QPushButton* m_createBtn;
    int m_iNewLibId = 0;
    bool m_bCreated = false;
};
