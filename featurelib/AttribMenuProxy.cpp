/*
 * Converts an attribute menu to and from two XML forms. The flat form lists items with an id and a
 * parentid, in the menu's own encoding; the Zandor form nests Item elements and is UTF-8. Both
 * writers renumber the menu first and replace the output string. Both readers check nesting and
 * encoding before parsing and leave the menu alone if the expected top element is absent, then set
 * the root before inserting items under parent 0.
 */
#include "featurelib/AttribMenuProxy.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/Kinds.h"
#include "featurelib/TextCodec.h"
#include "featurelib/XmlText.h"

#include <tinyxml.h>

// Last id given out while reading the Zandor form. It is shared by all calls, so two such reads
// must not overlap.
uint32_t AttribMenuProxy::m_iID = 0;

namespace {

bool present(const char* value)
{
    return value && *value;
}

// value must not be null; callers test it with present first.
std::string readText(const char* value, bool raw)
{
    return raw ? std::string(value) : Utf8ToGb(value);
}

} // namespace

// menu must not be null. The root's text goes into the name of the surrounding attribute element,
// which is left out when itemsAlone is set or there is no root.
void AttribMenuProxy::AttribMenuToString(AttributeMenu* menu, std::string& out, bool itemsAlone)
{
    menu->RenumberAll();
    std::string text;
    const bool wrapped = !itemsAlone && menu->GetRoot();
    if (wrapped) {
        std::string typeName;
        AttribTypeString(attrkind::Menu, typeName);
        text += "<attribute name = \"" + xmltext::escape(menu->GetRoot()->m_value) +
                "\"  type =\"" + typeName + "\" >\n ";
    }
    const AttributeMenu::NodeList& nodes = menu->GetNodeList();
    // Starts at 1, so the first list entry gets no multimenu element.
    for (size_t i = 1; i < nodes.size(); ++i) {
        const TreeNode* item = nodes[i];
        text += "<multimenu ";
        text += "  id=\"" + std::to_string(item->m_id) + "\" ";
        text += "  parentid= \"" + std::to_string(item->m_parentId) + "\" ";
        text += "  menutext=\"" + xmltext::escape(item->m_value) + "\" >\n";
        text += "</multimenu>\n";
    }
    if (wrapped)
        text += "</attribute>\n";
    out = text;
}

void AttribMenuProxy::StringToAttribMenu(AttributeMenu* menu, const std::string& text, bool raw)
{
    if (!menu)
        return;
    // Raw text is not held to UTF-8 rules, since double-byte text would often fail them. On
    // rejection the menu is unchanged.
    if (!xmltext::nestingWithin(text, xmltext::MaxNesting) || (!raw && !xmltext::isValidUtf8(text)))
        return;
    // Raw code-page text is parsed byte by byte: a declaration inside it must not switch the
    // parser to UTF-8.
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, raw ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8);
    XmlElementToAttribMenu(menu, document.FirstChildElement("attribute"), raw);
}

void AttribMenuProxy::XmlElementToAttribMenu(AttributeMenu* menu, const TiXmlElement* element,
                                             bool raw)
{
    if (!menu || !element)
        return;
    const char* name = element->Attribute("name");
    const char* type = element->Attribute("type");
    // Everything is checked before SetRoot, so an element of another type leaves the menu as it
    // was.
    if (!present(name) || !present(type) || AttribType(type) != int(attrkind::Menu))
        return;
    menu->SetRoot(readText(name, raw), 0);
    for (const TiXmlElement* item = element->FirstChildElement("multimenu"); item;
         item = item->NextSiblingElement("multimenu")) {
        const char* id = item->Attribute("id");
        const char* parentId = item->Attribute("parentid");
        const char* menuText = item->Attribute("menutext");
        if (!present(id) || !present(parentId) || !present(menuText))
            continue;
        const std::string value = readText(menuText, raw);
        // Conversion can leave nothing of a non-empty text, hence the second emptiness test. Only
        // items whose parentid reads as 0 go on to be inserted.
        if (value.empty() || xmltext::leadingInt(parentId) != 0)
            continue;
        int itemId = xmltext::leadingInt(id);
        menu->InsertNode(value, itemId, 0, false);
    }
    menu->RenumberAll();
}

// Writes the descendants depth first, without the node itself; a null node gives an empty string.
// Text is converted to UTF-8 before escaping, to match the declaration written by
// AttribMenuToZandorString.
std::string AttribMenuProxy::GetAllNode(const TreeNode* node)
{
    std::string text;
    if (!node)
        return text;
    for (const TreeNode* child = node->m_firstChild; child; child = child->m_nextSibling) {
        const std::string value = xmltext::escape(GbToUtf8(child->m_value));
        if (child->m_firstChild)
            text += "<Item value=\"" + value + "\">" + GetAllNode(child) + "</Item>";
        else
            text += "<Item value=\"" + value + "\"/>";
    }
    return text;
}

void AttribMenuProxy::AttribMenuToZandorString(AttributeMenu* menu, std::string& out)
{
    menu->RenumberAll();
    // The outer Item has an empty value and stands for the root, whose text is not written. The
    // reader therefore receives it separately as rootText.
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Item value=\"\">" +
          GetAllNode(menu->GetRoot()) + "</Item>";
}

void AttribMenuProxy::ZandorMenuStringToAttrMenu(AttributeMenu* menu, const std::string& text,
                                                 const std::string& rootText)
{
    if (!menu)
        return;
    if (!xmltext::nestingWithin(text, xmltext::MaxNesting) || !xmltext::isValidUtf8(text))
        return;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* top = document.FirstChildElement("Item");
    if (!top)
        return;
    menu->SetRoot(rootText, 0);
    // Restarts the numbering so that the first item gets 1; 0 is the parent id of the top items.
    m_iID = 0;
    doElementToAttrMenu(menu, top, 0);
}

// Numbers items in document order, each parent before its children. For A holding B and C,
// followed by D, the ids are 1 to 4, with parent 1 for B and C and parent 0 for A and D. An item
// without usable text is skipped together with everything below it.
void AttribMenuProxy::doElementToAttrMenu(AttributeMenu* menu, const TiXmlElement* element,
                                          uint32_t parentId)
{
    if (!menu || !element)
        return;
    for (const TiXmlElement* child = element->FirstChildElement("Item"); child;
         child = child->NextSiblingElement("Item")) {
        const char* value = child->Attribute("value");
        if (!present(value))
            continue;
        const std::string text = Utf8ToGb(value);
        if (text.empty())
            continue;
        ++m_iID;
        int id = static_cast<int>(m_iID);
        menu->InsertNode(text, id, static_cast<int>(parentId), false);
        // m_iID still equals this item's id here. It is passed by value, so the increments made
        // deeper down do not change the parent id the children receive.
        doElementToAttrMenu(menu, child, m_iID);
    }
    menu->RenumberAll();
}
