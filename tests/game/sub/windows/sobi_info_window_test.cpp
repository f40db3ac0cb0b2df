// The equipment information window on the flow fixture: its task's life, the
// rows of a character's unit (order, icons, colours, the attack value's
// limits and placeholders), the row cursor, the fade, a stock unit's rows
// from its parts, and record numbers that name no record.
#include <gtest/gtest.h>

#include "game/common/window_kit/win_common.h"
#include "support/game/sub/sub_win_fixture.h"

namespace {

using PR = ::B3D2DPrim;
using SW = SobiInfoWinWork;

class SobiInfoWindowTest : public SubWinFixture {
protected:
    static constexpr u32 CHARA = 2;
    static constexpr s16 TEX = 1000;  // the icon index i shows texture slot TEX + i
    s32 knuckle_check = 618;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        // Parts: a flat part, a gradient part, six textured icons, the
        // gradient cursor (the gradient table's second record).
        put(s(S.sobi_info_kinds), {0, 1, 2, 2, 2, 2, 2, 2, 1});
        for (u32 i = 0; i < 2; i++) {
            u32 g = s(S.sobi_info_g4) + WING4Part::SIZE * i;
            for (u32 k = 0; k < 16; k++) wr8(c, g + k, 255);
            wr16(c, g + 20, 200), wr16(c, g + 22, 20);
        }
        for (u32 i = 0; i < 6; i++) wr16(c, s(S.sobi_info_ft4) + WINFT4Part::SIZE * i + 8, (u16)(31 + 24 * i));
        put(s(S.sobi_info_builtin_icons), {40, 0, 41, 0, 42, 0});
        for (u32 i = 0; i < 64; i++) {
            wr32(c, s(S.sobi_info_icons) + 4 * i, i);
            wr16(c, s(S.sobi_info_tex_slots) + 4 * i, (u16)(TEX + i));
        }
        put_text(s(S.sobi_info_heading0), "NAME");
        put_text(s(S.sobi_info_heading1), "ATK");
        put_text(s(S.sobi_info_heading2), "FIG");
        put_text(s(S.sobi_info_row_fmt), "<%s>");
        put_text(s(S.sobi_info_no_name), "-name");
        put_text(s(S.sobi_info_no_value), "-v");
        put_text(s(S.sobi_info_no_figure), "-f");
        answer(S.ComonNaibu_NackleSobiChk, 1, [this](EeCtx* c) { ret(c, knuckle_check); });
        u32 v = GlbVrekRec::at(CHARA);
        for (u32 e = 0; e < 6; e++) entry(v, e, 0xFFFF, 0xFFFF);
        for (u32 p = 0; p < 10; p++) GlbVrekRec::parts.set(c, v, p, 0xFFFF);
    }
    // An equipment piece: item `item` on record `rec`.
    void piece(u16 item, u32 rec, const std::string& name, u8 icon, s16 power, u8 category, u8 kind, u8 figure) {
        u32 it = GlbItemRec::at(item);
        put_text(it, name);
        GlbItemRec::iconKind.set(c, it, icon);
        GlbItemRec::itemClass.set(c, it, 1);
        GlbItemRec::index.set(c, it, (u16)rec);
        u32 eq = GlbEquipRec::at(rec);
        GlbEquipRec::chargeNeed.set(c, eq, figure);
        GlbEquipRec::power.set(c, eq, power);
        GlbEquipRec::mountKind.set(c, eq, category);
        GlbEquipRec::category.set(c, eq, kind);
    }
    // A unit part: item `item` on parts record `rec` with its built-in piece.
    void part(u16 item, u32 rec, u16 built_in, u32 flags = 0) {
        u32 it = GlbItemRec::at(item);
        GlbItemRec::itemClass.set(c, it, 2);
        GlbItemRec::index.set(c, it, (u16)rec);
        GlbPartsRec::equipItem.set(c, GlbPartsRec::at(rec), built_in);
        GlbPartsRec::abilities.set(c, GlbPartsRec::at(rec), flags);
    }
    void entry(u32 vrek, u32 e, u16 pos, u16 item) {
        wr16(c, vrek + 34 + 4 * e, pos);
        wr16(c, vrek + 36 + 4 * e, item);
    }
    void mount(u32 e, u16 pos, u16 item) { entry(GlbVrekRec::at(CHARA), e, pos, item); }
    void unit_values(s16 melee, s16 shooting) {
        GlbVrekRec::melee.set(c, GlbVrekRec::at(CHARA), melee);
        GlbVrekRec::shooting.set(c, GlbVrekRec::at(CHARA), shooting);
    }

    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.sobi_info_task)) + 4); }
    void open(s32 unit) {
        op(S.SUBGAMEN_SobiInfoWinInit);
        op(S.SUBGAMEN_SobiInfoWinOpen, unit);
    }
    // One frame's texts: those printed, from a clean record.
    std::vector<std::string> frame_texts() {
        fsf.clear();
        frame();
        return printed();
    }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    s16 texture(s32 n) { return PR::texture.get(c, prim(n)); }
    std::vector<std::vector<s32>> colours() const {
        std::vector<std::vector<s32>> out;
        for (const FsfCall& k : fsf_calls("FSF_SetFontColor")) out.push_back(k.a);
        return out;
    }
};

const std::vector<std::string> HEADINGS = {"NAME", "ATK", "FIG"};
std::vector<std::string> with_headings(std::vector<std::string> rows) {
    std::vector<std::string> out = HEADINGS;
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

TEST_F(SobiInfoWindowTest, OpenBuildsInItsFirstFrameAndCloseEndsItInTheNext) {
    open(CHARA);
    EXPECT_EQ(SW::state.get(c, work()), 0);
    EXPECT_EQ(SW::cursor.get(c, work()), 255);
    EXPECT_EQ(SW::fade.get(c, work()), 4);
    EXPECT_EQ(SW::layer.get(c, work()), 3);
    u32 task = ld<u32>(c, s(S.sobi_info_task));
    frame();
    std::vector<s32> l = linked_prims();
    ASSERT_EQ(l.size(), 14u);
    EXPECT_EQ(l.front(), 729);
    EXPECT_EQ(l.back(), 742);
    EXPECT_EQ(SW::state.get(c, work()), 2);
    // Open again keeps the task and the unit; a Close before the next frame
    // is undone by an Open.
    op(S.SUBGAMEN_SobiInfoWinSetCursor, 1u);
    op(S.SUBGAMEN_SobiInfoWinClose);
    op(S.SUBGAMEN_SobiInfoWinOpen, 7);
    EXPECT_EQ(ld<u32>(c, s(S.sobi_info_task)), task);
    EXPECT_EQ(SW::state.get(c, work()), 2);
    EXPECT_EQ(SW::unit.get(c, work()), (s32)CHARA);
    EXPECT_EQ(SW::cursor.get(c, work()), 1);
    frame();
    op(S.SUBGAMEN_SobiInfoWinClose);
    EXPECT_EQ(op(S.SUBGAMEN_SobiInfoWinIsEnd), 0);
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_SobiInfoWinIsEnd), 1);
    EXPECT_TRUE(linked_prims().empty());
}

TEST_F(SobiInfoWindowTest, AResetBeforeTheFirstFrameReleasesNoPrims) {
    open(CHARA);
    unlinked.clear();
    op(S.SUBGAMEN_SobiInfoWinReset);
    EXPECT_TRUE(unlinked.empty());
    EXPECT_EQ(op(S.SUBGAMEN_SobiInfoWinIsEnd), 1);
    op(S.SUBGAMEN_SobiInfoWinReset);  // no window: nothing
}

TEST_F(SobiInfoWindowTest, TheAttackValueIsLimitedAndItsPlaceholdersStandForZero) {
    const struct {
        const char* what;
        s16 power;
        u8 kind;
        s16 melee, shooting;
        u8 figure;
        std::vector<std::string> row;
    } cases[] = {
        {"held to 9999", 9000, 2, 3500, 0, 3, {"<P>", "9999", "3"}},
        {"below zero prints 0", -10, 10, 0, 4, 0, {"<P>", "0", "-f"}},
        {"zero is a placeholder", 0, 2, 0, 0, 1, {"<P>", "-v", "1"}},
        {"bit 15 leaves the power", 500, 2, (s16)0x8064, 0, 1, {"<P>", "500", "1"}},
        {"no parameter", 500, 28, 100, 100, 1, {"<P>", "500", "1"}},
        {"kind 35 by melee", 500, 35, 100, 7, 1, {"<P>", "600", "1"}},
        {"kind 31 by shooting", 500, 31, 100, 50, 1, {"<P>", "550", "1"}},
        {"kind 0 by melee", 500, 0, 20, 50, 1, {"<P>", "520", "1"}},
    };
    open(CHARA);
    frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        piece(300, 10, "P", 3, k.power, 0, k.kind, k.figure);
        mount(0, 0, 300);
        unit_values(k.melee, k.shooting);
        EXPECT_EQ(frame_texts(), with_headings(k.row));
    }
    // The attack value lies right-aligned in its region at x 194, the figure at 226.
    std::vector<FsfCall> regions = fsf_calls("FSF_SetRegion");
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0].a, (std::vector<s32>{194, 28, 1}));
    EXPECT_EQ(regions[1].a, (std::vector<s32>{0, 0, 0}));
    EXPECT_EQ(regions[2].a, (std::vector<s32>{226, 14, 1}));
}

TEST_F(SobiInfoWindowTest, RowsFollowTheMountedEntriesAndHideTheIconsLeft) {
    piece(300, 10, "A", 3, 10, 0, 2, 1);
    piece(301, 11, "B", 4, 10, 0, 2, 1);
    piece(302, 12, "C", 5, 10, 0, 2, 1);
    mount(0, 0xFFFF, 300);  // not mounted: no row
    mount(1, 2, 301);
    mount(3, 1, 302);
    open(CHARA);
    frame();
    EXPECT_EQ(frame_texts(), with_headings({"<B>", "10", "1", "<C>", "10", "1"}));
    std::vector<FsfCall> focus = fsf_calls("FSF_MoveFocus");
    ASSERT_GE(focus.size(), 5u);
    EXPECT_EQ(focus[3].f, (std::vector<float>{26.0f, 31.0f}));
    EXPECT_EQ(texture(736), TEX + 12 + 4);
    EXPECT_EQ(texture(737), TEX + 12 + 5);
    EXPECT_TRUE(shown(736));
    EXPECT_TRUE(shown(737));
    for (s32 n = 738; n <= 741; n++) EXPECT_FALSE(shown(n)) << n;
    // The unmounted entry set its colour all the same: a colour before each
    // of the three entries with an item, after the window's own.
    EXPECT_EQ(colours().size(), 4u);
}

TEST_F(SobiInfoWindowTest, PositionFiveRowsTakeTheBuiltInIconsOnce) {
    // The same piece is the built-in of the parts in slots 3 and 4: the first
    // row takes slot 3's icon, the second slot 4's, a third matches none.
    piece(310, 20, "X", 6, 10, 5, 30, 1);
    part(200, 5, 310);
    part(201, 6, 310);
    u32 v = GlbVrekRec::at(CHARA);
    GlbVrekRec::parts.set(c, v, 3, 200);
    GlbVrekRec::parts.set(c, v, 4, 201);
    mount(0, 5, 310);
    mount(1, 5, 310);
    mount(2, 5, 310);
    open(CHARA);
    frame();
    PR::texture.set(c, prim(738), 77);
    frame();
    EXPECT_EQ(texture(736), TEX + 40);
    EXPECT_EQ(texture(737), TEX + 41);
    EXPECT_EQ(texture(738), 77);
}

TEST_F(SobiInfoWindowTest, ColoursByCategoryAndAnUnavailableKnuckle) {
    const struct {
        const char* what;
        u16 item;
        u8 category;
        s32 check;
        std::vector<s32> colour;
        std::vector<std::string> row;
    } cases[] = {
        {"built-in category", 300, 5, 618, {107, 202, 242, 255}, {"<P>", "10", "1"}},
        {"item 608", 608, 0, 618, {107, 202, 242, 255}, {"<P>", "10", "1"}},
        {"knuckle unavailable", 612, 0, -1, {233, 28, 36, 255}, {"-name", "-v", "-f"}},
        {"knuckle available", 612, 0, 618, {255, 255, 255, 255}, {"<P>", "10", "1"}},
        {"knuckle of the built-in category", 612, 5, -1, {107, 202, 242, 255}, {"<P>", "10", "1"}},
    };
    open(CHARA);
    frame();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (u32 e = 0; e < 6; e++) mount(e, 0xFFFF, 0xFFFF);
        piece(k.item, 10, "P", 3, 10, k.category, 40, 1);
        mount(0, 0, k.item);
        knuckle_check = k.check;
        EXPECT_EQ(frame_texts(), with_headings(k.row));
        ASSERT_EQ(colours().size(), 2u);
        EXPECT_EQ(colours()[1], k.colour);
    }
}

TEST_F(SobiInfoWindowTest, SuspendFadesTextsAndFrameInFourFrames) {
    piece(300, 10, "P", 3, 10, 5, 2, 1);
    mount(0, 0, 300);
    open(CHARA);
    frame();
    op(S.SUBGAMEN_SobiInfoWinSuspendON);
    std::vector<s32> seen;
    auto brightness = [&] {
        frame_texts();
        seen.push_back(colours().at(0).at(0));
    };
    for (int i = 0; i < 5; i++) brightness();
    op(S.SUBGAMEN_SobiInfoWinSuspendOFF);
    for (int i = 0; i < 4; i++) brightness();
    EXPECT_EQ(seen, (std::vector<s32>{223, 191, 159, 128, 128, 159, 191, 223, 255}));
    // The built-in colour follows the brightness: 107 x 128 / 255.
    op(S.SUBGAMEN_SobiInfoWinSuspendON);
    for (int i = 0; i < 4; i++) frame_texts();
    EXPECT_EQ(colours().at(1), (std::vector<s32>{53, 101, 121, 255}));
    op(S.SUBGAMEN_SobiInfoWinSuspendOFF);
    op(S.SUBGAMEN_SobiInfoWinSuspendON);
    frame_texts();
    EXPECT_EQ(colours().at(0).at(0), 128);  // on and off in one frame change nothing
}

TEST_F(SobiInfoWindowTest, TheCursorIsDrawnOnItsRowUntilHidden) {
    open(CHARA);
    frame();
    EXPECT_FALSE(shown(742));
    op(S.SUBGAMEN_SobiInfoWinSetCursor, 4u);  // beyond the rows shown: drawn all the same
    frame();
    EXPECT_TRUE(shown(742));
    float top = py(742, 0);
    op(S.SUBGAMEN_SobiInfoWinSetCursor, 3u);
    frame();
    EXPECT_FLOAT_EQ(top - py(742, 0), 24.0f);
    op(S.SUBGAMEN_SobiInfoWinSetCursor, 255u);
    frame();
    EXPECT_FALSE(shown(742));
    // A stock unit keeps the cursor it had; SetCursor changes nothing then.
    op(S.SUBGAMEN_SobiInfoWinSetCursor, 2u);
    op(S.SUBGAMEN_SobiInfoWinChangeChara, -1);
    op(S.SUBGAMEN_SobiInfoWinSetCursor, 5u);
    EXPECT_EQ(SW::cursor.get(c, work()), 2);
    frame();
    EXPECT_TRUE(shown(742));
}

TEST_F(SobiInfoWindowTest, AStockUnitsKnuckleRowAndBuiltInRows) {
    // Stock unit 1 (unit -2): melee 40, shooting 5.
    u32 k = GlbStockVrekRec::at(1);
    GlbStockVrekRec::melee.set(c, k, 40);
    GlbStockVrekRec::shooting.set(c, k, 5);
    for (u32 p = 0; p < 10; p++) GlbStockVrekRec::parts.set(c, k, p, 0xFFFF);
    piece(609, 30, "K0", 7, 100, 0, 1, 0);
    piece(610, 31, "K1", 9, 200, 0, 20, 0);  // its kind does not matter: melee all the same
    piece(320, 40, "Fist", 8, 300, 5, 2, 2);   // a melee built-in
    piece(321, 41, "Gun", 8, 50, 5, 12, 3);
    piece(322, 42, "Core", 8, 70, 5, 2, 4);
    const struct {
        const char* what;
        u16 arm_part;
        u16 arm_built_in;
        u32 flags;
        std::vector<std::string> rows;
        std::vector<s32> first_colour;
    } cases[] = {
        {"no arm part", 0xFFFF, 0xFFFF, 0, {"<Core>", "110", "4"}, {107, 202, 242, 255}},
        {"arm part 117 without a built-in", 117, 0xFFFF, 0, {"<K1>", "240", "0", "<Core>", "110", "4"},
         {255, 255, 255, 255}},
        {"another arm part", 130, 0xFFFF, 0, {"<K0>", "140", "0", "<Core>", "110", "4"}, {255, 255, 255, 255}},
        {"no knuckle by the part's flag", 117, 0xFFFF, 0x40000000, {"-name", "-v", "-f", "<Core>", "110", "4"},
         {233, 28, 36, 255}},
        {"a melee built-in takes its place", 117, 320, 0, {"<Fist>", "340", "2", "<Core>", "110", "4"},
         {107, 202, 242, 255}},
        {"a shooting built-in beside it", 117, 321, 0, {"<K1>", "240", "0", "<Gun>", "55", "3", "<Core>", "110", "4"},
         {255, 255, 255, 255}},
    };
    part(150, 50, 322);  // the body, slot 0
    GlbStockVrekRec::parts.set(c, k, 0, 150);
    open(-2);
    frame();
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        if (x.arm_part != 0xFFFF) part(x.arm_part, 51, x.arm_built_in, x.flags);
        GlbStockVrekRec::parts.set(c, k, 3, x.arm_part);
        EXPECT_EQ(frame_texts(), with_headings(x.rows));
        EXPECT_EQ(colours().at(1), x.first_colour);
    }
    // The knuckle row's icon is item 609's; a melee built-in in slot 3 is at
    // position 0 with its own icon; the body's is the third built-in icon.
    part(117, 51, 0xFFFF);
    GlbStockVrekRec::parts.set(c, k, 3, 117);
    frame();
    EXPECT_EQ(texture(736), TEX + 12 + 7);
    EXPECT_EQ(texture(737), TEX + 42);
    part(117, 51, 320);
    frame();
    EXPECT_EQ(texture(736), TEX + 12 + 8);
    for (s32 n = 738; n <= 741; n++) EXPECT_FALSE(shown(n)) << n;
}

TEST_F(SobiInfoWindowTest, RecordNumbersPastTheirTablesShowNothing) {
    // An item past the item table, a piece past the equipment table, a part
    // past the parts table: no row and nothing printed for them.
    piece(300, 10, "P", 3, 10, 0, 2, 1);
    piece(301, 440, "Q", 3, 10, 0, 2, 1);
    u32 it = GlbItemRec::at(202);
    GlbItemRec::index.set(c, it, 412);
    u32 v = GlbVrekRec::at(CHARA);
    GlbVrekRec::parts.set(c, v, 3, 202);
    GlbVrekRec::parts.set(c, v, 4, 983);
    mount(0, 1, 983);
    mount(1, 1, 301);
    mount(2, 5, 300);
    open(CHARA);
    frame();
    EXPECT_EQ(frame_texts(), with_headings({"<P>", "10", "1"}));
    op(S.SUBGAMEN_SobiInfoWinChangeChara, 11);
    EXPECT_EQ(frame_texts(), HEADINGS);
    op(S.SUBGAMEN_SobiInfoWinChangeChara, -46);  // stock unit 45
    EXPECT_EQ(frame_texts(), HEADINGS);
    for (s32 n = 736; n <= 741; n++) EXPECT_FALSE(shown(n)) << n;
}

}  // namespace
