#pragma once

#include "morvask_export.h"

#include <QString>

class AttributeGroup;
class AttributeItem;
class AttributeMenu;
class AttributeNumber;
class AttributeText;

// The parameter text of an attribute template as kept in ATTR_TYPE.Styles:
//   number  default:D;max:X;min:N;jd:P   (D, X, N with exactly P decimals)
//   text    default:T;length:L            (T escaped, see KeyValueText)
//   menu    the menu's attribute XML text
//   group   repeat:R                      (1 when the repeat flag is set)
namespace featurelibdb {

MORVASK_EXPORT QString numberParamText(const AttributeNumber& number);
MORVASK_EXPORT QString textParamText(const AttributeText& text);
MORVASK_EXPORT QString menuParamText(AttributeMenu& menu);
MORVASK_EXPORT QString groupParamText(const AttributeGroup& group);

// The parameter text of a number, text or menu template; false for any other kind.
MORVASK_EXPORT bool leafParamText(AttributeItem& item, QString& text);
// Fills the template of the item's current kind from a parameter text.
MORVASK_EXPORT void readAttributeParams(const QString& text, AttributeItem& item);

} // namespace featurelibdb
