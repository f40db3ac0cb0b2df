// The battle turn routines: the first-strike draw, the remaining item
// counts of command input, the won items and their counts, and the battle
// events.
#include <gtest/gtest.h>

#include <map>

#include "game/dll_main_calls.h"
#include "support/game/sento/flow/battle_flow_fixture.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/evt.h"
#include "support/game/main/core/evt_script.h"

namespace {
constexpr u32 WORK = 0x1A00000;  // a main task work record
// Stands for an empty enemy slot, an unused entry of the beaten list and a won-item place with
// nothing in it.
constexpr u16 NONE = 0xFFFF;

// A draw whose top 24 bits scale to r of n.
u32 draw_for(u32 r, u32 n) { return (u32)((((u64)r << 24) + n - 1) / n) << 8; }
// The same value as draw_for(1, 2): the top bit alone, so a two-way draw gives 1, while a raw 0
// gives 0.
constexpr u32 COIN = 0x80000000u;

class TurnRoutinesTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the writes below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        for (u32 i = 0; i < SentoMainWork::SIZE; i++) wr8(c, WORK + i, 0);
    }
};

// ---- First strike ----

struct StrikeCase {
    std::vector<s32> party, enemies;  // speeds of the first slots of each side
    u32 r;                            // the draw, 0-99
    // 0 when the draw falls within the threshold and the party is at least as fast, 2 when it does
    // and the enemies are faster, 1 when the draw is above it.
    s32 want;
};

// The cases fit a threshold of ten times the speed ratio, less 9 for the party or 5 for the
// enemies. A draw equal to the threshold still succeeds, so most thresholds are probed by a pair:
// at a ratio of 1.5, 15 - 9 = 6 makes r 6 win and r 7 give 1.
TEST_F(TurnRoutinesTest, FirstStrikeFollowsTheSpeedRatio) {
    const StrikeCase cases[] = {
        {{10}, {10}, 1, 0},  // equal speeds: threshold 1
        {{10}, {10}, 2, 1},
        {{10}, {20}, 15, 2},  // enemies twice as fast: 20 - 5
        {{10}, {20}, 16, 1},
        {{60}, {10}, 41, 0},  // a ratio of 6 is capped at 5: 50 - 9
        {{60}, {10}, 42, 1},
        {{10}, {0}, 41, 0},  // an enemy average of 0: the largest float, capped
        {{10}, {0}, 42, 1},
        {{0}, {10}, 45, 2},  // a party average of 0
        {{0}, {10}, 46, 1},
        {{10, 11}, {10}, 1, 0},  // averages truncate: 21 / 2 = 10
        {{10, 10, 10, 10, 10, 16}, {10}, 1, 0},  // the escorts count: 66 / 6 = 11, still t 1
        {{15}, {10}, 6, 0},  // ratio 1.5: 15 - 9
        {{15}, {10}, 7, 1},
    };
    for (const StrikeCase& k : cases) {
        // Keyed by battle unit: 0-5 are the party slots and 6-10 the enemy slots. Empty slots get
        // no entry.
        std::map<u32, s32> speed;
        for (u32 i = 0; i < 6; i++) {
            bool filled = i < k.party.size();
            // Every slot is rewritten for each case, since a slot filled by an earlier case would
            // otherwise still count in the average.
            GlbBattleSlot.set(c, i, filled ? (u8)i : 0xFF);
            if (filled) speed[i] = k.party[i];
        }
        for (u32 i = 0; i < 5; i++) {
            bool filled = i < k.enemies.size();
            GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, filled ? (u16)(20 + i) : NONE);
            if (filled) speed[6 + i] = k.enemies[i];
        }
        // The map is captured by copy because it goes out of scope with each loop pass. A query
        // for an empty slot makes at() throw, so reading one cannot pass unnoticed.
        answer(F.SentoNaibu_GetHayasa, 0, [speed](EeCtx* c) { ret(c, speed.at(arg<u8>(c, 0))); });
        rnd = {draw_for(k.r, 100)};
        rnd_next = 0;
        EXPECT_EQ(call<s32>(c, 0, f(F.Sento_SenteHantei)), k.want)
            << "party " << k.party[0] << " x" << k.party.size() << ", enemy " << k.enemies[0] << ", r " << k.r;
        // One draw decides the result, whichever side is faster.
        EXPECT_EQ(rnd_next, 1u);
    }
}

// Units are asked for by slot, not by who stands there: member 1 sits in slot 2 and is queried as
// unit 2. Enemy slots 1 and 4 become units 6 + 1 = 7 and 6 + 4 = 10.
TEST_F(TurnRoutinesTest, FirstStrikeCountsEscortsAndSkipsEmptySlots) {
    party({0, 0xFF, 1, 0xFF, 2, 0xFF});
    for (u32 i = 0; i < 5; i++) GlbBattleSetup::enemyNo.set(c, GlbBattleSetup::ADDR, i, i == 1 || i == 4 ? 30 : NONE);
    answer_value(F.SentoNaibu_GetHayasa, 0, 10);
    call<s32>(c, 0, f(F.Sento_SenteHantei));
    std::vector<u32> units;
    for (const FakeCall& k : row_calls(F.SentoNaibu_GetHayasa)) units.push_back((u32)k.a[0]);
    EXPECT_EQ(units, (std::vector<u32>{0, 2, 4, 7, 10}));
}

// ---- Remaining item counts ----

class ItemLeftTest : public TurnRoutinesTest {
protected:
    // Each front-line unit has its own table of 983 one-byte counts, one per item number, laid end
    // to end: unit 1's count of item 5 is at 983 + 5 = 988.
    u32 table(u32 u, u32 item) const { return f(F.item_left) + 983 * u + item; }
    // Writes just the entries given, so later ones keep their old value. The index is the position
    // of the unit now choosing; the entries before it have already chosen.
    void order(std::initializer_list<u8> units, s8 index) {
        u32 i = 0;
        for (u8 u : units) SentoMainWork::input_order.set(c, WORK, i++, u);
        SentoMainWork::input_index.set(c, WORK, index);
    }
    // Item and weapon choices share the id field, so the kind has to be checked before the id is
    // read as an item number.
    void chose(u32 unit, u8 kind, u16 item) {
        u32 rec = SentoCommandRec::at(f(F.commands), unit);
        SentoCommandRec::kind.set(c, rec, kind);
        SentoCommandRec::id.set(c, rec, item);
    }
    void serve(s32 unit) { call(c, 0, f(F.Sento_SetItemNokoriKosu), WORK, unit); }
};

TEST_F(ItemLeftTest, EachUnitSeesTheItemsChosenBeforeIt) {
    // Units 0 and 1 both take item 5, of which the party holds 2.
    for (u32 u = 0; u < 3; u++) wr8(c, table(u, 5), 2);
    // With index 1 the one entry before it is unit 0, whose choice leaves unit 1 with 2 - 1 = 1.
    order({0, 1, 2, 0xFF}, 1);
    chose(0, CMD_ITEM, 5);
    serve(1);
    EXPECT_EQ(rd8(c, table(1, 5)), 1u);
    chose(1, CMD_ITEM, 5);
    // Two entries now come before unit 2, and both chose item 5, so its own count goes from 2 to
    // 0.
    SentoMainWork::input_index.set(c, WORK, 2);
    serve(2);
    EXPECT_EQ(rd8(c, table(2, 5)), 0u);  // the last one is gone for unit 2
    // Serving the later units leaves the first unit's table as it was.
    EXPECT_EQ(rd8(c, table(0, 5)), 2u);
}

TEST_F(ItemLeftTest, OnlyEarlierItemChoicesCount) {
    struct Case {
        const char* what;
        std::vector<u8> order;
        s8 index;
        s32 unit;
        u32 chooser;  // the unit that chose item 5 (or a weapon)
        u8 kind;
        u8 want1, want2;
    };
    // In the second case unit 2 sits at index 1, so just entry 0 is looked at. That is unit 1,
    // which chose item 5, and unit 2's count drops from 4 to 3 while unit 1's stays 4.
    const Case cases[] = {
        {"unit 0 cannot act: unit 1 comes first", {1, 2, 0xFF}, 0, 1, 0, CMD_ITEM, 4, 4},
        {"unit 2 second looks at the one entry before it", {1, 2, 0xFF}, 1, 2, 1, CMD_ITEM, 4, 3},
        {"unit 0 is not served", {0, 1, 2}, 0, 0, 0, CMD_ITEM, 4, 4},
        {"a weapon choice takes no item", {0, 1, 2}, 1, 1, 0, CMD_WEAPON, 4, 4},
        {"an item choice of unit 0", {0, 1, 2}, 1, 1, 0, CMD_ITEM, 3, 4},
    };
    for (const Case& k : cases) {
        for (u32 u = 0; u < 3; u++) wr8(c, table(u, 5), 4);
        for (u32 i = 0; i < k.order.size(); i++) SentoMainWork::input_order.set(c, WORK, i, k.order[i]);
        SentoMainWork::input_index.set(c, WORK, k.index);
        // The command records outlive a case, so old choices are wiped before the one under test
        // is set.
        for (u32 u = 0; u < 3; u++) chose(u, CMD_NONE, 0xFFFF);
        chose(k.chooser, k.kind, 5);
        serve(k.unit);
        EXPECT_EQ(rd8(c, table(1, 5)), k.want1) << k.what;
        EXPECT_EQ(rd8(c, table(2, 5)), k.want2) << k.what;
    }
}

TEST_F(ItemLeftTest, AnEntryWithoutATableWritesNothing) {
    // A list entry that is no front-line unit, and an item number past the
    // tables, change no byte beyond them.
    order({7, 0, 1}, 2);
    // Unit 7 is an enemy unit, yet its record names a real item. Its choice must not be deducted:
    // unit 2's count of item 5 has to stay 0.
    chose(7, CMD_ITEM, 5);
    chose(0, CMD_ITEM, 0xFFFF);
    // Where unit 2's count would lie if item 0xFFFF were used as an index unchecked. The 0x55 put
    // there shows whether that byte is touched.
    u32 past = table(2, 0xFFFF);
    wr8(c, past, 0x55);
    serve(2);
    EXPECT_EQ(rd8(c, past), 0x55u);
    EXPECT_EQ(rd8(c, table(2, 5)), 0u);
}

// ---- Won items ----

class WonItemsTest : public TurnRoutinesTest {
protected:
    // The beaten list is five 16-bit enemy numbers; the won list is three 16-bit item numbers.
    static constexpr u32 BEATEN = WORK + 36, WON = WORK + 12;
    void SetUp() override {
        TurnRoutinesTest::SetUp();
        if (HasFatalFailure()) return;
        no_enemies();
        for (u32 i = 0; i < 5; i++) wr16(c, BEATEN + 2 * i, NONE);
    }
    // Rates are out of 200: 200 is sure and takes no draw, 0 or anything above 200 drops nothing.
    // The defaults leave item B out.
    void kind(u16 number, u16 a, u8 rate_a, u16 b = 0, u8 rate_b = 0) {
        u32 k = GlbEnemyKindRec::at(number);
        GlbEnemyKindRec::dropA.set(c, k, a);
        GlbEnemyKindRec::dropB.set(c, k, b);
        GlbEnemyKindRec::dropRateA.set(c, k, rate_a);
        GlbEnemyKindRec::dropRateB.set(c, k, rate_b);
    }
    // Fills enemy slots and the beaten list from the front; entries past those given stay as SetUp
    // left them.
    void slots(std::initializer_list<u16> numbers, std::initializer_list<u16> beaten) {
        u32 i = 0;
        for (u16 n : numbers) enemy(i++, n, 100);
        i = 0;
        for (u16 n : beaten) wr16(c, BEATEN + 2 * i++, n);
    }
    // Restarts the draw sequence on every call, so rnd_next afterwards is the number of draws this
    // one call used.
    std::vector<u16> draw(std::vector<u32> draws) {
        rnd = std::move(draws);
        rnd_next = 0;
        call(c, 0, f(F.Sento_GetKakutokuItem), BEATEN, WON);
        return {(u16)rd16(c, WON), (u16)rd16(c, WON + 2), (u16)rd16(c, WON + 4)};
    }
};

// Rates of 200 keep chance out, so the results show which slots are counted. For enemies 13, 9,
// 10, all beaten, 13 uses up one of the two places without dropping anything, 9 gives 300, and 10
// is not reached.
TEST_F(WonItemsTest, SureDropsCollectFromAtMostTwoEnemiesAndFourCandidates) {
    struct Case {
        const char* what;
        std::vector<u16> numbers, beaten;
        std::vector<u16> want;
    };
    const Case cases[] = {
        {"rate A 200, rate B 0: item A alone", {7}, {7}, {100, NONE, NONE}},
        {"one number in three slots in a row counts once", {7, 7, 7}, {7}, {100, NONE, NONE}},
        {"the same number apart counts twice", {7, 8, 7}, {7}, {100, 100, NONE}},
        {"a kind not beaten drops nothing", {8, 9}, {7, 9}, {300, NONE, NONE}},
        {"after two counted enemies nothing more", {7, 9, 10}, {9, 10, 7}, {100, 300, NONE}},
        {"four candidates stop the walk", {11, 12, 7}, {7, 11, 12}, {110, 111, 120}},
        {"a beaten kind without drops still counts", {13, 9, 10}, {13, 9, 10}, {300, NONE, NONE}},
    };
    kind(7, 100, 200);
    kind(8, 200, 200);
    kind(9, 300, 200, 301, 201);  // rates above 200 drop nothing
    kind(10, 400, 200);
    kind(11, 110, 200, 111, 200);
    kind(12, 120, 200, 121, 50);  // the fourth is never drawn: three are won before it
    kind(13, 130, 0, 131, 0);
    for (const Case& k : cases) {
        // Cases fill different numbers of slots, so leftovers of a longer one must be cleared
        // first.
        no_enemies();
        for (u32 i = 0; i < 5; i++) wr16(c, BEATEN + 2 * i, NONE);
        u32 i = 0;
        for (u16 n : k.numbers) enemy(i++, n, 100);
        i = 0;
        for (u16 n : k.beaten) wr16(c, BEATEN + 2 * i++, n);
        EXPECT_EQ(draw({}), k.want) << k.what;
        // Sure drops must not use up a draw, or the sequence would shift for the draws that
        // follow.
        EXPECT_EQ(rnd_next, 0u) << k.what;
    }
}

// The 200 takes no draw, the 150 takes a coin and a window draw, and the 50 takes a mode, a coin
// and a window draw: 0 + 2 + 3 = 5.
TEST_F(WonItemsTest, DrawsComeInRateOrderWithAFixedSequence) {
    // Collected 50 (A of 7), 200 (B of 7), 150 (A of 8): drawn 200, 150, 50.
    kind(7, 100, 50, 101, 200);
    kind(8, 200, 150);
    slots({7, 8}, {7, 8});
    // 150: a coin of 1 gives the window [0, 150]; d 150 wins.
    // 50: mode 0 and a coin of 0 keep [150, 200]; d 149 loses.
    EXPECT_EQ(draw({COIN, draw_for(150, 200), draw_for(0, 3), 0, draw_for(149, 200)}),
              (std::vector<u16>{101, 200, NONE}));
    EXPECT_EQ(rnd_next, 5u);
    // Both window draws move up by one and both outcomes flip: 151 falls outside [0, 150] and 150
    // falls inside [150, 200]. The winner moves up into the second place, leaving no gap.
    EXPECT_EQ(draw({COIN, draw_for(151, 200), draw_for(0, 3), 0, draw_for(150, 200)}),
              (std::vector<u16>{101, 100, NONE}));
}

// The window draw runs from 0 to 199, so a window written up to 200 really ends at 199: [150, 200]
// holds 50 winning values, but [0, 50] holds 51. Each edge is tested on both sides where a case
// pair allows.
TEST_F(WonItemsTest, TheWindowOfEachMode) {
    struct Case {
        u8 rate;
        u32 mode, coin;  // the draws before the window draw (rates up to 100)
        u32 d;
        bool won;
    };
    const Case cases[] = {
        {51, 1, 0, 76, true},  // mode 1 for an odd rate: [101 - 25, 100 + 25 + 1]
        {51, 1, 0, 126, true},
        {51, 1, 0, 75, false},
        {51, 1, 0, 127, false},
        {50, 0, 1, 76, true},  // a coin of 1 turns mode 0 into 1: [76, 125]
        {50, 0, 1, 125, true},
        {50, 0, 1, 126, false},
        {50, 2, 1, 150, true},  // and mode 2 into 0: [150, 200]
        {50, 2, 1, 149, false},
        {50, 0, 0, 199, true},
        {50, 2, 0, 50, true},  // mode 2: [0, 50]
        {50, 2, 0, 51, false},
    };
    slots({7}, {7});
    for (const Case& k : cases) {
        kind(7, 100, k.rate);
        std::vector<u16> got = draw({draw_for(k.mode, 3), k.coin ? COIN : 0u, draw_for(k.d, 200)});
        EXPECT_EQ(got[0] == 100, k.won) << "rate " << (int)k.rate << " mode " << k.mode << " coin " << k.coin
                                        << " d " << k.d;
        // Rates up to 100 take three draws: mode, coin and window.
        EXPECT_EQ(rnd_next, 3u);
    }
    // Rates 101-199: a coin picks mode 0 or 2, then the window draw.
    kind(7, 100, 120);
    EXPECT_EQ(draw({0, draw_for(80, 200)})[0], 100);  // [80, 200]
    EXPECT_EQ(draw({0, draw_for(79, 200)})[0], NONE);
    EXPECT_EQ(draw({COIN, draw_for(120, 200)})[0], 100);  // [0, 120]
    EXPECT_EQ(draw({COIN, draw_for(121, 200)})[0], NONE);
    EXPECT_EQ(rnd_next, 2u);
}

// ---- The won-item list ----

class WonListTest : public TurnRoutinesTest {
protected:
    // Three 16-bit item numbers, followed directly by their three 16-bit counts.
    static constexpr u32 ITEMS = WORK + 12, COUNTS = WORK + 18;
    void SetUp() override {
        TurnRoutinesTest::SetUp();
        if (HasFatalFailure()) return;
        // The held count is read from the inventory as a signed byte.
        answer(F.Naibu_GetItemKosu, 0, [](EeCtx* c) { ret(c, (s32)(s8)GlbInventoryNum.get(c, arg<u16>(c, 0))); });
    }
    using List = std::vector<std::pair<u16, u16>>;
    // Counts are filled with 0x7777 beforehand, so a count the routine never wrote can be told
    // from one it set to 0.
    List make(const std::vector<u16>& won) {
        u32 i = 0;
        for (u16 it : won) wr16(c, ITEMS + 2 * i, it), wr16(c, COUNTS + 2 * i, 0x7777), i++;
        call(c, 0, f(F.Sento_SetKakutokuItemKosu), ITEMS, COUNTS);
        List out;
        for (i = 0; i < 3; i++) out.push_back({(u16)rd16(c, ITEMS + 2 * i), (u16)rd16(c, COUNTS + 2 * i)});
        return out;
    }
};

// Numbers 944 to 982 are packs: each becomes the item 51 lower, counted five times, so 950 gives
// five of 899 and joins a single 899 to make 6. A place emptied by merging reads NONE with count
// 0, but the walk stops at a NONE it was given and leaves the rest unwritten.
TEST_F(WonListTest, EqualItemsMergeAndPacksCountFive) {
    const u16 A = 40, B = 41;
    struct Case {
        const char* what;
        std::vector<u16> won;
        List want;
    };
    const Case cases[] = {
        {"A, A, B", {A, A, B}, {{A, 2}, {B, 1}, {NONE, 0}}},
        {"A, B, A", {A, B, A}, {{A, 2}, {B, 1}, {NONE, 0}}},
        {"A, B, B", {A, B, B}, {{A, 1}, {B, 2}, {NONE, 0}}},
        {"A, A, A", {A, A, A}, {{A, 3}, {NONE, 0}, {NONE, 0}}},
        {"A, B", {A, B, NONE}, {{A, 1}, {B, 1}, {NONE, 0x7777}}},
        {"A, A", {A, A, NONE}, {{A, 2}, {NONE, 0}, {NONE, 0x7777}}},
        {"a pack", {950, NONE, NONE}, {{899, 5}, {NONE, 0x7777}, {NONE, 0x7777}}},
        {"packs merge with the item", {899, 950, 982}, {{899, 6}, {931, 5}, {NONE, 0}}},
        {"the pack range ends", {943, 944, 983}, {{943, 1}, {893, 5}, {983, 1}}},
        {"nothing won", {NONE, A, A}, {{NONE, 0x7777}, {A, 0x7777}, {A, 0x7777}}},
    };
    for (const Case& k : cases) EXPECT_EQ(make(k.won), k.want) << k.what;
}

TEST_F(WonListTest, CountsStopAtNinetyNineHeld) {
    GlbInventoryNum.set(c, 899, 97);
    // With 97 held, a pack of five has room for just 99 - 97 = 2.
    EXPECT_EQ(make({950, NONE, NONE}), (List{{899, 2}, {NONE, 0x7777}, {NONE, 0x7777}}));
    GlbInventoryNum.set(c, 40, 99);
    GlbInventoryNum.set(c, 41, 98);
    GlbInventoryNum.set(c, 42, 97);
    // An item already at 99 stays in the list with a count of 0 and is not removed.
    EXPECT_EQ(make({40, 41, 42}), (List{{40, 0}, {41, 1}, {42, 1}}));
    // Three of item 42 are cut to 2. It still counts as 97 held, so the call before did not add
    // its winnings to the inventory.
    EXPECT_EQ(make({42, 42, 42}), (List{{42, 2}, {NONE, 0}, {NONE, 0}}));
}

// ---- Battle events ----

TEST_F(TurnRoutinesTest, AnEventStartsOnOneCallAndEndsOnALaterOne) {
    // The event driver is the main executable's own. Event 5 ends at once;
    // event 2 hands the battle's event-command function a command, then
    // yields twice before it ends.
    for (Callee DllMainCalls::*e :
         {&DllMainCalls::EVTHI_StartEvent, &DllMainCalls::EVTHI_RestartEvent, &DllMainCalls::EVTHI_EventMain})
        dll_main_calls.*e = dll_main_call_defaults.*e;
    evt_machine_tables(c);
    u32 block = f(F.event_data);
    using namespace evt_cmd;
    evt_put_event(c, block, 5, block + 0x400, EvtScript().op(END));
    evt_put_event(c, block, 2, block + 0x410,
                  EvtScript().op(FUNC0 + 2).imm(40).imm(7).imm(-1).op(YIELD).op(YIELD).op(END));
    std::vector<std::vector<s32>> commands;
    // Records the command number followed by its arguments, whose address and count are passed as
    // the second and third parameters.
    answer(F.EVENT_funcS, 0, [&](EeCtx* c) {
        std::vector<s32> k{arg<s32>(c, 0)};
        for (u32 i = 0; i < arg(c, 2); i++) k.push_back(ld<s32>(c, arg(c, 1) + 4 * i));
        commands.push_back(k);
    });
    // The driver has to know the battle's command function before a script with a command runs.
    call(c, 0, EvtSet_EvtFunc, f(F.EVENT_funcS));
    // The event number carries extra bits above its low byte. Events 5 and 2 are still found, so
    // the low byte alone picks the event. Results are 1 for a start, 0 while running and 4 at the
    // end.
    auto exec = [&](u8 event) { return call<s32>(c, 0, f(F.Sento_EventExec), WORK, 0x300u | event); };

    // Even a script that ends at once is seen ending on the next call.
    EXPECT_EQ(exec(5), 1);
    EXPECT_EQ(EvtScriptTop.get(c), block + 0x400);
    EXPECT_EQ(SentoMainWork::event_on.get(c, WORK), 1u);
    EXPECT_EQ(exec(5), 4);
    EXPECT_EQ(SentoMainWork::event_on.get(c, WORK), 0u);

    EXPECT_EQ(exec(2), 1);
    EXPECT_EQ(EvtScriptTop.get(c), block + 0x410);
    EXPECT_TRUE(commands.empty()) << "the start runs no command";
    // This call runs the command and stops at the first YIELD, the next stops at the second, and
    // the one after reaches END and returns 4.
    EXPECT_EQ(exec(2), 0);
    EXPECT_EQ(commands, (std::vector<std::vector<s32>>{{40, 7, -1}}));
    EXPECT_EQ(exec(2), 0);
    EXPECT_EQ(exec(2), 4);
    // Resuming after a yield does not run the command again.
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(SentoMainWork::event_on.get(c, WORK), 0u);
}
}  // namespace
