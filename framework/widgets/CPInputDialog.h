#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/widgets/QValidatorDelgate.h"
#include "kelvane_export.h"

#include <vector>

class CPKeyBoard;
class CPLgPrsPushBtn;
class CPfrmPopupMenu;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidgetItem;
class QTextEdit;
class QTreeWidgetItem;
class QValidator;

// The one input page: an edit line with backspace, the on-screen keyboard and Cancel, keyboard
// switch and Done. A field hands itself over with its text (and validator); Done sends the text
// back through the completion signal of the field's kind, Cancel sends nothing. Text lengths
// count bytes of the device's GB2312-family encoding.
class KELVANE_EXPORT CPInputDialog : public CPFormBase
{
    Q_OBJECT

public:
    // Kinds of target: a widget with ReceivedStr(QString&), a table item, a text edit, a tree item.
    enum TargetKind
    {
        TargetWidget = 0,
        TargetTableItem = 1,
        TargetTextEdit = 2,
        TargetTreeItem = 3
    };

    static constexpr int kDefaultMaxLength = 31;

    // Whether a field of that class has the slot through which Done hands it the text; the
    // dialog reaches its fields by the slot's name.
    static bool CanReceive(const QMetaObject& target, TargetKind kind);

    explicit CPInputDialog(QWidget* parent = nullptr);
    ~CPInputDialog() override;
    static CPFormBase* CreateObject();

    QString GetTitleName() override;
    // Replaces the allowed keyboards by the flags' (0x10000 ABC ... 0x400000 platform panel).
    void SetInpuType(unsigned flags);
    void setMaxLength(int length);
    void UpdatePopMenu();
    void ShowPreview(int, int, int, const QString&) {}
    void HidePreview() {}

    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override;
    void slotFinishHide() override;

    // The platform input method's name; no such panel exists here, so it stays empty.
    static QString m_imName;

    // For tests and benchmarks: the parts of the page.
    QLineEdit* LineEdit() const { return m_lineEdit; }
    CPKeyBoard* KeyBoard() const { return m_keyBoard; }
    CPfrmPopupMenu* Menu() const { return m_menu; }
    QPushButton* CancelButton() const { return m_cancelBtn; }
    QPushButton* SwitchButton() const { return m_switchBtn; }
    QPushButton* OkButton() const { return m_okBtn; }
    CPLgPrsPushBtn* BackButton() const { return m_backBtn; }
    const std::vector<int>& AllowedKeyBoards() const { return m_allowed; }
    const QValidatorDelgate& NumberCheck() const { return m_numberCheck; }
    // The switch-button text and menu entry of a keyboard type.
    static QString SwitchText(int type);
    static QString MenuText(int type);

signals:
    void SendCompleteStr(QString& text);
    void SendCompleteStrToTextEdit(QTextEdit* edit, QString& text);
    void SendCompleteStrToTableWidgetItem(QTableWidgetItem* item, QString& text);
    void SendCompleteStrToTreeWidgetItem(QTreeWidgetItem* item, QString& text);

public slots:
    void ReceivedStr(QString& text);
    void ReceivedHandStr(QString& text);
    void SwitchKeyBoard();
    void DelStr();
    void OnTimer();
    void OnKeyPressed(const QString& text, QPushButton* key);
    void OnKeyReleased(const QString& text, QPushButton* key);
    void ReceviedEditWidget(QWidget* widget, const QString& text,
                            const QValidator* validator = nullptr);
    void ReceviedEditWidget(QWidget* widget, QTableWidgetItem* item, const QString& text);
    void ReceviedEditWidget(QWidget* widget, QTextEdit* edit, const QString& text);
    void ReceviedEditWidget(QWidget* widget, QTreeWidgetItem* item, const QString& text);
    void ShowPopMenu();
    void PopMenuClicked(int index);
    void GoBack();
    void CompleteInput();
    void DelAllStr();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool CheckNumRange(QString& text) const;

private:
    void buildForm();
    void InitKeyBoard();
    void resizeEx();
    // Tells the user the typed number is refused and why; the page stays open.
    void RefuseNumber();
    void fallBackToAllowed();
    bool fitsMaxLength(const QString& added) const;
    void takeTarget(QWidget* widget, TargetKind kind, const QString& text);
    void connectTarget(bool connectIt);
    bool numberOnly() const;
    void closePage();
    void placeMenu();

    QWidget* m_panel = nullptr;
    QFrame* m_frameUp = nullptr;
    QFrame* m_keyBoardFrame = nullptr;
    QFrame* m_frameDown = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    CPLgPrsPushBtn* m_backBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QPushButton* m_switchBtn = nullptr;
    QPushButton* m_okBtn = nullptr;
    CPKeyBoard* m_keyBoard = nullptr;
    QHBoxLayout* m_keyBoardLayout = nullptr;
    QWidget* m_target = nullptr;
    QTableWidgetItem* m_tableItem = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QTreeWidgetItem* m_treeItem = nullptr;
    CPfrmPopupMenu* m_menu = nullptr;
    QLabel* m_waitLabel = nullptr;
    QValidatorDelgate m_numberCheck;
    TargetKind m_kind = TargetWidget;
    std::vector<int> m_allowed;
};
