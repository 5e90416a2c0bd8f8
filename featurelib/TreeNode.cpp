/*
 * Links a node to existing nodes; both ids stay zero.
 */
#include "featurelib/TreeNode.h"

TreeNode::TreeNode(const std::string& text, TreeNode* firstChild, TreeNode* nextSibling)
    : m_value(text), m_firstChild(firstChild), m_nextSibling(nextSibling)
{}
