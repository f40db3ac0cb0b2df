// The event scene player's set-up: the map hands over its event scene
// block, an event command builds one scene of it by id (the scene task,
// the scene's models, effects, cockpits and particles, the scene camera
// with its fog, the scene lights, the sorted screen-effect cues and the
// preload of the scene's music stream), and the command's wait polls the
// end flag until the scene task has cleaned up.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/guest_memory.h"
#include "game/main/core/sys_error.h"

#include <algorithm>

namespace {
using P = EvtScenePlayer;
using W = EvtSceneWork;
using E = EvtSceneEntry;
using O = EvtSceneObject;

constexpr u32 TASK_WORK = W::SIZE, TASK_PRIORITY = 255;
constexpr s32 SCENE_CAMERA = 3;
constexpr u32 ASPECT_4_3 = 0x3FAAAAAB;
constexpr s32 OVERRIDE_AMBIENT = 16, OVERRIDE_DIRECTIONAL = 17;

float rdf(EeCtx* c, u32 a) { return bits_float(ld<u32>(c, a)); }
void wrf(EeCtx* c, u32 a, float f) { st<u32>(c, a, float_bits(f)); }

// A rotation quaternion (four floats at q) into the matrix m.
void rotate(EeCtx* c, u32 self, u32 m, u32 q) {
    call(c, self, dll_main_calls.B3D_QuatConvertToMatrix, m, rdf(c, q), rdf(c, q + 4), rdf(c, q + 8),
         rdf(c, q + 12));
}
// An object's rotation and then its position into the modelling matrix m
// (the rotation clears the position).
void place(EeCtx* c, u32 self, u32 m, u32 obj) {
    rotate(c, self, m, O::rot.at(obj));
    copy_words(c, m + 48, O::pos.at(obj), 12);
}

// A fatal data error of the scene: the image's text and a value.
[[noreturn]] void scene_stop(EeCtx* c, const EventLayout& L, u32 self, const Off& msg, s32 value) {
    sys_error2(c, self, L.at(c, msg), (u32)value);
}

// One of the object lists: its row, the row holding its capacity, and where
// the player keeps its count.
struct SceneList {
    const Off EventLayout::* list;
    const Off EventLayout::* max;
    const char* what;
};
constexpr SceneList MODELS{&EventLayout::EvtScene_ModelList, &EventLayout::EvtScene_ModelListMax, "map model"};
constexpr SceneList EFFECTS{&EventLayout::EvtScene_EffectList, &EventLayout::EvtScene_EffectListMax, "map effect"};
constexpr SceneList EFFECTS2{&EventLayout::EvtScene_EffectList2, &EventLayout::EvtScene_EffectList2Max,
                             "map effect"};
constexpr SceneList PARTICLES{&EventLayout::EvtScene_ParticleList, &EventLayout::EvtScene_ParticleListMax,
                              "particle system"};
constexpr SceneList COCKPITS{&EventLayout::EvtScene_CptEffectTbl, &EventLayout::EvtScene_CptEffectTblMax,
                             "cockpit"};

// Whether a list with `count` entries has room for one more; an object
// that finds none is left out of the scene and said so.
bool has_room(EeCtx* c, const EventLayout& L, const SceneList& l, s32 count, u32 number) {
    u32 max = ld<u32>(c, L.at(c, L.*l.max));
    if (count >= 0 && (u32)count < max) return true;
    rt_log("fmap", "event scene: the %s list holds %u entries; object %u is left out", l.what, max, number);
    return false;
}
void append(EeCtx* c, const EventLayout& L, const SceneList& l, s32 count, s32 v) {
    st<u32>(c, L.at(c, L.*l.list) + 4 * (u32)count, (u32)v);
}

// A map effect of either group: started, and listed only when the effect
// code gave an instance (0..19); its work address, else 0.
u32 start_effect(EeCtx* c, const EventLayout& L, u32 self, const SceneList& l, s32 count, u32 number) {
    s32 slot = call<s32>(c, self, L.at(c, L.effect_start), number);
    if (slot < 0 || slot >= EVT_SCENE_EFFECT_SLOTS) {
        rt_log("fmap", "event scene: map effect %u did not start (instance %d); it is left out", number, slot);
        return 0;
    }
    append(c, L, l, count, slot);
    return call<u32>(c, self, L.at(c, L.get_work), slot);
}

// A map model or a cockpit's model: its handle, which must exist, and its
// record in render group 0 at the object's place.
u32 place_model(EeCtx* c, const EventLayout& L, u32 self, u32 obj, s32 handle) {
    if (handle < 0) scene_stop(c, L, self, L.EvtScene_BadHandleMsg, handle);
    u32 m = call<u32>(c, self, addr_of::B3D_GetModel, handle);
    st<u8>(c, m + 8, 0);
    u32 mat = ld<u32>(c, m + 20);
    place(c, self, mat, obj);
    call(c, self, addr_of::B3D_MatrixUpdate, mat);
    return m;
}

// Where a model record and a particle record keep their animation: the
// current and next slot, a word cleared with it, the duration, time and
// speed, and the flags an animation sets.
struct AnimeFields {
    u32 cur, next, cleared, duration, time, speed, flags;
    u16 bits;
};
constexpr AnimeFields MODEL_ANIME{40, 42, 44, 48, 52, 56, 14, 3};
constexpr AnimeFields PARTICLE_ANIME{28, 30, 32, 36, 40, 44, 10, 6};

// The map animation `anime` attached from its start, at speed 1.
void animate(EeCtx* c, const EventLayout& L, u32 self, u32 rec, const AnimeFields& f, s16 anime) {
    s32 a = call<s32>(c, self, L.at(c, L.FMAP_getAnimeHandle), (s32)anime);
    st<u16>(c, rec + f.next, 0xFFFF);
    st<u32>(c, rec + f.cleared, 0);
    st<u16>(c, rec + f.cur, (u16)a);
    wrf(c, rec + f.duration, call<float>(c, self, addr_of::B3D_GetAnimationDuration, a));
    st<u16>(c, rec + f.flags, (u16)(ld<u16>(c, rec + f.flags) | f.bits));
    wrf(c, rec + f.speed, 1.0f);
    wrf(c, rec + f.time, 0.0f);
}

void setup_object(EeCtx* c, const EventLayout& L, u32 self, u32 player, u32 obj) {
    u32 full = O::number.get(c, obj);
    u32 base = full >= O::EFFECT2 ? O::EFFECT2 : full / 10000 * 10000;
    u32 number = full - base;
    O::number.set(c, obj, (u16)number);
    s16 anime = O::anime.get(c, obj);
    switch (base) {
    case O::MAP_MODEL: {
        s32 count = P::modelCount.get(c, player);
        if (!has_room(c, L, MODELS, count, full)) return;
        s32 handle = call<s32>(c, self, L.at(c, L.FMAP_getModelHandle), number);
        append(c, L, MODELS, count, handle);
        u32 m = place_model(c, L, self, obj, handle);
        if (anime < 0) {
            st<u16>(c, m + 14, 1);
            wrf(c, m + 44, -1.0f);
            st<u16>(c, m + 40, 0xFFFF);
            st<u16>(c, m + 42, 0xFFFF);
        } else {
            animate(c, L, self, m, MODEL_ANIME, anime);
        }
        P::modelCount.set(c, player, (s8)(count + 1));
        return;
    }
    case O::EFFECT: {
        s32 count = P::effectCount.get(c, player);
        if (!has_room(c, L, EFFECTS, count, full)) return;
        u32 w = start_effect(c, L, self, EFFECTS, count, number);
        if (!w) return;
        st<u16>(c, w + 2, 0);
        st<u8>(c, w + 1, 0);
        copy_words(c, w + 24, O::pos.at(obj), 12);
        copy_words(c, w + 8, O::rot.at(obj), 16);
        P::effectCount.set(c, player, (s8)(count + 1));
        return;
    }
    case O::COCKPIT: {
        s32 count = P::cockpitCount.get(c, player);
        if (!has_room(c, L, COCKPITS, count, full)) return;
        s32 h1 = call<s32>(c, self, L.at(c, L.FMAP_getModelHandle), number);
        u32 m1 = place_model(c, L, self, obj, h1);
        st<u16>(c, m1 + 14, (u16)(ld<u16>(c, m1 + 14) | 1));
        s32 h2 = call<s32>(c, self, L.at(c, L.FMAP_getModelHandle), number + 22);
        u32 m2 = place_model(c, L, self, obj, h2);
        st<u16>(c, m2 + 14, 1);
        s32 cockpit = call<s32>(c, self, L.at(c, L.FMAP_getCokpitID), number);
        // One record per scene cockpit: the effect animation runs on the
        // record the effect set-up has just filled. Every scene cockpit
        // shares the animation entry.
        u32 rec = L.at(c, L.EvtScene_CptEffectTbl) + EVT_SCENE_CPT_EFFECT_SIZE * (u32)count;
        call(c, self, L.at(c, L.CPT_EffectInit), h2, cockpit, rec);
        call(c, self, L.at(c, L.CPT_StartEffectModelAnime), EVT_SCENE_CPT_ENTRY, h2, rec);
        P::cockpitCount.set(c, player, (s8)(count + 1));
        return;
    }
    case O::PARTICLE: {
        s32 count = P::particleCount.get(c, player);
        if (!has_room(c, L, PARTICLES, count, full)) return;
        s32 handle = call<s32>(c, self, L.at(c, L.FMAP_getModelHandle), number);
        append(c, L, PARTICLES, count, handle);
        if (handle < 0) scene_stop(c, L, self, L.EvtScene_BadHandleMsg, handle);
        u32 p = call<u32>(c, self, addr_of::B3D_GetParticle, handle);
        u32 frame = ld<u32>(c, ld<u32>(c, p) + 4);
        place(c, self, frame + 16, obj);
        call(c, self, addr_of::RwFrameUpdateObjects, frame);
        st<u16>(c, p + 10, (u16)(ld<u16>(c, p + 10) | 0x11));
        if (anime < 0) {
            st<u16>(c, p + 28, 0xFFFF);
            st<u16>(c, p + 30, 0xFFFF);
        } else {
            animate(c, L, self, p, PARTICLE_ANIME, anime);
        }
        st<u8>(c, p + 12, 0);
        P::particleCount.set(c, player, (s8)(count + 1));
        return;
    }
    default: {  // the second effect group
        s32 count = P::effect2Count.get(c, player);
        if (!has_room(c, L, EFFECTS2, count, full)) return;
        u32 w = start_effect(c, L, self, EFFECTS2, count, number);
        if (!w) return;
        st<u16>(c, w + 6, 0);
        st<u8>(c, w + 1, 3);
        P::effect2Count.set(c, player, count + 1);
        return;
    }
    }
}

// The screen effects' start and stop cues, sorted by frame; equal frames
// keep their order, so a record's start stays ahead of its own stop.
void build_cues(EeCtx* c, const EventLayout& L, u32 player, u32 effects, s32 records) {
    if (records > (s32)EVT_SCENE_EFFECTS_MAX) {
        rt_log("fmap", "event scene: %d screen effects; the cue list holds %u, the rest are left out", records,
               EVT_SCENE_EFFECTS_MAX);
        records = EVT_SCENE_EFFECTS_MAX;
    }
    u32 cues = L.at(c, L.EvtScene_CueList);
    s32 n = 0;
    for (s32 k = 0; k < records; k++) {
        u32 r = effects + EvtSceneEffect::SIZE * (u32)k;
        s32 effect = EvtSceneEffect::effect.get(c, r);
        for (auto [frame, code] : {std::pair{EvtSceneEffect::start.get(c, r), effect + EvtSceneCue::START},
                                   std::pair{EvtSceneEffect::stop.get(c, r), effect + EvtSceneCue::STOP}}) {
            u32 q = cues + EvtSceneCue::SIZE * (u32)n++;
            EvtSceneCue::frame.set(c, q, frame);
            EvtSceneCue::code.set(c, q, code);
        }
    }
    P::cueCount.set(c, player, (u8)n);
    for (s32 i = 1; i < n; i++)
        for (s32 j = i; j > 0; j--) {
            u32 a = cues + EvtSceneCue::SIZE * (u32)(j - 1), b = a + EvtSceneCue::SIZE;
            if (EvtSceneCue::frame.get(c, b) >= EvtSceneCue::frame.get(c, a)) break;
            u64 t = ld<u64>(c, a);
            st<u64>(c, a, ld<u64>(c, b));
            st<u64>(c, b, t);
        }
}

void setup_camera(EeCtx* c, const EventLayout& L, u32 self, u32 block, u32 entry) {
    using C = EvtSceneCamera;
    u32 rec = block + E::camera.get(c, entry);
    u32 cam = call<u32>(c, self, addr_of::B3D_GetCamera, SCENE_CAMERA);
    u32 m = ld<u32>(c, cam + 20);
    rotate(c, self, m, C::rot.at(rec));
    copy_words(c, m + 48, C::pos.at(rec), 12);
    call(c, self, addr_of::B3D_MatrixUpdate, m);
    float clip_near = C::nearClip.get(c, rec), clip_far = C::farClip.get(c, rec);
    wrf(c, cam + 52, clip_near);
    wrf(c, cam + 56, clip_far);
    call(c, self, addr_of::B3D_AngleToViewWindow, C::fov.get(c, rec), bits_float(ASPECT_4_3), cam + 60, cam + 64);
    st<u8>(c, cam + 17, 0);
    s32 a = call<s32>(c, self, L.at(c, L.FMAP_getAnimeHandle), (s32)C::anime.get(c, rec));
    st<u32>(c, cam + 36, 0);
    st<u16>(c, cam + 34, (u16)a);
    wrf(c, cam + 40, call<float>(c, self, addr_of::B3D_GetAnimationDuration, a));
    st<u16>(c, cam + 32, (u16)(ld<u16>(c, cam + 32) | 0x0008));
    wrf(c, cam + 44, 0.0f);
    wrf(c, cam + 48, 1.0f);

    u32 fog = block + E::fog.get(c, entry);
    float dist = EvtSceneFog::distance.get(c, fog);
    u16 flags = ld<u16>(c, cam + 32);
    if (dist != 0.0f) {
        st<u32>(c, cam + 80, 0);
        if (!(clip_near < dist && dist < clip_far)) scene_stop(c, L, self, L.EvtScene_FogMsg, (s32)float_bits(dist));
        wrf(c, cam + 84, dist);
        wrf(c, cam + 88, 1.0f);
        flags |= 0x0040;
        for (u32 i = 0; i < 3; i++) st<u8>(c, cam + 92 + i, EvtSceneFog::colour.get(c, fog, i));
    } else {
        flags &= (u16)~0x0040;
    }
    st<u16>(c, cam + 32, (u16)(flags & ~0x0001));  // off until the scene's first frame
}

void setup_lights(EeCtx* c, const EventLayout& L, u32 self, u32 player, u32 block, u32 entry) {
    using Li = EvtSceneLight;
    s32 n = E::lights.get(c, entry);
    if (n > (s32)EVT_SCENE_LIGHTS) {
        rt_log("fmap", "event scene: %d lights; a scene has at most %u, the rest are left out", n, EVT_SCENE_LIGHTS);
        n = EVT_SCENE_LIGHTS;
    }
    for (s32 i = 0; i < n; i++) {
        u32 rec = block + E::lightTbl.get(c, entry) + Li::SIZE * (u32)i;
        P::lightId.set(c, player, (u32)i, Li::id.get(c, rec));
        s16 kind = Li::kind.get(c, rec);
        s32 slot = call<s32>(c, self, dll_main_calls.B3D_MakeLight, (s32)kind, -1);
        P::lightSlot.set(c, player, (u32)i, slot);
        if (slot < 0) scene_stop(c, L, self, L.EvtScene_BadLightMsg, slot);
        u32 l = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
        st<u8>(c, l + 8, 0);
        for (u32 k = 0; k < 3; k++) st<u8>(c, l + 24 + k, Li::colour.get(c, rec, k));
        st<u8>(c, l + 27, 255);
        if (kind > 0) {
            u32 m = ld<u32>(c, l + 20);
            if (kind == 2) {
                copy_words(c, m + 48, Li::pos.at(rec), 12);
            } else {
                rotate(c, self, m, Li::rot.at(rec));
            }
            wrf(c, l + 16, kind == 2 ? Li::value2.get(c, rec) : 0.0f);
            wrf(c, l + 12, kind >= 2 ? Li::radius.get(c, rec) : 0.0f);
        }
        st<u16>(c, l + 10, (u16)(ld<u16>(c, l + 10) | 7));
        s16 model = Li::model.get(c, rec);
        if (model >= 0) {
            st<u32>(c, l + 32, call<u32>(c, self, L.at(c, L.FMAP_getModelHandle), (s32)model));
            st<u32>(c, l + 28, L.at(c, L.EvtScene_LightFollowModel));
            st<u32>(c, l + 36, (u32)(s32)Li::node.get(c, rec));
        }
    }
    if (E::lightSwitches.get(c, entry) <= 0) return;
    // The override pair, off until a light switch record turns it on.
    u32 colours = L.at(c, L.EvtScene_OverrideLight);
    for (u32 i = 0; i < 2; i++) {
        s32 slot = call<s32>(c, self, dll_main_calls.B3D_MakeLight, (s32)i,
                             i ? OVERRIDE_DIRECTIONAL : OVERRIDE_AMBIENT);
        P::pair.set(c, player, i, slot);
        if (slot < 0) scene_stop(c, L, self, L.EvtScene_BadLightMsg, slot);
        u32 l = call<u32>(c, self, dll_main_calls.B3D_GetLight, slot);
        st<u8>(c, l + 8, 0);
        const Field<u8>& colour = i ? EvtSceneOverrideLight::directional : EvtSceneOverrideLight::ambient;
        for (u32 k = 0; k < 3; k++) st<u8>(c, l + 24 + k, colour.get(c, colours, k));
        if (i) rotate(c, self, ld<u32>(c, l + 20), EvtSceneOverrideLight::rot.at(colours));
        st<u16>(c, l + 10, 0);
    }
}

// The first stream command with a music stream names the stream to
// preload; only the commands the scene task can reach count.
void preload_stream(EeCtx* c, const EventLayout& L, u32 self, u32 player, u32 work, u32 block, u32 entry) {
    using S = EvtSceneStreamCmd;
    s32 n = std::min<s32>(E::streamCmds.get(c, entry), EVT_SCENE_WALK_MAX);
    for (s32 i = 0; i < n; i++) {
        u16 sound = S::sound.get(c, block + E::streamCmdTbl.get(c, entry) + S::SIZE * (u32)i);
        if ((u16)(sound - S::FIRST_STREAM) > S::LAST_STREAM - S::FIRST_STREAM) continue;
        P::preloadStream.set(c, player, sound);
        if (call<s32>(c, self, L.at(c, L.EvtScene_PreloadStream), (u32)sound) != 0) W::stream.set(c, work, W::READY_WAIT);
        break;
    }
    if (P::preloadStream.get(c, player) == -1) W::stream.set(c, work, W::READY_WAIT);
}

// (block): the map's event scene block.
void EvtScene_SetSceneAdr_body(EeCtx* c, const EventLayout& L) {
    P::block.set(c, L.at(c, L.EvtScene_Player), arg<u32>(c, 0));
}

// (id): builds the scene of that id and registers the scene task; a scene
// that is not in the block, or data the scene cannot be built from, stop
// the game here.
void EvtScene_Init_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EvtScene_Init);
    s32 id = (s16)arg<u32>(c, 0);
    u32 player = L.at(c, L.EvtScene_Player);
    u32 block = P::block.get(c, player);
    s32 n = EvtSceneData::count.get(c, block);
    u32 entry = 0;
    for (s32 i = 0; i < n && !entry; i++) {
        u32 e = block + EvtSceneData::offsets.get(c, block, (u32)i);
        if (E::id.get(c, e) == id) entry = e;
    }
    if (!entry) scene_stop(c, L, self, L.EvtScene_NoSceneMsg, id);
    P::entry.set(c, player, entry);

    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.EvtScene_Task), TASK_WORK, TASK_PRIORITY);
    P::task.set(c, player, rec);
    u32 work = ld<u32>(c, rec + 4);
    W::streamCmd.set(c, work, block + E::streamCmdTbl.get(c, entry));
    W::seCmd.set(c, work, block + E::seCmdTbl.get(c, entry));
    W::msg.set(c, work, block + E::msgTbl.get(c, entry));
    W::effect.set(c, work, block + E::effectTbl.get(c, entry));
    W::lightSwitch.set(c, work, block + E::lightSwitchTbl.get(c, entry));
    W::lightKey.set(c, work, block + E::lightKeyTbl.get(c, entry));
    W::fovKey.set(c, work, block + E::fovKeyTbl.get(c, entry));
    W::frame.set(c, work, 0);
    for (u32 k = 30; k < W::SIZE; k++) st<u8>(c, work + k, 0);

    for (u32 i = 0; i < EVT_SCENE_LIGHTS; i++) {
        P::lightSlot.set(c, player, i, -1);
        u32 f = P::fade(player, i);
        for (u32 k = 0; k < EvtSceneFade::SIZE; k += 4) st<u32>(c, f + k, 0);
        EvtSceneFade::light.set(c, f, -1);
    }
    build_cues(c, L, player, W::effect.get(c, work), E::effects.get(c, entry));
    for (const Field<s16>& count : {E::seCmds, E::msgs, E::lightSwitches, E::lightKeys, E::fovKeys, E::streamCmds})
        if (count.get(c, entry) > EVT_SCENE_WALK_MAX)
            rt_log("fmap", "event scene %d: a table of %d records plays its first %d only", id, count.get(c, entry),
                   EVT_SCENE_WALK_MAX);

    P::preloadStream.set(c, player, -1);
    P::startedSound.set(c, player, -1);
    P::modelCount.set(c, player, 0);
    P::effectCount.set(c, player, 0);
    P::cockpitCount.set(c, player, 0);
    P::particleCount.set(c, player, 0);
    P::effect2Count.set(c, player, 0);
    P::fovActive.set(c, player, 0);
    P::ended.set(c, player, 0);

    call(c, self, L.at(c, L.FMAP_TaskSleepOn));
    call(c, self, L.at(c, L.FMAP_CameraMode), -1);
    for (s32 s : {0, 1}) {  // the map's lights go off for the scene
        u32 l = call<u32>(c, self, dll_main_calls.B3D_GetLight, s);
        st<u16>(c, l + 10, (u16)(ld<u16>(c, l + 10) & ~1));
    }

    s32 objects = E::objects.get(c, entry);
    for (s32 i = 0; i < objects; i++)
        setup_object(c, L, self, player, block + E::objectTbl.get(c, entry) + O::SIZE * (u32)i);
    setup_camera(c, L, self, block, entry);
    setup_lights(c, L, self, player, block, entry);
    preload_stream(c, L, self, player, work, block, entry);
    call(c, self, L.at(c, L.EvtScene_InitBgColor), entry);
}

// (): 1 once the scene task has cleaned up, 0 while a scene plays.
void EvtScene_EndChk_body(EeCtx* c, const EventLayout& L) {
    ret(c, (s32)P::ended.get(c, L.at(c, L.EvtScene_Player)));
}

template <const EventLayout& L>
constexpr LayoutFunc evt_scene_setup_funcs[] = {
    {&L.EvtScene_SetSceneAdr, SIZE_UNKNOWN, layout_entry<L, EvtScene_SetSceneAdr_body>},
    {&L.EvtScene_Init, SIZE_UNKNOWN, layout_entry<L, EvtScene_Init_body>},
    {&L.EvtScene_EndChk, SIZE_UNKNOWN, layout_entry<L, EvtScene_EndChk_body>},
};
}  // namespace

EVENT_REGISTER(evt_scene_setup, "the event scene set-up", evt_scene_setup_funcs);
