/*
 * Builds a small feature library in memory and reports how two such lists differ, so that tests
 * can write the sample out, read it back and compare. The kind numbers tie the parts together: 1
 * to 4 select the feature data, 11 to 14 the attribute data, and every static_cast here relies on
 * the number given to the constructor. The comparison walks both lists by position and descends
 * into group members. Differences are gathered as lines of text, so one run shows several at once.
 */
#include "LibraryFixtures.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "platform/Text.h"

#include <sstream>

namespace featurelibtest {
namespace {

// Titles and texts are held as code-page bytes in std::string, so Chinese literals must pass
// through here before they go into an item.
std::string gb(const QString& text)
{
    return platform::toGbString(text);
}

// Kind 11 makes the item carry AttributeNumber data, which the cast relies on. The item comes from
// new and the caller has to hand it to an owner.
AttributeItem* numberAttribute(const std::string& title, int precision, double min, double max,
                               double value)
{
    auto* item = new AttributeItem(11);
    item->SetTitle(title);
    *static_cast<AttributeNumber*>(item->GetAttributeData()) =
        AttributeNumber{precision, min, max, value};
    return item;
}

AttributeItem* textAttribute(const std::string& title, int maxLength, const std::string& text)
{
    auto* item = new AttributeItem(12);
    item->SetTitle(title);
    *static_cast<AttributeText*>(item->GetAttributeData()) = AttributeText{maxLength, text};
    return item;
}

AttributeItem* menuAttribute(const std::string& title, std::initializer_list<std::string> items)
{
    auto* item = new AttributeItem(13);
    item->SetTitle(title);
    auto* menu = static_cast<AttributeMenu*>(item->GetAttributeData());
    // The root repeats the attribute title because the binary file reads a menu back with the
    // title as its root text; another root text would show up as a difference.
    menu->SetRoot(title, 0);
    for (const std::string& text : items) {
        // With true as last argument the menu picks the id and writes it back, so the 0 here is a
        // placeholder. Under root 0 the items get 1, 2 and so on.
        int id = 0;
        menu->InsertNode(text, id, 0, true);
    }
    return item;
}

} // namespace

// Appends to the list without clearing it. The order is relied on: file tests address the features
// by index, 0 for the point, 1 for the line, 2 for the area and 3 for the grid.
void buildSampleLibrary(FeatureItemList& list, bool repeatGroup)
{
    auto* well = new FeatureItem(1);
    well->SetTitle(gb(QStringLiteral("水井 \"A&B\" <1>")));
    static_cast<FeaturePoint*>(well->GetFeatureData())->m_icon = 17;
    // Ten decimals reveal a writer that prints with the default six significant digits: 0.123457
    // would fail the exact comparison below.
    well->AddAttributeItem(
        numberAttribute(gb(QStringLiteral("深度")), 10, -1e9, 1e9, 0.1234567891));
    AttributeItem* note = textAttribute("note's", 40, gb(QStringLiteral("默认 & <x>")));
    note->SetHidden(true);
    well->AddAttributeItem(note);
    well->AddAttributeItem(menuAttribute(gb(QStringLiteral("土壤")),
                                         {gb(QStringLiteral("黏土")), "sand & \"gravel\""}));
    list.push_back(well);

    auto* road = new FeatureItem(2);
    road->SetTitle("road");
    *static_cast<FeatureLine*>(road->GetFeatureData()) = FeatureLine{1, 0xFF0000, 3};
    auto* layer = new AttributeItem(14);
    layer->SetTitle("layer");
    // Members go into the group's own list and not to the feature, so the road ends up with two
    // top-level attributes, not four.
    auto* group = static_cast<AttributeGroup*>(layer->GetAttributeData());
    group->m_repeat = repeatGroup;
    group->m_members.push_back(numberAttribute("thickness", 2, 0, 100, 12.5));
    group->m_members.push_back(menuAttribute("material", {"asphalt", "gravel"}));
    road->AddAttributeItem(layer);
    // Nine-digit limits catch short number formatting too, since six significant digits would turn
    // 999999999 into 1e+09.
    road->AddAttributeItem(numberAttribute("lanes", 0, -999999999, 999999999, 2));
    list.push_back(road);

    auto* pond = new FeatureItem(3);
    pond->SetTitle(gb(QStringLiteral("池塘")));
    *static_cast<FeatureArea*>(pond->GetFeatureData()) = FeatureArea{2, 255, 4, 131074, 65280};
    list.push_back(pond);

    // The last value would round to 360 at six significant digits, so a lossy round trip is
    // visible.
    auto* grid = new FeatureItem(4);
    grid->SetTitle("grid");
    *static_cast<FeatureGrid*>(grid->GetFeatureData()) =
        FeatureGrid{10, 12, 12.3456789012, 7, 359.9999999999};
    list.push_back(grid);
}

namespace {

// Appends one line per difference, with a path built from titles, such as road/layer/thickness.
// Items are paired by position, so a changed order counts as a difference.
void compareAttributes(const AttributeList& a, const AttributeList& b, const std::string& where,
                       bool compareHidden, std::ostringstream& out)
{
    if (a.size() != b.size()) {
        out << where << ": " << a.size() << " vs " << b.size() << " attributes\n";
        return;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        const AttributeItem& x = *a[i];
        const AttributeItem& y = *b[i];
        const std::string at = where + "/" + x.GetTitle();
        if (x.GetTitle() != y.GetTitle())
            out << at << ": title " << y.GetTitle() << "\n";
        if (x.GetAttributeType() != y.GetAttributeType()) {
            out << at << ": kind " << x.GetAttributeType() << " vs " << y.GetAttributeType()
                << "\n";
            // The casts below take both data pointers to be of x's kind, so a pair of unequal
            // kinds must not reach them.
            continue;
        }
        if (compareHidden && x.GetHidden() != y.GetHidden())
            out << at << ": hidden differs\n";
        if (!x.TemplateEquals(y))
            out << at << ": template differs\n";
        // Compared with != and no tolerance: a value that lost its last bit on the way is
        // reported.
        if (x.GetAttributeType() == 11) {
            const auto* p = static_cast<const AttributeNumber*>(x.GetAttributeData());
            const auto* q = static_cast<const AttributeNumber*>(y.GetAttributeData());
            if (p->m_defaultVal != q->m_defaultVal || p->m_minVal != q->m_minVal ||
                p->m_maxVal != q->m_maxVal)
                out << at << ": numbers not exact\n";
        }
        if (x.GetAttributeType() == 14) {
            const auto* p = static_cast<const AttributeGroup*>(x.GetAttributeData());
            const auto* q = static_cast<const AttributeGroup*>(y.GetAttributeData());
            if (p->m_repeat != q->m_repeat)
                out << at << ": repeat differs\n";
            compareAttributes(p->m_members, q->m_members, at, compareHidden, out);
        }
    }
}

} // namespace

std::string describeDifference(const FeatureItemList& a, const FeatureItemList& b,
                               bool compareHidden)
{
    std::ostringstream out;
    if (a.size() != b.size()) {
        out << a.size() << " vs " << b.size() << " feature types\n";
        return out.str();
    }
    for (size_t i = 0; i < a.size(); ++i) {
        FeatureItem& x = *a[i];
        FeatureItem& y = *b[i];
        if (x.GetTitle() != y.GetTitle() || x.GetFeatureType() != y.GetFeatureType())
            out << "feature " << i << ": title or kind differs\n";
        // The scratch items hold just what CopyStyle brings over, so the comparison is not run on
        // the full items with their titles and attributes.
        FeatureItem xStyle(x.GetFeatureType()), yStyle(y.GetFeatureType());
        xStyle.CopyStyle(x);
        yStyle.CopyStyle(y);
        if (xStyle != yStyle)
            out << "feature " << x.GetTitle() << ": style differs\n";
        if (x.GetFeatureType() == 4) {
            const auto* p = static_cast<const FeatureGrid*>(x.GetFeatureData());
            const auto* q = static_cast<const FeatureGrid*>(y.GetFeatureData());
            if (p->m_spacing != q->m_spacing || p->m_heading != q->m_heading)
                out << "feature " << x.GetTitle() << ": grid numbers not exact\n";
        }
        compareAttributes(x.GetAttributeList(), y.GetAttributeList(), x.GetTitle(), compareHidden,
                          out);
    }
    return out.str();
}

} // namespace featurelibtest
