/*
 * Turns the parameters of an attribute template into one line of text and reads them back. Writing
 * goes from the item's type through leafParamText to the writer of that kind; groups have their
 * own writer, which leafParamText does not call. Reading goes through readAttributeParams, which
 * fills the item's existing data in place. Number, text and group parameters are key and value
 * pairs built and looked up by KeyValueText, while a menu is XML handled by AttribMenuProxy. Both
 * directions must agree on the key names and on the GB conversion of strings.
 */
#include "projectdb/featurelibdb/AttributeParamText.h"

#include "projectdb/featurelibdb/KeyValueText.h"

#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"

#include <algorithm>
#include <string>

namespace featurelibdb {
namespace {

// Beyond 17 decimals a double carries nothing more.
constexpr int kMaxDecimals = 17;

QString fixedText(double value, int precision)
{
    return QString::number(value, 'f', std::clamp(precision, 0, kMaxDecimals));
}

// Empty, negative, fractional or too large text gives 0, so "-3" and "2.5" both read as 0.
qint64 readUnsigned(const QString& text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    return ok ? value : 0;
}

double readDouble(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

void readNumber(const QString& text, AttributeNumber& number)
{
    number.m_precision =
        static_cast<int32_t>(readUnsigned(KeyValueText::value(text, QStringLiteral("jd"))));
    number.m_defaultVal = readDouble(KeyValueText::value(text, QStringLiteral("default")));
    number.m_maxVal = readDouble(KeyValueText::value(text, QStringLiteral("max")));
    number.m_minVal = readDouble(KeyValueText::value(text, QStringLiteral("min")));
}

void readText(const QString& text, AttributeText& params)
{
    params.m_defaultText =
        platform::toGbString(KeyValueText::value(text, QStringLiteral("default")));
    params.m_maxLength =
        static_cast<int32_t>(readUnsigned(KeyValueText::value(text, QStringLiteral("length"))));
}

} // namespace

QString numberParamText(const AttributeNumber& number)
{
    KeyValueText text;
    text.append(QStringLiteral("default"), fixedText(number.m_defaultVal, number.m_precision));
    text.append(QStringLiteral("max"), fixedText(number.m_maxVal, number.m_precision));
    text.append(QStringLiteral("min"), fixedText(number.m_minVal, number.m_precision));
    text.append(QStringLiteral("jd"), QString::number(number.m_precision));
    return text.text();
}

QString textParamText(const AttributeText& params)
{
    KeyValueText text;
    text.append(QStringLiteral("default"), platform::fromGb(params.m_defaultText));
    text.append(QStringLiteral("length"), QString::number(params.m_maxLength));
    return text.text();
}

QString menuParamText(AttributeMenu& menu)
{
    std::string xml;
    AttribMenuProxy::AttribMenuToString(&menu, xml, false);
    return platform::fromGb(xml);
}

QString groupParamText(const AttributeGroup& group)
{
    KeyValueText text;
    text.append(QStringLiteral("repeat"),
                group.m_repeat ? QStringLiteral("1") : QStringLiteral("0"));
    return text.text();
}

// The item's type alone decides what the untyped data is cast to, so the two must match. On false,
// text is left as the caller had it.
bool leafParamText(AttributeItem& item, QString& text)
{
    void* data = item.GetAttributeData();
    if (!data)
        return false;
    switch (item.GetAttributeType()) {
    case attrkind::Number:
        text = numberParamText(*static_cast<const AttributeNumber*>(data));
        return true;
    case attrkind::Text:
        text = textParamText(*static_cast<const AttributeText*>(data));
        return true;
    case attrkind::Menu:
        text = menuParamText(*static_cast<AttributeMenu*>(data));
        return true;
    default:
        return false;
    }
}

void readAttributeParams(const QString& text, AttributeItem& item)
{
    void* data = item.GetAttributeData();
    if (!data)
        return;
    switch (item.GetAttributeType()) {
    case attrkind::Number:
        readNumber(text, *static_cast<AttributeNumber*>(data));
        break;
    case attrkind::Text:
        readText(text, *static_cast<AttributeText*>(data));
        break;
    case attrkind::Menu:
        // The whole text is the menu's XML, so no key is looked up in it.
        AttribMenuProxy::StringToAttribMenu(static_cast<AttributeMenu*>(data),
                                            platform::toGbString(text), true);
        break;
    case attrkind::Group:
        // Exactly "1" sets the flag; other values, "true" among them, clear it.
        static_cast<AttributeGroup*>(data)->m_repeat =
            KeyValueText::value(text, QStringLiteral("repeat")) == QLatin1String("1");
        break;
    default:
        break;
    }
}

} // namespace featurelibdb
