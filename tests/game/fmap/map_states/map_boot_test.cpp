/*
 * Runs the map's boot routine one frame at a time against faked services and checks what it
 * stores, what it calls and in which order. A return of 1 means the boot goes on next frame, and 0
 * means it has moved the work record to state 7. Waiting services answer through a countdown per
 * address, so a test can hold a chosen step for a known number of frames. A separate test compares
 * the function names registered by the three map images.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "runtime/ee/dll.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

class MapBootTest : public MapStateFixture {
protected:
    // Calls of a fake that answer "not yet" before they answer as ready.
    std::map<u32, int> busy;
    u32 w = 0;

    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        w = main_work();
        // The first test looks for this 2 again as the second argument of CMMF_MakeLocationRec.
        wr32(c, at(M.CMMF_MapKind), 2);
        // Waits answer 0 while busy, then 1; the two starts that fail
        // answer 0 the same way.
        for (const Off* row : {&M.CMMF_RadarDataWait, &M.CMMF_AreaFileReadStart, &M.CMMF_AreaFileReadWait,
                               &M.SUBGAMEN_IsEndLoad, &M.EVMF_InitMsg, &M.EVMF_InitNpcMsg, &M.EVMF_IsUseMsg})
            answer(at(*row));
        answer(dll_main_calls.SYS_IsReadyDLL.addr);
        // The two message files and the music get different numbers, so the values found later in
        // the work record and in the calls show which routine each came from.
        fake(at(M.CMMF_GetMsgFileNo), [](EeCtx* c) { ret(c, 1200); });
        fake(at(M.CMMF_GetNpcMsgFileNo), [](EeCtx* c) { ret(c, 1300); });
        fake(at(M.CMMF_GetAreaBgm), [](EeCtx* c) { ret(c, 17); });
        for (const Off* row : {&M.CMMF_RadarDataRegist, &M.SUBGAMEN_LoadStart, &M.CMMF_SetAreaReverb,
                               &M.meffect_init, &M.LFaceAnimInit, &M.MNMF_MapMenuMsgInit, &M.CMMF_LoaderOpen,
                               &M.CMMF_MakeLocationRec, &M.FMAP_ChengSet})
            fake(at(*row));
    }
    // Answers 0 as often as busy says for this address and 1 from then on: a count of 3 gives 0,
    // 0, 0, 1. An address without an entry is created with 0 and is ready at once.
    void answer(u32 addr) {
        fake(addr, [this, addr](EeCtx* c) { ret(c, busy[addr] > 0 ? (busy[addr]--, 0) : 1); });
    }
    // Frames until the boot hands over to the event state.
    int boot_frames() {
        // The limit turns a step that never ends into a failed test instead of a hang. The failure
        // is not fatal, so 0 goes back to the caller, a count no finished boot can have.
        for (int n = 1; n <= 64; n++)
            if (run(M.CMMF_StateBoot, {w}) == 0) return n;
        ADD_FAILURE() << "the boot never ends";
        return 0;
    }
};

TEST_F(MapBootTest, TheBootTakesSixFramesAndStartsTheMapServicesInOrder) {
    GlbMapNo.set(c, 613);
    u32 saved_19 = 0;
    // Only the write to variable 19 is kept; it must receive the current map number, 613.
    fake(dll_main_calls.EvtSetHensu.addr, [&](EeCtx* c) {
        if (arg(c, 0) == 19) saved_19 = arg(c, 1);
    });
    // A bit set beforehand must survive: the boot adds 0x86000000 to it, which gives 0x86000010 at
    // the end.
    W::flags.set(c, w, 0x10);
    EXPECT_EQ(run(M.CMMF_StateBoot, {w}), 1);
    EXPECT_EQ(W::read_a.get(c, w), -1);
    EXPECT_EQ(W::read_b.get(c, w), -1);
    EXPECT_EQ(W::area_file_a.get(c, w), -1);
    EXPECT_EQ(W::area_file_b.get(c, w), -1);
    auto rgst = calls_to(dll_main_calls.SYS_RgstDLL.addr);
    ASSERT_EQ(rgst.size(), 1u);
    EXPECT_EQ((u32)rgst[0].a[0], at(M.CMMF_DllList));
    EXPECT_EQ(rgst[0].a[1], 1u);
    EXPECT_EQ(rgst[0].a[2], 0u);

    // The first frame was run above on its own and its calls are dropped here, so the remaining
    // five frames need the added one to make six.
    calls.clear();
    EXPECT_EQ(boot_frames() + 1, 6);
    EXPECT_EQ(W::state.get(c, w), 7);
    EXPECT_EQ(W::step.get(c, w), 0);
    EXPECT_EQ(W::flags.get(c, w), 0x86000010u);
    EXPECT_EQ(W::msg_file.get(c, w), 1200);
    EXPECT_EQ(W::npc_msg_file.get(c, w), 1300);
    EXPECT_EQ(rd32(c, at(M.CMMF_AreaBgmNo)), 17u);
    EXPECT_EQ(saved_19, 613u);
    EXPECT_EQ(calls_to(at(M.EVMF_InitMsg))[0].a[0], 1200u);
    EXPECT_EQ(calls_to(at(M.EVMF_InitNpcMsg))[0].a[0], 1300u);
    // The previous NPC file is passed as -1, sign-extended over the whole 64-bit register.
    EXPECT_EQ(calls_to(at(M.CMMF_GetNpcMsgFileNo))[0].a[1], 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(calls_to(at(M.CMMF_GetAreaBgm))[0].a[1], 0u);
    EXPECT_EQ((u32)calls_to(dll_main_calls.EvtSet_EvtFunc.addr)[0].a[0], at(M.EVENT_funcM));
    EXPECT_EQ((u32)calls_to(at(M.FMAP_ChengSet))[0].a[0], w + 24);
    EXPECT_EQ(calls_to(at(M.CMMF_MakeLocationRec))[0].a[1], 2u);

    // The last step's services, in their order.
    std::vector<u32> order;
    // Calls outside this set are filtered out, so other work between the services does not disturb
    // the comparison, while a missing, repeated or misplaced service does.
    const std::set<u32> services = {at(M.CMMF_SetAreaReverb),     at(M.meffect_init),
                                    dll_main_calls.EvtSet_EvtFunc.addr, at(M.LFaceAnimInit),
                                    at(M.MNMF_MapMenuMsgInit),    at(M.CMMF_LoaderOpen),
                                    at(M.CMMF_MakeLocationRec),   at(M.FMAP_ChengSet),
                                    dll_main_calls.EvtSetHensu.addr, at(M.CMMF_GetAreaBgm)};
    for (const FakeCall& k : calls)
        if (services.count(k.addr)) order.push_back(k.addr);
    EXPECT_EQ(order, (std::vector<u32>{at(M.CMMF_SetAreaReverb), at(M.meffect_init),
                                       dll_main_calls.EvtSet_EvtFunc.addr, at(M.LFaceAnimInit),
                                       at(M.MNMF_MapMenuMsgInit), at(M.CMMF_LoaderOpen), at(M.CMMF_MakeLocationRec),
                                       at(M.FMAP_ChengSet), dll_main_calls.EvtSetHensu.addr,
                                       at(M.CMMF_GetAreaBgm)}));
}

TEST_F(MapBootTest, EveryWaitRepeatsItsStepNextFrameWithoutLimit) {
    // Each row names the service to hold and the step number the work record must show while it is
    // held.
    struct Case {
        const Off* row;
        u16 step;
    } cases[] = {{&M.CMMF_RadarDataWait, 3}, {&M.CMMF_AreaFileReadStart, 4}, {&M.CMMF_AreaFileReadWait, 5},
                 {&M.SUBGAMEN_IsEndLoad, 7},  {&M.EVMF_InitMsg, 8},           {&M.EVMF_InitNpcMsg, 9},
                 {&M.EVMF_IsUseMsg, 10}};
    // Three refusals lengthen the usual six frames to nine. The loop does not count the frame that
    // returns 0, hence the added one. The step may also be seen in the frame before the first
    // refusal, so held is only given a lower bound.
    for (const Case& k : cases) {
        w = main_work();
        calls.clear();
        busy.clear();
        busy[at(*k.row)] = 3;
        int frames = 0, held = 0;
        while (run(M.CMMF_StateBoot, {w}) == 1 && frames < 64)
            frames++, held += W::step.get(c, w) == k.step;
        EXPECT_EQ(frames + 1, 9) << k.row->name;
        EXPECT_GE(held, 3) << k.row->name;
    }
    // The message file is chosen again with each try of its step.
    EXPECT_EQ(calls_to(at(M.CMMF_GetMsgFileNo)).size(), 1u);
    // Two holds of two frames each add four to the usual six. EVMF_InitMsg is refused twice and
    // then accepted, so the file is chosen three times.
    busy[dll_main_calls.SYS_IsReadyDLL.addr] = 2;
    busy[at(M.EVMF_InitMsg)] = 2;
    w = main_work();
    calls.clear();
    EXPECT_EQ(boot_frames(), 10);
    EXPECT_EQ(calls_to(at(M.CMMF_GetMsgFileNo)).size(), 3u);
}

TEST_F(MapBootTest, AStepBeyondTheLastDoesNothing) {
    // The routine still returns 1 for such a step, so the work record stays in its state and
    // nothing is called.
    W::step.set(c, w, 12);
    calls.clear();
    EXPECT_EQ(run(M.CMMF_StateBoot, {w}), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(W::state.get(c, w), 0);
}

// The five routine files of the boot, exit, area change, area set-up and
// music choice are carried alike by the three map images.
TEST(MapStateImages, TheThreeMapImagesRegisterTheSameBodies) {
    auto names = [](const FuncRegistry* reg) {
        std::set<std::string> out;
        for (const Off* o : dll_registry_rows(reg)) out.insert(o->name);
        return out;
    };
    const std::set<std::string> fmap = names(&fmap_registry);
    // These names are checked first because the comparison below would pass without testing
    // anything if the first image's set were empty.
    for (const char* n : {"CMMF_StateBoot", "CMMF_StateExit", "CMMF_StateExit next mode 4", "CMMF_ExitRelease",
                          "CMMF_StateAreaChange", "CMMF_GetAreaRec", "CMMF_LoaderClose", "CMMF_GetNpcMsgFileNo"})
        EXPECT_TRUE(fmap.count(n)) << n;
    for (const FuncRegistry* reg : {&tmap_registry, &bmap_registry}) {
        const std::set<std::string> own = names(reg);
        // Only names that begin with CMMF_ are compared, and in one direction: the other two
        // images may register more functions than this one.
        for (const std::string& n : fmap)
            if (n.rfind("CMMF_", 0) == 0) EXPECT_TRUE(own.count(n)) << reg->name << " " << n;
    }
}

}  // namespace
