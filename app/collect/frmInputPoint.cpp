/*
 * Shows a point editor and passes the edited point on. Before each showing the inherited format,
 * coordinate type and point are copied into the editor widget; on OK the editor stores its input,
 * the point is read back and emitted, and the page goes back. Cancel goes back without reading the
 * editor, so m_pt keeps its earlier value.
 */
#include "app/collect/frmInputPoint.h"

#include "common/CPSound.h"
#include "common/Globe.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/WidgetPointInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* barButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(16);
    button->setFont(font);
    button->setMinimumSize(78, 37);
    return button;
}

} // namespace

frmInputPoint::frmInputPoint(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmInputPointClass"));
    auto* grid = new QGridLayout(this);
    grid->setSpacing(3);
    grid->setContentsMargins(3, 3, 3, 3);
    auto* group = new QGroupBox(this);
    auto* column = new QVBoxLayout(group);
    column->setSpacing(3);
    column->setContentsMargins(3, 3, 3, 3);
    m_ptInput = new WidgetPointInput(group);
    m_ptInput->setObjectName(QStringLiteral("ptInput"));
    column->addWidget(m_ptInput);
    grid->addWidget(group, 0, 0);
    grid->setRowStretch(0, 5);
    grid->addItem(new QSpacerItem(20, 38, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    auto* bar = new QHBoxLayout;
    m_returnBtn = barButton(QStringLiteral("returnpushBtn"), tr("Cancel"), this);
    m_returnBtn->setIconSize(QSize(81, 37));
    m_menuBtn = barButton(QStringLiteral("menupushBtn"), QString(), this);
    // Disabled, without text or handler: it only holds the middle third of the bar.
    m_menuBtn->setEnabled(false);
    m_saveBtn = barButton(QStringLiteral("savepushBtn"), tr("OK"), this);
    bar->addWidget(m_returnBtn, 1);
    bar->addWidget(m_menuBtn, 1);
    bar->addWidget(m_saveBtn, 1);
    grid->addLayout(bar, 2, 0);

    setFormStyleSheet(QStringLiteral(":/STYLE/PtInput.qss"));
    connect(m_returnBtn, &QPushButton::clicked, this, &frmInputPoint::OnBackClicked);
    connect(m_saveBtn, &QPushButton::clicked, this, &frmInputPoint::OnOKBtnClicked);
}

frmInputPoint::~frmInputPoint() = default;

QString frmInputPoint::GetTitleName()
{
    return tr("Input Point");
}

void frmInputPoint::slotBeforeShow()
{
    // The editor needs all three values before initView, which builds its view from them.
    m_ptInput->m_poiFormat = m_poiFormat;
    m_ptInput->m_coordType = m_coordType;
    m_ptInput->m_point = m_pt;
    m_ptInput->initView();
    ResizeForm();
    UpdateTitleBarPageName();
}

void frmInputPoint::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    m_ptInput->resizeEx();
    // On a 320x240 screen the buttons keep the minimum size from barButton and share the row by
    // stretch. Elsewhere they get a fixed scaled size: factors of 2 give 156 by 74.
    if (!Globe::IsScreen320240()) {
        for (QPushButton* button : {m_returnBtn, m_menuBtn, m_saveBtn})
            button->setFixedSize(int(78 * rx), int(37 * ry));
    }
}

void frmInputPoint::OnBackClicked()
{
    CPSound::Beep();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void frmInputPoint::OnOKBtnClicked()
{
    CPSound::Beep();
    // saveData must run before m_point is read, or the point from before the typing would be sent.
    m_ptInput->saveData();
    m_pt = m_ptInput->m_point;
    // Emitted before GoBack, so a directly connected opener has the point before the page changes.
    // It receives a reference to m_pt itself, not a copy.
    emit completed(m_pt);
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}
