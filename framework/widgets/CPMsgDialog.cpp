/*
 * Builds a box with a text above a row of buttons and blocks its caller in a local event loop
 * until a button or a key ends it. exec shows the box, wraps the message for the laid-out label
 * and starts the loop; a click stores its button's place in the row and leaves the loop, after
 * which exec returns that place. The row layout is the sole record of the buttons, so the order of
 * the AddButton calls decides what each result means. Wrapping measures runs of text with the
 * label's font and searches for the point where each line overflows.
 */
#include "framework/widgets/CPMsgDialog.h"

#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Unscaled sizes, multiplied by the frameGlobal factors where they are used: at a factor of 2 both
// ways the fallback box is 420 by 266.
constexpr int kDesignWidth = 210;
constexpr int kDesignHeight = 133;
constexpr int kButtonHeight = 30;
constexpr int kWrapMargin = 20;

// The # selectors match the object names set in the constructor, so a renamed widget loses its
// frame or background.
const char* const kStyle =
    "QWidget#CPMsgDialogClass { border: 0px solid black; background: black; }"
    "QGroupBox#main { border: 4px solid #ffffff;"
    " background-color: rgb(78, 78, 78); }"
    "QGroupBox { border: 0px; }"
    "QLabel { color: #ffffff; border: 0px; background: transparent; }"
    "QPushButton { border-radius: 4px; border: 1px solid black;"
    " font-size: 14px; background: qlineargradient(x1:0, y1:1, x2:0, y2:0,"
    " stop:0 rgba(195, 195, 195, 255), stop:1 rgba(255, 255, 255, 255)); }"
    "QPushButton:pressed { background: qlineargradient(x1:0, y1:1, x2:0,"
    " y2:0, stop:0 rgba(247, 192, 80, 255),"
    " stop:1 rgba(252, 222, 187, 255)); }";

QSize boxSize()
{
    // With a known screen width the box covers the screen below the title bar: 800 by 480 with a
    // bar of 40 gives 800 by 440. Otherwise the scaled design size is used.
    if (g_MainFrm && g_MainFrm->GetScreenWidth() > 0) {
        return QSize(g_MainFrm->GetScreenWidth(),
                     g_MainFrm->GetScreenHeight() - g_MainFrm->GetTitlebarHeight());
    }
    return QSize(static_cast<int>(frameGlobal::GetResizeX() * kDesignWidth),
                 static_cast<int>(frameGlobal::GetResizeY() * kDesignHeight));
}

} // namespace

// Members are initialised in the order the class declares them, so m_main must stay declared
// before m_label and m_buttonsBox, and m_buttonsBox before m_buttonRow.
CPMsgDialog::CPMsgDialog(const QString& text, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), m_main(new QGroupBox(this)),
      m_label(new QLabel(m_main)), m_buttonsBox(new QGroupBox(m_main)),
      m_buttonRow(new QHBoxLayout(m_buttonsBox))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CPMsgDialogClass"));
    setWindowTitle(QCoreApplication::translate("CPMsgDialogClass", "CPMsgDialog"));
    QFont boxFont = font();
    boxFont.setFamily(QStringLiteral("黑体"));
    setFont(boxFont);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    m_main->setObjectName(QStringLiteral("main"));
    outer->addWidget(m_main);
    auto* inner = new QVBoxLayout(m_main);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(6);
    inner->setContentsMargins(11, 11, 11, 11);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_label->setAlignment(Qt::AlignCenter);
    inner->addWidget(m_label);
    m_buttonsBox->setObjectName(QStringLiteral("buttonsBox"));
    inner->addWidget(m_buttonsBox);
    m_buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_buttonRow->setSpacing(6);
    m_buttonRow->setContentsMargins(11, 11, 11, 11);

    resize(boxSize());
    SetText(text);
}

CPMsgDialog::~CPMsgDialog() = default;

// Shows the text unwrapped for now. The raw message is kept because exec wraps from it.
void CPMsgDialog::SetText(const QString& text)
{
    m_message = text;
    m_label->setText(text);
}

QPushButton* CPMsgDialog::AddButton(const QString& text)
{
    auto* button = new QPushButton(text);
    // A widget's own sheet wins over its parent's, so this size replaces the 14px of the box's
    // sheet.
    button->setStyleSheet(QStringLiteral("font-size: 9pt;"));
    AddButton(button);
    return button;
}

QPushButton* CPMsgDialog::AddButton(const QIcon& icon, const QString& text)
{
    auto* button = new QPushButton(icon, text);
    button->setStyleSheet(QStringLiteral("font-size: 9pt;"));
    AddButton(button);
    return button;
}

// Both other overloads end here. The button becomes part of the box's widget tree and is deleted
// with it.
void CPMsgDialog::AddButton(QPushButton* button)
{
    button->setParent(this);
    m_buttonRow->addWidget(button);
    button->setMinimumHeight(static_cast<int>(frameGlobal::GetResizeY() * kButtonHeight));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    connect(button, &QPushButton::clicked, this, &CPMsgDialog::OnButtonsClicked);
}

QPushButton* CPMsgDialog::GetButton(int index) const
{
    // Needed before itemAt, which returns null outside the row and would then be dereferenced.
    if (index < 0 || index >= GetButtonsCount())
        return nullptr;
    return qobject_cast<QPushButton*>(m_buttonRow->itemAt(index)->widget());
}

int CPMsgDialog::GetButtonsCount() const
{
    return m_buttonRow->count();
}

QList<QPushButton*> CPMsgDialog::Buttons() const
{
    QList<QPushButton*> buttons;
    for (int i = 0; i < GetButtonsCount(); ++i)
        buttons.append(GetButton(i));
    return buttons;
}

int CPMsgDialog::exec()
{
    // Checked before anything is changed, so a refused call leaves the buttons and attributes of
    // the running one alone.
    if (m_loop.isRunning()) {
        qWarning("CPMsgDialog::exec: Recursive call detected");
        return -1;
    }
    if (GetButtonsCount() == 0)
        AddButton(tr("Close"));
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    // A close during the loop must not delete the object whose exec is still on the stack. The
    // flag is not restored, since a box that had it is deleted below.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const bool showModal = testAttribute(Qt::WA_ShowModal);
    // Set before show, because modality does not change on a widget that is already visible.
    setAttribute(Qt::WA_ShowModal, true);
    show();
    // After the show, so the label has its laid-out width; always from the message, so a
    // second show does not wrap the wrapped text again.
    m_label->setText(ReSetText(m_message));
    m_loop.exec(QEventLoop::DialogExec);
    setAttribute(Qt::WA_ShowModal, showModal);
    // Copied out first, as no member may be touched after the delete.
    const int result = m_result;
    if (deleteOnClose)
        delete this;
    return result;
}

void CPMsgDialog::OnButtonsClicked()
{
    CPSound::Beep();
    // The place in the row is the result: with "Yes" and "No" added in that order, "No" gives 1.
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        m_result = m_buttonRow->indexOf(button);
    // The loop's own exit code is not used; exec returns m_result.
    m_loop.exit(0);
}

void CPMsgDialog::OnCloseButton()
{
    m_loop.exit(0);
}

void CPMsgDialog::keyPressEvent(QKeyEvent* event)
{
    if (!m_loop.isRunning()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QList<QPushButton*> buttons = Buttons();
        QPushButton* pressed = nullptr;
        for (QPushButton* button : buttons) {
            if (button->hasFocus())
                pressed = button;
        }
        // With several buttons and none focused, Enter presses nothing, so no answer is picked by
        // chance; the key is still accepted.
        if (!pressed && buttons.size() == 1)
            pressed = buttons.first();
        if (pressed)
            pressed->click();
        break;
    }
    case Qt::Key_Escape:
        OnCloseButton();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

QString CPMsgDialog::ReSetText(const QString& text) const
{
    // A label 300 wide wraps at 280. A label narrower than the margin gives a negative width, at
    // which WrapText puts each character on its own line.
    return WrapText(text, m_label->fontMetrics(), m_label->width() - kWrapMargin);
}

namespace {

// Width of text[start .. last], both ends included.
int advanceOf(const QString& text, const QFontMetrics& metrics, qsizetype start, qsizetype last)
{
    return metrics.horizontalAdvance(text.mid(start, last - start + 1));
}

// Where the run from start probably stops fitting: the first index in [from, last] at which the
// characters' own advances add up to more than width (last when they never do). Cheap, but not
// the run's width: shaping and kerning may differ.
qsizetype guessOverflow(const QString& text, const QFontMetrics& metrics, int width,
                        qsizetype start, qsizetype from, qsizetype last)
{
    int sum = 0;
    // The sum starts at start, but indexes before from are not returned, since their runs are
    // known to fit. With characters 10 wide and a width of 35, the fourth one is the guess.
    for (qsizetype i = start; i <= last; ++i) {
        sum += metrics.horizontalAdvance(text.at(i));
        if (i >= from && sum > width)
            return i;
    }
    return last;
}

// The first index in [from, last] whose run from start no longer fits, or -1 when the run up to
// last fits. A run only widens as it grows, so the index is found by galloping from the guess
// and halving back: two or three text layouts a line instead of one per character.
qsizetype firstOverflow(const QString& text, const QFontMetrics& metrics, int width,
                        qsizetype start, qsizetype from, qsizetype last)
{
    const auto overflowsAt = [&](qsizetype index) {
        return advanceOf(text, metrics, start, index) > width;
    };
    // Relies on the run up to from - 1 fitting: it is either empty or the one character carried
    // over from the line before.
    qsizetype fits = from - 1; // the longest run known to fit
    qsizetype overflows = -1;  // the shortest run known not to fit
    qsizetype step = 1;
    const qsizetype guess = guessOverflow(text, metrics, width, start, from, last);
    if (overflowsAt(guess)) {
        overflows = guess;
        // Steps back by 1, 2, 4 and so on until a run fits. From a guess of 12 with the true index
        // 9, it probes 11, 9 and 5, leaving the answer between 5 and 9.
        while (overflows - step > fits) {
            const qsizetype probe = overflows - step;
            if (!overflowsAt(probe)) {
                fits = probe;
                break;
            }
            overflows = probe;
            step *= 2;
        }
    } else {
        fits = guess;
        // Steps forward in the same way, capped at last; if even that run fits, there is no
        // overflow.
        while (overflows < 0) {
            if (fits == last)
                return -1;
            const qsizetype probe = qMin(last, fits + step);
            if (overflowsAt(probe))
                overflows = probe;
            else
                fits = probe;
            step *= 2;
        }
    }
    // Here the run to fits fits and the run to overflows does not. Halving keeps that true until
    // the two are neighbours.
    while (overflows - fits > 1) {
        const qsizetype middle = fits + (overflows - fits) / 2;
        if (overflowsAt(middle))
            overflows = middle;
        else
            fits = middle;
    }
    return overflows;
}

} // namespace

// With six characters "abcdef" of width 10 and a width of 35, "abcd" overflows at index 3, so the
// first line is "ab" and "c" starts the next; the result has the lines "ab", "cd" and "ef".
QString CPMsgDialog::WrapText(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    qsizetype lineFeed = -1; // the next line feed at or after i, n when none is left
    while (i < n) {
        // The search is repeated only once i has passed the last line feed found, so the text is
        // not scanned again for each wrapped line.
        if (lineFeed < i) {
            lineFeed = text.indexOf(QLatin1Char('\n'), i);
            if (lineFeed < 0)
                lineFeed = n;
        }
        const qsizetype last = qMin(lineFeed, n - 1);
        const qsizetype overflow = firstOverflow(text, metrics, width, start, i, last);
        if (overflow < 0) {
            // Here last is the line feed itself, which is left out, or the final character, which
            // is kept: "ab" and "cd" around a line feed give lines of two characters each.
            lines.append(text.mid(start, lineFeed == n ? last - start + 1 : last - start));
            i = start = last + 1;
            continue;
        }
        i = overflow;
        if (i - start >= 2) {
            // The last fitting character and the overflowing one begin the next line.
            lines.append(text.mid(start, i - start - 1));
            // i stays on the overflowing character, so the next search starts with the single
            // carried character, already known to fit.
            start = i - 1;
        } else {
            // Not even two characters fit: one character a line, so the walk always moves on.
            const qsizetype count = qMax<qsizetype>(1, i - start);
            lines.append(text.mid(start, count));
            start += count;
            i = start;
        }
    }
    QString wrapped;
    for (const QString& line : lines)
        wrapped += tr("\n") + line;
    return wrapped;
}
