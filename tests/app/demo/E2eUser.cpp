/*
 * Turns a test's wishes into mouse clicks on the program's widgets and waits for their effect by
 * running the event loop. Typing goes from typeOnInputPage() through the choice of a keyboard to
 * single keys, and ends in tap(); the first step that fails leaves its reason in lastError. Beside
 * this, a timer calls poll(), which answers boxes and file dialogs from the shared answers queue.
 * A test therefore has to fill that queue before the tap that opens a box. The typing methods need
 * the main frame to exist.
 */
#include "tests/app/demo/E2eUser.h"

#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/CPLgPrsPushBtn.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "framework/widgets/QKeyBoardBtn.h"
#include "tests/support/Patience.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace sondrix::e2e {

namespace {

constexpr int kPollMs = 50;
constexpr int kLetters = 26;
constexpr int kCandidatePages = 20;

} // namespace

User::User()
{
    // A modal box runs its own event loop inside the tap that opened it. The timer still fires in
    // that loop, so the box gets answered although the test itself is held up in its call.
    connect(&m_timer, &QTimer::timeout, this, &User::poll);
    m_timer.start(kPollMs);
}

CPFormBase* User::page()
{
    return g_MainFrm ? g_MainFrm->GetCurrentView() : nullptr;
}

int User::pageId()
{
    return page() ? g_MainFrm->GetTypeFromPage(page()) : -1;
}

bool User::waitFor(const std::function<bool()>& pred)
{
    QDeadlineTimer deadline(sondrix::test::kPatienceMs);
    // The condition is tested before the deadline, so one that already holds returns at once, and
    // one that came true during the last wait still counts.
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
    return true;
}

bool User::waitForPage(int id)
{
    return waitFor([id] { return pageId() == id && page()->isVisible(); });
}

void User::idle(int milliseconds)
{
    QTest::qWait(milliseconds);
}

bool User::tap(QWidget* widget)
{
    // A widget that a user could not press is refused instead of being sent a click. True means
    // that the click was delivered, not that it had the wanted effect.
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    widget->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    QCoreApplication::processEvents();
    return true;
}

bool User::tapMenuEntry(CPfrmPopupMenu* menu, const QString& text)
{
    if (!menu || !menu->isVisible())
        return false;
    QListWidget* list = menu->menuList();
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // Scrolling comes first because the row's rectangle is in viewport coordinates and changes
    // with the scroll position. The click goes to the viewport for the same reason.
    list->scrollToItem(found.first());
    const QRect row = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QCoreApplication::processEvents();
    return true;
}

void User::poll()
{
    if (!g_MainFrm)
        return;
    for (CPMsgDialog* box : g_MainFrm->findChildren<CPMsgDialog*>()) {
        if (!box->isVisible() || !box->isRunning())
            continue;
        const QString wanted = answers.isEmpty() ? QString() : answers.takeFirst();
        // The first button is the fallback, for an empty queue as well as for a text that no
        // button carries. Each box uses up one answer either way.
        QPushButton* chosen = box->Buttons().isEmpty() ? nullptr : box->Buttons().first();
        for (QPushButton* button : box->Buttons())
            if (button->text() == wanted)
                chosen = button;
        boxes.append(box->Text());
        if (chosen)
            QTest::mouseClick(chosen, Qt::LeftButton, {}, chosen->rect().center());
        // One box per tick: the click may have closed or deleted dialogs, so the rest of the list
        // found above is not touched again.
        return;
    }
    for (CPFileDialog* dialog : g_MainFrm->findChildren<CPFileDialog*>()) {
        if (!dialog->isVisible())
            continue;
        // If the button is not shown yet nothing is counted, and the next tick tries again.
        if (auto* ok = find<QPushButton>(dialog, QStringLiteral("btnExec"))) {
            ++fileDialogs;
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
        }
        return;
    }
}

bool User::fail(const QString& why)
{
    lastError = why;
    return false;
}

bool User::chooseKeyboard(int type)
{
    CPInputDialog* input = g_MainFrm->GetMyKeyBoard();
    if (g_KeyBoardType == type)
        return true;
    if (!tap(input->SwitchButton()) || !input->Menu()->isVisible())
        return fail(QStringLiteral("the keyboard menu did not open"));
    // The keyboard type is checked again after the tap, as a tapped entry need not have switched
    // it. The error lists the entries that were offered.
    if (!tapMenuEntry(input->Menu(), CPInputDialog::MenuText(type)) || g_KeyBoardType != type) {
        QStringList entries;
        for (int i = 0; i < input->Menu()->menuList()->count(); ++i)
            entries << input->Menu()->menuList()->item(i)->text();
        return fail(QStringLiteral("keyboard %1 not chosen from %2 (now %3)")
                        .arg(type)
                        .arg(entries.join(QLatin1Char('|')))
                        .arg(g_KeyBoardType));
    }
    return true;
}

bool User::clickKey(const QString& label)
{
    CPKeyBoard* keyboard = g_MainFrm->GetMyKeyBoard()->KeyBoard();
    for (int i = 0; i < CPKeyBoard::kKeyCount; ++i) {
        QKeyBoardBtn* key = keyboard->Key(i);
        // Keys are found by the label they carry now, so the right keyboard has to be chosen
        // before this call.
        if (key->isVisible() && key->isEnabled() && key->text() == label)
            return tap(key);
    }
    return false;
}

// Letters of the syllable, then the candidate pages forward until the character shows.
bool User::typeSyllable(const QString& syllable, const QString& character)
{
    CPKeyBoard* keyboard = g_MainFrm->GetMyKeyBoard()->KeyBoard();
    for (const QChar letter : syllable) {
        // Keys 0 to 25 stand for a to z, so "ce" taps keys 2 and 4. Anything else, such as a
        // capital, falls outside the range and fails.
        const int index = letter.unicode() - u'a';
        if (index < 0 || index >= kLetters || !tap(keyboard->Key(index)))
            return false;
    }
    for (int page = 0; page < kCandidatePages; ++page) {
        for (int i = 1; i <= CPKeyBoard::kCandidatesPerPage; ++i) {
            if (keyboard->CandidateKey(i)->text() == character)
                return tap(keyboard->CandidateKey(i));
        }
        // The key after the last candidate turns the page. When it can no longer be tapped the
        // search ends early; otherwise it stops after kCandidatePages pages.
        if (!tap(keyboard->CandidateKey(CPKeyBoard::kCandidatesPerPage + 1)))
            return false;
    }
    return false;
}

bool User::typeOnInputPage(const QStringList& chunks)
{
    CPInputDialog* input = g_MainFrm->GetMyKeyBoard();
    if (!waitFor([input] { return input->isVisible(); }))
        return fail(QStringLiteral("the input page did not show"));
    // At most 64 backspaces, so a line that does not get shorter ends in the error below and not
    // in an endless loop.
    for (int guard = 0; guard < 64 && !input->LineEdit()->text().isEmpty(); ++guard)
        tap(input->BackButton());
    if (!input->LineEdit()->text().isEmpty())
        return fail(QStringLiteral("backspace left ") + input->LineEdit()->text());
    for (const QString& chunk : chunks) {
        const int colon = chunk.indexOf(QLatin1Char(':'));
        // "ce:测" is split into the syllable "ce" and the character to pick. A chunk without a
        // colon, or with one in first place, is typed key by key.
        if (colon > 0) {
            if (!chooseKeyboard(KeyBoardPinyin))
                return false;
            if (!typeSyllable(chunk.left(colon), chunk.mid(colon + 1)))
                return fail(QStringLiteral("no candidate ") + chunk);
            continue;
        }
        for (const QChar c : chunk) {
            // The keyboard is chosen anew for each character: "E2E" goes from capitals to numbers
            // and back. Whatever is not a letter, '.' included, is looked for on the number
            // keyboard.
            const int type = c.isLetter() ? KeyBoardCapitals : KeyBoardNumber;
            if (!chooseKeyboard(type))
                return false;
            if (!clickKey(QString(c)))
                return fail(QStringLiteral("no key ") + c);
        }
    }
    return tap(input->OkButton()) || fail(QStringLiteral("no Done button"));
}

} // namespace sondrix::e2e
