// Window sizes, pacing of sealed frames and in-between pictures, without a
// window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <vector>

#include "runtime/host/display.h"
#include "support/tools/tools.h"

namespace {

// ---- Window sizes ----------------------------------------------------------

TEST(WinSize, ParseAcceptsFullAndSizesInRange) {
    struct Case {
        const char* text;
        int ok;
        WinSize want;  // display_win_size after the call (starting from 999x999)
    } cases[] = {
        {"full", 1, {0, 0}},
        {"fullscreen\n", 1, {0, 0}},
        {"1280x720", 1, {1280, 720}},
        {"320x240", 1, {320, 240}},
        {"16384x16384\n", 1, {16384, 16384}},
        {"300x200", 0, {999, 999}},
        {"319x600", 0, {999, 999}},
        {"800x239", 0, {999, 999}},
        {"16385x720", 0, {999, 999}},
        {"1280x16385", 0, {999, 999}},
        {"1280", 0, {999, 999}},
        {"big", 0, {999, 999}},
        {"", 0, {999, 999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        display_win_size = {999, 999};
        EXPECT_EQ(win_size_parse(c.text), c.ok);
        EXPECT_EQ(display_win_size.width, c.want.width);
        EXPECT_EQ(display_win_size.height, c.want.height);
    }
}

TEST(WinSize, StepsGoThroughTheChainAndSkipPastTheDesktop) {
    // From full screen on an unknown desktop: every step in turn, then full.
    WinSize s = {0, 0};
    const WinSize chain[] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {0, 0}};
    for (const WinSize& want : chain) {
        s = win_size_step(s, 0, 0);
        EXPECT_EQ(s.width, want.width);
        EXPECT_EQ(s.height, want.height);
    }
    struct Case {
        WinSize from;
        int dw, dh;
        WinSize want;
    } cases[] = {
        {{1700, 1000}, 0, 0, {1920, 1080}},     // between the 1600x900 and 1920x1080 bounds
        {{1920, 1080}, 1920, 1080, {0, 0}},     // the next step is larger than the desktop
        {{1600, 900}, 1920, 1080, {1920, 1080}},
        {{1280, 720}, 1600, 1200, {1600, 900}},
        {{1280, 720}, 1440, 900, {0, 0}},       // 1600 is wider than the desktop
        {{4000, 3000}, 0, 0, {0, 0}},           // larger than every step
        {{-5, 100}, 0, 0, {1280, 720}},         // a negative area
        {{320, 240}, 0, 0, {1280, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.width << "x" << c.from.height << " on " << c.dw << "x" << c.dh);
        WinSize n = win_size_step(c.from, c.dw, c.dh);
        EXPECT_EQ(n.width, c.want.width);
        EXPECT_EQ(n.height, c.want.height);
    }
}

TEST(WinSize, LoadPrefersAValidVariableOverTheFile) {
    TempDir dir;
    setenv("QORVEL_DATA", dir.path.c_str(), 1);
    unsetenv("QORVEL_WINDOW");
    char path[1100];
    display_config_path(path, sizeof path, "window");
    EXPECT_EQ(std::string(path), dir / "window");

    display_win_size = {1, 1};
    win_size_load();  // neither: stays as it was (full screen at start)
    EXPECT_EQ(display_win_size.width, 1);
    write_file(path, "1600x900\n");
    win_size_load();
    EXPECT_EQ(display_win_size.width, 1600);
    setenv("QORVEL_WINDOW", "300x200", 1);  // refused: the file's size holds
    display_win_size = {0, 0};
    win_size_load();
    EXPECT_EQ(display_win_size.width, 1600);
    setenv("QORVEL_WINDOW", "1280x720", 1);
    win_size_load();
    EXPECT_EQ(display_win_size.width, 1280);
    EXPECT_EQ(display_win_size.height, 720);
    unsetenv("QORVEL_WINDOW");
    unsetenv("QORVEL_DATA");
}

TEST(WinSize, FourByThreeFitsTheOutput) {
    int x, y, w, h;
    fit_4_3(800, 450, &x, &y, &w, &h);  // wide: bars at the sides
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 450);
    fit_4_3(640, 800, &x, &y, &w, &h);  // tall: bars above and below
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 160);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
}

// ---- Pacing ----------------------------------------------------------------

// A frame queue fed by the test, recording uploads and releases.
std::deque<SealedFrame*> queue;
std::vector<SealedFrame*> uploaded, released;
SealedFrame* q_next() {
    if (queue.empty()) return nullptr;
    SealedFrame* f = queue.front();
    queue.pop_front();
    return f;
}
void q_upload(SealedFrame* f) { uploaded.push_back(f); }
void q_release(SealedFrame* f) {
    if (f) released.push_back(f);
}
const FrameSource fake = {q_next, q_upload, q_release};

class PacingTest : public ::testing::Test {
protected:
    void SetUp() override {
        queue.clear();
        uploaded.clear();
        released.clear();
        pacing_reset(&p);
    }
    Pacing p;
    SealedFrame frames[200] = {};
};

TEST_F(PacingTest, SteadyArrivalsSetTheAverageInterval) {
    EXPECT_EQ(pacing_take(&p, 1000, fake), 0);  // nothing waiting
    EXPECT_EQ(p.avg_ns, PACE_START_NS);
    u64 now = 1000000000;
    for (int i = 0; i < 100; i++, now += 33000000) {
        queue.push_back(&frames[i]);
        EXPECT_EQ(pacing_take(&p, now, fake), 1);
        EXPECT_EQ(p.held[0], &frames[i]);
        EXPECT_EQ(p.shown, 0);
        p.shown = 1;
    }
    // Integer division approaches 33 ms from below and settles a few ns short.
    EXPECT_LE(p.avg_ns, 33000000);
    EXPECT_GE(p.avg_ns, 33000000 - 3);
    EXPECT_EQ(uploaded.size(), 100u);
    EXPECT_EQ(released.size(), 97u);  // three are held
    EXPECT_EQ(p.held[1], &frames[98]);
    EXPECT_EQ(p.held[2], &frames[97]);
}

TEST_F(PacingTest, IntervalsAreClampedAndTheFirstFrameSetsNone) {
    queue.push_back(&frames[0]);
    pacing_take(&p, 5, fake);
    EXPECT_EQ(p.avg_ns, PACE_START_NS);  // no earlier frame to measure from
    queue.push_back(&frames[1]);
    pacing_take(&p, 5 + 10000000000ull, fake);  // 10 s counts as 100 ms
    EXPECT_EQ(p.avg_ns, (3 * PACE_START_NS + PACE_MAX_NS) / 4);
    s64 before = p.avg_ns;
    queue.push_back(&frames[2]);
    pacing_take(&p, 5 + 10000000000ull + 1000, fake);  // 1 us counts as 5 ms
    EXPECT_EQ(p.avg_ns, (3 * before + PACE_MIN_NS) / 4);
}

TEST_F(PacingTest, ABurstKeepsOnlyTheNewestAndPullsTowardFiveMs) {
    queue.push_back(&frames[0]);
    pacing_take(&p, 1000, fake);
    for (int i = 1; i <= 60; i++) queue.push_back(&frames[i]);
    EXPECT_EQ(pacing_take(&p, 1000 + 50000000, fake), 1);
    EXPECT_EQ(p.avg_ns, PACE_MIN_NS);
    EXPECT_EQ(p.held[0], &frames[60]);
    EXPECT_EQ(p.held[1], &frames[59]);
    EXPECT_EQ(p.held[2], &frames[58]);
    EXPECT_EQ(uploaded.size(), 61u);  // every frame's textures go up, in order
    EXPECT_EQ(uploaded.back(), &frames[60]);
    ASSERT_EQ(released.size(), 58u);
    for (int i = 0; i < 58; i++) EXPECT_EQ(released[i], &frames[i]);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(p.arrival_ns, 1000u + 50000000);
}

// ---- Interpolation -----------------------------------------------------------

// A hand-built frame: draws of `n` vertices each.
struct Frame {
    std::vector<DrawRecord> draws;
    std::vector<DrawVertex> verts;
    SealedFrame f{};
    void add(u32 n, float x, float y, s32 tex = 1, u32 screen = 0, float spread = 0) {
        DrawRecord d{};
        d.tme = 1;
        d.tex = tex;
        d.screen_space = screen;
        d.first = (u32)verts.size();
        d.count = n;
        draws.push_back(d);
        for (u32 k = 0; k < n; k++) {
            DrawVertex v{};
            v.x = x + 4.0f * k + (k == n - 1 ? spread : 0.0f);
            v.y = y + 3.0f * k;
            v.z = 0.5f;
            v.r = 77;
            verts.push_back(v);
        }
    }
    SealedFrame* seal() {
        f.draws = draws.data();
        f.ndraws = (u32)draws.size();
        f.verts = verts.data();
        f.nverts = (u32)verts.size();
        return &f;
    }
};

TEST(Interpolate, RigidMovesAreInterpolatedAndLargeOrNonRigidOnesCut) {
    struct Case {
        const char* what;
        float dx, dy, spread;
        bool paired;
    } cases[] = {
        {"10 px rigid", 10, 0, 0, true},
        {"40 px is still taken", 0, -40, 0, true},
        {"50 px is cut", 50, 0, 0, false},
        {"one vertex 9 px off the mean", 4, 4, 12, false},
        {"one vertex 4 px off the mean", 4, 4, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame prev, cur;
        prev.add(4, 100, 100, 1, 0, 0);
        cur.add(4, 100 + c.dx, 100 + c.dy, 1, 0, c.spread);
        display_interp_stats = {};
        const DrawVertex* out = interpolate(prev.seal(), cur.seal(), 0.25f);
        for (int k = 0; k < 4; k++) {
            const DrawVertex& pv = prev.verts[k];
            const DrawVertex& cv = cur.verts[k];
            float wx = c.paired ? pv.x + (cv.x - pv.x) * 0.25f : cv.x;
            float wy = c.paired ? pv.y + (cv.y - pv.y) * 0.25f : cv.y;
            EXPECT_FLOAT_EQ(out[k].x, wx) << k;
            EXPECT_FLOAT_EQ(out[k].y, wy) << k;
            EXPECT_EQ(out[k].r, 77.0f);  // other fields stay as in the newer frame
        }
        EXPECT_EQ(display_interp_stats.paired, c.paired ? 1u : 0u);
        EXPECT_EQ(display_interp_stats.cut, c.paired ? 0u : 1u);
    }
}

TEST(Interpolate, UnpairedDrawsFollowTheLocalMotionAndHudDrawsStay) {
    Frame prev, cur;
    prev.add(4, 100, 100, 1);         // scenery that moves by 8 px right
    cur.add(4, 108, 100, 1);
    cur.add(3, 120, 110, 7);          // a new draw near it: no pair (other texture)
    cur.add(4, 300, 20, 9, 1);        // a HUD draw only in the newer frame
    prev.add(6, 400, 400, 2);         // a far draw keeps the cursor moving
    cur.add(6, 404, 400, 2);
    const DrawVertex* out = interpolate(prev.seal(), cur.seal(), 0.5f);
    // The unpaired draw is moved back by the motion of its neighbourhood.
    for (u32 k = 4; k < 7; k++) {
        EXPECT_FLOAT_EQ(out[k].x, cur.verts[k].x - 8.0f * 0.5f) << k;
        EXPECT_FLOAT_EQ(out[k].y, cur.verts[k].y) << k;
    }
    // The HUD draw is where the newer frame has it.
    for (u32 k = 7; k < 11; k++) {
        EXPECT_EQ(out[k].x, cur.verts[k].x);
        EXPECT_EQ(out[k].y, cur.verts[k].y);
    }
    // The far pair is interpolated on its own.
    EXPECT_FLOAT_EQ(out[11].x, 402.0f);
}

TEST(Interpolate, PairingLooksOnlyTwentyFourDrawsAheadAndStopsAtTheEnd) {
    Frame prev, cur;
    for (int i = 0; i < 30; i++) prev.add(3, 10, 10, 100 + i);  // 30 draws nobody pairs with...
    prev.add(3, 50, 50, 5);                                    // ...before the match
    cur.add(3, 52, 50, 5);
    const DrawVertex* out = interpolate(prev.seal(), cur.seal(), 0.5f);
    EXPECT_EQ(out[0].x, 52.0f);  // beyond the window: not paired

    Frame p2, c2;
    p2.add(3, 50, 50, 5);
    c2.add(3, 52, 50, 5);
    c2.add(3, 60, 60, 5);  // the cursor is at the end of the older list
    out = interpolate(p2.seal(), c2.seal(), 0.5f);
    EXPECT_FLOAT_EQ(out[0].x, 51.0f);
    EXPECT_EQ(out[3].x, 60.0f);
}

TEST(Interpolate, MalformedDrawsAreLeftAlone) {
    Frame prev, cur;
    prev.add(3, 50, 50, 5);
    cur.add(3, 52, 50, 5);
    cur.draws[0].count = 1000;  // reaches past the vertices
    const DrawVertex* out = interpolate(prev.seal(), cur.seal(), 0.5f);
    EXPECT_EQ(out[0].x, 52.0f);
}

}  // namespace
