/*
 * Edits one feature of a feature library: its name, its kind and the look of its point symbol,
 * line or area. RefreshFeature fills the page before it is shown, either with defaults for a new
 * feature or with the stored one. The style pages then change the working copies m_point, m_line
 * and m_area, and SaveData writes the copy that the type box selects. The flags m_bIsAddFeature,
 * m_bSaved and m_bReturning decide between insert and modify, and whether a new show may overwrite
 * unsaved input. leave() must run on the way out, as it clears that state for the next feature.
 */
#include "app/libedit/modifyFeatureFrm.h"

#include "app/collect/CPfrmLineIcon.h"
#include "app/collect/CPfrmPointIcon.h"
#include "app/collect/CPfrmPolygonIcon.h"
#include "app/libedit/LibEditLayout.h"
#include "app/libedit/featurePropertyListFrm.h"
#include "common/CPSound.h"
#include "common/Globe.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/Text.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// These are the page ids given to SwitchToView and GetPageFromType.
constexpr int kPointIconPage = 106;
constexpr int kLineStylePage = 107;
constexpr int kAreaStylePage = 108;
constexpr int kAttributeListPage = 198;
// Width and height in pixels of the point symbol on its button; unlike the group boxes it is not
// scaled with the screen.
constexpr int kIconSide = 35;
constexpr int kLabelMillis = 800;

// First icon number of each class of the point symbol page.
constexpr int kClassFirstIcon[] = {1, 19, 43, 61, 79, 103, 115, 139};

// One picture in the middle of the button, not tiled over it.
const char* const kMenuNormal =
    "QPushButton{background-image: url(:/images/menu.png); border: 1px solid black;"
    " background-repeat: no-repeat; background-position: center;}"
    "QPushButton:pressed{background-image: url(:/images/menuclicked.png);}";
// Has no pressed rule, so the picture stays the same when the disabled button is touched.
const char* const kMenuDisabled =
    "QPushButton{background-image: url(:/images/menu_unable.png); border: 1px solid black;"
    " background-repeat: no-repeat; background-position: center;}";

// Looks the text up under the context "frmModifyFeature". Plain tr() would search under this
// class's own name, so texts filed under the other context would not be found.
QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmModifyFeature", text);
}

// The result is cut, not rounded: 23 at a factor of 1.5 gives 34.5 and so 34.
int scaled(int design, float factor)
{
    return static_cast<int>(static_cast<float>(design) * factor);
}

// A kind's group box: its caption above the preview frame, which holds the preview.
QGroupBox* kindGroup(QWidget* parent, const QString& name, const QString& frameName,
                     QLabel*& caption, QWidget* preview, float rx, float ry)
{
    // The label is handed back through caption so that retranslate() can set its text later. The
    // preview may come without a parent: adding it to the frame's layout makes the frame its
    // owner.
    auto* group = new QGroupBox(parent);
    group->setObjectName(name);
    group->setFixedSize(scaled(234, rx), scaled(187, ry));
    caption = new QLabel(group);
    caption->setFixedHeight(scaled(23, ry));
    auto* frame = new QFrame(group);
    frame->setObjectName(frameName);
    auto* inner = new QGridLayout(frame);
    inner->setContentsMargins(5, 5, 5, 5);
    inner->addWidget(preview);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(caption);
    // The stretch of 1 gives the frame all the height that the fixed caption leaves over.
    layout->addWidget(frame, 1);
    return group;
}

} // namespace

// Everything after buildLayout() relies on the widgets it creates, and reset() comes last because
// it writes to the name box, the type box and the previews.
modifyFeatureFrm::modifyFeatureFrm(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmModifyFeature"));
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/ModifyFeature.qss"));
    m_nameEdit->setMaxLength(kMaxNameLength);
    libedit::fixPageSize(this, GetResizeX(), GetResizeY());
    m_typeBox->addItems({tr("Point"), tr("Line"), tr("Area")});
    ReSetComboxItemHeight(scaled(23, GetResizeY()), m_typeBox);
    m_typeBox->setCurrentIndex(0);
    // Called by hand because filling the empty box has already chosen entry 0 and the signal is
    // not connected yet. Without this call all three kind groups would stay visible.
    dealWithComboBox(0);
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &modifyFeatureFrm::GoBack);
    connect(m_menuBtn, &QPushButton::clicked, this, &modifyFeatureFrm::ShowPopMenu);
    connect(m_okBtn, &QPushButton::clicked, this, &modifyFeatureFrm::SaveData);
    connect(m_typeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &modifyFeatureFrm::dealWithComboBox);
    connect(m_pointIconBtn, &QPushButton::clicked, this, &modifyFeatureFrm::showPointIconFrm);
    connect(m_linePreview, &CPRenderArea::clicked, this, &modifyFeatureFrm::showLineIconFrm);
    connect(m_areaPreview, &CPRenderArea::clicked, this, &modifyFeatureFrm::showPolygonIconFrm);
    connect(m_nameEdit, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeatureFrm::dealWithNameEdit);
    connect(m_popMenu, &CPfrmPopupMenu::MenuClicked, this, &modifyFeatureFrm::PopMenuClicked);
    reset();
}

// Clearing the type box reports index -1 to dealWithComboBox, which ignores it.
modifyFeatureFrm::~modifyFeatureFrm()
{
    m_typeBox->clear();
    m_popMenu->Clear();
    // The lists pages 198 and 199 work on die with this page: no level may keep pointing at them.
    if (featurePropertyListFrm::m_curPropertyList.list == &m_attributes ||
        !featurePropertyListFrm::m_propertyListStack.empty()) {
        // The contexts are static and outlive this page, so they are emptied together with their
        // stacks. A stack that still has levels is enough for this, even when the current list is
        // a different one.
        featurePropertyListFrm::m_curPropertyList = PropertyListContext();
        featurePropertyListFrm::m_propertyListStack.clear();
        modifyFeaturePropertyFrmWords::m_editContext = PropertyEditContext();
        modifyFeaturePropertyFrmWords::m_editStack.clear();
    }
    // The document may be gone already when the frame closes.
    DeleteAttributeList(m_attributes);
}

// Builds the widget tree only; apart from object names, texts are left to retranslate(). The scale
// factors are read once and passed on to the helpers.
void modifyFeatureFrm::buildLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("groupBox"));
    m_nameLabel = new QLabel(m_group);
    m_nameLabel->setObjectName(QStringLiteral("Namelabel"));
    m_nameEdit = new CPMyLineEdit(m_group);
    m_nameEdit->setObjectName(QStringLiteral("NamelineEdit"));
    m_typeLabel = new QLabel(m_group);
    m_typeLabel->setObjectName(QStringLiteral("typeLabel"));
    m_typeBox = new QComboBox(m_group);
    m_typeBox->setObjectName(QStringLiteral("typeComboBox"));

    // The three preview widgets are created without a parent, because kindGroup() places each in a
    // frame that then owns it.
    m_pointIconBtn = new QPushButton();
    m_pointIconBtn->setObjectName(QStringLiteral("m_pointIconLab"));
    m_pointIconBtn->setFlat(true);
    m_pointIconBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_linePreview = new CPRenderArea();
    m_linePreview->setPaintType(CPRenderArea::PaintLine);
    m_areaPreview = new CPRenderArea();
    m_areaPreview->setPaintType(CPRenderArea::PaintArea);
    m_groupPoint = kindGroup(m_group, QStringLiteral("groupPoint"), QStringLiteral("pointLayout"),
                             m_pointLabel, m_pointIconBtn, rx, ry);
    m_groupLine = kindGroup(m_group, QStringLiteral("groupLine"), QStringLiteral("LineLayout"),
                            m_lineLabel, m_linePreview, rx, ry);
    m_groupPolygon =
        kindGroup(m_group, QStringLiteral("groupPolygon"), QStringLiteral("PolygonLayout"),
                  m_polygonLabel, m_areaPreview, rx, ry);

    auto* fields = new QGridLayout();
    fields->addWidget(m_nameLabel, 0, 0);
    fields->addWidget(m_nameEdit, 0, 1);
    fields->addWidget(m_typeLabel, 1, 0);
    fields->addWidget(m_typeBox, 1, 1);
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->setContentsMargins(3, 3, 3, 3);
    groupLayout->addLayout(fields);
    // All three groups share one column. Hidden widgets take no room in a layout, so the visible
    // group moves up directly below the fields and the stretch takes the rest.
    groupLayout->addWidget(m_groupPoint);
    groupLayout->addWidget(m_groupLine);
    groupLayout->addWidget(m_groupPolygon);
    groupLayout->addStretch();

    m_backBtn = libedit::rowButton(this, QStringLiteral("backBtn"), rx, ry);
    m_menuBtn = libedit::rowButton(this, QStringLiteral("MenuBtn"), rx, ry);
    m_okBtn = libedit::rowButton(this, QStringLiteral("okBtn"), rx, ry);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    layout->addWidget(m_group, 1);
    layout->addWidget(libedit::buttonRow(this, m_backBtn, m_menuBtn, m_okBtn, ry));
    // The menu is a child of the page but in none of its layouts, so it can lie over the other
    // widgets.
    m_popMenu = new CPfrmPopupMenu(this);
    m_popMenu->hide();
}

QString modifyFeatureFrm::GetTitleName()
{
    return tr("Add/Modify Feature");
}

void modifyFeatureFrm::retranslate()
{
    m_nameLabel->setText(layoutText("特征名称:"));
    m_typeLabel->setText(layoutText("特征类型:"));
    m_pointLabel->setText(layoutText("点图标预览"));
    m_lineLabel->setText(layoutText("线风格预览"));
    m_polygonLabel->setText(layoutText("面风格预览"));
    m_backBtn->setText(layoutText("返 回"));
    m_okBtn->setText(layoutText("保 存"));
}

// Sets the texts again on each call, so a language changed in the meantime is picked up.
void modifyFeatureFrm::slotBeforeShow()
{
    retranslate();
    UpdateTitleBarPageName();
    RefreshFeature();
}

// Closes the menu on a key press that reaches the page. The event is not passed to the base class,
// so no base handling of keys takes place here.
void modifyFeatureFrm::keyPressEvent(QKeyEvent*)
{
    m_popMenu->hide();
}

// Turns a symbol class and a zero-based position in it into the icon number: class 2, position 5
// gives 43 + 5 = 48. A class outside 0 to 7 gives icon 1, the same icon that reset() sets.
int modifyFeatureFrm::IconNumber(int iconClass, int index)
{
    if (iconClass < 0 || iconClass >= static_cast<int>(std::size(kClassFirstIcon)))
        return 1;
    return kClassFirstIcon[iconClass] + index;
}

// Searches the top level of m_attributes only, not the members of groups, and returns the first
// match or nullptr. The item still belongs to the list, so the pointer must not be kept across
// releaseAttributes().
AttributeItem* modifyFeatureFrm::FindPropertyByName(const std::string& title) const
{
    for (AttributeItem* item : m_attributes) {
        if (item && item->GetTitle() == title)
            return item;
    }
    return nullptr;
}

// A feature counts as new until its first save; after that the page treats it like an existing
// one. When the user returns from a page opened here, m_bReturning is set and only the previews
// are redrawn, since reset() or loadFeature() would throw away the unsaved input.
void modifyFeatureFrm::RefreshFeature()
{
    if (m_bIsAddFeature && !m_bSaved) {
        setMenuEnabled(false);
        dealWithNameEdit();
        if (m_bReturning)
            redrawPreviews();
        else
            reset();
        return;
    }
    if (m_bReturning)
        redrawPreviews();
    else
        loadFeature();
    setMenuEnabled(true);
    dealWithNameEdit();
}

// Finds the feature by listing the library that contains it and comparing ids. If there is no
// document or no match, the fields keep what they had.
void modifyFeatureFrm::loadFeature()
{
    if (!GetDoc())
        return;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    std::vector<FeatureItem*> features;
    libs.getFeatureListFromLibId(libs.GetLibIdByFeatureId(m_iEditFeatureId), features);
    const FeatureItem* found = nullptr;
    for (const FeatureItem* item : features) {
        if (item->GetId() == m_iEditFeatureId) {
            found = item;
            break;
        }
    }
    if (found) {
        m_nameEdit->setText(platform::fromGb(found->GetTitle()));
        m_loadedKind = found->GetFeatureType();
        int index = 0;
        switch (m_loadedKind) {
        case featurekind::Point:
            // The data is copied by value because found points into the list that is released at
            // the end of this method.
            m_point = *static_cast<const FeaturePoint*>(found->GetFeatureData());
            drawPointIcon();
            break;
        case featurekind::Line:
            m_line = *static_cast<const FeatureLine*>(found->GetFeatureData());
            drawLinePreview();
            index = 1;
            break;
        case featurekind::Area:
            m_area = *static_cast<const FeatureArea*>(found->GetFeatureData());
            drawAreaPreview();
            index = 2;
            break;
        // Other kinds, such as a grid, have no entry in the type box and appear under index 0.
        // m_loadedKind still holds the real kind, which saveFeature() needs to refuse them.
        default:
            break;
        }
        m_loadedKindIndex = index;
        // A change of index shows the matching group through dealWithComboBox. The index is also
        // remembered, so that saveFeature() can tell whether the user picked another type.
        m_typeBox->setCurrentIndex(index);
    }
    // Runs whether or not the feature was found, as the list has been filled in both cases. From
    // here on found must not be used.
    libs.ReleaseFeatureTypeList(features);
}

// Puts in the defaults of a new feature: icon 1, and solid black lines of width 1. It leaves the
// feature id and the mode flags alone; leave() clears the id, m_bSaved and m_bReturning itself.
void modifyFeatureFrm::reset()
{
    m_nameEdit->clear();
    m_typeBox->setCurrentIndex(0);
    m_point = FeaturePoint();
    m_point.m_icon = 1;
    m_line.m_color = 0;
    m_line.m_style = Qt::SolidLine;
    m_line.m_width = 1;
    m_area.m_lineType = Qt::SolidLine;
    m_area.m_lineColor = 0;
    m_area.m_lineWidth = 1;
    m_area.m_fillStyle = kNewAreaFillType;
    m_area.m_fillColor = 0;
    // Zero stands for nothing loaded; a successful save stores 1, 2 or 3 here.
    m_loadedKind = 0;
    m_loadedKindIndex = 0;
    redrawPreviews();
}

void modifyFeatureFrm::redrawPreviews()
{
    drawPointIcon();
    drawLinePreview();
    drawAreaPreview();
}

void modifyFeatureFrm::drawPointIcon()
{
    // Bitmap ids have 16 bits, so only the low half of the icon number counts: 0x10005 would
    // select bitmap 5.
    const auto id = static_cast<uint16_t>(static_cast<uint32_t>(m_point.m_icon) & 0xFFFFu);
    // The converted image is owned here and freed on return; the button keeps its own pixmap made
    // from the scaled copy.
    const std::unique_ptr<QImage> image(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(id)));
    // Without a bitmap the button simply shows no icon.
    if (!image || image->isNull()) {
        m_pointIconBtn->setIcon(QIcon());
        return;
    }
    // The aspect ratio is ignored, so a picture that is not square is stretched to fill the 35 by
    // 35 square.
    const QImage scaledImage =
        image->scaled(kIconSide, kIconSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_pointIconBtn->setIcon(QIcon(QPixmap::fromImage(scaledImage)));
    m_pointIconBtn->setIconSize(QSize(kIconSide, kIconSide));
}

void modifyFeatureFrm::drawLinePreview()
{
    m_linePreview->setPenStyle(static_cast<Qt::PenStyle>(m_line.m_style));
    m_linePreview->setPenColor(Globe::RGBToQColor(static_cast<uint32_t>(m_line.m_color)));
    m_linePreview->setPenWidth(m_line.m_width);
}

// Passes on the outline and the fill colour; m_fillStyle is not part of the preview.
void modifyFeatureFrm::drawAreaPreview()
{
    m_areaPreview->setPenColor(Globe::RGBToQColor(static_cast<uint32_t>(m_area.m_lineColor)));
    m_areaPreview->setPenWidth(m_area.m_lineWidth);
    m_areaPreview->setPenStyle(static_cast<Qt::PenStyle>(m_area.m_lineType));
    m_areaPreview->setFillColor(Globe::RGBToQColor(static_cast<uint32_t>(m_area.m_fillColor)));
}

// The picture comes from the style sheet, so disabling the button alone would leave the normal
// picture in place.
void modifyFeatureFrm::setMenuEnabled(bool enabled)
{
    m_menuBtn->setEnabled(enabled);
    m_menuBtn->setStyleSheet(QString::fromLatin1(enabled ? kMenuNormal : kMenuDisabled));
}

// Saving needs a name of at least one character, and a blank counts as one. RefreshFeature() calls
// this as well, so that the button also fits a name filled in by code.
void modifyFeatureFrm::dealWithNameEdit()
{
    m_okBtn->setEnabled(!m_nameEdit->text().isEmpty());
}

void modifyFeatureFrm::dealWithComboBox(int index)
{
    // An emptied box reports -1; the groups then stay as they are.
    if (index < 0 || index > 2)
        return;
    m_groupPoint->setVisible(index == 0);
    m_groupLine->setVisible(index == 1);
    m_groupPolygon->setVisible(index == 2);
}

// Takes over the symbol chosen by class and position, for example class 1, position 0 as icon 19.
// Only the working copy changes until the user saves.
void modifyFeatureFrm::Point_IconChanged(int iconClass, int index)
{
    m_point.m_icon = IconNumber(iconClass, index);
    drawPointIcon();
}

// The style pages are reached by id; their values travel as the properties they publish.
void modifyFeatureFrm::LineIconUpdate()
{
    // sender() is set only while a signal is being delivered, so this slot does nothing when
    // called directly.
    const auto* page = qobject_cast<CPfrmLineIcon*>(sender());
    if (!page)
        return;
    m_line.m_color = static_cast<int32_t>(Globe::QColorToRGB(page->m_color));
    m_line.m_style = page->m_penStyle;
    m_line.m_width = page->m_penWidth;
    drawLinePreview();
}

// Copies the colours and the outline from the sending page; m_area.m_fillStyle keeps its value.
void modifyFeatureFrm::PolygonIconUpdate()
{
    const auto* page = qobject_cast<CPfrmPolygonIcon*>(sender());
    if (!page)
        return;
    m_area.m_lineColor = static_cast<int32_t>(Globe::QColorToRGB(page->m_lineColor));
    m_area.m_fillColor = static_cast<int32_t>(Globe::QColorToRGB(page->m_fillColor));
    m_area.m_lineType = page->m_penStyle;
    m_area.m_lineWidth = page->m_penWidth;
    drawAreaPreview();
}

void modifyFeatureFrm::showPointIconFrm()
{
    // Must be set before the switch, so that the next show of this page keeps the name, type and
    // styles entered so far.
    m_bReturning = true;
    CPSound::Beep();
    // The symbol page answers this page instead of the point recording page, once.
    CPfrmPointIcon::m_bForPointRecorder = false;
    g_MainFrm->SwitchToView(kPointIconPage, CPPageMgr::SlideRight, false);
}

void modifyFeatureFrm::showLineIconFrm()
{
    m_bReturning = true;
    CPSound::Beep();
    auto* page =
        qobject_cast<CPfrmLineIcon*>(g_MainFrm->getPageMgr().GetPageFromType(kLineStylePage));
    if (!page)
        return;
    // The page is given the current line before it opens, so it starts from these values and not
    // from those of an earlier visit.
    page->m_color = Globe::RGBToQColor(static_cast<uint32_t>(m_line.m_color));
    page->m_penStyle = m_line.m_style;
    page->m_penWidth = m_line.m_width;
    // This runs on each click with the same page object. A plain connect would add one more
    // connection each time, and LineIconUpdate would run several times for one signal.
    connect(page, &CPfrmLineIcon::lineUpdate, this, &modifyFeatureFrm::LineIconUpdate,
            Qt::UniqueConnection);
    g_MainFrm->SwitchToView(kLineStylePage, CPPageMgr::SlideRight, false);
}

void modifyFeatureFrm::showPolygonIconFrm()
{
    m_bReturning = true;
    CPSound::Beep();
    auto* page =
        qobject_cast<CPfrmPolygonIcon*>(g_MainFrm->getPageMgr().GetPageFromType(kAreaStylePage));
    if (!page)
        return;
    // As with the line page, the current values go in before the switch and come back through
    // PolygonIconUpdate.
    page->m_lineColor = Globe::RGBToQColor(static_cast<uint32_t>(m_area.m_lineColor));
    page->m_fillColor = Globe::RGBToQColor(static_cast<uint32_t>(m_area.m_fillColor));
    page->m_penStyle = m_area.m_lineType;
    page->m_penWidth = m_area.m_lineWidth;
    connect(page, &CPfrmPolygonIcon::PolygonUpdate, this, &modifyFeatureFrm::PolygonIconUpdate,
            Qt::UniqueConnection);
    g_MainFrm->SwitchToView(kAreaStylePage, CPPageMgr::SlideRight, false);
}

// Compares the static library id shared with the library page. Saving, deleting and opening the
// property list all ask this first, which keeps the default library unchanged from here.
bool modifyFeatureFrm::isDefaultLib() const
{
    return modifyLibFrmWords::m_iCurLibId == modifyLibFrmWords::kDefaultLibId;
}

void modifyFeatureFrm::showMessage(const QString& text)
{
    // The box lives on the stack, so ShowMessageBox must be finished with it when it returns.
    CPMsgDialog box(text);
    g_MainFrm->ShowMessageBox(&box);
}

// Checks what may not be changed, then inserts or modifies through the library manager. It returns
// true only when the library reported success, and each refusal shows its reason before returning
// false.
bool modifyFeatureFrm::saveFeature()
{
    if (isDefaultLib()) {
        showMessage(tr("Can not Edit Default Feature Lib!"));
        return false;
    }
    // An added feature that was saved once already has an id, so a further save must modify it;
    // inserting again would try to create a second one.
    const bool modifying = !m_bIsAddFeature || m_bSaved;
    const int index = m_typeBox->currentIndex();
    // An existing feature keeps its kind: one loaded as a line has index 1, and saving with the
    // box on index 2 is refused.
    if (!m_bIsAddFeature && index != m_loadedKindIndex) {
        showMessage(tr("Can not modify Exist Type!"));
        return false;
    }
    // The type box offers no grid: saving would turn the grid into a point.
    if (modifying && m_loadedKind == featurekind::Grid) {
        showMessage(tr("Can not modify Grid Feature!"));
        return false;
    }
    if (!GetDoc())
        return false;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    const QString name = m_nameEdit->text();
    const int libId = modifyLibFrmWords::m_iCurLibId;
    // Only the insert calls fill this in; modifying uses m_iEditFeatureId.
    int newId = 0;
    bool stored = false;
    switch (index) {
    case 0:
        stored = modifying ? libs.modifyPtFeature(m_point, name, libId, m_iEditFeatureId)
                           : libs.insertPtFeature(m_point, name, libId, newId);
        break;
    case 1:
        stored = modifying ? libs.modifyLineFeature(m_line, name, libId, m_iEditFeatureId)
                           : libs.insertLineFeature(m_line, name, libId, newId);
        break;
    case 2:
        stored = modifying ? libs.modifyPolygnFeature(m_area, name, libId, m_iEditFeatureId)
                           : libs.insertPolygnFeature(m_area, name, libId, newId);
        break;
    // With no entry selected nothing is written, and stored stays false.
    default:
        break;
    }
    if (!stored) {
        showMessage(tr("Failed,FeatureName already Exists!"));
        return false;
    }
    // From now on the page works on the new feature, so the next save, a deletion or the property
    // list will find it by this id.
    if (!modifying)
        m_iEditFeatureId = newId;
    m_loadedKindIndex = index;
    // Relies on the kinds being numbered in the order of the type box, starting at 1: the line at
    // index 1 becomes kind 2. Reordering the entries would break this.
    m_loadedKind = static_cast<unsigned>(index + 1);
    return true;
}

// A failed save shows the reason in a box from saveFeature() and then a short label. The page
// stays open in both cases, and the first save of a new feature unlocks the menu.
void modifyFeatureFrm::SaveData()
{
    if (!saveFeature()) {
        g_MainFrm->ShowLaterLabel(tr("Save Failed!"), kLabelMillis);
        return;
    }
    if (m_bIsAddFeature && !m_bSaved) {
        m_bSaved = true;
        setMenuEnabled(true);
    }
    g_MainFrm->ShowLaterLabel(tr("Save Successed!"), kLabelMillis);
}

// A recorder counts only while it is recording, so a type left over from a finished recording does
// not block deletion. Without a document or record control nothing is in use.
bool modifyFeatureFrm::typeInUseByRecorder() const
{
    CPGisRecordCtrl* ctrl = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
    if (!ctrl)
        return false;
    const CPPointRecorder* point = ctrl->GetPointRecorder();
    CPLineRecorder* line = ctrl->GetLineRecorder();
    CPPolygonRecorder* area = ctrl->GetPolygonRecorder();
    return (point->IsRecording() && point->GetCurFeatureTypeID() == m_iEditFeatureId) ||
           (line->IsRecording() && line->GetCurFeatureTypeID() == m_iEditFeatureId) ||
           (area->IsRecording() && area->GetCurFeatureTypeID() == m_iEditFeatureId);
}

// Deletes the feature after the user's OK. The page is left only on success, since its id then no
// longer names a feature; after a refusal or failure the input stays.
void modifyFeatureFrm::DeleteData()
{
    if (isDefaultLib()) {
        showMessage(tr("Can not Edit Default Feature Lib!"));
        return;
    }
    CPMsgDialog question(tr("Make sure Delete Feature and Data?"));
    question.AddButton(tr("OK"));
    question.AddButton(tr("Cancel"));
    g_MainFrm->ShowMessageBox(&question);
    // The result is the position of the pressed button, so OK has to be added first to be 0.
    if (question.Result() != 0)
        return;
    if (typeInUseByRecorder()) {
        showMessage(tr("Current Feature is using Now!"));
        return;
    }
    if (!GetDoc() || !GetDoc()->GetFeatureLibMgr().deleteFeature(m_iEditFeatureId)) {
        showMessage(tr("Delete Feature Failed!"));
        return;
    }
    leave();
}

void modifyFeatureFrm::GoBack()
{
    leave();
}

// Clears the state before going back, so that the next feature does not start with the id or the
// returning flag of this one. m_bIsAddFeature keeps its value and must fit the next use when the
// page is shown again.
void modifyFeatureFrm::leave()
{
    m_bSaved = false;
    m_bReturning = false;
    m_iEditFeatureId = 0;
    reset();
    CPSound::Beep();
    g_MainFrm->GoBack(true);
}

// Needs an open document, as the library manager releases the items. The destructor cannot count
// on one and uses DeleteAttributeList instead.
void modifyFeatureFrm::releaseAttributes()
{
    GetDoc()->GetFeatureLibMgr().ReleaseAttributeList(m_attributes);
}

// Reads the feature's attributes afresh and opens the list page on them. The old items are
// released first, so the list holds one set only.
void modifyFeatureFrm::showFeaturePropertyList()
{
    if (isDefaultLib()) {
        showMessage(tr("Can not Edit Default Feature Lib!"));
        return;
    }
    m_bReturning = true;
    CPSound::Beep();
    releaseAttributes();
    {
        cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
        // Parent 0 asks for the top level. The loop then fills each group by using its own id as
        // the parent: a group with id 7 gets the attributes stored under 7. Groups inside groups
        // are not filled here.
        libs.GetAttributeByFeatureID(m_iEditFeatureId, 0, m_attributes);
        for (AttributeItem* item : m_attributes) {
            if (item->GetAttributeType() != attrkind::Group)
                continue;
            auto* group = static_cast<AttributeGroup*>(item->GetAttributeData());
            libs.GetAttributeByFeatureID(m_iEditFeatureId, item->GetAid(), group->m_members);
        }
    }
    // The other page works on m_attributes itself, not on a copy, so the list must stay in place
    // while that page is in use; the destructor clears the shared contexts for the same reason.
    featurePropertyListFrm::PushPropertyList(m_iEditFeatureId, m_attributes, false, 0);
    g_MainFrm->SwitchToView(kAttributeListPage, CPPageMgr::SlideRight, false);
}

// The menu is rebuilt on each call because its entries depend on whether the feature is stored
// yet. Their order fixes the numbers that PopMenuClicked tests: 0 deletes, 1 opens the property
// list.
void modifyFeatureFrm::ShowPopMenu()
{
    CPSound::Beep();
    m_popMenu->Clear();
    if (!m_bIsAddFeature || m_bSaved) {
        m_popMenu->AddMenu(tr("Delete Feature"));
        m_popMenu->AddMenu(tr("Feature Property List"));
    }
    m_popMenu->ShowOverPage();
}

void modifyFeatureFrm::PopMenuClicked(int index)
{
    // Hidden first, so that the menu does not stay open over the question box or the next page.
    m_popMenu->hide();
    if (index == 0)
        DeleteData();
    else if (index == 1)
        showFeaturePropertyList();
}
