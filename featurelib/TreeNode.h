#pragma once

#include "quillon_export.h"

#include <cstdint>
#include <string>

// A node of a menu tree: its children are the first child followed by that child's siblings.
struct QUILLON_EXPORT TreeNode
{
    TreeNode(const std::string& text, TreeNode* firstChild = nullptr,
             TreeNode* nextSibling = nullptr);

    std::string m_value;
    int32_t m_id = 0;
    int32_t m_parentId = 0;
    TreeNode* m_firstChild = nullptr;
    TreeNode* m_nextSibling = nullptr;
};
