/*
 * Builds small event blocks from scene descriptions, runs the scene set-up on them and checks the
 * memory and calls it leaves behind. The set-up finds the scene by id, points the task's work at
 * the scene's tables, places objects, sorts the screen effect cues, sets the camera and lights,
 * and preloads the first music stream it can reach. Most checks compare player fields, handle
 * lists and engine records with the description. Others put a guard value just past a table to
 * show that surplus records are dropped, or expect a stop with a particular message.
 */
#include <gtest/gtest.h>

#include "game/fmap/events/event_records.h"
#include "support/game/fmap/events/event_scene_builder.h"

namespace {

using P = EvtScenePlayer;
using W = EvtSceneWork;

class EvtSceneSetupTest : public EvtSceneBlockFixture {
protected:
    // Builds scene `id` of a block holding `s` (behind a scene of another id).
    void init(SceneDesc s, s32 id = 7) {
        s.id = id;
        // Scene 99 comes first, so the search has to step past an entry that does not match.
        use_block({SceneDesc{.id = 99}, s});
        run(E.EvtScene_Init, {(u32)id});
    }
    u32 entry() const { return rd32(c, player() + 4); }
    // Gives the address of the message the set-up stopped with, or 0 when it ran through. Unlike
    // init, it uses the scene's own id, so a different `id` argument makes the lookup fail.
    s32 stop_of(SceneDesc s, u32 id = 7) {
        use_block({s});
        try {
            run(E.EvtScene_Init, {id});
        } catch (const GameStop& g) {
            return (s32)g.msg;
        }
        return 0;
    }
};

TEST_F(EvtSceneSetupTest, FindsTheSceneBySignExtendedIdAndPointsTheWorkAtItsTables) {
    SceneDesc s{.length = 40};
    s.streamCmds = {{.sound = 5}};
    s.seCmds = {{.sound = 1}};
    init(s, -1);
    // 0x2FFFF keeps 0xFFFF, which is -1 as a signed 16-bit number. The upper bits must not take
    // part in the search.
    run(E.EvtScene_Init, {0x2FFFF});  // the low 16 bits, sign-extended: the same scene again
    u32 e = entry(), w = task_work();
    EXPECT_EQ(EvtSceneEntry::id.get(c, e), -1);
    // The entry stores its tables as offsets from the start of the block, while the work holds
    // full addresses.
    EXPECT_EQ(W::streamCmd.get(c, w), BLOCK + EvtSceneEntry::streamCmdTbl.get(c, e));
    EXPECT_EQ(W::seCmd.get(c, w), BLOCK + EvtSceneEntry::seCmdTbl.get(c, e));
    EXPECT_EQ(W::fovKey.get(c, w), BLOCK + EvtSceneEntry::fovKeyTbl.get(c, e));
    EXPECT_EQ(W::frame.get(c, w), 0u);
    for (u32 k = 30; k < 40; k++)
        if (k != 38) {
            EXPECT_EQ(rd8(c, w + k), 0u) << k;
        }
    EXPECT_EQ(W::stream.get(c, w), W::READY_WAIT);  // no stream to preload
    EXPECT_EQ(P::ended.get(c, player()), 0);
    EXPECT_EQ(run(E.EvtScene_EndChk), 0);
    // Init ran twice in this test, so one call per run makes two.
    EXPECT_EQ(calls_to(at(E.FMAP_TaskSleepOn)).size(), 2u);
    ASSERT_EQ(calls_to(at(E.FMAP_CameraMode)).size(), 2u);
    EXPECT_EQ((s8)calls_to(at(E.FMAP_CameraMode))[0].a[0], -1);
    EXPECT_EQ(calls_to(at(E.EvtScene_InitBgColor)).size(), 2u);
}

TEST_F(EvtSceneSetupTest, TheMapsTwoLightsGoOffAndTheFadeSlotsAreFree) {
    wr16(c, light(0) + 10, 7);
    wr16(c, light(1) + 10, 3);
    wr8(c, P::fade(at(E.EvtScene_Player), 2) + 14, 9);
    init({});
    // Only bit 0 goes: 7 becomes 6 and 3 becomes 2, with the other flag bits kept.
    EXPECT_EQ(rd16(c, light(0) + 10), 6u);
    EXPECT_EQ(rd16(c, light(1) + 10), 2u);
    for (u32 i = 0; i < 5; i++) {
        // -1 marks a slot without a light. 0 would not do, as it is a valid light number.
        EXPECT_EQ(P::lightSlot.get(c, player(), i), -1);
        EXPECT_EQ(EvtSceneFade::light.get(c, P::fade(player(), i)), -1);
        EXPECT_EQ(EvtSceneFade::to.get(c, P::fade(player(), i)), 0u);
    }
}

TEST_F(EvtSceneSetupTest, ObjectsArePlacedByKindAndKeepTheirBareNumbers) {
    SceneDesc s;
    // The ten-thousands of a number choose the kind: 0 a map model, 1 an effect of the first
    // group, 2 a cockpit, 3 a particle system, 4 an effect of the second group. The rest is the
    // bare number, so 25013 is cockpit 5013.
    s.objects = {
        {.number = 12, .anime = 3, .pos = {1, 2, 3}},  // map model, animated
        {.number = 34, .anime = -1},                   // map model
        {.number = 10005, .pos = {4, 5, 6}, .rot = {0.5f, 0.25f, 0.125f, 1}},
        {.number = 25013},                             // cockpit
        {.number = 30002, .anime = 8, .pos = {7, 8, 9}},
        {.number = 40007},
    };
    // Instances handed out by the effect start, in object order: 10005 gets 6 and 40007 gets 9.
    starts = {6, 9};
    init(s);
    u32 objs = BLOCK + EvtSceneEntry::objectTbl.get(c, entry());
    u16 bare[] = {12, 34, 5, 5013, 2, 7};
    // The numbers are rewritten in the block's own table, 32 bytes a record, so later readers find
    // them without the kind.
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(EvtSceneObject::number.get(c, objs + 32 * i), bare[i]) << i;

    // Map models: listed, render group 0, placed, animated or not.
    ASSERT_EQ(P::modelCount.get(c, player()), 2);
    // The list holds the handles the models were found under, not their numbers: 12 gives 22 and
    // 34 gives 44.
    EXPECT_EQ(list(E.EvtScene_ModelList, 0), 22u);
    EXPECT_EQ(list(E.EvtScene_ModelList, 1), 44u);
    u32 m = model(22);
    EXPECT_EQ(rd8(c, m + 8), 0u);
    EXPECT_EQ(f32(model_matrix(22) + 48), 1.0f);
    EXPECT_EQ(f32(model_matrix(22) + 56), 3.0f);
    EXPECT_EQ(rd16(c, m + 14), 3u);
    EXPECT_EQ((s16)rd16(c, m + 40), anime_of(3));
    EXPECT_EQ((s16)rd16(c, m + 42), -1);
    EXPECT_EQ(f32(m + 48), DURATION);
    EXPECT_EQ(f32(m + 56), 1.0f);
    EXPECT_EQ(rd16(c, model(44) + 14), 1u);
    // The model without an animation keeps -1 as its animation and -1.0 here, and its flags are 1
    // instead of 3.
    EXPECT_EQ(f32(model(44) + 44), -1.0f);
    EXPECT_EQ((s16)rd16(c, model(44) + 40), -1);

    // Effects of the first group take the place and rotation; the second
    // group only its frame and group.
    ASSERT_EQ(P::effectCount.get(c, player()), 1);
    EXPECT_EQ(list(E.EvtScene_EffectList, 0), 6u);
    EXPECT_EQ(f32(effect_work(6) + 24), 4.0f);
    EXPECT_EQ(f32(effect_work(6) + 32), 6.0f);
    EXPECT_EQ(f32(effect_work(6) + 8), 0.5f);
    EXPECT_EQ(f32(effect_work(6) + 20), 1.0f);
    ASSERT_EQ(P::effect2Count.get(c, player()), 1);
    EXPECT_EQ(list(E.EvtScene_EffectList2, 0), 9u);
    EXPECT_EQ(rd8(c, effect_work(9) + 1), 3u);
    auto st = calls_to(at(E.effect_start));
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0].a[0], 5u);
    EXPECT_EQ(st[1].a[0], 7u);

    // The cockpit: its model and its second model (number + 22); the
    // effect animation runs on the record the effect set-up filled.
    EXPECT_EQ(P::cockpitCount.get(c, player()), 1);
    // The second model of cockpit 5013 is 5013 + 22 = 5035.
    EXPECT_EQ(rd16(c, model(handle_of(5035)) + 14), 1u);
    auto init_calls = calls_to(at(E.CPT_EffectInit)), anim = calls_to(at(E.CPT_StartEffectModelAnime));
    ASSERT_EQ(init_calls.size(), 1u);
    ASSERT_EQ(anim.size(), 1u);
    EXPECT_EQ((s32)init_calls[0].a[0], handle_of(5035));
    // The effect set-up gets the number after the cockpit's own: 5013 + 1 = 5014.
    EXPECT_EQ((s32)init_calls[0].a[1], 5014);
    EXPECT_EQ(init_calls[0].a[2], at(E.EvtScene_CptEffectTbl));
    EXPECT_EQ(anim[0].a[0], 5u);
    EXPECT_EQ((s32)anim[0].a[1], handle_of(5035));
    EXPECT_EQ(anim[0].a[2], init_calls[0].a[2]);

    // The particle system: its frame placed, animated.
    ASSERT_EQ(P::particleCount.get(c, player()), 1);
    s32 pn = handle_of(2);
    EXPECT_EQ(list(E.EvtScene_ParticleList, 0), (u32)pn);
    EXPECT_EQ(f32(particle_matrix(pn) + 52), 8.0f);
    // The same flags a running particle system has in the pause test, with bit 0x10 set.
    EXPECT_EQ(rd16(c, particle(pn) + 10), 0x17u);
    EXPECT_EQ((s16)rd16(c, particle(pn) + 28), anime_of(8));
    EXPECT_EQ(f32(particle(pn) + 36), DURATION);
    EXPECT_EQ(f32(particle(pn) + 44), 1.0f);
}

// Objects past their list's room are left out; so are map effects that did
// not start or gave an instance the effect table does not hold.
TEST_F(EvtSceneSetupTest, ObjectsPastTheirListsRoomAndUnstartedEffectsAreLeftOut) {
    struct Case {
        u16 kind;
        const Off& list;
        // The second effect list's counter has another width than the other three, so it cannot
        // share this pointer; null selects it below.
        const Field<s8>* count;  // else the second effect list's s32
    };
    for (const Case& k : {Case{0, E.EvtScene_ModelList, &P::modelCount},
                          Case{10000, E.EvtScene_EffectList, &P::effectCount},
                          Case{30000, E.EvtScene_ParticleList, &P::particleCount},
                          Case{40000, E.EvtScene_EffectList2, nullptr}}) {
        SCOPED_TRACE(k.kind);
        calls.clear();
        capacities(2);
        // With room for two 4-byte entries, offset 8 is the first word a third entry would
        // overwrite.
        wr32(c, at(k.list) + 8, 0xABCD);  // the word past the room
        next_effect = 0;
        SceneDesc s;
        // Three objects for two places, for example 10001 to 10003; the third must be dropped
        // without a stop.
        for (u16 i = 1; i <= 3; i++) s.objects.push_back({.number = (u16)(k.kind + i)});
        init(s);
        s32 n = k.count ? k.count->get(c, player()) : P::effect2Count.get(c, player());
        EXPECT_EQ(n, 2);
        EXPECT_EQ(rd32(c, at(k.list) + 8), 0xABCDu);
    }
    // Cockpits: the third finds no record.
    calls.clear();
    SceneDesc s;
    for (u16 i = 1; i <= 3; i++) s.objects.push_back({.number = (u16)(20000 + i)});
    init(s);
    EXPECT_EQ(P::cockpitCount.get(c, player()), 2);
    EXPECT_EQ(calls_to(at(E.CPT_EffectInit)).size(), 2u);

    // Effects: -1 (none free) and 20 (outside the instance table) are not listed.
    capacities(4);
    calls.clear();
    starts = {-1, 20, 3};
    SceneDesc e;
    for (u16 i = 1; i <= 3; i++) e.objects.push_back({.number = (u16)(10000 + i)});
    init(e);
    ASSERT_EQ(P::effectCount.get(c, player()), 1);
    EXPECT_EQ(list(E.EvtScene_EffectList, 0), 3u);
    // The single work lookup shows that -1 and 20 are turned away before their work is asked for,
    // so no address is formed from a bad instance.
    auto works = calls_to(at(E.get_work));
    ASSERT_EQ(works.size(), 1u);
    EXPECT_EQ(works[0].a[0], 3u);
}

TEST_F(EvtSceneSetupTest, CuesAreSortedByFrameKeepingTheirOrderOnEqualFrames) {
    SceneDesc s;
    // Record i gives a start cue with code i + 1 and an end cue with code i + 101. The first
    // record, 10 to 20, gives (10, 1) and (20, 101).
    s.effects = {{10, 20, 0}, {5, 10, 1}, {10, 10, 2}};
    init(s);
    ASSERT_EQ(P::cueCount.get(c, player()), 6u);
    // Four cues share frame 10 and must stay in record order: 1, 102, 3, 103. The third record
    // starts and ends on that frame, so a sort that swapped equals could end it before it starts.
    std::pair<s32, s32> want[] = {{5, 2}, {10, 1}, {10, 102}, {10, 3}, {10, 103}, {20, 101}};
    for (u32 i = 0; i < 6; i++) {
        u32 q = at(E.EvtScene_CueList) + 8 * i;
        EXPECT_EQ(EvtSceneCue::frame.get(c, q), want[i].first) << i;
        EXPECT_EQ(EvtSceneCue::code.get(c, q), want[i].second) << i;
    }
}

TEST_F(EvtSceneSetupTest, AtMost63ScreenEffectsMakeCues) {
    SceneDesc s;
    for (s16 k = 0; k < 64; k++) s.effects.push_back({k, (s16)(k + 1), 0});
    // 63 records make 126 cues of 8 bytes, so this is the first word the 64th record would write.
    wr32(c, at(E.EvtScene_CueList) + 8 * 126, 0x5A5A);
    init(s);
    EXPECT_EQ(P::cueCount.get(c, player()), 126u);
    EXPECT_EQ(rd32(c, at(E.EvtScene_CueList) + 8 * 126), 0x5A5Au);  // nothing past the 63rd record's cues
}

TEST_F(EvtSceneSetupTest, TheCameraTakesItsPlaceClipsViewAndFlight) {
    SceneDesc s;
    s.camera = {.pos = {10, 20, 30}, .nearClip = 2, .farClip = 500, .fov = 45, .anime = 6};
    s.fog = {.distance = 100, .colour = {1, 2, 3}};
    // Bit 0 is set beforehand so the test can see it cleared; bit 1 has to survive.
    wr16(c, camera(3) + 32, 0x0003);
    init(s);
    u32 cam = camera(3);
    EXPECT_EQ(f32(camera_matrix(3) + 52), 20.0f);
    EXPECT_EQ(f32(cam + 52), 2.0f);
    EXPECT_EQ(f32(cam + 56), 500.0f);
    auto view = calls_to(addr_of::B3D_AngleToViewWindow);
    ASSERT_EQ(view.size(), 1u);
    EXPECT_EQ(view[0].f[0], 45.0f);
    // The bit pattern is 4/3 as a float, the aspect ratio. Comparing bits asks for exactly that
    // rounding.
    EXPECT_EQ(std::bit_cast<u32>(view[0].f[1]), 0x3FAAAAABu);
    EXPECT_EQ(view[0].a[0], cam + 60);
    EXPECT_EQ(view[0].a[1], cam + 64);
    EXPECT_EQ(rd8(c, cam + 17), 0u);
    EXPECT_EQ((s16)rd16(c, cam + 34), anime_of(6));
    EXPECT_EQ(f32(cam + 40), DURATION);
    EXPECT_EQ(f32(cam + 48), 1.0f);
    // 0x40 is the fog bit: the same camera without fog ends at 0x0A below.
    EXPECT_EQ(rd16(c, cam + 32), 0x004Au);  // animated, fog on, not rendering yet
    EXPECT_EQ(f32(cam + 84), 100.0f);
    EXPECT_EQ(rd8(c, cam + 94), 3u);

    // Distance 0.0 is no fog, whatever colour is stored.
    s.fog = {.distance = 0.0f, .colour = {9, 9, 9}};
    // Cleared so that a colour of 9 copied despite the missing fog would show. The camera still
    // has its fog bit from the first run, which the second must take away.
    wr8(c, cam + 92, 0);
    init(s);
    EXPECT_EQ(rd16(c, cam + 32), 0x000Au);
    EXPECT_EQ(rd8(c, cam + 92), 0u);
}

TEST_F(EvtSceneSetupTest, DataTheSceneCannotBeBuiltFromStopsTheGame) {
    SceneDesc base{.id = 7};
    // Valid clips, so that the fog cases fail for their distance alone. Fog has to lie strictly
    // between them: 1 and 100 stop, 50 passes.
    base.camera.nearClip = 1, base.camera.farClip = 100;
    struct Case {
        const char* what;
        SceneDesc s;
        const Off& msg;
        u32 id = 7;
    };
    auto with = [&](auto f) {
        SceneDesc s = base;
        f(s);
        return s;
    };
    // Cockpit 5 itself loads as 30, but its second model 5 + 22 = 27 does not, so that stop must
    // come from the second lookup. The different negative results show that -1 is not the only
    // failure.
    handles = {{4, -1}, {5, 30}, {27, -2}, {6, -3}};
    Case cases[] = {
        {"no scene of the id", base, E.EvtScene_NoSceneMsg, 8},
        {"a map model not loaded", with([](SceneDesc& s) { s.objects = {{.number = 4}}; }), E.EvtScene_BadHandleMsg},
        {"a cockpit's second model", with([](SceneDesc& s) { s.objects = {{.number = 20005}}; }),
         E.EvtScene_BadHandleMsg},
        {"a particle system", with([](SceneDesc& s) { s.objects = {{.number = 30006}}; }), E.EvtScene_BadHandleMsg},
        {"fog at the near clip", with([](SceneDesc& s) { s.fog.distance = 1; }), E.EvtScene_FogMsg},
        {"fog at the far clip", with([](SceneDesc& s) { s.fog.distance = 100; }), E.EvtScene_FogMsg},
        {"fog in front", with([](SceneDesc& s) { s.fog.distance = -5; }), E.EvtScene_FogMsg},
    };
    for (Case& k : cases) EXPECT_EQ(stop_of(k.s, k.id), (s32)at(k.msg)) << k.what;

    // No light slot for a scene light, or for the override pair.
    for (s32 busy : {-1, 16}) {
        SceneDesc s = base;
        if (busy > 0) s.lightSwitches = {{1, 2}};
        else s.lights = {{.kind = 1}};
        fake(dll_main_calls.B3D_MakeLight.addr, [busy](EeCtx* c) { ret(c, arg<s32>(c, 1) == busy ? -1 : 2); });
        EXPECT_EQ(stop_of(s), (s32)at(E.EvtScene_BadLightMsg)) << busy;
    }
    // Puts back the working light fake, since the loop left one that fails for slot 16.
    scene_b3d_fakes();
    SceneDesc fine = base;
    // The counterpart to the cases above: the same base scene with fog at 50 is built without a
    // stop.
    fine.fog.distance = 50;
    EXPECT_EQ(stop_of(fine), 0);
}

TEST_F(EvtSceneSetupTest, LightsByKindAndTheOverridePair) {
    SceneDesc s;
    s.lights = {
        {.id = 4, .kind = 0, .colour = {1, 2, 3}, .v = {9, 9, 9, 9}, .radius = 9, .value2 = 9},
        {.id = 5, .kind = 1, .v = {0, 0, 0, 1}, .radius = 9},
        {.id = 6, .kind = 2, .model = 12, .node = 3, .v = {7, 8, 9, 0}, .radius = 50, .value2 = 0.5f},
        {.id = 7, .kind = 3, .v = {0, 1, 0, 0}, .radius = 20, .value2 = 9},
    };
    s.lightSwitches = {{10, 20}};
    u32 ov = at(E.EvtScene_OverrideLight);
    // Two colours of three bytes: 40, 50, 60 for the first light of the pair and 70, 80, 90 for
    // the second.
    put(ov, {40, 50, 60, 70, 80, 90});
    init(s);
    for (u32 i = 0; i < 4; i++) {
        s32 slot = P::lightSlot.get(c, player(), i);
        ASSERT_GE(slot, 0);
        u32 l = light(slot);
        EXPECT_EQ(P::lightId.get(c, player(), i), 4u + i);
        EXPECT_EQ(rd8(c, l + 8), 0u);
        EXPECT_EQ(rd8(c, l + 27), 255u);
        EXPECT_EQ(rd16(c, l + 10), 7u);
    }
    u32 amb = light(P::lightSlot.get(c, player(), 0)), point = light(P::lightSlot.get(c, player(), 2));
    u32 spot = light(P::lightSlot.get(c, player(), 3));
    EXPECT_EQ(rd8(c, amb + 25), 2u);
    // The description fills these fields with 9, so a 0 proves they were skipped for this kind.
    EXPECT_EQ(f32(amb + 12), 0.0f);  // an ambient light reads no values
    EXPECT_EQ(f32(point + 12), 50.0f);
    EXPECT_EQ(f32(point + 16), 0.5f);
    // Offset 20 holds the address of the light's matrix, and 52 bytes into that is the y position,
    // 8 of {7, 8, 9}.
    EXPECT_EQ(f32(rd32(c, point + 20) + 52), 8.0f);
    EXPECT_EQ(rd32(c, point + 32), (u32)handle_of(12));
    // A light tied to a model gets this callback together with the model's handle and the node
    // number. The spot light names no model and has 0 here.
    EXPECT_EQ(rd32(c, point + 28), at(E.EvtScene_LightFollowModel));
    EXPECT_EQ(rd32(c, point + 36), 3u);
    EXPECT_EQ(f32(spot + 12), 20.0f);
    // The second value is 9 in the description but is taken over for the point light, not for the
    // spot light.
    EXPECT_EQ(f32(spot + 16), 0.0f);
    EXPECT_EQ(rd32(c, spot + 28), 0u);

    EXPECT_EQ(P::pair.get(c, player(), 0), 16);
    EXPECT_EQ(P::pair.get(c, player(), 1), 17);
    EXPECT_EQ(rd8(c, light(16) + 24), 40u);
    EXPECT_EQ(rd8(c, light(17) + 26), 90u);
    EXPECT_EQ(rd16(c, light(16) + 10), 0u);  // off until a switch
}

TEST_F(EvtSceneSetupTest, AtMostFiveLightsAndNoPairWithoutLightSwitches) {
    SceneDesc s;
    for (u8 i = 0; i < 6; i++) s.lights.push_back({.id = i, .kind = 1});
    // A guard byte: a sixth light id would replace 0x77.
    wr8(c, P::lightId.at(player(), 5), 0x77);  // past the five light ids
    init(s);
    EXPECT_EQ(live.lights.size(), 5u);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(P::lightId.get(c, player(), i), i);
    EXPECT_EQ(rd8(c, P::lightId.at(player(), 5)), 0x77u);
    // Five calls for six lights, and none for slots 16 and 17, as the scene has no light switches.
    EXPECT_EQ(calls_to(dll_main_calls.B3D_MakeLight.addr).size(), 5u);
}

TEST_F(EvtSceneSetupTest, TheFirstMusicStreamOfTheReachableCommandsIsPreloaded) {
    struct Case {
        std::vector<u16> sounds;
        s32 preload_result;
        s32 stream;  // preloaded
        s8 state;
    };
    std::vector<u16> late(128, 5);
    // 80 would be preloaded if it were reached, but index 127 is the 128th command.
    late[127] = 80;  // past the 127 commands the scene plays
    // The cases bracket the music numbers: 72 and 139 are passed over, 73 and 138 are taken. A
    // failed preload does not stop the game: 138 stays noted as the stream, with state 0 instead
    // of 1.
    for (const Case& k : {Case{{}, 1, -1, 1}, Case{{72, 139, 5}, 1, -1, 1}, Case{{72, 73, 80}, 1, 73, 1},
                          Case{{138, 80}, 0, 138, 0}, Case{late, 1, -1, 1}}) {
        calls.clear();
        preload_result = k.preload_result;
        SceneDesc s;
        for (u16 n : k.sounds) s.streamCmds.push_back({.sound = n});
        init(s);
        SCOPED_TRACE(k.stream);
        EXPECT_EQ(P::preloadStream.get(c, player()), k.stream);
        EXPECT_EQ(P::startedSound.get(c, player()), -1);
        EXPECT_EQ(W::stream.get(c, task_work()), k.state);
        auto pre = calls_to(at(E.EvtScene_PreloadStream));
        // One call at most, even when a second music stream follows, as 80 does after 73.
        ASSERT_EQ(pre.size(), k.stream < 0 ? 0u : 1u);
        if (k.stream >= 0) {
            EXPECT_EQ((s32)pre[0].a[0], k.stream);
        }
    }
}

}  // namespace
