#pragma once

#include "framework/core/CPMainFrame.h"
#include "tests/support/PageHarness.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>

class QComboBox;
class QWidget;

namespace sondrix::test::settings {

// "app.ini" of the harness's device root.
QString appIni(PageHarness& harness);
// crudini --set / --get on a file; false or an empty text when the tool is missing or fails.
bool crudiniSet(const QString& file, const QString& section, const QString& key,
                const QString& value);
QString crudiniGet(const QString& file, const QString& section, const QString& key);
bool haveCrudini();

HarnessOptions screen(int width, int height);

// Registers the program's real settings pages, the launcher and the about page, and test pages
// for the ids they open.
void registerSettingsPages(PageHarness& harness);

// A child of the page by object name, or null.
template <typename T>
T* child(QWidget* page, const char* name)
{
    return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// Chooses an item as a user would: the combo's popup item by its text.
void choose(QComboBox* combo, const QString& text);
// Replaces the edit text as the input page does when typing ends.
void typeInto(QComboBox* combo, const QString& text);
// Types into the combo's edit with a keyboard beside the screen: the whole text is replaced by
// the keys of text (Backspace when it is empty); keys the field's check refuses change nothing.
void typeKeys(QComboBox* combo, const QString& text);
// Clicks the centre of a widget.
void clickOn(QWidget* widget);

// The page the frame shows, as T (null when it is another class).
template <typename T>
T* currentPage(PageHarness& harness)
{
    return qobject_cast<T*>(harness.frame().GetCurrentView());
}

} // namespace sondrix::test::settings
