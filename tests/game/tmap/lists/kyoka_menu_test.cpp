#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace tw = town_window;
using B = BaseWindowWork;

class KyokaMenuTest : public TownListFixture {
protected:
    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.KyokaMenu_Open_BaseWindowOpen_jal);
        // The town's price rule: the prices set by the test, for any unit.
        fake(at_in(T, T.TownNaibu_VrekKyokaCostLevel), [this](EeCtx* c) {
            priced.push_back({arg<s32>(c, 0), arg<s32>(c, 1)});
            for (u32 k = 0; k < 3; k++) wr32(c, arg(c, 2) + 4 * k, (u32)prices[k]);
        });
        texts(T.KyokaMenu_PrefixTable, {"+", "-"});
        texts(T.KyokaMenu_TextTable, {"hp", "atk", "mob", "", "max"});
        put_text(at_in(T, T.KyokaMenu_LabelFormat), "%s%s");
        put_text(at_in(T, T.KyokaMenu_PriceFormat), "%s%d");
        put_text(at_in(T, T.KyokaMenu_PriceFormatLimit), "%s=%d");
        for (u32 r = 0; r < 3; r++) {
            wr16(c, at_in(T, T.KyokaMenu_BarTable) + 2 * r, (u16)(6 + 36 * r));
            wr16(c, at_in(T, T.KyokaMenu_RowTextTable) + 2 * r, (u16)(8 + 36 * r));
        }
        wr16(c, at_in(T, T.KyokaMenu_BarOpenY), 6);
        GlbMoney.set(c, 1000);
    }
    void texts(const Off& table, std::initializer_list<const char*> v) {
        u32 t = at_in(T, table), k = 0;
        for (const char* s : v) {
            wr32(c, t + 4 * k, t + 0x100 + 0x20 * k);
            put_text(t + 0x100 + 0x20 * k, s);
            k++;
        }
    }
    void levels(u32 unit, u8 a, u8 b, u8 d) {
        for (u32 k = 0; k < 3; k++) GlbVrekRec::levels.set(c, GlbVrekRec::at(unit), k, k == 0 ? a : k == 1 ? b : d);
    }
    void open(s32 unit = 1) {
        ASSERT_EQ(run_in(T, T.KyokaMenu_Open, {(u32)unit, 0x1FF, 3}), 0);
        pass();
    }
    s32 global(const Off& row) { return (s32)rd32(c, at_in(T, row)); }
    // Each row's two texts as printed: the prefix then the label or price.
    std::vector<std::string> shown(bool clear = true) {
        std::vector<std::string> s;
        for (const FakeCall& k : calls_to(addr_of::FSF_Print)) {
            std::string f = text((u32)k.a[0]), head = text((u32)k.a[1]);
            s.push_back(f == "%s%s" ? head + text((u32)k.a[2]) : head + f.substr(2, f.size() - 4) + std::to_string((s32)k.a[2]));
        }
        if (clear) forget();
        return s;
    }

    std::array<s32, 3> prices{100, 200, 300};
    std::vector<std::pair<s32, s32>> priced;
};

// Decide on the kind under the cursor: refused for a kind at its highest
// level, for a unit at the levels' total limit and for a price above the
// money; the refused rows carry the second prefix.
TEST_F(KyokaMenuTest, DecideAndThePrefixes) {
    struct Case {
        const char* what;
        std::array<u8, 3> levels;
        std::array<s32, 3> prices;
        s32 money;
        std::vector<std::string> rows;
        u32 sound;
        s32 state;
    } cases[] = {
        {"a kind at level 8", {8, 2, 2}, {-1, 200, 300}, 1000, {"-hp", "-max", "+atk", "+200", "+mob", "+300"}, 255, 1},
        {"levels total 24", {8, 8, 8}, {500, 500, 500}, 1000, {"-hp", "-=500", "-atk", "-=500", "-mob", "-=500"}, 255, 1},
        {"money equal to the price", {1, 2, 3}, {1000, 1001, 0}, 1000, {"+hp", "+1000", "-atk", "-1001", "+mob", "+0"}, 253, 2},
        {"money one less", {1, 2, 3}, {1001, 1000, 0}, 1000, {"-hp", "-1001", "+atk", "+1000", "+mob", "+0"}, 255, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        forget();
        levels(1, k.levels[0], k.levels[1], k.levels[2]);
        prices = k.prices;
        GlbMoney.set(c, k.money);
        open();
        EXPECT_EQ(shown(), k.rows);
        press(tw::PAD_CROSS);
        EXPECT_EQ(sounds(true), std::vector<u32>{k.sound});
        EXPECT_EQ(run_in(T, T.KyokaMenu_GetStat), k.state);
        if (k.state == 2) {
            EXPECT_EQ(run_in(T, T.KyokaMenu_GetPressButton), 1);
        }
        EXPECT_EQ(run_in(T, T.KyokaMenu_Close), 0);
    }
    // The unit went to the price rule as s16, the passed value as s8.
    EXPECT_EQ(priced.front(), (std::pair<s32, s32>{1, -1}));
}

// Three rows always shown: the top stays 0 and the cursor is the kind.
TEST_F(KyokaMenuTest, MoveKeys) {
    struct Case {
        s32 row;
        u16 trigger, repeat;
        s32 to;
        bool sound;
    } cases[] = {
        {0, tw::PAD_UP, 0, 2, true},   {0, 0, tw::PAD_UP, 0, false},  {2, tw::PAD_DOWN, 0, 0, true},
        {2, 0, tw::PAD_DOWN, 2, false}, {1, 0, tw::PAD_DOWN, 2, true}, {2, tw::PAD_R2, 0, 2, false},
        {0, tw::PAD_R2, 0, 2, true},   {0, tw::PAD_L2, 0, 0, false},  {2, tw::PAD_L2, 0, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "row " << k.row << " keys " << k.trigger << "/" << k.repeat);
        open();
        wr32(c, at_in(T, T.KyokaMenu_CursorRow), (u32)k.row);
        sounds(true);
        press(k.trigger, k.repeat);
        EXPECT_EQ(run_in(T, T.KyokaMenu_GetCursorPos), k.to);
        EXPECT_EQ(global(T.KyokaMenu_TopRow), 0);
        EXPECT_EQ(sounds(true), k.sound ? std::vector<u32>{252} : std::vector<u32>{});
        EXPECT_EQ(B::barY.get(c, frame_work(frame_recs.size() - 1)), 6 + 36 * k.to);
        run_in(T, T.KyokaMenu_Close);
    }
}

// Button mode 0 leaves decide and cancel to nobody; the cursor still moves.
TEST_F(KyokaMenuTest, ButtonModeZeroIgnoresDecideAndCancel) {
    open();
    EXPECT_EQ(run_in(T, T.KyokaMenu_ButtonMode, {0}), 0);
    press(tw::PAD_CROSS);
    press(tw::PAD_CIRCLE | tw::PAD_DOWN);
    EXPECT_EQ(run_in(T, T.KyokaMenu_GetStat), tw::STATE_ACTIVE);
    EXPECT_EQ(run_in(T, T.KyokaMenu_GetCursorPos), 1);
    EXPECT_EQ(sounds(), std::vector<u32>{252});
}

// Reflesh with another unit: the cursor stays on its kind and the new
// prices show in the same frame; the limit follows the new unit's levels.
TEST_F(KyokaMenuTest, RefleshChangesThePricesOnly) {
    levels(1, 8, 8, 8);
    GlbStockVrekRec::levels.set(c, GlbStockVrekRec::at(2), 0, 3);
    open(1);
    press(tw::PAD_DOWN);
    EXPECT_EQ(global(T.KyokaMenu_TotalLimit), -1);
    prices = {10, 20, 30};
    forget();
    EXPECT_EQ(run_in(T, T.KyokaMenu_Reflesh, {(u32)~2}), 0);
    pass();
    EXPECT_EQ(shown(), (std::vector<std::string>{"+hp", "+10", "+atk", "+20", "+mob", "+30"}));
    EXPECT_EQ(run_in(T, T.KyokaMenu_GetCursorPos), 1);
    EXPECT_EQ(global(T.KyokaMenu_TotalLimit), 24);
    EXPECT_EQ(priced.back().first, ~2);
    EXPECT_EQ(run_in(T, T.KyokaMenu_GetTotalLv, {(u32)~2}), 3);
    EXPECT_EQ(run_in(T, T.KyokaMenu_GetTotalLv, {1}), 24);
}

// Open fills the frame; Close ends the task at once and asks the frame to
// go. Without a menu Close and Suspend answer -1 and touch nothing.
TEST_F(KyokaMenuTest, OpenAndClose) {
    EXPECT_EQ(run_in(T, T.KyokaMenu_Close), -1);
    EXPECT_EQ(run_in(T, T.KyokaMenu_Suspend, {1}), -1);
    EXPECT_EQ(global(T.KyokaMenu_State), 0);
    open();
    u32 f = frame_work();
    EXPECT_EQ(B::x.get(c, f), 8);
    EXPECT_EQ(B::y.get(c, f), 140);
    EXPECT_EQ(B::w.get(c, f), 247);
    EXPECT_EQ(B::h.get(c, f), 116);
    EXPECT_EQ(B::barX.get(c, f), 4);
    EXPECT_EQ(B::barW.get(c, f), 239);
    EXPECT_EQ(B::barH.get(c, f), 26);
    EXPECT_EQ(B::title.get(c, f), 1);
    EXPECT_EQ(B::camera.get(c, f), 3u);
    EXPECT_EQ(run_in(T, T.KyokaMenu_Suspend, {1}), 0);
    pass();
    EXPECT_EQ(B::barBright.get(c, f), 50);
    EXPECT_EQ(run_in(T, T.KyokaMenu_Suspend, {0}), 0);
    EXPECT_EQ(global(T.KyokaMenu_State), tw::STATE_ACTIVE);
    u32 rec = rd32(c, at_in(T, T.KyokaMenu_TaskRec));
    EXPECT_EQ(run_in(T, T.KyokaMenu_Close), 0);
    EXPECT_FALSE(task_live(rec));
    EXPECT_EQ(B::closeReq.get(c, f), 1);
    EXPECT_EQ(rd32(c, at_in(T, T.KyokaMenu_FrameRec)), 0u);
    EXPECT_EQ(run_in(T, T.KyokaMenu_Close), -1);
    pass();
    EXPECT_FALSE(task_live(frame_recs[0]));
}
// A frame that cannot be opened: the menu's task goes with it and the menu
// stays closed, so that a later Close deletes nothing twice.
TEST_F(KyokaMenuTest, OpenWithoutAFrameLeavesNothingOpen) {
    hook(T, T.KyokaMenu_Open_BaseWindowOpen_jal, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(run_in(T, T.KyokaMenu_Open, {1, 0, 3}), -1);
    EXPECT_EQ(rd32(c, at_in(T, T.KyokaMenu_TaskRec)), 0u);
    EXPECT_EQ(run_in(T, T.KyokaMenu_Close), -1);
    pass();
    EXPECT_TRUE(prints().empty());
}
}  // namespace
