// The field effects' entries by map number, the area effects of map-effect
// kinds 1 and 2, the town-event camera drift and the map-data reference
// helpers.
#include <gtest/gtest.h>

#include <string>

#include "game/fmap/field/field_records.h"
#include "support/tools/stderr_capture.h"
#include "field_effect_fixture.h"

namespace {
using TW = FMAP_TaskWork;
}

// Fixture for the entries chosen by map number and for the area effects of kinds 1 and 2. A test
// either fakes the routines and reads from the call log which ones an entry reached, or fakes only
// the map-effect module and lets the real routines run against the task work and the instance
// works. The second way needs `fake_meffect` first, and `open_end_list` before a close whose
// end-list entry is checked.
class FieldEffectsTest : public FieldEffectFixture {
protected:
    static constexpr u32 EFFECT_WORKS = 0x1D40000;

    // Every routine an entry may run, faked; the names of those called.
    void fake_routines() {
        for (const Off* r : routine_rows()) fake(fn(*r));
    }
    // The rows are returned as pointers and not as addresses because `ran` needs both the function
    // address, to match a logged call, and the name, to print it. A routine missing from this list
    // would be neither faked nor reported.
    std::vector<const Off*> routine_rows() const {
        return {&N.FMAP_effect_woldGradInit,     &N.FMAP_effect_woldUVInit,       &N.FMAP_effect_woldExec,
                &N.FMAP_effect_woldVREKalpha,    &N.FMAP_effect_woldTikeiModel,   &N.FMAP_effect_woldGradClose,
                &N.FMAP_effect_woldGradDispOff,  &N.FMAP_effect_woldGradDispOn,   &N.FMAP_effect_meffect1Exec,
                &N.FMAP_effect_meffect1Close,    &N.FMAP_effect_meffect1DispOff,  &N.FMAP_effect_meffect1DispOn,
                &N.FMAP_effect_meffect2Exec,     &N.FMAP_effect_meffect2Close,    &N.FMAP_effect_meffect2DispOff,
                &N.FMAP_effect_meffect2DispOn,   &N.FMAP_effect_scrollColorExec,  &N.FMAP_effect_scrollAlphaExec,
                &N.FMAP_effect_cameraExec,       &N.FMAP_effect_cameraInit,       &N.FMAP_effect_uvScrollExec,
                &N.FMAP_effect_cycleSpeedExec,   &N.FMAP_effect_emitterBlinkExec, &N.FMAP_effect_alphaPulseExec};
    }
    // Clears the log first, so the string holds this entry's calls alone, in call order and parted
    // by single spaces. An empty string means that none of the listed routines ran.
    std::string ran(const Off& entry) {
        calls.clear();
        run(entry);
        std::string s;
        // The log drives the outer loop, which keeps the order of the calls and shows a routine
        // called twice as two words. Calls to fakes outside the list match no row and leave no
        // trace in the string.
        for (const FakeCall& k : calls)
            for (const Off* r : routine_rows())
                if (k.addr == fn(*r)) s += std::string(s.empty() ? "" : " ") + (r->name + 12);  // past "FMAP_effect_"
        return s;
    }

    // The map-effect module: materials loaded or not, instances started
    // at `slot` (-1: none free), works 260 bytes apart.
    void fake_meffect(bool loaded, s32 slot) {
        // The four fakes stand for the whole life of an instance: register the materials, ask
        // whether they are loaded, start, and find the work. A test may replace one of them later,
        // as the kind 1 test does with the load status.
        fake(fn(N.regist));
        fake(fn(N.sozai_get_stat), [loaded](EeCtx* c) { ret(c, loaded ? 1 : 0); });
        fake(fn(N.effect_start), [slot](EeCtx* c) { ret(c, slot); });
        fake(fn(N.get_work), [](EeCtx* c) { ret(c, EFFECT_WORKS + 260 * arg(c, 0)); });
    }
    // The same sum as the `get_work` fake, so a test reads the bytes the routine wrote: slot 4
    // lies 1040 bytes past EFFECT_WORKS.
    u32 effect_work(s32 slot) const { return EFFECT_WORKS + 260 * (u32)slot; }
    // Marks all ten end-list entries free. Free is -2 and not -1, because a close without a
    // running instance stores -1 as its number, and that entry counts as taken.
    void open_end_list() {
        for (u32 i = 0; i < 10; i++) TW::effSlotNo.set(c, work(), i, -2), TW::effSlotKind.set(c, work(), i, -1);
    }
};

TEST_F(FieldEffectsTest, EachEntryRunsTheRoutinesOfItsMapsGroup) {
    fake_routines();
    struct Case {
        s16 map;
        const char *init, *task, *close, *off, *on;
    };
    // Maps 271 and 278 share a group that also scrolls alpha, while 353 runs the kind 1 effect
    // alone. The camera is set up last in each init, and the last four maps have a task routine
    // but nothing to close, hide or show.
    const Case cases[] = {
        {0, "woldGradInit woldUVInit cameraInit", "woldExec woldVREKalpha woldTikeiModel", "woldGradClose",
         "woldGradDispOff", "woldGradDispOn"},
        {271, "meffect1Exec cameraInit", "scrollAlphaExec meffect1Exec", "meffect1Close", "meffect1DispOff",
         "meffect1DispOn"},
        {278, "meffect1Exec cameraInit", "scrollAlphaExec meffect1Exec", "meffect1Close", "meffect1DispOff",
         "meffect1DispOn"},
        {353, "meffect1Exec cameraInit", "meffect1Exec", "meffect1Close", "meffect1DispOff", "meffect1DispOn"},
        {280, "meffect2Exec cameraInit", "meffect2Exec", "meffect2Close", "meffect2DispOff", "meffect2DispOn"},
        {287, "meffect2Exec cameraInit", "meffect2Exec", "meffect2Close", "meffect2DispOff", "meffect2DispOn"},
        {218, "meffect2Exec cameraInit", "meffect2Exec", "meffect2Close", "meffect2DispOff", "meffect2DispOn"},
        {206, "cameraInit", "uvScrollExec", "", "", ""},
        {227, "cameraInit", "cycleSpeedExec", "", "", ""},
        {249, "cameraInit", "emitterBlinkExec", "", "", ""},
        {257, "cameraInit", "emitterBlinkExec", "", "", ""},
    };
    // Numbers that fall outside the groups, some right beside them: 279 lies between 278 and 280,
    // and 288 follows 287. The negative ones check that a map number below zero also ends in the
    // default group.
    const s16 others[] = {279, 288, 252, 254, 294, 351, 358, -1, -300};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.map);
        map(k.map);
        EXPECT_EQ(ran(N.FMAP_effect_init), k.init);
        EXPECT_EQ(ran(N.FMAP_effect_task), k.task);
        EXPECT_EQ(ran(N.FMAP_effect_close), k.close);
        EXPECT_EQ(ran(N.FMAP_effect_DispOff), k.off);
        EXPECT_EQ(ran(N.FMAP_effect_DispOn), k.on);
    }
    for (s16 m : others) {
        SCOPED_TRACE(m);
        map(m);
        EXPECT_EQ(ran(N.FMAP_effect_init), "cameraInit");
        EXPECT_EQ(ran(N.FMAP_effect_task), "scrollColorExec scrollAlphaExec cameraExec");
        EXPECT_EQ(ran(N.FMAP_effect_close), "");
        EXPECT_EQ(ran(N.FMAP_effect_DispOff), "");
        EXPECT_EQ(ran(N.FMAP_effect_DispOn), "");
    }
}

TEST_F(FieldEffectsTest, InitForgetsTheAreaEffectAndOnMap227TheEyeLight) {
    fake_routines();
    // Map 226 is the counter-check: its init also resets the effect number from 5 to -1, but must
    // leave the eye-light word at 1.
    for (s16 m : {227, 226}) {
        TW::fieldEffNo.set(c, work(), 5);
        wr32(c, at(N.FMAP_effect_EyeLightDone), 1);
        map(m);
        run(N.FMAP_effect_init);
        EXPECT_EQ(TW::fieldEffNo.get(c, work()), -1);
        EXPECT_EQ(rd32(c, at(N.FMAP_effect_EyeLightDone)), m == 227 ? 0u : 1u) << m;
    }
}

// Follows one kind 2 instance through its whole life by the five entries, with the routines
// themselves real. Byte 0 of the work carries the request to end, byte 1 the display state, and
// the floats from +8 the position.
TEST_F(FieldEffectsTest, KindTwoLoadedAtInitStartsFollowsHidesShowsAndEnds) {
    fake_meffect(true, 4);
    open_end_list();
    FMAP_PlayerWork::pos.set(c, player(), 0, 10.0f);
    FMAP_PlayerWork::pos.set(c, player(), 1, 2.0f);
    FMAP_PlayerWork::pos.set(c, player(), 2, -7.0f);
    // 283 is none of the maps in the table test, but lies between 280 and 287 and so shows that
    // the kind 2 group is a range.
    map(283);
    fake(fn(N.FMAP_effect_cameraInit));
    run(N.FMAP_effect_init);
    u32 w = effect_work(4);
    EXPECT_EQ(calls_to(fn(N.regist)).size(), 1u);
    // With the materials loaded at once, a single call goes from state 0 through the registration
    // to state 2 and starts the instance. No later frame is needed.
    EXPECT_EQ(TW::effState.get(c, work(), 2), 2);
    EXPECT_EQ(TW::effRefCnt.get(c, work(), 2), 1);
    EXPECT_EQ(TW::fieldEffNo.get(c, work()), 4);
    EXPECT_EQ(rd8(c, w + 1), 0);
    EXPECT_EQ(ld<float>(c, w + 8), 10.0f);
    // The effect floats 3.5 above the player: 2.0 + 3.5 = 5.5. The other two coordinates are taken
    // over unchanged.
    EXPECT_EQ(ld<float>(c, w + 12), 5.5f);
    EXPECT_EQ(ld<float>(c, w + 16), -7.0f);
    EXPECT_EQ(ld<float>(c, w + 20), 1.0f);

    FMAP_PlayerWork::pos.set(c, player(), 0, 11.0f);
    run(N.FMAP_effect_DispOff);
    EXPECT_EQ(rd8(c, w + 1), 255);
    run(N.FMAP_effect_task);  // hidden, it still follows; nothing starts again
    EXPECT_EQ(ld<float>(c, w + 8), 11.0f);
    EXPECT_EQ(calls_to(fn(N.effect_start)).size(), 1u);
    run(N.FMAP_effect_DispOn);
    EXPECT_EQ(rd8(c, w + 1), 0);

    run(N.FMAP_effect_close);
    EXPECT_EQ(rd8(c, w), 254);
    // Close hands the instance number and its kind to the end list and only then forgets it in the
    // task work. Without the entry nothing would remember which instance still has to finish.
    EXPECT_EQ(TW::effSlotNo.get(c, work(), 0), 4);
    EXPECT_EQ(TW::effSlotKind.get(c, work(), 0), 2);
    EXPECT_EQ(TW::fieldEffNo.get(c, work()), -1);
    EXPECT_EQ(TW::effState.get(c, work(), 2), 2);  // the end-list pass owns its return to 0
}

// State 1 means registered but not loaded, state 2 started. The three calls cover the wait, the
// start and a later frame, which must neither register nor start again.
TEST_F(FieldEffectsTest, KindOneWaitsForItsMaterialsThenStartsOnce) {
    fake_meffect(false, 3);
    run(N.FMAP_effect_meffect1Exec);
    EXPECT_EQ(TW::effState.get(c, work(), 1), 1);
    EXPECT_TRUE(calls_to(fn(N.effect_start)).empty());
    fake(fn(N.sozai_get_stat), [](EeCtx* c) { ret(c, 1); });
    run(N.FMAP_effect_meffect1Exec);
    run(N.FMAP_effect_meffect1Exec);
    EXPECT_EQ(calls_to(fn(N.regist)).size(), 1u);
    EXPECT_EQ(calls_to(fn(N.effect_start)).size(), 1u);
    EXPECT_EQ(TW::effState.get(c, work(), 1), 2);
    EXPECT_EQ(TW::effRefCnt.get(c, work(), 1), 1);
    EXPECT_EQ(TW::fieldEffNo.get(c, work()), 3);
    // A shown kind 1 instance has 3 in its display byte where kind 2 has 0. DispOn must therefore
    // put back the value of its own kind after the 255 of DispOff.
    EXPECT_EQ(rd8(c, effect_work(3) + 1), 3);
    run(N.FMAP_effect_meffect1DispOff);
    EXPECT_EQ(rd8(c, effect_work(3) + 1), 255);
    run(N.FMAP_effect_meffect1DispOn);
    EXPECT_EQ(rd8(c, effect_work(3) + 1), 3);
}

// Every instance in use: nothing is counted, so that the end-list pass does
// not wait for an instance that never was; close still hands over -1.
TEST_F(FieldEffectsTest, AStartThatFindsNoFreeInstanceCountsNothing) {
    open_end_list();
    for (u32 kind : {1u, 2u}) {
        SCOPED_TRACE(kind);
        fake_meffect(true, -1);
        calls.clear();
        run(kind == 1 ? N.FMAP_effect_meffect1Exec : N.FMAP_effect_meffect2Exec);
        // The state still moves on to 2, so the start is not tried again in later frames. Only the
        // reference count tells that no instance came of it.
        EXPECT_EQ(TW::effState.get(c, work(), kind), 2);
        EXPECT_EQ(TW::effRefCnt.get(c, work(), kind), 0);
        EXPECT_EQ(TW::fieldEffNo.get(c, work()), -1);
        // A work looked up for slot -1 would lie 260 bytes before the first one, so exec, close
        // and show must each check the number before they ask for the work.
        EXPECT_TRUE(calls_to(fn(N.get_work)).empty());
        run(kind == 1 ? N.FMAP_effect_meffect1Close : N.FMAP_effect_meffect2Close);
        run(kind == 1 ? N.FMAP_effect_meffect1DispOn : N.FMAP_effect_meffect2DispOn);
        EXPECT_TRUE(calls_to(fn(N.get_work)).empty());
        // Kind 1 closes into entry 0 and kind 2 into entry 1. The second pass thus also proves
        // that an entry holding -1 is not taken for a free one.
        EXPECT_EQ(TW::effSlotNo.get(c, work(), kind - 1), -1);
        EXPECT_EQ(TW::effSlotKind.get(c, work(), kind - 1), (s16)kind);
    }
}

TEST_F(FieldEffectsTest, CloseAsksOnlyARunningInstanceToEndAndTakesTheFirstFreeEntry) {
    fake_meffect(true, 6);
    // 253 is the last state that is overwritten with 254. The values 254 and 255 stay, so an
    // instance already that far is not set back.
    for (u8 state : {0, 1, 253, 254, 255}) {
        open_end_list();
        // Entries 0 and 1 are in use, so the new one must land in entry 2 and leave entry 3 free.
        TW::effSlotNo.set(c, work(), 0, 9);
        TW::effSlotNo.set(c, work(), 1, 8);
        TW::fieldEffNo.set(c, work(), 6);
        wr8(c, effect_work(6), state);
        run(N.FMAP_effect_meffect2Close);
        EXPECT_EQ(rd8(c, effect_work(6)), state < 254 ? 254 : state) << (int)state;
        EXPECT_EQ(TW::effSlotNo.get(c, work(), 2), 6);
        EXPECT_EQ(TW::effSlotKind.get(c, work(), 2), 2);
        EXPECT_EQ(TW::effSlotNo.get(c, work(), 3), -2);
    }
}

TEST_F(FieldEffectsTest, CloseWithTheEndListFullLogsAndWritesNothingBesideIt) {
    fake_meffect(true, 6);
    for (u32 i = 0; i < 10; i++) TW::effSlotNo.set(c, work(), i, (s16)(10 + i)), TW::effSlotKind.set(c, work(), i, 1);
    TW::fieldEffNo.set(c, work(), 6);
    int verbose = rt_verbose;
    // Logging is switched on for this one call, and the old value is put back before the checks so
    // that a failed one cannot leave it changed for later tests.
    rt_verbose = 1;
    StderrCapture err;
    run(N.FMAP_effect_meffect1Close);
    std::string log = err.text();
    rt_verbose = verbose;
    EXPECT_NE(log.find("end list is full"), std::string::npos) << log;
    for (u32 i = 0; i < 10; i++) {
        EXPECT_EQ(TW::effSlotNo.get(c, work(), i), (s16)(10 + i));
        EXPECT_EQ(TW::effSlotKind.get(c, work(), i), 1);
    }
    // A full list loses only the entry: the instance is still asked to end and the task still
    // forgets its number.
    EXPECT_EQ(TW::fieldEffNo.get(c, work()), -1);
    EXPECT_EQ(rd8(c, effect_work(6)), 254);
}

// ---- The camera drift ----

class CameraDriftTest : public FieldEffectFixture {
protected:
    // The fake camera lives in slot 2 and points to its matrix at +20. The init at the end of the
    // setup leaves the drift off until a test makes a choice.
    static constexpr u32 CAMERA = 0x1D50000, MATRIX = 0x1D50100;
    void SetUp() override {
        FieldEffectFixture::SetUp();
        fake(addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, arg<s32>(c, 0) == 2 ? CAMERA : 0u); });
        wr32(c, CAMERA + 20, MATRIX);
        TW::cameraSlot.set(c, work(), 2);
        run(N.FMAP_effect_cameraInit);
    }
    float y(const Off& v) { return ld<float>(c, at(v) + 4); }
    void frames(int n) {
        for (int i = 0; i < n; i++) run(N.FMAP_effect_cameraExec);
    }
};

// Each frame adds the velocity to the offset first and updates the velocity afterwards. Frame 1
// therefore leaves the offset at 0 and raises the velocity to 0.00375, which is 0.375 of the
// distance to the target 0.01. Frame 2 moves the offset to 0.00375 and the matrix from 4.0 to
// 4.00375.
TEST_F(CameraDriftTest, AChoiceEasesInAndTheCameraMovesByTheOffsetEachFrame) {
    st<float>(c, MATRIX + 52, 4.0f);
    run(N.FMAP_effect_town_ev_camera_set, {3});
    EXPECT_EQ(rd32(c, at(N.FMAP_effect_CameraMode)), 3u);
    frames(1);
    EXPECT_EQ(y(N.FMAP_effect_CameraOffset), 0.0f);
    EXPECT_FLOAT_EQ(y(N.FMAP_effect_CameraVelocity), 0.00375f);
    frames(1);
    EXPECT_FLOAT_EQ(y(N.FMAP_effect_CameraOffset), 0.00375f);
    EXPECT_FLOAT_EQ(ld<float>(c, MATRIX + 52), 4.00375f);
    EXPECT_EQ(ld<float>(c, MATRIX + 48), 0.0f);
    // The matrix is updated in both frames, also in the first one, where the offset added is still
    // 0.
    ASSERT_EQ(calls_to(addr_of::B3D_MatrixUpdate).size(), 2u);
    EXPECT_EQ(calls_to(addr_of::B3D_MatrixUpdate)[1].a[0], MATRIX);
    frames(200);
    EXPECT_NEAR(y(N.FMAP_effect_CameraOffset), 0.01f, 1e-5);
}

TEST_F(CameraDriftTest, ANewChoiceSwingsThroughTheSpringAndOthersChangeNothing) {
    run(N.FMAP_effect_town_ev_camera_set, {3});
    frames(200);
    // Only choices 1 to 4 count. A number on either side of them must keep the mode and the target
    // of the earlier choice.
    for (u32 bad : {0u, 5u, 0xFFFFu}) run(N.FMAP_effect_town_ev_camera_set, {bad});
    EXPECT_EQ(rd32(c, at(N.FMAP_effect_CameraMode)), 3u);
    EXPECT_FLOAT_EQ(y(N.FMAP_effect_CameraTarget), 0.01f);
    run(N.FMAP_effect_town_ev_camera_set, {4});
    // The choice and the stored mode are different numbers: choice 3 gives mode 3, but choice 4
    // gives mode 2.
    EXPECT_EQ(rd32(c, at(N.FMAP_effect_CameraMode)), 2u);
    EXPECT_EQ(y(N.FMAP_effect_CameraTarget), -0.002f);
    // The spring carries on from where it stands: no jump in the first frame.
    float before = y(N.FMAP_effect_CameraOffset);
    frames(1);
    // After 200 frames the velocity is almost 0, and the offset moves by that old velocity before
    // the new target acts on it.
    EXPECT_NEAR(y(N.FMAP_effect_CameraOffset), before, 1e-4);
    frames(200);
    EXPECT_NEAR(y(N.FMAP_effect_CameraOffset), -0.002f, 1e-5);
}

TEST_F(CameraDriftTest, WithoutACameraTheSpringStillRunsAndOffNothingRuns) {
    TW::cameraSlot.set(c, work(), -1);
    run(N.FMAP_effect_town_ev_camera_set, {1});
    frames(2);
    EXPECT_FLOAT_EQ(y(N.FMAP_effect_CameraOffset), -0.00375f);
    EXPECT_TRUE(calls_to(addr_of::B3D_GetCamera).empty());
    TW::cameraSlot.set(c, work(), 9);  // a slot the 3-D layer has no camera for
    frames(1);
    EXPECT_TRUE(calls_to(addr_of::B3D_MatrixUpdate).empty());
    // Init turns the drift off and clears offset and velocity. Slot 2 is restored afterwards so
    // that a camera is there, and the empty log can only come from the drift being off.
    run(N.FMAP_effect_cameraInit);
    TW::cameraSlot.set(c, work(), 2);
    calls.clear();
    frames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(y(N.FMAP_effect_CameraOffset), 0.0f);
    EXPECT_EQ(y(N.FMAP_effect_CameraVelocity), 0.0f);
}

// ---- The map-data reference helpers ----

class EffectRefsTest : public FieldEffectFixture {
protected:
    static constexpr u32 CHUNKS = 0x1D60000;
    void SetUp() override {
        FieldEffectFixture::SetUp();
        // Chunk n at CHUNKS + 0x40 n for 1..0x3FFF, none for the others.
        fake(fn(R.FMAP_maddress), [](EeCtx* c) {
            // The argument is read as a signed 16-bit number, so only the low half of a reference
            // reaches the lookup: 0x12345 finds chunk 0x2345, and 0xFFFFF becomes -1 and finds
            // none.
            s16 n = arg<s16>(c, 0);
            ret(c, n >= 1 && n < 0x4000 ? CHUNKS + 0x40u * (u32)n : 0xFFFFFFFFu);
        });
    }
    u32 chunk(u32 n) const { return CHUNKS + 0x40 * n; }
};

// The border is 0x100000: a nonzero reference below it is looked up as a chunk number, and from
// there on it is an address returned as it is. A failed lookup passes on 0xFFFFFFFF, not 0, so a
// caller that tests only for 0 would miss it.
TEST_F(EffectRefsTest, AReferenceIsNoneAChunkNumberOrAnAddress) {
    struct Case {
        u32 ref, addr;
        bool looked_up;
    };
    const Case cases[] = {{0, 0, false},           {1, chunk(1), true},         {0x2345, chunk(0x2345), true},
                          {0x12345, chunk(0x2345), true}, {0xFFFFF, 0xFFFFFFFF, true}, {0x100000, 0x100000, false},
                          {0x1D20000, 0x1D20000, false}};
    for (const Case& k : cases) {
        calls.clear();
        EXPECT_EQ((u32)run(N.maddr2ptr, {k.ref}), k.addr) << std::hex << k.ref;
        EXPECT_EQ(calls_to(fn(R.FMAP_maddress)).size(), k.looked_up ? 1u : 0u) << std::hex << k.ref;
    }
    EXPECT_EQ(run(N.isnullref, {0}), 1);
    EXPECT_EQ(run(N.isnullref, {1}), 0);
    EXPECT_EQ(run(N.isnullref, {0x80000000u}), 0);
    // The next link is at +8 and comes back as the reference stored there, not turned into a
    // pointer first.
    wr32(c, chunk(3) + 8, 0x1D20000);
    EXPECT_EQ((u32)run(N.nextmref, {3}), 0x1D20000u);
    // A chunk number the map data has no entry for names nothing: no next.
    EXPECT_EQ(run(N.nextmref, {0x5000}), 0);
}

// Elements link backwards at +4 and forwards at +8, and new ones go in at the head. The links hold
// references in the form the caller gave, so chunk numbers and addresses mix in one list.
TEST_F(EffectRefsTest, InsertAndRemoveKeepTheLinksOfTheirNeighbours) {
    const u32 head = 0x1D70000, e3 = 0x1D70100;  // chunks 1 and 2, and one element by address
    wr32(c, head, 0);
    // Junk in both links shows that insert writes each of them itself, also the 0 at the ends of
    // the list.
    for (u32 k = 4; k < 12; k += 4) wr32(c, chunk(1) + k, 0xAAAA), wr32(c, chunk(2) + k, 0xBBBB), wr32(c, e3 + k, 0xCCCC);
    run(N.insertmref, {head, 1});
    EXPECT_EQ(rd32(c, head), 1u);
    EXPECT_EQ(rd32(c, chunk(1) + 4), 0u);
    EXPECT_EQ(rd32(c, chunk(1) + 8), 0u);
    run(N.insertmref, {head, e3});
    run(N.insertmref, {head, 2});  // list: 2, e3, 1
    EXPECT_EQ(rd32(c, head), 2u);
    EXPECT_EQ(rd32(c, chunk(2) + 8), e3);
    EXPECT_EQ(rd32(c, e3 + 4), 2u);
    EXPECT_EQ(rd32(c, e3 + 8), 1u);
    EXPECT_EQ(rd32(c, chunk(1) + 4), e3);

    run(N.removemref, {head, e3});  // the middle: 2, 1
    EXPECT_EQ(rd32(c, chunk(2) + 8), 1u);
    EXPECT_EQ(rd32(c, chunk(1) + 4), 2u);
    // Removing the first element has to move the head and also clear the back link of the new
    // first one, which would otherwise still name element 2.
    run(N.removemref, {head, 2});  // the first: 1
    EXPECT_EQ(rd32(c, head), 1u);
    EXPECT_EQ(rd32(c, chunk(1) + 4), 0u);
    run(N.removemref, {head, 1});  // the only one
    EXPECT_EQ(rd32(c, head), 0u);
    // An element whose chunk number names no chunk is not linked.
    run(N.insertmref, {head, 0x5000});
    EXPECT_EQ(rd32(c, head), 0u);
}

TEST_F(EffectRefsTest, TheModelWalkVisitsEveryRecordOfTheIdInListOrder) {
    // The walk needs the area behind handle 7, but this fixture's own lookup would answer with
    // chunk 7, which has no model list.
    fake(fn(R.FMAP_maddress), [](EeCtx* c) { ret(c, arg<s16>(c, 0) == (s16)AREA_HANDLE ? AREA : 0xFFFFFFFFu); });
    model(12313, 1);
    model(500, 2);
    model(12313, 3);
    model(12314, 4);
    model(12313, 5);
    map(218);
    fake(addr_of::B3D_ModelSetMaterialAlpha);
    run(N.FMAP_effect_alphaPulseExec);
    std::vector<s32> slots;
    for (const FakeCall& k : calls_to(addr_of::B3D_ModelSetMaterialAlpha)) slots.push_back(a(k, 1));
    // The 12314 record stands before the last 12313 record, yet its slot 4 comes last. The list is
    // thus walked once for each id, since a single walk would give 1, 3, 4, 5. Slot 2 belongs to
    // id 500 and is passed over.
    EXPECT_EQ(slots, (std::vector<s32>{1, 3, 5, 4}));
}
