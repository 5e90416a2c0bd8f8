/*
 * Turns stored style texts, durations, times and ids into what the data pages show, and builds the
 * top block and button bar they share. A style text is split and checked as numbers, then mapped
 * to a style struct, which the apply functions hand to a sample widget. The last two functions
 * work through the main frame and do nothing without one: one leaves a page whose object could not
 * be read, the other sends the map to a rectangle.
 */
#include "app/projects/DataPageKit.h"

#include "app/projects/ProjectPageKit.h"
#include "app/shell/CPMapPage.h"
#include "common/Globe.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPSwitchViewMsg.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPRenderArea.h"
#include "projectdb/CPProject.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QVector>

#include <algorithm>

namespace datapages {

namespace {

// Reads at least `count` decimal fields of a style text.
bool styleFields(const QString& text, int count, QVector<qint64>& fields)
{
    // Empty parts are kept, so "255;;2" has three fields and is refused at the second, which is no
    // number. Fields beyond count are ignored: "255;1;2;9" still reads as a line style.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() < count)
        return false;
    fields.clear();
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const qint64 value = parts.at(i).trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        fields.append(value);
    }
    return true;
}

// Value 6, Qt's custom dash, needs a dash pattern that the text does not carry, so it lies outside
// the range too.
Qt::PenStyle penStyleOf(qint64 value)
{
    // Only the styles a pen can draw; anything else draws solid.
    return value >= Qt::NoPen && value <= Qt::DashDotDotLine ? static_cast<Qt::PenStyle>(value)
                                                             : Qt::SolidLine;
}

int penWidthOf(qint64 value)
{
    // Clamped while still 64 bits wide: 4294967297 becomes 65535, where narrowing first would give
    // 1.
    return static_cast<int>(std::clamp<qint64>(value, 0, 0xFFFF));
}

} // namespace

QString durationText(qint64 seconds)
{
    // For 3725 s: minutes is 62 and hours 1, so the text takes 62 - 60 = 2 minutes and 3725 - 3720
    // = 5 seconds, giving "01:02:05".
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    return QString::asprintf("%02lld:%02lld:%02lld", hours, minutes - 60 * hours,
                             seconds - 60 * minutes);
}

QString createTimeText(const QDateTime& utc)
{
    if (!utc.isValid())
        return QString();
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool parseLineStyle(const QString& text, LineStyle& style)
{
    QVector<qint64> fields;
    // The fields are all read before the style is touched, so on false the caller's style keeps
    // its old values.
    if (!styleFields(text, 3, fields))
        return false;
    // The cast keeps the low 32 bits, so a colour word written as a negative number still works:
    // -1 becomes 0xFFFFFFFF.
    style.penColor = Globe::RGBToQColor(static_cast<uint32_t>(fields[0]));
    style.penStyle = penStyleOf(fields[1]);
    style.penWidth = penWidthOf(fields[2]);
    return true;
}

bool parseAreaStyle(const QString& text, AreaStyle& style)
{
    // Fill colour, fill value (unused here), outline colour, outline style, outline width.
    QVector<qint64> fields;
    // The unused second field must still be a number: "255;x;0;1;2" is refused.
    if (!styleFields(text, 5, fields))
        return false;
    style.fillColor = Globe::RGBToQColor(static_cast<uint32_t>(fields[0]));
    style.outline.penColor = Globe::RGBToQColor(static_cast<uint32_t>(fields[2]));
    style.outline.penStyle = penStyleOf(fields[3]);
    style.outline.penWidth = penWidthOf(fields[4]);
    return true;
}

bool parsePointSymbol(const QString& text, int& symbol)
{
    bool ok = false;
    // A text that is no number sets symbol to 0, so the result has to be checked before symbol is
    // used.
    symbol = text.trimmed().toInt(&ok);
    return ok;
}

void applyLineStyle(CPRenderArea& sample, const LineStyle& style)
{
    sample.setPenColor(style.penColor);
    sample.setPenStyle(style.penStyle);
    sample.setPenWidth(style.penWidth);
}

void applyAreaStyle(CPRenderArea& sample, const AreaStyle& style)
{
    applyLineStyle(sample, style.outline);
    sample.setFillColor(style.fillColor);
}

void updatePhotoButton(QPushButton& button, CPProject* project, int dataId)
{
    // Without a project the object counts as having no photo and the button shows the camera.
    const bool hasPhoto = project && project->GetAttachmentCount(dataId, false) > 0;
    button.setIcon(QIcon(hasPhoto ? QStringLiteral(":/images/giscollect/picture.png")
                                  : QStringLiteral(":/images/giscollect/camera.png")));
}

QString featureTypeName(CPProject* project, int featureTypeId)
{
    QString name;
    // Cleared after a failed lookup, so nothing the call may have left in name reaches the page.
    if (project && !project->GetLibMgr().GetFeatureNameById(featureTypeId, name))
        name.clear();
    return name;
}

namespace {

QLabel* captionLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    projects::fixScaled(label, 43, 25);
    return label;
}

QHBoxLayout* fieldRow(QLabel* caption, QWidget* field)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption);
    row->addWidget(field);
    return row;
}

} // namespace

TopBlock buildTopBlock(QWidget* parent, QWidget* styleBox)
{
    // The widgets made here become children of the group box, which deletes them; the block only
    // carries pointers and owns nothing.
    TopBlock block;
    block.box = new QGroupBox(parent);
    block.box->setObjectName(QStringLiteral("upgroupBox"));
    block.box->setMinimumHeight(projects::scaledY(65));
    block.nameEdit = new CPMyLineEdit(block.box);
    block.nameEdit->setObjectName(QStringLiteral("namelineEdit"));
    block.nameEdit->setMaxLength(51);
    projects::fixScaledHeight(block.nameEdit, 25);
    block.typeEdit = new QLineEdit(block.box);
    block.typeEdit->setObjectName(QStringLiteral("typeLineEdit"));
    block.typeEdit->setReadOnly(true);
    projects::fixScaledHeight(block.typeEdit, 25);
    // Tab goes from the type to the name, the reverse of their order on the screen.
    QWidget::setTabOrder(block.typeEdit, block.nameEdit);
    for (QWidget* edit :
         {static_cast<QWidget*>(block.nameEdit), static_cast<QWidget*>(block.typeEdit)}) {
        QFont font = edit->font();
        font.setPointSize(11);
        edit->setFont(font);
    }
    block.photoButton = new QPushButton(block.box);
    block.photoButton->setObjectName(QStringLiteral("photoBtn"));
    block.photoButton->setFlat(true);
    projects::fixScaled(block.photoButton, 28, 28);
    // Has to follow the fixed size, because the icon size is copied from the button's current
    // size.
    block.photoButton->setIconSize(block.photoButton->size());
    // The caller's widget, which must not be null, moves into the group box and is deleted with it
    // from here on.
    styleBox->setParent(block.box);
    projects::fixScaled(styleBox, 28, 28);

    auto* divider = new QWidget(block.box);
    divider->setObjectName(QStringLiteral("upLinearWidget"));
    divider->setFixedHeight(1);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    rows->addLayout(
        fieldRow(captionLabel(QStringLiteral("nameLabel"),
                              QCoreApplication::translate("DataPageKit", "名称:"), block.box),
                 block.nameEdit));
    rows->addWidget(divider);
    rows->addLayout(
        fieldRow(captionLabel(QStringLiteral("typeLabel"),
                              QCoreApplication::translate("DataPageKit", "类型:"), block.box),
                 block.typeEdit));
    auto* grid = new QGridLayout(block.box);
    grid->setSpacing(2);
    grid->setContentsMargins(3, 1, 6, 1);
    // The name and type rows span both grid rows, so the photo button and the style box can stand
    // one above the other beside them.
    grid->addLayout(rows, 0, 0, 2, 1);
    grid->addWidget(block.photoButton, 0, 1);
    grid->addWidget(styleBox, 1, 1);
    return block;
}

ButtonBar buildButtonBar(QWidget* parent)
{
    // No signals are connected here, and the menu button starts without a caption; both are left
    // to the user of the returned pointers.
    ButtonBar bar;
    bar.frame = new QFrame(parent);
    bar.frame->setObjectName(QStringLiteral("frame"));
    bar.frame->setFrameShape(QFrame::StyledPanel);
    bar.frame->setFrameShadow(QFrame::Raised);
    bar.frame->setMinimumHeight(projects::scaledY(37));
    auto* grid = new QGridLayout(bar.frame);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    bar.back =
        projects::bottomButton(QStringLiteral("returnpushBtn"),
                               QCoreApplication::translate("DataPageKit", "返 回"), bar.frame);
    bar.menu = projects::bottomButton(QStringLiteral("menuBtn"), QString(), bar.frame);
    bar.save =
        projects::bottomButton(QStringLiteral("savepushBtn"),
                               QCoreApplication::translate("DataPageKit", "保 存"), bar.frame);
    grid->addWidget(bar.back, 0, 0);
    grid->addWidget(bar.menu, 0, 1);
    grid->addWidget(bar.save, 0, 2);
    return bar;
}

void leaveAfterSwitch(CPFormBase* page, const QString& message, const QStringList& buttons)
{
    if (!g_MainFrm)
        return;
    // The work below runs later, when the page may already be deleted; the guarded pointer then
    // reads null instead of dangling.
    QPointer<CPFormBase> guarded(page);
    auto leave = [guarded, message, buttons] {
        // The zero timer puts the box off until control is back in the event loop, so GoBack does
        // not delete the page while its own code or the frame's signal is still on the stack.
        QTimer::singleShot(0, guarded, [guarded, message, buttons] {
            // If another page has become current meanwhile, going back would leave that one
            // instead.
            if (!guarded || !g_MainFrm || g_MainFrm->GetCurrentView() != guarded)
                return;
            projects::showMessage(message, buttons);
            // The box may have come while another switch was under way, which ended under it.
            if (guarded && g_MainFrm->GetCurrentView() == guarded)
                g_MainFrm->GoBack(true);
        });
    };
    // The signal belongs to the frame, not to this switch, so the connection ends after its first
    // use; otherwise a later switch would start the leaving again. With the page as context it
    // also ends when the page is deleted.
    if (g_MainFrm->IsSwitching())
        QObject::connect(g_MainFrm, &CPMainFrame::hasEndTransition, page, leave,
                         Qt::SingleShotConnection);
    else
        leave();
}

void switchToMapAt(double left, double right, double top, double bottom)
{
    if (!g_MainFrm)
        return;
    // Taken by reference, since a copy would leave the frame's own message unchanged. The
    // rectangle travels in that message and not as an argument, so it must be filled in before the
    // switch starts.
    CPSwitchViewMsg& message = g_MainFrm->GetSwitchViewMsg();
    message.SetType(CPSwitchViewMsg::MapRect);
    message.m_rect = MyRect(left, right, top, bottom);
    CPMapPage::SwitchToShownData();
}

} // namespace datapages
