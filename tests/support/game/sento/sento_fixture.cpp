/*
 * Builds the two layouts the fixture's images use and runs the game's battle code on them. The row
 * functions give every layout row an offset, region by region, and static_asserts check that the
 * regions do not run into each other. From the layouts come the function entries, which SetUp
 * turns into two loaded modules before it empties the global game data and installs the fakes. The
 * test helpers then fill records and call functions at a row's address, which is the image's base
 * plus the row's offset.
 */
#include "support/game/sento/sento_fixture.h"

#include <vector>

#include "game/main/core/sys_block.h"
#include "support/game/sento/sento_entries.h"

namespace {
constexpr u32 FIRST_ROW = 0x1000, ROW_BYTES = 0x1000;
// Counting by size works only while the struct holds nothing but Off members; the same goes for
// the other row counts below.
constexpr size_t UNIT_ROWS = sizeof(SentoUnitRows) / sizeof(Off);
constexpr size_t CALC_ROWS = sizeof(SentoCalcRows) / sizeof(Off);
constexpr size_t AI_ROWS = sizeof(SentoAiRows) / sizeof(Off);

// Every row a stretch of its own, the unit data's first; labels at their
// distance from their function.
SentoUnitRows unit_rows() {
    return place_labels(number_rows(SentoUnitRows{}, 0, UNIT_ROWS, FIRST_ROW, ROW_BYTES));
}
// The turn's result tables are larger than a stretch: they get room of
// their own past the other rows.
constexpr u32 KEKKA_TABLES = 0x300000;
SentoCalcRows calc_rows() {
    // Starts where the unit rows end: with n unit rows the first offset is 0x1000 + 0x1000 * n. A
    // row added to the unit data moves every calculation and AI row up, so tests must take
    // addresses from the layout and not write them out.
    SentoCalcRows r = number_rows(SentoCalcRows{}, 0, CALC_ROWS, FIRST_ROW + ROW_BYTES * (u32)UNIT_ROWS, ROW_BYTES);
    r.SentoKekkaTbl.off = KEKKA_TABLES;
    r.SentoHangekiKekkaTbl.off = KEKKA_TABLES + 0x8000;
    // Labels are placed last, since they take their offsets from functions that must already have
    // theirs.
    return place_labels(r);
}
// The AI's rows follow the calculation's; its charge-attack history lies
// inside its battle-long memory, at the bytes the memory's first-turn
// clearing reaches over.
SentoAiRows ai_rows() {
    SentoAiRows r = number_rows(SentoAiRows{}, 0, AI_ROWS, FIRST_ROW + ROW_BYTES * (u32)(UNIT_ROWS + CALC_ROWS), ROW_BYTES);
    // Has to follow the numbering, which gives the memory row its offset. The stretch numbered for
    // the history itself stays unused.
    r.BlgfChargeHistory.off = r.BlgfLogicMemory.off + BlgfLogicMemory::HISTORY;
    return place_labels(r);
}
// The stage's and the presentation control's rows follow the result
// tables, each a stretch of STAGE_ROW_BYTES; the tables larger than that
// get room of their own at the image's end.
constexpr u32 STAGE_ROWS_START = 0x340000, STAGE_ROW_BYTES = 0x2000, BIG_TABLES = 0x9C0000;
constexpr size_t STAGE_ROWS = sizeof(SentoStageRows) / sizeof(Off);
constexpr size_t PRESENT_ROWS = sizeof(SentoPresentRows) / sizeof(Off);
SentoStageRows stage_rows() {
    SentoStageRows r = number_rows(SentoStageRows{}, 0, STAGE_ROWS, STAGE_ROWS_START, STAGE_ROW_BYTES);
    // 36400 bytes, or 0x8E30, fit in the 0x10000 before the next table; the slots' 11600 (0x2D50)
    // fit in 0x4000; the camera's 17600 (0x44C0) end at 0x9D84C0, inside the 0x20000 bytes the
    // assertion below sets aside.
    r.SefElement.off = BIG_TABLES;                                   // 100 x 364 bytes
    r.SefEffectSlot.off = BIG_TABLES + 0x10000;                      // 100 x 116 bytes
    r.SecCameraDef.off = BIG_TABLES + 0x14000;                       // 400 x 44 bytes
    return place_labels(r);
}
SentoPresentRows present_rows() {
    SentoPresentRows r = number_rows(SentoPresentRows{}, 0, PRESENT_ROWS,
                                     STAGE_ROWS_START + STAGE_ROW_BYTES * (u32)STAGE_ROWS, STAGE_ROW_BYTES);
    return place_labels(r);
}
constexpr size_t PLAYBACK_ROWS = sizeof(SentoPlaybackRows) / sizeof(Off);
SentoPlaybackRows playback_rows() {
    return number_rows(SentoPlaybackRows{}, 0, PLAYBACK_ROWS,
                       STAGE_ROWS_START + STAGE_ROW_BYTES * (u32)(STAGE_ROWS + PRESENT_ROWS), STAGE_ROW_BYTES);
}
// The action sequences' rows lie past the large tables, in stretches of
// SEQUENCE_ROW_BYTES.
constexpr u32 SEQUENCE_ROWS_START = 0xA00000, SEQUENCE_ROW_BYTES = 0x800;
constexpr size_t SEQUENCE_ROWS = sizeof(SentoSequenceRows) / sizeof(Off);
SentoSequenceRows sequence_rows() {
    return number_rows(SentoSequenceRows{}, 0, SEQUENCE_ROWS, SEQUENCE_ROWS_START, SEQUENCE_ROW_BYTES);
}
// The battle windows' functions the sequences call follow, 0x100 apart.
constexpr u32 WINDOW_ROWS_START = SEQUENCE_ROWS_START + SEQUENCE_ROW_BYTES * (u32)SEQUENCE_ROWS, WINDOW_ROW_BYTES = 0x100;
constexpr size_t WINDOW_ROWS = sizeof(BattleWinFuncRows) / sizeof(Off), INFOW_ROWS = sizeof(InfoWinFuncRows) / sizeof(Off);
BattleWinFuncRows window_rows() {
    return number_rows(BattleWinFuncRows{}, 0, WINDOW_ROWS, WINDOW_ROWS_START, WINDOW_ROW_BYTES);
}
InfoWinFuncRows infow_rows() {
    return number_rows(InfoWinFuncRows{}, 0, INFOW_ROWS, WINDOW_ROWS_START + WINDOW_ROW_BYTES * (u32)WINDOW_ROWS,
                       WINDOW_ROW_BYTES);
}
// The image's size is written out because IMAGE_BYTES is a protected member of the fixture and out
// of reach here.
static_assert(WINDOW_ROWS_START + WINDOW_ROW_BYTES * (WINDOW_ROWS + INFOW_ROWS) <= 0xC00000,
              "the window rows fit in the battle image");
// Not const, because SetUp fills in the base pointer, which is null until a module exists. Being a
// namespace-scope object, it can serve as the template argument of the entry lists.
SentoLayout fixture_sento{{"sento", nullptr}, unit_rows(),     calc_rows(),     ai_rows(),      stage_rows(),
                        present_rows(),     playback_rows(), sequence_rows(), window_rows(),  infow_rows()};
// Has the same offsets as the battle layout, but only the unit rows are sure to lie inside the
// smaller image; use the other rows through S.
SentoLayout fixture_sub{{"sub", nullptr}, unit_rows(),     calc_rows(),     ai_rows(),      stage_rows(),
                      present_rows(),   playback_rows(), sequence_rows(), window_rows(),  infow_rows()};
// Leaves room for 767 rows in all: (0x300000 - 0x1000) / 0x1000.
static_assert(FIRST_ROW + ROW_BYTES * (UNIT_ROWS + CALC_ROWS + AI_ROWS) <= KEKKA_TABLES, "the rows fit below the result tables");
static_assert(KEKKA_TABLES + 0x8000 + SENTO_KEKKA_FOLLOW * SentoKekkaRec::SIZE <= STAGE_ROWS_START,
              "the result tables fit below the stage's rows");
static_assert(STAGE_ROWS_START + STAGE_ROW_BYTES * (STAGE_ROWS + PRESENT_ROWS + PLAYBACK_ROWS) <= BIG_TABLES,
              "the stage's, the presentation's and the playback's rows fit below the large tables");
static_assert(BIG_TABLES + 0x20000 <= SEQUENCE_ROWS_START, "the large tables fit below the action sequences' rows");
// The sub-menu image carries the unit data alone, whose rows come first.
static_assert(FIRST_ROW + ROW_BYTES * UNIT_ROWS <= 0x200000, "the unit data's rows fit in the sub-menu image");

std::vector<FuncTabEntry> sento_entries() {
    std::vector<FuncTabEntry> t = sento_unit_entries<fixture_sento>();
    for (auto e : {sento_calc_ai_entries<fixture_sento>(), sento_show_entries<fixture_sento>()})
        t.insert(t.end(), e.begin(), e.end());
    return t;
}
std::vector<FuncTabEntry> sub_entries() { return sento_unit_entries<fixture_sub>(); }
}  // namespace

// Tests see the layouts as const through these references, while SetUp still writes the objects
// behind them.
const SentoLayout& SentoFixture::S = fixture_sento;
const SentoLayout& SentoFixture::U = fixture_sub;

// A row at offset 0x1000 is at 0x601000 in the battle image and at 0x1801000 in the sub-menu
// image.
u32 SentoFixture::at(const Off& row, int image) { return (image ? SUB_BASE : SENTO_BASE) + row.off; }

void SentoFixture::SetUp() {
    GameFixture::SetUp();
    static_assert(SEQUENCE_ROWS_START + SEQUENCE_ROW_BYTES * SEQUENCE_ROWS <= IMAGE_BYTES,
                  "the action sequences' rows fit in the battle image");
    FakeModule& sento = fake_module("sento", IMAGE_BYTES, sento_entries());
    FakeModule& sub = fake_module("sub", SUB_IMAGE_BYTES, sub_entries());
    // The layouts outlive a single test, so every SetUp points them at the modules it has just
    // been given. They keep a pointer to the module's base, not its value, and so follow it when
    // the module is loaded.
    fixture_sento.base = &sento.base;
    fixture_sub.base = &sub.base;
    // The regions must stay apart: the battle image ends at 0x1200000, the sub-menu image runs
    // from 0x1800000 to 0x1A00000, the scratch follows up to 0x1B00000, and the block manager's
    // memory takes the megabyte after that.
    load_module(sento, SENTO_BASE);
    load_module(sub, SUB_BASE);

    // No party, no enemy; a battle runs.
    for (u32 s = 0; s < GLB_SLOTS; s++) GlbBattleSlot.set(c, s, 0xFF);
    for (u32 m = 0; m < GlbPartyMemberRec::COUNT; m++) GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(m), 0xFF);
    for (u32 e = 0; e < GlbEnemySlotRec::COUNT; e++) GlbEnemySlotRec::enemyNo.set(c, GlbEnemySlotRec::at(e), 0xFFFF);
    for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);
    GAME_ModeNow.set(c, 5);

    // The fakes capture the fixture and read its members at each call, so a test may change turn
    // or the answer maps at any time after SetUp.
    fake(fn(S.Sento_GetSentoTurn), [this](EeCtx* c) { ret(c, (s32)turn); }, "Sento_GetSentoTurn");
    fake(fn(S.Sento_GetShagekiChk), [this](EeCtx* c) {
        // Looks up with find, since indexing the map would add an entry for every id asked about.
        auto it = shooting_charge.find(arg<u16>(c, 0));
        ret(c, it == shooting_charge.end() ? 0 : it->second);
    }, "Sento_GetShagekiChk");
    // The block manager the AI takes its work area from, with the best-fit
    // strategy as its one way of finding room.
    for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
    for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
    call(c, 0, FIFO_Init, FIFO_BASE, FIFO_BYTES);
    fake(fn(S.SubWinNaibu_ItemUse, 0), {}, "SubWinNaibu_ItemUse (battle image)");
    fake(fn(U.SubWinNaibu_ItemUse, 1), {}, "SubWinNaibu_ItemUse");
    fake(
        addr_of::LDVREK_CheckEnemyVREK,
        [this](EeCtx* c) {
            auto it = enemy_vrek_kind.find(arg<u16>(c, 0));
            ret(c, it == enemy_vrek_kind.end() ? 0 : it->second);
        },
        "LDVREK_CheckEnemyVREK");
}

void SentoFixture::TearDown() {
    // Catches code that drew fewer numbers than the test expected. The failure is not fatal, so
    // the base class still cleans up.
    if (!scripted.empty()) ADD_FAILURE() << scripted.size() << " scripted draws were not taken";
    GameFixture::TearDown();
}

// Always passes eight words: arguments left out are 0, and the list may hold no more than eight.
s32 SentoFixture::run_at(u32 addr, std::initializer_list<u32> args) {
    u32 a[8] = {};
    u32 i = 0;
    for (u32 v : args) a[i++] = v;
    return call<s32>(c, 0, addr, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}
s32 SentoFixture::run(const Off& row, std::initializer_list<u32> args, int image) { return run_at(fn(row, image), args); }

u32 SentoFixture::scratch(u32 bytes) {
    u32 a = next_scratch_;
    // Rounds up to 16 so that every stretch starts aligned: scratch(20) returns 0x1A00000 and the
    // next call 0x1A00020. Nothing is given back during a test.
    next_scratch_ += (bytes + 15) & ~15u;
    if (next_scratch_ > SCRATCH_END) ADD_FAILURE() << "the fixture's scratch is used up";
    for (u32 k = 0; k < bytes; k++) wr8(c, a + k, 0);
    return a;
}

// The values go into the member record, not the slot, so two slots naming the same member share
// them and the later call wins.
void SentoFixture::party(u32 slot, u32 member, u8 chara, s16 hp, s16 tp, s8 charge) {
    GlbBattleSlot.set(c, slot, (u8)member);
    u32 m = GlbPartyMemberRec::at(member);
    GlbPartyMemberRec::chara.set(c, m, chara);
    GlbPartyMemberRec::hp.set(c, m, hp);
    GlbPartyMemberRec::tp.set(c, m, tp);
    GlbPartyMemberRec::charge.set(c, m, charge);
}

void SentoFixture::enemy(u32 e, u16 enemy_no, s32 hp, u16 vrek_no, u16 pilot_no, s16 tp, s8 charge) {
    u32 s = GlbEnemySlotRec::at(e);
    GlbEnemySlotRec::enemyNo.set(c, s, enemy_no);
    GlbEnemySlotRec::hp.set(c, s, hp);
    GlbEnemySlotRec::tp.set(c, s, tp);
    GlbEnemySlotRec::charge.set(c, s, charge);
    // The kind record is found by enemy number, so enemies of one number share it: after enemy(0,
    // 4, ...) and enemy(1, 4, ...) both have the second call's vrek_no and pilot_no, but each
    // keeps its own points.
    u32 k = GlbEnemyKindRec::at(enemy_no);
    GlbEnemyKindRec::vrekNo.set(c, k, vrek_no);
    GlbEnemyKindRec::pilotNo.set(c, k, pilot_no);
}

// The seed s gives s x 69069 + 1 next; 0xA5E2A705 is 69069's inverse.
void SentoFixture::seed_draw(u32 r) { wr32(c, RND_SEED, (r - 1) * 0xA5E2A705u); }

void SentoFixture::script_draws(std::initializer_list<u32> values) {
    // Replaces the whole list, so values left from an earlier script are dropped and TearDown does
    // not count them.
    scripted.assign(values.begin(), values.end());
    fake(addr_of::RND_Godo0, [this](EeCtx* c) {
        if (scripted.empty()) {
            ADD_FAILURE() << "more draws than scripted";
            // Answers 0 so that the code under test can run on to its end after the failure is
            // recorded.
            ret(c, 0u);
            return;
        }
        ret(c, scripted.front());
        scripted.pop_front();
    }, "RND_Godo0");
}
