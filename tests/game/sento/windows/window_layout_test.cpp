// The battle windows' layouts: in the real battle and battle-test images no
// row of theirs has an offset, so a body reading one stops naming its
// layout and row; on the fixture the rows lie inside the image, the call
// words reach their fakes and the text calls are recorded as printed. The
// battle and battle-test images register every body over their own
// layouts, and one body run in two images keeps each image's window.
#include <gtest/gtest.h>

#include <set>

#include "game/sento/windows/status_window.h"
#include "support/game/sento/windows/battle_win_fixture.h"

namespace {
class WindowLayoutTest : public BattleWinFixture {};

// The battle-test image's copy on the fixture: the fixture's rows at another
// base, carrying the window toolkit over a layout of its own and the status
// window's bodies over the copy of the battle windows' layout.
WinLayout stest_win{{"stest", nullptr}, WinFixture::offsets()};
BattleWinLayout stest_copy{{"stest", nullptr}, WinFixture::offsets(), BattleWinFixture::infow_offsets(),
                           BattleWinFixture::bwin_offsets()};
constexpr u32 STEST_BASE = 0xA00000;

class WindowCopiesTest : public BattleWinFixture {
protected:
    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        std::vector<FuncTabEntry> t = dll_layout_entries(win_funcs<stest_win>);
        std::vector<FuncTabEntry> s = dll_layout_entries(status_window_funcs<stest_copy>);
        t.insert(t.end(), s.begin(), s.end());
        FakeModule& m = fake_module("stest", IMAGE, t);
        stest_win.base = &m.base;
        stest_copy.base = &m.base;
        load_module(m, STEST_BASE);
        fill_image(STEST_BASE);
        // Each image's status tables: the part UV entries' u tell them apart.
        for (u32 base : {BASE, STEST_BASE}) {
            u16 u0 = base == BASE ? 100 : 200;
            for (u32 k = 0; k < 6; k++) {
                u32 p = base + W.SNTSTW_PartTbl.off + 16 * k;
                put(p, {9, 9, 9, 9});
                wr16(c, p + 4, (u16)k), wr16(c, p + 6, (u16)(10 * k)), wr16(c, p + 8, (u16)k);
                wr8(c, p + 10, (u8)(2 + k));
                wr16(c, p + 12, 0x0801);
                wr8(c, p + 14, 4), wr8(c, p + 15, 5);
                u32 uv = base + W.SNTSTW_PartUVTbl.off + 10 * k;
                wr16(c, uv, 1), wr16(c, uv + 2, (u16)(u0 + k)), wr16(c, uv + 6, 8), wr16(c, uv + 8, 8);
            }
        }
        party({0, 1, 2});
        for (u32 q : {VREK_IJYO, VREK_CHK, VREK_TOKUSHU}) fake(q, [](EeCtx* c) { ret(c, 0); }, "unit query");
    }
    // A status window function of the battle image (0) or the copy (1).
    s32 stw(int image, const Off& fn) { return call<s32>(c, 0, (image ? STEST_BASE : BASE) + fn.off); }
    u32 handle(int image) { return rd32(c, (image ? STEST_BASE : BASE) + W.SNTSTW_TaskHandle.off); }
    u16 part_u(s32 k) { return rd16(c, prim(sntstw::FIRST_PRIM + k) + 42); }
};

// The rows of one rows record inside a layout object, by address.
template <class Rows>
std::vector<const Off*> rows_of(const Rows& r) {
    std::vector<const Off*> out;
    for (const Off* o = (const Off*)&r; o < (const Off*)(&r + 1); o++) out.push_back(o);
    return out;
}

TEST_F(WindowLayoutTest, RealImagesKnowNoRowOfTheWindows) {
    for (const BattleWinLayout* L : std::initializer_list<const BattleWinLayout*>{&sento_bwin, &stest_bwin}) {
        EXPECT_FALSE(L->SNTCMD_Open.known());
        EXPECT_FALSE(L->SELLIST_TaskTbl.known());
        EXPECT_FALSE(L->INFOW_Open.known());
    }
    for (const InfoWinLayout* L : std::initializer_list<const InfoWinLayout*>{&sento_infow, &sub_infow, &title_infow, &stest_infow})
        EXPECT_FALSE(L->INFOW_Task.known());
}

TEST_F(WindowLayoutTest, FixtureRowsCallWordsAndTextRecorders) {
    EXPECT_LT(W.SNTSTW_Draw.off, DATA_ROWS);
    EXPECT_GE(W.teki_kodo_jal.off, DATA_ROWS);
    EXPECT_LT(I(0).INFOW_DrawDataUnlink.off, DATA_ROWS);
    EXPECT_EQ(I(0).INFOW_Open.off, I(1).INFOW_Open.off);
    EXPECT_EQ(call<s32>(c, 0, L().call_target(c, W.max_hp_jal), 7u), 1000);
    answer_value(W.max_hp_jal, 77);
    EXPECT_EQ(call<s32>(c, 0, L().call_target(c, W.max_hp_jal), 7u), 77);
    ASSERT_EQ(calls_of(W.max_hp_jal).size(), 2u);
    EXPECT_EQ(calls_of(W.max_hp_jal)[1].a[0], 7u);

    put_text(PARTS, "%s/%3d%%");
    put_text(PARTS + 0x40, "a%d");
    call(c, 0, addr_of::FSF_Print, PARTS, PARTS + 0x40, 5u);
    ASSERT_EQ(printed().size(), 1u);
    EXPECT_EQ(printed()[0], "a%d/  5%");
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_ChangeCamera, 3u), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::FSF_ChangeCamera, 0u), 3);
}

TEST_F(WindowLayoutTest, TheLandedTaskPassRunsATaskUntilItIsDeleted) {
    u32 before = (u32)SYS_VsyncCnt.get(c);
    fake(0xF7000, {}, "task");
    u32 rec = call<u32>(c, 0, addr_of::SYS_RgstTask, 0xF7000u, 324u, 254u);
    EXPECT_NE(bwin::task_work(c, rec), 0u);
    frame(3);
    ASSERT_EQ(calls_to(0xF7000).size(), 3u);
    EXPECT_EQ(calls_to(0xF7000)[0].a[0], rec);
    call(c, 0, addr_of::SYS_DelTask, rec);
    frame();
    EXPECT_EQ(calls_to(0xF7000).size(), 3u);
    EXPECT_EQ((u32)SYS_VsyncCnt.get(c), before + 4);
    EXPECT_TRUE(linked_prims().empty());
}
// Both images register every battle window function over their own layout,
// and every image carrying the information window its functions over its
// own.
TEST_F(WindowLayoutTest, EveryImageRegistersEveryWindowFunctionOverItsOwnLayout) {
    struct Image {
        const FuncRegistry* reg;
        std::vector<const Off*> rows;
    };
    std::vector<Image> images = {
        {&sento_registry, rows_of<BattleWinFuncRows>(sento_bwin)},
        {&stest_registry, rows_of<BattleWinFuncRows>(stest_bwin)},
        {&sento_registry, rows_of<InfoWinFuncRows>(sento_infow)},
        {&sub_registry, rows_of<InfoWinFuncRows>(sub_infow)},
        {&title_registry, rows_of<InfoWinFuncRows>(title_infow)},
        {&stest_registry, rows_of<InfoWinFuncRows>(stest_infow)},
    };
    for (const Image& im : images) {
        std::vector<const Off*> got = dll_registry_rows(im.reg);
        std::set<const Off*> registered(got.begin(), got.end());
        for (const Off* r : im.rows) EXPECT_TRUE(registered.count(r)) << r->name << " is not registered over its image's layout";
    }
}

TEST_F(WindowCopiesTest, TheStatusWindowOfTwoImagesKeepsItsOwnHandleAndWork) {
    ASSERT_NE(stest_copy.at(c, stest_copy.SNTSTW_Open), at(W.SNTSTW_Open));
    stw(0, W.SNTSTW_Open);
    frame();
    EXPECT_EQ(part_u(3), 103);
    EXPECT_EQ(handle(1), 0u);
    EXPECT_EQ(stw(1, W.SNTSTW_IsEnd), 1);

    stw(1, W.SNTSTW_Open);
    u32 a = handle(0), b = handle(1);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_NE(bwin::task_work(c, a), bwin::task_work(c, b));
    // The copy's first task run sets up the prims from its own tables.
    frame();
    EXPECT_EQ(part_u(3), 203);

    // Closing one image's window leaves the other's.
    stw(0, W.SNTSTW_Close);
    frame();
    EXPECT_EQ(stw(0, W.SNTSTW_IsEnd), 1);
    EXPECT_EQ(stw(1, W.SNTSTW_IsEnd), 0);
    EXPECT_EQ(handle(1), b);
    EXPECT_EQ(sntstw::Work::state.get(c, bwin::task_work(c, b)), sntstw::ST_SHOWN);
    stw(1, W.SNTSTW_Close);
    frame();
    EXPECT_EQ(stw(1, W.SNTSTW_IsEnd), 1);
    EXPECT_EQ(handle(0), 0u);
}

// In the real images no row of the windows has an offset: a body stops
// naming its layout and the row it read.
using WindowLayoutDeathTest = WindowLayoutTest;
TEST_F(WindowLayoutDeathTest, ABodyReadingAnUnknownRowStopsNamingItsLayoutAndRow) {
    EXPECT_DEATH(SNTSTW_Open_body(c, stest_bwin), "the stest layout lacks the offset of SNTSTW_Open");
    EXPECT_DEATH(SNTSTW_IsEnd_body(c, sento_bwin), "the sento layout lacks the offset of SNTSTW_TaskHandle");
    EXPECT_DEATH(SNTCMD_IsEnd_body(c, stest_bwin), "the stest layout lacks the offset of SNTCMD_TaskHandle");
    EXPECT_DEATH(INFOW_IsEnd_body(c, stest_infow), "the stest layout lacks the offset of INFOW_TaskHandle");
}
}  // namespace
