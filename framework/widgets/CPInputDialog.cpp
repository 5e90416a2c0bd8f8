/*
 * Runs a text entry page with an on-screen keyboard and hands the finished text back to the field
 * that asked for it. A ReceviedEditWidget call loads the field's text and connects the completion
 * signal of its kind; key signals then edit the line, and CompleteInput emits that signal, while
 * GoBack closes without it. slotFinishHide breaks the connection and restores the default length.
 * Set the maximum length before the text is handed over, as the text is cut to it, and the allowed
 * keyboards before slotFinishShow, which applies them.
 */
#include "framework/widgets/CPInputDialog.h"

#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPByteLimitValidator.h"
#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/CPLgPrsPushBtn.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <initializer_list>

// Label of the keyboard types that SwitchText and MenuText have no case for, shared by all
// dialogs.
QString CPInputDialog::m_imName;

namespace {

const char kPageStyle[] =
    "QFrame{border:0px;background-color:#c0c0c0;}"
    "QWidget#frmInputDialog{background-color:black;}"
    "QPushButton{border:1px solid black;background-color:qlineargradient(x1:0,y1:1,x2:0,y2:0,"
    "stop:0 rgba(195,195,195,255),stop:1 white);}"
    "QPushButton:pressed{background-color:rgba(247,120,80,255);}";

// The keyboards the flags of SetInpuType allow, in the order they are tested.
struct FlagType
{
    unsigned flag;
    int type;
    bool chineseOnly;
};

// The order matters: m_allowed keeps it, and its first entry is the fallback. Flags 0x50000 give
// capitals, then number.
constexpr FlagType kFlagTypes[] = {
    {0x10000, KeyBoardCapitals, false}, {0x20000, KeyBoardSmall, false},
    {0x40000, KeyBoardNumber, false},   {0x80000, KeyBoardSymbol, false},
    {0x100000, KeyBoardHand, true},     {0x200000, KeyBoardPinyin, true},
    {0x400000, KeyBoardPlatform, false}};

int scaled(float factor, int design)
{
    // Cuts to whole pixels: 37 at a factor of 1.5 is 55.5 and gives 55.
    return int(factor * float(design));
}

QFrame* styledFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QPushButton* flatButton(QWidget* parent, const char* name, int width, int height)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFlat(true);
    button->setFixedSize(width, height);
    QFont font = button->font();
    font.setPointSize(16);
    font.setBold(false);
    button->setFont(font);
    return button;
}

// The longest head of text that takes at most maxBytes bytes on the device; a character outside
// the basic plane goes whole, never half of it.
QString cutToBytes(const QString& text, int maxBytes)
{
    QString head = text;
    // Drops one character at a time from the end, as characters may differ in byte length: with a
    // limit of 5, three characters of two bytes each lose one and leave 4 bytes.
    while (!head.isEmpty() && platform::gbLength(head) > maxBytes) {
        const bool pair = head.size() >= 2 && head.back().isLowSurrogate() &&
                          head.at(head.size() - 2).isHighSurrogate();
        head.chop(pair ? 2 : 1);
    }
    return head;
}

} // namespace

CPInputDialog::CPInputDialog(QWidget* parent) : CPFormBase(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Must come before resizeEx, which scales the sizes that buildForm gave the buttons.
    buildForm();
    setStyleSheet(QLatin1String(kPageStyle));
    resizeEx();

    m_keyBoardLayout = new QHBoxLayout(m_keyBoardFrame);
    m_keyBoardLayout->setSpacing(0);
    m_keyBoardLayout->setContentsMargins(0, 0, 0, 0);
    m_keyBoardFrame->setContentsMargins(1, 1, 1, 1);
    m_waitLabel = new QLabel(tr("Load InputDiaog,Waitting..."));
    m_waitLabel->setAlignment(Qt::AlignCenter);
    QFont labelFont = m_waitLabel->font();
    labelFont.setPointSize(11);
    m_waitLabel->setFont(labelFont);
    m_waitLabel->setStyleSheet(QStringLiteral("border:1px solid #e6e6e6;border-radius:10px;"));
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    m_waitLabel->setGeometry(scaled(rx, 32), scaled(ry, 70), scaled(rx, 176), scaled(ry, 40));
    // Into the layout before it is shown: shown without a parent it would open a window of its
    // own for a moment and take the activation from the program's window.
    m_keyBoardLayout->addWidget(m_waitLabel);
    m_waitLabel->show();

    m_menu = new CPfrmPopupMenu(this);
    m_menu->Clear();
    placeMenu();
    // All seven types stand in for now; UpdatePopMenu refills the menu from m_allowed before
    // ShowPopMenu shows it.
    for (int type : {KeyBoardCapitals, KeyBoardSmall, KeyBoardNumber, KeyBoardSymbol, KeyBoardHand,
                     KeyBoardPinyin, KeyBoardPlatform})
        m_menu->AddMenu(MenuText(type));

    // Held down, the key sends clicked again every 150 ms after the first 500 ms, and each one
    // runs DelStr. Its lgPressed signal clears the whole line instead.
    m_backBtn->setAutoRepeat(true);
    m_backBtn->setAutoRepeatDelay(500);
    m_backBtn->setAutoRepeatInterval(150);
    // Keeps the focus, and with it the cursor, in the line while deleting.
    m_backBtn->setFocusPolicy(Qt::NoFocus);

    connect(m_switchBtn, &QPushButton::clicked, this, &CPInputDialog::SwitchKeyBoard);
    connect(m_backBtn, &QPushButton::clicked, this, &CPInputDialog::DelStr);
    connect(m_backBtn, &CPLgPrsPushBtn::lgPressed, this, &CPInputDialog::DelAllStr);
    connect(m_menu, &CPfrmPopupMenu::MenuClicked, this, &CPInputDialog::PopMenuClicked);
    connect(m_cancelBtn, &QPushButton::clicked, this, &CPInputDialog::GoBack);
    connect(m_okBtn, &QPushButton::clicked, this, &CPInputDialog::CompleteInput);

    InitKeyBoard();
    m_kind = TargetWidget;
    setMaxLength(kDefaultMaxLength);
}

CPInputDialog::~CPInputDialog() = default;

CPFormBase* CPInputDialog::CreateObject()
{
    return new CPInputDialog(nullptr);
}

void CPInputDialog::buildForm()
{
    setObjectName(QStringLiteral("frmInputDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    outer->addWidget(m_panel);
    auto* column = new QVBoxLayout(m_panel);
    column->setSpacing(1);
    column->setContentsMargins(1, 1, 1, 1);

    m_frameUp = styledFrame(m_panel, "frameUp");
    m_frameUp->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* up = new QHBoxLayout(m_frameUp);
    up->setSpacing(2);
    up->setContentsMargins(1, 1, 1, 1);
    m_lineEdit = new QLineEdit(m_frameUp);
    m_lineEdit->setObjectName(QStringLiteral("lineEdit"));
    // Keys of a keyboard beside the screen, a paste and an input method's text reach the line
    // without the on-screen keys' count: the line keeps the same byte limit itself.
    m_lineEdit->setValidator(new CPByteLimitValidator(m_lineEdit));
    m_backBtn = new CPLgPrsPushBtn(m_frameUp);
    m_backBtn->setObjectName(QStringLiteral("BackWordBtn"));
    m_backBtn->setFixedSize(28, 28);
    up->addWidget(m_lineEdit);
    up->addWidget(m_backBtn);

    m_keyBoardFrame = styledFrame(m_panel, "KeyBoardFrame");
    m_keyBoardFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    m_frameDown = styledFrame(m_panel, "frameDown");
    m_frameDown->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_frameDown->setLineWidth(0);
    auto* down = new QHBoxLayout(m_frameDown);
    down->setSpacing(0);
    down->setContentsMargins(0, 0, 0, 0);
    m_cancelBtn = flatButton(m_frameDown, "CancelBtn", 60, 37);
    m_switchBtn = flatButton(m_frameDown, "SwitchInputBtn", 114, 37);
    m_okBtn = flatButton(m_frameDown, "OkBtn", 60, 37);
    down->addWidget(m_cancelBtn);
    down->addWidget(m_switchBtn);
    down->addWidget(m_okBtn);

    column->addWidget(m_frameUp);
    // The stretch gives the keyboard all the height the two fixed rows leave.
    column->addWidget(m_keyBoardFrame, 1);
    column->addWidget(m_frameDown);
}

void CPInputDialog::resizeEx()
{
    const float rx = frameGlobal::GetResizeX();
    const float ry = frameGlobal::GetResizeY();
    setFixedSize(scaled(rx, 240), scaled(ry, 300));
    m_lineEdit->setFixedHeight(scaled(ry, 22));
    // Scales each button's present size, so a second call would scale again: a width of 60 at 1.5
    // becomes 90, then 135.
    for (QPushButton* button :
         std::initializer_list<QPushButton*>{m_backBtn, m_cancelBtn, m_switchBtn, m_okBtn})
        button->setFixedSize(scaled(rx, button->width()), scaled(ry, button->height()));
    // The bottom row's words grow with their buttons, so "Cancel" fits on the small screen.
    for (QPushButton* button :
         std::initializer_list<QPushButton*>{m_cancelBtn, m_switchBtn, m_okBtn}) {
        QFont font = button->font();
        font.setPixelSize(scaled(ry, 17));
        button->setFont(font);
    }
    // The backspace key's mark grows with its key (called once, from the constructor).
    QFont backFont = m_backBtn->font();
    backFont.setPointSizeF(backFont.pointSizeF() * ry);
    m_backBtn->setFont(backFont);
}

QString CPInputDialog::GetTitleName()
{
    return tr("Input Dialog");
}

QString CPInputDialog::SwitchText(int type)
{
    switch (type) {
    case KeyBoardHand:
        return tr("Hand");
    case KeyBoardPinyin:
        return tr("PinYin");
    case KeyBoardCapitals:
        return tr("ABC");
    case KeyBoardSmall:
        return tr("abc");
    case KeyBoardNumber:
        return tr("123");
    case KeyBoardSymbol:
        return tr("Symbol");
    default:
        return m_imName;
    }
}

QString CPInputDialog::MenuText(int type)
{
    switch (type) {
    case KeyBoardHand:
        return tr("Hand Input");
    case KeyBoardPinyin:
        return tr("PinYin Input");
    case KeyBoardCapitals:
        return tr("ABC Input");
    case KeyBoardSmall:
        return tr("abc Input");
    case KeyBoardNumber:
        return tr("Number Input");
    case KeyBoardSymbol:
        return tr("symbol Input");
    default:
        return m_imName;
    }
}

// Rebuilds the allowed keyboards from the flag bits. The list never ends up empty: flags 0x300000
// with a language other than 0 pass nothing, so capitals are put in.
void CPInputDialog::SetInpuType(unsigned flags)
{
    m_allowed.clear();
    const CPDocument* doc = GetDoc();
    // No document counts as language 0, so the two chineseOnly keyboards stay available.
    const bool chinese = !doc || doc->GetSettings().GetLanguage() == 0;
    for (const FlagType& f : kFlagTypes) {
        if ((flags & f.flag) && (!f.chineseOnly || chinese))
            m_allowed.push_back(f.type);
    }
    if (m_allowed.empty())
        m_allowed.push_back(KeyBoardCapitals);
}

// One number does two jobs: the line counts characters with it, while fitsMaxLength and takeTarget
// hold the text to that many bytes.
void CPInputDialog::setMaxLength(int length)
{
    m_lineEdit->setMaxLength(length);
}

// Keeps the keyboard in use if it is allowed and otherwise moves to the first allowed one. An
// empty list restricts nothing. m_keyBoard must exist, which the callers see to.
void CPInputDialog::fallBackToAllowed()
{
    if (m_allowed.empty() ||
        std::find(m_allowed.begin(), m_allowed.end(), g_KeyBoardType) != m_allowed.end())
        return;
    m_keyBoard->SetKeyBoardType(m_allowed.front());
    SwitchKeyBoard();
}

// Runs in the constructor and at each slotFinishShow; the keyboard and its own connections are
// made once, the rest is brought up to date each time.
void CPInputDialog::InitKeyBoard()
{
    if (!m_keyBoard) {
        m_keyBoard = new CPKeyBoard(this);
        m_keyBoardLayout->addWidget(m_keyBoard);
        connect(m_keyBoard, &CPKeyBoard::SendFirstStr, this, &CPInputDialog::ReceivedHandStr);
        connect(m_keyBoard, &CPKeyBoard::SendSpeStr, this, &CPInputDialog::ReceivedHandStr);
        connect(m_keyBoard, &CPKeyBoard::SendBtnStr, this, &CPInputDialog::ReceivedStr);
        connect(m_backBtn, &QPushButton::clicked, m_keyBoard, &CPKeyBoard::ClearHandBtns);
        connect(m_keyBoard, &CPKeyBoard::OnKeyPressed, this, &CPInputDialog::OnKeyPressed);
        connect(m_keyBoard, &CPKeyBoard::OnKeyReleased, this, &CPInputDialog::OnKeyReleased);
        connect(m_keyBoard, &CPKeyBoard::InputMethodHasChanged, this,
                &CPInputDialog::SwitchKeyBoard);
    }
    fallBackToAllowed();
    m_keyBoard->UpdateKeyBoard();
    m_keyBoard->show();
    // Removed before it is added, or each showing would add a connection and one click would open
    // the menu several times. With a single allowed keyboard there is nothing to choose and the
    // button opens no menu.
    disconnect(m_switchBtn, &QPushButton::clicked, this, &CPInputDialog::ShowPopMenu);
    if (m_allowed.size() >= 2)
        connect(m_switchBtn, &QPushButton::clicked, this, &CPInputDialog::ShowPopMenu);
}

// Refreshes the button's label from the global type; it does not itself change the keyboard.
void CPInputDialog::SwitchKeyBoard()
{
    m_switchBtn->setText(SwitchText(g_KeyBoardType));
}

void CPInputDialog::ShowPopMenu()
{
    UpdatePopMenu();
    m_menu->SetNeedProcessEvents(false);
    m_menu->show();
}

void CPInputDialog::UpdatePopMenu()
{
    m_menu->Clear();
    placeMenu();
    // Entries go in by m_allowed's order, because PopMenuClicked uses the clicked index directly
    // on that list.
    for (int type : m_allowed)
        m_menu->AddMenu(MenuText(type));
    if (m_keyBoard)
        fallBackToAllowed();
}

void CPInputDialog::placeMenu()
{
    m_menu->PlaceOverPage();
}

void CPInputDialog::PopMenuClicked(int index)
{
    m_menu->hide();
    // An index outside the list falls back to capitals instead of reading past the end.
    const int type =
        index >= 0 && index < int(m_allowed.size()) ? m_allowed[size_t(index)] : KeyBoardCapitals;
    m_keyBoard->SetKeyBoardType(type);
    SwitchKeyBoard();
    m_lineEdit->setFocus();
}

// Counts bytes, not characters: with a limit of 10 and 8 bytes in the line, 2 more fit and 3 are
// refused whole.
bool CPInputDialog::fitsMaxLength(const QString& added) const
{
    return platform::gbLength(m_lineEdit->text()) + platform::gbLength(added) <=
           m_lineEdit->maxLength();
}

void CPInputDialog::ReceivedStr(QString& text)
{
    if (!fitsMaxLength(text))
        return;
    const int pos = m_lineEdit->cursorPosition();
    const QString current = m_lineEdit->text();
    // ReceivedHandStr put in the text that gives way here: with ab in the line, the cursor at 2
    // and candidate X, the line becomes aX and the cursor stays at 2.
    if (g_KeyBoardType == KeyBoardHand) {
        // A candidate replaces the character just written, before the cursor.
        const QString edited =
            pos == 0 ? text + current : current.left(pos - 1) + text + current.mid(pos);
        m_lineEdit->clear();
        m_lineEdit->setText(edited);
        m_lineEdit->setCursorPosition(pos);
    } else if (g_KeyBoardType == KeyBoardPinyin) {
        m_lineEdit->setText(current.left(pos) + text + current.mid(pos));
        m_lineEdit->setCursorPosition(pos + 1);
    } else {
        m_lineEdit->insert(text);
    }
}

// Takes text from SendFirstStr and SendSpeStr, for the hand and pinyin keyboards only; text over
// the limit is dropped without notice.
void CPInputDialog::ReceivedHandStr(QString& text)
{
    if (g_KeyBoardType != KeyBoardHand && g_KeyBoardType != KeyBoardPinyin)
        return;
    if (fitsMaxLength(text))
        m_lineEdit->insert(text);
}

void CPInputDialog::DelStr()
{
    m_lineEdit->backspace();
}

void CPInputDialog::DelAllStr()
{
    m_lineEdit->clear();
}

void CPInputDialog::OnTimer()
{
    m_lineEdit->setFocus(Qt::MouseFocusReason);
}

void CPInputDialog::OnKeyPressed(const QString&, QPushButton*) {}

void CPInputDialog::OnKeyReleased(const QString&, QPushButton*)
{
    m_lineEdit->setFocus();
}

namespace {

// The completion signal of each target kind and the slot a target of that kind must have.
struct TargetCall
{
    // Both strings are matched at run time, so their spelling must equal the declared names
    // exactly; a wrong one compiles and just fails to connect.
    const char* signal;
    const char* slot;
};

const TargetCall& targetCall(CPInputDialog::TargetKind kind)
{
    // kind is the index, so each row must stand at its kind's value.
    static const TargetCall calls[] = {
        {SIGNAL(SendCompleteStr(QString&)), SLOT(ReceivedStr(QString&))},
        {SIGNAL(SendCompleteStrToTableWidgetItem(QTableWidgetItem*, QString&)),
         SLOT(ReceviedStr(QTableWidgetItem*, QString&))},
        {SIGNAL(SendCompleteStrToTextEdit(QTextEdit*, QString&)),
         SLOT(ReceviedStr(QTextEdit*, QString&))},
        {SIGNAL(SendCompleteStrToTreeWidgetItem(QTreeWidgetItem*, QString&)),
         SLOT(ReceviedStr(QTreeWidgetItem*, QString&))},
    };
    return calls[kind];
}

} // namespace

bool CPInputDialog::CanReceive(const QMetaObject& target, TargetKind kind)
{
    // The macros' strings begin with a code character before the signature.
    const char* slot = targetCall(kind).slot + 1;
    // indexOfSlot looks for the normalized form, while SLOT strings such as the table item's have
    // a space after the comma.
    return target.indexOfSlot(QMetaObject::normalizedSignature(slot).constData()) >= 0;
}

// Works on the current m_target and m_kind, so an old target must be disconnected before either
// changes. With no target it does nothing.
void CPInputDialog::connectTarget(bool connectIt)
{
    if (!m_target)
        return;
    const TargetCall& call = targetCall(m_kind);
    if (!connectIt) {
        disconnect(this, call.signal, m_target, call.slot);
        return;
    }
    // A unique connection also fails when it already exists; CanReceive tells the two cases apart,
    // so the warning comes only for a missing slot.
    if (!connect(this, call.signal, m_target, call.slot, Qt::UniqueConnection) &&
        !CanReceive(*m_target->metaObject(), m_kind))
        qWarning() << "Input dialog: the field" << m_target->metaObject()->className()
                   << "cannot take the text of kind" << m_kind;
}

// The old field is let go first, while m_target and m_kind still describe it. Connecting waits
// until both hold the new values, or the wrong signal and slot would be paired.
void CPInputDialog::takeTarget(QWidget* widget, TargetKind kind, const QString& text)
{
    connectTarget(false);
    m_lineEdit->setText(cutToBytes(text, m_lineEdit->maxLength()));
    m_target = widget;
    m_kind = kind;
    connectTarget(true);
}

void CPInputDialog::ReceviedEditWidget(QWidget* widget, const QString& text,
                                       const QValidator* validator)
{
    takeTarget(widget, TargetWidget, text);
    // Takes effect only while number is the single allowed keyboard.
    m_numberCheck.SetValidator(validator);
}

void CPInputDialog::ReceviedEditWidget(QWidget* widget, QTableWidgetItem* item, const QString& text)
{
    takeTarget(widget, TargetTableItem, text);
    // Sent back with the finished text so the receiver knows which item to fill. The item must
    // live until then; the dialog never deletes it.
    m_tableItem = item;
}

void CPInputDialog::ReceviedEditWidget(QWidget* widget, QTextEdit* edit, const QString& text)
{
    takeTarget(widget, TargetTextEdit, text);
    m_textEdit = edit;
}

void CPInputDialog::ReceviedEditWidget(QWidget* widget, QTreeWidgetItem* item, const QString& text)
{
    takeTarget(widget, TargetTreeItem, text);
    m_treeItem = item;
}

bool CPInputDialog::numberOnly() const
{
    // True for exactly one allowed type: flags 0x40000 qualify, 0x50000 with capitals as well do
    // not.
    return m_allowed.size() == 1 && m_allowed.front() == KeyBoardNumber;
}

bool CPInputDialog::CheckNumRange(QString& text) const
{
    return numberOnly() ? m_numberCheck.CheckNumString(text) : true;
}

void CPInputDialog::closePage()
{
    if (g_MainFrm)
        g_MainFrm->HideMyKeyboard();
}

void CPInputDialog::CompleteInput()
{
    QString text = m_lineEdit->text();
    // Checked before hide, so a refused number leaves the page open with its text.
    if (numberOnly() && m_numberCheck.GetValidator()) {
        // A number outside its range is refused, never pulled onto a limit: the field keeps
        // its value and the user types again or cancels.
        if (!m_numberCheck.IsAcceptable(text)) {
            RefuseNumber();
            return;
        }
        m_numberCheck.CheckNumString(text);
    }
    hide();
    if (g_MainFrm && g_MainFrm->GetCurrentView())
        g_MainFrm->GetCurrentView()->show();
    // Emits the one signal connectTarget connected for this kind. It must go out before
    // slotFinishHide, which disconnects the field and clears the item pointers sent along.
    switch (m_kind) {
    case TargetWidget:
        emit SendCompleteStr(text);
        break;
    case TargetTableItem:
        emit SendCompleteStrToTableWidgetItem(m_tableItem, text);
        break;
    case TargetTextEdit:
        emit SendCompleteStrToTextEdit(m_textEdit, text);
        break;
    case TargetTreeItem:
        emit SendCompleteStrToTreeWidgetItem(m_treeItem, text);
        break;
    }
    closePage();
}

void CPInputDialog::RefuseNumber()
{
    qInfo().noquote() << "number refused: " + m_lineEdit->text();
    // Without a main frame there is no message box, and the refusal is only logged.
    if (!g_MainFrm)
        return;
    CPMsgDialog box(m_numberCheck.RefusalText());
    g_MainFrm->ShowMessageBox(&box);
    // With everything selected, the next inserted key replaces the refused number.
    m_lineEdit->setFocus();
    m_lineEdit->selectAll();
}

void CPInputDialog::GoBack()
{
    // Emits no completion signal, so the field keeps its value.
    closePage();
}

// A key the line did not take. A keyboard beside the screen types into the line rather than
// throwing the text away; Escape cancels and Enter finishes, as the page's own buttons do.
void CPInputDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_menu->hide();
        GoBack();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_menu->hide();
        CompleteInput();
        break;
    default:
        // Directly, not sent: a key the line ignores does not come back here.
        m_lineEdit->setFocus();
        m_lineEdit->event(event);
        break;
    }
    // Accepted in every case, so a key does not go on to the parent widget.
    event->accept();
}

void CPInputDialog::slotBeforeShow()
{
    setWindowTitle(QCoreApplication::translate("frmInputDialog", "Form"));
    m_backBtn->setText(QCoreApplication::translate("frmInputDialog", "<<"));
    m_cancelBtn->setText(QCoreApplication::translate("frmInputDialog", "取消"));
    // Placeholder until slotFinishShow sets the label of the keyboard in use.
    m_switchBtn->setText(QCoreApplication::translate("frmInputDialog", "手写输入"));
    m_okBtn->setText(QCoreApplication::translate("frmInputDialog", "完成"));
    UpdateTitleBarPageName();
    m_waitLabel->setVisible(m_keyBoard == nullptr);
}

void CPInputDialog::slotFinishShow()
{
    // Comes first: it may move to another keyboard, and the label set below must name that one.
    InitKeyBoard();
    m_waitLabel->hide();
    SwitchKeyBoard();
    m_lineEdit->setFocus();
    m_lineEdit->end(false);
    m_lineEdit->selectAll();
    placeMenu();
}

void CPInputDialog::slotBeforeHide() {}

void CPInputDialog::slotFinishHide()
{
    // Must run while m_target is still set: with null it returns at once and the connection would
    // stay.
    connectTarget(false);
    m_target = nullptr;
    m_tableItem = nullptr;
    m_textEdit = nullptr;
    m_treeItem = nullptr;
    // A length set for one field does not carry over to the next; each use sets its own.
    m_lineEdit->setMaxLength(kDefaultMaxLength);
}
