// The field task's body: the opening frame by frame with the calls of each
// state, the placement at an entrance or on the ship, the heading kept
// across a map change, the running and closing frames, and the routines
// only the task uses (slot readiness, prefetch readiness, compaction).
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include "game/fmap/field/field_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/field/field_fixture.h"

namespace {

using W = FMAP_TaskWork;
using P = FMAP_PlayerWork;
using Names = std::vector<std::string>;

// The field task in a fixture whose every callee answers from a table by
// name (0 unless a test says otherwise) and logs its call.
class FieldMainTest : public FieldFixture {
protected:
    // Guest addresses the tests fill by hand. FMAP_maddress answers DIR and FIFO_GetAddress
    // answers AREA_FILE, so the directory copy in state 4 runs from AREA_FILE to DIR.
    static constexpr u32 AREA_FILE = 0x1A00000, DIR = 0x1D20000, LIGHT = 0x1A80000, LIGHT_MATRIX = 0x1A80100,
                         NPC_LIST = 0x1B00000, MARKER = 0x1B10000;
    u32 w = 0, p = 0;
    // `names` turns a callee's address into the name that frame() reports, and `answers` gives the
    // return value under that same name. A row missing from `names` gets no table-driven fake.
    std::map<u32, std::string> names;
    std::map<std::string, s32> answers;

    // The work must exist before its fields are set, and FMAP_initMapData runs as real code to lay
    // out the map data area. The task therefore begins each test at ST_START with map 3 selected.
    void SetUp() override {
        FieldFixture::SetUp();
        w = make_task();
        run(R.FMAP_initMapData, {0x80000, 128});
        W::state.set(c, w, W::ST_START);
        W::areaHandleReq.set(c, w, 1);
        p = global(R.FMAP_PlayerWork_hi);
        put_image_tables();
        // The map file table holds 16-bit entries, so map 3 opens file 0x1234, which is 4660 in
        // the messages.
        st<u16>(c, global(R.FMAP_mapFileTbl_hi) + 2 * 3, 0x1234);
        P::mapNo.set(c, p, 3);

        for (const Off* row : {&R.FMAP_maddress, &R.FMAP_allocChunk, &R.FMAP_freeChunk, &R.FMAP_setupScene,
                               &R.FMAP_releaseScene, &R.FMAP_CameraLimitInit, &R.FMAP_CameraMain,
                               &R.FMAP_setObjSlotFile, &R.FMAP_freeObjSlotAll, &R.FMAP_ObjSlotLoadAll,
                               &R.FMAP_streamWorldCell, &R.FMAP_updateAreaEffect, &R.FMAP_execSceneModelAll,
                               &R.FMAP_IventTriggerChk, &R.FMAP_initEventArea, &R.FMAP_EncountStep,
                               &R.FMAP_chkMapAtari, &R.FMAP_readCancelAll, &R.FMAP_DISC_RegistReadFile,
                               &R.FMAP_DISC_ReadCancelIsEnd, &R.FMAP_DISC_CancelMain, &R.FMAP_packMapData})
            names[fn(*row)] = row->name;
        // Rows without a known offset have no address to fake, so they are skipped here and in the
        // next loop.
        for (const Off& o : dll_layout_rows(npc()))
            if (o.known()) names[BASE + o.off] = o.name;
        for (const Off& o : dll_layout_rows(map_screen()))
            if (o.known()) names[BASE + o.off] = o.name;
        names[fn(meffect().sozai_get_stat)] = "MEFFECT_SozaiGetStat";
        names[fn(meffect().get_stat)] = "MEFFECT_GetStat";
// Expands once per entry of DLL_MAIN_CALLS and names the entry's address after its own identifier.
#define FIELD_MAIN_NAME(n, f) names[dll_main_calls.n.addr] = #n;
        DLL_MAIN_CALLS(FIELD_MAIN_NAME)
#undef FIELD_MAIN_NAME
        for (auto [a, n] : std::map<u32, const char*>{{addr_of::SYS_RgstTask, "SYS_RgstTask"},
                                                      {addr_of::SYS_DelTask, "SYS_DelTask"},
                                                      {addr_of::DISC_ReadEndChk, "DISC_ReadEndChk"},
                                                      {addr_of::DISC_GetFifoId, "DISC_GetFifoId"},
                                                      {addr_of::FIFO_GetHandle, "FIFO_GetHandle"},
                                                      {addr_of::FIFO_GetAddress, "FIFO_GetAddress"},
                                                      {addr_of::FIFO_OpenMemory, "FIFO_OpenMemory"},
                                                      {addr_of::B3D_MatrixUpdate, "B3D_MatrixUpdate"},
                                                      {addr_of::B3D_GetCamera, "B3D_GetCamera"}})
            names[a] = n;
        // The lambda keeps its own copy of the name, since it runs long after this loop. It looks
        // the answer up at call time, so a test can change `answers` between two frames without
        // installing the fake again.
        for (auto& [a, n] : names) {
            std::string name = n;
            fake(a, [this, name](EeCtx* c) {
                auto it = answers.find(name);
                ret(c, it == answers.end() ? 0 : it->second);
            });
        }
        answers["FMAP_maddress"] = (s32)DIR;
        answers["FIFO_GetAddress"] = (s32)AREA_FILE;
        answers["FIFO_GetSize"] = 0x1000;
        answers["FMAP_allocChunk"] = 7;
        answers["B3D_GetLight"] = (s32)LIGHT;
        // The word at +20 of the light points to its matrix. The opening test expects the
        // quaternion conversion to write to that address.
        wr32(c, LIGHT + 20, LIGHT_MATRIX);
    }

    // The area file: a 3 x 2 cell grid, so that the entrance table lies at
    // +180; `length` bytes of directory.
    // An entrance: number, flags, position x, y, z, rotation x, y, z.
    using Entry = std::array<float, 8>;
    // Writes the file image that state 4 reads. With `length` 0 the stated length covers the whole
    // entrance table: two entrances give 180 + 2 x 32 = 244 bytes. A shorter length still writes
    // the full table but states fewer bytes, which lets a test place an entry past the directory's
    // end.
    void put_area(s8 kind, std::vector<Entry> entrances, u32 length = 0) {
        u32 n = length ? length : 180 + 32 * (u32)entrances.size();
        st<u32>(c, AREA_FILE + 12, n);
        st<s8>(c, AREA_FILE + 16, kind);
        for (u32 i = 0; i < 4; i++) st<float>(c, AREA_FILE + 100 + 4 * i, 0.25f * (float)(i + 1));
        st<u32>(c, AREA_FILE + 136, NPC_LIST);
        st<s8>(c, AREA_FILE + 152, (s8)entrances.size());
        // The cells measure 100 by 50 and the grid is 3 by 2, which gives the loop span of 300 in
        // x and the half span of 50 in z that the opening test expects.
        st<s16>(c, AREA_FILE + 156, 100);
        st<s16>(c, AREA_FILE + 158, 50);
        st<s16>(c, AREA_FILE + 160, 3);
        st<s16>(c, AREA_FILE + 162, 2);
        // Number of the object file, relative to 17355: state 5 requests file 5 + 17355.
        st<s16>(c, AREA_FILE + 164, 5);
        st<s16>(c, AREA_FILE + 166, 0);
        // An entry takes 32 bytes: number and flags as 16-bit values, then the position at +4 and
        // the rotation at +16. The last 4 bytes are not written.
        for (u32 i = 0; i < entrances.size(); i++) {
            u32 e = AREA_FILE + 180 + 32 * i;
            st<s16>(c, e, (s16)entrances[i][0]);
            st<u16>(c, e + 2, (u16)entrances[i][1]);
            for (u32 k = 0; k < 3; k++) st<float>(c, e + 4 + 4 * k, entrances[i][2 + k]);
            for (u32 k = 0; k < 3; k++) st<float>(c, e + 16 + 4 * k, entrances[i][5 + k]);
        }
    }

    // One frame of the task: the names of the callees it reached, in order.
    Names frame() {
        // The log is cleared first, so the returned names and later lookups with only() or
        // calls_to() concern this frame and not earlier ones.
        calls.clear();
        run(R.FMAP_TaskMain);
        Names out;
        // Asking count() first keeps an unknown address from being inserted into `names`; it shows
        // up as "?" instead.
        for (const FakeCall& k : calls) out.push_back(names.count(k.addr) ? names[k.addr] : "?");
        return out;
    }
    FakeCall only(const Off& row) { return only_at(fn(row)); }
    // Expects exactly one logged call to the address. The check is not fatal, so with no call at
    // all an empty FakeCall is returned and the test goes on to report its other mismatches.
    FakeCall only_at(u32 addr) {
        auto v = calls_to(addr);
        EXPECT_EQ(v.size(), 1u) << names[addr];
        return v.empty() ? FakeCall{} : v[0];
    }
    // The tests below meet four answers: 0 once the task is gone, 1 during the opening, 3 when it
    // has opened suspended, and 2 while the closing waits in state 12.
    s32 status() { return run(R.FMAP_TaskStatusChk); }
    void pos_rot(std::array<float, 6> v) {
        for (u32 i = 0; i < 3; i++) P::pos.set(c, p, i, v[i]), P::rot.set(c, p, i, v[3 + i]);
    }
    std::array<float, 6> pos_rot() {
        std::array<float, 6> v;
        for (u32 i = 0; i < 3; i++) v[i] = P::pos.get(c, p, i), v[3 + i] = P::rot.get(c, p, i);
        return v;
    }
};

TEST_F(FieldMainTest, AScriptedOpeningRunsAndClosesWithTheCallsOfEachState) {
    // Entrance 2 is the second entry and carries flags 1, so its position 7, 8, 9 is taken while
    // the rotation set below stays.
    put_area(1, {{1, 0, 1, 2, 3, 4, 5, 6}, {2, 1, 7, 8, 9, 10, 11, 12}});
    P::entranceNo.set(c, p, 2);
    pos_rot({-1, -2, -3, -4, -5, -6});
    W::sceneSlot.set(c, w, 0x102);
    // Two queued objects, 700 and 701. State 6 creates them in this order, then sets the count to
    // 0 and the first list entry to -1.
    st<s16>(c, global(R.FMAP_createObjCnt_hi), 2);
    st<s16>(c, global(R.FMAP_createObjList_hi), 700);
    st<s16>(c, global(R.FMAP_createObjList_hi) + 2, 701);

    // States 1 and 2 register the read; state 3 waits for it.
    answers["FMAP_DISC_RegistReadFile"] = 3;
    // States 1, 2 and 3 run within one frame. The chain stops at state 3 because DISC_ReadEndChk
    // still answers 0.
    EXPECT_EQ(frame(), (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "EvtSetHensu", "FMAP_DISC_RegistReadFile",
                              "DISC_ReadEndChk", "FMAP_packMapData"}));
    EXPECT_EQ(W::state.get(c, w), 3);
    EXPECT_EQ(W::areaFileNo.get(c, w), 0x1234);
    EXPECT_EQ(W::areaReadReq.get(c, w), 3);
    EXPECT_EQ(status(), 1);
    FakeCall reg = only(R.FMAP_DISC_RegistReadFile);
    EXPECT_EQ((u32)reg.a[0], 0x1234u);
    EXPECT_EQ((u32)reg.a[1], 4u);
    EXPECT_EQ((s32)reg.a[2], -1);
    // Slot entries are 14 bytes long. After the start, slot 10 holds its own index at +1 and
    // 0xFFFF at +2.
    u32 slot10 = global(R.FMAP_objSlotTbl_hi) + 14 * 10;
    EXPECT_EQ(ld<u8>(c, slot10 + 1), 10);
    EXPECT_EQ(ld<u16>(c, slot10 + 2), 0xFFFF);
    u32 cam = global(R.FMAP_CameraWork_hi);
    EXPECT_EQ(ld<s16>(c, cam + 24), -1);
    EXPECT_EQ(ld<float>(c, cam + 12), 1.0f);

    // State 3 locks the file; 4 copies the directory and places the
    // player; 5 requests the object file; 6 loads at once.
    answers["DISC_ReadEndChk"] = 1;
    answers["FIFO_GetHandle"] = 9;
    // Bit 0x80 of the mode is set only around the load in state 6 and is gone by the end of the
    // frame, so it has to be sampled from inside the callee.
    u32 modes_at_load = 0;
    fake(fn(R.FMAP_ObjSlotLoadAll), [&](EeCtx* c) { modes_at_load = W::mode.get(c, w); });
    EXPECT_EQ(frame(),
              (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "DISC_ReadEndChk", "DISC_GetFifoId", "FIFO_GetHandle",
                     "FIFO_LockMemory", "DISC_GetFifoId", "FIFO_GetHandle", "FIFO_GetAddress", "DISC_GetFifoId",
                     "FIFO_GetSize", "FMAP_allocChunk", "FMAP_maddress", "FMAP_maddress", "FIFO_UnLockMemory",
                     "FIFO_OpenMemory", "FMAP_setupScene", "FMAP_effect_init", "B3D_GetLight",
                     "B3D_QuatConvertToMatrix", "B3D_MatrixUpdate", "FMAP_CameraLimitInit", "FMAP_setObjSlotFile",
                     "FMAP_ObjSlotLoadAll", "FMAP_NpcStepAll", "FMAP_SerchModelID", "FMAP_CreateObj",
                     "FMAP_CreateObj", "FMAP_CreateCharaObjAll", "FMAP_packMapData"}));
    EXPECT_EQ(W::state.get(c, w), 7);
    // This 7 is the handle FMAP_allocChunk answers and has nothing to do with the state number
    // checked above it.
    EXPECT_EQ(W::areaHandle.get(c, w), 7);
    // 244 is the directory length with two entrances, so the copy is compared to its last byte.
    // The assertion is fatal to stop at the first difference.
    for (u32 i = 0; i < 244; i++) ASSERT_EQ(ld<u8>(c, DIR + i), ld<u8>(c, AREA_FILE + i)) << i;
    EXPECT_EQ(ld<float>(c, global(R.FMAP_loopSpanX_hi)), 300.0f);
    EXPECT_EQ(ld<float>(c, global(R.FMAP_loopHalfZ_hi)), 50.0f);
    EXPECT_EQ(ld<s16>(c, global(R.FMAP_cellGroupCur_hi) + 6), -1);
    EXPECT_EQ(ld<u8>(c, LIGHT + 8), 2);
    FakeCall quat = only_at(dll_main_calls.B3D_QuatConvertToMatrix.addr);
    // The conversion writes into the matrix the light points to. Its fourth component is 1.0, the
    // last of the four floats put_area stored from +100.
    EXPECT_EQ((u32)quat.a[0], LIGHT_MATRIX);
    EXPECT_EQ(quat.f[3], 1.0f);
    EXPECT_EQ(pos_rot(), (std::array<float, 6>{7, 8, 9, -4, -5, -6}));  // flags 1 keep the rotation
    EXPECT_EQ(P::objId.get(c, p), 1);
    EXPECT_EQ((u32)only(R.FMAP_setObjSlotFile).a[1], 5u + 17355);
    EXPECT_EQ(modes_at_load & 0x80, 0x80u);
    EXPECT_EQ(W::mode.get(c, w) & 0x80, 0);
    EXPECT_EQ((u32)calls_to(fn(npc().FMAP_CreateObj))[1].a[0], 701u);
    EXPECT_EQ(ld<s16>(c, global(R.FMAP_createObjCnt_hi)), 0);
    EXPECT_EQ(ld<s16>(c, global(R.FMAP_createObjList_hi)), -1);

    // State 7 runs the steps paused until everything is ready, and the
    // opening ends suspended.
    answers["MEFFECT_SozaiGetStat"] = 1;
    answers["SNDDRV_ReadAdxDataEndChk"] = 1;
    fake(fn(R.FMAP_ObjSlotLoadAll), [](EeCtx*) {});
    EXPECT_EQ(frame(), (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "FMAP_streamWorldCell",
                              "FMAP_ObjSlotLoadAll", "FMAP_NpcStepAll", "FMAP_PlayerControl", "FMAP_CameraMain",
                              "FMAP_updateAreaEffect", "FMAP_execSceneModelAll", "FMAP_NpcNeckLookUpdate",
                              "FMAP_effect_task", "MEFFECT_SozaiGetStat", "SNDDRV_ReadAdxDataEndChk", "FMAP_maddress",
                              "FMAP_setIdoScript", "FMAP_initEventArea", "FMAP_PreloadScriptObj",
                              "FMAP_NpcIdoScriptExec", "FMAP_packMapData"}));
    EXPECT_EQ(W::state.get(c, w), 9);
    EXPECT_EQ(status(), 3);
    FakeCall ido = only(npc().FMAP_setIdoScript);
    EXPECT_EQ((u32)ido.a[0], 2u);
    EXPECT_EQ((u32)ido.a[1], 1u);
    EXPECT_EQ((s32)only(npc().FMAP_PreloadScriptObj).a[0], -1);

    // Running suspended: paused steps, no encounter step; the request
    // fields are reset and the pad words copied.
    W::iventReq.set(c, w, 3);
    W::doorMapKind.set(c, w, 2);
    W::iventNo.set(c, w, 3, 77);
    st<u16>(c, global(R.FMAP_padHold_hi), 0xBEEF);
    st<u16>(c, global(R.FMAP_padTrig_hi), 0x0F0F);
    // The lists are kept in two parts because the encounter step falls between them. It is the
    // only difference in the calls of a suspended and an awake frame; the pause itself is passed
    // as an argument, 1 when suspended and 0 when awake.
    Names running = {"FMAP_maddress",   "FMAP_MoveVectorCamera_chk", "FMAP_streamWorldCell", "FMAP_ObjSlotLoadAll",
                     "FMAP_NpcStepAll", "FMAP_NpcIdoScriptExec",    "FMAP_PlayerControl",   "FMAP_CameraMain",
                     "FMAP_IventTriggerChk"};
    Names tail = {"FMAP_updateAreaEffect", "FMAP_execSceneModelAll", "FMAP_NpcNeckLookUpdate", "FMAP_effect_task",
                  "FMAP_packMapData"};
    Names suspended = running;
    suspended.insert(suspended.end(), tail.begin(), tail.end());
    EXPECT_EQ(frame(), suspended);
    EXPECT_EQ((u32)only(R.FMAP_IventTriggerChk).a[0], 1u);
    EXPECT_EQ(W::iventReq.get(c, w), 0);
    EXPECT_EQ(W::doorMapKind.get(c, w), -1);
    EXPECT_EQ(W::iventNo.get(c, w, 3), -1);
    EXPECT_EQ(run(R.FMAP_TaskPad), 0xBEEF);
    EXPECT_EQ(run(R.FMAP_TaskTrg), 0x0F0F);

    // Woken: the running steps and the encounter step.
    EXPECT_EQ(run(R.FMAP_TaskWakeup), 2);
    Names awake = running;
    awake.push_back("FMAP_EncountStep");
    awake.insert(awake.end(), tail.begin(), tail.end());
    EXPECT_EQ(frame(), awake);
    EXPECT_EQ((u32)only(npc().FMAP_PlayerControl).a[0], 0u);

    // The closing: 10, 11 and 12 in one frame when everything has stopped.
    W::mapScreen.set(c, w, 2);
    answers["FMAP_DISC_ReadCancelIsEnd"] = 1;
    answers["SNDDRV_EndChkAllStopADXSE"] = 1;
    // In the running state a close request moves the task straight to state 10. During the opening
    // it only sets a mode bit, as ACloseDuringTheOpeningEndsTheTaskInTheFirstRunningFrame shows.
    EXPECT_EQ(run(R.FMAP_TaskClose), 2);
    EXPECT_EQ(W::state.get(c, w), 10);
    // The closing stores this y rotation in lastHeading and marks it as kept. The next opening
    // compares its own heading with it to turn the turn matrix.
    P::rot.set(c, p, 1, 0.75f);
    EXPECT_EQ(frame(), (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "FMAP_effect_close",
                              "FMAP_freeObjSlotAll", "FMAP_readCancelAll", "GM_EndDGMap", "SNDDRV_AllStopADXSE",
                              "FMAP_ObjSlotLoadAll", "FMAP_updateAreaEffect", "FMAP_DISC_ReadCancelIsEnd",
                              "MEFFECT_GetStat", "SNDDRV_EndChkAllStopADXSE", "FMAP_releaseScene", "FMAP_freeChunk",
                              "SNDDRV_DelAdxData_All", "SYS_DelTask"}));
    EXPECT_EQ(P::headingKept.get(c, p), 1);
    EXPECT_EQ(P::lastHeading.get(c, p), 0.75f);
    // The argument is the 1 that SetUp put in areaHandleReq, not the 7 that FMAP_allocChunk
    // answered.
    EXPECT_EQ((u32)only(R.FMAP_freeChunk).a[0], 1u);
    EXPECT_EQ((u32)only_at(addr_of::SYS_DelTask).a[0], (u32)TASK_REC);
    EXPECT_EQ(W::state.get(c, w), 255);
    EXPECT_EQ(status(), 0);
}

TEST_F(FieldMainTest, AReadThatCannotBeRegisteredIsTriedAgainWithoutThePackStep) {
    // Both refusals leave the task in state 2, so the registration is tried again in the next
    // frame, and the status stays at 1.
    for (s32 refusal : {-1, -2}) {
        W::state.set(c, w, W::ST_START);
        answers["FMAP_DISC_RegistReadFile"] = refusal;
        EXPECT_EQ(frame(), (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "EvtSetHensu",
                                  "FMAP_DISC_RegistReadFile"}));
        EXPECT_EQ(W::state.get(c, w), 2);
        EXPECT_EQ(status(), 1);
    }
    // A pending prefetch read holds the registration back.
    u32 pre = 0x1C98000, pre_work = 0x1C98100;
    wr32(c, pre + 4, pre_work);
    // The prefetch work has 20 entries: 16-bit file numbers from +2, where -1 means unused, and
    // their read states from +62. Only the last entry is in use, so the scan has to reach the end
    // to find it.
    for (u32 i = 0; i < 20; i++) st<s16>(c, pre_work + 2 + 2 * i, -1);
    st<s16>(c, pre_work + 2 + 2 * 19, 40);
    st<s16>(c, pre_work + 62 + 2 * 19, 3);
    wr32(c, global(R.FMAP_sakiyomiTaskPtr_hi), pre);
    // An answer of 0 would accept the registration, so the missing call shows that the prefetch
    // alone holds it back. The task is still in state 2 from the loop, which is why EvtSetHensu is
    // not called either.
    answers["FMAP_DISC_RegistReadFile"] = 0;
    EXPECT_EQ(frame(), (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk"}));
}

TEST_F(FieldMainTest, AMapNumberOutsideTheTableAndADirectoryThatDoesNotFitStopTheOpening) {
    // The number is stored unsigned but reported signed, so 0xFFFF appears as -1. Each death runs
    // in a child process, which leaves the state here at ST_START for the second value.
    for (s16 map : {-1, 785}) {
        P::mapNo.set(c, p, (u16)map);
        EXPECT_DEATH(frame(), "asked to open map " + std::to_string(map) + ", outside the map file table");
    }
    P::mapNo.set(c, p, 3);
    put_area(1, {});
    W::state.set(c, w, W::ST_SETUP);
    // Starting at state 4 skips the state that looks up the file number, so the number the message
    // prints is set by hand.
    W::areaFileNo.set(c, w, 0x1234);
    // 100 bytes end before the entrance table at +180, and 0x1001 is one byte more than the 0x1000
    // that FIFO_GetSize answers.
    for (u32 length : {100u, 0x1001u}) {
        st<u32>(c, AREA_FILE + 12, length);
        EXPECT_DEATH(frame(), "area directory of map 3 \\(file 4660\\) is " + std::to_string(length) +
                                  " bytes long, which does not fit its 4096-byte file");
    }
}

// The placement at the entrance (state 4) and on a marker (state 6).
TEST_F(FieldMainTest, ThePlayerIsPlacedAtTheEntranceOrAMarker) {
    struct Case {
        const char* what;
        // From 0 up this is a number to search for. -2 takes the first entry whatever its number,
        // and -1 skips the placement.
        s16 entrance;
        std::vector<Entry> table;
        u32 length;  // 0: the table's own
        bool marker;
        std::array<float, 6> place;
    };
    // The first case also holds an entry numbered -2, which a search would find, so taking entry 9
    // proves that none is made. In the short directory, 212 = 180 + 32 leaves room for one entry
    // only, and entrance 4 counts as missing although its bytes follow in memory.
    const std::vector<Case> cases = {
        {"-2 takes the first entry without a search", -2, {{9, 0, 1, 2, 3, 4, 5, 6}, {-2, 0, 7, 7, 7, 7, 7, 7}}, 0,
         true, {1, 2, 3, 4, 5, 6}},
        {"flags 2 keep the position", 9, {{8, 0, 7, 7, 7, 7, 7, 7}, {9, 2, 1, 2, 3, 4, 5, 6}}, 0, false,
         {-1, -2, -3, 4, 5, 6}},
        {"a missing entrance clears the place", 4, {{9, 0, 1, 2, 3, 4, 5, 6}}, 0, false, {0, 0, 0, 0, 0, 0}},
        {"no entrances: a marker places the player", 4, {}, 0, true, {21, 22, 23, 24, 25, 26}},
        {"an entry past the directory's end is not read", 4, {{9, 0, 1, 2, 3, 4, 5, 6}, {4, 0, 7, 7, 7, 7, 7, 7}},
         212, false, {0, 0, 0, 0, 0, 0}},
        {"-1 leaves the place alone", -1, {{9, 0, 1, 2, 3, 4, 5, 6}}, 0, true, {-1, -2, -3, -4, -5, -6}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The cases share one chunk address, so the directory of the previous case is wiped before
        // the next is copied in.
        for (u32 i = 0; i < 256; i++) st<u8>(c, DIR + i, 0);
        // What lies in the chunk's memory past the directory copied in.
        for (u32 i = 0; i < 64; i++) st<u8>(c, AREA_FILE + 180 + i, 0);
        put_area(1, k.table, k.length);
        // The chunk's memory past a short directory holds the next entry.
        if (k.length)
            for (u32 i = k.length; i < 244; i++) st<u8>(c, DIR + i, ld<u8>(c, AREA_FILE + i));
        // The marker record holds position and rotation as six floats from +4. The values 21 to 26
        // cannot be mistaken for those of an entrance.
        for (u32 i = 0; i < 6; i++) st<float>(c, MARKER + 4 + 4 * i, 21.0f + (float)i);
        answers["FMAP_SerchModelID"] = k.marker ? (s32)MARKER : 0;
        W::state.set(c, w, W::ST_SETUP);
        P::entranceNo.set(c, p, k.entrance);
        pos_rot({-1, -2, -3, -4, -5, -6});
        frame();
        EXPECT_EQ(pos_rot(), k.place);
        // The marker is looked up for an entrance number from 0 up even if the table held that
        // entrance. For -1 and -2 it is not looked up, although those cases have a marker to
        // offer.
        EXPECT_EQ(calls_to(fn(npc().FMAP_SerchModelID)).size(), k.entrance >= 0 ? 1u : 0u);
        EXPECT_EQ(W::state.get(c, w), 7);
    }
}

// On the world map the vehicle byte chooses the player object and place.
TEST_F(FieldMainTest, OnTheWorldMapTheVehicleChoosesThePlayerObject) {
    constexpr u32 SHIP_REC = 0x1B20000;
    // The ship's stored place is 100 to 105, position first and rotation after it.
    for (u32 i = 0; i < 6; i++) GlbShipPlace.set(c, i, 100.0f + (float)i);
    answers["FMAP_getShipID"] = 741;
    answers["FMAP_SerchChunkID"] = (s32)SHIP_REC;
    answers["MEFFECT_SozaiGetStat"] = 1;
    answers["SNDDRV_ReadAdxDataEndChk"] = 1;
    // Writes a height through the third argument and answers 1 for a hit, so the test can tell
    // whether the task takes the height from there.
    fake(fn(R.FMAP_chkMapAtari), [](EeCtx* c) {
        st<float>(c, arg(c, 2), 12.5f);
        ret(c, 1);
    });
    struct Case {
        u8 vehicle;
        s16 obj, mode;
        std::vector<u32> created;
        bool aboard;
    };
    // Vehicle 1 creates the ship beside player object 1100, while 129 makes the ship itself the
    // player object and places the player at the ship's stored place. The unlisted value 7 creates
    // nothing and leaves object and mode at 0.
    for (const Case& k : std::vector<Case>{{0, 1100, 0, {1100}, false},
                                           {1, 1100, 4, {1100, 741}, false},
                                           {129, 741, 2, {741}, true},
                                           {7, 0, 0, {}, false}}) {
        SCOPED_TRACE(k.vehicle);
        put_area(0, {{3, 0, 1, 2, 3, 4, 5, 6}});
        GlbVehicle.set(c, k.vehicle);
        W::state.set(c, w, W::ST_SETUP);
        P::entranceNo.set(c, p, -1);
        // Set again for every case, because this opening is expected to drop the kept heading
        // whatever the vehicle is.
        P::headingKept.set(c, p, 1);
        P::objId.set(c, p, 0);
        P::vehicleMode.set(c, p, 0);
        // Clears what the previous case wrote, so that a ship place found afterwards comes from
        // this frame.
        for (u32 i = 0; i < 6; i++) st<float>(c, SHIP_REC + 24 + 4 * i, 0.0f);
        pos_rot({-1, -2, -3, -4, -5, -6});
        frame();
        EXPECT_EQ(P::objId.get(c, p), k.obj);
        EXPECT_EQ(P::vehicleMode.get(c, p), k.mode);
        EXPECT_EQ(P::headingKept.get(c, p), 0);
        std::vector<u32> created;
        for (const FakeCall& f : calls_to(fn(npc().FMAP_CreateObj))) created.push_back((u32)f.a[0]);
        EXPECT_EQ(created, k.created);
        bool ship = k.vehicle == 1 || k.vehicle == 129;
        // The six floats start at +24, so +44 is the last one and receives 105 when the ship's
        // place is copied into its record.
        EXPECT_EQ(ld<float>(c, SHIP_REC + 44), ship ? 105.0f : 0.0f);
        if (ship) {
            EXPECT_EQ((u32)only(npc().FMAP_SerchChunkID).a[2], 741u);
        }
        std::array<float, 6> place = k.aboard ? std::array<float, 6>{100, 101, 102, 103, 104, 105}
                                              : std::array<float, 6>{-1, -2, -3, -4, -5, -6};
        EXPECT_EQ(pos_rot(), place);

        // State 7: on board, the ship's height follows the collision answer.
        frame();
        auto atari = calls_to(fn(R.FMAP_chkMapAtari));
        ASSERT_EQ(atari.size(), k.aboard ? 1u : 0u);
        if (k.aboard) {
            // The collision check gets the address p + 32, and the height it returns replaces the
            // 101 that the stored place had given.
            EXPECT_EQ((u32)atari[0].a[0], p + 32);
            EXPECT_EQ((u32)atari[0].a[1], 0u);
            EXPECT_EQ((u32)atari[0].a[3], 4u);
            EXPECT_EQ(P::pos.get(c, p, 1), 12.5f);
        }
    }
}

// The heading kept at the last closing turns the turn matrix by the change.
TEST_F(FieldMainTest, TheKeptHeadingTurnsTheTurnMatrixByTheChange) {
    put_area(1, {});
    struct Case {
        float kept, now, turn;
    };
    // The turn is the new heading minus the kept one, brought back by 2 pi when it leaves the half
    // turn: from 3 to -3 is -6, which becomes about 0.283. In the last case the difference exceeds
    // the float range and stays at the largest negative float. Adding 2 pi does not change it, so
    // a wrap that only tested the range would not end.
    for (const Case& k : std::vector<Case>{
             {3.0f, -3.0f, (float)(-6.0 + 6.283185307179586)},
             {-3.0f, 3.0f, (float)(6.0 - 6.283185307179586)},
             {0.5f, 1.0f, 0.5f},
             // A change so large that a turn of 2 pi no longer alters it ends the wrap.
             {3e38f, -3e38f, -std::numeric_limits<float>::max()},
         }) {
        SCOPED_TRACE(k.kept);
        W::state.set(c, w, W::ST_SETUP);
        P::entranceNo.set(c, p, -1);
        P::headingKept.set(c, p, 1);
        P::lastHeading.set(c, p, k.kept);
        P::rot.set(c, p, 1, k.now);
        frame();
        FakeCall rot = only_at(dll_main_calls.sceVu0RotMatrixY.addr);
        EXPECT_EQ(rot.f[0], k.turn);
        // The rotation is built in place on a unit matrix in a temporary, and the turn matrix is
        // then multiplied by it with the result stored back. Source and destination are therefore
        // expected to be the same address in both calls.
        u32 t = (u32)only_at(dll_main_calls.sceVu0UnitMatrix.addr).a[0];
        EXPECT_EQ((u32)rot.a[0], t);
        EXPECT_EQ((u32)rot.a[1], t);
        FakeCall mul = only_at(dll_main_calls.sceVu0MulMatrix.addr);
        u32 turn = global(R.FMAP_turnMatrix_hi);
        EXPECT_EQ((u32)mul.a[0], turn);
        EXPECT_EQ((u32)mul.a[1], turn);
        EXPECT_EQ((u32)mul.a[2], t);
    }
    // Without a kept heading the matrix is left alone.
    P::headingKept.set(c, p, 0);
    W::state.set(c, w, W::ST_SETUP);
    frame();
    EXPECT_TRUE(calls_to(dll_main_calls.sceVu0MulMatrix.addr).empty());
}

TEST_F(FieldMainTest, ACloseDuringTheOpeningEndsTheTaskInTheFirstRunningFrame) {
    put_area(1, {});
    P::entranceNo.set(c, p, -1);
    W::state.set(c, w, W::ST_OBJ_FILES);
    // The request is only noted in mode bit 4, and the status stays at 1. The opening runs to its
    // end before the closing begins.
    EXPECT_EQ(run(R.FMAP_TaskClose), 1);
    EXPECT_EQ(W::mode.get(c, w) & 4, 4);
    answers["MEFFECT_SozaiGetStat"] = 1;
    answers["SNDDRV_ReadAdxDataEndChk"] = 1;
    answers["FMAP_DISC_ReadCancelIsEnd"] = 1;
    answers["SNDDRV_EndChkAllStopADXSE"] = 1;
    frame();  // 5 -> 6 -> 7
    EXPECT_EQ(status(), 1);
    frame();  // 7 -> 9
    EXPECT_EQ(status(), 3);
    Names last = frame();
    // The pending close is handled before the running steps, so this frame streams no cells and
    // moves no player. The states 10 to 12 follow in the same frame.
    EXPECT_EQ(std::count(last.begin(), last.end(), "FMAP_streamWorldCell"), 0);
    EXPECT_EQ(std::count(last.begin(), last.end(), "FMAP_PlayerControl"), 0);
    EXPECT_EQ(last.back(), "SYS_DelTask");
    EXPECT_EQ(status(), 0);
}

// State 12 polls the cancellations; only the prefetch task moves them on,
// so the field task ends in the frame after the prefetch's frame drains them.
TEST_F(FieldMainTest, TheLastStateWaitsForCancellationsThePrefetchTaskDrains) {
    // Stands for cancellations still under way. Only FMAP_DISC_CancelMain clears it, so the task
    // would wait forever if nothing else called that routine.
    bool tracked = true;
    fake(fn(R.FMAP_DISC_ReadCancelIsEnd), [&](EeCtx* c) { ret(c, tracked ? 0 : 1); });
    fake(fn(R.FMAP_DISC_CancelMain), [&](EeCtx*) { tracked = false; });
    answers["SNDDRV_EndChkAllStopADXSE"] = 1;
    W::state.set(c, w, W::ST_STOP_WAIT);
    for (int i = 0; i < 3; i++) {
        Names f = frame();
        EXPECT_EQ(f.back(), "FMAP_packMapData");
        EXPECT_EQ(std::count(f.begin(), f.end(), "FMAP_DISC_CancelMain"), 0);
        EXPECT_EQ(status(), 2);
    }
    run(R.FMAP_DISC_CancelMain);  // the prefetch task's frame
    EXPECT_EQ(frame().back(), "SYS_DelTask");
    EXPECT_EQ(status(), 0);

    // An area effect still releasing holds the state before any other poll.
    make_task();
    // The new work has not been through FMAP_initMapData, so the handle count that SetUp had
    // passed to it is set by hand.
    W::chunkHandleCount.set(c, w, 128);
    W::state.set(c, w, W::ST_STOP_WAIT);
    answers["FMAP_updateAreaEffect"] = 1;
    // The cancellations already report their end at this point, so the missing poll is due to the
    // area effect alone.
    EXPECT_EQ(frame(), (Names{"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "FMAP_ObjSlotLoadAll",
                              "FMAP_updateAreaEffect", "FMAP_packMapData"}));
}

// A table word naming other code that jumps on into a state's label: the
// label goes on with the frame the task's start opened (the work and the
// directory chunk in the saved registers), runs only its state's part,
// dispatches again through the table where the state says continue, and
// leaves through the one epilogue with sp and the caller's registers back.
TEST_F(FieldMainTest, AJumpIntoAStateLabelGoesOnFromThatState) {
    constexpr u32 OTHER = 0x1E00000;
    const Names head = {"FMAP_maddress", "FMAP_MoveVectorCamera_chk", "other code"};
    struct Case {
        const char* what;
        u8 state;  // whose table word names the other code
        const Off& label;
        u8 mode;
        std::map<std::string, s32> answers;
        Names then;  // after the prologue and the other code
        u8 state_after;
    };
    const std::vector<Case> cases = {
        {"the start continues through the table", W::ST_START, R.FMAP_TaskMain_78, 0, {},
         {"EvtSetHensu", "FMAP_DISC_RegistReadFile", "DISC_ReadEndChk", "FMAP_packMapData"}, W::ST_READ_WAIT},
        {"a refused read ends the frame without the pack step", W::ST_READ, R.FMAP_TaskMain_ec, 0,
         {{"FMAP_DISC_RegistReadFile", -1}}, {"FMAP_DISC_RegistReadFile"}, W::ST_READ},
        {"the object files come from the chunk in s1", W::ST_OBJ_FILES, R.FMAP_TaskMain_600, 0, {},
         {"FMAP_setObjSlotFile", "FMAP_ObjSlotLoadAll", "FMAP_NpcStepAll", "FMAP_SerchModelID",
          "FMAP_CreateCharaObjAll", "FMAP_packMapData"},
         W::ST_READY_WAIT},
        {"a close turns the running state into the closing", W::ST_RUN, R.FMAP_TaskMain_a10, W::MODE_CLOSE,
         {{"FMAP_DISC_ReadCancelIsEnd", 1}, {"SNDDRV_EndChkAllStopADXSE", 1}},
         {"FMAP_effect_close", "FMAP_freeObjSlotAll", "FMAP_readCancelAll", "SNDDRV_AllStopADXSE",
          "FMAP_ObjSlotLoadAll", "FMAP_updateAreaEffect", "FMAP_DISC_ReadCancelIsEnd", "MEFFECT_GetStat",
          "SNDDRV_EndChkAllStopADXSE", "FMAP_releaseScene", "FMAP_freeChunk", "SNDDRV_DelAdxData_All",
          "SYS_DelTask"},
         W::ST_DELETED},
        {"the tail only packs", 0, R.FMAP_TaskMain_c10, 0, {}, {"FMAP_packMapData"}, 0},
    };
    // The dispatch takes a 32-bit code address from entry `state` of this table. Replacing that
    // word sends the state through OTHER.
    const u32 table = global(R.FMAP_TaskMainJumpTbl_hi);
    // Each case starts from the answers of SetUp, so an answer one case adds does not reach the
    // next.
    const auto base = answers;
    names[OTHER] = "other code";
    // State 5 takes the object file number from the directory chunk. State 4, which would copy it
    // there, is not run in these cases.
    st<s16>(c, DIR + 164, 5);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        make_task();
        W::state.set(c, w, k.state);
        W::mode.set(c, w, k.mode);
        answers = base;
        for (auto& [n, v] : k.answers) answers[n] = v;
        u32 word = rd32(c, table + 4 * k.state);
        // Only the word of the tested state is redirected; later states still go through their own
        // entries. The word is put back at the end of the case.
        wr32(c, table + 4 * k.state, OTHER);
        u32 top = c->r[R_SP].w[0], to = fn(k.label);
        int entered = 0;
        // `top` and `to` are copied, the rest is captured by reference. The stack pointer must lie
        // below `top` here, which shows that the task's frame is open when the label takes over.
        fake(OTHER, [&, top, to](EeCtx* c) {
            // A label that runs the dispatch again would come back here.
            if (++entered > 1) {
                ADD_FAILURE() << "the dispatch ran again";
                return;
            }
            EXPECT_LT(c->r[R_SP].w[0], top);
            jump(c, to);
        });
        // Recognisable caller values for the two saved registers. The task uses both for itself,
        // so finding them again afterwards proves that the epilogue restored them.
        c->r[R_S0].d[0] = 0x5050, c->r[R_S1].d[0] = 0x5151;
        Names want = head;
        want.insert(want.end(), k.then.begin(), k.then.end());
        EXPECT_EQ(frame(), want);
        EXPECT_EQ(W::state.get(c, w), k.state_after);
        if (k.state == W::ST_OBJ_FILES) {
            EXPECT_EQ((u32)only(R.FMAP_setObjSlotFile).a[1], 5u + 17355);
        }
        EXPECT_EQ(c->r[R_SP].w[0], top);
        EXPECT_EQ(c->r[R_S0].d[0], 0x5050u);
        EXPECT_EQ(c->r[R_S1].d[0], 0x5151u);
        wr32(c, table + 4 * k.state, word);
    }
}

TEST_F(FieldMainTest, TheResetEndsTheTaskAtOnce) {
    W::state.set(c, w, W::ST_RUN);
    W::areaHandleReq.set(c, w, 1);
    run(R.FMAP_TaskReset);
    Names got;
    for (const FakeCall& k : calls) got.push_back(names[k.addr]);
    EXPECT_EQ(got, (Names{"FMAP_freeObjSlotAll", "FMAP_readCancelAll", "FMAP_releaseScene", "FMAP_freeChunk",
                          "SYS_DelTask"}));
    EXPECT_EQ(W::state.get(c, w), 255);
    EXPECT_EQ(status(), 0);
    calls.clear();
    // With the task gone, a second reset must release nothing again.
    run(R.FMAP_TaskReset);
    EXPECT_TRUE(calls.empty());
}

TEST_F(FieldMainTest, TheSlotsHaveSettledOnlyInStates0And4And8) {
    u32 slots = global(R.FMAP_objSlotTbl_hi);
    u32 busy = global(R.FMAP_objLoadBusy_hi);
    struct Case {
        s8 busy;
        u32 slot;
        u8 state;
        s32 settled;
    };
    // The state byte is compared as a whole: 0x84 does not count as settled although its low bits
    // equal 4. Slots 0 and 63 cover both ends of the table, and the last case shows that the busy
    // flag overrules slots that are all empty.
    for (const Case& k : std::vector<Case>{
             {0, 0, 0, 1}, {0, 63, 4, 1}, {0, 10, 8, 1}, {0, 63, 2, 0}, {0, 0, 6, 0}, {0, 5, 0x84, 0}, {1, 0, 0, 0}}) {
        for (u32 i = 0; i < 64; i++) st<u8>(c, slots + 14 * i, 0);
        st<u8>(c, slots + 14 * k.slot, k.state);
        st<s8>(c, busy, k.busy);
        EXPECT_EQ(run(R.FMAP_chkModelLoadAll), k.settled) << (int)k.state << " in slot " << k.slot;
    }
}

TEST_F(FieldMainTest, ThePrefetchReadsHaveEndedWhenNoEntryWaits) {
    u32 pre = 0x1C98000, work = 0x1C98100;
    u32 ptr = global(R.FMAP_sakiyomiTaskPtr_hi);
    EXPECT_EQ(run(R.FMAP_sakiyomi_readIsEnd), 1);  // no prefetch
    wr32(c, ptr, pre);
    EXPECT_EQ(run(R.FMAP_sakiyomi_readIsEnd), 1);  // no work
    wr32(c, pre + 4, work);
    // Two arrays of 20 entries: file numbers from +2, with -1 for an unused entry, and read states
    // from +62.
    for (u32 i = 0; i < 20; i++) st<s16>(c, work + 2 + 2 * i, -1), st<s16>(c, work + 62 + 2 * i, 0);
    EXPECT_EQ(run(R.FMAP_sakiyomi_readIsEnd), 1);
    st<s16>(c, work + 2 + 2 * 7, 500);
    // A finished read may stay in its entry. Only the state decides whether it is waited for, as
    // the change from -2 to -1 below shows.
    st<s16>(c, work + 62 + 2 * 7, -2);  // held, read finished
    EXPECT_EQ(run(R.FMAP_sakiyomi_readIsEnd), 1);
    st<s16>(c, work + 62 + 2 * 7, -1);  // queued
    EXPECT_EQ(run(R.FMAP_sakiyomi_readIsEnd), 0);
}

// The compaction step over headers laid out by hand: block offsets from
// the block base (the area + 4 x 128).
class FieldPackTest : public FieldFixture {
protected:
    // END is the offset of the sentinel's header from the block base: the area of 0x80000 bytes
    // less the handle table of 4 x 128 bytes and the 12 bytes of the header itself.
    static constexpr u32 K = 128, END = 0x80000 - 4 * K - 12;
    u32 area = 0, base = 0;
    void SetUp() override {
        FieldFixture::SetUp();
        make_task();
        run(R.FMAP_initMapData, {0x80000, K});
        area = MAP_DATA;
        base = area + 4 * K;
    }
    // Writes a header of three words: previous block, next block, owner. Owner -1 marks a free
    // block. A handle below K also gets its table entry pointed at the block, while the sentinel's
    // owner K lies just outside the table and is not entered.
    void block(u32 at, s32 prev, s32 next, s32 owner) {
        st<s32>(c, base + at, prev);
        st<s32>(c, base + at + 4, next);
        st<s32>(c, base + at + 8, owner);
        if (owner >= 0 && (u32)owner < K) st<s32>(c, area + 4 * (u32)owner, (s32)at);
    }
    std::array<s32, 3> header(u32 at) {
        return {ld<s32>(c, base + at), ld<s32>(c, base + at + 4), ld<s32>(c, base + at + 8)};
    }
};

TEST_F(FieldPackTest, TheInitialAreaIsOneFreeBlockBeforeTheSentinel) {
    // -1 stands for no neighbour on either side, so the free block begins the chain and the
    // sentinel ends it.
    EXPECT_EQ(header(0), (std::array<s32, 3>{-1, (s32)END, -1}));
    EXPECT_EQ(header(END), (std::array<s32, 3>{0, -1, (s32)K}));
    EXPECT_EQ(ld<s32>(c, area), -1);
    EXPECT_EQ(ld<s32>(c, area + 4 * (K - 1)), -1);
    EXPECT_EQ(ld<u16>(c, work() + 20), K);
    run(R.FMAP_packMapData);
    EXPECT_EQ(header(0), (std::array<s32, 3>{-1, (s32)END, -1}));
}

TEST_F(FieldPackTest, OneBlockMovesDownPerStepAndFreeBlocksJoin) {
    // free 0..64, used by 1 at 64..112, free 112..160, used by 2 at 160..200, free to the end.
    block(0, -1, 64, -1);
    block(64, 0, 112, 1);
    block(112, 64, 160, -1);
    block(160, 112, 200, 2);
    block(200, 160, (s32)END, -1);
    block(END, 200, -1, K);
    // Fills the block's contents after its 12-byte header, so the move can be checked byte by
    // byte.
    for (u32 i = 12; i < 48; i++) st<u8>(c, base + 64 + i, (u8)i);
    run(R.FMAP_packMapData);
    // Block 1 is 48 bytes long and moves from 64 to 0. The 64 free bytes now start at 48 and join
    // the free 112 to 160, giving one free block from 48 to 160. The handle entry follows the
    // block to 0.
    EXPECT_EQ(header(0), (std::array<s32, 3>{-1, 48, 1}));
    EXPECT_EQ(ld<s32>(c, area + 4), 0);
    for (u32 i = 12; i < 48; i++) ASSERT_EQ(ld<u8>(c, base + i), (u8)i) << i;
    EXPECT_EQ(header(48), (std::array<s32, 3>{0, 160, -1}));  // joined with the free block after it
    EXPECT_EQ(header(160), (std::array<s32, 3>{48, 200, 2}));  // not moved yet

    run(R.FMAP_packMapData);
    // Block 2 is 40 bytes long and moves from 160 to 48, so the free space starts at 88 and joins
    // the rest up to the sentinel, whose back link must follow.
    EXPECT_EQ(header(48), (std::array<s32, 3>{0, 88, 2}));
    EXPECT_EQ(ld<s32>(c, area + 8), 48);
    EXPECT_EQ(header(88), (std::array<s32, 3>{48, (s32)END, -1}));
    EXPECT_EQ(header(END)[0], 88);

    run(R.FMAP_packMapData);  // nothing left to move
    EXPECT_EQ(header(88), (std::array<s32, 3>{48, (s32)END, -1}));
}

TEST_F(FieldPackTest, AnOwnerOutsideTheHandleTableIsNotEntered) {
    block(0, -1, 64, -1);
    block(64, 0, 112, 200);  // no handle 200 among 128
    block(112, 64, (s32)END, -1);
    block(END, 112, -1, K);
    // Entry 200 would lie 800 bytes into the area, which is 288 past the block base and inside the
    // free block. A write there would damage block contents, so the word has to survive.
    u32 beyond = area + 4 * 200;  // where the table's entry 200 would lie: the block area
    st<s32>(c, beyond, 0x12345678);
    run(R.FMAP_packMapData);
    // The block still moves down and keeps its owner number; only the entry in the handle table is
    // left out.
    EXPECT_EQ(header(0), (std::array<s32, 3>{-1, 48, 200}));
    EXPECT_EQ(ld<s32>(c, beyond), 0x12345678);
}

TEST_F(FieldPackTest, ALinkThatLeadsBackOrOutOfTheAreaStopsTheStep) {
    // A next link must lead forward and not past the sentinel. 0 leads back, 64 leads to the block
    // itself, and END + 4 lies beyond the last header.
    for (s32 bad : {0, 64, (s32)END + 4}) {
        block(0, -1, 64, 3);
        block(64, 0, bad, 4);
        EXPECT_DEATH(run(R.FMAP_packMapData), "block at offset 64 links to " + std::to_string(bad));
    }
}

}  // namespace
