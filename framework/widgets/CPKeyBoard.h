#pragma once

#include "kelvane_export.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <vector>

class QHandFrame;
class QKeyBoardBtn;
class QPushButton;

// The keyboard inside the input page: up to 42 keys in rows of seven, laid out for the current
// keyboard type, with the pinyin and candidate rows of the pinyin keyboard and the writing
// frame of the handwriting keyboard. Key presses leave as strings through three signals.
class KELVANE_EXPORT CPKeyBoard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kKeyCount = 42;
    static constexpr int kColumns = 7;
    static constexpr int kNumberColumns = 4;
    static constexpr int kCandidatesPerPage = 6;

    explicit CPKeyBoard(QWidget* parent = nullptr);
    ~CPKeyBoard() override;

    // Makes type current, lays the keys out for it and emits InputMethodHasChanged().
    void SetKeyBoardType(int type);
    void UpdateKeyBoard();

    // For tests and the input page: the widgets of the layout.
    QKeyBoardBtn* Key(int index) const { return m_keys[index]; }
    QKeyBoardBtn* CandidateKey(int index) const { return m_candidateKeys[index]; }
    QKeyBoardBtn* PinyinDisplay() const { return m_pinyinDisplay; }
    QKeyBoardBtn* PinyinBackspace() const { return m_pinyinBackspace; }
    QWidget* KeyPanel() const { return m_keyPanel; }
    QWidget* CandidateRow() const { return m_candidateRow; }
    QWidget* PinyinRow() const { return m_pinyinRow; }
    // The writing pad, made on first use.
    QHandFrame* HandFrame();
    int CandidateCount() const { return m_candidateCount; }
    int PageOffset() const { return m_pageOffset; }
    // Number of keys and rows of a keyboard type.
    static int KeysOfType(int type);
    static int RowsOfType(int type);
    // Index of the key that carries a type's label-th label.
    static int KeySlot(int type, int label);

signals:
    void SendBtnStr(QString& text);
    void SendFirstStr(QString& text);
    void SendSpeStr(QString& text);
    void OnKeyPressed(const QString& text, QPushButton* key);
    void OnKeyReleased(const QString& text, QPushButton* key);
    void InputMethodHasChanged();

public slots:
    // Handwriting candidates of one character.
    void ReceivedStr(QString& candidates);
    void BtnClicked(const QString& text, QPushButton* key);
    void BtnPressed(const QString& text, QPushButton* key);
    void BtnReleased(const QString& text, QPushButton* key);
    void ClearHandBtns();
    void RefleshCHN_ABCBtns();
    void RefleshCHN_ResBtns();
    void BeginWrite();
    void OnBackSpacePinYin();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitKeys();
    QKeyBoardBtn* makeKey(const QString& text, int height);
    void placePanels();
    void labelKeys(int type);
    void HandClicked(const QString& text);
    void PinyinClicked(const QString& text, QPushButton* key);
    void LetterClicked(const QString& text, QPushButton* key);
    void JoinCandidates();
    void ShowCandidatePage();
    void TurnPage(int step);
    void CommitPinyin(QString& text, bool first);

    QWidget* m_keyPanel = nullptr;
    QWidget* m_candidateRow = nullptr;
    QWidget* m_pinyinRow = nullptr;
    QKeyBoardBtn* m_pinyinDisplay = nullptr;
    QKeyBoardBtn* m_pinyinBackspace = nullptr;
    QHandFrame* m_handFrame = nullptr;
    std::vector<QKeyBoardBtn*> m_candidateKeys;
    QList<const char16_t*> m_matches;
    int m_candidateCount = 0;
    int m_pageOffset = 0;
    QString m_candidates;
    int m_rows = 6;
    std::vector<QKeyBoardBtn*> m_keys;
};
