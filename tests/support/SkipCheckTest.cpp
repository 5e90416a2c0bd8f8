// Cases that only tests/support/skip-check runs (their suite is disabled, so no ordinary run
// lists it): a suite in which one case passes and one skips, as a suite does when a tool it calls
// is missing. The reason comes from the check, so it can find it in the listing.

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace SkipCheckTest {

TEST(DISABLED_SkipCheck, PassesBesideTheSkip)
{
    SUCCEED();
}

TEST(DISABLED_SkipCheck, SkipsWhenAsked)
{
    const QByteArray reason = qgetenv("SONDRIX_SKIP_CHECK_REASON");
    if (reason.isEmpty())
        FAIL() << "run by tests/support/skip-check, which names the reason";
    GTEST_SKIP() << reason.constData();
}

} // namespace SkipCheckTest
