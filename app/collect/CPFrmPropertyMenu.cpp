/*
 * Shows a tree of menu values as up to three combos and returns the chosen path as text joined by
 * ":". SetMenuSource stores the tree and ShowMenuValue selects the items of the cell's current
 * path. After that, a combo change travels through the signal mapper to onCBSel, which refills the
 * levels below with FillLevels. Code that fills or clears combos runs between pauseCascade and
 * resumeCascade, so its own index changes do not start that path again. onBtnOk reads the combo
 * texts back, so a level not in use must have an empty combo.
 */
#include "app/collect/CPFrmPropertyMenu.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/TreeNode.h"
#include "framework/core/CPMainFrame.h"
#include "platform/Text.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalMapper>
#include <QStringList>
#include <QVBoxLayout>

#include <vector>

namespace {

std::vector<TreeNode*> childrenOf(TreeNode* item)
{
    // Sibling order is kept, so index i here is also row i of a combo filled from the vector. A
    // null item gives an empty vector, the same as an item without children.
    std::vector<TreeNode*> children;
    if (item) {
        for (TreeNode* child = item->m_firstChild; child; child = child->m_nextSibling)
            children.push_back(child);
    }
    return children;
}

QPushButton* bottomButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(16);
    button->setFont(font);
    return button;
}

} // namespace

CPFrmPropertyMenu::CPFrmPropertyMenu(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPropertyMenu"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 3);
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(3, 3, 3, 3);
    auto* levels = new QVBoxLayout;
    const QString titles[kLevels] = {tr("First level"), tr("Second level"), tr("Third level")};
    for (int level = 0; level < kLevels; ++level) {
        auto* box = new QVBoxLayout;
        m_labels[level] = new QLabel(titles[level], group);
        m_combos[level] = new QComboBox(group);
        m_combos[level]->setObjectName(QStringLiteral("comboBox_%1").arg(level + 1));
        QFont font = m_combos[level]->font();
        font.setPointSize(11);
        m_combos[level]->setFont(font);
        box->addWidget(m_labels[level]);
        box->addWidget(m_combos[level]);
        levels->addLayout(box);
    }
    grid->addLayout(levels, 0, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    outer->addWidget(group);

    auto* buttons = new QGridLayout;
    buttons->setSpacing(0);
    buttons->setSizeConstraint(QLayout::SetFixedSize);
    m_backBtn = bottomButton(tr("Back"), this);
    // Disabled and without text, this button fills the middle column, so Back and OK keep to the
    // two ends.
    m_menuBtn = bottomButton(QString(), this);
    m_menuBtn->setObjectName(QStringLiteral("menuBtn"));
    m_menuBtn->setEnabled(false);
    m_saveBtn = bottomButton(tr("OK"), this);
    buttons->addWidget(m_backBtn, 0, 0);
    buttons->addWidget(m_menuBtn, 0, 1);
    buttons->addWidget(m_saveBtn, 0, 2);
    outer->addLayout(buttons);

    ResizeForm();
    setAttribute(Qt::WA_DeleteOnClose);
    setFormStyleSheet(QStringLiteral(":/STYLE/MenuSelect.qss"));

    connect(m_saveBtn, &QPushButton::clicked, this, &CPFrmPropertyMenu::onBtnOk);
    connect(m_backBtn, &QPushButton::clicked, this, &CPFrmPropertyMenu::close);
    m_mapper = new QSignalMapper(this);
    for (int level = 0; level < kLevels; ++level) {
        // The mapper turns a combo's signal into mappedInt(level), so one slot serves all three
        // levels. These links stay in place; a pause cuts only the link from the mapper to
        // onCBSel.
        connect(m_combos[level], qOverload<int>(&QComboBox::currentIndexChanged), m_mapper,
                qOverload<>(&QSignalMapper::map));
        m_mapper->setMapping(m_combos[level], level);
    }
    resumeCascade();
}

CPFrmPropertyMenu::~CPFrmPropertyMenu() = default;

QString CPFrmPropertyMenu::GetTitleName()
{
    return tr("Menu Select");
}

void CPFrmPropertyMenu::SetMenuSource(AttributeMenu* menu, const QString& value)
{
    // Clearing comes first, so with a null menu the combos stay empty and hidden, and a short path
    // leaves no old text in the deeper levels.
    ClearLevels(0);
    m_menu = menu;
    if (m_menu)
        ShowMenuValue(value);
}

// Pauses are not counted: the first resumeCascade ends them. ClearLevels resumes at its end, so it
// must not be called between another method's pause and resume.
void CPFrmPropertyMenu::pauseCascade()
{
    disconnect(m_mapper, &QSignalMapper::mappedInt, this, &CPFrmPropertyMenu::onCBSel);
}

void CPFrmPropertyMenu::resumeCascade()
{
    // UniqueConnection keeps a second resume from doubling the link, which would run onCBSel twice
    // for one change.
    connect(m_mapper, &QSignalMapper::mappedInt, this, &CPFrmPropertyMenu::onCBSel,
            Qt::UniqueConnection);
}

void CPFrmPropertyMenu::ShowLevel(int level)
{
    m_combos[level]->show();
    m_labels[level]->show();
}

void CPFrmPropertyMenu::HideLevels(int level)
{
    for (int k = level; k < kLevels; ++k) {
        m_combos[k]->hide();
        m_labels[k]->hide();
    }
}

void CPFrmPropertyMenu::ClearLevels(int level)
{
    pauseCascade();
    for (int k = level; k < kLevels; ++k) {
        m_combos[k]->clear();
        m_combos[k]->hide();
    }
    resumeCascade();
}

void CPFrmPropertyMenu::ShowMenuValue(const QString& value)
{
    pauseCascade();
    // "A:B:" gives the parts A and B. "A::B" gives the same two, because an empty part does not
    // hold its place.
    const QStringList parts = value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    TreeNode* item = m_menu->GetRoot();
    if (!item)
        HideLevels(0);
    for (int level = 0; level < kLevels && item; ++level) {
        QComboBox* combo = m_combos[level];
        combo->clear();
        const std::vector<TreeNode*> children = childrenOf(item);
        const QString wanted = level < parts.size() ? parts[level].trimmed() : QString();
        // A part that is missing or matches no child falls back to row 0, and later parts are then
        // looked up below that first child. If several children have the wanted text, the last one
        // wins.
        int selected = 0;
        for (size_t i = 0; i < children.size(); ++i) {
            const QString text = platform::fromGb(children[i]->m_value).trimmed();
            combo->addItem(text);
            if (!wanted.isEmpty() && text == wanted)
                selected = int(i);
        }
        if (children.empty()) {
            HideLevels(level);
            item = nullptr;
        } else {
            ShowLevel(level);
            item = children[size_t(selected)];
        }
        combo->setCurrentIndex(children.empty() ? -1 : selected);
    }
    resumeCascade();
}

// Fills from the given level down, following the first child each time. After a change at level 0,
// FillLevels(1, match) lists match's children in the second combo and the children of the first of
// them in the third.
void CPFrmPropertyMenu::FillLevels(int level, TreeNode* item)
{
    pauseCascade();
    if (!item)
        HideLevels(level);
    for (int k = level; k < kLevels && item; ++k) {
        QComboBox* combo = m_combos[k];
        combo->clear();
        const std::vector<TreeNode*> children = childrenOf(item);
        for (TreeNode* child : children)
            combo->addItem(platform::fromGb(child->m_value));
        // Hiding is enough for the levels below a leaf, since onCBSel has already emptied them
        // through ClearLevels.
        if (children.empty()) {
            HideLevels(k);
            item = nullptr;
        } else {
            ShowLevel(k);
            // A combo that was empty makes its first added item current, so going on with the
            // first child agrees with what is shown.
            item = children.front();
        }
    }
    resumeCascade();
}

void CPFrmPropertyMenu::onCBSel(int level)
{
    // The last level has nothing below it to refill.
    if (level >= kLevels - 1 || !m_menu)
        return;
    ClearLevels(level + 1);
    // The item chosen one level up: follow the current texts from the root.
    TreeNode* parent = m_menu->GetRoot();
    // For level 0 no step is taken and the root's children are searched. For level 1 one step
    // finds the item chosen in the first combo. The nodes hold GB text, so the combo text is
    // converted before comparing.
    for (int k = 0; k < level && parent; ++k) {
        const std::string chosen = platform::toGbString(m_combos[k]->currentText());
        TreeNode* next = nullptr;
        for (TreeNode* child : childrenOf(parent)) {
            if (child->m_value == chosen)
                next = child;
        }
        parent = next;
    }
    const std::string chosen = platform::toGbString(m_combos[level]->currentText());
    TreeNode* match = nullptr;
    // Matches are counted because the text alone cannot tell two siblings of the same name apart.
    int matches = 0;
    for (TreeNode* child : childrenOf(parent)) {
        if (child->m_value == chosen) {
            match = child;
            ++matches;
        }
    }
    // Without exactly one match the levels below stay as ClearLevels left them: their lists
    // cleared and hidden, their titles as they were.
    if (matches == 1)
        FillLevels(level + 1, match);
}

void CPFrmPropertyMenu::onBtnOk()
{
    // The chosen texts joined by ":" with nothing after the last: older values that end in ":"
    // still read, since ShowMenuValue drops empty parts.
    QStringList chosen;
    // The first empty combo ends the path: "A", "B" and "" give "A:B". If the first is empty, an
    // empty path is still emitted.
    for (int level = 0; level < kLevels; ++level) {
        const QString text = m_combos[level]->currentText();
        if (text.isEmpty())
            break;
        chosen << text;
    }
    // Emitted before going back, so a directly connected receiver has the path before the page is
    // left.
    emit returnStr(chosen.join(QLatin1Char(':')));
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

// This slot hides QWidget::close, so the Back button leaves through the main frame instead of
// closing the widget, and no path is emitted.
void CPFrmPropertyMenu::close()
{
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPFrmPropertyMenu::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    // At scale 1 the three buttons take 3 * 78 = 234, which with the two side margins of 3 fills
    // the width of 240 exactly.
    for (QPushButton* button : {m_backBtn, m_menuBtn, m_saveBtn})
        button->setFixedSize(int(78 * rx), int(37 * ry));
    // Only the height is capped: the words keep the width their font needs.
    for (QLabel* label : m_labels)
        label->setMaximumHeight(int(label->sizeHint().height() * ry));
}
