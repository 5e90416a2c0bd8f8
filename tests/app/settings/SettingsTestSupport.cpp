/*
 * Gives the settings page tests their common steps: reading and writing ini files through the
 * external crudini program, making harness options for a screen size, registering pages by id, and
 * driving combos and other widgets. The crudini helpers tell of trouble through their return
 * value, whereas choose and typeKeys record a gtest failure in the running test.
 */
#include "tests/app/settings/SettingsTestSupport.h"

#include "app/shell/CPFrmAbout.h"
#include "app/shell/CPSondrixTool.h"
#include "app/shell/CPfrmNaviSet.h"
#include "app/shell/CPfrmRecordSet.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetGpsCom.h"
#include "app/shell/CPfrmSetView.h"
#include "app/shell/CPfrmTrackSet.h"
#include "app/shell/FrmSetCalib.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace sondrix::test::settings {

QString appIni(PageHarness& harness)
{
    return harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
}

bool haveCrudini()
{
    return !QStandardPaths::findExecutable(QStringLiteral("crudini")).isEmpty();
}

bool crudiniSet(const QString& file, const QString& section, const QString& key,
                const QString& value)
{
    // The wait has no time limit, but it returns false at once when the program can't start, so a
    // missing tool doesn't hang the test. The exit code has meaning only after a normal exit,
    // hence the check before it.
    QProcess crudini;
    crudini.start(QStringLiteral("crudini"), {QStringLiteral("--set"), file, section, key, value});
    return crudini.waitForFinished(-1) && crudini.exitStatus() == QProcess::NormalExit &&
           crudini.exitCode() == 0;
}

QString crudiniGet(const QString& file, const QString& section, const QString& key)
{
    QProcess crudini;
    crudini.start(QStringLiteral("crudini"), {QStringLiteral("--get"), file, section, key});
    if (!crudini.waitForFinished(-1) || crudini.exitCode() != 0)
        return QString();
    // Trimming drops the line end that crudini prints. An empty value and a failed read both come
    // back as empty text.
    return QString::fromUtf8(crudini.readAllStandardOutput()).trimmed();
}

HarnessOptions screen(int width, int height)
{
    HarnessOptions options;
    options.screen = QSize(width, height);
    return options;
}

void registerSettingsPages(PageHarness& harness)
{
    harness.registerPage(180, [] { return new CPfrmSet(); });
    harness.registerPage(182, [] { return new CPfrmSetGpsCom(); });
    harness.registerPage(183, [] { return new FrmSetCalib(); });
    harness.registerPage(184, [] { return new CPfrmNaviSet(); });
    harness.registerPage(212, [] { return new CPfrmRecordSet(); });
    harness.registerPage(213, [] { return new CPfrmSetView(); });
    harness.registerPage(214, [] { return new CPfrmTrackSet(); });
    harness.registerPage(240, [] { return new CPSondrixTool(); });
    harness.registerPage(261, [] { return new CPFrmAbout(); });
    for (int id : {186, 188, 193, 215, 216, 232, 241, 242, 243, 244, 247, 249, 400})
        harness.registerTestPage(id);
}

void choose(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // The match is exact and case-sensitive. A missing text gives -1: the test fails but runs on,
    // and the combo is left with nothing selected.
    EXPECT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
}

void typeInto(QComboBox* combo, const QString& text)
{
    // No key events are sent and a validator isn't asked, unlike in typeKeys.
    combo->setEditText(text);
}

void typeKeys(QComboBox* combo, const QString& text)
{
    QLineEdit* edit = combo->lineEdit();
    // A combo that isn't editable has no line edit. The assertion leaves only this helper, so the
    // calling test goes on.
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

void clickOn(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

} // namespace sondrix::test::settings
