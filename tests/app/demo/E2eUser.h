#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

class CPFormBase;
class CPfrmPopupMenu;

namespace sondrix::e2e {

// A user at the running program: taps and keys on shown widgets only, and an eye on the
// modal boxes and file dialogs, which run their own event loops: each box is answered by a
// tap on the button of the next queued text (or its first button) and its text kept; a file
// dialog is accepted with a tap on its OK button where it opens (the card).
class User : public QObject
{
public:
    User();

    // The page the frame shows and its id.
    static CPFormBase* page();
    static int pageId();
    // Waits with the event loop running until the page of that id shows; a busy machine may take
    // long to build a page the first time.
    static bool waitForPage(int id);
    // Ends as soon as pred holds; false when it has not held within kPatienceMs.
    static bool waitFor(const std::function<bool()>& pred);
    static void idle(int milliseconds);

    // A press and release in the middle of a shown, enabled widget.
    static bool tap(QWidget* widget);
    // Taps the entry of that text in a shown popup menu.
    static bool tapMenuEntry(CPfrmPopupMenu* menu, const QString& text);
    // The first shown child of that object name and class under the widget.
    template <class T>
    static T* find(QWidget* under, const QString& name = QString())
    {
        for (T* child : under->findChildren<T*>(name))
            if (child->isVisible())
                return child;
        return nullptr;
    }

    // The input page: empties the line with its backspace key, then types the text. Letters,
    // digits and '.' on the ABC and number keyboards; Chinese by pinyin syllables, given as
    // "syllable:character" chunks in Chinese. Done closes it.
    bool typeOnInputPage(const QStringList& chunks);

    QStringList boxes;   // texts of the boxes answered
    QStringList answers; // button texts to tap, in order
    int fileDialogs = 0; // file dialogs accepted
    QString lastError;   // why the last typing failed

private:
    void poll();
    bool fail(const QString& why);
    bool chooseKeyboard(int type);
    bool clickKey(const QString& label);
    bool typeSyllable(const QString& syllable, const QString& character);

    QTimer m_timer;
};

} // namespace sondrix::e2e
