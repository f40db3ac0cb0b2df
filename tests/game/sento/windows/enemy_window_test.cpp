// The enemy window: the display index table, the rows (name or ailment,
// planned action and charge in the colours of the charge level), the fades,
// the dimming and the calls made without a window.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "game/main/core/sys_task.h"

namespace {
class EnemyWindowTest : public EnemyFixture {
protected:
    void open() { call(c, 0, at(W.SNTTEKIW_Open)); }
    void close() { call(c, 0, at(W.SNTTEKIW_Close)); }
    s32 is_end() { return call<s32>(c, 0, at(W.SNTTEKIW_IsEnd)); }
    // The text colours set in the last drawing, in order.
    std::vector<std::vector<s32>> colours() const {
        std::vector<std::vector<s32>> out;
        for (const FsfCall& k : fsf_calls("FSF_SetFontColor")) out.push_back(k.a);
        return out;
    }
    std::vector<u8> bar(s32 row, u32 vertex) {
        u32 p = prim(TEKI_PRIM + 2 * row) + 24 + 4 * vertex;
        return {(u8)rd8(c, p), (u8)rd8(c, p + 1), (u8)rd8(c, p + 2)};
    }
    void run_to_end() {
        close();
        for (int i = 0; i < 12 && teki_handle(); i++) frame();
        ASSERT_EQ(teki_handle(), 0u);
        fsf.clear();
    }
};

TEST_F(EnemyWindowTest, SlotsZeroTwoFourShowAsUnitsSixEightTenInSlotOrder) {
    put(w(W.TekiHenkanIdxTbl), {0x77, 0x77, 0x77, 0x77, 0x77});
    simple_enemy(0, 20);
    simple_enemy(2, 21);
    simple_enemy(4, 22);
    call(c, 0, at(W.MakeTekiHenkanIdxTbl));
    std::vector<u8> tbl;
    for (u32 i = 0; i < 5; i++) tbl.push_back(rd8(c, w(W.TekiHenkanIdxTbl) + i));
    EXPECT_EQ(tbl, (std::vector<u8>{6, 8, 10, 0x77, 0x77}));  // the entries past the enemies keep older values

    open();
    std::vector<s32> all;
    for (s32 p = TEKI_PRIM; p < TEKI_PRIM + 10; p++) all.push_back(p);
    EXPECT_EQ(linked_prims(), all);  // all ten parts, whatever the number of rows
    frame();
    std::vector<Printed> names;
    for (const Printed& p : prints())
        if (p.text.rfind("N:", 0) == 0) names.push_back(p);
    EXPECT_EQ(names, (std::vector<Printed>{{13, 3, "N:E20"}, {13, 23, "N:E21"}, {13, 43, "N:E22"}}));
    ASSERT_FALSE(fsf_calls("FSF_SetDispArea").empty());
    EXPECT_EQ(fsf_calls("FSF_SetDispArea")[0].a, (std::vector<s32>{311, 55, 191, 62, 0}));
    EXPECT_EQ(fsf_camera, 0);  // the text camera is given back
}

// One enemy in slot 1 (unit 7), drawn on the first frame (open level 1,
// alpha 31, brightness 255).
TEST_F(EnemyWindowTest, RowShowsNameOrAilmentActionAndChargeByLevel) {
    struct Case {
        const char* what;
        s8 charge;
        u16 chara;
        u32 vrek;
        s32 code;
        std::vector<Printed> row;
        u32 bar_level;
        s32 grey;
        std::vector<s32> second_colour;  // the mark's or the stopped number's, empty for none
        s32 ailment;                     // the icon shown, -1 none
    };
    const Case cases[] = {
        {"plain", 3, 0, 0, 0, {{13, 3, "N:E30"}, {147, 3, "[m0]"}, {177, 3, "3"}}, 3, 255, {103, 123, 143, 31}, -1},
        {"ailment bits 0x0005: index 2", 3, 0x0005, 0, 1, {{34, 3, "AIL2"}, {147, 3, "[m1]"}, {177, 3, "3"}}, 3, 255,
         {103, 123, 143, 31}, 2},
        {"ailment bit 2", 3, 0x0002, 0, 4, {{34, 3, "AIL1"}, {147, 3, "[m4]"}, {177, 3, "3"}}, 3, 255,
         {103, 123, 143, 31}, 1},
        {"charge 14 in the colours of 10", 14, 0, 0, 2, {{13, 3, "N:E30"}, {147, 3, "[m2]"}, {177, 3, "14"}}, 10, 255,
         {110, 130, 150, 31}, -1},
        {"charge -3 in the colours of 0", -3, 0, 0, 2, {{13, 3, "N:E30"}, {147, 3, "[m2]"}, {177, 3, "-3"}}, 0, 255,
         {100, 120, 140, 31}, -1},
        {"down: half bright, bar of level 0", 7, 0, 0x40, 0, {{13, 3, "N:E30"}, {147, 3, "[m0]"}, {177, 3, "7"}}, 0,
         127, {107, 127, 147, 31}, -1},
        {"code 5, cannot act", 4, 0, 0x10, 5, {{13, 3, "N:E30"}, {151, 3, "STOP"}, {177, 3, "4"}}, 4, 255,
         {164, 184, 204, 31}, -1},
        {"code 5, can act", 4, 0, 0, 5, {{13, 3, "N:E30"}}, 4, 255, {}, -1},
        {"negative code, pilot stopped", 1, 0x0004, 0, -1, {{34, 3, "AIL2"}, {151, 3, "STOP"}, {177, 3, "1"}}, 1, 255,
         {161, 181, 201, 31}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        no_enemies();
        simple_enemy(1, 30, 3, k.charge, k.chara, k.vrek);
        answer_value(W.teki_kodo_jal, k.code);
        call(c, 0, at(W.MakeTekiHenkanIdxTbl));
        open();
        frame();
        EXPECT_EQ(prints(), k.row);
        std::vector<std::vector<s32>> col = colours();
        ASSERT_FALSE(col.empty());
        EXPECT_EQ(col[0], (std::vector<s32>{k.grey, k.grey, k.grey, 31}));
        if (k.second_colour.empty()) EXPECT_EQ(col.size(), 1u);
        else if (col.size() == 2) EXPECT_EQ(col[1], k.second_colour);
        else ADD_FAILURE() << "colours set: " << col.size();
        std::vector<u8> want{(u8)(10 * k.bar_level + 5), (u8)(200 - k.bar_level), (u8)(k.bar_level + 1)};
        EXPECT_EQ(bar(0, 0), want);
        EXPECT_EQ(bar(0, 3), want);
        EXPECT_EQ(bar(0, 1), (std::vector<u8>{200, 200, 200}));  // vertices 1 and 2 keep the part's colours
        u32 icon = prim(TEKI_PRIM + 1);
        EXPECT_EQ(rd16(c, icon + 8) & 1, k.ailment >= 0 ? 1u : 0u);
        if (k.ailment >= 0) {
            EXPECT_EQ((s16)rd16(c, icon + 40), 110 + k.ailment);  // the texture table's entry 10 + a
            EXPECT_EQ(rd16(c, icon + 42), 16 * k.ailment);
            EXPECT_EQ(rd16(c, icon + 48), 14u);
        }
        EXPECT_EQ(calls_of(W.teki_kodo_jal).back().a[0], 1u);  // enemy index = unit - 6
        run_to_end();
    }
}

TEST_F(EnemyWindowTest, FadesInAndOutOverEightStepsAndReopensFromTheCurrentLevel) {
    simple_enemy(0, 40, 3, 2);
    call(c, 0, at(W.MakeTekiHenkanIdxTbl));
    open();
    std::vector<s32> alphas;
    auto run = [&](int n) {
        for (int i = 0; i < n; i++) {
            fsf.clear();
            frame();
            alphas.push_back(colours().empty() ? -1 : colours()[0][3]);
        }
    };
    run(9);
    EXPECT_EQ(alphas, (std::vector<s32>{31, 63, 95, 127, 159, 191, 223, 255, 255}));
    alphas.clear();
    close();
    run(3);
    EXPECT_EQ(alphas, (std::vector<s32>{223, 191, 159}));
    // Open while closing fades back in from level 5; the rows keep their
    // snapshot.
    wr8(c, GlbEnemySlotRec::at(0) + 8, 9);
    open();
    alphas.clear();
    run(4);
    EXPECT_EQ(alphas, (std::vector<s32>{191, 223, 255, 255}));
    EXPECT_TRUE(printed_text("2"));
    EXPECT_FALSE(printed_text("9"));

    close();
    alphas.clear();
    unlinked.clear();
    run(8);
    EXPECT_EQ(alphas, (std::vector<s32>{223, 191, 159, 127, 95, 63, 31, -1}));  // the eighth step ends it
    EXPECT_EQ(is_end(), 1);
    EXPECT_EQ(unlinked, (std::vector<s32>{1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046}));
    EXPECT_TRUE(linked_prims().empty());
    fsf.clear();
    frame();
    EXPECT_TRUE(fsf.empty());  // the task is gone

    // A Close before the first step ends the window at the next one.
    open();
    EXPECT_EQ(is_end(), 0);
    close();
    frame();
    EXPECT_EQ(is_end(), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(EnemyWindowTest, SuspendDimsOverFourStepsToBrightness128AndBack) {
    simple_enemy(3, 41);
    call(c, 0, at(W.MakeTekiHenkanIdxTbl));
    open();
    frame(8);
    std::vector<s32> greys;
    auto run = [&](int n) {
        for (int i = 0; i < n; i++) {
            fsf.clear();
            frame();
            greys.push_back(colours()[0][0]);
        }
    };
    call(c, 0, at(W.SNTEKIW_SuspendON));
    run(5);
    EXPECT_EQ(greys, (std::vector<s32>{223, 191, 159, 128, 128}));
    EXPECT_EQ(bar(0, 0)[0], (u8)(128 * 5 / 255));  // the bar takes the brightness too
    greys.clear();
    call(c, 0, at(W.SNTTEKIW_SuspendOFF));
    run(4);
    EXPECT_EQ(greys, (std::vector<s32>{159, 191, 223, 255}));
}

TEST_F(EnemyWindowTest, WithoutAWindowTheOperationsChangeNothing) {
    // What a zero handle's work word would point at.
    wr32(c, 4, PARTS);
    for (u32 i = 0; i < 16; i++) wr8(c, PARTS + i, 0xAA);
    call(c, 0, at(W.SNTTEKIW_Init));
    call(c, 0, at(W.SNTEKIW_SuspendON));
    call(c, 0, at(W.SNTTEKIW_SuspendOFF));
    close();
    EXPECT_EQ(is_end(), 1);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(rd8(c, PARTS + i), 0xAA) << i;
    EXPECT_EQ(rd32(c, 4), PARTS);
}

// The frame is set up with all ten parts and drawn with two parts a row.
TEST_F(EnemyWindowTest, TheFrameIsSetUpWithTenPartsAndDrawnWithTwoARow) {
    simple_enemy(0, 42);
    simple_enemy(3, 43);
    call(c, 0, at(W.MakeTekiHenkanIdxTbl));
    record_frames();
    open();
    const s64 kinds = w(W.tekiw_kinds), uv = w(W.tekiw_uv), g4 = w(W.tekiw_g4), ft4 = w(W.tekiw_ft4);
    EXPECT_EQ(inits, (std::vector<std::vector<s64>>{{3, 1037, 191, 102, 10, kinds, uv, 0, g4, ft4, 0}}));
    frame();
    EXPECT_EQ(draws,
              (std::vector<std::vector<s64>>{{1037, 4, 311, 55, 191, 102, 255, 31, 128, 0, g4, ft4, 0, uv, kinds}}));
}

TEST_F(EnemyWindowTest, StepCountIsUnsignedForwardAndSignedWhenTheCountIsBehind) {
    struct Case {
        u32 count, stamp, interval;
        s32 steps;
    } cases[] = {{1005, 1000, 2, 2}, {1000, 1000, 1, 0}, {999, 1000, 2, 0}, {990, 1000, 3, -3}, {5, 0xFFFFFFFE, 1, 7}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        wr32(c, PARTS + 56, k.stamp);
        SYS_VsyncCnt.set(c, k.count);
        SYS_VsyncVal.set(c, k.interval);
        EXPECT_EQ(call<s32>(c, 0, at(W.SNTTEKIW_GetStepNum), PARTS), k.steps);
    }
}
}  // namespace

namespace {
// Vsyncs short of a whole frame interval carry into the next frame.
TEST_F(EnemyWindowTest, TheRemainderOfAnIntervalCarriesIntoTheNextFrame) {
    simple_enemy(0, 40);
    call(c, 0, at(W.MakeTekiHenkanIdxTbl));
    SYS_VsyncVal.set(c, 2);
    open();
    std::vector<s32> alphas;
    for (u32 vsyncs : {3u, 3u, 1u, 1u}) {
        fsf.clear();
        SYS_VsyncCnt.set(c, SYS_VsyncCnt.get(c) + vsyncs);
        call(c, 0, SYS_TaskExec);
        alphas.push_back(colours()[0][3]);
    }
    EXPECT_EQ(alphas, (std::vector<s32>{31, 95, 95, 127}));
}
}  // namespace
