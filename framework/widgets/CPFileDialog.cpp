/*
 * Lets the user browse the storage card and pick a file to import or a folder to save into. exec()
 * blocks in a local event loop that the Cancel and action buttons end, and its result is
 * m_accepted. m_currentDir is the folder being shown: the tap, up and folder box handlers change
 * it and then call relist(), which rebuilds the list from it. In the open modes the current row
 * decides whether the action button is enabled; in the save modes only folders are listed and the
 * current folder is the answer.
 */
#include "framework/widgets/CPFileDialog.h"

#include "common/CPSystemFunc.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/FlickCharm.h"
#include "framework/widgets/LeftElidedComboBox.h"
#include "framework/widgets/LeftElidedLabel.h"
#include "platform/DevicePaths.h"
#include "platform/ShownPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const char* const kStyleSheet =
    "QWidget#CPFileDialog { border: 2px solid black; background: white; }"
    "QListWidget, QComboBox QAbstractItemView { show-decoration-selected: 1; }"
    "QComboBox QAbstractItemView::Item { min-height: 25px; }"
    "QPushButton#btnExit, QPushButton#btnExec, QPushButton { border-radius: 3px;"
    " border: 1px solid black; background: qlineargradient(x1:0, y1:1, x2:0, y2:0,"
    " stop:0 rgba(195, 195, 195, 255), stop:1 rgba(255, 255, 255, 255)); }"
    "QPushButton#btnExit:pressed, QPushButton#btnExec:pressed, QPushButton:pressed {"
    " background: qlineargradient(x1:0, y1:1, x2:0, y2:0, stop:0 rgba(247, 192, 80, 255),"
    " stop:1 rgba(252, 222, 187, 255)); }";

int scaledX(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeX() * designed);
}

int scaledY(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeY() * designed);
}

QIcon folderBoxIcon()
{
    return QIcon(QStringLiteral(":/images/folder1.png"));
}

// A folder box item shows the folder from the device root and carries its native path.
void addFolderItem(QComboBox* box, const QString& folder)
{
    box->addItem(folderBoxIcon(), platform::shownPath(folder), folder);
}

// Empty when no card path is reported. Cleaning drops a trailing slash, which would upset the
// folder comparison in dealWithDirUp.
QString cardFolder()
{
    const QString card = g_SysFunc.GetSdCardPth();
    return card.isEmpty() ? QString() : QDir::cleanPath(platform::nativePath(card));
}

} // namespace

// m_cardDir is declared before m_currentDir, so it is already set when m_currentDir copies it.
CPFileDialog::CPFileDialog(QWidget* parent)
    : QWidget(parent), label(new LeftElidedLabel(this)), dirBox(new LeftElidedComboBox(this)),
      dirUp(new QPushButton(tr("Back to parent directory"), this)), m_list(new QListWidget(this)),
      btnExit(new QPushButton(tr("Cancel"), this)), btnExec(new QPushButton(this)),
      m_layout(new QGridLayout(this)), m_cardDir(cardFolder()), m_currentDir(m_cardDir),
      m_flick(new FlickCharm(this))
{
    // The style sheet selects the dialog by this name, so its border and background depend on it.
    setObjectName(QStringLiteral("CPFileDialog"));
    setWindowFlags(Qt::FramelessWindowHint);
    // A QWidget subclass paints its style sheet background only with this attribute or its own
    // paint code.
    setAttribute(Qt::WA_StyledBackground);
    QFont family = font();
    family.setFamily(QStringLiteral("黑体"));
    setFont(family);
    setStyleSheet(QString::fromLatin1(kStyleSheet));

    label->setMaximumWidth(scaledX(225));
    dirBox->setObjectName(QStringLiteral("dirBox"));
    dirBox->setView(new QListView(dirBox));
    dirBox->view()->setTextElideMode(Qt::ElideLeft);
    dirBox->setMinimumSize(scaledX(180), scaledY(25));
    dirUp->setObjectName(QStringLiteral("dirUp"));
    dirUp->setMinimumSize(scaledX(225), scaledY(28));
    QFont upFont = dirUp->font();
    upFont.setPointSize(12);
    upFont.setBold(false);
    dirUp->setFont(upFont);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExec->setObjectName(QStringLiteral("btnExec"));
    for (QPushButton* button : {btnExit, btnExec}) {
        button->setFixedSize(scaledX(76), scaledY(37));
        QFont buttonFont = button->font();
        buttonFont.setPointSize(16);
        button->setFont(buttonFont);
    }

    m_layout->addWidget(dirBox, 0, 0, 1, 6);
    m_layout->addWidget(dirUp, 1, 0, 1, 6);
    m_layout->addWidget(m_list, 2, 0, 5, 6);
    m_layout->addWidget(label, 7, 0, 1, 6);
    m_layout->addWidget(btnExit, 8, 0, 2, 2, Qt::AlignBottom);
    m_layout->addWidget(btnExec, 8, 4, 2, 2, Qt::AlignBottom);
    m_layout->setSpacing(2);
    m_layout->setContentsMargins(3, 3, 3, 3);
    m_flick->activateOn(m_list);

    connect(btnExit, &QPushButton::clicked, this, &CPFileDialog::dealWithBtnExit);
    connect(btnExec, &QPushButton::clicked, this, &CPFileDialog::dealWithBtnExec);
    connect(dirUp, &QPushButton::clicked, this, &CPFileDialog::dealWithDirUp);
    connect(dirBox, &QComboBox::currentIndexChanged, this, &CPFileDialog::dealWithDirBoxItem);
    connect(m_list, &QListWidget::itemClicked, this, &CPFileDialog::dealWithDirEnter);
    {
        // The first item becomes current on insertion; unblocked, that signal would run
        // dealWithDirBoxItem and list the folder before a mode is set.
        const QSignalBlocker quiet(dirBox);
        addFolderItem(dirBox, m_cardDir);
    }
}

CPFileDialog::~CPFileDialog()
{
    m_list->clear();
    const QSignalBlocker quiet(dirBox);
    dirBox->clear();
}

void CPFileDialog::setFilter(const QString& filter)
{
    // ".gpx|.csv" becomes two entries that keep their dots. An empty filter still sets
    // m_hasFilter, and then no file is listed.
    m_filters = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    m_hasFilter = true;
}

int CPFileDialog::exec()
{
    switch (m_mode) {
    case Import:
    case ImportWayPoint:
        runOpenMode();
        break;
    case Save:
    case TrackExport:
        runSaveMode();
        break;
    }
    return m_accepted ? 1 : 0;
}

QString CPFileDialog::getSelectedFile() const
{
    const QListWidgetItem* current = m_list->currentItem();
    return current ? pathInside(current->text()) : QString();
}

QString CPFileDialog::getCurrentDir() const
{
    return m_currentDir;
}

QString CPFileDialog::GetTitleBarName() const
{
    switch (m_mode) {
    case Import:
        return tr("Import");
    case Save:
        return tr("Save");
    case ImportWayPoint:
        return tr("Import WayPoint");
    case TrackExport:
        return tr("Track Export");
    }
    return QString();
}

bool CPFileDialog::isOpenMode() const
{
    return m_mode == Import || m_mode == ImportWayPoint;
}

QString CPFileDialog::pathInside(const QString& name) const
{
    // The root already ends in a slash; adding another would give "//name".
    if (m_currentDir == QLatin1String("/"))
        return m_currentDir + name;
    return m_currentDir + QLatin1Char('/') + name;
}

bool CPFileDialog::isListedFile(const QString& name) const
{
    if (!m_hasFilter)
        return true;
    // Only the last suffix counts, so "a.tar.gz" is tested as ".gz"; case is ignored, so "A.GPX"
    // passes ".gpx".
    const QString suffix = QLatin1Char('.') + QFileInfo(name).suffix();
    return m_filters.contains(suffix, Qt::CaseInsensitive);
}

void CPFileDialog::showListWidget(const QString& dir, const QIcon& folderIcon,
                                  const QIcon& fileIcon)
{
    if (!QFileInfo(dir).isDir())
        return; // a pulled card keeps the old list
    m_list->clear();
    // "." and ".." are never listed: tapping ".." would leave the card behind the up button.
    const QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        // pathInside() builds on m_currentDir, not on dir, so both must name the same folder, as
        // they do when relist() calls.
        const QFileInfo entry(pathInside(name));
        QListWidgetItem* item = nullptr;
        // Folders show in every mode, files only in the open modes when the filter admits them.
        // Passing m_list appends the item and gives the list ownership.
        if (entry.isDir())
            item = new QListWidgetItem(folderIcon, name, m_list);
        else if (isOpenMode() && isListedFile(name))
            item = new QListWidgetItem(fileIcon, name, m_list);
        if (item)
            item->setSizeHint(QSize(0, scaledY(30))); // width 0: valid, and as wide as the list
    }
    // clear() left no current row, so this fires currentTextChanged, and once that is connected
    // dealWithList sets the action button to match the first entry.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    m_list->update();
}

void CPFileDialog::relist()
{
    showListWidget(m_currentDir, QIcon(QStringLiteral(":/images/folder2.png")),
                   QIcon(QStringLiteral(":/images/file1.png")));
}

void CPFileDialog::showSaveTarget()
{
    label->setElidedText(tr("Save As:"), platform::shownPath(m_currentDir));
}

void CPFileDialog::runLoop()
{
    show();
    m_loop.exec(QEventLoop::DialogExec);
}

void CPFileDialog::runOpenMode()
{
    btnExec->setEnabled(false);
    btnExec->setText(tr("Import"));
    if (m_hasFilter) {
        QStringList shown;
        // Filters .gpx and .csv are shown as (*.gpx|*.csv).
        for (const QString& filter : std::as_const(m_filters))
            shown << QLatin1Char('*') + filter;
        label->setElidedText(tr("Support Format:") + QLatin1Char('(') +
                                 shown.join(QLatin1Char('|')) + QLatin1Char(')'),
                             QString());
    } else {
        label->setElidedText(tr("Support All Format!"), QString());
    }
    relist();
    // On the first run the listing above came before currentTextChanged was connected, so the
    // button is set here.
    const QListWidgetItem* first = m_list->currentItem();
    if (first && QFileInfo(pathInside(first->text())).isFile())
        btnExec->setEnabled(true);
    // UniqueConnection keeps a second exec() from connecting the slot twice.
    connect(m_list, &QListWidget::currentTextChanged, this, &CPFileDialog::dealWithList,
            Qt::UniqueConnection);
    runLoop();
}

// The action button's enabled state is left alone, because saving needs the current folder and no
// selected row.
void CPFileDialog::runSaveMode()
{
    showSaveTarget();
    relist();
    btnExec->setText(tr("Save"));
    runLoop();
}

// Keeps the box at the card folder plus the folder recorded last. The first call leaves card and A
// with m_dirHistory at 1; the second adds B, raises it to 2, removes A at index 1 and drops back
// to 1. Signals stay blocked because an index change would otherwise list the folder again.
void CPFileDialog::recordInDirBox()
{
    {
        const QSignalBlocker quiet(dirBox);
        addFolderItem(dirBox, m_currentDir);
        ++m_dirHistory;
        dirBox->setCurrentIndex(dirBox->count() - 1);
        if (m_dirHistory >= 2) {
            dirBox->removeItem(dirBox->count() - 2);
            --m_dirHistory;
        }
    }
    dirBox->update();
}

void CPFileDialog::dealWithDirEnter(QListWidgetItem* item)
{
    if (!item)
        return;
    m_list->setCurrentItem(item);
    m_list->repaint();
    // relist() deletes the list's items, this one included, so its text is read beforehand.
    m_lastEntry = item->text();
    const QString path = pathInside(item->text());
    if (QFileInfo(path).isFile())
        return;
    m_currentDir = QDir::cleanPath(path);
    relist();
    recordInDirBox();
    if (!isOpenMode())
        showSaveTarget();
}

void CPFileDialog::dealWithDirUp()
{
    // The card's folder is the ceiling for going up.
    if (m_currentDir.compare(m_cardDir, Qt::CaseInsensitive) == 0)
        return;
    // For a folder path without a trailing slash, absolutePath() is its parent: "/card/F/G" gives
    // "/card/F".
    m_currentDir = QFileInfo(m_currentDir).absolutePath();
    relist();
    recordInDirBox();
    if (!isOpenMode())
        showSaveTarget();
}

void CPFileDialog::dealWithDirBoxItem(int index)
{
    // The index is -1 when the box has no current item.
    if (index >= 0)
        dealWithDirBox(dirBox->itemData(index).toString());
}

// Picking from the box does not call recordInDirBox(), so the box keeps its items.
void CPFileDialog::dealWithDirBox(const QString& folder)
{
    m_currentDir = folder;
    relist();
    if (!isOpenMode()) {
        showSaveTarget();
        return;
    }
    const QListWidgetItem* current = m_list->currentItem();
    if (current && QFileInfo(pathInside(current->text())).isFile())
        btnExec->setEnabled(true);
}

void CPFileDialog::dealWithList(const QString& currentText)
{
    if (!isOpenMode())
        return;
    // The text is empty when no row is current, as after the list is cleared.
    btnExec->setEnabled(!currentText.isEmpty() && QFileInfo(pathInside(currentText)).isFile());
}

void CPFileDialog::dealWithBtnExec()
{
    if (isOpenMode()) {
        const QListWidgetItem* current = m_list->currentItem();
        // Checked again at the press, since the file may have gone after it was listed.
        if (!current || !QFileInfo(pathInside(current->text())).isFile())
            return;
    }
    // Set before the loop ends, since exec() reads it once the loop has returned.
    m_accepted = true;
    m_loop.exit();
}

void CPFileDialog::dealWithBtnExit()
{
    m_accepted = false;
    m_loop.exit();
}
