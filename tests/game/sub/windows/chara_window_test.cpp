// The character selection window: target checks each frame, the one-member
// cursor and the whole-party decision, the use effect, the result rows,
// re-opening, the rows' texts, and record numbers that name no record.
#include <gtest/gtest.h>

#include <string>

#include "support/game/sub/sub_win_fixture.h"

namespace {

using CW = SelectCharaWinWork;
using PR = ::B3D2DPrim;
constexpr u16 PAD_UP = 0x1000, PAD_DOWN = 0x4000, CIRCLE = 0x0020, CROSS = 0x0040;
constexpr u16 ITEM = 5, USE_REC = 3, TECH = 7;

class CharaWindowTest : public SubWinFixture {
protected:
    std::vector<s32> accept = {0, 0, 0};  // the target check's answer per row
    std::vector<std::vector<u32>> item_checks, tech_checks;

    void SetUp() override {
        SubWinFixture::SetUp();
        if (HasFatalFailure()) return;
        // Mode 0 rows at (100, 50), mode 2 at (120, 60); effect base x 10.
        wr16(c, s(S.chara_row_x), 100), wr16(c, s(S.chara_row_y), 50), wr16(c, s(S.chara_effect_x), 10);
        wr16(c, s(S.chara_row_x) + 8, 120), wr16(c, s(S.chara_row_y) + 8, 60), wr16(c, s(S.chara_effect_x) + 8, 30);
        put_text(s(S.chara_name_fmt), "%s");
        put_text(s(S.chara_vrek_ok), "V-OK");
        put_text(s(S.chara_vrek_down), "V-DOWN");
        put_text(s(S.chara_vrek_bad), "V-BAD");
        put_text(s(S.chara_pilot_ok), "P-OK");
        put_text(s(S.chara_pilot_down), "P-DOWN");
        put_text(s(S.chara_pilot_bad), "P-BAD");
        put_text(s(S.chara_separator), "/");
        party({0, 1, 2, 0xFF, 0xFF, 0xFF});
        for (u32 m = 0; m < 3; m++) {
            member(m, (u8)m, 0, (u16)(10 + m), 100);
            pilot_name(m, "Pilot" + std::to_string(m));
            vrek_name(m, "Vrek" + std::to_string(m));
            GlbPilotRec::maxTp.set(c, GlbPilotRec::at(m), (s16)(40 + m));
        }
        GlbItemRec::index.set(c, GlbItemRec::at(ITEM), USE_REC);
        range(0);
        answer(S.SubWinNaibu_SelectItemTaishoChk, 1, [this](EeCtx* c) {
            item_checks.push_back({arg(c, 0), arg(c, 1)});
            u32 k = arg(c, 1);
            ret(c, k < accept.size() ? accept[k] : -1);
        });
        answer(S.SubWinNaibu_SelectTechTaishoChk, 1, [this](EeCtx* c) {
            tech_checks.push_back({arg(c, 0), arg(c, 1), arg(c, 2)});
            u32 k = arg(c, 2);
            ret(c, k < accept.size() ? accept[k] : -1);
        });
        answer(S.ComonNaibu_GetVrekParam, 1, [](EeCtx* c) {
            wr32(c, arg(c, 1), 120 + arg(c, 0));
            wr32(c, arg(c, 1) + 4, 300);
        });
        SYS_PadRep.set(c, 0);
        SYS_PadTrg.set(c, 0);
        op(S.SUBGAMEN_SelectCharaWinInit);
    }
    template <class... A>
    s32 op(const Off& row, A... args) {
        return call<s32>(c, 0, s(row), args...);
    }
    void range(u8 r) {
        GlbUseItemRec::targetKind.set(c, GlbUseItemRec::at(USE_REC), r);
        GlbTechRec::targetKind.set(c, GlbTechRec::at(TECH), r);
    }
    u32 work() { return ld<u32>(c, ld<u32>(c, s(S.chara_task)) + 4); }
    // GetInfo's record up to its end mark.
    std::vector<s32> info() {
        GuestFrame f(c, 32);
        for (u32 k = 0; k < 8; k++) wr32(c, f.addr() + 4 * k, 0x5555);
        op(S.SUBGAMEN_SelectCharaWinGetInfo, f.addr());
        std::vector<s32> out{ld<s32>(c, f.addr())};
        for (u32 k = 1; k < 8; k++) {
            out.push_back(ld<s32>(c, f.addr() + 4 * k));
            if (out.back() == -1) break;
        }
        return out;
    }
    void press(u16 trg, u16 rep = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadRep.set(c, rep ? rep : trg);
        frame();
        SYS_PadTrg.set(c, 0);
        SYS_PadRep.set(c, 0);
    }
    void hold(u16 rep) { press(0, rep); }
    bool shown(s32 n) { return (PR::flags.get(c, prim(n)) & 1) != 0; }
    // Opens an item window (as the item use opens it) and builds it.
    void open_item() {
        op(S.SUBGAMEN_SelectCharaWinOpen, 0u, 1u, (u32)ITEM);
        frame();
        sounds.clear();
    }
    s32 cursor() { return CW::cursor.get(c, work()); }
};

TEST_F(CharaWindowTest, WholePartyTakesEveryAcceptedRow) {
    accept = {0, -1, 0};
    open_item();
    EXPECT_EQ(info(), (std::vector<s32>{-1, 0, 2, -1}));
    // All accepted rows blink together; the refused one is hidden.
    EXPECT_TRUE(shown(1350));
    EXPECT_FALSE(shown(1350 + 11));
    EXPECT_TRUE(shown(1350 + 22));
    hold(PAD_DOWN);  // no cursor in this range
    EXPECT_EQ(cursor(), 0);
    press(CROSS);
    EXPECT_EQ(info(), (std::vector<s32>{1, 0, 2, -1}));
    EXPECT_EQ(sounds, std::vector<u32>{292});
    EXPECT_EQ(CW::state.get(c, work()), 2);
    // The use effect: the quads of the used rows slide apart by 18 a frame
    // for five frames, the highlight hidden meanwhile.
    for (s32 t = 0; t < 5; t++) {
        SCOPED_TRACE(t);
        if (t > 0) frame();
        EXPECT_FLOAT_EQ(px(1353, 0), (float)(10 + 117 - 18 * t));
        EXPECT_FLOAT_EQ(px(1353, 3), (float)(10 + 117 - 18 * t));
        EXPECT_FLOAT_EQ(px(1354 + 22, 1), (float)(10 + 262 + 18 * t));
        EXPECT_TRUE(shown(1353));
        EXPECT_TRUE(shown(1354 + 22));
        EXPECT_FALSE(shown(1353 + 11));
        EXPECT_FALSE(shown(1350));
    }
    EXPECT_EQ(CW::effect.get(c, work()), 0);
    frame();
    EXPECT_FALSE(shown(1353));
    EXPECT_TRUE(shown(1350));
    // Rows that stop being accepted leave the result from the next run on.
    accept = {-1, -1, 0};
    frame();
    EXPECT_EQ(info(), (std::vector<s32>{1, 2, -1}));
}

TEST_F(CharaWindowTest, ASecondUseRestartsTheEffect) {
    open_item();
    press(CROSS);
    frame(2);
    EXPECT_EQ(CW::effect_count.get(c, work()), 3);
    op(S.SUBGAMEN_SelectCharaWinSuspendOFF);
    EXPECT_EQ(info()[0], -1);
    press(CROSS);
    EXPECT_EQ(info()[0], 1);
    EXPECT_EQ(CW::effect_count.get(c, work()), 1);
    EXPECT_FLOAT_EQ(px(1353, 0), 127.0f);
}

TEST_F(CharaWindowTest, NoAcceptedTargetEndsInputWithCancel) {
    struct Case {
        u8 range;
        std::vector<u32> sounds;
    };
    for (const Case& k : {Case{2, {253}}, Case{0, {}}}) {
        SCOPED_TRACE((int)k.range);
        accept = {-1, -1, -1};
        range(k.range);
        open_item();
        for (s32 n = 1350; n <= 1374; n += 11) EXPECT_FALSE(shown(n)) << n;
        hold(PAD_DOWN);
        EXPECT_EQ(cursor(), 0);
        press(CROSS);
        EXPECT_EQ(info()[0], 2);
        EXPECT_EQ(CW::state.get(c, work()), 2);
        EXPECT_EQ(sounds, k.sounds);
        op(S.SUBGAMEN_SelectCharaWinClose);
        frame();
        EXPECT_EQ(op(S.SUBGAMEN_SelectCharaWinIsEnd), 1);
        for (s32 p : linked_prims()) EXPECT_FALSE(p >= 1344 && p <= 1409) << p;
    }
}

TEST_F(CharaWindowTest, OneMemberCursorStopsWhenHeldAndWrapsOnAPress) {
    accept = {0, 0, -1};
    range(3);
    open_item();
    EXPECT_EQ(info(), (std::vector<s32>{-1, 0, -1}));
    struct Step {
        const char* what;
        u16 trg, rep;
        s32 cursor;
        std::vector<u32> sounds;
    };
    const Step steps[] = {
        {"held up stops at the top", 0, PAD_UP, 0, {}},
        {"held down moves", 0, PAD_DOWN, 1, {252}},
        {"held down moves onto a refused row", 0, PAD_DOWN, 2, {252}},
        {"held down stops at the bottom", 0, PAD_DOWN, 2, {}},
        {"decide on a refused row", CROSS, 0, 2, {255}},
        {"a fresh down wraps", PAD_DOWN, PAD_DOWN, 0, {252}},
        {"a fresh up wraps", PAD_UP, PAD_UP, 2, {252}},
    };
    for (const Step& k : steps) {
        SCOPED_TRACE(k.what);
        sounds.clear();
        press(k.trg, k.rep);
        EXPECT_EQ(cursor(), k.cursor);
        EXPECT_EQ(sounds, k.sounds);
        EXPECT_EQ(CW::state.get(c, work()), 1);
        // Only the cursor's row is highlighted.
        EXPECT_TRUE(shown(1350 + 11 * k.cursor));
        EXPECT_FALSE(shown(1350 + 11 * ((k.cursor + 1) % 3)));
    }
    hold(PAD_UP);
    ASSERT_EQ(cursor(), 1);
    sounds.clear();
    press(CROSS);
    EXPECT_EQ(info(), (std::vector<s32>{1, 1, -1}));
    EXPECT_EQ(sounds, std::vector<u32>{292});
    // The effect blocks moves, not a new use.
    op(S.SUBGAMEN_SelectCharaWinSuspendOFF);
    press(PAD_DOWN);
    EXPECT_EQ(cursor(), 1);
    EXPECT_TRUE(shown(1353 + 11));
    EXPECT_FALSE(shown(1353));
    // Cancel.
    sounds.clear();
    press(CIRCLE);
    EXPECT_EQ(info()[0], 2);
    EXPECT_EQ(sounds, std::vector<u32>{254});
}

TEST_F(CharaWindowTest, OneRowDoesNotMove) {
    party({0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    range(2);
    open_item();
    press(PAD_DOWN);
    press(PAD_UP);
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(sounds.empty());
    press(CROSS);
    EXPECT_EQ(info(), (std::vector<s32>{1, 0, -1}));
}

TEST_F(CharaWindowTest, TechniqueWindowAsksWithItsUser) {
    range(0);
    op(S.SUBGAMEN_SelectCharaWinOpen, 2u, 4u, (u32)TECH);
    frame();
    ASSERT_EQ(tech_checks.size(), 3u);
    EXPECT_EQ(tech_checks[2], (std::vector<u32>{4, TECH, 2}));
    EXPECT_TRUE(item_checks.empty());
    // Its rows at mode 2's place.
    std::vector<FsfCall> area = fsf_calls("FSF_SetDispArea");
    ASSERT_FALSE(area.empty());
    EXPECT_EQ(area[0].a[0], 120);
    EXPECT_EQ(area[0].a[1], 60);
    op(S.SUBGAMEN_SelectCharaWinReset);
    // An item window ignores the user.
    open_item();
    ASSERT_FALSE(item_checks.empty());
    EXPECT_EQ(item_checks[0], (std::vector<u32>{ITEM, 0}));
}

TEST_F(CharaWindowTest, OpenAgainWaitsWithoutInputKeepingItsItem) {
    range(2);
    open_item();
    press(CROSS);
    ASSERT_EQ(info()[0], 1);
    u32 task = ld<u32>(c, s(S.chara_task));
    op(S.SUBGAMEN_SelectCharaWinOpen, 2u, 3u, (u32)TECH);
    EXPECT_EQ(ld<u32>(c, s(S.chara_task)), task);
    EXPECT_EQ(CW::state.get(c, work()), 2);
    EXPECT_EQ(info()[0], -1);
    EXPECT_EQ(CW::mode.get(c, work()), 0);
    EXPECT_EQ(CW::number.get(c, work()), ITEM);
    press(PAD_DOWN);
    EXPECT_EQ(cursor(), 0);
    EXPECT_TRUE(tech_checks.empty());
}

TEST_F(CharaWindowTest, RowsShowNamesStatusAndValues) {
    answer(S.Naibu_GetVrekJyotaiIjyo, 1, [](EeCtx* c) {
        u32 k = arg(c, 0), list = arg(c, 1);
        wr8(c, list, k == 1 ? 0 : 3);
        wr8(c, list + 1, 0xFF);
        ret(c, k == 0 ? 0 : 1);
    });
    answer(S.Naibu_GetCharJyotaiIjyo, 1, [](EeCtx* c) {
        u32 k = arg(c, 0), list = arg(c, 1);
        wr8(c, list, k == 1 ? 4 : 2);
        wr8(c, list + 1, 0xFF);
        ret(c, k == 0 ? 0 : 1);
    });
    open_item();
    std::vector<std::string> p = printed();
    ASSERT_EQ(p.size(), 30u);
    EXPECT_EQ(std::vector<std::string>(p.begin(), p.begin() + 10),
              (std::vector<std::string>{"Vrek0", "Pilot0", "V-OK", "120", "/", "300", "P-OK", "10", "/", "40"}));
    EXPECT_EQ(p[12], "V-DOWN");
    EXPECT_EQ(p[16], "P-DOWN");
    EXPECT_EQ(p[22], "V-BAD");
    EXPECT_EQ(p[26], "P-BAD");
    // The pilot name's colour at full brightness, the row numbers 1-3.
    std::vector<FsfCall> colours = fsf_calls("FSF_SetFontColor");
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[1].a, (std::vector<s32>{109, 207, 246, 255}));
    EXPECT_EQ(colours[2].a, (std::vector<s32>{122, 212, 123, 255}));
    // Dimmed while suspended: 128 / 255 of each channel.
    op(S.SUBGAMEN_SelectCharaWinSuspendON);
    frame(4);
    fsf.clear();
    frame();
    colours = fsf_calls("FSF_SetFontColor");
    ASSERT_GE(colours.size(), 2u);
    EXPECT_EQ(colours[1].a, (std::vector<s32>{109 * 128 / 255, 207 * 128 / 255, 246 * 128 / 255, 255}));
    EXPECT_EQ(CW::anim.get(c, work()), 32);
}

// Each row reads its ailments before its frame is drawn: a row frame
// hidden while the ailments are read shows again in the same frame.
TEST_F(CharaWindowTest, EachRowReadsItsAilmentsBeforeItsFrame) {
    open_item();
    answer(S.Naibu_GetVrekJyotaiIjyo, 1, [this](EeCtx* c) {
        u32 p = prim(1344 + 11 * (s32)arg(c, 0));
        PR::flags.set(c, p, (u16)(PR::flags.get(c, p) & ~1u));
        wr8(c, arg(c, 1), 0xFF);
        ret(c, 0);
    });
    frame();
    for (s32 k = 0; k < 3; k++) EXPECT_TRUE(shown(1344 + 11 * k)) << k;
}

// Save data whose numbers name no record: a member's character past the
// unit records leaves its row empty (the frame stays), a member number past
// the party records too, an item past the item records is taken for the
// whole party; each kind is logged once.
TEST_F(CharaWindowTest, NumbersNamingNoRecordLeaveTheRowEmpty) {
    party({0, 1, 7, 0xFF, 0xFF, 0xFF});
    member(1, 11, 0, 0, 100);
    int old = rt_verbose;
    rt_verbose = 1;
    testing::internal::CaptureStderr();
    op(S.SUBGAMEN_SelectCharaWinOpen, 0u, 0u, 983u);
    frame(3);
    std::string log = testing::internal::GetCapturedStderr();
    rt_verbose = old;
    std::vector<std::string> p = printed();
    ASSERT_EQ(p.size(), 30u);  // row 0 only, three frames
    for (const std::string& t : p) EXPECT_EQ(t.find("Vrek1"), std::string::npos);
    EXPECT_EQ(row_calls(S.ComonNaibu_GetVrekParam, 1).size(), 3u);
    EXPECT_TRUE(shown(1344 + 11));  // the empty rows' frames
    EXPECT_TRUE(shown(1344 + 22));
    EXPECT_EQ(CW::range.get(c, work()), 0);
    for (const char* what : {"the character of party member 11", "the party member of battle slot 7", "item 983"}) {
        size_t first = log.find(what);
        ASSERT_NE(first, std::string::npos) << what << " in " << log;
        EXPECT_EQ(log.find(what, first + 1), std::string::npos) << what;
    }
}

}  // namespace
