#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>

class CPMsgDialog;
class QPushButton;

namespace sondrix::test {

// The user before the next message box that runs: a finger on its first button (the window finds
// what lies under the point, so a button that another widget covers there misses the tap, as on
// the screen), or a key on the window. What the box showed and what the answer did are kept; a
// box the answer left running, and any box after it, is closed without a button.
class BoxUser
{
public:
    enum class Answer
    {
        Tap,    // a finger on the first button, a fifth of its size in from its corner
        Return, // the Return key
        Escape, // the Escape key
    };

    explicit BoxUser(Answer answer);
    ~BoxUser();
    BoxUser(const BoxUser&) = delete;
    BoxUser& operator=(const BoxUser&) = delete;

    bool seen() const { return m_seen; }
    // The answer ended the box; when it did not, the box was closed without a button.
    bool closed() const { return m_closed; }
    // The box's result after the answer (-1: no button).
    int result() const { return m_result; }
    QString text() const { return m_text; }
    // The class of the widget the box lay on, and whether that widget was on screen.
    QString hostClass() const { return m_hostClass; }
    bool hostShown() const { return m_hostShown; }
    // The texts of boxes that ran after the first; each was closed without a button.
    const QStringList& laterTexts() const { return m_laterTexts; }
    // Per button of the box, the points across it where the window finds another widget.
    const QStringList& lostPoints() const { return m_lostPoints; }
    // The window as the user saw it with the box running.
    const QImage& screen() const { return m_screen; }
    // The first button, in the window's coordinates.
    QRect firstButton() const { return m_firstButton; }

private:
    void poll();
    void answer(CPMsgDialog* box);

    Answer m_answer;
    QTimer m_timer;
    QPointer<CPMsgDialog> m_box;
    bool m_seen = false;
    bool m_closed = false;
    int m_result = -1;
    QString m_text;
    QString m_hostClass;
    bool m_hostShown = false;
    QStringList m_lostPoints;
    QStringList m_laterTexts;
    QImage m_screen;
    QRect m_firstButton;
};

} // namespace sondrix::test
