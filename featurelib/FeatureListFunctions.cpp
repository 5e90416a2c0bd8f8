/*
 * Finds, creates, copies, merges and trims feature types and attribute templates held in lists of
 * raw pointers. Two styles of copying live here: one allocates new objects that the receiver owns,
 * the other overwrites existing objects and keeps their identity. The in-place style pairs entries
 * by position and touches attribute content only where both kinds agree. Menu lookups in both
 * directions number the items in the same order, so an index from one can be given to the other.
 */
#include "featurelib/FeatureListFunctions.h"

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/Kinds.h"

namespace {

constexpr size_t kMaxTitleBytes = 31;

// The limit counts bytes, not characters. A title of 31 bytes passes unchanged and one of 40 loses
// its last 9.
std::string cutTitle(std::string title)
{
    if (title.size() > kMaxTitleBytes)
        title.resize(kMaxTitleBytes);
    return title;
}

// Replaces the target menu's tree by a root with the source's root text and fresh item ids.
void copyMenuInPlace(AttributeMenu& target, AttributeMenu& source)
{
    // The old tree goes first, so a source without a root leaves the target menu empty instead of
    // unchanged.
    if (TreeNode* root = target.GetRoot())
        target.RemoveNode(root->m_id);
    TreeNode* sourceRoot = source.GetRoot();
    if (!sourceRoot)
        return;
    target.SetRoot(sourceRoot->m_value, 0);
    AttributeMenu::NodeList items;
    AttributeMenu::CollectChildren(sourceRoot, items);
    // Each collected item is inserted directly below the new root.
    for (const TreeNode* item : items) {
        int id = 0;
        target.InsertNode(item->m_value, id, target.GetRoot()->m_id, true);
    }
}

// Copies a template's content into an existing target of the same kind; a target of another
// kind is left as it is, so its template is never overrun.
void copyTemplateInPlace(AttributeItem& target, AttributeItem& source)
{
    if (!source.GetAttributeData() || target.GetAttributeType() != source.GetAttributeType())
        return;
    switch (source.GetAttributeType()) {
    case attrkind::Number:
        *static_cast<AttributeNumber*>(target.GetAttributeData()) =
            *static_cast<AttributeNumber*>(source.GetAttributeData());
        break;
    case attrkind::Text:
        *static_cast<AttributeText*>(target.GetAttributeData()) =
            *static_cast<AttributeText*>(source.GetAttributeData());
        break;
    case attrkind::Menu:
        copyMenuInPlace(*static_cast<AttributeMenu*>(target.GetAttributeData()),
                        *static_cast<AttributeMenu*>(source.GetAttributeData()));
        break;
    // Groups end up here: their members and repeat flag are not carried over by an in-place copy.
    default:
        break;
    }
}

} // namespace

// Title and kind must both match exactly, so a line and an area may share a title. The first match
// wins, and the pointer returned still belongs to the list.
FeatureItem* FindFeatureItem(const FeatureItemList& list, std::string title, int kind)
{
    for (FeatureItem* item : list) {
        if (item->GetFeatureType() == static_cast<uint32_t>(kind) && item->GetTitle() == title)
            return item;
    }
    return nullptr;
}

// Looks only at the feature's own list; attributes nested in a group are not searched. A null
// feature simply gives null.
AttributeItem* FindAttribute(FeatureItem* feature, std::string title)
{
    if (!feature)
        return nullptr;
    for (AttributeItem* item : feature->GetAttributeList()) {
        if (item->GetTitle() == title)
            return item;
    }
    return nullptr;
}

// The caller owns the result. The starting styles set here differ from the struct defaults; a
// point, for example, gets icon 1 and not 103. An unknown kind still gives an item, with the title
// set and the kind it was constructed with.
FeatureItem* CreateFeature(std::string title, int kind)
{
    auto* feature = new FeatureItem;
    feature->SetTitle(cutTitle(std::move(title)));
    switch (kind) {
    case featurekind::Point:
        // SetFeatureType returns the style block of the new kind, which is why its result can be
        // cast and filled at once.
        static_cast<FeaturePoint*>(feature->SetFeatureType(kind))->m_icon = 1;
        break;
    case featurekind::Line:
        *static_cast<FeatureLine*>(feature->SetFeatureType(kind)) = FeatureLine{1, 0, 1};
        break;
    // The initialisers follow the struct's field order: line type 1, line colour 0, line width 1,
    // fill style, fill colour 0. The fill style works out as 131072 + 2 = 131074.
    case featurekind::Area:
        // The fill style holds two 16-bit halves of 2 each.
        *static_cast<FeatureArea*>(feature->SetFeatureType(kind)) =
            FeatureArea{1, 0, 1, (2 << 16) | 2, 0};
        break;
    // Ten rows and ten columns with spacing 50.0, colour 0 and heading 0.0. The colour stands
    // between spacing and heading, as in the struct.
    case featurekind::Grid:
        *static_cast<FeatureGrid*>(feature->SetFeatureType(kind)) =
            FeatureGrid{10, 10, 50.0, 0, 0.0};
        break;
    default:
        break;
    }
    return feature;
}

// The unnamed last parameter has no effect. The caller owns the new item.
AttributeItem* CreateAttribute(std::string title, int kind, bool hidden, bool)
{
    auto* item = new AttributeItem(attrkind::None);
    item->SetAttributeType(static_cast<uint32_t>(kind));
    item->SetTitle(cutTitle(std::move(title)));
    item->SetHidden(hidden);
    return item;
}

// With the items "red", "blue", "red", the text "red" gives 0 and never 2. The comparison is
// exact, including case.
int GetMenuSel(const std::string& text, AttributeMenu* menu)
{
    if (!menu || !menu->GetRoot() || text.empty())
        return -1;
    AttributeMenu::NodeList items;
    AttributeMenu::CollectChildren(menu->GetRoot(), items);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->m_value == text)
            return static_cast<int>(i);
    }
    return -1;
}

void GetMenuSelString(std::string& text, int index, AttributeMenu* menu)
{
    // Cleared before the checks, so a null menu or an index out of range leaves an empty text and
    // not the caller's old one.
    text.clear();
    if (!menu || !menu->GetRoot() || index < 0)
        return;
    AttributeMenu::NodeList items;
    AttributeMenu::CollectChildren(menu->GetRoot(), items);
    if (index < static_cast<int>(items.size()))
        text = items[static_cast<size_t>(index)]->m_value;
}

void DeleteMenuAttribute(AttributeItem* item, const std::string& text)
{
    if (!item || item->GetAttributeType() != attrkind::Menu || !item->GetAttributeData())
        return;
    auto* menu = static_cast<AttributeMenu*>(item->GetAttributeData());
    AttributeMenu::NodeList nodes;
    menu->CollectNodes(menu->GetRoot(), nodes);
    // Ids are gathered in a first pass because removing nodes while walking them would leave
    // pointers in the node list dangling.
    std::vector<int> ids;
    for (const TreeNode* node : nodes) {
        if (node->m_value == text)
            ids.push_back(node->m_id);
    }
    for (const int id : ids)
        menu->RemoveNode(id);
}

// Visits the menus that stand directly in each feature's list; menus inside groups are left alone.
void DeleteMenuAttribute(const FeatureItemList& list, const std::string& text)
{
    for (FeatureItem* feature : list) {
        for (AttributeItem* item : feature->GetAttributeList()) {
            if (item->GetAttributeType() == attrkind::Menu)
                DeleteMenuAttribute(item, text);
        }
    }
}

AttributeItem* CopyAttributeItem(AttributeItem* source)
{
    if (!source)
        return nullptr;
    auto* copy = new AttributeItem(attrkind::None);
    *copy = *source;
    // The id and the hidden flag came along with the assignment and are reset here, so the copy
    // does not pass for the source item.
    copy->SetAid(0);
    copy->SetHidden(false);
    // A group is copied as a new, empty group: its members stay with the source.
    if (copy->GetAttributeType() == attrkind::Group)
        *static_cast<AttributeGroup*>(copy->GetAttributeData()) = AttributeGroup();
    return copy;
}

void CopyAttributeList(const AttributeList& source, AttributeList& target)
{
    // Copying a list onto itself must stop here, because the next step deletes the target's items,
    // which would then be the source's as well.
    if (&source == &target)
        return;
    DeleteAttributeList(target);
    for (AttributeItem* item : source)
        target.push_back(CopyAttributeItem(item));
}

// The copy is constructed with the source's kind before its style is copied. Its attributes go
// through CopyAttributeItem, so they too start with id 0, visible, and with empty groups.
FeatureItem* CopyFeatureItem(FeatureItem* source)
{
    if (!source)
        return nullptr;
    auto* copy = new FeatureItem(source->GetFeatureType());
    copy->SetTitle(source->GetTitle());
    copy->CopyStyle(*source);
    for (AttributeItem* item : source->GetAttributeList())
        copy->AddAttributeItem(CopyAttributeItem(item));
    return copy;
}

// The feature's own title is not copied. If the attribute counts differ, or the source has none,
// only the style is taken over and the result is still true.
bool CopyFeatureItem(FeatureItem** target, FeatureItem** source)
{
    if (!target || !source || !*target || !*source)
        return false;
    FeatureItem& to = **target;
    FeatureItem& from = **source;
    to.CopyStyle(from);
    const int count = from.GetAttributeListSize();
    if (count > 0 && count == to.GetAttributeListSize()) {
        for (int i = 0; i < count; ++i) {
            AttributeItem& toItem = *to.GetAttributeItem(i);
            AttributeItem& fromItem = *from.GetAttributeItem(i);
            // The title is taken even where the two kinds differ and the content below is
            // therefore left as it was.
            toItem.SetTitle(fromItem.GetTitle());
            copyTemplateInPlace(toItem, fromItem);
        }
    }
    return true;
}

// Entries are paired by position, not by title. Lists of different length, say 3 and 4, are left
// untouched and still give true, so true does not prove that anything was copied.
bool CopyFeatureList(FeatureItemList* target, FeatureItemList* source)
{
    if (!target || !source)
        return false;
    if (target->size() != source->size() || source->empty())
        return true;
    for (size_t i = 0; i < source->size(); ++i)
        CopyFeatureItem(&(*target)[i], &(*source)[i]);
    return true;
}

bool CombineFeatureList(FeatureItemList& target, const FeatureItemList& source, bool)
{
    bool appended = false;
    for (FeatureItem* item : source) {
        // The search covers the growing target, so if the source holds two lines titled "Road",
        // the second finds the copy of the first and is skipped.
        if (FindFeatureItem(target, item->GetTitle(), static_cast<int>(item->GetFeatureType())))
            continue;
        target.push_back(CopyFeatureItem(item));
        appended = true;
    }
    return appended;
}
