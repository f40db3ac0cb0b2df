#include "support/game/fmap/events/event_scene_builder.h"

#include <bit>

#include "game/fmap/events/event_records.h"

namespace {
// A cursor over guest memory: each write moves it on by the size written. skip stores zeros
// instead of just stepping over bytes, so a block built over an older one keeps none of its data
// in the gaps.
struct Writer {
    EeCtx* c;
    u32 at;
    void u8_(u8 v) { wr8(c, at, v), at += 1; }
    void s16_(s16 v) { wr16(c, at, (u16)v), at += 2; }
    void u32_(u32 v) { wr32(c, at, v), at += 4; }
    void f32_(float v) { u32_(std::bit_cast<u32>(v)); }
    void skip(u32 n) {
        for (u32 i = 0; i < n; i++) u8_(0);
    }
    // The outer mask makes an aligned cursor skip 0 bytes instead of 4; a cursor ending in 1 skips
    // 3.
    void align4() { skip((4 - (at & 3)) & 3); }
};
}  // namespace

// Returns the address just past the block, where further data can go. An empty list still makes a
// valid 12-byte header with a count of 0.
u32 scene_block(EeCtx* c, u32 at, const std::vector<SceneDesc>& scenes) {
    Writer w{c, at};
    w.skip(8);
    w.u32_((u32)scenes.size());
    u32 offsets = w.at;
    // Reserved now and filled in the loop, because an entry's position depends on the size of the
    // tables before it. With two scenes the first entry lies at offset 20.
    w.skip(4 * (u32)scenes.size());
    for (size_t i = 0; i < scenes.size(); i++) {
        const SceneDesc& s = scenes[i];
        u32 entry = w.at;
        wr32(c, offsets + 4 * (u32)i, entry - at);
        // The entry is zeroed before its fields are set; doing this later would wipe the table
        // offsets and counts.
        w.skip(EvtSceneEntry::SIZE);
        // Call this just before writing a table's records: it aligns the cursor and stores that
        // position in the entry. An empty table still gets an offset, the same as the table after
        // it, so only its count tells that it has no records.
        auto table = [&](const Field<u32>& f) {
            w.align4();
            f.set(c, entry, w.at - at);
        };
        table(EvtSceneEntry::camera);
        for (float f : s.camera.pos) w.f32_(f);
        for (float f : s.camera.rot) w.f32_(f);
        w.f32_(s.camera.nearClip), w.f32_(s.camera.farClip), w.f32_(s.camera.fov);
        w.s16_(s.camera.anime), w.skip(2);
        table(EvtSceneEntry::fog);
        w.f32_(s.fog.distance);
        for (u8 b : s.fog.colour) w.u8_(b);
        w.skip(1);
        table(EvtSceneEntry::objectTbl);
        for (const SceneObject& o : s.objects) {
            w.s16_((s16)o.number), w.s16_(o.anime);
            for (float f : o.pos) w.f32_(f);
            for (float f : o.rot) w.f32_(f);
        }
        table(EvtSceneEntry::lightTbl);
        for (const SceneLight& l : s.lights) {
            w.u8_(l.id), w.skip(1), w.s16_(l.kind), w.s16_(l.model), w.s16_(l.node);
            for (u8 b : l.colour) w.u8_(b);
            w.skip(13);
            for (float f : l.v) w.f32_(f);
            w.f32_(l.radius), w.f32_(l.value2);
        }
        table(EvtSceneEntry::lightKeyTbl);
        for (const SceneLightKey& k : s.lightKeys) {
            w.s16_(k.light), w.s16_(k.start);
            for (u8 b : k.from) w.u8_(b);
            for (u8 b : k.to) w.u8_(b);
            w.s16_(k.duration);
        }
        table(EvtSceneEntry::lightSwitchTbl);
        for (const SceneSpan& k : s.lightSwitches) w.skip(2), w.s16_(k.a), w.s16_(k.b), w.skip(2);
        table(EvtSceneEntry::msgTbl);
        for (const SceneSpan& k : s.msgs) w.s16_(k.value), w.s16_(k.a), w.s16_(k.b), w.s16_(k.extra);
        table(EvtSceneEntry::effectTbl);
        for (const SceneEffect& k : s.effects) w.s16_(k.start), w.s16_(k.stop), w.s16_(k.effect), w.skip(2);
        table(EvtSceneEntry::seCmdTbl);
        for (const SceneSeCmd& k : s.seCmds) {
            w.s16_((s16)k.sound), w.s16_(k.frame), w.s16_((s16)k.flags), w.s16_(k.v[0]);
            // Records here vary in length: 8 bytes without FADE and 12 with it. The table
            // therefore has to be walked from the start, not indexed by record number.
            if (k.flags & EvtSceneSeCmd::FADE) w.s16_(k.v[1]), w.s16_(k.v[2]);
        }
        table(EvtSceneEntry::streamCmdTbl);
        for (const SceneStreamCmd& k : s.streamCmds)
            w.s16_((s16)k.sound), w.s16_(k.frame), w.s16_(k.command), w.s16_(k.from), w.s16_(k.to), w.s16_(k.time);
        table(EvtSceneEntry::fovKeyTbl);
        for (const SceneFovKey& k : s.fovKeys) w.s16_((s16)k.start), w.s16_((s16)k.duration), w.f32_(k.from), w.f32_(k.to);
        w.align4();

        // The counts come from the lists themselves, so they match the records just written. They
        // are stored as signed 16-bit values, which limits a list to 32767 records.
        EvtSceneEntry::id.set(c, entry, s.id);
        EvtSceneEntry::length.set(c, entry, s.length);
        EvtSceneEntry::objects.set(c, entry, (s16)s.objects.size());
        EvtSceneEntry::lights.set(c, entry, (s16)s.lights.size());
        EvtSceneEntry::lightKeys.set(c, entry, (s16)s.lightKeys.size());
        EvtSceneEntry::lightSwitches.set(c, entry, (s16)s.lightSwitches.size());
        EvtSceneEntry::msgs.set(c, entry, (s16)s.msgs.size());
        EvtSceneEntry::effects.set(c, entry, (s16)s.effects.size());
        EvtSceneEntry::seCmds.set(c, entry, (s16)s.seCmds.size());
        EvtSceneEntry::streamCmds.set(c, entry, (s16)s.streamCmds.size());
        EvtSceneEntry::fovKeys.set(c, entry, (s16)s.fovKeys.size());
    }
    return w.at;
}

void EvtSceneBlockFixture::SetUp() {
    EventFixture::SetUp();
    if (HasFatalFailure()) return;
    scene_b3d_fakes();
    init_tasks();
    // Four entries fit the memory the event fixture sets aside, where EvtScene_CptEffectTbl gets
    // 488 * 4 bytes.
    capacities(4);
    // The scene camera and the map's two lights exist.
    wr32(c, camera(3) + 20, camera_matrix(3));
    unit(camera_matrix(3));

    fake(at(E.FMAP_getModelHandle), [this](EeCtx* c) {
        s32 id = arg<s32>(c, 0);
        // Handles a test lists in `handles` win over the computed ones and are returned as they
        // are, without a matrix being attached.
        for (auto [k, h] : handles)
            if (k == id) return ret(c, h);
        s32 h = handle_of(id);
        // The matrix is attached and reset only on the first request. Later requests leave it
        // alone, so a test can still read what the scene code wrote there.
        if (rd32(c, model(h) + 20) == 0) wr32(c, model(h) + 20, model_matrix(h)), unit(model_matrix(h));
        ret(c, h);
    });
    fake(at(E.FMAP_getAnimeHandle), [](EeCtx* c) { ret(c, anime_of(arg<s32>(c, 0))); });
    fake(at(E.FMAP_getCokpitID), [](EeCtx* c) { ret(c, arg<s32>(c, 0) + 1); });
    fake(addr_of::B3D_GetAnimationDuration, [](EeCtx* c) { ret(c, DURATION); });
    // These get no body and are only logged: tests can check that the scene code called them, but
    // nothing happens behind the call.
    for (u32 a : {at(E.CPT_EffectInit), at(E.CPT_StartEffectModelAnime), at(E.CPT_StopEffectModelAnime),
                  at(E.FMAP_TaskSleepOn), at(E.FMAP_TaskSleepOff), at(E.FMAP_CameraMode), at(E.FMAP_TaskDispOn),
                  at(E.FMAP_TaskDispOff), addr_of::RwFrameUpdateObjects, addr_of::B3D_AngleToViewWindow})
        fake(a);
    fake(addr_of::B3D_GetParticle, [this](EeCtx* c) {
        s32 n = arg<s32>(c, 0);
        ret(c, n >= 0 && (u32)n < PARTICLE_COUNT ? particle(n) : 0u);
    });
    for (u32 n = 0; n < PARTICLE_COUNT; n++) {  // record -> clump -> frame
        // The matrix lies 16 bytes into the frame, so the frame's address is found by stepping
        // back from it.
        u32 clump = PARTICLES + 0x800 + 16 * n, frame = particle_matrix((s32)n) - 16;
        wr32(c, particle((s32)n), clump);
        wr32(c, clump + 4, frame);
        unit(particle_matrix((s32)n));
    }
    // Results queued in `starts` are used up first, in order, and then numbers count up from
    // next_effect. With -1 queued, the first start returns -1 and the second gets the next number.
    fake(at(E.effect_start), [this](EeCtx* c) {
        if (!starts.empty()) {
            s32 s = starts.front();
            starts.erase(starts.begin());
            return ret(c, s);
        }
        ret(c, next_effect++);
    });
    fake(at(E.get_work), [this](EeCtx* c) { ret(c, effect_work(arg<s32>(c, 0))); });
    fake(at(E.effect_del), [this](EeCtx* c) {
        deleted.push_back(arg<s32>(c, 0));
        ret(c, 1);
    });
    // The scene's sound, timelines, clocks and pause: stand-ins.
    fake(at(E.EvtScene_PreloadStream), [this](EeCtx* c) { ret(c, preload_result); });
    fake(dll_main_calls.SNDDRV_IsReadyPlayStart.addr, [this](EeCtx* c) { ret(c, ready_result); });
    for (const Off* r : {&E.EvtScene_StreamCmd, &E.EvtScene_SeCmd, &E.EvtScene_MsgCmd, &E.EvtScene_ScreenEffectCmd,
                         &E.EvtScene_SetBgColor, &E.EvtScene_LightSwitchCmd, &E.EvtScene_LightColorKeyCmd,
                         &E.EvtScene_FovKeyCmd, &E.EvtScene_Animate, &E.EvtScene_PauseCtrl, &E.EvtScene_InitBgColor,
                         &E.EvtScene_HidePauseShade, &E.EVMF_DelMsg, &E.screen_effect_stop})
        fake(at(*r));
    fake(at(E.EvtScene_StreamCmdFinish), [](EeCtx* c) { ret(c, 1); });
    fake(addr_of::SNDDRV_StopSound, [](EeCtx* c) { ret(c, 0); });
    fake(addr_of::SNDDRV_GetStat, [](EeCtx* c) { ret(c, 0); });
}

void EvtSceneBlockFixture::scene_b3d_fakes() {
    b3d_fakes();
    // The override pair asks for light slots 16 and 17: the pool runs on.
    fake(dll_main_calls.B3D_GetLight.addr, [this](EeCtx* c) {
        s32 n = arg<s32>(c, 0);
        ret(c, n >= 0 && n < SCENE_LIGHTS ? light(n) : 0u);
    });
    fake(dll_main_calls.B3D_MakeLight.addr, [this](EeCtx* c) {
        s32 kind = arg<s32>(c, 0), n = arg<s32>(c, 1);
        // A negative number asks for the lowest free slot: with 0 and 1 live it becomes 2. When
        // the pool is full the search stops at SCENE_LIGHTS, which the next check turns into -1,
        // as it does for a requested slot already live.
        if (n < 0)
            for (n = 0; live.lights.count(n); n++) {
            }
        if (n >= SCENE_LIGHTS || live.lights.count(n)) return ret(c, -1);
        live.lights.insert(n);
        u32 r = light(n);
        // Clears what an earlier light left in the slot before the fields below are set.
        for (u32 k = 0; k < LIGHT_SIZE; k += 4) wr32(c, r + k, 0);
        wr8(c, r + 8, 0xFF);
        // Only kinds 1 to 3 get a matrix pointer; any other kind has 0 here, though the slot's
        // matrix is reset either way.
        wr32(c, r + 20, kind >= 1 && kind <= 3 ? light_matrix(n) : 0u);
        unit(light_matrix(n));
        ret(c, n);
    });
}

// Sets all five list limits to the same n. Calling it again after SetUp with a smaller n lets a
// test reach a full list with few entries.
void EvtSceneBlockFixture::capacities(u32 n) {
    for (const Off* r : {&E.EvtScene_ModelListMax, &E.EvtScene_EffectListMax, &E.EvtScene_EffectList2Max,
                         &E.EvtScene_ParticleListMax, &E.EvtScene_CptEffectTblMax})
        wr32(c, at(*r), n);
}

// Rewrites the block at the fixed address BLOCK, so a second call replaces the first one's scenes.
// It runs image code and therefore needs SetUp to have finished.
void EvtSceneBlockFixture::use_block(const std::vector<SceneDesc>& scenes) {
    scene_block(c, BLOCK, scenes);
    run(E.EvtScene_SetSceneAdr, {BLOCK});
}
