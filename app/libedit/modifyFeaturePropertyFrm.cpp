/*
 * Lets the user add, change or delete one property of a feature type, which is a number, a text, a
 * menu or a group of further properties. SetEditProperty must run before the page is shown: it
 * records what is edited, and slotBeforeShow then copies the item's data into the working copies
 * and from there into the widgets. Saving runs the other way, from widgets to working copy, then
 * to the feature library, and last to the item. Group members are edited through the same form, so
 * contexts are kept on a stack that LeavePage unwinds one level at a time.
 */
#include "app/libedit/modifyFeaturePropertyFrm.h"

#include "app/libedit/LibEditLayout.h"
#include "app/libedit/featurePropertyListFrm.h"
#include "app/libedit/modifyFeatureFrm.h"
#include "app/libedit/modifyMenuPropertyFrm.h"
#include "common/CPSound.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/QValidatorDelgate.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Page numbers given to the page manager and SwitchToView; the feature edit page is looked up just
// to search its property titles for duplicates.
constexpr int kAttributeListPage = 198;
constexpr int kMenuEditPage = 200;
constexpr int kFeatureEditPage = 197;
// Limit for all three number fields. ResetControls writes the same bounds as literal text, so
// change both together. The value fits a 32-bit int, which the toInt calls in updateNumberValue
// depend on.
constexpr double kWideLimit = 999999999.0;
constexpr int kMaxDecimals = 10;
// Serves both as the highest length the user may enter and as the length ResetControls starts
// with.
constexpr int kMaxTextCount = 60;
// dealWithDefaultText picks one of these two values by the language setting; language 0 takes this
// one.
constexpr unsigned kChineseKeyboards = 0x3f0000;
constexpr unsigned kOtherKeyboards = 0xf0000;

// Looks texts up under the form's object name as context, whereas tr() uses the class context. A
// text without a translation comes back unchanged, so the Chinese source strings double as the
// fallback.
QString layoutText(const char* text)
{
    return QCoreApplication::translate("frmModifyFeatureProperty", text);
}

// The cast drops the fraction instead of rounding: 23 at a factor of 1.5 gives 34.5 and becomes
// 34.
int scaled(int design, float factor)
{
    return static_cast<int>(static_cast<float>(design) * factor);
}

// Position and size are scaled and cut separately, so at fractional factors a right or bottom edge
// can land a pixel short of the scaled sum.
QRect scaledRect(int x, int y, int w, int h, float rx, float ry)
{
    return QRect(scaled(x, rx), scaled(y, ry), scaled(w, rx), scaled(h, ry));
}

QLabel* fieldLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    return label;
}

CPMyLineEdit* fieldEdit(QWidget* parent, const QString& name)
{
    auto* edit = new CPMyLineEdit(parent);
    edit->setObjectName(name);
    QFont font = edit->font();
    font.setPointSize(11);
    edit->setFont(font);
    return edit;
}

// The four kind boxes share this one rectangle and lie on top of each other; dealWithComboBox
// keeps a single one visible. In design pixels it spans 90 to 257, between the header, which ends
// at 87, and the button row, which starts at 260.
QGroupBox* kindBox(QWidget* parent, const QString& name, float rx, float ry)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    box->setGeometry(scaledRect(3, 90, 234, 167, rx, ry));
    return box;
}

// The 'f' format asks for plain digits. An exponent form such as 1e+09 would be read as 0 by the
// toInt calls in updateNumberValue.
QString fixed(double value, unsigned decimals)
{
    return platform::formatNumber(value, 'f', static_cast<int>(decimals));
}

} // namespace

modifyFeaturePropertyFrm::modifyFeaturePropertyFrm(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmModifyFeatureProperty"));
    // Has to come first: the rules, the texts and the connections below all dereference widgets
    // created here.
    buildLayout();
    setFormStyleSheet(QStringLiteral(":/STYLE/ModifyProperty.qss"));
    libedit::fixPageSize(this, GetResizeX(), GetResizeY());
    // Saving needs a name, and none is entered yet; dealWithNameEdit turns the button on later.
    m_okBtn->setEnabled(false);
    setEditRules();
    retranslate();

    connect(m_backBtn, &QPushButton::clicked, this, &modifyFeaturePropertyFrm::GoBack);
    connect(m_okBtn, &QPushButton::clicked, this, &modifyFeaturePropertyFrm::SaveData);
    connect(m_deleteBtn, &QPushButton::clicked, this, &modifyFeaturePropertyFrm::DeleteData);
    // Connected after the setup above, so changes made to the widgets while building do not reach
    // the slots.
    connect(m_typeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &modifyFeaturePropertyFrm::dealWithComboBox);
    connect(m_nameEdit, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeaturePropertyFrm::dealWithNameEdit);
    connect(m_accuracy, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeaturePropertyFrm::dealWithAccuracyEdit);
    connect(m_defaultNumber, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeaturePropertyFrm::dealWithDefaultEdit);
    connect(m_minNumber, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeaturePropertyFrm::dealWithMinNumEdit);
    connect(m_maxNumber, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeaturePropertyFrm::dealWithMaxNumEdit);
    connect(m_defaultText, &QTextEdit::selectionChanged, this,
            &modifyFeaturePropertyFrm::dealWithDefaultText);
    connect(m_modifyGroupBtn, &QPushButton::clicked, this,
            &modifyFeaturePropertyFrm::modifyGroupProperty);
    connect(m_modifyMenuBtn, &QPushButton::clicked, this,
            &modifyFeaturePropertyFrm::modifyMenuProperty);
    // A new length limit has to be applied to the default text already entered, so this field
    // leads to the trimming slot.
    connect(m_maxCount, qOverload<>(&CPMyLineEdit::ReceivedStr), this,
            &modifyFeaturePropertyFrm::dealWithDefaultTextChanged);
}

modifyFeaturePropertyFrm::~modifyFeaturePropertyFrm()
{
    // Clearing emits index -1, which dealWithComboBox ignores; the child widgets still exist at
    // this point because the base destructor has not run.
    m_typeBox->clear();
    // The class-wide context outlives the page; it must not keep the page's own item.
    if (m_ownItem && m_editContext.item == m_ownItem.get())
        m_editContext.item = nullptr;
}

void modifyFeaturePropertyFrm::buildLayout()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    m_header = new QGroupBox(this);
    m_header->setObjectName(QStringLiteral("groupBox"));
    m_header->setGeometry(scaledRect(3, 3, 234, 84, rx, ry));
    m_featureLabel = fieldLabel(m_header, QStringLiteral("Featurelabel"));
    m_featureEdit = fieldEdit(m_header, QStringLiteral("FeaturelineEdit"));
    m_nameLabel = fieldLabel(m_header, QStringLiteral("NameLabel"));
    m_nameEdit = fieldEdit(m_header, QStringLiteral("NameLineEdit"));
    m_typeLabel = fieldLabel(m_header, QStringLiteral("typeLabel"));
    m_typeBox = new QComboBox(m_header);
    m_typeBox->setObjectName(QStringLiteral("typeComboBox"));
    auto* header = new QGridLayout(m_header);
    header->setContentsMargins(3, 3, 3, 3);
    header->setSpacing(2);
    header->addWidget(m_featureLabel, 0, 0);
    header->addWidget(m_featureEdit, 0, 1);
    header->addWidget(m_nameLabel, 1, 0);
    header->addWidget(m_nameEdit, 1, 1);
    header->addWidget(m_typeLabel, 2, 0);
    header->addWidget(m_typeBox, 2, 1);

    buildNumberBox(rx, ry);
    buildTextBox(rx, ry);
    buildMenuAndGroupBoxes(rx, ry);

    m_bottom = new QFrame(this);
    m_bottom->setObjectName(QStringLiteral("frame"));
    m_bottom->setGeometry(scaledRect(3, 260, 234, 37, rx, ry));
    m_backBtn = libedit::rowButton(m_bottom, QStringLiteral("backBtn"), rx, ry);
    m_deleteBtn = libedit::rowButton(m_bottom, QStringLiteral("deleteBtn"), rx, ry);
    m_okBtn = libedit::rowButton(m_bottom, QStringLiteral("okBtn"), rx, ry);
    auto* row = new QHBoxLayout(m_bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_backBtn);
    row->addStretch();
    row->addWidget(m_deleteBtn);
    row->addStretch();
    row->addWidget(m_okBtn);
}

void modifyFeaturePropertyFrm::buildNumberBox(float rx, float ry)
{
    m_groupNumber = kindBox(this, QStringLiteral("groupNumber"), rx, ry);
    m_accuracyLabel = fieldLabel(m_groupNumber, QStringLiteral("label"));
    m_accuracy = fieldEdit(m_groupNumber, QStringLiteral("AccuracyNumber"));
    m_defaultLabel = fieldLabel(m_groupNumber, QStringLiteral("label_2"));
    m_defaultNumber = fieldEdit(m_groupNumber, QStringLiteral("DefaultNumber"));
    m_minLabel = fieldLabel(m_groupNumber, QStringLiteral("label_3"));
    m_minNumber = fieldEdit(m_groupNumber, QStringLiteral("MinNumber"));
    m_maxLabel = fieldLabel(m_groupNumber, QStringLiteral("label_4"));
    m_maxNumber = fieldEdit(m_groupNumber, QStringLiteral("MaxNumber"));
    auto* grid = new QGridLayout(m_groupNumber);
    grid->addWidget(m_accuracyLabel, 0, 0);
    grid->addWidget(m_accuracy, 0, 1);
    grid->addWidget(m_defaultLabel, 1, 0);
    grid->addWidget(m_defaultNumber, 1, 1);
    grid->addWidget(m_minLabel, 2, 0);
    grid->addWidget(m_minNumber, 2, 1);
    grid->addWidget(m_maxLabel, 3, 0);
    grid->addWidget(m_maxNumber, 3, 1);
}

void modifyFeaturePropertyFrm::buildTextBox(float rx, float ry)
{
    m_groupText = kindBox(this, QStringLiteral("groupText"), rx, ry);
    m_maxCountLabel = fieldLabel(m_groupText, QStringLiteral("label_5"));
    m_maxCount = fieldEdit(m_groupText, QStringLiteral("MaxCount"));
    m_defaultTextLabel = fieldLabel(m_groupText, QStringLiteral("label_6"));
    m_defaultText = new QTextEdit(m_groupText);
    m_defaultText->setObjectName(QStringLiteral("DefaultText"));
    m_defaultText->setMaximumHeight(scaled(180, ry));
    // Typed on the input page only: a tap opens it.
    m_defaultText->setReadOnly(true);
    // A QTextEdit receives its mouse events in the viewport, so a filter on the edit itself would
    // miss the tap.
    m_defaultText->viewport()->installEventFilter(this);
    auto* grid = new QGridLayout(m_groupText);
    grid->addWidget(m_maxCountLabel, 0, 0);
    grid->addWidget(m_maxCount, 0, 1);
    grid->addWidget(m_defaultTextLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(m_defaultText, 1, 1);
}

void modifyFeaturePropertyFrm::buildMenuAndGroupBoxes(float rx, float ry)
{
    m_groupGroup = kindBox(this, QStringLiteral("groupGroup"), rx, ry);
    m_repeat = new QCheckBox(m_groupGroup);
    m_repeat->setObjectName(QStringLiteral("cb_repeat"));
    m_modifyGroupBtn = new QPushButton(m_groupGroup);
    m_modifyGroupBtn->setObjectName(QStringLiteral("btn_modify"));
    m_modifyGroupBtn->setFixedHeight(scaled(40, ry));
    // The buttons take the box's width (226 of 234 design pixels) less its margins.
    auto* group = new QVBoxLayout(m_groupGroup);
    group->setContentsMargins(scaled(4, rx), scaled(4, ry), scaled(4, rx), scaled(4, ry));
    group->addWidget(m_repeat);
    group->addWidget(m_modifyGroupBtn);
    group->addStretch();

    m_groupMenu = kindBox(this, QStringLiteral("groupMenu"), rx, ry);
    m_modifyMenuBtn = new QPushButton(m_groupMenu);
    m_modifyMenuBtn->setObjectName(QStringLiteral("btn_modifyMenu"));
    m_modifyMenuBtn->setFixedHeight(scaled(40, ry));
    auto* menu = new QVBoxLayout(m_groupMenu);
    menu->setContentsMargins(scaled(4, rx), scaled(4, ry), scaled(4, rx), scaled(4, ry));
    menu->addWidget(m_modifyMenuBtn);
    menu->addStretch();
}

// These limits steer typing; the relations between fields, such as minimum against maximum, are
// kept by the dealWith slots and CheckDefaultNumber.
void modifyFeaturePropertyFrm::setEditRules()
{
    m_nameEdit->setMaxLength(kMaxNameLength);
    m_accuracy->SetIntForEdit(0, kMaxDecimals);
    for (CPMyLineEdit* edit : {m_defaultNumber, m_minNumber, m_maxNumber})
        edit->SetDoubleForEdit(-kWideLimit, kWideLimit, kMaxDecimals);
    // The lower limit of 1 matches CheckBeforeSave, which refuses a text property whose length is
    // 0.
    m_maxCount->SetIntForEdit(1, kMaxTextCount);
    for (CPMyLineEdit* edit : {m_accuracy, m_defaultNumber, m_minNumber, m_maxNumber, m_maxCount})
        edit->SetInputType(CPMyLineEdit::kNumberOnly);
}

QString modifyFeaturePropertyFrm::GetTitleName()
{
    return tr("Edit Feature Property");
}

void modifyFeaturePropertyFrm::retranslate()
{
    m_featureLabel->setText(layoutText("特征名称:"));
    m_nameLabel->setText(layoutText("属性名称:"));
    m_typeLabel->setText(layoutText("属性类型:"));
    m_accuracyLabel->setText(layoutText("精度:"));
    m_defaultLabel->setText(layoutText("默认值:"));
    m_minLabel->setText(layoutText("最小值:"));
    m_maxLabel->setText(layoutText("最大值:"));
    m_maxCountLabel->setText(layoutText("最大字符数:"));
    m_defaultTextLabel->setText(layoutText("默认值:"));
    m_repeat->setText(layoutText("可重复"));
    m_modifyGroupBtn->setText(layoutText("修改属性"));
    m_modifyMenuBtn->setText(layoutText("修改菜单"));
    m_backBtn->setText(layoutText("返 回"));
    m_deleteBtn->setText(layoutText("删 除"));
    m_okBtn->setText(layoutText("保 存"));
}

// Each call adds one stack level that one LeavePage takes off again. A null item is allowed and
// means that slotBeforeShow creates one.
void modifyFeaturePropertyFrm::SetEditProperty(bool isNew, int featureId, AttributeItem* item,
                                               int groupId, bool inGroup)
{
    m_editContext = PropertyEditContext{featureId, isNew, groupId, item, inGroup};
    m_editStack.push_back(m_editContext);
    // Makes the next show read the item afresh. Shows without a preceding SetEditProperty keep the
    // working copies, which is how a menu handed over through SetAttributeMenu survives the return
    // to this page.
    m_bReload = true;
}

void modifyFeaturePropertyFrm::SetAttributeMenu(AttributeMenu& menu)
{
    m_menu = menu;
}

void modifyFeaturePropertyFrm::slotBeforeShow()
{
    UpdateTitleBarPageName();
    m_featureEdit->setEnabled(false);
    // The list is rebuilt on each show because the group entry depends on the current context. The
    // order of the entries must follow the attrkind values, since indexes and kinds are converted
    // by adding or subtracting attrkind::Number.
    m_typeBox->clear();
    m_typeBox->addItems({tr("Number"), tr("Text"), tr("Menu")});
    // Groups are not nested: a group's member is never a group itself.
    if (!m_editContext.inGroup)
        m_typeBox->addItem(tr("Group"));
    ReSetComboxItemHeight(scaled(23, GetResizeY()), m_typeBox);
    // Runs after the box is filled, because it selects the Number entry, and before ShowAttribute,
    // which overwrites the defaults for the item's kind.
    ResetControls();
    if (!m_editContext.item) {
        // The page owns this item, which starts as a number. The context holds a plain pointer to
        // it, so dropItem and the destructor clear that pointer when the item goes.
        m_ownItem = std::make_unique<AttributeItem>(attrkind::Number);
        m_editContext.item = m_ownItem.get();
    }
    if (m_bReload) {
        LoadAttributeData();
        m_bReload = false;
    }
    ShowAttribute();
}

void modifyFeaturePropertyFrm::ResetControls()
{
    m_nameEdit->clear();
    m_typeBox->setCurrentIndex(NumberIndex);
    m_defaultNumber->setText(QStringLiteral("0"));
    m_accuracy->setText(QStringLiteral("0"));
    m_minNumber->setText(QStringLiteral("-999999999"));
    m_maxNumber->setText(QStringLiteral("999999999"));
    m_maxCount->setText(QString::number(kMaxTextCount));
    m_defaultText->clear();
}

// Fills the working copy that matches the item's kind, so edits stay off the item until a save. A
// group is not copied: its members stay in the item and its flag is read from there.
void modifyFeaturePropertyFrm::LoadAttributeData()
{
    const AttributeItem* item = m_editContext.item;
    const void* data = item->GetAttributeData();
    if (!data)
        return;
    switch (item->GetAttributeType()) {
    case attrkind::Number:
        m_number = *static_cast<const AttributeNumber*>(data);
        break;
    case attrkind::Text:
        m_text = *static_cast<const AttributeText*>(data);
        break;
    case attrkind::Menu:
        m_menu = *static_cast<AttributeMenu*>(item->GetAttributeData());
        break;
    default:
        break;
    }
}

void modifyFeaturePropertyFrm::ShowAttribute()
{
    AttributeItem* item = m_editContext.item;
    QString featureName;
    // Without a document the name stays empty and the rest of the page is still filled.
    if (GetDoc())
        GetDoc()->GetFeatureLibMgr().GetFeatureNameById(m_editContext.featureId, featureName);
    m_featureEdit->setText(featureName);
    // An item that is still new has no Delete; GoBack discards it when the user declines to save.
    m_deleteBtn->setEnabled(!m_editContext.isNew);
    m_repeat->setEnabled(m_editContext.isNew);

    // Number and text are shown from the working copies, not from the item. A menu has no fields
    // on this page beyond its name, so it falls to the default case.
    switch (item->GetAttributeType()) {
    case attrkind::Number:
        showNumber();
        break;
    case attrkind::Text:
        m_maxCount->setText(QString::number(m_text.m_maxLength));
        m_defaultText->setPlainText(platform::fromGb(m_text.m_defaultText));
        break;
    case attrkind::Group:
        // A stored group shows its own flag; the box is only changed while it is new.
        m_repeat->setChecked(
            static_cast<const AttributeGroup*>(item->GetAttributeData())->m_repeat);
        break;
    default:
        break;
    }
    // Turns the kind into a box index: attrkind::Number gives 0, the next kind 1. CheckBeforeSave
    // compares against this index to refuse a change of kind on an existing property.
    m_kindIndex = static_cast<int>(item->GetAttributeType()) - static_cast<int>(attrkind::Number);
    m_typeBox->setCurrentIndex(m_kindIndex);
    m_typeBox->setEnabled(m_editContext.isNew);
    m_nameEdit->setText(platform::fromGb(item->GetTitle()));
    // Called last, once both kind and name are set, because the state of the menu button depends
    // on the two together.
    dealWithNameEdit();
}

// Puts the values in order before showing them. The minimum is settled first because the default
// is then clamped against it: minimum 10, maximum 5 and default 7 become minimum 5 and default 5.
// The corrections go into m_number, not into the item.
void modifyFeaturePropertyFrm::showNumber()
{
    const unsigned p = static_cast<unsigned>(m_number.m_precision);
    m_accuracy->setText(QString::number(m_number.m_precision));
    if (m_number.m_minVal > m_number.m_maxVal)
        m_number.m_minVal = m_number.m_maxVal;
    if (m_number.m_defaultVal < m_number.m_minVal)
        m_number.m_defaultVal = m_number.m_minVal;
    else if (m_number.m_defaultVal > m_number.m_maxVal)
        m_number.m_defaultVal = m_number.m_maxVal;
    m_defaultNumber->setText(fixed(m_number.m_defaultVal, p));
    m_minNumber->setText(fixed(m_number.m_minVal, p));
    m_maxNumber->setText(fixed(m_number.m_maxVal, p));
    // Hands the fields the precision their texts were just formatted with, as dealWithAccuracyEdit
    // does after the user changes it.
    for (CPMyLineEdit* edit : {m_minNumber, m_maxNumber, m_defaultNumber})
        edit->OnDataPresChged(p);
}

void modifyFeaturePropertyFrm::dealWithComboBox(int index)
{
    // The index is -1 while the box is empty, as after the clear in slotBeforeShow; the visible
    // box is then left alone.
    if (index < NumberIndex || index > GroupIndex)
        return;
    m_groupNumber->setVisible(index == NumberIndex);
    m_groupText->setVisible(index == TextIndex);
    m_groupMenu->setVisible(index == MenuIndex);
    m_groupGroup->setVisible(index == GroupIndex);
    // The menu button's state is updated only while Menu is selected, so switching to that kind
    // has to check the name again.
    dealWithNameEdit();
}

void modifyFeaturePropertyFrm::dealWithNameEdit()
{
    const bool named = !m_nameEdit->text().isEmpty();
    m_okBtn->setEnabled(named);
    if (m_typeBox->currentIndex() == MenuIndex)
        m_modifyMenuBtn->setEnabled(named);
}

unsigned modifyFeaturePropertyFrm::precision() const
{
    // Empty or non-numeric text reads as 0, which means whole numbers.
    return m_accuracy->text().toUInt();
}

// The name in the 8-bit form that item titles use, so that it can be compared with them byte for
// byte.
std::string modifyFeaturePropertyFrm::nameBytes() const
{
    return platform::toGbString(m_nameEdit->text());
}

void modifyFeaturePropertyFrm::dealWithAccuracyEdit()
{
    if (m_accuracy->text().isEmpty())
        m_accuracy->setText(QStringLiteral("0"));
    const unsigned p = precision();
    for (CPMyLineEdit* edit : {m_defaultNumber, m_minNumber, m_maxNumber})
        edit->OnDataPresChged(p);
}

// An empty bound becomes 0; a bound past the other one takes the other's value.
void modifyFeaturePropertyFrm::rewriteBound(CPMyLineEdit* edit, bool isMinimum)
{
    const unsigned p = precision();
    if (edit->text().isEmpty()) {
        edit->setText(fixed(0.0, p));
    } else {
        const double minimum = platform::parseDouble(m_minNumber->text());
        const double maximum = platform::parseDouble(m_maxNumber->text());
        double value = platform::parseDouble(edit->text());
        // When the bounds cross, the field just edited gives way. With a maximum of 20, entering
        // 50 as minimum writes 20 back; entering 10 as maximum under a minimum of 30 writes 30.
        if (minimum > maximum)
            value = isMinimum ? maximum : minimum;
        edit->setText(fixed(value, p));
    }
    // Either bound may now exclude the default, so it is checked again after each change.
    CheckDefaultNumber();
}

void modifyFeaturePropertyFrm::dealWithMinNumEdit()
{
    rewriteBound(m_minNumber, true);
}

void modifyFeaturePropertyFrm::dealWithMaxNumEdit()
{
    rewriteBound(m_maxNumber, false);
}

// An emptied default takes the minimum's text, which already lies in range and has its decimals,
// so no further check is needed.
void modifyFeaturePropertyFrm::dealWithDefaultEdit()
{
    if (m_defaultNumber->text().isEmpty())
        m_defaultNumber->setText(m_minNumber->text());
    else
        CheckDefaultNumber();
}

// Validates the default against the bounds as they stand in the fields, not those in m_number,
// which may be older until updateNumberValue runs. Precision 0 selects the integer check; the
// field then receives whatever text the validator leaves.
void modifyFeaturePropertyFrm::CheckDefaultNumber()
{
    const unsigned p = precision();
    const double minimum = platform::parseDouble(m_minNumber->text());
    const double maximum = platform::parseDouble(m_maxNumber->text());
    QValidatorDelgate check;
    check.SetValidator(p != 0 ? QValidatorDelgate::DoubleType : QValidatorDelgate::IntType, minimum,
                       maximum, p <= kMaxDecimals ? static_cast<int>(p) : 0);
    QString text = m_defaultNumber->text();
    check.CheckNumString(text);
    m_defaultNumber->setText(text);
}

void modifyFeaturePropertyFrm::updateNumberValue()
{
    const unsigned p = precision();
    m_number.m_precision = static_cast<int32_t>(p);
    // With no decimals the texts are read as integers, and toInt gives 0 for anything that is not
    // a whole number in int range. The fields must therefore hold plain digits by now.
    if (static_cast<int>(p) < 1) {
        m_number.m_defaultVal = m_defaultNumber->text().toInt();
        m_number.m_maxVal = m_maxNumber->text().toInt();
        m_number.m_minVal = m_minNumber->text().toInt();
        return;
    }
    m_number.m_defaultVal = platform::parseDouble(m_defaultNumber->text());
    m_number.m_maxVal = platform::parseDouble(m_maxNumber->text());
    m_number.m_minVal = platform::parseDouble(m_minNumber->text());
}

bool modifyFeaturePropertyFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_defaultText->viewport() && event->type() == QEvent::MouseButtonRelease) {
        dealWithDefaultText();
        // The release is consumed here, so the text edit does not handle it as well.
        return true;
    }
    return CPFormBase::eventFilter(watched, event);
}

void modifyFeaturePropertyFrm::dealWithDefaultText()
{
    CPInputDialog* input = g_MainFrm ? g_MainFrm->GetMyKeyBoard() : nullptr;
    if (!input)
        return;
    // Gives the input page the same limit that dealWithDefaultTextChanged enforces on the text
    // afterwards.
    input->setMaxLength(m_maxCount->text().toInt());
    const int language = GetDoc() ? GetDoc()->GetSettings().GetLanguage() : 0;
    input->SetInpuType(language == 0 ? kChineseKeyboards : kOtherKeyboards);
    // This runs on every tap. The unique connection stops repeated ones from piling up, which
    // would deliver the signal below several times.
    connect(this, &modifyFeaturePropertyFrm::SendWidgetToInputPage, input,
            qOverload<QWidget*, QTextEdit*, const QString&>(&CPInputDialog::ReceviedEditWidget),
            Qt::UniqueConnection);
    // Must follow the connection, or the input page would miss the edit and its current text; the
    // keyboard is shown after that.
    emit SendWidgetToInputPage(this, m_defaultText, m_defaultText->toPlainText());
    g_MainFrm->ShowMyKeyboard();
}

// Takes text for the given edit, replaces its content and trims it to the length limit. A null
// edit is ignored.
void modifyFeaturePropertyFrm::ReceviedStr(QTextEdit* edit, QString& text)
{
    if (!edit)
        return;
    edit->setPlainText(text);
    dealWithDefaultTextChanged();
}

void modifyFeaturePropertyFrm::dealWithDefaultTextChanged()
{
    const QString text = m_defaultText->toPlainText();
    const int limit = m_maxCount->text().toInt();
    // Keeps the first characters: 12 with a limit of 10 lose the last two. An empty limit field
    // reads as 0 and clears the text. size() counts UTF-16 units, not bytes of the stored 8-bit
    // string.
    if (limit >= 0 && text.size() > limit)
        m_defaultText->setPlainText(text.left(limit));
}

void modifyFeaturePropertyFrm::updateTextValue()
{
    m_text.m_defaultText = platform::toGbString(m_defaultText->toPlainText());
    m_text.m_maxLength = static_cast<int32_t>(m_maxCount->text().toUInt());
}

void modifyFeaturePropertyFrm::showMessage(const QString& text)
{
    CPMsgDialog box(text);
    g_MainFrm->ShowMessageBox(&box);
}

bool modifyFeaturePropertyFrm::askOkCancel(const QString& text)
{
    CPMsgDialog box(text);
    box.AddButton(tr("OK"));
    box.AddButton(tr("Cancel"));
    g_MainFrm->ShowMessageBox(&box);
    // Read straight after ShowMessageBox, so that call has to block until the box is closed.
    // Result 0 stands for the button added first, OK.
    return box.Result() == 0;
}

// Runs before anything is written and reports the first problem found. Returning false keeps the
// page open with the user's entries.
bool modifyFeaturePropertyFrm::CheckBeforeSave()
{
    if (m_nameEdit->text().isEmpty()) {
        showMessage(tr("Property Name Is Null!"));
        return false;
    }
    auto* featurePage =
        qobject_cast<modifyFeatureFrm*>(g_MainFrm->getPageMgr().GetPageFromType(kFeatureEditPage));
    if (featurePage) {
        const AttributeItem* found = featurePage->FindPropertyByName(nameBytes());
        // Finding the edited item itself is no clash, or saving a property under its unchanged
        // name would fail. If the feature page is not there, this check is skipped.
        if (found && found != m_editContext.item) {
            showMessage(tr("Same Property Name!"));
            return false;
        }
    }
    if (m_typeBox->currentIndex() == TextIndex && m_maxCount->text().toUInt() == 0) {
        showMessage(tr("Max Text Count Can Not Be Zero!"));
        return false;
    }
    // The kind is free only while the property is new. For a stored one the box must still show
    // the index that ShowAttribute recorded.
    if (m_editContext.isNew || m_typeBox->currentIndex() == m_kindIndex)
        return true;
    showMessage(tr("Can not modify \nExists Property Type"));
    return false;
}

bool modifyFeaturePropertyFrm::SaveCurrentKind()
{
    switch (m_typeBox->currentIndex()) {
    case NumberIndex:
        return SaveNumberAttribute();
    case TextIndex:
        return SaveTextAttribute();
    case MenuIndex:
        return SaveMenuAttribute();
    case GroupIndex:
        return SaveGroupAttribute();
    // Reached when nothing is selected; false keeps the page open.
    default:
        return false;
    }
}

void modifyFeaturePropertyFrm::SaveData()
{
    // A failed check or a refused store leaves the page open, so the entries can be corrected and
    // saved again.
    if (CheckBeforeSave() && SaveCurrentKind())
        LeavePage();
}

// The store is asked first; the item (which page 198 lists) changes only once it accepted.
template <typename Value, typename KindId>
bool modifyFeaturePropertyFrm::StoreSimpleAttribute(
    Value& value, KindId kind,
    bool (cpFeatureLibMgr::*modify)(Value&, const QString&, int, int, int),
    bool (cpFeatureLibMgr::*insert)(Value&, const QString&, int, int&, int))
{
    const QString name = m_nameEdit->text();
    PropertyEditContext& ctx = m_editContext;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    // Passed to the insert call by reference so that it can return the id of the new property; in
    // the other cases the item keeps the id it had.
    int newId = ctx.item->GetAid();
    // Stays true for a new member of a group, which reaches neither call below: its value goes
    // into the item alone. An existing member does go to modify, like any other stored property.
    bool stored = true;
    if (!ctx.isNew)
        stored = (libs.*modify)(value, name, ctx.featureId, newId, ctx.groupId);
    else if (!ctx.inGroup)
        stored = (libs.*insert)(value, name, ctx.featureId, newId, ctx.groupId);
    if (!stored) {
        showMessage(tr("Failed,PropertyName already Exists!"));
        return false;
    }
    *static_cast<Value*>(ctx.item->SetAttributeType(kind)) = value;
    ctx.item->SetTitle(nameBytes());
    ctx.item->SetAid(newId);
    return true;
}

bool modifyFeaturePropertyFrm::SaveNumberAttribute()
{
    // m_number still holds the values from loading until this call, so it has to come before the
    // store.
    updateNumberValue();
    return StoreSimpleAttribute(m_number, attrkind::Number, &cpFeatureLibMgr::modifyNumProperty,
                                &cpFeatureLibMgr::insertNumProperty);
}

bool modifyFeaturePropertyFrm::SaveTextAttribute()
{
    updateTextValue();
    return StoreSimpleAttribute(m_text, attrkind::Text, &cpFeatureLibMgr::modifyTextProperty,
                                &cpFeatureLibMgr::insertTextProperty);
}

// The root entry of a menu carries the property's name as its caption. A menu without a root gets
// one here, so both the store and the menu page receive a menu that has one.
void modifyFeaturePropertyFrm::updateMenuValue()
{
    const std::string caption = nameBytes();
    if (!m_menu.GetRoot()) {
        m_menu.SetRoot(caption, 0);
        return;
    }
    m_menu.GetRoot()->m_value = caption;
}

// Follows the same three cases as StoreSimpleAttribute: modify a stored property, insert a new
// one, and leave a new group member to the item alone. The item is changed only after the store
// accepted.
bool modifyFeaturePropertyFrm::SaveMenuAttribute()
{
    updateMenuValue();
    const QString name = m_nameEdit->text();
    PropertyEditContext& ctx = m_editContext;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    AttributeMenu menu;
    menu = m_menu;
    int newId = ctx.item->GetAid();
    bool stored = true;
    if (!ctx.isNew)
        stored = libs.modifyMenuProperty(menu, name, ctx.featureId, newId, ctx.groupId);
    else if (!ctx.inGroup)
        stored = libs.insertMenuProperty(menu, name, ctx.featureId, newId, ctx.groupId);
    if (!stored) {
        showMessage(tr("Failed,PropertyName already Exists!"));
        return false;
    }
    *static_cast<AttributeMenu*>(ctx.item->SetAttributeType(attrkind::Menu)) = menu;
    ctx.item->SetTitle(nameBytes());
    ctx.item->SetAid(newId);
    return true;
}

void modifyFeaturePropertyFrm::updateGroupValue()
{
    m_group.m_repeat = m_repeat->checkState() == Qt::Checked;
}

bool modifyFeaturePropertyFrm::SaveGroupAttribute()
{
    updateGroupValue();
    const QString name = m_nameEdit->text();
    PropertyEditContext& ctx = m_editContext;
    cpFeatureLibMgr& libs = GetDoc()->GetFeatureLibMgr();
    // The members live in the item's group; an item of another kind has none yet.
    AttributeGroup empty;
    // A new item may still be of another kind, and its data must not be cast to a group; the empty
    // local group stands in for it.
    const bool isGroup = ctx.item->GetAttributeType() == attrkind::Group;
    AttributeGroup& group =
        isGroup ? *static_cast<AttributeGroup*>(ctx.item->GetAttributeData()) : empty;
    const bool repeatBefore = group.m_repeat;
    // The flag has to be in the group before the call, because the store receives the group as a
    // whole. The old value is kept so that a refusal can put it back.
    group.m_repeat = m_group.m_repeat;
    int newId = ctx.item->GetAid();
    // No test for inGroup is needed as in the other kinds, since slotBeforeShow does not offer
    // Group to a member.
    const bool stored = ctx.isNew ? libs.insertGroupProperty(group, name, ctx.featureId, newId)
                                  : libs.modifyGroupProperty(group, name, ctx.featureId, newId);
    if (!stored) {
        group.m_repeat = repeatBefore;
        showMessage(tr("Failed,PropertyGroup already Exists!"));
        return false;
    }
    // Written through the returned pointer, because the reference above may be the local empty
    // group instead of the item's data.
    static_cast<AttributeGroup*>(ctx.item->SetAttributeType(attrkind::Group))->m_repeat =
        m_group.m_repeat;
    ctx.item->SetTitle(nameBytes());
    ctx.item->SetAid(newId);
    m_modifyGroupBtn->setEnabled(true);
    return true;
}

// SetEditProperty may have pushed a null item that slotBeforeShow replaced later. Without this
// update, returning from a nested edit would restore the context without its item.
void modifyFeaturePropertyFrm::refreshStackTop()
{
    if (!m_editStack.empty())
        m_editStack.back() = m_editContext;
}

void modifyFeaturePropertyFrm::modifyMenuProperty()
{
    CPSound::Beep();
    AttributeItem* item = m_editContext.item;
    // Kind and name are put into the item before leaving, because ShowAttribute reads both from it
    // on return and would otherwise bring back the old ones.
    item->SetAttributeType(attrkind::Menu);
    item->SetTitle(nameBytes());
    refreshStackTop();
    auto* page = qobject_cast<modifyMenuPropertyFrm*>(
        g_MainFrm->getPageMgr().GetPageFromType(kMenuEditPage));
    if (page) {
        // Done before the hand-over, so the menu page gets a root with the name as typed now.
        updateMenuValue();
        page->SetAttributeMenu(m_menu);
    }
    g_MainFrm->SwitchToView(kMenuEditPage, CPPageMgr::SlideRight, false);
}

void modifyFeaturePropertyFrm::modifyGroupProperty()
{
    AttributeItem* item = m_editContext.item;
    // The members are edited in the item itself, so it must be a group before its member list can
    // be passed on. As with the menu, the title is stored so that it is still there on return.
    auto* group = static_cast<AttributeGroup*>(item->SetAttributeType(attrkind::Group));
    item->SetTitle(nameBytes());
    refreshStackTop();
    group->m_repeat = m_repeat->checkState() == Qt::Checked;
    // The item's own id goes along with its members; GetAid is read here and not from the context,
    // whose groupId belongs to the item's surroundings.
    featurePropertyListFrm::PushPropertyList(m_editContext.featureId, group->m_members, true,
                                             item->GetAid());
    g_MainFrm->SwitchToView(kAttributeListPage, CPPageMgr::SlideRight, false);
}

// Compares name, then kind, then value, and stops at the first difference. The value comparison
// first refreshes the working copy from the widgets, so m_number, m_text or m_menu may change here
// while the item does not.
bool modifyFeaturePropertyFrm::IsModified()
{
    AttributeItem* item = m_editContext.item;
    if (nameBytes() != item->GetTitle())
        return true;
    const unsigned kind = item->GetAttributeType();
    if (kind != static_cast<unsigned>(m_typeBox->currentIndex()) + attrkind::Number)
        return true;
    switch (kind) {
    case attrkind::Number:
        updateNumberValue();
        return *static_cast<const AttributeNumber*>(item->GetAttributeData()) != m_number;
    case attrkind::Text:
        updateTextValue();
        return *static_cast<const AttributeText*>(item->GetAttributeData()) != m_text;
    case attrkind::Menu:
        updateMenuValue();
        return *static_cast<AttributeMenu*>(item->GetAttributeData()) != m_menu;
    // For a group, name and kind decide alone; its repeat box is disabled once the group exists.
    default:
        return false;
    }
}

void modifyFeaturePropertyFrm::GoBack()
{
    CPSound::Beep();
    // A new property prompts even when nothing was typed, since leaving without saving also has to
    // discard its item.
    if (!m_editContext.isNew && !IsModified()) {
        LeavePage();
        return;
    }
    if (askOkCancel(tr("Save Attribute?"))) {
        if (CheckBeforeSave() && SaveCurrentKind())
            LeavePage();
        // Also reached when the save failed: the page then stays open and the item is not dropped.
        return;
    }
    if (m_editContext.isNew)
        dropItem();
    LeavePage();
}

// Removes the edited item from whoever owns it: the page frees its own, while any other is taken
// out through the property list page. The context pointer is cleared first, so it never refers to
// a freed item.
void modifyFeaturePropertyFrm::dropItem()
{
    AttributeItem* item = m_editContext.item;
    m_editContext.item = nullptr;
    if (m_ownItem.get() == item)
        m_ownItem.reset();
    else
        featurePropertyListFrm::RemoveProperty(item);
}

void modifyFeaturePropertyFrm::DeleteData()
{
    if (!askOkCancel(tr("Make sure Delete Property?")))
        return;
    // An id below 1 is treated as not being in the library: an item with id 7 is deleted there and
    // then dropped, one with id 0 is just dropped.
    if (m_editContext.item && m_editContext.item->GetAid() >= 1 && GetDoc())
        GetDoc()->GetFeatureLibMgr().deleteProperty(m_editContext.item->GetAid());
    dropItem();
    LeavePage();
}

// Ends one level of editing. With a group at depth 1 and its member at depth 2, leaving the member
// brings back the group's context, and leaving the group empties the stack and resets the context.
// Callers must have saved or dropped the item before this.
void modifyFeaturePropertyFrm::LeavePage()
{
    if (m_editStack.size() <= 1) {
        m_editStack.clear();
        m_editContext = PropertyEditContext();
        g_MainFrm->GoBack(true);
        return;
    }
    // The finished level is removed first; the entry below it is the one to resume. m_bReload is
    // not set here, so the next show fills the widgets without reading the item's data into the
    // working copies again.
    m_editStack.pop_back();
    m_editContext = m_editStack.back();
    g_MainFrm->GoBack(false);
}
