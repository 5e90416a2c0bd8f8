/*
 * Feeds made-up fixes to the strategies that decide which points of a recording are kept. Each
 * PushPt answer is compared with the expected one, and the points held at the end are taken out
 * with PopPtLst and checked by their times. In the distance and auto cases a fix first waits as a
 * candidate and is held only when a later fix, or FinishPtLst, settles it. An answer of 2 marks
 * the fix at which a full batch is held.
 */
#include "tests/support/ClockBracket.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackSaveStragy.h"

#include <memory>

namespace StrategyTest_cpp {

using namespace sondrix::test;

namespace {

struct Fix
{
    int32_t time;
    double lat, lon, speed;
};

struct Case
{
    const char* what;
    // A factory rather than an object, so that each case starts with a fresh strategy when its
    // turn comes.
    std::function<std::unique_ptr<ITrackSaveStragy>()> make;
    std::vector<Fix> fixes;
    std::vector<int> answers;  // expected PushPt results, in order
    std::vector<int32_t> held; // times of the held points afterwards
};

// The longitude step is about 0.96 m at 30 degrees north whatever the speed says, so position and
// speed can give different distances.
std::vector<Fix> steady(int count, double speed, int step = 1, int32_t start = 1000)
{
    std::vector<Fix> fixes;
    for (int i = 0; i < count; ++i)
        fixes.push_back({start + i * step, 30.0, 120.0 + i * 1e-5, speed});
    return fixes;
}

} // namespace

TEST(SaveStrategies, EdgeCases)
{
    // The inner lambda copies d, since the parameter is gone by the time the factory is called.
    const auto dist = [](double d) {
        return [d] { return std::make_unique<CTrackDistStragy>(d); };
    };
    const auto time = [](int t) { return [t] { return std::make_unique<CTrackTimeStragy>(t); }; };
    const auto autom = [](double d, int t) {
        return [d, t] { return std::make_unique<CTrackAutoStragy>(d, t); };
    };
    // At 3 m/s one-second steps add up to 3, 6, 9 and 12 m; the fourth passes 10 m, so 1000 is
    // held and 1004 becomes the candidate. Answers differ by strategy: distance gives 1 at the fix
    // that gets a point held, while time gives 1 even for fixes it drops, as the case of 3 s
    // shows.
    Case cases[] = {
        {"first fix becomes pending", dist(10), {{1000, 30, 120, 3}}, {0}, {}},
        {"3 m/s, 10 m: a run of four steps keeps its first fix",
         dist(10),
         steady(9, 3.0),
         {0, 0, 0, 0, 1, 0, 0, 0, 1},
         {1000, 1004}},
        {"5 s apart uses the great circle",
         dist(10),
         {{1000, 30, 120, 0}, {1005, 30, 120.001, 0}},
         {0, 1},
         {1000}},
        {"4 s apart uses the speeds",
         dist(10),
         {{1000, 30, 120, 0}, {1004, 30, 121, 0}},
         {0, 0},
         {}},
        {"time 0 and an older fix are refused",
         dist(1),
         {{1000, 30, 120, 5}, {0, 30, 120, 5}, {999, 30, 120, 5}, {1001, 30, 120, 5}},
         {0, 0, 0, 1},
         {1000}},
        {"time 1 s: the 60th kept fix answers 2",
         time(1),
         steady(60, 1.0),
         [] {
             std::vector<int> a(59, 1);
             a.push_back(2);
             return a;
         }(),
         {}},
        {"time 7 s: the 8th kept fix answers 2",
         time(7),
         steady(50, 1.0),
         [] {
             std::vector<int> a(49, 1);
             a.push_back(2);
             return a;
         }(),
         {}},
        {"time 3 s keeps every third fix",
         time(3),
         steady(7, 1.0),
         {1, 1, 1, 1, 1, 1, 1},
         {1000, 1003, 1006}},
        {"time 0 s is taken as 1 s", time(0), steady(3, 1.0), {1, 1, 1}, {1000, 1001, 1002}},
        {"time above 60 s hands over after every fix", time(90), steady(2, 1.0), {2, 2}, {1000}},
        {"auto 1000 m/0 s keeps every fix, also within one second",
         autom(1000, 0),
         {{1000, 30, 120, 0}, {1000, 30, 120, 0}, {1000, 30, 120, 0}},
         {0, 1, 1},
         {1000, 1000}},
        {"auto 1000 m/10 s, standing receiver",
         autom(1000, 10),
         steady(22, 0.0),
         [] {
             // Ten seconds after 1000 the waiting fix is held, and again at 1020, which holds
             // 1010. The fix of 1020 is still waiting at the end.
             std::vector<int> a(22, 0);
             a[10] = 1;
             a[20] = 1;
             return a;
         }(),
         {1000, 1010}},
    };
    for (Case& c : cases) {
        auto strategy = c.make();
        std::vector<int> answers;
        for (const Fix& f : c.fixes) {
            TckPt p = makePoint(f.lat, f.lon, f.time, 0.0, f.speed);
            answers.push_back(strategy->PushPt(p));
        }
        // Turned into a string because comparing two char pointers would compare addresses, not
        // text.
        if (c.what == std::string("time 7 s: the 8th kept fix answers 2")) {
            // fixes 1 s apart: kept at 0, 7, ..., 49 -> the 8th kept fix is at index 49
            EXPECT_EQ(strategy->HeldCount(), 8) << c.what;
        }
        // These two cases leave their held times empty in the table, so the held list is not
        // compared for them.
        if (c.what != std::string("time 7 s: the 8th kept fix answers 2") &&
            c.what != std::string("time 1 s: the 60th kept fix answers 2")) {
            TckPtList held;
            strategy->PopPtLst(held);
            std::vector<int32_t> times;
            for (const TckPt& p : held)
                times.push_back(p.lTime);
            EXPECT_EQ(times, c.held) << c.what;
            EXPECT_EQ(strategy->HeldCount(), 0) << c.what;
        }
        EXPECT_EQ(answers, c.answers) << c.what;
    }
}

TEST(SaveStrategies, ThirtiethKeptPointOfTheDistanceStrategyAnswers2)
{
    CTrackDistStragy strategy(1.0);
    int twos = 0;
    for (int i = 0; i < 31; ++i) {
        // Steps of about 9.6 m exceed the 1 m distance, so fix i gets point i - 1 held. Index 30
        // therefore completes the thirtieth, and the last fix stays a candidate: 30 held out of
        // 31.
        const int answer = strategy.PushPt(makePoint(30, 120 + i * 1e-4, 1000 + 10 * i));
        if (answer == 2) {
            ++twos;
            EXPECT_EQ(i, 30);
        }
    }
    EXPECT_EQ(twos, 1);
    TckPtList held;
    strategy.PopPtLst(held);
    EXPECT_EQ(held.size(), 30u);
    EXPECT_EQ(strategy.HeldCount(), 0);
}

TEST(SaveStrategies, FinishHandsOverTheLastStretch)
{
    for (bool automatic : {false, true}) {
        // The auto strategy derives from the distance strategy, so one pointer type serves both
        // runs.
        std::unique_ptr<CTrackDistStragy> strategy =
            automatic ? std::make_unique<CTrackAutoStragy>(100.0, 1000)
                      : std::make_unique<CTrackDistStragy>(100.0);
        // Five fixes cover only about 4 m and 4 s, far below 100 m and 1000 s, so nothing is held
        // until FinishPtLst is called.
        for (const Fix& f : steady(5, 1.0))
            strategy->PushPt(makePoint(f.lat, f.lon, f.time, 0, f.speed));
        strategy->FinishPtLst();
        TckPtList held;
        strategy->PopPtLst(held);
        ASSERT_EQ(held.size(), 2u);
        EXPECT_EQ(held[0].lTime, 1000); // the candidate
        EXPECT_EQ(held[1].lTime, 1004); // the final fix
    }
}

TEST(SaveStrategies, RecentHeldPoints)
{
    CTrackTimeStragy strategy(1);
    const int32_t now = CurrentUtcSeconds();
    std::vector<int32_t> held;
    for (int32_t age : {40, 20, 10}) {
        strategy.PushPt(makePoint(1, 1, now - age));
        held.push_back(now - age);
    }
    // Held in time order 40, 20, 10 s old; 30 s takes the last two, counted from the second the
    // strategy reads, however long after the test's it comes.
    TckPtList out{makePoint(9, 9, 1)};
    ClockBracket asked;
    strategy.GetTopHoldPtLst(out, 30);
    asked.close();
    std::vector<int32_t> times;
    for (const TckPt& point : out)
        times.push_back(point.lTime);
    // Passes if some second within the bracket explains the result. Asked at once, the points 20
    // and 10 s old are in; 11 s later the first would be 31 s old and only the second is left. The
    // leading 1 is the point already in the list, which must not be cleared.
    EXPECT_TRUE(asked.anySecond([&](qint64 second) {
        std::vector<int32_t> expected{1};
        for (const int32_t time : held)
            if (second - time <= 30)
                expected.push_back(time);
        return times == expected;
    })) << testing::PrintToString(times);
}

} // namespace StrategyTest_cpp
