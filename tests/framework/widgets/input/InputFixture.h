#pragma once

#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "framework/widgets/QKeyBoardBtn.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace sondrix::test {

// The real frame over a temporary device root, a test page 200 with one CPMyLineEdit on it,
// the keyboard type reset before and after.
class InputPageFixture
{
public:
    static constexpr int kFieldPage = 200;

    explicit InputPageFixture(QSize screen = QSize(480, 640), int language = 1)
    {
        m_savedType = g_KeyBoardType;
        g_KeyBoardType = KeyBoardCapitals;
        HarnessOptions options;
        options.screen = screen;
        harness = std::make_unique<PageHarness>(options);
        harness->registerTestPage(kFieldPage, QStringLiteral("Fields"));
        harness->start(101);
        harness->document().GetSettings().SetLanguage(language);
        harness->frame().SwitchToView(kFieldPage, CPPageMgr::SlideRight, false);
        page = harness->testPage(kFieldPage);
        field = new CPMyLineEdit(page);
        field->setGeometry(harness->sx(10), harness->sy(40), harness->sx(200), harness->sy(25));
        field->show();
        harness->frame().activateWindow();
        QApplication::setActiveWindow(&harness->frame());
    }
    ~InputPageFixture() { g_KeyBoardType = m_savedType; }

    CPInputDialog* input() const { return harness->frame().GetMyKeyBoard(); }
    CPKeyBoard* keyboard() const { return input()->KeyBoard(); }

    // Taps the field as a finger does: the press focuses it and opens the input page.
    void tapField() const
    {
        field->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Clicks the shown key with that label; false when none shows it.
    bool clickKey(const QString& label) const
    {
        for (int i = 0; i < CPKeyBoard::kKeyCount; ++i) {
            QKeyBoardBtn* key = keyboard()->Key(i);
            if (key->isVisible() && key->isEnabled() && key->text() == label) {
                QTest::mouseClick(key, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<PageHarness> harness;
    TestPage* page = nullptr;
    CPMyLineEdit* field = nullptr;

private:
    int m_savedType = KeyBoardCapitals;
};

} // namespace sondrix::test
