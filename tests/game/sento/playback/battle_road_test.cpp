// The battle presentation from the battle-start load to the scene's end on
// the battle fixture: the manager's load task, its start, the scene task's
// set-up, a two-item turn played by test routines standing in the handler
// routine table, the end request and the scene's end phase. Every model
// slot, texture dictionary, image texture, animation and file block made
// along the way must be given back by the end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/main/core/sys_task.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/playback/battle_load_fixture.h"

namespace {
constexpr u32 PACK_DATA = 0x40000000;  // a pack entry's made-up address
constexpr u16 STEP_KIND = 1;
constexpr u16 ANIM_FILE[2] = {17000, 17001};  // each item's registered animation

// What was made and not yet given back, by kind and id: +1 for each make,
// -1 for each give-back (a negative count gave back more than was made).
// Locks count as the block memory counts them: an unlock of a block that is
// not locked leaves it at 0 (every release unlocks before it opens).
struct Ledger {
    std::map<std::string, std::map<s32, int>> net;
    std::map<std::string, std::set<s32>> made;
    void make(const std::string& kind, s32 id) {
        net[kind][id]++;
        made[kind].insert(id);
    }
    void drop(const std::string& kind, s32 id) { net[kind][id]--; }
    void unlock(s32 id) {
        if (net["lock"][id] > 0) net["lock"][id]--;
    }
    // The ids left, blocks named by their file.
    std::string left(const std::function<std::string(s32)>& file_of) const {
        std::ostringstream o;
        for (auto& [kind, ids] : net)
            for (auto& [id, n] : ids) {
                if (n == 0) continue;
                bool blocks = kind == "lock" || kind == "block";
                o << kind << " " << (blocks ? "file " + file_of(id) : std::to_string(id)) << ": " << n << "; ";
            }
        return o.str();
    }
};
}  // namespace

class BattleRoadTest : public BattleLoadFixture {
protected:
    Ledger ledger;
    u32 routine = 0;  // the test's handler routine
    std::vector<u32> played_steps;  // the step each handler call ran for

    void SetUp() override {
        BattleLoadFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetPackDataAdr), [](EeCtx* c) { ret(c, PACK_DATA + arg(c, 1)); }, "SES_GetPackDataAdr");
        // The cameras and the stage are the stage's business: they answer at once.
        for (const Off* row : {&S.SEB_DrawBg, &S.SEB_EndBg, &S.SEC_SetCameraNoScene, &S.SEC_ClearRgstCamera,
                               &S.SEC_StartLoadCameraData})
            fake(fn(*row), {}, row->name);
        fake(fn(S.SEC_LoadIsEndCameraData), [](EeCtx* c) { ret(c, 1u); }, "SEC_LoadIsEndCameraData");
        for (u32 a : {addr_of::LDBA_RemoveBtlAnm, addr_of::LDBE_OpenBtlEff, addr_of::LDVREK_ClearPartsInfo}) fake(a);
        track();
        // The battle's light filter is on.
        u32 filter = scratch(16);
        fake(
            addr_of::SWEF_GetLFilterForBattle, [filter](EeCtx* c) { ret(c, filter); }, "SWEF_GetLFilterForBattle");
        routine = scratch(16);
        for (u32 k = 0; k < SesAnimEntry::RGST; k++) SesAnimEntry::file.set(c, rgst(k), 0xFFFF);
        calls.clear();
    }

    // Every make and give-back of the 3-D layer and the blocks, on top of
    // the fixture's answers.
    void track() {
        auto next = std::make_shared<s32>(400);
        auto slot = [next](s32 asked) { return asked >= 0 ? asked : (*next)++; };
        fake(main_call(&DllMainCalls::B3D_SetModel), [this, slot](EeCtx* c) {
            s32 s = slot(arg<s32>(c, 2));
            ledger.make("model", s);
            ret(c, s);
        }, "B3D_SetModel");
        fake(main_call(&DllMainCalls::B3D_CloneModel), [this](EeCtx* c) {
            ledger.make("model", arg<s32>(c, 1));
            ret(c, arg<s32>(c, 1));
        }, "B3D_CloneModel");
        fake(main_call(&DllMainCalls::B3D_DelModel), [this](EeCtx* c) { ledger.drop("model", arg<s32>(c, 0)); },
             "B3D_DelModel");
        fake(main_call(&DllMainCalls::B3D_SetTextureDictionary), [this, slot](EeCtx* c) {
            s32 s = slot(arg<s32>(c, 1));
            ledger.make("dict", s);
            ret(c, s);
        }, "B3D_SetTextureDictionary");
        fake(main_call(&DllMainCalls::B3D_DelTextureDictionary),
             [this](EeCtx* c) { ledger.drop("dict", arg<s32>(c, 0)); }, "B3D_DelTextureDictionary");
        fake(
            addr_of::B3D_SetImageTexture,
            [this](EeCtx* c) {
                ledger.make("texture", arg<s32>(c, 4));
                ret(c, arg<s32>(c, 4));
            },
            "B3D_SetImageTexture");
        fake(
            addr_of::B3D_DelTexture, [this](EeCtx* c) { ledger.drop("texture", arg<s32>(c, 0)); }, "B3D_DelTexture");
        fake(main_call(&DllMainCalls::B3D_SetAnimation), [this, slot](EeCtx* c) {
            s32 s = slot(arg<s32>(c, 1));
            ledger.make("anim", s);
            ret(c, s);
        }, "B3D_SetAnimation");
        fake(main_call(&DllMainCalls::B3D_DelAnimation), [this](EeCtx* c) { ledger.drop("anim", arg<s32>(c, 0)); },
             "B3D_DelAnimation");
        fake(main_call(&DllMainCalls::FIFO_LockMemory), [this](EeCtx* c) { ledger.make("lock", arg<s32>(c, 0)); },
             "FIFO_LockMemory");
        fake(main_call(&DllMainCalls::FIFO_UnLockMemory),
             [this](EeCtx* c) { ledger.unlock(arg<s32>(c, 0)); }, "FIFO_UnLockMemory");
        fake(
            addr_of::B3D_Link2DDrawPrim,
            [this](EeCtx* c) {
                ledger.make("prim", arg<s32>(c, 0));
                ret(c, 0u);
            },
            "B3D_Link2DDrawPrim");
        fake(
            addr_of::B3D_UnLink2DDrawPrim,
            [this](EeCtx* c) {
                ledger.drop("prim", arg<s32>(c, 0));
                ret(c, 1u);
            },
            "B3D_UnLink2DDrawPrim");
        fake(
            addr_of::FIFO_OpenMemory, [this](EeCtx* c) { ledger.drop("block", arg<s32>(c, 0)); }, "FIFO_OpenMemory");
        fake(main_call(&DllMainCalls::FIFO_CloseMemory), [this](EeCtx* c) { ledger.make("block", arg<s32>(c, 0)); },
             "FIFO_CloseMemory");
    }

    static u32 rgst(u32 k) { return at(S.SesAnimRgst) + SesAnimEntry::SIZE * k; }
    static u32 step(u32 i) { return SesStepRec::at(at(S.SesStepTbl), i); }
    u32 scene_work() const { return SYS_TaskRec::work.get(c, ld<u32>(c, at(S.SesSceneTaskRec))); }

    void stock(u16 f) { put_file(f, std::vector<u8>(64, 0)); }
    // A file read from the disc lies in block memory kept once for each
    // read registered and not locked, as the disc layer leaves it (it locks
    // the block only while it writes it), until it is given back.
    void credit_reads() {
        for (const Read& r : reads) ledger.make("block", (s32)key_block.at(r.file + FIFO_KEY_BASE));
    }
    std::string block_file(s32 id) const {
        for (auto& [key, b] : key_block)
            if ((s32)b == id) return std::to_string(key - FIFO_KEY_BASE);
        return "?";
    }

    // The turn: item n is one step of STEP_KIND by unit 0 on unit 6, whose
    // one handler is the test routine; item n registers animation file
    // ANIM_FILE[n] for unit 0, read by the playback load.
    void prepare_turn() {
        fake(fn(S.SES_EnshutsuSaiseDataCnv), [this](EeCtx* c) {
            for (u32 i = 0; i < 2; i++) {
                SesStepRec::kind.set(c, step(i), STEP_KIND);
                SesStepRec::unit.set(c, step(i), 0);
                SesStepRec::target.set(c, step(i), 6);
                SesStepRec::action.set(c, step(i), (u8)i);
            }
            put(at(S.SesActionStepStart), {0, 0, 1, 0, 2, 0});
            ret(c, 2u);
        }, "SES_EnshutsuSaiseDataCnv");
        fake(fn(S.SES_EnshutsuDataAnalysis), [](EeCtx* c) {
            u32 n = arg(c, 0);
            SesAnimEntry::unit.set(c, rgst(0), 0);
            SesAnimEntry::file.set(c, rgst(0), ANIM_FILE[n]);
            st<u16>(c, at(S.SesLoadFileList), ANIM_FILE[n]);
            st<u16>(c, at(S.SesLoadFileList) + 2, 0xFFFF);
            ret(c, 1u);
        }, "SES_EnshutsuDataAnalysis");
        // Kind 1 has handler definition 0 and no chained step; definition 0
        // is the test routine.
        u32 kinds = at(S.SesStepKindTbl);
        put(kinds + 6 * STEP_KIND, {0, 0, 0, 0, 0, 0});
        put(kinds + 6 * (STEP_KIND + 1), {1, 0, 0, 0, 0, 0});
        put_words(at(S.SesHandlerFuncTbl), {routine});
        // The routine plays two frames, then releases the sequencer.
        fake(routine, [this](EeCtx* c) {
            u32 h = at(S.SesHandlerTbl) + SesHandlerRec::SIZE * arg(c, 0);
            played_steps.push_back(SesHandlerRec::step.get(c, h));
            u8 phase = SesHandlerRec::phase.get(c, h);
            SesHandlerRec::phase.set(c, h, (u8)(phase + 1));
            if (phase == 1) SesHandlerRec::link.set(c, h, SesHandlerRec::LAST_RELEASING);
        }, "handler routine");
    }

    u8 play_state() { return (u8)run(S.SEM_GetSentoEnshutsuPlayStat); }
    void frames_until(const std::function<bool()>& done, const char* what, int most = 60) {
        for (int k = 0; k < most && !done(); k++) frame();
        ASSERT_TRUE(done()) << what;
    }
};

TEST_F(BattleRoadTest, ATwoItemTurnFromTheStartLoadToTheEndGivesEverythingBack) {
    player(0, 2, {10, 11, 12, 13, 14, 15});
    foe(0, 5, 20);
    for (u16 f : std::initializer_list<u16>{982, 15958, 15957, 15959, 110, 111, 112, 113, 114, 115, 210, 211, 212, 213, 214, 215, 120, 220, 320, 420,
                  130, 133, 134, 135, 230, 233, 234, 235, ANIM_FILE[0], ANIM_FILE[1]})
        stock(f);
    // The battle-animation file's block, which the battle-animation loader
    // read and locked before the presentation, is given back by its end
    // phase.
    s32 anim_block = (s32)key_block.at(15959 + FIFO_KEY_BASE);
    ledger.make("lock", anim_block);
    ledger.make("block", anim_block);

    run(S.SEM_LoadSentoData);
    frames_until([&] { return run(S.SEM_CheckEndLoadSentoData) == 1; }, "the battle-start load ends");
    std::vector<u16> read;
    for (const Read& r : reads) read.push_back(r.file);
    ::testing::Message m;
    for (u16 f : read) m << f << " ";
    SCOPED_TRACE(m);

    run(S.SEM_StartSentoEnshutsu);
    frame();  // the manager starts the scene task
    frame();  // the scene's set-up
    ASSERT_NE(ld<u32>(c, at(S.SesSceneTaskRec)), 0u);
    EXPECT_EQ(SesSceneWork::state.get(c, scene_work()), 1u);

    prepare_turn();
    run(S.SEM_LoadTurnKodo1Data);
    run(S.SEM_PlaySentoEnshutsu, {3});
    frames_until([&] { return play_state() == 4; }, "item 0 plays and pauses");
    EXPECT_EQ(played_steps, (std::vector<u32>{0, 0}));
    run(S.SEM_RestartPlaySentoEnshutsu);
    frames_until([&] { return play_state() == 0; }, "item 1 plays and the manager goes idle");
    EXPECT_EQ(played_steps, (std::vector<u32>{0, 0, 1, 1}));

    run(S.SEM_EndSentoEnshutsu);
    frames_until([&] { return run(S.SEM_CheckEndSentoEnshutsu) == 1; }, "the manager ends");
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 1u);
    // What the presentation built: the scratch model (22), the enemy's model
    // (29) with its part dictionaries (22u + e), the two units' common
    // models and dictionaries, the four common images, the common and the
    // played animations, the light filter's prim.
    EXPECT_EQ(ledger.made["model"], (std::set<s32>{22, 29, 93, 99}));
    EXPECT_EQ(ledger.made["dict"], (std::set<s32>{133, 134, 135, 136, 254, 260}));
    EXPECT_EQ(ledger.made["texture"], (std::set<s32>{165, 166, 167, 168}));
    EXPECT_EQ(ledger.made["anim"], (std::set<s32>{33, 34, 36}));
    EXPECT_EQ(ledger.made["prim"], (std::set<s32>{1508}));
    credit_reads();
    // Made outside the presentation and given back by its end phase: the
    // front-line unit's model (slot 1) and its six part dictionaries (22u +
    // e), which the Vrek loader builds.
    ledger.make("model", 1);
    for (s32 e = 0; e < 6; e++) ledger.make("dict", e);
    // Nothing is left: the common animations go with the slot table's, and
    // each item's animation file is locked by the playback load and given
    // back by the play start.
    EXPECT_EQ(ledger.left([this](s32 b) { return block_file(b); }), "");
}
