/*
 * Shows an export's rate and, once it is cancelled, removes the folder the export made. The button
 * goes by m_state: while running it emits SaveCanceled, which locks the button through
 * ReceviedCanceled; startDelete then removes the folder, and endDelete leads to CancelOk, which
 * turns the button into a closing one. Success, failure and cancellation all end in the closing
 * state, and closeBox takes the box down. SetExportTarget has to run before the export writes, for
 * its list of names decides what folderToDelete may return.
 */
#include "framework/widgets/CPProgressDialog.h"

#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kRunning = -1;
constexpr int kClosing = 1;

int scaledX(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeX() * designed);
}

int scaledY(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeY() * designed);
}

// Gives an empty sheet when the resource cannot be opened; the box then keeps its plain look.
QString readStyleSheet()
{
    QFile file(QStringLiteral(":/STYLE/ProgressDialog.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// A canonical path has its links resolved and is empty for a path that does not exist, which the
// callers treat as no folder.
QString canonicalFolder(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

} // namespace

CPProgressDialog::CPProgressDialog(const QString& name, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(tr("Export ") + name + QStringLiteral("..."))),
      m_button(new QPushButton(tr("Cancel"))), m_bar(new QProgressBar), m_main(new QGroupBox(this)),
      m_name(name)
{
    setObjectName(QStringLiteral("CPProgressDialog"));
    m_main->setObjectName(QStringLiteral("main"));
    m_label->setMinimumHeight(scaledY(30));
    m_label->setMaximumWidth(scaledX(200));
    m_button->setMinimumHeight(scaledY(30));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setAlignment(Qt::AlignHCenter);

    auto* grid = new QGridLayout(m_main);
    grid->addWidget(m_label, 0, 0, 1, 3);
    grid->addWidget(m_bar, 1, 0, 1, 3);
    grid->addWidget(m_button, 2, 1, 1, 1);
    grid->setSpacing(6);
    grid->setVerticalSpacing(11);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_main);

    resize(scaledX(210), scaledY(133));
    QFont family = font();
    family.setFamily(QStringLiteral("黑体"));
    setFont(family);
    setAutoFillBackground(true);
    // A plain widget paints its style-sheet background only when asked to.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(readStyleSheet());

    // The dialog listens to its own signals, so emitting one is enough to change the label and the
    // button.
    connect(m_button, &QPushButton::clicked, this, &CPProgressDialog::buttonClicked);
    connect(this, &CPProgressDialog::SaveCanceled, this, &CPProgressDialog::ReceviedCanceled);
    connect(this, &CPProgressDialog::SaveCompleted, this, &CPProgressDialog::ReceviedComplete);
    connect(this, &CPProgressDialog::endDelete, this, &CPProgressDialog::CancelOk);
}

CPProgressDialog::~CPProgressDialog() = default;

void CPProgressDialog::SetLabelText(const QString& text)
{
    m_label->setText(text);
}

void CPProgressDialog::SetProgressValue(int value)
{
    m_bar->setValue(value);
}

// Returns at once, unlike QDialog::exec(): the box is shown and placed by the primary screen's
// free area.
void CPProgressDialog::exec()
{
    show();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void CPProgressDialog::SetExportTarget(const QString& targetFolder)
{
    m_target = canonicalFolder(targetFolder);
    m_targetEntries.clear();
    m_targetKnown = !m_target.isEmpty();
    if (!m_targetKnown)
        return;
    // Hidden and system entries are listed too, since a name missing here would later pass for one
    // the export made.
    const QStringList names = QDir(m_target).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    m_targetEntries = QSet<QString>(names.begin(), names.end());
}

void CPProgressDialog::SetExportFolder(const QString& createdFolder)
{
    m_created = createdFolder;
}

QString CPProgressDialog::folderToDelete() const
{
    if (!m_targetKnown || m_created.isEmpty())
        return QString();
    const QFileInfo created(QDir::cleanPath(m_created));
    const QString name = created.fileName();
    // Only a direct child of the target that the export made: never "", ".", "..", a hidden
    // name (the base name of ".x" is empty), the target itself or anything that was there.
    if (!created.isAbsolute() || !platform::isSafeFileName(name) ||
        name.startsWith(QLatin1Char('.')) || m_targetEntries.contains(name))
        return QString();
    // The parents are compared in canonical form, so another spelling of the target or a link to
    // it still matches.
    if (canonicalFolder(created.absolutePath()) != m_target)
        return QString();
    // exists() follows a link and is false when the link's target is gone; isSymLink() keeps such
    // a link removable.
    if (!created.exists() && !created.isSymLink())
        return QString();
    return m_target + QLatin1Char('/') + name;
}

void CPProgressDialog::deleteDirectory(const QFileInfo& entry)
{
    // Links are tested first because isDir() follows them: a link to a folder would otherwise have
    // that folder's contents deleted.
    if (entry.isSymLink() || entry.isFile()) {
        QFile::remove(entry.absoluteFilePath());
        return;
    }
    if (!entry.isDir())
        return;
    const QString folder = entry.absoluteFilePath();
    const QFileInfoList children = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& child : children)
        deleteDirectory(child);
    // rmdir() takes only an empty folder, so the children go first; if one of them could not be
    // removed, the folder stays too.
    QDir(entry.absolutePath()).rmdir(entry.fileName());
}

void CPProgressDialog::ReceviedSaveRate(int rate)
{
    SetProgressValue(rate);
    if (rate < 100)
        m_state = kRunning;
}

void CPProgressDialog::buttonClicked()
{
    if (m_state == kClosing)
        closeBox();
    else
        emit SaveCanceled();
}

void CPProgressDialog::ReceviedComplete()
{
    SetProgressValue(100);
    m_state = kClosing;
    m_label->setText(tr("Export Sucessed"));
    m_button->setText(tr("Close"));
    closeBox();
}

void CPProgressDialog::ReceviedFailed(const QString& message)
{
    m_state = kClosing;
    m_label->setWordWrap(true);
    m_label->setText(message);
    // What failed may run over several lines: the box grows downwards to show them all.
    const QRect text = m_label->fontMetrics().boundingRect(
        QRect(0, 0, m_label->contentsRect().width(), height() * 4), Qt::TextWordWrap, message);
    // One line more than the text: the grid's spacing takes its share of what the box gains.
    const int extra =
        text.height() + m_label->fontMetrics().lineSpacing() - m_label->contentsRect().height();
    // With a text 60 high, a line spacing of 20 and a label 30 high inside, extra is 50; a text
    // that already fits leaves the box as it is.
    if (extra > 0) {
        m_label->setMinimumHeight(m_label->height() + extra);
        resize(width(), height() + extra);
    }
    // A cancellation under way may have disabled it.
    m_button->setEnabled(true);
    m_button->setText(tr("Close"));
}

void CPProgressDialog::ReceviedCanceled()
{
    m_button->setEnabled(false);
    m_label->setText(tr("Canceling..."));
}

void CPProgressDialog::CancelOk()
{
    SetProgressValue(0);
    m_button->setEnabled(true);
    m_button->setText(tr("Close"));
    m_label->setText(tr("Canceled"));
    m_state = kClosing;
}

void CPProgressDialog::startDelete()
{
    const QString folder = folderToDelete();
    if (!folder.isEmpty())
        platform::removeUnder(m_target, folder);
    else
        qWarning() << "CPProgressDialog: nothing of this export to remove";
    // Sent even when nothing was removed, because CancelOk has to free the button again.
    emit endDelete();
}

void CPProgressDialog::closeBox()
{
    emit dialogExit();
    if (g_MainFrm)
        g_MainFrm->hideProgressBox(this);
    else
        setParent(nullptr);
    hide();
    // Deferred because the call may come from the button's own click, and the button is a child of
    // this box.
    deleteLater();
}
