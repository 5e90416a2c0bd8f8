/*
 * Exercises the menu tree, a root with one flat level of items, and the proxy that turns it into
 * XML text and back. Two text forms are covered: an attribute element with a flat run of multimenu
 * elements, and Item elements nested in an outer Item. Most checks reduce a menu to its texts,
 * root first, so ids matter just where a test looks at them. Reading tests start from a filled
 * menu where it matters, to show whether bad input leaves it alone.
 */
#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/TextCodec.h"

#include "XmlCheck.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace MenuTest_cpp {

namespace {

using featurelibtest::checkXml;

// Starts at the root and keeps the order of CollectNodes, so the first entry is the root text and
// the items follow in insertion order.
std::vector<std::string> texts(AttributeMenu& menu)
{
    std::vector<std::string> out;
    AttributeMenu::NodeList nodes;
    menu.CollectNodes(menu.GetRoot(), nodes);
    for (const TreeNode* node : nodes)
        out.push_back(node->m_value);
    return out;
}

// ASSERT_TRUE needs a void function, and on failure it leaves this helper but not the calling
// test, which goes on with a partly filled menu.
void fill(AttributeMenu& menu, const std::string& root, const std::vector<std::string>& items)
{
    menu.SetRoot(root, 0);
    for (const std::string& item : items) {
        int id = 0;
        ASSERT_TRUE(menu.InsertNode(item, id, 0, true));
    }
}

void expectWellFormed(const std::string& text)
{
    const auto verdict = checkXml(QByteArray::fromStdString(text));
    EXPECT_TRUE(verdict.qtOk) << text << "\n" << verdict.message.toStdString();
    // The second parser's verdict counts only when it ran, so the test still passes on a machine
    // without xmllint.
    if (verdict.xmllintRan) {
        EXPECT_TRUE(verdict.xmllintOk) << text << "\n" << verdict.message.toStdString();
    }
}

TEST(AttributeMenuTest, RenumberingGivesRootZeroAndItemsOneToN)
{
    AttributeMenu menu;
    menu.SetRoot("kind", 40);
    int id = 77;
    ASSERT_TRUE(menu.InsertNode("a", id, 40, false));
    ASSERT_TRUE(menu.InsertNode("b", id, 40, true));
    // The 77 stored for "a" does not influence the next automatic id: with true the menu ignores
    // the incoming id and continues from root 40, giving 41.
    EXPECT_EQ(id, 41);
    // Items never take children, and unknown parents are refused.
    EXPECT_FALSE(menu.InsertNode("c", id, 77, false));
    EXPECT_FALSE(menu.InsertNode("c", id, 5, false));

    // Ids 40, 77 and 41 become 0, 1 and 2 in list order. The root also gets parent 0, which is its
    // own id, and the next free id equals the node count.
    menu.RenumberAll();
    const auto& list = menu.GetNodeList();
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[size_t(i)]->m_id, i);
        EXPECT_EQ(list[size_t(i)]->m_parentId, 0);
    }
    EXPECT_EQ(menu.GetNextId(), 3);

    // Id 1 is "a" after renumbering. An unknown id is refused without effect, while removing the
    // root takes the remaining item along and leaves a menu without a root.
    EXPECT_TRUE(menu.RemoveNode(1));
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"kind", "b"}));
    EXPECT_FALSE(menu.RemoveNode(9));
    EXPECT_TRUE(menu.RemoveNode(0));
    EXPECT_EQ(menu.GetRoot(), nullptr);
}

TEST(AttributeMenuTest, CopyRenumbersBothAndComparisonIgnoresIds)
{
    AttributeMenu source;
    source.SetRoot("kind", 5);
    int id = 20;
    source.InsertNode("x", id, 5, false);
    id = 30;
    source.InsertNode("y", id, 5, false);

    AttributeMenu copy;
    // The target is filled first, so the assignment has to replace old nodes and not merely add to
    // an empty menu.
    fill(copy, "old", {"gone"});
    copy = source;
    EXPECT_EQ(texts(copy), (std::vector<std::string>{"kind", "x", "y"}));
    // Assignment changes its right-hand side as well: the source item inserted with id 20 now has
    // id 1. Code that keeps ids of a menu must fetch them again after copying it.
    EXPECT_EQ(source.GetRoot()->m_firstChild->m_id, 1);
    EXPECT_EQ(copy.GetRoot()->m_firstChild->m_nextSibling->m_id, 2);
    EXPECT_EQ(copy.GetNextId(), 3);
    EXPECT_TRUE(copy == source);

    AttributeMenu renamed;
    // The items equal those of the source and just the root text differs, so this shows that the
    // root takes part in the comparison.
    fill(renamed, "other", {"x", "y"});
    EXPECT_TRUE(renamed != source);
    AttributeMenu empty1, empty2;
    EXPECT_TRUE(empty1 == empty2);
    // Self-assignment must not release the nodes before copying them, or the three texts would be
    // gone.
    copy = copy;
    EXPECT_EQ(texts(copy).size(), 3u);
}

TEST(AttribMenuProxyTest, AttributeTextLayout)
{
    AttributeMenu menu;
    fill(menu, "kind", {"A", "B"});
    std::string wrapped;
    AttribMenuProxy::AttribMenuToString(&menu, wrapped, false);
    // The match is exact to the byte, including the uneven spaces and the blank after the first
    // line break, so any change of layout in the writer fails here.
    EXPECT_EQ(wrapped, "<attribute name = \"kind\"  type =\"menu\" >\n "
                       "<multimenu   id=\"1\"   parentid= \"0\"   menutext=\"A\" >\n</multimenu>\n"
                       "<multimenu   id=\"2\"   parentid= \"0\"   menutext=\"B\" >\n</multimenu>\n"
                       "</attribute>\n");
    std::string items;
    AttribMenuProxy::AttribMenuToString(&menu, items, true);
    // With true the writer leaves out the attribute wrapper. The expected text is therefore cut
    // from the wrapped form, from the first multimenu up to the closing attribute tag.
    EXPECT_EQ(items, wrapped.substr(wrapped.find("<multimenu"),
                                    wrapped.find("</attribute>") - wrapped.find("<multimenu")));

    // A root without items still yields the wrapper, whereas a menu without a root yields an empty
    // string and discards what the output held before. The nested form instead writes an empty
    // Item element.
    AttributeMenu bare;
    bare.SetRoot("kind", 0);
    AttribMenuProxy::AttribMenuToString(&bare, wrapped, false);
    EXPECT_EQ(wrapped, "<attribute name = \"kind\"  type =\"menu\" >\n </attribute>\n");
    AttributeMenu empty;
    AttribMenuProxy::AttribMenuToString(&empty, wrapped, false);
    EXPECT_EQ(wrapped, "");
    AttribMenuProxy::AttribMenuToZandorString(&empty, wrapped);
    EXPECT_EQ(wrapped, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Item value=\"\"></Item>");
}

// Both text forms must survive reserved characters and Chinese text, and be XML any parser reads.
TEST(AttribMenuProxyTest, BothFormsAreWellFormedAndRoundTrip)
{
    const std::string chinese = platform::toGbString(QStringLiteral("沙土"));
    // Long texts too: no fixed buffer limits them.
    const std::vector<std::string> items = {"a&b",   "\"quoted\"",         "<tag>", "it's", chinese,
                                            "plain", std::string(300, 'z')};
    AttributeMenu menu;
    fill(menu, platform::toGbString(QStringLiteral("土壤 <&>")), items);

    // Attribute text as the library database keeps it: code-page bytes, read back raw.
    std::string stored;
    AttribMenuProxy::AttribMenuToString(&menu, stored, false);
    AttributeMenu fromRaw;
    AttribMenuProxy::StringToAttribMenu(&fromRaw, stored, true);
    EXPECT_EQ(texts(fromRaw), texts(menu));

    // The same text in UTF-8, as inside the XML library file, read back converted.
    const std::string utf8 = GbToUtf8(stored);
    // XML without a declaration is taken as UTF-8, so the parsers get the converted text; the
    // stored code-page bytes would not pass as such.
    expectWellFormed(utf8);
    AttributeMenu fromUtf8;
    AttribMenuProxy::StringToAttribMenu(&fromUtf8, utf8, false);
    EXPECT_EQ(texts(fromUtf8), texts(menu));

    // Nested-items text: declared UTF-8 and written so.
    std::string nested;
    AttribMenuProxy::AttribMenuToZandorString(&menu, nested);
    expectWellFormed(nested);
    AttributeMenu fromNested;
    // The root text is handed in separately: this form does not supply it, and the reader uses the
    // argument as the root of the new menu.
    AttribMenuProxy::ZandorMenuStringToAttrMenu(&fromNested, nested, menu.GetRoot()->m_value);
    EXPECT_EQ(texts(fromNested), texts(menu));
}

TEST(AttribMenuProxyTest, ReadingAttributeTextTable)
{
    // One input text and the texts the menu must hold after reading it.
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<std::string> expected; // empty: the menu stays as it was
    };
    // In the second case "c" alone survives: "a" names parent 3 instead of the root, the next has
    // an empty text, and "d" lacks an id. In the last case the oversized id is no reason to drop
    // the item, and a parent of "-0" counts as 0. The truncated text ends inside a four-byte
    // sequence, with two of its bytes present.
    const Case cases[] = {
        {"ids renumbered in order",
         "<attribute name=\"k\" type=\"menu\"><multimenu id=\"7\" parentid=\"0\" menutext=\"a\"/>"
         "<multimenu id=\"9\" parentid=\"0\" menutext=\"b\"/></attribute>",
         {"k", "a", "b"}},
        {"nested parent and empty text skipped",
         "<attribute name=\"k\" type=\"menu\"><multimenu id=\"1\" parentid=\"3\" menutext=\"a\"/>"
         "<multimenu id=\"2\" parentid=\"0\" menutext=\"\"/>"
         "<multimenu id=\"3\" parentid=\"0\" menutext=\"c\"/>"
         "<multimenu parentid=\"0\" menutext=\"d\"/></attribute>",
         {"k", "c"}},
        {"text kind", "<attribute name=\"k\" type=\"text\"></attribute>", {}},
        {"empty name", "<attribute name=\"\" type=\"menu\"></attribute>", {}},
        {"no attribute element", "<other/>", {}},
        {"not XML at all", "\x01\xff<<<", {}},
        {"truncated UTF-8 sequence",
         "<attribute name=\"k\" type=\"menu\"><multimenu id=\"1\" parentid=\"0\" "
         "menutext=\"\xF0\x9D",
         {}},
        {"huge ids",
         "<attribute name=\"k\" type=\"menu\"><multimenu id=\"99999999999999\" "
         "parentid=\"-0\" menutext=\"z\"/></attribute>",
         {"k", "z"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh menu with known content, so a rejected text can be told from one
        // that cleared the menu.
        AttributeMenu menu;
        fill(menu, "before", {"x"});
        AttribMenuProxy::StringToAttribMenu(&menu, c.text, false);
        const auto expected =
            c.expected.empty() ? std::vector<std::string>{"before", "x"} : c.expected;
        EXPECT_EQ(texts(menu), expected) << c.name;
    }
    // Nothing is asserted here; the call just has to return when there is no menu to fill.
    AttribMenuProxy::StringToAttribMenu(nullptr, "<attribute/>", true);
}

// Menus hold a single level, so "a1" and "a2" vanish while their parent "a" stays. An item with an
// empty value is dropped together with its child.
TEST(AttribMenuProxyTest, NestedItemsBelowItemsAreDropped)
{
    AttributeMenu menu;
    AttribMenuProxy::ZandorMenuStringToAttrMenu(
        &menu,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Item value=\"\"><Item value=\"a\">"
        "<Item value=\"a1\"/><Item value=\"a2\"/></Item><Item value=\"\"><Item value=\"lost\"/>"
        "</Item><Item value=\"b\"/></Item>",
        "root");
    EXPECT_EQ(texts(menu), (std::vector<std::string>{"root", "a", "b"}));
    AttributeMenu untouched;
    fill(untouched, "keep", {});
    AttribMenuProxy::ZandorMenuStringToAttrMenu(&untouched, "<Other/>", "root");
    EXPECT_EQ(texts(untouched), std::vector<std::string>{"keep"});
    // The text breaks off within an attribute name, on bytes that are not valid UTF-8. As with the
    // wrong root element, the old menu has to survive.
    AttribMenuProxy::ZandorMenuStringToAttrMenu(&untouched, "<Item value=\"\"><Item v\xCC\xC0",
                                                "r");
    EXPECT_EQ(texts(untouched), std::vector<std::string>{"keep"});
    // Raw code-page text with a UTF-8 declaration is still read byte by byte.
    AttributeMenu raw;
    // B5 cannot start a UTF-8 character, so obeying the declaration would spoil this two-byte
    // text; the last argument makes the reader ignore it. The lone F0 behind the closing tag
    // announces more bytes than follow and must do no harm.
    AttribMenuProxy::StringToAttribMenu(
        &raw,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><attribute name=\"k\" type=\"menu\">"
        "<multimenu id=\"1\" parentid=\"0\" menutext=\"\xB5\xE3\"/></attribute>\xF0",
        true);
    EXPECT_EQ(texts(raw), (std::vector<std::string>{"k", "\xB5\xE3"}));
}

} // namespace

} // namespace MenuTest_cpp
