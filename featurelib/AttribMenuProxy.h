#pragma once

#include "quillon_export.h"

#include <cstdint>
#include <string>

class AttributeMenu;
class TiXmlElement;
struct TreeNode;

// The two text forms of a menu attribute:
// - the attribute text, <multimenu> items optionally wrapped in <attribute name type="menu">,
//   kept by the library database and written inside XML library files;
// - the nested-items text, <Item value> elements under a UTF-8 declaration, the parameter text
//   of a menu template.
// Texts are escaped on writing; the readers are XML parsers and unescape them.
class QUILLON_EXPORT AttribMenuProxy
{
public:
    // Numbering of items while nested-items text is read.
    static uint32_t m_iID;

    static void AttribMenuToString(AttributeMenu* menu, std::string& out, bool itemsAlone);
    // raw: the texts are code-page bytes as stored; otherwise UTF-8, converted on reading.
    static void StringToAttribMenu(AttributeMenu* menu, const std::string& text, bool raw);
    static void XmlElementToAttribMenu(AttributeMenu* menu, const TiXmlElement* element, bool raw);

    // Item texts are converted to UTF-8, as the declaration says.
    static void AttribMenuToZandorString(AttributeMenu* menu, std::string& out);
    static std::string GetAllNode(const TreeNode* node);
    static void ZandorMenuStringToAttrMenu(AttributeMenu* menu, const std::string& text,
                                           const std::string& rootText);
    static void doElementToAttrMenu(AttributeMenu* menu, const TiXmlElement* element,
                                    uint32_t parentId);
};
