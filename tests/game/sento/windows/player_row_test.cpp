// The player information row on the battle window fixture: the two lines'
// texts, positions and regions, the HP colours, the colour it leaves for a
// next row, the mark lists, and a slot with no member.
#include <gtest/gtest.h>

#include "tests/game/sento/windows/overview_fixture.h"

namespace {

// Drives the row drawer at a chosen unit and origin, with the party lookups and status queries
// replaced by fakes, and checks the text calls it makes. Setup gives four members distinct names
// and fixed numbers, while HP and the mark lists are fixture fields that a test changes before it
// draws. Drawing appends to the shared call log, which the helpers turn into readable lines or a
// list of colours, so a test that draws repeatedly must clear the log or count across rows.
class PlayerRowTest : public OverviewFixture {
protected:
    // -1 marks an unused entry, so by default a row has no marks to print.
    std::vector<s8> chara_marks{-1, -1, -1, -1}, vrek_marks{-1, -1, -1, -1, -1, -1};
    s32 hp = 500, max_hp = 900;

    void SetUp() override {
        OverviewFixture::SetUp();
        // A fatal assertion in the base setup only returns from that function, so it has to be
        // checked for here.
        if (HasFatalFailure()) return;
        party({0, 1, 2, 3});
        for (u32 m = 0; m < 4; m++) {
            member(m, (u8)(10 + m), 0, 0, 0);
            pilot_name(10 + m, "pilot" + std::to_string(m));
            vrek_name(10 + m, "vrek" + std::to_string(m));
        }
        // The lambda reads the fields when the row asks, so HP set after setup still takes effect.
        // Current HP goes in the first word and the maximum in the next.
        answer(W.vrek_param_jal, [this](EeCtx* c) {
            st<s32>(c, arg(c, 1), hp);
            st<s32>(c, arg(c, 1) + 4, max_hp);
        });
        fake(MIKATA, [](EeCtx* c) {
            u32 unit = arg(c, 0), out = arg(c, 1);
            // Character numbers are 10 above member numbers, so a lookup given the wrong kind of
            // number shows up: unit 1 gives member 1, character 11.
            u32 m = GlbBattleSlot.get(c, unit), ch = 10 + m;
            st<u32>(c, out, GlbPartyMemberRec::at(m));
            st<u32>(c, out + 4, GlbPilotRec::at(ch));
            st<u32>(c, out + 8, GlbVrekRec::at(ch));
        }, "RpgNaibu_GetMikataData");
        answer_value(W.now_tp_jal, 45);
        answer_value(W.max_tp_jal, 60);
        answer_value(W.now_charge_jal, 7);
        fake(at(W.get_chara_status), [this](EeCtx* c) {
            for (u32 i = 0; i < 4; i++) st<s8>(c, arg(c, 1) + i, chara_marks[i]);
        }, "WINCMN_GetCharaStatus");
        fake(at(W.get_vrek_status), [this](EeCtx* c) {
            for (u32 i = 0; i < 6; i++) st<s8>(c, arg(c, 1) + i, vrek_marks[i]);
        }, "WINCMN_GetVREKStatus");
    }
    // Floats and integers travel in separate registers, so the origin goes in f12 and f13 and the
    // unit in a0.
    void row(u32 unit, float x, float y) {
        c->f[12] = x;
        c->f[13] = y;
        c->r[R_A0].d[0] = unit;
        call(c, 0, at(W.SNTALLW_DrawFontPlayerInfo));
    }
    // The calls as "name a0,a1,.. f12,f13 text" lines.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const FsfCall& k : fsf) {
            // Drops the four characters of the "FSF_" prefix.
            std::string s = k.fn.substr(4);
            for (s32 v : k.a) s += " " + std::to_string(v);
            for (float v : k.f) s += " " + std::to_string((int)v);
            if (!k.text.empty()) s += " '" + k.text + "'";
            out.push_back(s);
        }
        return out;
    }
    std::vector<std::vector<s32>> colours() {
        std::vector<std::vector<s32>> out;
        for (const FsfCall& k : fsf_calls("FSF_SetFontColor")) out.push_back(k.a);
        return out;
    }
};

TEST_F(PlayerRowTest, TheTwoLinesInOrder) {
    // The -1 in third place ends the list, so m2 and m0 print and the 5 after it does not.
    chara_marks = {2, 0, -1, 5};
    vrek_marks = {3, 1, 4, 6, 9, 8};  // full: no -1 ends it
    row(1, 2.0f, 58.0f);
    // With the origin at (2, 58) the lines sit at y 60 and 80. Numbers are right-aligned at 8 per
    // digit: in the region at 147, 500 starts at 149 and 45 at 157.
    std::vector<std::string> want = {
        "SetFont 1",
        "MoveFocus 1 3 60", "Print '<vrek1>'",
        "MoveFocus 1 3 80", "Print '<pilot1>'",
        "SetFontColor 255 255 255 255",
        "MoveFocus 1 127 60", "Print 'HP'",
        "SetRegion 147 32 1", "MoveFocus 1 149 60", "PrintNum 500 16384 '500'", "SetRegion 0 0 0",
        "MoveFocus 1 186 60", "Print '/'",
        "SetRegion 198 32 1", "MoveFocus 1 200 60", "PrintNum 900 16384 '900'", "SetRegion 0 0 0",
        "SetFontColor 255 255 255 255",
        "MoveFocus 1 127 80", "Print 'TP'",
        "SetRegion 147 32 1", "MoveFocus 1 157 80", "PrintNum 45 16384 '45'", "SetRegion 0 0 0",
        "MoveFocus 1 186 80", "Print '/'",
        "SetRegion 198 32 1", "MoveFocus 1 208 80", "PrintNum 60 16384 '60'", "SetRegion 0 0 0",
        "MoveFocus 1 468 60", "Print 'CG'",
        "SetRegion 466 16 1", "MoveFocus 1 468 80", "PrintNum 7 16384 '7'", "SetRegion 0 0 0",
        "MoveFocus 1 240 80", "Print 'p:m2'", "Print 'p:m0'",
        "MoveFocus 1 240 60", "Print 'v:m3'", "Print 'v:m1'", "Print 'v:m4'", "Print 'v:m6'", "Print 'v:m9'",
        "Print 'v:m8'",
    };
    EXPECT_EQ(lines(), want);
    ASSERT_EQ(calls_of(W.vrek_param_jal).size(), 1u);
    EXPECT_EQ(calls_of(W.vrek_param_jal)[0].a[0], 11u);  // the member's character
    EXPECT_EQ(calls_of(W.vrek_param_jal)[0].a[2], 0u);
    EXPECT_EQ(calls_of(W.now_tp_jal)[0].a[0], 1u);
}

TEST_F(PlayerRowTest, HpColours) {
    struct Case {
        s32 hp, max;
        std::vector<s32> colour;
    } cases[] = {
        {0, 100, {128, 128, 128, 255}}, {33, 100, {255, 128, 0, 255}}, {34, 100, {255, 255, 255, 255}},
        {3, 10, {255, 128, 0, 255}},    {4, 10, {255, 255, 255, 255}}, {9999, 9999, {255, 255, 255, 255}},
    };
    // Zero is grey, up to a third of the maximum is orange and anything above is white: of 100, 33
    // is orange and 34 white.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hp);
        hp = k.hp, max_hp = k.max;
        // Without this the colours of earlier cases would add to the two expected.
        fsf.clear();
        row(0, 2.0f, 16.0f);
        ASSERT_EQ(colours().size(), 2u);
        EXPECT_EQ(colours()[0], k.colour);
        EXPECT_EQ(colours()[1], (std::vector<s32>{255, 255, 255, 255}));  // from the TP line on
    }
}

// The names take the caller's colour; a second row drawn after the first
// finds the white the first left ("later rows in white").
TEST_F(PlayerRowTest, TheRowLeavesWhiteForTheNext) {
    // Low HP makes the first row set orange, so white at the second name can only come from the
    // first row's later reset.
    hp = 10, max_hp = 100;
    row(0, 2.0f, 16.0f);
    row(1, 2.0f, 58.0f);
    std::vector<size_t> colour_at;
    size_t second_name = 0;
    for (size_t i = 0; i < fsf.size(); i++) {
        if (fsf[i].fn == "FSF_SetFontColor") colour_at.push_back(i);
        if (fsf[i].text == "<vrek1>") second_name = i;
    }
    // Two colour calls per row. The second name must fall between the second and third; if it were
    // never printed, its index would stay 0 and the first comparison would fail.
    ASSERT_EQ(colour_at.size(), 4u);
    EXPECT_EQ(fsf[colour_at[0]].a, (std::vector<s32>{255, 128, 0, 255}));
    EXPECT_EQ(fsf[colour_at[1]].a, (std::vector<s32>{255, 255, 255, 255}));
    EXPECT_LT(colour_at[1], second_name);
    EXPECT_GT(colour_at[2], second_name);
}

// A battle slot with no member (as a gap below the highest front-line slot
// leaves) has no row: nothing is read or printed.
TEST_F(PlayerRowTest, AnEmptySlotPrintsNothing) {
    party({0, 0xFF, 2});
    row(1, 2.0f, 58.0f);
    EXPECT_TRUE(fsf.empty());
    // An empty text log alone would not show that the HP lookup was skipped too.
    EXPECT_TRUE(calls_of(W.vrek_param_jal).empty());
}
}  // namespace
