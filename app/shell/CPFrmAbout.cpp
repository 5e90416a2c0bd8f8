/*
 * Builds a plain text page once, in its constructor, and turns a mouse press that reaches the page
 * into a step back through g_MainFrm. The texts are set a single time, so a page that already
 * stands keeps them.
 */
#include "app/shell/CPFrmAbout.h"

#include "framework/core/CPMainFrame.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The label belongs to parent, so nothing here deletes it. Word wrap lets the long notice run over
// several lines.
QLabel* label(QWidget* parent, const QString& name, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->setAlignment(align);
    label->setWordWrap(true);
    return label;
}

} // namespace

CPFrmAbout::CPFrmAbout(QWidget* parent)
    : CPFormBase(parent),
      m_appName(label(this, QStringLiteral("appNameLabel"), Qt::AlignLeft | Qt::AlignVCenter)),
      m_version(label(this, QStringLiteral("verLabel"), Qt::AlignLeft | Qt::AlignTop)),
      m_notice(label(this, QStringLiteral("noticeLabel"), Qt::AlignLeft | Qt::AlignTop))
{
    setObjectName(QStringLiteral("CPFrmAbout"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(5);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addItem(new QSpacerItem(15, 40, QSizePolicy::Minimum, QSizePolicy::Fixed));
    layout->addWidget(m_appName);
    layout->addWidget(m_version);
    layout->addWidget(m_notice);
    // Takes the spare height, which holds the three labels at the top and pushes the hint to the
    // bottom.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The page has no button: the tap anywhere that leaves it is said.
    auto* hint = label(this, QStringLiteral("backHintLabel"), Qt::AlignCenter);
    hint->setText(tr("Tap anywhere to go back"));
    layout->addWidget(hint);

    m_appName->setText(QStringLiteral("Sondrix"));
    // Read once, here: the application's version has to be set before the page is built.
    m_version->setText(tr("Version ") + QCoreApplication::applicationVersion());
    m_notice->setText(
        tr("Map font: WenQuanYi Bitmap Song (GPL-2.0 with font exception). Handwriting: "
           "Make Me a Hanzi strokes (Arphic PL), Hershey fonts. Pinyin: Unicode Unihan "
           "(Unicode licence)."));
}

CPFrmAbout::~CPFrmAbout() = default;

// A QLabel with plain text ignores the press, so a tap on a label also ends here.
void CPFrmAbout::mousePressEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    g_MainFrm->GoBack(true);
}
