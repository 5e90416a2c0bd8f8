#pragma once

#include "kelvane_export.h"

#include <QEventLoop>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QWidget>

class FlickCharm;
class LeftElidedComboBox;
class LeftElidedLabel;
class QGridLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The touch file chooser: picks a file to import or a folder to save into on the storage card,
// never above the card's folder. Paths are native absolute paths under the device root; the user
// sees them from the device root ("/Storage Card/F"). The frame runs it in place of the current
// page (CPMainFrame::ShowFileDialog).
class KELVANE_EXPORT CPFileDialog : public QWidget
{
    Q_OBJECT

public:
    enum AcceptMode
    {
        Import = 0,
        Save = 1,
        ImportWayPoint = 2,
        TrackExport = 3
    };

    explicit CPFileDialog(QWidget* parent = nullptr);
    ~CPFileDialog() override;

    // Suffixes with their dot separated by "|" (".gpx|.csv").
    void setFilter(const QString& filter);
    // Runs the mode's local loop; true when the user accepted.
    int exec();
    QString getSelectedFile() const;
    QString getCurrentDir() const;
    void setAcceptMode(AcceptMode mode) { m_mode = mode; }
    AcceptMode acceptMode() const { return m_mode; }
    QString GetTitleBarName() const;

signals:
    void btnExecClicked();

public slots:
    void dealWithBtnExec();
    void dealWithBtnExit();
    void dealWithDirEnter(QListWidgetItem* item);
    void dealWithDirUp();
    // folder: the native folder to show (the folder box's items carry theirs).
    void dealWithDirBox(const QString& folder);
    void dealWithList(const QString& currentText);

protected:
    void runOpenMode();
    void runSaveMode();

private:
    bool isOpenMode() const;
    QString getSelectedDir() const { return m_lastEntry; }
    QString pathInside(const QString& name) const;
    bool isListedFile(const QString& name) const;
    void showListWidget(const QString& dir, const QIcon& folderIcon, const QIcon& fileIcon);
    void relist();
    void recordInDirBox();
    void dealWithDirBoxItem(int index);
    void showSaveTarget();
    void runLoop();

    LeftElidedLabel* label;
    LeftElidedComboBox* dirBox;
    QPushButton* dirUp;
    QListWidget* m_list;
    QPushButton* btnExit;
    QPushButton* btnExec;
    QGridLayout* m_layout;
    AcceptMode m_mode = Import;
    bool m_accepted = false;
    QEventLoop m_loop;
    QString m_cardDir;
    QString m_currentDir;
    QString m_lastEntry;
    QStringList m_filters;
    bool m_hasFilter = false;
    FlickCharm* m_flick;
    int m_dirHistory = 0;
};
