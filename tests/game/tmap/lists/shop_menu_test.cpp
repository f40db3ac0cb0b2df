#include <gtest/gtest.h>

#include "game/main/core/glb_data.h"
#include "game/tmap/lists/shop_menu.h"
#include "game/tmap/town/town_records.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace tw = town_window;
using W = ShopMenuWork;
using B = BaseWindowWork;

constexpr u16 DOWN = tw::PAD_DOWN, UP = tw::PAD_UP, CROSS = tw::PAD_CROSS, CIRCLE = tw::PAD_CIRCLE;

// The shop menu over the town rules' fakes: `shown` and `choose` are the
// masks the menu check answers, `prices` the inn's two prices. Kinds 0 (the
// inn) and 1 (a shop) have tables: codes, labels "k<kind>e<entry>", frame
// widths 100 + kind and bar widths 90 + kind.
class ShopMenuTest : public TownListFixture {
protected:
    u8 shown = 0x3F, choose = 0x3F;
    s32 prices[2] = {0, 0};
    static constexpr s8 CODES[2][6] = {{0, 1, 2, 3, 4, 5}, {0, 1, 2, 1, 7, 8}};

    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.ShopMenu_Open_BaseWindowOpen_jal);
        if (rules_faked()) fake_rules();
        seed_tables();
    }
    virtual bool rules_faked() const { return true; }
    void fake_rules() {
        fake(at_in(T, T.TownNaibu_TopMenuSelectChk), [this](EeCtx* c) {
            wr8(c, arg(c, 2), shown);
            wr8(c, arg(c, 2) + 1, choose);
        }, "TownNaibu_TopMenuSelectChk");
        fake(at_in(T, T.TownNaibu_GetYadoyaCredit), [this](EeCtx* c) {
            st<s32>(c, arg(c, 1), prices[0]);
            st<s32>(c, arg(c, 1) + 4, prices[1]);
            ret(c, 0);
        }, "TownNaibu_GetYadoyaCredit");
    }
    void seed_tables() {
        u32 labels = at_in(T, T.ShopMenu_LabelTable);
        for (u32 k = 0; k < 2; k++) {
            for (u32 e = 0; e < 6; e++) {
                st<s8>(c, at_in(T, T.ShopMenu_CodeTable) + 6 * k + e, CODES[k][e]);
                u32 text = labels + 0x100 + 0x10 * (6 * k + e);
                put_text(text, "k" + std::to_string(k) + "e" + std::to_string(e));
                wr32(c, labels + 24 * k + 4 * e, text);
            }
            st<u16>(c, at_in(T, T.ShopMenu_WidthTable) + 2 * k, (u16)(100 + k));
            st<u16>(c, at_in(T, T.ShopMenu_BarWidthTable) + 2 * k, (u16)(90 + k));
        }
        put_text(at_in(T, T.ShopMenu_LabelFormat), "%s");
        put_text(at_in(T, T.ShopMenu_PriceFormat), "%6d");
        wr32(c, at_in(T, T.ShopMenu_WindowPriority), 0x1240);
        st<s16>(c, at_in(T, T.ShopMenu_TextPriority), 300);
        wr32(c, at_in(T, T.ShopMenu_FrameDrawPriority), 77);
        st<u16>(c, at_in(T, T.ShopMenu_FirstFramePrim), 410);
    }

    s32 shop(const Off& fn, std::initializer_list<u32> args = {}) { return run_in(T, fn, args); }
    s32 open(u32 kind = 1, u32 facility = 4) { return shop(T.ShopMenu_Open, {kind, facility, 3}); }
    // Opens and runs the first pass (3 -> 1), forgetting its calls.
    void open_active(u32 kind = 1) {
        ASSERT_EQ(open(kind), 0);
        pass();
        forget();
    }
    u32 rec() { return rd32(c, at_in(T, T.ShopMenu_TaskRec)); }
    u32 work() { return work_of(rec()); }
    u32 frame() { return work_of(rd32(c, at_in(T, T.ShopMenu_FrameRec))); }
    s32 state() { return shop(T.ShopMenu_GetSata); }
    s32 row() { return W::cursor.get(c, work()); }
    void set_row(s32 r) { W::cursor.set(c, work(), (s8)r); }
    // One pass with these pad words; the sounds it played.
    std::vector<u32> press(u16 trigger, u16 repeat = 0) {
        pad(trigger, repeat);
        sounds(true);
        pass();
        pad(0, 0);
        return sounds(true);
    }
    std::vector<u8> entries() {
        std::vector<u8> e;
        for (u32 r = 0; r < W::ROWS; r++) e.push_back(W::entry.get(c, work(), r));
        return e;
    }
    std::vector<u8> enabled() {
        std::vector<u8> e;
        for (u32 r = 0; r < W::rows.get(c, work()); r++) e.push_back(W::enabled.get(c, work(), r));
        return e;
    }
    // The label texts printed, and the font colour's red before each.
    std::vector<std::string> labels() {
        std::vector<std::string> s;
        for (const FakeCall& k : calls_to(addr_of::FSF_Print)) s.push_back(text((u32)k.a[1]));
        return s;
    }
    std::vector<u64> label_reds() {
        std::vector<u64> s;
        for (const FakeCall& k : calls_to(addr_of::FSF_SetFontColor)) s.push_back(k.a[0]);
        return s;
    }
};

// Open registers the menu's task at the low byte of the window priority,
// its frame one below, and fills the frame from the kind's tables; a
// second Open changes nothing.
TEST_F(ShopMenuTest, OpenFillsTheWorkAndTheFrame) {
    shown = 0x0B;
    ASSERT_EQ(open(1, 0x1F4), 0);
    u32 w = work(), f = frame();
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rec()), 0x40);
    EXPECT_EQ(SYS_TaskRec::prio.get(c, rd32(c, at_in(T, T.ShopMenu_FrameRec))), 0x3F);
    EXPECT_EQ(W::state.get(c, w), 3);
    EXPECT_EQ(W::kind.get(c, w), 1);
    EXPECT_EQ(W::camera.get(c, w), 3);
    EXPECT_EQ(W::facility.get(c, w), 0x1F4);
    EXPECT_EQ(W::rows.get(c, w), 3);
    // The town rules take the facility's low byte as a signed byte.
    auto chk = calls_to(at_in(T, T.TownNaibu_TopMenuSelectChk));
    ASSERT_EQ(chk.size(), 1u);
    EXPECT_EQ((s64)chk[0].a[0], 1);
    EXPECT_EQ((s64)chk[0].a[1], -12);
    EXPECT_TRUE(calls_to(at_in(T, T.TownNaibu_GetYadoyaCredit)).empty());  // a shop has no prices
    EXPECT_EQ(B::x.get(c, f), 16);
    EXPECT_EQ(B::y.get(c, f), 56);
    EXPECT_EQ(B::w.get(c, f), 101);
    EXPECT_EQ(B::h.get(c, f), 3 * 28 + 12);
    EXPECT_EQ(B::barW.get(c, f), 91);
    EXPECT_EQ(B::barX.get(c, f), 4);
    EXPECT_EQ(B::barY.get(c, f), 8);
    EXPECT_EQ(B::barH.get(c, f), 24);
    EXPECT_EQ(B::pri.get(c, f), 77u);
    EXPECT_EQ(B::title.get(c, f), 1);
    EXPECT_EQ(B::camera.get(c, f), 3u);
    EXPECT_EQ(B::firstPrim.get(c, f), 410);
    EXPECT_EQ(B::scrollPieces.get(c, f), 0);

    u32 first = rec();
    EXPECT_EQ(open(0, 2), -1);
    EXPECT_EQ(rec(), first);
    EXPECT_EQ(frame_recs.size(), 1u);
    EXPECT_EQ(W::kind.get(c, w), 1);
}

// The masks become rows in the table's order; only bits 0 to 5 count, and
// a shown entry without its choose bit is a disabled row.
TEST_F(ShopMenuTest, MasksBecomeRows) {
    struct Case {
        u8 shown, choose;
        std::vector<u8> entries, enabled;
    };
    const Case cases[] = {
        {0x3F, 0x3F, {0, 1, 2, 3, 4, 5}, {1, 1, 1, 1, 1, 1}},
        {0x2C, 0x04, {2, 3, 5, 0xFF, 0xFF, 0xFF}, {1, 0, 0}},
        {0xC1, 0xFE, {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0}},
        {0x20, 0x20, {5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << (int)k.shown << " choose " << (int)k.choose);
        shown = k.shown, choose = k.choose;
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(entries(), k.entries);
        EXPECT_EQ(enabled(), k.enabled);
        EXPECT_EQ(shop(T.ShopMenu_Close), 0);
    }
}

// The first pass only turns the state to 1; a key held then is not read.
TEST_F(ShopMenuTest, TheFirstPassReadsNoKeys) {
    ASSERT_EQ(open(), 0);
    EXPECT_TRUE(press(DOWN, DOWN).empty());
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(press(DOWN, DOWN), (std::vector<u32>{252}));
    EXPECT_EQ(row(), 1);
}

// The standard vertical list: the trigger word wraps, the repeat word stops
// at either end; one row wraps onto itself with a sound, and with no rows
// nothing moves or sounds.
TEST_F(ShopMenuTest, CursorKeys) {
    struct Case {
        u8 shown;
        s32 from;
        u16 trigger, repeat;
        s32 to;
        bool sound;
    };
    const Case cases[] = {
        {0x0F, 0, DOWN, DOWN, 1, true},  {0x0F, 3, DOWN, DOWN, 0, true}, {0x0F, 2, 0, DOWN, 3, true},
        {0x0F, 3, 0, DOWN, 3, false},    {0x0F, 0, UP, UP, 3, true},     {0x0F, 2, UP, 0, 1, true},
        {0x0F, 1, 0, UP, 0, true},       {0x0F, 0, 0, UP, 0, false},     {0x01, 0, DOWN, 0, 0, true},
        {0x01, 0, UP, 0, 0, true},       {0x01, 0, 0, DOWN, 0, false},   {0x01, 0, 0, UP, 0, false},
        {0x00, 0, DOWN, DOWN, 0, false}, {0x00, 0, UP, UP, 0, false},    {0x00, 0, 0, DOWN, 0, false},
        {0x00, 0, 0, UP, 0, false},
        // Down before up, the trigger word before the repeat word.
        {0x0F, 1, UP, DOWN, 2, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << (int)k.shown << " from " << k.from << " trigger "
                                        << k.trigger << " repeat " << k.repeat);
        shown = k.shown;
        open_active();
        set_row(k.from);
        EXPECT_EQ(press(k.trigger, k.repeat), k.sound ? std::vector<u32>{252} : std::vector<u32>{});
        EXPECT_EQ(row(), k.to);
        EXPECT_EQ(state(), 1);
        EXPECT_EQ(B::barY.get(c, frame()), k.to * 28 + 8);
        EXPECT_EQ(shop(T.ShopMenu_Close), 0);
    }
}

// Holding down as the pad reader repeats it: a row on the press, the next
// after 30 vertical blanks, then one every 5, stopping at the last row; a
// new press there wraps to the first.
TEST_F(ShopMenuTest, HoldingDownStopsAtTheLastRow) {
    open_active();
    std::vector<s32> moved_at;
    for (s32 vb = 0; vb <= 60; vb++) {
        bool rep = vb == 0 || (vb >= 30 && (vb - 30) % 5 == 0);
        if (!press(vb == 0 ? DOWN : 0, rep ? DOWN : 0).empty()) moved_at.push_back(vb);
    }
    EXPECT_EQ(moved_at, (std::vector<s32>{0, 30, 35, 40, 45}));
    EXPECT_EQ(row(), 5);
    EXPECT_EQ(press(DOWN, DOWN), (std::vector<u32>{252}));
    EXPECT_EQ(row(), 0);
}

// Decide and cancel: an enabled row answers 1 with its code, a disabled one
// refuses and stays active, cancel answers 0; with no rows decide refuses,
// cancel still works and there is no code under the cursor.
TEST_F(ShopMenuTest, DecideAndCancel) {
    struct Case {
        u8 shown, choose;
        s32 row;
        u16 key;
        std::vector<u32> sounds;
        s32 state, button, code;
    };
    const Case cases[] = {
        {0x0D, 0x0D, 1, CROSS, {253}, 2, 1, 2},
        {0x0D, 0x09, 1, CROSS, {255}, 1, -2, 2},
        {0x0D, 0x09, 1, CIRCLE, {254}, 2, 0, 2},
        {0x00, 0x00, 0, CROSS, {255}, 1, -2, -1},
        {0x00, 0x00, 0, CIRCLE, {254}, 2, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "shown " << (int)k.shown << " key " << k.key);
        shown = k.shown, choose = k.choose;
        open_active();
        W::button.set(c, work(), 0xFE);  // not written before a decision
        set_row(k.row);
        EXPECT_EQ(press(k.key), k.sounds);
        EXPECT_EQ(state(), k.state);
        EXPECT_EQ(shop(T.ShopMenu_GetPressButton), k.button == -2 ? 0xFE : k.button);
        EXPECT_EQ(shop(T.ShopMenu_GetCurosrPos), k.code);
        // Decided, the menu reads no more keys and keeps its code.
        if (k.state == 2) {
            EXPECT_TRUE(press(DOWN, DOWN).empty());
            EXPECT_EQ(shop(T.ShopMenu_GetCurosrPos), k.code);
        }
        EXPECT_EQ(shop(T.ShopMenu_Close), 0);
    }
}

// A hidden menu prints nothing yet still reads the pad and decides.
TEST_F(ShopMenuTest, AHiddenMenuStillDecides) {
    open_active();
    EXPECT_EQ(shop(T.ShopMenu_Disp, {0}), 0);
    EXPECT_EQ(B::disp.get(c, frame()), 0);
    EXPECT_EQ(press(DOWN), (std::vector<u32>{252}));
    EXPECT_EQ(press(CROSS), (std::vector<u32>{253}));
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(shop(T.ShopMenu_GetCurosrPos), 1);
    EXPECT_TRUE(prints().empty());
}

// Suspend: 2 on, 1 off, also straight from the opened state; a suspended
// menu reads no keys and holds its bar at 50, and once active again the
// pulse goes on from 50 in the direction it had, turning at 0 and 100.
TEST_F(ShopMenuTest, SuspendAndTheBarsPulse) {
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(shop(T.ShopMenu_Suspend, {0}), 0);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(press(DOWN), (std::vector<u32>{252}));  // read on the first pass
    EXPECT_EQ(B::barBright.get(c, frame()), 99);

    u32 dir = at_in(T, T.ShopMenu_BarFadeIn);
    for (u32 fading_in : {0u, 1u}) {
        SCOPED_TRACE(fading_in);
        wr32(c, dir, fading_in);
        EXPECT_EQ(shop(T.ShopMenu_Suspend, {1}), 0);
        EXPECT_EQ(state(), 2);
        EXPECT_TRUE(press(UP).empty());
        pass();
        EXPECT_EQ(B::barBright.get(c, frame()), 50);
        EXPECT_EQ(shop(T.ShopMenu_Suspend, {0}), 0);
        vsync = 2;
        pass();
        EXPECT_EQ(B::barBright.get(c, frame()), fading_in ? 52 : 48);
        vsync = 1;
    }
    // The turns: below 0 clamps and fades in, above 100 clamps and fades out.
    vsync = 3;
    for (auto [from, fading_in, to, after] : {std::tuple{1, 0u, 0, 1u}, std::tuple{99, 1u, 100, 0u}}) {
        B::barBright.set(c, frame(), (u8)from);
        wr32(c, dir, fading_in);
        pass();
        EXPECT_EQ(B::barBright.get(c, frame()), to);
        EXPECT_EQ(rd32(c, dir), after);
    }
}

// SetCursorPos finds the first entry with the code, then its row; a code
// whose entry is hidden, or that no entry has, leaves the cursor.
TEST_F(ShopMenuTest, SetCursorPos) {
    shown = 0x1E;  // entries 1 to 4 on rows 0 to 3; codes 1 2 1 7
    open_active();
    EXPECT_EQ(shop(T.ShopMenu_SetCursorPos, {7}), 0);
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(shop(T.ShopMenu_SetCursorPos, {1}), 0);  // entries 1 and 3: the first
    EXPECT_EQ(row(), 0);
    set_row(2);
    EXPECT_EQ(shop(T.ShopMenu_SetCursorPos, {0}), -1);  // entry 0 is hidden
    EXPECT_EQ(shop(T.ShopMenu_SetCursorPos, {8}), -1);  // entry 5 is hidden
    EXPECT_EQ(shop(T.ShopMenu_SetCursorPos, {9}), -1);  // nobody's code
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(shop(T.ShopMenu_GetCurosrPos), 1);
    // A duplicate code whose first entry is hidden is not looked for further.
    shown = 0x1C;
    EXPECT_EQ(shop(T.ShopMenu_Refresh), 1);
    EXPECT_EQ(shop(T.ShopMenu_SetCursorPos, {1}), -1);
}

// Refresh rebuilds the rows: the cursor keeps its row while it exists, else
// goes to the last; with no rows left it rests on row 0, the bar is hidden
// and no key moves it. The frame keeps its height.
TEST_F(ShopMenuTest, Refresh) {
    struct Case {
        s32 from;
        u8 shown;
        s32 to;
        u8 bar;
    };
    const Case cases[] = {{2, 0x07, 2, 1}, {4, 0x07, 2, 1}, {5, 0x01, 0, 1}, {3, 0x00, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "from " << k.from << " shown " << (int)k.shown);
        shown = 0x3F;
        open_active();
        set_row(k.from);
        shown = k.shown;
        EXPECT_EQ(shop(T.ShopMenu_Refresh), 1);
        EXPECT_EQ(row(), k.to);
        EXPECT_EQ(B::barOn.get(c, frame()), k.bar);
        EXPECT_EQ(B::h.get(c, frame()), 6 * 28 + 12);
        EXPECT_EQ(W::entry.get(c, work(), 5), shown == 0x3F ? 5 : 0xFF);
        if (k.shown == 0) {
            EXPECT_EQ(shop(T.ShopMenu_GetCurosrPos), -1);
            for (u16 key : {DOWN, UP})
                for (auto [t, r] : {std::pair{key, key}, std::pair{(u16)0, key}}) EXPECT_TRUE(press(t, r).empty());
            EXPECT_EQ(row(), 0);
        }
        EXPECT_EQ(shop(T.ShopMenu_Close), 0);
    }
    // A menu opened with no rows keeps its bar; Refresh then hides it.
    shown = 0;
    open_active();
    EXPECT_EQ(B::h.get(c, frame()), 12);
    EXPECT_EQ(B::barOn.get(c, frame()), 1);
    EXPECT_EQ(shop(T.ShopMenu_Refresh), 1);
    EXPECT_EQ(B::barOn.get(c, frame()), 0);
}

// The texts: a label per row, grey for a disabled row; at the inn its
// first two entries' prices inside the print region, none for a price of 0;
// Refresh reads the prices again.
TEST_F(ShopMenuTest, LabelsAndInnPrices) {
    shown = 0x23, choose = 0x21, prices[0] = 0, prices[1] = 1500;
    ASSERT_EQ(open(0, 0x104), 0);
    auto credit = calls_to(at_in(T, T.TownNaibu_GetYadoyaCredit));
    ASSERT_EQ(credit.size(), 1u);
    EXPECT_EQ(credit[0].a[0], 4u);  // the inn number's low byte
    pass();
    forget();
    pass();
    EXPECT_EQ(labels(), (std::vector<std::string>{"k0e0", "k0e1", "k0e5"}));
    EXPECT_EQ(label_reds(), (std::vector<u64>{255, 142, 255}));
    auto region = calls_to(addr_of::FSF_PrintRegion);
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(text((u32)region[0].a[0]), "%6d");
    EXPECT_EQ(region[0].a[1], 1500u);
    auto regions = calls_to(addr_of::FSF_SetRegion);
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].a[0], 122u);
    EXPECT_EQ(regions[1].a[0], 0u);
    auto focus = calls_to(addr_of::FSF_MoveFocus);
    ASSERT_EQ(focus.size(), 4u);
    EXPECT_EQ(focus[3].f[1], 2 * 28 + 9.0f);

    prices[0] = 80;
    EXPECT_EQ(shop(T.ShopMenu_Refresh), 1);
    forget();
    pass();
    EXPECT_EQ(calls_to(addr_of::FSF_PrintRegion).size(), 2u);
    // Dimmed, the texts' second colour follows the frame's brightness.
    EXPECT_EQ(shop(T.ShopMenu_Bright, {50}), 0);
    forget();
    pass();
    auto color = calls_to(addr_of::FSF_SetColor);
    ASSERT_EQ(color.size(), 1u);
    EXPECT_EQ(color[0].a[0], 127u);
}

// The text set-up before the rows: the frame's area with the menu's own
// fifth value 10, the frame's camera, font 0 at the text priority plus 4;
// the print region starts 122 in at the inn (room for the prices) and 100
// at the other facilities, and is put back to 0 after the rows.
TEST_F(ShopMenuTest, TheTextSetUpPerKind) {
    shown = 0x07;
    for (auto [kind, region] : {std::pair{0u, 122u}, {1u, 100u}}) {
        SCOPED_TRACE(kind);
        open_active(kind);
        pass();
        auto area = calls_to(addr_of::FSF_SetDispArea);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ((std::vector<u64>{area[0].a[0], area[0].a[1], area[0].a[2], area[0].a[3], area[0].a[4]}),
                  (std::vector<u64>{16, 56, 100 + kind, 3 * 28 + 12, 10}));
        EXPECT_EQ(calls_to(addr_of::FSF_ChangeCamera)[0].a[0], 3u);
        EXPECT_EQ(calls_to(addr_of::FSF_SetFont)[0].a[0], 0u);
        EXPECT_EQ(calls_to(addr_of::FSF_SetPriority)[0].a[0], 304u);
        auto regions = calls_to(addr_of::FSF_SetRegion);
        ASSERT_EQ(regions.size(), 2u);
        EXPECT_EQ((std::vector<u64>{regions[0].a[0], regions[0].a[1], regions[0].a[2]}),
                  (std::vector<u64>{region, 126, 1}));
        EXPECT_EQ((std::vector<u64>{regions[1].a[0], regions[1].a[1], regions[1].a[2]}), (std::vector<u64>{0, 0, 1}));
        ASSERT_EQ(shop(T.ShopMenu_Close), 0);
        pass();
        forget();
    }
}

// Close asks the frame to close and deletes the task at once; without the
// menu every call gives its not-open value.
TEST_F(ShopMenuTest, CloseAndTheClosedMenu) {
    open_active();
    u32 task = rec(), frame_task = rd32(c, at_in(T, T.ShopMenu_FrameRec)), f = frame();
    EXPECT_EQ(shop(T.ShopMenu_Close), 0);
    EXPECT_EQ(B::closeReq.get(c, f), 1);
    EXPECT_FALSE(task_live(task));
    EXPECT_EQ(rec(), 0u);
    EXPECT_EQ(rd32(c, at_in(T, T.ShopMenu_FrameRec)), 0u);
    pass();
    EXPECT_FALSE(task_live(frame_task));

    const std::pair<const Off*, s32> closed[] = {
        {&T.ShopMenu_GetSata, 0},       {&T.ShopMenu_GetPressButton, -1}, {&T.ShopMenu_GetCurosrPos, -1},
        {&T.ShopMenu_SetCursorPos, -1}, {&T.ShopMenu_Suspend, -1},        {&T.ShopMenu_Disp, -1},
        {&T.ShopMenu_Bright, -1},       {&T.ShopMenu_Refresh, 0},         {&T.ShopMenu_Close, -1},
    };
    for (auto [fn, v] : closed) EXPECT_EQ(shop(*fn, {0}), v) << fn->name;
    EXPECT_EQ(open(), 0);
}

// The menu over the town rules' own bodies: at an inn whose stay costs more
// than the party has and that offers no rest, the stay is shown grey with
// its price, the rest is left out and leaving can be chosen.
class ShopMenuRulesTest : public ShopMenuTest {
protected:
    bool rules_faked() const override { return false; }
};

TEST_F(ShopMenuRulesTest, AnInnFromTheTownRules) {
    jump_table(T, T.TopMenuSelectTable_hi,
               {&T.TownNaibu_TopMenuSelectChk_70, &T.TownNaibu_TopMenuSelectChk_1a4,
                &T.TownNaibu_TopMenuSelectChk_210, &T.TownNaibu_TopMenuSelectChk_298,
                &T.TownNaibu_TopMenuSelectChk_6ac, &T.TownNaibu_TopMenuSelectChk_600});
    u32 row = global(T, T.YadoyaTable_InnMenu_hi) + 4 * YadoyaRow::SIZE;  // inn 4
    YadoyaRow::stay.set(c, row, 250), YadoyaRow::rest.set(c, row, -1), YadoyaRow::guests.set(c, row, 0);
    GlbMoney.set(c, 200);
    open_active(0);
    EXPECT_EQ(entries(), (std::vector<u8>{0, 2, 5, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(enabled(), (std::vector<u8>{0, 1, 1}));
    EXPECT_EQ(ld<s32>(c, at_in(T, T.ShopMenu_InnPrices)), 250);
    EXPECT_EQ(ld<s32>(c, at_in(T, T.ShopMenu_InnPrices) + 4), -1);
    EXPECT_EQ(press(CROSS), (std::vector<u32>{255}));
    forget();
    pass();
    EXPECT_EQ(label_reds(), (std::vector<u64>{142, 255, 255}));
    auto region = calls_to(addr_of::FSF_PrintRegion);
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0].a[1], 250u);
}
}  // namespace
