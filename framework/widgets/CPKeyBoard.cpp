/*
 * Shows one of several on-screen keyboards from a single pool of keys and turns taps into text
 * signals. The current type lives in the global g_KeyBoardType: SetKeyBoardType stores it,
 * UpdateKeyBoard relabels, shows and places the keys for it, and BtnClicked reads it again to
 * route a tap to handwriting, pinyin or plain typing. In pinyin mode letters gather in the display
 * key, MatchPinyin looks them up, and the matches are joined into one string that is shown a page
 * at a time until CommitPinyin sends a choice. In handwriting mode the pad lies beneath the keys
 * and its results come back through ReceivedStr.
 */
#include "framework/widgets/CPKeyBoard.h"

#include "framework/core/frameGlobal.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "framework/widgets/PinyinTable.h"
#include "framework/widgets/QHandFrame.h"
#include "framework/widgets/QKeyBoardBtn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

// Global rather than a member, so all keyboards in the process share one current type. The tap and
// layout code reads it afresh each time; a write must be followed by UpdateKeyBoard, or the labels
// no longer match how taps are treated.
int g_KeyBoardType = KeyBoardCapitals;

namespace {

// These indices follow the handwriting label list: 0 to 9 are candidates, 10 is the comma, 11 the
// space, 12 "en" and 13 "cn". Reordering that list means changing them too.
constexpr int kHandCandidates = 10;
constexpr int kHandEnKey = 12;
constexpr int kHandCnKey = 13;
// The space follows the 26 letters at 0 to 25 in the pinyin label list.
constexpr int kPinyinSpaceKey = 26;
constexpr int kLetters = 26;
// No pinyin syllable starts with i, u or v, so those three are left out.
constexpr char kInitialLetters[] = "abcdefghjklmnopqrstwxyz";

QStringList digits()
{
    QStringList keys;
    for (char c = '0'; c <= '9'; ++c)
        keys << QString(QLatin1Char(c));
    return keys;
}

QStringList letters(char first)
{
    QStringList keys;
    for (int i = 0; i < kLetters; ++i)
        keys << QString(QLatin1Char(char(first + i)));
    return keys;
}

// The key labels of each keyboard type, in key order.
const std::array<QStringList, 7>& keyLabels()
{
    // The keyboard type is the index, so the entries must stay in the numeric order of the types.
    // The doubled ampersand is there because Qt takes a single one in button text as a shortcut
    // mark; BtnClicked turns it back into one before sending.
    static const std::array<QStringList, 7> labels = {
        QStringList(kHandCandidates, QString()) << QStringLiteral(",") << QStringLiteral(" ")
                                                << QStringLiteral("en") << QStringLiteral("cn"),
        letters('A') << QStringLiteral(" "),
        digits() + letters('A') +
            QStringList{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("."),
                        QStringLiteral(" "), QStringLiteral("ab"), QStringLiteral(",.")},
        digits() + letters('a') +
            QStringList{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("."),
                        QStringLiteral(" "), QStringLiteral("AB"), QStringLiteral(",.")},
        digits() << QStringLiteral(".") << QStringLiteral("-"),
        QStringList{
            QStringLiteral("!"),  QStringLiteral("\""), QStringLiteral("#"), QStringLiteral("$"),
            QStringLiteral("%"),  QStringLiteral("&&"), QStringLiteral("'"), QStringLiteral("("),
            QStringLiteral(")"),  QStringLiteral("*"),  QStringLiteral("+"), QStringLiteral(","),
            QStringLiteral("-"),  QStringLiteral("."),  QStringLiteral("/"), QStringLiteral("\\"),
            QStringLiteral(":"),  QStringLiteral(";"),  QStringLiteral("="), QStringLiteral("@"),
            QStringLiteral("_"),  QStringLiteral("?"),  QStringLiteral("~"), QStringLiteral(" "),
            QStringLiteral("ab"), QStringLiteral("AB")},
        QStringList()};
    return labels;
}

const QStringList& candidateRowLabels()
{
    // The arrows must stay at the two ends: PinyinClicked knows them by being first and last, and
    // ShowCandidatePage writes from index 1.
    static const QStringList labels = QStringList{QStringLiteral("<<")} +
                                      QStringList(CPKeyBoard::kCandidatesPerPage, QString()) +
                                      QStringList{QStringLiteral(">>")};
    return labels;
}

bool validType(int type)
{
    return type >= KeyBoardHand && type <= KeyBoardPlatform;
}

int scaledY(double design)
{
    return int(frameGlobal::GetResizeY() * design);
}

} // namespace

CPKeyBoard::CPKeyBoard(QWidget* parent) : QWidget(parent)
{
    setContentsMargins(0, 0, 0, 0);
    InitKeys();
}

CPKeyBoard::~CPKeyBoard() = default;

int CPKeyBoard::KeysOfType(int type)
{
    return validType(type) ? int(keyLabels()[size_t(type)].size()) : 0;
}

int CPKeyBoard::RowsOfType(int type)
{
    // Keys divided by seven columns, rounded up: 27 pinyin keys need 4 rows and 42 capitals keys
    // need 6. The number pad is the exception, its 12 keys standing four to a row in 3 rows.
    static const int rows[] = {2, 4, 6, 6, 3, 4, 0};
    return validType(type) ? rows[type] : 0;
}

QKeyBoardBtn* CPKeyBoard::makeKey(const QString& text, int height)
{
    auto* key = new QKeyBoardBtn(text, height);
    // Without a focus policy a tap leaves the keyboard focus where it was, for instance in the
    // edit line being typed into.
    key->setFocusPolicy(Qt::NoFocus);
    connect(key, &QKeyBoardBtn::BtnClickSend, this, &CPKeyBoard::BtnClicked);
    connect(key, &QKeyBoardBtn::BtnPressSend, this, &CPKeyBoard::BtnPressed);
    connect(key, &QKeyBoardBtn::BtnReleaseSend, this, &CPKeyBoard::BtnReleased);
    return key;
}

void CPKeyBoard::InitKeys()
{
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(1, 1, 1, 1);

    m_keyPanel = new QWidget(this);
    auto* grid = new QGridLayout(m_keyPanel);
    grid->setSpacing(1);
    grid->setContentsMargins(1, 1, 1, 1);
    // The pool is made once and reused by every type, so it must hold the largest label list, 42
    // keys. Grid cells are fixed here; a type only chooses which keys to show and what they say.
    for (int i = 0; i < kKeyCount; ++i) {
        QKeyBoardBtn* key = makeKey(QString(), scaledY(30));
        grid->addWidget(key, i / kColumns, i % kColumns);
        m_keys.push_back(key);
    }
    m_rows = 6;

    const int rowKeyHeight = scaledY(25);
    m_pinyinRow = new QWidget(this);
    auto* pinyinLayout = new QHBoxLayout(m_pinyinRow);
    pinyinLayout->setSpacing(0);
    pinyinLayout->setContentsMargins(10, 3, 10, 3);
    m_pinyinDisplay = new QKeyBoardBtn(QString(), rowKeyHeight);
    m_pinyinDisplay->setFocusPolicy(Qt::NoFocus);
    m_pinyinDisplay->setEnabled(false);
    // Disabled so it cannot be tapped, yet it shows what is being composed: black on white.
    m_pinyinDisplay->setStyleSheet(m_pinyinDisplay->styleSheet() +
                                   QStringLiteral("QPushButton#QKeyBoardBtn:disabled{"
                                                  "color:black;background-color:white;}"));
    // Wired straight to its own slot instead of through makeKey, so this tap never passes through
    // BtnClicked or the press and release signals.
    m_pinyinBackspace = new QKeyBoardBtn(QStringLiteral("<<"), rowKeyHeight);
    m_pinyinBackspace->setFocusPolicy(Qt::NoFocus);
    connect(m_pinyinBackspace, &QPushButton::clicked, this, &CPKeyBoard::OnBackSpacePinYin);
    pinyinLayout->addWidget(m_pinyinDisplay, 1);
    pinyinLayout->addWidget(m_pinyinBackspace);

    m_candidateRow = new QWidget(this);
    auto* candidateLayout = new QHBoxLayout(m_candidateRow);
    candidateLayout->setSpacing(0);
    candidateLayout->setContentsMargins(10, 3, 10, 3);
    // These share BtnClicked with the letter keys, which is why PinyinClicked has to tell them
    // apart by pointer.
    for (const QString& label : candidateRowLabels()) {
        QKeyBoardBtn* key = makeKey(label, rowKeyHeight);
        candidateLayout->addWidget(key);
        m_candidateKeys.push_back(key);
    }
}

QHandFrame* CPKeyBoard::HandFrame()
{
    // The writing pad maps the recogniser's dictionary, which takes a while: it is made when
    // handwriting is first chosen, not with the keyboard.
    if (!m_handFrame) {
        m_handFrame = new QHandFrame(this);
        m_handFrame->hide();
        m_handFrame->lower();
        connect(m_handFrame, &QHandFrame::ReturnStr, this, &CPKeyBoard::ReceivedStr);
        connect(m_handFrame, &QHandFrame::BeginWrite, this, &CPKeyBoard::BeginWrite);
        // Only the pad goes into this widget's own layout and fills it. The key panel and the
        // pinyin rows are laid over it by placePanels.
        layout()->addWidget(m_handFrame);
    }
    return m_handFrame;
}

void CPKeyBoard::SetKeyBoardType(int type)
{
    // The type must be stored first, because UpdateKeyBoard takes it from the global. The signal
    // comes last, so listeners find the new keys already in place.
    g_KeyBoardType = type;
    UpdateKeyBoard();
    emit InputMethodHasChanged();
}

void CPKeyBoard::placePanels()
{
    const int t = g_KeyBoardType;
    const double resizeY = frameGlobal::GetResizeY();
    // A row is the 30-unit key plus 1 pixel of spacing. At scale 1 and height 300, pinyin's 4 rows
    // take 124 pixels, so the panel starts at 176, flush with the bottom edge.
    const double keyRow = resizeY * 30 + 1;
    const int panelHeight = int(keyRow * RowsOfType(t));
    const int top = height() - panelHeight;
    m_keyPanel->setGeometry(0, top, width(), panelHeight);
    // Lays the keys out at once instead of waiting for the next event loop pass.
    m_keyPanel->layout()->activate();
    m_keyPanel->raise();
    if (t == KeyBoardPinyin) {
        // The 25-unit key plus the row's 3-pixel margins above and below. Continuing the example,
        // rows of 31 put the candidates at 145 and the composed letters at 114.
        const double rowHeight = resizeY * 25 + 6;
        m_candidateRow->setGeometry(0, int(top - rowHeight), width(), int(rowHeight));
        m_pinyinRow->setGeometry(0, int(top - 2 * rowHeight), width(), int(rowHeight));
        m_candidateRow->raise();
        m_pinyinRow->raise();
    }
}

// Maps a position in a type's label list to an index in the key pool. With seven columns, number
// label 5 becomes 1 * 7 + 1 = 8 and label 11 becomes 2 * 7 + 3 = 17. For other types the two are
// equal, which lets the handwriting and pinyin code index m_keys directly.
int CPKeyBoard::KeySlot(int type, int label)
{
    // Twelve number keys in the first seven columns would fill two rows; a block four wide gives
    // the panel's three rows of keys, like a keypad. The hidden columns collapse.
    if (type == KeyBoardNumber)
        return (label / kNumberColumns) * kColumns + label % kNumberColumns;
    return label;
}

void CPKeyBoard::labelKeys(int type)
{
    // The type is not checked here, so the caller must pass a valid one.
    const QStringList& labels = keyLabels()[size_t(type)];
    for (int i = 0; i < int(labels.size()); ++i)
        m_keys[size_t(KeySlot(type, i))]->SetKeyText(labels[i]);
}

void CPKeyBoard::UpdateKeyBoard()
{
    const int t = validType(g_KeyBoardType) ? g_KeyBoardType : KeyBoardCapitals;
    if (t == KeyBoardHand)
        HandFrame()->show();
    else if (m_handFrame)
        m_handFrame->hide();
    m_rows = RowsOfType(t);
    m_candidateRow->setVisible(t == KeyBoardPinyin);
    m_pinyinRow->setVisible(t == KeyBoardPinyin);
    // Handwriting and pinyin leave some keys disabled; without this reset they would stay dead in
    // the next type.
    for (QKeyBoardBtn* key : m_keys) {
        key->setEnabled(true);
        key->hide();
    }
    const int shown = KeysOfType(t);
    for (int i = 0; i < shown; ++i)
        m_keys[size_t(KeySlot(t, i))]->show();
    switch (t) {
    case KeyBoardHand:
        labelKeys(t);
        // Must follow the labelling: it blanks the ten candidates and enables only the range key
        // that can be switched to.
        ClearHandBtns();
        break;
    case KeyBoardPinyin:
        labelKeys(t);
        for (int i = 0; i < int(m_candidateKeys.size()); ++i)
            m_candidateKeys[size_t(i)]->setText(candidateRowLabels()[i]);
        RefleshCHN_ABCBtns();
        break;
    case KeyBoardPlatform:
        // The platform's own input panel does not exist here.
        break;
    default:
        labelKeys(t);
        break;
    }
    placePanels();
    // BeginWrite may have hidden the panel while the user was writing.
    m_keyPanel->show();
    update();
}

void CPKeyBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The panels are outside the layout, so nothing else would move them when the size changes.
    placePanels();
}

void CPKeyBoard::BtnClicked(const QString& text, QPushButton* key)
{
    switch (g_KeyBoardType) {
    case KeyBoardHand:
        HandClicked(text);
        break;
    case KeyBoardPinyin:
        PinyinClicked(text, key);
        break;
    case KeyBoardCapitals:
    case KeyBoardSmall:
    case KeyBoardNumber:
    case KeyBoardSymbol:
        // The three labels that name a keyboard switch to it and are not typed.
        if (text == QLatin1String("AB")) {
            SetKeyBoardType(KeyBoardCapitals);
        } else if (text == QLatin1String("ab")) {
            SetKeyBoardType(KeyBoardSmall);
        } else if (text == QLatin1String(",.")) {
            SetKeyBoardType(KeyBoardSymbol);
        } else {
            QString typed = text == QLatin1String("&&") ? QStringLiteral("&") : text;
            emit SendBtnStr(typed);
        }
        break;
    default:
        break;
    }
}

void CPKeyBoard::BtnPressed(const QString& text, QPushButton* key)
{
    emit OnKeyPressed(text, key);
}

void CPKeyBoard::BtnReleased(const QString& text, QPushButton* key)
{
    emit OnKeyReleased(text, key);
}

// ---- handwriting ----

void CPKeyBoard::HandClicked(const QString& text)
{
    // The signals take a non-const reference, so they need a copy of the text.
    QString typed = text;
    if (text == QLatin1String(" ") || text == QLatin1String(","))
        emit SendSpeStr(typed);
    else if (text == QLatin1String("en"))
        QHandFrame::SetHandwritingRange(1);
    else if (text == QLatin1String("cn"))
        QHandFrame::SetHandwritingRange(0);
    else
        emit SendBtnStr(typed);
    // Runs after every tap, since the candidates belong to a character now settled. It must also
    // follow SetHandwritingRange, whose new value decides which of "en" and "cn" is enabled.
    ClearHandBtns();
}

void CPKeyBoard::ReceivedStr(QString& candidates)
{
    // A result can arrive after the user has left handwriting; writing it then would overwrite
    // another keyboard's labels.
    if (g_KeyBoardType != KeyBoardHand)
        return;
    // Each character is one candidate: a result of three fills keys 0 to 2 and blanks 3 to 9.
    for (int i = 0; i < kHandCandidates; ++i) {
        QKeyBoardBtn* key = m_keys[size_t(i)];
        key->setText(i < candidates.size() ? QString(candidates[i]) : QString());
        key->setEnabled(true);
    }
    m_keyPanel->show();
    // The top candidate is sent at once, without a tap; a candidate tapped afterwards goes out
    // through SendBtnStr instead.
    if (!candidates.isEmpty()) {
        QString first(candidates[0]);
        emit SendFirstStr(first);
    }
}

void CPKeyBoard::ClearHandBtns()
{
    if (g_KeyBoardType != KeyBoardHand)
        return;
    for (int i = 0; i < kHandCandidates; ++i) {
        m_keys[size_t(i)]->setText(QString());
        m_keys[size_t(i)]->setEnabled(false);
    }
    const bool chinese = !QHandFrame::IsHandwritingRangeChanged();
    m_keys[kHandEnKey]->setEnabled(chinese);
    m_keys[kHandCnKey]->setEnabled(!chinese);
}

void CPKeyBoard::BeginWrite()
{
    // Clears the keys off the pad to give room for writing. ReceivedStr brings them back.
    if (g_KeyBoardType == KeyBoardHand)
        m_keyPanel->hide();
}

// ---- pinyin ----

void CPKeyBoard::PinyinClicked(const QString& text, QPushButton* key)
{
    const auto candidate = std::find(m_candidateKeys.begin(), m_candidateKeys.end(), key);
    if (candidate != m_candidateKeys.end()) {
        if (candidate == m_candidateKeys.begin()) {
            TurnPage(-kCandidatesPerPage);
        } else if (candidate + 1 == m_candidateKeys.end()) {
            TurnPage(kCandidatesPerPage);
        } else if (!m_pinyinDisplay->text().isEmpty()) {
            QString chosen = text;
            CommitPinyin(chosen, false);
        }
        return;
    }
    if (key == m_keys[kPinyinSpaceKey]) {
        if (m_pinyinDisplay->text().isEmpty()) {
            QString space = text;
            emit SendSpeStr(space);
        } else {
            // Index 0 is the back arrow, so index 1 is the first candidate of the page on show,
            // which after paging is not the first of all matches.
            QString first = m_candidateKeys[1]->text();
            CommitPinyin(first, true);
        }
        return;
    }
    LetterClicked(text, key);
}

void CPKeyBoard::LetterClicked(const QString& text, QPushButton*)
{
    // The order counts: the new text yields the matches, the matches yield the joined string, and
    // the page is cut from that string.
    m_pinyinDisplay->setText(m_pinyinDisplay->text() + text);
    RefleshCHN_ABCBtns();
    JoinCandidates();
    ShowCandidatePage();
}

void CPKeyBoard::CommitPinyin(QString& text, bool first)
{
    if (first)
        emit SendFirstStr(text);
    else
        emit SendBtnStr(text);
    // Cleared only after the text is sent. With the display empty, the refresh enables the
    // possible first letters again, ready for the next syllable.
    m_matches.clear();
    m_pinyinDisplay->setText(QString());
    RefleshCHN_ABCBtns();
    JoinCandidates();
    ShowCandidatePage();
}

void CPKeyBoard::TurnPage(int step)
{
    if (m_candidateCount == 0)
        return;
    if (step > 0 && m_pageOffset >= m_candidateCount)
        return;
    if (step < 0 && m_pageOffset < kCandidatesPerPage)
        return;
    int offset = m_pageOffset + step;
    // Keeps the last page full. If a page held 10 and there were 25 candidates, stepping on from
    // 10 would give 20, which is cut to 15. With less than one page the offset becomes 0.
    if (offset > m_candidateCount - kCandidatesPerPage)
        offset = std::max(m_candidateCount - kCandidatesPerPage, 0);
    if (offset == m_pageOffset)
        return;
    m_pageOffset = offset;
    ShowCandidatePage();
}

void CPKeyBoard::RefleshCHN_ABCBtns()
{
    const QString typed = m_pinyinDisplay->text();
    // One element longer than the alphabet and zeroed, so the list ends in a zero even with all 26
    // letters in it.
    char16_t next[kLetters + 1] = {};
    if (typed.isEmpty()) {
        for (int i = 0; kInitialLetters[i]; ++i)
            next[i] = char16_t(kInitialLetters[i]);
        m_matches.clear();
    } else {
        // The display holds at most a syllable's letters (six); a longer text cannot match.
        char16_t buffer[kLetters] = {};
        // Leaves at least one zero at the end of the buffer as its terminator.
        const int length = std::min(int(typed.size()), kLetters - 1);
        for (int i = 0; i < length; ++i)
            buffer[i] = typed[i].unicode();
        MatchPinyin(buffer, &m_matches, next);
    }
    // Only letters that can continue the syllable are enabled again below. The space key at 26
    // lies outside both loops and stays usable.
    for (int i = 0; i < kLetters; ++i)
        m_keys[size_t(i)]->setEnabled(false);
    for (int i = 0; i < kLetters && next[i]; ++i) {
        // Works because the pinyin letters sit in the pool in alphabetical order: 'c' gives index
        // 2, the third key. Anything outside a to z is skipped.
        const int index = next[i] - u'a';
        if (index >= 0 && index < kLetters)
            m_keys[size_t(index)]->setEnabled(true);
    }
}

void CPKeyBoard::RefleshCHN_ResBtns()
{
    JoinCandidates();
    ShowCandidatePage();
}

void CPKeyBoard::JoinCandidates()
{
    m_candidateCount = 0;
    // New matches start again at the first page; an old offset could point past the end of a
    // shorter list.
    m_pageOffset = 0;
    m_candidates.clear();
    // Joining the groups makes paging plain index arithmetic: groups of 3 and 5 characters give 8
    // candidates, the second group starting at index 3.
    for (const char16_t* characters : m_matches)
        m_candidates += QString::fromUtf16(characters);
    m_candidateCount = int(m_candidates.size());
}

void CPKeyBoard::ShowCandidatePage()
{
    for (int i = 0; i < kCandidatesPerPage; ++i) {
        const int at = m_pageOffset + i;
        // The 1 added skips the back arrow. Places past the last candidate are blanked, so nothing
        // from the previous page remains.
        m_candidateKeys[size_t(i + 1)]->setText(at < m_candidateCount ? QString(m_candidates[at])
                                                                      : QString());
    }
}

void CPKeyBoard::OnBackSpacePinYin()
{
    QString typed = m_pinyinDisplay->text();
    // Chopping an empty text does nothing. The matches are then looked up afresh from what is
    // left, so no earlier state has to be kept.
    typed.chop(1);
    m_pinyinDisplay->setText(typed);
    RefleshCHN_ABCBtns();
    JoinCandidates();
    ShowCandidatePage();
}
