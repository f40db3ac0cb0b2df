#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/tmap/lists/color_window.h"
#include "support/game/tmap/lists/town_list_fixture.h"

namespace {
namespace tw = town_window;
using W = ColorWindowWork;
using B = BaseWindowWork;

class ColorWindowTest : public TownListFixture {
protected:
    // Items standing for parts of the kinds that colour areas 6 and 7, an
    // equipment piece of a colourable category and one of the open one.
    static constexpr u16 ARM = 300, LEG = 301, BODY = 302, GUN = 400, SHIELD = 401;

    void SetUp() override {
        TownListFixture::SetUp();
        if (HasFatalFailure()) return;
        frames(T.ColorWindow_Open_BaseWindowOpen_jal);
        hook(T, T.ColorWindow_Task_MsgBoxOpen_jal, [this](EeCtx* c) {
            u32 list = arg(c, 1);
            messages.push_back({arg(c, 0), (u16)rd16(c, list), (u16)rd16(c, list + 2)});
        });
        hook(T, T.ColorWindow_Task_MsgBoxAnswer_jal, [this](EeCtx* c) { ret(c, answer); });
        msg_close = hook(T, T.ColorWindow_Task_MsgBoxClose_jal);
        for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
        for (u32 u = 0; u < GlbVrekRec::COUNT; u++) clear(GlbVrekRec::at(u), GlbVrekRec::parts, GlbVrekRec::equip);
        for (u32 s = 0; s < GlbStockVrekRec::COUNT; s++) clear(GlbStockVrekRec::at(s), GlbStockVrekRec::parts, 0);
        item(ARM, 2, 10), item(LEG, 2, 11), item(BODY, 2, 12), item(GUN, 1, 20), item(SHIELD, 1, 21);
        GlbPartsRec::kind.set(c, GlbPartsRec::at(10), 9);
        GlbPartsRec::kind.set(c, GlbPartsRec::at(11), 10);
        GlbPartsRec::kind.set(c, GlbPartsRec::at(12), 0);
        // The category is byte +14; the byte after it holds the other
        // piece's category, so that reading it would swap the two.
        GlbEquipRec::mountKind.set(c, GlbEquipRec::at(20), 1);
        GlbEquipRec::mountKind.set(c, GlbEquipRec::at(21), 5);
        GlbEquipRec::category.set(c, GlbEquipRec::at(20), 5);
        GlbEquipRec::category.set(c, GlbEquipRec::at(21), 1);
        // Texts: a name format, the area and colour names, the fixed texts.
        put_text(at_in(T, T.ColorWindow_NameFormat), "%s");
        put_text(at_in(T, T.ColorWindow_MissingText), "-");
        put_text(at_in(T, T.ColorWindow_AllAreasLabel), "all");
        put_text(at_in(T, T.ColorWindow_AllAreasValue), "*");
        names(at_in(T, T.ColorWindow_AreaNameTable), "area", 11);
        names(at_in(T, T.ColorWindow_ColourNameTable), "col", 38);
    }
    void clear(u32 rec, Field<u16> parts, u32 equip) {
        for (u32 k = 0; k < 10; k++) parts.set(c, rec, k, 0xFFFF);
        for (u32 e = 0; equip && e < GlbEquipEntry::COUNT; e++)
            GlbEquipEntry::pos.set(c, GlbEquipEntry::at(rec + equip, e), 0xFFFF);
    }
    void item(u16 n, u8 cls, u16 index) {
        GlbItemRec::itemClass.set(c, GlbItemRec::at(n), cls);
        GlbItemRec::index.set(c, GlbItemRec::at(n), index);
    }
    // A table of text addresses, its texts "<stem><n>" past it.
    void names(u32 table, const char* stem, u32 n) {
        for (u32 k = 0; k < n; k++) {
            u32 t = table + 0x100 + 0x20 * k;
            wr32(c, table + 4 * k, t);
            put_text(t, stem + std::to_string(k));
        }
    }
    // The texts printed, the name format's argument in its place.
    std::vector<std::string> shown() {
        std::vector<std::string> s;
        for (const FakeCall& k : calls_to(addr_of::FSF_Print))
            s.push_back(text((u32)(k.a[0] == at_in(T, T.ColorWindow_NameFormat) ? k.a[1] : k.a[0])));
        return s;
    }
    // A party member in a battle slot, riding its own unit.
    void member(u32 slot, u8 chara, bool locked) {
        GlbBattleSlot.set(c, slot, (u8)slot);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(slot), chara);
        GlbPilotRec::flags.set(c, GlbPilotRec::at(chara), locked ? 0x4 : 0);
    }
    void open(s32 unit) { ASSERT_EQ(run_in(T, T.ColorWindow_Open, {(u32)unit, 3}), 1); }
    s32 global(const Off& row) { return (s32)rd32(c, at_in(T, row)); }
    u32 work() { return work_of(rd32(c, at_in(T, T.ColorWindow_TaskRec))); }
    std::vector<u8> rows() {
        std::vector<u8> v;
        for (u32 r = 0; r < W::ROWS; r++) v.push_back(W::colour.get(c, work(), r));
        return v;
    }

    struct Message {
        u32 number;
        u16 unit, end;
        bool operator==(const Message&) const = default;
    };
    std::vector<Message> messages;
    s32 answer = -1;
    u32 msg_close = 0;
};

// The areas a unit has: part slots 0..5 by themselves, arm and leg kinds
// among slots 6..9, and on a party unit equipment mounted at 2..4 that is
// not of the open category. A stock unit never has 8..10.
TEST_F(ColorWindowTest, AreasOfPartyAndStockUnits) {
    for (bool stock : {false, true}) {
        SCOPED_TRACE(stock ? "stock unit 4" : "party unit 2");
        u32 rec = stock ? GlbStockVrekRec::at(4) : GlbVrekRec::at(2);
        Field<u16> parts = stock ? GlbStockVrekRec::parts : GlbVrekRec::parts;
        Field<u8> colours = stock ? GlbStockVrekRec::colours : GlbVrekRec::colours;
        for (u32 a = 0; a < 11; a++) colours.set(c, rec, a, (u8)(20 + a));
        for (u32 k : {0u, 1u, 2u}) parts.set(c, rec, k, BODY);
        parts.set(c, rec, 6, BODY);  // a kind that colours nothing
        parts.set(c, rec, 8, LEG);
        parts.set(c, rec, 9, 0xFFF0);  // past the item table: no area
        if (!stock) {
            u32 eq = rec + GlbVrekRec::equip;
            auto fit = [&](u32 e, u16 mount, u16 piece) {
                GlbEquipEntry::pos.set(c, GlbEquipEntry::at(eq, e), mount);
                GlbEquipEntry::item.set(c, GlbEquipEntry::at(eq, e), piece);
            };
            fit(1, 2, GUN), fit(3, 4, GUN), fit(4, 3, SHIELD);
        }
        GlbStockVrekRec::parts.set(c, GlbStockVrekRec::at(4), 7, ARM);  // the stock unit has arms too
        open(stock ? ~4 : 2);
        const u8 X = W::NO_AREA;
        std::vector<u8> want = stock ? std::vector<u8>{20, 21, 22, X, X, X, 26, 27, X, X, X, 0}
                                     : std::vector<u8>{20, 21, 22, X, X, X, X, 27, 28, X, 30, 0};
        EXPECT_EQ(rows(), want);
        pass();
        std::vector<std::string> s = shown();
        ASSERT_EQ(s.size(), 24u);
        EXPECT_EQ(s[0], "area0");
        EXPECT_EQ(s[1], "col20");
        EXPECT_EQ(s[7], "-");
        EXPECT_EQ(s[22], "all");
        EXPECT_EQ(s[23], "*");
        run_in(T, T.ColorWindow_Close);
        forget();
    }
}

// Decide on a missing area is refused and the window stays active; the
// all-areas row can always be decided.
TEST_F(ColorWindowTest, DecideRefusesAMissingArea) {
    GlbVrekRec::parts.set(c, GlbVrekRec::at(0), 0, BODY);
    open(0);
    pass();
    press(tw::PAD_DOWN);
    press(tw::PAD_CROSS);
    EXPECT_EQ(global(T.ColorWindow_State), tw::STATE_ACTIVE);
    press(tw::PAD_UP);
    press(tw::PAD_UP);
    EXPECT_EQ(run_in(T, T.ColorWindow_GetCursorPos), 11);
    press(tw::PAD_CROSS);
    EXPECT_EQ(sounds(), (std::vector<u32>{252, 255, 252, 252, 253}));
    EXPECT_EQ(run_in(T, T.ColorWindow_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(run_in(T, T.CorlorWindow_GetPressButton), 1);
}

// The keys on twelve rows that always fit: the top stays 0.
TEST_F(ColorWindowTest, CursorKeys) {
    struct Case {
        s32 cursor;
        u16 trigger, repeat;
        s32 to, state;
        std::vector<u32> sounds;
    } cases[] = {
        {11, tw::PAD_DOWN, 0, 0, 1, {252}},    {11, 0, tw::PAD_DOWN, 11, 1, {}},
        {0, tw::PAD_UP, 0, 11, 1, {252}},      {0, 0, tw::PAD_UP, 0, 1, {}},
        {4, tw::PAD_R2, 0, 11, 1, {252}},      {11, tw::PAD_R2, 0, 11, 1, {}},
        {4, tw::PAD_L2, 0, 0, 1, {252}},       {5, 0, tw::PAD_DOWN, 6, 1, {252}},
        {5, tw::PAD_CIRCLE | tw::PAD_DOWN, 0, 5, 2, {254}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << k.cursor << " keys " << k.trigger << "/" << k.repeat);
        wr32(c, at_in(T, T.ColorWindow_Cursor), (u32)k.cursor);
        open(0);
        pass();
        press(k.trigger, k.repeat);
        EXPECT_EQ(global(T.ColorWindow_Cursor), k.to);
        EXPECT_EQ(global(T.ColorWindow_Top), 0);
        EXPECT_EQ(sounds(true), k.sounds);
        EXPECT_EQ(global(T.ColorWindow_State), k.state);
        run_in(T, T.ColorWindow_Close);
    }
}

// A locked pilot: message 38 naming the unit, the window dimmed and deaf
// while it is up, then a cancel. A switch while it is up closes it before
// the next unit's check; an unlocked unit gets no message.
TEST_F(ColorWindowTest, LockedUnitShowsTheMessageThenCancels) {
    member(1, 4, true), member(2, 5, true), member(3, 6, false);
    open(4);
    pad(tw::PAD_CROSS);
    pass();
    pass();
    EXPECT_EQ(messages, (std::vector<Message>{{38, 4, 0xFFFF}}));
    EXPECT_EQ(global(T.ColorWindow_State), tw::STATE_ACTIVE);
    EXPECT_EQ(B::bright.get(c, frame_work()), 50);
    EXPECT_EQ(B::barBright.get(c, frame_work()), 50);
    EXPECT_TRUE(sounds().empty());

    run_in(T, T.ColorWindow_Refresh, {5});
    pass();
    EXPECT_EQ(calls_to(msg_close).size(), 1u);
    EXPECT_EQ(messages, (std::vector<Message>{{38, 4, 0xFFFF}, {38, 5, 0xFFFF}}));
    answer = 0;
    pass();
    EXPECT_EQ(calls_to(msg_close).size(), 2u);
    EXPECT_EQ(run_in(T, T.ColorWindow_GetStat), tw::STATE_DECIDED);
    EXPECT_EQ(run_in(T, T.CorlorWindow_GetPressButton), 0);

    pad(0);
    answer = -1;
    run_in(T, T.ColorWindow_Suspend, {0});
    run_in(T, T.ColorWindow_Refresh, {6});
    pass();
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(calls_to(msg_close).size(), 2u);
    EXPECT_EQ(B::bright.get(c, frame_work()), 100);
    press(tw::PAD_CIRCLE);
    EXPECT_EQ(sounds(), (std::vector<u32>{254}));

    // A switch to a stock unit while a message is up closes it; a stock
    // unit has no pilot to ask.
    run_in(T, T.ColorWindow_Refresh, {4});
    pass();
    ASSERT_EQ(messages.size(), 3u);
    run_in(T, T.ColorWindow_Refresh, {(u32)~0});
    pass();
    EXPECT_EQ(calls_to(msg_close).size(), 3u);
    EXPECT_EQ(messages.size(), 3u);
}

// Close ends the task at once and asks the frame to go; a reopening shows
// the cursor where it was left. Without a window Close, Refresh and
// Suspend touch nothing and answer 0.
TEST_F(ColorWindowTest, CloseKeepsTheCursorForTheNextOpening) {
    open(0);
    pass();
    press(tw::PAD_DOWN);
    press(tw::PAD_DOWN);
    u32 rec = rd32(c, at_in(T, T.ColorWindow_TaskRec));
    EXPECT_EQ(run_in(T, T.ColorWindow_Close), 1);
    EXPECT_FALSE(task_live(rec));
    EXPECT_EQ(B::closeReq.get(c, frame_work(0)), 1);
    EXPECT_EQ(global(T.ColorWindow_State), 0);
    pass();
    EXPECT_FALSE(task_live(frame_recs[0]));

    EXPECT_EQ(run_in(T, T.ColorWindow_Close), 0);
    EXPECT_EQ(run_in(T, T.ColorWindow_Refresh, {1}), 0);
    EXPECT_EQ(run_in(T, T.ColorWindow_Suspend, {1}), 0);
    EXPECT_EQ(global(T.ColorWindow_State), 0);

    open(0);
    pass();
    EXPECT_EQ(run_in(T, T.ColorWindow_GetCursorPos), 2);
    EXPECT_EQ(B::barY.get(c, frame_work(1)), 2 * 24 + 12);
    u32 f = frame_work(1);
    EXPECT_EQ(B::x.get(c, f), 8);
    EXPECT_EQ(B::y.get(c, f), 76);
    EXPECT_EQ(B::w.get(c, f), 255);
    EXPECT_EQ(B::h.get(c, f), 315);
    EXPECT_EQ(B::title.get(c, f), 1);
    EXPECT_EQ(B::camera.get(c, f), 3u);
}
}  // namespace
