/*
 * Holds a menu as a tree of first-child and next-sibling links. New nodes go in through the
 * cursor: attach hangs a node under it and then moves it onto that node, so InsertNode puts the
 * cursor back on the root each time to keep the items on one level. Automatic ids come from
 * m_nextId. The node list holds plain pointers into the tree, which still owns the nodes, so it is
 * emptied when nodes are deleted.
 */
#include "featurelib/AttributeMenu.h"

#include <QDebug>

AttributeMenu::AttributeMenu() = default;

AttributeMenu::~AttributeMenu()
{
    destroyTree();
}

void AttributeMenu::destroyTree()
{
    DeleteSubtree(m_root);
    m_root = nullptr;
    m_cursor = nullptr;
    m_list.clear();
}

bool AttributeMenu::FindNode(TreeNode* from, int id, TreeNode*& found) const
{
    if (!from)
        return false;
    // Written only on a match, so callers set found to null beforehand. With repeated ids the
    // first node in depth-first order wins.
    if (from->m_id == id) {
        found = from;
        return true;
    }
    for (TreeNode* child = from->m_firstChild; child; child = child->m_nextSibling) {
        if (FindNode(child, id, found))
            return true;
    }
    return false;
}

// The root has no parent and gives null, which lets RemoveNode skip the unlinking for it.
TreeNode* AttributeMenu::FindParent(TreeNode* from, TreeNode* node) const
{
    if (!from || !node)
        return nullptr;
    for (TreeNode* child = from->m_firstChild; child; child = child->m_nextSibling) {
        if (child == node)
            return from;
    }
    for (TreeNode* child = from->m_firstChild; child; child = child->m_nextSibling) {
        if (TreeNode* parent = FindParent(child, node))
            return parent;
    }
    return nullptr;
}

void AttributeMenu::DeleteSubtree(TreeNode* node)
{
    // Iterative, so a deep or long chain cannot exhaust the stack.
    std::vector<TreeNode*> pending;
    if (node)
        pending.push_back(node);
    while (!pending.empty()) {
        TreeNode* current = pending.back();
        pending.pop_back();
        // The links live in the node, so its children are queued before it is deleted. Siblings of
        // the starting node are not followed and survive.
        for (TreeNode* child = current->m_firstChild; child; child = child->m_nextSibling)
            pending.push_back(child);
        delete current;
    }
}

bool AttributeMenu::RemoveNode(int id)
{
    TreeNode* node = nullptr;
    if (!FindNode(m_root, id, node))
        return false;
    if (TreeNode* parent = FindParent(m_root, node)) {
        if (parent->m_firstChild == node) {
            parent->m_firstChild = node->m_nextSibling;
        } else {
            TreeNode* previous = parent->m_firstChild;
            while (previous->m_nextSibling != node)
                previous = previous->m_nextSibling;
            previous->m_nextSibling = node->m_nextSibling;
        }
    }
    // If the cursor stood on this node it is dropped; AppendNode then fails until InsertNode or
    // SetRoot sets it again.
    if (m_cursor == node)
        m_cursor = nullptr;
    node->m_nextSibling = nullptr;
    const bool wasRoot = node == m_root;
    DeleteSubtree(node);
    m_list.clear();
    if (wasRoot) {
        m_root = nullptr;
        m_cursor = nullptr;
    }
    return true;
}

// Takes ownership of the node: it is linked into the tree, or deleted when there is no cursor.
bool AttributeMenu::attach(TreeNode* node)
{
    if (!m_root) {
        m_root = node;
        m_cursor = node;
        return true;
    }
    if (!m_cursor) {
        qWarning("insert error!");
        delete node;
        return false;
    }
    // Walks the link fields rather than the nodes, so an empty child list and the end of a chain
    // take the same write and insertion order is kept.
    TreeNode** slot = &m_cursor->m_firstChild;
    while (*slot)
        slot = &(*slot)->m_nextSibling;
    *slot = node;
    m_cursor = node;
    return true;
}

bool AttributeMenu::AppendNode(const std::string& text)
{
    auto* node = new TreeNode(text);
    node->m_id = m_nextId++;
    return attach(node);
}

bool AttributeMenu::AppendNodeWithId(const std::string& text, int id)
{
    auto* node = new TreeNode(text);
    node->m_id = id;
    return attach(node);
}

bool AttributeMenu::SetRoot(const std::string& text, int id)
{
    destroyTree();
    m_root = new TreeNode(text);
    m_root->m_id = id;
    m_cursor = m_root;
    // Automatic ids go on from the root's: a root with id 5 makes the next one 6.
    m_nextId = id + 1;
    return true;
}

bool AttributeMenu::InsertNode(const std::string& text, int& id, int parentId, bool automatic)
{
    // A parentId that is not the root's is refused. In an empty tree parentId is ignored and the
    // new node becomes the root.
    if (m_root) {
        TreeNode* parent = nullptr;
        if (!FindNode(m_root, parentId, parent) || parent != m_root)
            return false;
        m_cursor = m_root;
    }
    if (!automatic)
        return AppendNodeWithId(text, id);
    const bool appended = AppendNode(text);
    // AppendNode has already stepped the counter, so the id it gave is one less.
    id = m_nextId - 1;
    return appended;
}

void AttributeMenu::CollectNodes(TreeNode* node, NodeList& list) const
{
    if (!node || node != m_root)
        return;
    list.push_back(node);
    CollectChildren(node, list);
}

void AttributeMenu::CollectChildren(TreeNode* node, NodeList& list)
{
    if (!node)
        return;
    for (TreeNode* child = node->m_firstChild; child; child = child->m_nextSibling)
        list.push_back(child);
}

void AttributeMenu::NumberNodes(TreeNode* node, int parentId, NodeList& list)
{
    if (!node)
        return;
    // Numbers the node and its direct children only. From RenumberAll, a root with two items gets
    // ids 0, 1 and 2, each with parent id 0.
    node->m_id = m_nextId++;
    node->m_parentId = parentId;
    list.push_back(node);
    for (TreeNode* child = node->m_firstChild; child; child = child->m_nextSibling) {
        child->m_id = m_nextId++;
        child->m_parentId = node->m_id;
        list.push_back(child);
    }
}

void AttributeMenu::RenumberAll(NodeList& list)
{
    m_nextId = 0;
    list.clear();
    NumberNodes(m_root, 0, list);
}

AttributeMenu& AttributeMenu::operator=(AttributeMenu& source)
{
    if (this == &source)
        return *this;
    destroyTree();
    NodeList sourceNodes;
    // Renumbering gives the source unique ids from 0, which the parent lookups below depend on.
    source.RenumberAll(sourceNodes);
    if (sourceNodes.empty())
        return *this;
    SetRoot(sourceNodes.front()->m_value, sourceNodes.front()->m_id);
    for (size_t i = 1; i < sourceNodes.size(); ++i) {
        const TreeNode* node = sourceNodes[i];
        TreeNode* parent = nullptr;
        if (!FindNode(m_root, node->m_parentId, parent))
            continue;
        int id = node->m_id;
        InsertNode(node->m_value, id, node->m_parentId, false);
    }
    // Inserting with given ids does not step the counter, so it is moved past the last copied id
    // here.
    m_nextId = sourceNodes.back()->m_id + 1;
    return *this;
}

bool AttributeMenu::operator==(AttributeMenu& other)
{
    m_list.clear();
    CollectNodes(m_root, m_list);
    NodeList otherNodes;
    other.CollectNodes(other.m_root, otherNodes);
    if (m_list.size() != otherNodes.size())
        return false;
    // Ids are left out, so menus numbered differently but with the same texts are equal.
    for (size_t i = 0; i < m_list.size(); ++i) {
        if (m_list[i]->m_value != otherNodes[i]->m_value)
            return false;
    }
    return true;
}
