#pragma once

#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "kelvane_export.h"

#include <QFont>
#include <QMap>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <vector>

class FlickCharm;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// A small box over the map and the tool pages: a title line over a value line. A tap opens a
// list of the kinds of value it can show; the page fills in the texts of the chosen kind.
class KELVANE_EXPORT CPMapInfoWidget : public QWidget
{
    Q_OBJECT

public:
    // listParent receives the type list when it opens; null means the box's parent widget.
    explicit CPMapInfoWidget(QWidget* parent = nullptr, QWidget* listParent = nullptr);
    ~CPMapInfoWidget() override;

    // Replaces the list parent when one is given, then builds the type list once.
    void InfoWidgetCreate(QWidget* listParent = nullptr);

    int AddItems(enumShowInfoCtrlType type);
    int AddItems(const std::vector<infoStuct>& items);
    int AddItem(const QString& title, int type);
    int AddItem(const infoStuct& item);

    void SetTitle(const QString& title, bool fitFont = false);
    void SetValue(const QString& value, bool fitFont = false);
    QString GetTitle() const;
    QString GetValue() const;
    void SetTitleFont(const QFont& font);
    void SetValueFont(const QFont& font);
    QFont GetTitleFont() const;
    QFont GetValueFont() const;

    // These need the type list (InfoWidgetCreate).
    int GetCurrentIndex() const;
    // A row outside the list makes row 0 current.
    void setCurrentIndex(int row);
    int GetCurrentType() const;
    void setCurrentType(int type);
    int GetItemType(int row) const;
    int GetItemIndex(int type) const;
    QString GetCurrentDataString() const;
    void SetItemText(int row, const QString& text);
    void UpdateCoordText();

    // The type list; null until built.
    QListWidget* typeList() const { return m_typeList; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* valueLabel() const { return m_valueLabel; }

signals:
    // The user chose a row.
    void typeChanged(CPMapInfoWidget* box);
    // The type list opened.
    void showListView();
    // The type list closed by a tap on the box, by focus leaving or after a choice.
    void hideListView();

public slots:
    // Opens or closes the type list.
    void OnClicked();
    void Update(const QStringList& titles);
    void Update(enumShowInfoCtrlType type);
    // Shrinks the title's (or the value's) font until the text fits the label.
    void ResetFont(bool title, const QString& value);

protected slots:
    void OnTypeChanged(QListWidgetItem* item);
    void OnTypePressed(QListWidgetItem* item);
    void DelayHideListView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void buildTypeList();
    void hideList();

    QMap<int, int> m_rowTypes;
    QPushButton* m_button;
    QLabel* m_titleLabel;
    QLabel* m_valueLabel;
    QListWidget* m_typeList = nullptr;
    QStringList m_titles;
    FlickCharm* m_flickCharm;
    QTimer m_hideTimer;
    QWidget* m_listParent;
    QFont m_baseTitleFont;
    QFont m_baseValueFont;
};
