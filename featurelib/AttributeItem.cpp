/*
 * Keeps one attribute's template behind an untyped pointer whose real class is told by the kind,
 * so deleting, copying and comparing switch on the kind first. Only SetAttributeType and
 * RemoveAttributeData change the pair, and they keep it in step: kind None goes with a null
 * pointer. Assignment clears the target, creates a template of the source's kind and then copies
 * the values into it. GetAttributeStyle turns the template into parameter text and hands menus to
 * AttribMenuProxy.
 */
#include "featurelib/AttributeItem.h"

#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/Kinds.h"
#include "featurelib/NumberText.h"

AttributeItem::AttributeItem(uint32_t kind)
{
    SetAttributeType(kind);
}

AttributeItem::~AttributeItem()
{
    Clear();
}

void AttributeItem::RemoveAttributeData()
{
    // The cast back to the concrete class is what makes the right destructor run; a void pointer
    // carries none.
    switch (m_kind) {
    case attrkind::Number:
        delete static_cast<AttributeNumber*>(m_data);
        break;
    case attrkind::Text:
        delete static_cast<AttributeText*>(m_data);
        break;
    case attrkind::Menu:
        delete static_cast<AttributeMenu*>(m_data);
        break;
    case attrkind::Group:
        delete static_cast<AttributeGroup*>(m_data);
        break;
    default:
        break;
    }
    // Pointer and kind are reset together, so a second call deletes nothing.
    m_data = nullptr;
    m_kind = attrkind::None;
}

void* AttributeItem::SetAttributeType(uint32_t kind)
{
    // The same kind keeps the current template with its values; only a change of kind, or Clear
    // beforehand, gives fresh defaults.
    if (kind == m_kind)
        return m_data;
    RemoveAttributeData();
    switch (kind) {
    case attrkind::Number:
        m_data = new AttributeNumber;
        break;
    case attrkind::Text:
        m_data = new AttributeText;
        break;
    case attrkind::Menu:
        m_data = new AttributeMenu;
        break;
    case attrkind::Group:
        m_data = new AttributeGroup;
        break;
    default:
        // The old template is already gone and the kind is None by now, so the item stays
        // consistent.
        return nullptr;
    }
    m_kind = kind;
    return m_data;
}

void AttributeItem::Clear()
{
    RemoveAttributeData();
    m_aid = 0;
    m_hidden = false;
    m_title.clear();
}

void AttributeItem::copyTemplateFrom(AttributeItem& source)
{
    // Both items must already have the same kind, because the casts are unchecked; operator=
    // ensures this by calling SetAttributeType first.
    switch (m_kind) {
    case attrkind::Number:
        *static_cast<AttributeNumber*>(m_data) = *static_cast<AttributeNumber*>(source.m_data);
        break;
    case attrkind::Text:
        *static_cast<AttributeText*>(m_data) = *static_cast<AttributeText*>(source.m_data);
        break;
    case attrkind::Menu:
        *static_cast<AttributeMenu*>(m_data) = *static_cast<AttributeMenu*>(source.m_data);
        break;
    case attrkind::Group:
        *static_cast<AttributeGroup*>(m_data) = *static_cast<AttributeGroup*>(source.m_data);
        break;
    default:
        break;
    }
}

AttributeItem& AttributeItem::operator=(AttributeItem& source)
{
    if (this == &source)
        return *this;
    Clear();
    m_aid = source.m_aid;
    m_title = source.m_title;
    m_hidden = source.m_hidden;
    SetAttributeType(source.m_kind);
    copyTemplateFrom(source);
    return *this;
}

bool AttributeItem::TemplateEquals(const AttributeItem& other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case attrkind::Number:
        return *static_cast<AttributeNumber*>(m_data) ==
               *static_cast<AttributeNumber*>(other.m_data);
    case attrkind::Text:
        return *static_cast<AttributeText*>(m_data) == *static_cast<AttributeText*>(other.m_data);
    case attrkind::Menu:
        return *static_cast<AttributeMenu*>(m_data) == *static_cast<AttributeMenu*>(other.m_data);
    default:
        return true;
    }
}

bool AttributeItem::operator==(const AttributeItem& other) const
{
    return m_hidden == other.m_hidden && m_kind == other.m_kind && TemplateEquals(other);
}

void AttributeItem::GetAttributeStyle(std::string& out) const
{
    switch (m_kind) {
    case attrkind::Number: {
        const auto* number = static_cast<const AttributeNumber*>(m_data);
        // The clamped precision sets the decimals and is also the number written out, so the two
        // agree.
        const int precision = numbertext::clampPrecision(number->m_precision);
        if (precision != 0) {
            out = "defaultVal:" + numbertext::fixed(number->m_defaultVal, precision) +
                  ";maxVal:" + numbertext::fixed(number->m_maxVal, precision) +
                  ";minVal:" + numbertext::fixed(number->m_minVal, precision) +
                  ";prcsicion:" + numbertext::integer(precision);
        } else {
            // Precision 0 writes integer parts. A new AttributeNumber gives
            // defaultVal:0;maxVal:999999999;minVal:-999999999;prcsicion:0.
            out =
                "defaultVal:" + numbertext::integer(numbertext::truncToInt(number->m_defaultVal)) +
                ";maxVal:" + numbertext::integer(numbertext::truncToInt(number->m_maxVal)) +
                ";minVal:" + numbertext::integer(numbertext::truncToInt(number->m_minVal)) +
                ";prcsicion:0";
        }
        break;
    }
    case attrkind::Text: {
        const auto* text = static_cast<const AttributeText*>(m_data);
        // The default text goes last and is written as it stands.
        out = "maxLength:" + numbertext::integer(text->m_maxLength) +
              ";defaultText:" + text->m_defaultText;
        break;
    }
    case attrkind::Menu:
        AttribMenuProxy::AttribMenuToZandorString(static_cast<AttributeMenu*>(m_data), out);
        break;
    case attrkind::Group:
        // A group has no parameter text, so whatever the caller's string held is removed.
        out.clear();
        break;
    default:
        break;
    }
}

bool AttributeItem::InsertGroupItem(AttributeItem*)
{
    return false;
}
