#pragma once

#include "featurelib/TreeNode.h"

#include <vector>

// The template of a menu attribute: a root named after the attribute whose direct children are
// the menu items. Only the root ever takes children.
class QUILLON_EXPORT AttributeMenu
{
public:
    using NodeList = std::vector<TreeNode*>;

    AttributeMenu();
    ~AttributeMenu();
    AttributeMenu(const AttributeMenu&) = delete;

    // Deep copy; renumbers the source, so the source is not const.
    AttributeMenu& operator=(AttributeMenu& source);
    // Compares the texts of root and items in order; rebuilds this menu's own list.
    bool operator==(AttributeMenu& other);
    bool operator!=(AttributeMenu& other) { return !(*this == other); }

    TreeNode* GetRoot() const { return m_root; }
    int32_t GetNextId() const { return m_nextId; }
    const NodeList& GetNodeList() const { return m_list; }

    bool FindNode(TreeNode* from, int id, TreeNode*& found) const;
    TreeNode* FindParent(TreeNode* from, TreeNode* node) const;
    static void DeleteSubtree(TreeNode* node);
    bool RemoveNode(int id);
    bool AppendNode(const std::string& text);
    bool AppendNodeWithId(const std::string& text, int id);
    bool SetRoot(const std::string& text, int id);
    bool InsertNode(const std::string& text, int& id, int parentId, bool automatic);
    void CollectNodes(TreeNode* node, NodeList& list) const;
    static void CollectChildren(TreeNode* node, NodeList& list);
    void NumberNodes(TreeNode* node, int parentId, NodeList& list);
    void RenumberAll(NodeList& list);
    // Renumbers the menu's own list.
    void RenumberAll() { RenumberAll(m_list); }

private:
    bool attach(TreeNode* node);
    void destroyTree();

    TreeNode* m_root = nullptr;
    TreeNode* m_cursor = nullptr;
    int32_t m_nextId = 0;
    NodeList m_list;
};
