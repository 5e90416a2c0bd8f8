// The library's outside surface: exports, defaults, setters, getters and the switches pointer.

#include "tests/coordtransf/ToolRun.h"
#include "tests/coordtransf/TransfFixture.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace InterfaceTest_cpp {

namespace {

// The checks read the built library's symbol table instead of calling the functions, because a
// mangled export would still link from C++ but could not be looked up by its plain name.
TEST(AvrentaInterface, FactoryFunctionsAreExportedUnmangled)
{
    REQUIRE_TOOL("nm");
    QProcess nm;
    // With -D, nm lists the dynamic symbols, and --defined-only drops the ones the library merely
    // imports.
    nm.start("nm", {"-D", "--defined-only", AVRENTA_LIBRARY_PATH});
    // The -1 removes the default timeout. The wait must come before the read, or the listing could
    // be cut short.
    ASSERT_TRUE(nm.waitForFinished(-1));
    const QString symbols = QString::fromUtf8(nm.readAllStandardOutput());
    // The " T " in front and the newline behind pin down the whole name, so a mangled
    // _Z17CreateTransObjectv would not match.
    EXPECT_TRUE(symbols.contains(" T CreateTransObject\n")) << qPrintable(symbols);
    EXPECT_TRUE(symbols.contains(" T DestroyTransObject\n"));
    EXPECT_TRUE(symbols.contains("_ZTV8CITransf")); // virtual table of the interface
    EXPECT_TRUE(symbols.contains("_ZTV17CIParamLstSquares"));
    EXPECT_FALSE(symbols.contains("CAvrenta")) << "the implementation stays hidden";
}

TEST(AvrentaInterface, NewObjectHoldsTheDefaults)
{
    const TransfPtr t = makeTransf();
    ASSERT_NE(t, nullptr);
    // Starting from ones shows that the getter really writes zeros; a getter that did nothing
    // would fail the loop below.
    TRANSF_SEVEN_PARA seven{1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(t->GetSevenPara(&seven), &seven);
    for (double v : {seven.dX, seven.dY, seven.dZ, seven.rX, seven.rY, seven.rZ, seven.k})
        EXPECT_EQ(v, 0.0);
    TRANSF_FOUR_PARA four{};
    t->GetFourPara(&four);
    EXPECT_EQ(four.dx, 0.0);
    EXPECT_EQ(four.dy, 0.0);
    EXPECT_EQ(four.rotation, 0.0);
    // The neutral scale is 1, not 0, since a zero scale would collapse the plane coordinates.
    EXPECT_EQ(four.scale, 1.0);
    TRANSF_HEIGHT_PARA height{{1, 1, 1, 1, 1, 1}};
    t->GetHeightPara(&height);
    for (double c : height.c)
        EXPECT_EQ(c, 0.0);
    const TRANSF_STEPS* steps = t->GetSteps();
    EXPECT_EQ(steps->datum, 1);
    EXPECT_EQ(steps->fourPara, 1);
    EXPECT_EQ(steps->height, 1);
    // The fit pointers stay null as long as no fit has been made, so callers must test them before
    // use.
    EXPECT_EQ(t->GetSevenParaFit(), nullptr);
    EXPECT_EQ(t->GetHeightFit(), nullptr);
    EXPECT_EQ(t->GetFourParaFit(), nullptr);
}

TEST(AvrentaInterface, NewObjectConvertsWgs84ToKrassovskyGaussKrueger)
{
    // Zero datum parameters, zero height surface and identity four parameters: local is the
    // Krassovsky plane (central meridian 123, FE 500000) of the same geocentric point.
    const TransfPtr t = makeTransf();
    TRANSF_POINT local{}, blh2{}, plane2{};
    // Exact equality is wanted below: the single call has to give the same bits as the two-step
    // route through BLH2.
    t->BLH1ToLocal(31.5, 121.25, 40.0, &local);
    t->BLH1ToBLH2({31.5, 121.25, 40.0}, &blh2);
    t->BLHToPlaneOn2(blh2.x, blh2.y, blh2.z, &plane2);
    EXPECT_EQ(local.x, plane2.x);
    EXPECT_EQ(local.y, plane2.y);
    EXPECT_EQ(local.z, plane2.z);
    // Longitude 121.25 lies west of the central meridian 123, so the easting falls below the false
    // easting.
    EXPECT_LT(local.y, 500000.0);
    // Same geocentric point, different ellipsoid: the heights differ by tens of metres.
    EXPECT_GT(std::fabs(blh2.z - 40.0), 1.0);
}

TEST(AvrentaInterface, DestroyIgnoresNull)
{
    // There is nothing to compare; the test passes if the call returns.
    DestroyTransObject(nullptr);
}

TEST(AvrentaInterface, SettersCopyTheCallersRecords)
{
    const TransfPtr t = makeTransf();
    TRANSF_SEVEN_PARA seven{1, 2, 3, 0.1, 0.2, 0.3, 1e-6};
    t->SetSevenPara(&seven);
    // Changing the caller's record after the set must not reach the object, so dX still reads 1
    // and not 99.
    seven.dX = 99;
    TRANSF_SEVEN_PARA got{};
    t->GetSevenPara(&got);
    EXPECT_EQ(got.dX, 1.0);
    EXPECT_EQ(got.rZ, 0.3);
    EXPECT_EQ(got.k, 1e-6);
    TRANSF_FOUR_PARA four{5, 6, 7, 1.5};
    t->SetFourPara(&four);
    four.scale = 0;
    TRANSF_FOUR_PARA gotFour{};
    t->GetFourPara(&gotFour);
    EXPECT_EQ(gotFour.scale, 1.5);
    EXPECT_EQ(gotFour.rotation, 7.0);
    const TRANSF_HEIGHT_PARA height{{1, 2, 3, 4, 5, 6}};
    t->SetHeightPara(&height);
    TRANSF_HEIGHT_PARA gotHeight{};
    t->GetHeightPara(&gotHeight);
    // The last coefficient is checked because a copy that stopped early would leave it at the zero
    // from gotHeight{}.
    EXPECT_EQ(gotHeight.c[5], 6.0);
    t->SetOption(7); // stored, read by nothing
}

TEST(AvrentaInterface, LongEllipsoidNameIsCutNotOverread)
{
    // A name filling all 16 bytes without a terminator: the copy stops at 15 (ASan watches).
    const TransfPtr t = makeTransf();
    TRANSF_ELLIPSOID e = ellipsoidFromFlattening(3, 6378245.0, 298.3, "");
    std::memset(e.name, 'K', sizeof e.name);
    t->SetEllipsoid2(&e);
    t->SetEllipsoid1(&e);
    TRANSF_POINT p{};
    // At latitude, longitude and height zero, X equals the semi-major axis, so this shows that the
    // numbers survive the cut name.
    t->BLHToXYZOn2(0.0, 0.0, 0.0, &p);
    EXPECT_EQ(p.x, 6378245.0);
}

TEST(AvrentaInterface, StepsPointerActsLikeSetSteps)
{
    const TransfPtr viaPointer = makeTransf();
    const TransfPtr viaSetter = makeTransf();
    const TRANSF_FOUR_PARA four{100.0, -50.0, 30.0, 1.00001};
    const TRANSF_HEIGHT_PARA height{{2.0, 0, 0, 0, 0, 0}};
    // Both objects get the same parameters, which leaves the way the switches are set as the only
    // difference.
    for (CITransf* t : {viaPointer.get(), viaSetter.get()}) {
        t->SetFourPara(&four);
        t->SetHeightPara(&height);
    }
    TRANSF_STEPS* steps = viaPointer->GetSteps();
    // Writing through the pointer changes the object at once; no setter call follows before the
    // conversion.
    steps->fourPara = 0;
    steps->datum = 0;
    const TRANSF_STEPS off{0, 0, 1};
    viaSetter->SetSteps(&off);
    TRANSF_POINT a{}, b{};
    viaPointer->BLH1ToLocal(30.0, 122.0, 10.0, &a);
    viaSetter->BLH1ToLocal(30.0, 122.0, 10.0, &b);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    // Only the height step is left on: 10.0 plus the constant term 2.0 gives 12.0. With the datum
    // step on, the change of ellipsoid would shift the height as well.
    EXPECT_EQ(a.z, 12.0);
}

} // namespace

} // namespace InterfaceTest_cpp
