/*
 * Gives every page default hooks, a title text and access to the frame's document. All hooks but
 * one are empty, so a page overrides just those it needs; slotBeforeShow writes the page's title
 * into the title bar. Whatever reaches the frame goes through g_MainFrm and does nothing, or gives
 * null, while there is no frame.
 */
#include "framework/core/CPFormBase.h"

#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPTitleBar.h"

#include <QComboBox>
#include <QFile>

CPFormBase::CPFormBase(QWidget* parent) : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
}

CPFormBase::~CPFormBase() = default;

QString CPFormBase::GetTitleName()
{
    return tr("");
}

void CPFormBase::UpdateTitleBarPageName()
{
    CPTitleBar* bar = g_MainFrm ? g_MainFrm->GetTitlebar() : nullptr;
    if (!bar)
        return;
    CPTitleItem* capture = bar->GetTitleItem(QStringLiteral("capture"));
    if (!capture)
        return;
    capture->setShownString(GetTitleName());
    bar->update();
}

void CPFormBase::slotBeforeShow()
{
    UpdateTitleBarPageName();
}

void CPFormBase::slotFinishShow() {}

void CPFormBase::slotBeforeHide() {}

void CPFormBase::slotFinishHide() {}

void CPFormBase::slotWindowActiveStateChange(bool) {}

void CPFormBase::SaveFormImage() {}

CPDocument* CPFormBase::GetDoc() const
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

void CPFormBase::setFormStyleSheet(const QString& path)
{
    QFile file(path);
    QString sheet;
    if (file.open(QIODevice::ReadOnly))
        sheet = QString::fromLatin1(file.readAll());
    setStyleSheet(sheet);
}

// The hint is stored per row in the box's model, so rows added later do not have it: call this
// again after refilling the box.
void CPFormBase::ReSetComboxItemHeight(int height, QComboBox* combo)
{
    if (!combo || height < 1)
        return;
    QAbstractItemModel* model = combo->model();
    for (int row = 0; row < model->rowCount(); ++row)
        model->setData(model->index(row, 0), QSize(100, height), Qt::SizeHintRole);
}

bool CPFormBase::saveToImage(const QString&)
{
    return false;
}

float CPFormBase::GetResizeX() const
{
    return frameGlobal::GetResizeX();
}

float CPFormBase::GetResizeY() const
{
    return frameGlobal::GetResizeY();
}

void CPFormBase::CloseInput() {}

void CPFormBase::showEvent(QShowEvent*) {}

void CPFormBase::hideEvent(QHideEvent*) {}
