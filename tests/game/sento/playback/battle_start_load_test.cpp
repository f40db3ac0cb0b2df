// The battle-start presentation data load task on the battle fixture: its load
// list, its reads through the busy disc fake, the battle models it builds,
// the common assets and the special enemy animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/main/core/sys_task.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/playback/battle_load_fixture.h"

namespace {
constexpr u32 PACK_DATA = 0x40000000;  // a pack entry's made-up address: + file * 256 + entry
using Log = std::vector<std::string>;
}  // namespace

class BattleStartLoadTest : public BattleLoadFixture {
protected:
    std::map<u32, u32> model_kind;    // SES_GetEnemyModelKind by unit
    std::map<u16, s32> kakuto;        // SES_KakutoFileLoadCheck by item (0 unless set)
    std::map<u32, u16> file_of_addr;  // the files put in block memory

    void SetUp() override {
        BattleLoadFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetEnemyModelKind), [this](EeCtx* c) {
            auto it = model_kind.find(arg<u8>(c, 0));
            ret(c, it == model_kind.end() ? 0u : it->second);
        }, "SES_GetEnemyModelKind");
        fake(fn(S.SES_KakutoFileLoadCheck), [this](EeCtx* c) {
            auto it = kakuto.find(arg<u16>(c, 0));
            ret(c, it == kakuto.end() ? 0 : it->second);
        }, "SES_KakutoFileLoadCheck");
        fake(fn(S.SES_GetPackDataAdr), [this](EeCtx* c) {
            u32 pack = arg(c, 0), n = arg(c, 1);
            ret(c, PACK_DATA + 256u * file_of_addr.at(pack) + n);
        }, "SES_GetPackDataAdr");
        fake(fn(S.SES_AddUnitPartsModel), {}, "SES_AddUnitPartsModel");
        fake(fn(S.SES_AddEnemyPartsModel), {}, "SES_AddEnemyPartsModel");
        fake(
            addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); }, "B3D_SetImageTexture");
        fake(main_call(&DllMainCalls::B3D_CloneModel), [](EeCtx* c) { ret(c, arg<s32>(c, 1)); }, "B3D_CloneModel");
        for (u32 u = 0; u < 11; u++) wr32(c, at(S.SesUnitTbl) + SesUnitRec::SIZE * u, 0x12345);
    }

    // Files in block memory, each 64 bytes.
    void stock(std::initializer_list<u16> files) {
        for (u16 f : files) file_of_addr[put_file(f, std::vector<u8>(64, 0))] = f;
    }
    void stock_commons() { stock({982, 15958, 15957}); }

    u32 start(u8 mode = 0) {
        run(S.SES_BattleStartDataLoadTaskStart, {mode});
        calls.clear();
        return work();
    }
    u32 work() const { return SYS_TaskRec::work.get(c, ld<u32>(c, at(S.SesBattleStartLoadTask))); }
    u8 state() const { return SesLoadWork::state.get(c, work()); }
    void frames_until(u8 s, int most = 40) {
        for (int k = 0; k < most && state() != s; k++) frame();
        ASSERT_EQ(state(), s);
    }
    std::vector<u16> list() const {
        std::vector<u16> v;
        for (u32 k = 0; k < SesLoadWork::files.get(c, work()); k++) v.push_back(ld<u16>(c, at(S.SesLoadFileList) + 2 * k));
        return v;
    }
    std::vector<u16> read_files() const {
        std::vector<u16> v;
        for (const Read& r : reads) v.push_back(r.file);
        return v;
    }
    u32 unit(u32 u) const { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    std::vector<s32> entries(u32 u, Field<s32> f) const {
        std::vector<s32> v;
        for (u32 e = 0; e < 16; e++) v.push_back(f.get(c, unit(u), e));
        return v;
    }

    // An enemy of the fixture's, of model class `cls`.
    u32 foe(u32 e, u16 x, u16 type, u32 cls) {
        model_kind[6 + e] = cls;
        return BattleLoadFixture::foe(e, x, type);
    }
    // Enemy slot 0: a special model (type 300, enemy-Vrek number 5) whose
    // animation set 1 holds one file, `file` at position n.
    void special_foe(u32 n, u16 file) {
        put(at(S.SesEnemyTypeTbl) + 32, {1});
        for (u32 k = 0; k < 4; k++) st<s16>(c, at(S.SesSpecialAnimSetFiles) + 8 + 2 * k, (s16)(k == n ? file : -1));
        foe(0, 5, 300, 2);
    }

    // The 3-D and block calls of the run, by file ("F982"), pack entry
    // ("P982.1") or block file ("B982").
    std::string what(u32 a) const {
        if (a >= PACK_DATA) return "P" + std::to_string((a - PACK_DATA) / 256) + "." + std::to_string(a % 256);
        auto it = file_of_addr.find(a);
        return it == file_of_addr.end() ? "?" + std::to_string(a) : "F" + std::to_string(it->second);
    }
    std::string block_file(u32 id) const {
        for (auto& [key, b] : key_block)
            if (b == id) return "B" + std::to_string(key - FIFO_KEY_BASE);
        return "B?";
    }
    Log b3d_log() const {
        Log out;
        auto n = [](u64 v) { return std::to_string((s32)v); };
        for (const FakeCall& k : calls) {
            if (k.addr == main_call(&DllMainCalls::B3D_SetTextureDictionary))
                out.push_back("dict " + what((u32)k.a[0]) + " " + n(k.a[1]));
            else if (k.addr == main_call(&DllMainCalls::B3D_SetModel))
                out.push_back("model " + what((u32)k.a[0]) + " " + n(k.a[1]) + " " + n(k.a[2]));
            else if (k.addr == main_call(&DllMainCalls::B3D_CloneModel))
                out.push_back("clone " + n(k.a[0]) + " " + n(k.a[1]));
            else if (k.addr == main_call(&DllMainCalls::B3D_JointModel))
                out.push_back("joint " + n(k.a[0]) + " " + n(k.a[1]) + " " + n(k.a[2]) + " " + n(k.a[3]));
            else if (k.addr == main_call(&DllMainCalls::B3D_SetAnimation))
                out.push_back("anim " + what((u32)k.a[0]) + " " + n(k.a[1]));
            else if (k.addr == addr_of::B3D_SetImageTexture)
                out.push_back("image " + what((u32)k.a[0]) + " " + n(k.a[4]));
            else if (k.addr == fn(S.SES_AddUnitPartsModel))
                out.push_back("unit parts " + n(k.a[0]) + " " + n(k.a[1]));
            else if (k.addr == fn(S.SES_AddEnemyPartsModel))
                out.push_back("enemy parts " + n(k.a[0]));
            else if (k.addr == main_call(&DllMainCalls::FIFO_UnLockMemory))
                out.push_back("release " + block_file((u32)k.a[0]));
        }
        return out;
    }
    std::map<std::string, int> releases() const {
        std::map<std::string, int> m;
        for (const FakeCall& k : calls_to(main_call(&DllMainCalls::FIFO_UnLockMemory))) m[block_file((u32)k.a[0])]++;
        return m;
    }
};

// ---- The load list -------------------------------------------------------------

TEST_F(BattleStartLoadTest, FrontLineEntriesTakeTheirRowsAndOnlyTheHandWeaponIsListed) {
    u32 v = player(0, 2);
    u16 parts[10] = {10, 11, 0xFFFF, 13, 14, 15, 360, 0xFFFF, 361, 362};
    for (u32 p = 0; p < 10; p++) GlbVrekRec::parts.set(c, v, p, parts[p]);
    for (u32 p = 0; p < 11; p++) GlbVrekRec::colours.set(c, v, p, (u8)(p + 1));
    equip(v + GlbVrekRec::equip, 0, 1, 420);  // always, colour 8
    equip(v + GlbVrekRec::equip, 1, 0, 430);  // a hand weapon needing its file
    equip(v + GlbVrekRec::equip, 2, 2, 440);  // equipment kind 31: none
    equip(v + GlbVrekRec::equip, 3, 3, 435);  // row item + 5, colour 10
    equip(v + GlbVrekRec::equip, 4, 4, 421);  // never
    equip(v + GlbVrekRec::equip, 5, 0, 431);  // a hand weapon without a file of its own
    kakuto[430] = 1;
    GlbItemRec::index.set(c, GlbItemRec::at(440), 7);
    GlbEquipRec::category.set(c, GlbEquipRec::at(7), 31);
    GlbItemRec::index.set(c, GlbItemRec::at(435), 8);
    GlbEquipRec::category.set(c, GlbEquipRec::at(8), 30);
    GlbItemRec::index.set(c, GlbItemRec::at(360), 5);
    GlbPartsRec::kind.set(c, GlbPartsRec::at(5), 8);  // the second extra colour
    file_row(at(S.SesExtraPartsFileTbl), 10, -1, 810);  // item 361 has no model
    party(3, 3, 4);  // an escort: never any file

    start();
    frame();
    EXPECT_EQ(list(), (std::vector<u16>{982, 15958, 15957, 618, 518}));
    EXPECT_EQ(entries(0, SesUnitRec::modelFile),
              (std::vector<s32>{110, 115, 114, 113, -1, 111, 508, 518, -1, 940, -1, -1, 709, -1, -1, 711}));
    EXPECT_EQ(entries(0, SesUnitRec::texFile),
              (std::vector<s32>{211, 221, 219, 217, -1, 213, 617, 618, -1, 1051, -1, -1, 817, -1, -1, 818}));
    for (u32 u : {1u, 3u, 6u, 10u}) {
        EXPECT_EQ(entries(u, SesUnitRec::modelFile), std::vector<s32>(16, -1)) << "unit " << u;
        EXPECT_EQ(entries(u, SesUnitRec::modelSlot), std::vector<s32>(16, -1)) << "unit " << u;
        EXPECT_EQ(SesUnitRec::node4.get(c, unit(u)), 1);
    }
    EXPECT_EQ(read_files(), list());
    EXPECT_EQ(SesLoadWork::queued.get(c, work()), 5u);
    EXPECT_EQ(state(), 2u);
}

TEST_F(BattleStartLoadTest, AnEnemyVrekNumberIsListedByItsFirstUnitOnly) {
    u32 a = foe(0, 5, 20, 0);
    foe(1, 5, 20, 0);
    equip(a + GlbEnemyVrekRec::equip, 0, 1, 420);
    GlbEnemyVrekRec::colours.set(c, a, 8, 3);
    u32 b = foe(2, 9, 280, 1);
    foe(3, 9, 280, 1);
    equip(b + GlbEnemyVrekRec::equip, 0, 1, 421);  // a one-piece body looks at its first hand weapon only
    equip(b + GlbEnemyVrekRec::equip, 1, 0, 422);
    equip(b + GlbEnemyVrekRec::equip, 2, 0, 423);
    kakuto[422] = kakuto[423] = 1;

    start();
    frame();
    EXPECT_EQ(list(), (std::vector<u16>{982, 15958, 15957, 220, 120, 235, 135, 234, 134, 233, 133, 611, 508,
                                        680, 580, 610, 510}));
    EXPECT_EQ(entries(7, SesUnitRec::modelFile), entries(6, SesUnitRec::modelFile));
    EXPECT_EQ(entries(9, SesUnitRec::texFile), entries(8, SesUnitRec::texFile));
    u32 rows = at(S.SesSpecialModelRec);
    EXPECT_EQ(ld<u16>(c, rows), 5u);
    EXPECT_EQ(rd8(c, rows + 3), 6u);
    EXPECT_EQ(ld<u16>(c, rows + 4), 9u);
    EXPECT_EQ(rd8(c, rows + 7), 8u);
}

// A battle holds two enemy-type rows: a third enemy-Vrek number writes
// nothing past them, lists no files, and its unit is cloned from row 1's
// without its weapons.
TEST_F(BattleStartLoadTest, AThirdVrekNumberIsClonedFromRowOnesUnitWithoutWeapons) {
    foe(0, 5, 20, 2);
    foe(1, 6, 21, 2);
    u32 third = foe(2, 7, 22, 0);
    equip(third + GlbEnemyVrekRec::equip, 0, 1, 420);
    put_words(at(S.SesSpecialModelRec) + 8, {0xA5A5A5A5});
    stock_commons();
    stock({320, 420, 321, 421});

    start();
    frame();
    EXPECT_EQ(list(), (std::vector<u16>{982, 15958, 15957, 420, 320, 421, 321}));
    EXPECT_EQ(ld<u32>(c, at(S.SesSpecialModelRec) + 8), 0xA5A5A5A5u);
    EXPECT_EQ(SesUnitRec::modelFile.get(c, unit(8), 0), 122);
    EXPECT_EQ(SesUnitRec::modelFile.get(c, unit(8), 6), -1);
    frames_until(5);
    Log log = b3d_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "clone 30 31"), 1);
    EXPECT_EQ(SesUnitRec::model.get(c, unit(8)), 31);
}

// ---- Reading -------------------------------------------------------------------

// With every read refused, the list is built again on the next frame (the
// common files too), and after 11 such passes the task gives up to state 5.
TEST_F(BattleStartLoadTest, ABusyDiscRebuildsTheListAndGivesUpAfterElevenPasses) {
    stock_commons();
    start();
    disc_busy = 33;
    for (int k = 1; k <= 10; k++) {
        frame();
        EXPECT_EQ(state(), 0u) << "pass " << k;
        EXPECT_EQ(list().size(), 3u) << "pass " << k;
    }
    frame();
    EXPECT_EQ(state(), 5u);
    EXPECT_EQ(SesLoadWork::battle.get(c, work()), 11u);
    EXPECT_EQ(disc_busy, 0);
    EXPECT_TRUE(reads.empty());
}

// A pass whose reads were all refused leaves nothing behind: the next one
// lists the common files and the enemies' files again.
TEST_F(BattleStartLoadTest, ARefusedPassIsListedAgainInFull) {
    foe(0, 5, 20, 2);
    start();
    disc_busy = 5;
    frame();
    EXPECT_EQ(state(), 0u);
    frame();
    EXPECT_EQ(read_files(), (std::vector<u16>{982, 15958, 15957, 420, 320}));
    EXPECT_EQ(state(), 2u);
}

// Nine files against a queue that refuses the first four: the rest are
// queued in later rounds, each file once, and all come in.
TEST_F(BattleStartLoadTest, AFullQueueReadsTheListInRounds) {
    foe(0, 5, 20, 2);
    u32 v = foe(1, 6, 21, 1);
    equip(v + GlbEnemyVrekRec::equip, 0, 0, 423);
    kakuto[423] = 1;
    stock_commons();
    stock({320, 420, 321, 421, 511, 611});
    start();
    disc_busy = 4;
    disc_pending = 1;
    frame();
    EXPECT_EQ(list().size(), 9u);
    EXPECT_EQ(SesLoadWork::queued.get(c, work()), 5u);
    frames_until(5);
    EXPECT_EQ(SesLoadWork::queued.get(c, work()), 9u);
    std::vector<u16> got = read_files(), want = list();
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
}

// A read that ends in an error goes back to the unqueued entries and is
// queued again; the task does not hang in its poll.
TEST_F(BattleStartLoadTest, AFailedReadIsQueuedAgain) {
    stock_commons();
    start();
    disc_error = {15958};
    frame();
    frame();
    EXPECT_EQ(ld<s8>(c, at(S.SesLoadFileStat) + 1), 0);
    EXPECT_EQ(rd8(c, at(S.SesLoadReqNo) + 1), 0xFFu);
    EXPECT_EQ(SesLoadWork::queued.get(c, work()), 2u);
    EXPECT_EQ(state(), 1u);
    disc_error.clear();
    frame();
    EXPECT_EQ(read_files(), (std::vector<u16>{982, 15958, 15957, 15958}));
    frames_until(5);
}

TEST_F(BattleStartLoadTest, ModeOneReadsWithKindTwoAndEndsWithoutModels) {
    foe(0, 5, 20, 2);
    start(1);
    frame();
    frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(SesLoadWork::done.get(c, work()), 1u);
    for (const Read& r : reads) EXPECT_EQ(r.kind, 2u);
    EXPECT_TRUE(b3d_log().empty());
    frame();
    EXPECT_EQ(state(), 7u);
}

// ---- The battle models ---------------------------------------------------------

TEST_F(BattleStartLoadTest, EnemyBodiesByModelClass) {
    struct Case {
        u32 cls;
        Log log;
    };
    const Case cases[] = {
        {0, {"clone 300 29", "dict F220 133", "model P120.0 133 22", "unit parts 6 0", "dict F235 134",
             "model F135 134 22", "unit parts 6 1", "dict F234 135", "model F134 135 22", "unit parts 6 2",
             "dict F233 136", "model F133 136 22", "unit parts 6 3", "dict F611 139", "model F511 139 40",
             "unit parts 6 6"}},
        {1, {"clone 301 29", "dict F700 133", "model P600.0 133 22", "enemy parts 6", "dict F611 139",
             "model F511 139 40", "unit parts 6 6"}},
        {2, {"dict F700 133", "model P600.0 133 29"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cls);
        u32 v = foe(0, 5, k.cls == 0 ? 20 : 300, k.cls);
        equip(v + GlbEnemyVrekRec::equip, 0, 0, 423);
        kakuto[423] = 1;
        stock_commons();
        stock({220, 120, 235, 135, 234, 134, 233, 133, 700, 600, 611, 511});
        start();
        frames_until(5);
        Log log = b3d_log();
        log.resize(std::min(log.size(), k.log.size()));
        EXPECT_EQ(log, k.log);
        EXPECT_EQ(SesUnitRec::model.get(c, unit(6)), 29);
        EXPECT_EQ(SesUnitRec::modelSlot.get(c, unit(6), 6), k.cls < 2 ? 40 : -1);
        EXPECT_EQ(rd8(c, at(S.SesSpecialModelRec) + 2), 1u);
        run(S.SES_BattleStartDataLoadTaskEnd);
    }
}

// A type below 268 has two sets of motion models: pack entries m, m + 1 and
// m + 2c, m + 2c + 1 for a body with c of them, joined at the nodes of
// their columns; a type from 268 has one set.
TEST_F(BattleStartLoadTest, MotionModelsComeFromTheBodyPackAndAreJoined) {
    put(at(S.SesMotionModelTbl) + 3 * 20, {3, 0, 7});
    put(at(S.SesMotionModelTbl268) + 3 * 32, {0, 9, 0});
    foe(0, 5, 20, 2);
    foe(1, 6, 300, 2);
    stock_commons();
    stock({420, 320, 700, 600});
    file_row(at(S.SesEnemyBodyFileTbl), 20, 320, 420);
    start();
    frames_until(5);
    Log log = b3d_log();
    Log want = {"dict F420 133", "model P320.0 133 29", "dict P320.4 148", "model P320.3 148 63",
                "dict P320.8 150", "model P320.7 150 65", "dict P320.8 149", "model P320.7 149 64",
                "dict P320.12 151", "model P320.11 151 66", "dict F700 155", "model P600.0 155 30",
                "dict P600.10 170", "model P600.9 170 69", "joint 29 63 4 4", "joint 29 64 6 6",
                "joint 30 69 5 5"};
    log.resize(want.size());
    EXPECT_EQ(log, want);
    EXPECT_EQ(SesUnitMotionModelRec::count.get(c, at(S.SesUnitMotionModelTbl) + 3 * 6), 2u);
    EXPECT_EQ(SesUnitMotionModelRec::count.get(c, at(S.SesUnitMotionModelTbl) + 3 * 7), 1u);
    for (u32 u = 6; u < 11; u++) {  // empty slots too
        EXPECT_EQ(SesUnitMotionModelRec::firstSet.get(c, at(S.SesUnitMotionModelTbl) + 3 * u), 1u);
        EXPECT_EQ(SesUnitMotionModelRec::hidden.get(c, at(S.SesUnitMotionModelTbl) + 3 * u), 0u);
    }
}

// A second unit of a built enemy-Vrek number is a clone, motion models
// included; only its first separate weapon is read from its files, which
// are released once, after every unit is built.
TEST_F(BattleStartLoadTest, ALaterUnitOfAVrekNumberIsClonedAndTheFilesReleasedOnce) {
    put(at(S.SesMotionModelTbl) + 3 * 20, {3, 0, 0});
    for (u32 e : {0u, 1u}) {
        u32 v = foe(e, 5, 20, 2);
        equip(v + GlbEnemyVrekRec::equip, 0, 0, 423);
        equip(v + GlbEnemyVrekRec::equip, 1, 0, 424);
    }
    kakuto[423] = 1;
    stock_commons();
    stock({700, 600, 611, 511});
    file_row(at(S.SesEnemyBodyFileTbl), 20, 600, 700);
    model_kind[6] = model_kind[7] = 1;
    start();
    frames_until(5);
    Log log = b3d_log();
    auto from = std::find(log.begin(), log.end(), "clone 29 30");
    ASSERT_NE(from, log.end());
    EXPECT_EQ(Log(from, from + 6),
              (Log{"clone 29 30", "dict F611 161", "model F511 161 41", "clone 63 69", "clone 64 70", "joint 29 63 4 4"}));
    EXPECT_EQ(releases(), (std::map<std::string, int>{{"B511", 1}, {"B600", 1}, {"B611", 1}, {"B700", 1}}));
}

TEST_F(BattleStartLoadTest, TheFrontLineGetsItsSlotsAndItsHandWeaponOnly) {
    u32 v = player(1, 2);
    for (u32 p : {0u, 3u, 4u, 5u}) GlbVrekRec::parts.set(c, v, p, (u16)(10 + p));
    equip(v + GlbVrekRec::equip, 0, 1, 420);
    equip(v + GlbVrekRec::equip, 2, 0, 430);
    kakuto[430] = 1;
    stock_commons();
    stock({618, 518});
    start();
    frames_until(5);
    Log log = b3d_log();
    log.resize(4);
    EXPECT_EQ(log, (Log{"dict F618 30", "model F518 30 35", "release B618", "release B518"}));
    EXPECT_EQ(SesUnitRec::model.get(c, unit(1)), 2);
    EXPECT_EQ(entries(1, SesUnitRec::texSlot),
              (std::vector<s32>{22, 23, 24, 25, 26, 27, 28, -1, 30, -1, -1, -1, 34, 35, 36, 37}));
    EXPECT_EQ(entries(1, SesUnitRec::modelSlot),
              (std::vector<s32>{-1, -1, -1, -1, -1, -1, -1, -1, 35, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(SesUnitRec::model.get(c, unit(0)), -1);
}

// ---- The common assets and the special animations --------------------------------

TEST_F(BattleStartLoadTest, TheCommonPackGivesUnitsWithModelsTheirCommonModel) {
    foe(2, 5, 300, 2);
    stock_commons();
    stock({700, 600});
    start();
    frames_until(5);
    calls.clear();
    frame();
    EXPECT_EQ(b3d_log(), (Log{"dict P982.1 262", "model P982.0 262 101", "image P982.2 165", "image P982.3 166",
                              "image P982.4 167", "image P982.5 168", "release B982", "anim F15958 33",
                              "release B15958", "anim F15957 34", "release B15957"}));
    EXPECT_EQ(ld<s32>(c, at(S.SesUnitCommonTexDictSlot) + 4 * 8), 262);
    EXPECT_EQ(ld<s32>(c, at(S.SesUnitCommonModelSlot) + 4 * 8), 101);
    EXPECT_EQ(ld<s32>(c, at(S.SesCommonTexSlot) + 12), 168);
    EXPECT_EQ(ld<u16>(c, at(S.SesCommonAnimRec) + 0xF95A), 15958u);
    EXPECT_EQ(ld<u16>(c, at(S.SesCommonAnimRec) + 0xF956), 15957u);
    EXPECT_EQ(state(), 6u);
    // No special animation set: the eight entries are empty and the task ends.
    frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_EQ(SesLoadWork::done.get(c, work()), 1u);
    for (u32 k = 22; k < 30; k++) EXPECT_EQ(ld<u16>(c, at(S.SesAnimSlotTbl) + 4 * k), 0xFFFFu) << k;
}

// Two special enemies of different enemy-Vrek numbers sharing an animation
// at one position: row 1 takes it without a read of its own, it is
// installed in both slots and its block released once. A third enemy of
// the first number adds nothing.
TEST_F(BattleStartLoadTest, ASharedSpecialAnimationIsReadAndReleasedOnce) {
    put(at(S.SesEnemyTypeTbl) + 32, {1});
    put(at(S.SesEnemyTypeTbl) + 33, {2});
    u32 files = at(S.SesSpecialAnimSetFiles);
    for (u32 k = 0; k < 4; k++) {
        st<s16>(c, files + 8 + 2 * k, (s16)(k == 0 ? 16000 : k == 1 ? 16001 : -1));
        st<s16>(c, files + 16 + 2 * k, (s16)(k == 0 ? 16000 : k == 2 ? 16002 : -1));
    }
    foe(0, 5, 300, 2);
    foe(1, 6, 301, 2);
    foe(2, 5, 300, 2);
    stock_commons();
    stock({700, 600, 701, 601, 16000, 16001, 16002});
    start();
    frames_until(5);
    reads.clear();
    frame();
    EXPECT_EQ(read_files(), (std::vector<u16>{16000, 16001, 16002}));
    EXPECT_EQ(ld<u16>(c, at(S.SesSpecialEnemyVrek)), 5u);
    EXPECT_EQ(ld<u16>(c, at(S.SesSpecialEnemyVrek) + 2), 6u);
    EXPECT_EQ(ld<s8>(c, work() + 12), -2);  // row 1, file 0: nothing to read
    calls.clear();
    frame();
    EXPECT_EQ(b3d_log(), (Log{"anim F16000 25", "release B16000", "anim F16001 26", "release B16001",
                              "anim F16000 29", "anim F16002 31", "release B16002"}));
    std::vector<u16> slots;
    for (u32 k = 22; k < 30; k++) slots.push_back(ld<u16>(c, at(S.SesAnimSlotTbl) + 4 * k));
    EXPECT_EQ(slots, (std::vector<u16>{25, 26, 0xFFFF, 0xFFFF, 29, 0xFFFF, 31, 0xFFFF}));
    EXPECT_EQ(state(), 7u);
}

// A special animation read that is refused or ends in an error is queued
// again on the next poll.
TEST_F(BattleStartLoadTest, ALostSpecialAnimationReadIsQueuedAgain) {
    special_foe(0, 16000);
    stock_commons();
    stock({700, 600, 16000});
    start();
    frames_until(5);
    disc_error = {16000};
    frame();
    frame();
    EXPECT_EQ(ld<s8>(c, work() + 8), -1);
    EXPECT_EQ(state(), 6u);
    disc_error.clear();
    disc_busy = 1;
    frame();
    EXPECT_EQ(ld<s8>(c, work() + 8), -1);
    frame();
    frame();
    EXPECT_EQ(state(), 7u);
    std::vector<u16> got = read_files();
    EXPECT_EQ(std::count(got.begin(), got.end(), 16000), 2);
}

// A special animation file the disc layer refuses as unknown is left out:
// the task ends without installing it.
TEST_F(BattleStartLoadTest, ARefusedSpecialAnimationFileIsLeftOut) {
    special_foe(1, 16001);
    stock_commons();
    stock({700, 600});
    start();
    frames_until(5);
    fake(
        addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, -2); }, "_DISC_RegistReadFile");
    frame();
    calls.clear();
    frame();
    EXPECT_EQ(state(), 7u);
    EXPECT_TRUE(b3d_log().empty());
    EXPECT_EQ(ld<u16>(c, at(S.SesAnimSlotTbl) + 4 * 23), 0xFFFFu);
}

// ---- Indices past the image's tables -----------------------------------------------

namespace {
// Gives a row count of the battle image a test value for one test.
struct RowCount {
    Off& row;
    u32 keep;
    RowCount(const Off& r, u32 n) : row(const_cast<Off&>(r)), keep(r.off) { row.off = n; }
    ~RowCount() { row.off = keep; }
};
}  // namespace

// A weapon item below 412 or past the weapon rows, and an extra part below
// 351 or past its rows, read as empty entries; the rows inside still count.
TEST_F(BattleStartLoadTest, PartAndWeaponItemsPastTheirTablesReadAsEmpty) {
    RowCount weapons(S.SesWeaponFileRows, 30), extras(S.SesExtraPartsFileRows, 10);
    u32 v = player(0, 2);
    for (u32 p = 0; p < 6; p++) GlbVrekRec::parts.set(c, v, p, (u16)(10 + p));
    u16 extra_items[4] = {360, 361, 350, 0xFFFF};
    for (u32 j = 0; j < 4; j++) GlbVrekRec::parts.set(c, v, 6 + j, extra_items[j]);
    equip(v + GlbVrekRec::equip, 0, 1, 441);  // row 29: the last one
    equip(v + GlbVrekRec::equip, 1, 1, 442);  // row 30: past the table
    equip(v + GlbVrekRec::equip, 2, 1, 400);  // below the first weapon item
    equip(v + GlbVrekRec::equip, 3, 3, 435);  // row 440
    GlbItemRec::index.set(c, GlbItemRec::at(435), 8);
    GlbEquipRec::category.set(c, GlbEquipRec::at(8), 30);
    start();
    frame();
    std::vector<s32> models = entries(0, SesUnitRec::modelFile);
    EXPECT_EQ(std::vector<s32>(models.begin() + 6, models.end()),
              (std::vector<s32>{529, -1, -1, -1, -1, -1, 709, -1, -1, -1}));
}

// A special enemy model type past the motion-model rows has no motion
// models, and past the special animation set rows no special animations.
TEST_F(BattleStartLoadTest, ASpecialTypePastItsTablesHasNoMotionModelsAndNoSpecialAnimations) {
    put(at(S.SesMotionModelTbl268) + 3 * 32, {0, 9, 0});
    special_foe(0, 16000);
    RowCount motions(S.SesMotionModelTbl268Rows, 32), sets(S.SesEnemyTypeTbl_rows, 32);
    stock_commons();
    stock({700, 600, 16000});
    start();
    frames_until(5);
    Log log = b3d_log();
    EXPECT_EQ(log, (Log{"dict F700 133", "model P600.0 133 29", "release B700", "release B600"}));
    EXPECT_EQ(SesUnitMotionModelRec::count.get(c, at(S.SesUnitMotionModelTbl) + 3 * 6), 0u);
    reads.clear();
    frame();
    EXPECT_TRUE(reads.empty());
    frame();
    EXPECT_EQ(state(), 7u);
}
