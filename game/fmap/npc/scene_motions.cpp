// The map event commands on scene models: a model placed in the current
// area through an NPC record and named by its scene id. They play, seek,
// cancel and poll its body and head motions, send it walking, running or
// flying to a point, set its face and switch its shadow. None of them
// animates or moves anything itself: each writes a request into the NPC
// record (or its animation state) that the per-frame NPC step carries out,
// and the status commands read the same fields back for an event to poll.
#include "game/fmap/npc/scene_records.h"

namespace {
using Rec = FMAP_NpcRec;
using Anim = FMAP_AnimeState;

// Head motions are the numbers 4800..4839, kept in the records as their
// index from 4800; a record's head face-animation slot is one of 24.
constexpr s32 NECK_FIRST = 4800, NECK_COUNT = 40, HEAD_SLOTS = 24, FACE_FIRST = 4900;
bool is_neck(s32 motion) { return (u32)(motion - NECK_FIRST) < (u32)NECK_COUNT; }
bool head_slot_ok(s16 slot) { return slot >= 0 && slot < HEAD_SLOTS; }

// The event's own form of FMAP_setNpcAnime: normal speed and the default
// blend time; `restart` 0 only sets the speed of an animation already playing.
void play_anime(EeCtx* c, const NpcLayout& L, u32 self, u32 rec, s16 anime, u32 restart) {
    call(c, self, L.at(c, L.FMAP_setNpcAnime), rec, (s32)anime, restart, 1.0f, 999.0f);
}
void set_flags(EeCtx* c, u32 rec, u16 bits) { Rec::flags.set(c, rec, (u16)(Rec::flags.get(c, rec) | bits)); }
s32 id_kind(EeCtx* c, const NpcLayout& L, u32 self, s16 id) {
    return call<s32>(c, self, L.at(c, L.FMAP_ChkID), (s32)id);
}

// ---- Body and head motions ---------------------------------------------------------

// (scene id, motion number): a head motion goes to the head; any other
// starts on the body at once and holds the model for the event.
void FMAP_playMotionModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0), motion = arg<s16>(c, 1);
    u32 self = L.at(c, L.FMAP_playMotionModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    if (is_neck(motion)) return call(c, self, L.at(c, L.FMAP_playNeckModel), (s32)id, (s32)motion);
    play_anime(c, L, self, rec, motion, 1);
    set_flags(c, rec, FMAP_NpcFlag::HELD);
}

// (scene id): the model's basic standing motion, without sound cues. A
// character takes its standing animation, else basic motion 2 of its bank;
// a Vrek model basic motion 1; a ship its standing animation when it has
// one (the motion banks hold no basic motions for ships). Models of other
// kinds keep what they play.
void FMAP_playKihonMotionModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_playKihonMotionModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    s16 model = Rec::id.get(c, rec);
    auto basic = [&](s16 m) { return (s16)call<s32>(c, self, L.at(c, L.FMAP_getMotionNo), (s32)model, (s32)m); };
    s16 m;
    switch (id_kind(c, L, self, model)) {
    case 0:
        m = Rec::standAnim.get(c, rec);
        if (m == -1) m = basic(2);
        break;
    case 1: m = basic(1); break;
    case 10:
        m = Rec::standAnim.get(c, rec);
        if (m == -1) return;
        break;
    default: return;
    }
    play_anime(c, L, self, rec, m, 1);
    Anim::seList.set(c, rec + Rec::anime, 0);
}

// (scene id, f12 = seconds, may be negative): moves the time of the shown
// track (the incoming one while a fade runs) and wraps it by whole
// durations into 0..duration. A duration of 0 or less cannot be wrapped
// by: the time then goes to 0. So does a time that a whole duration no
// longer changes (one too far from 0..duration, the largest float an
// infinite or NaN step makes included), which no wrap brings back.
void FMAP_seekMotionModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    float step = farg(c, 0);
    u32 self = L.at(c, L.FMAP_seekMotionModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    u32 a = rec + Rec::anime;
    s16 handle;
    u32 at;
    if ((handle = Anim::nextHandle.get(c, a)) != -1) at = Anim::nextTime.at(a);
    else if ((handle = Anim::handle.get(c, a)) != -1) at = Anim::time.at(a);
    else return;
    auto duration = [&] { return call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)(handle & 0x7FFF)); };
    float t = fpu_add(ld<float>(c, at), step);
    st<float>(c, at, t);
    while (dp_widen(t) < 0.0) {
        float d = duration();
        if (!(d > 0.0f)) return st<float>(c, at, 0.0f);
        float next = fpu_add(t, d);
        if (next == t) return st<float>(c, at, 0.0f);
        t = next;
        st<float>(c, at, t);
    }
    float d = duration();
    if (!(d > 0.0f)) {
        if (t > d) st<float>(c, at, 0.0f);
        return;
    }
    while (t > d) {
        float next = fpu_sub(t, d);
        if (next == t) return st<float>(c, at, 0.0f);
        t = next;
        st<float>(c, at, t);
    }
}

// (scene id): back to the standing animation, which is not restarted when
// it already plays (passed as it stands, -1 included).
void FMAP_cancelMotionModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_cancelMotionModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    play_anime(c, L, self, rec, Rec::standAnim.get(c, rec), 0);
}

// (scene id, motion number): the standing animation, which a model with
// no requested animation starts at once; a head motion is played once by
// the head at the next step.
void FMAP_taikiMotionModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0), motion = arg<s16>(c, 1);
    u32 self = L.at(c, L.FMAP_taikiMotionModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    if (is_neck(motion)) return Rec::headOnce.set(c, rec, (s16)(motion - NECK_FIRST));
    Rec::standAnim.set(c, rec, motion);
    if (Rec::reqAnim.get(c, rec) == -1) Rec::reqAnim.set(c, rec, motion);
}

// (scene id) -> 1 while the body motion runs: until a motion played once
// has handed the model back to its standing animation, or, for a
// repeating motion or a model without standing animation, until the
// animation state's end bit.
void FMAP_statMotionModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_statMotionModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return ret(c, 0);
    u32 a = rec + Rec::anime;
    auto running = [&] { return call<s32>(c, self, L.at(c, L.FMAP_chkNpcAnimeIsEnd), rec) == 0 ? 1 : 0; };
    s16 taiki = Rec::standAnim.get(c, rec);
    if (taiki == -1) return ret(c, running());
    if (Anim::nextMotion.get(c, a) != -1) return ret(c, 1);
    s16 main = Anim::motion.get(c, a);
    if (main == -1 || main == taiki) return ret(c, 0);
    s16 handle = Anim::handle.get(c, a);
    if (handle == -1 || !(handle & 0x8000)) return ret(c, 1);
    ret(c, running());
}

// (scene id, head motion number): takes a head slot for a model whose
// character blinks (none when all 24 are taken), then requests the head
// motion, with the return motion out of the previous pose played once
// first. A model without head slot, or a number that is no head motion,
// is only held for the event.
void FMAP_playNeckModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0), motion = arg<s16>(c, 1);
    u32 self = L.at(c, L.FMAP_playNeckModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    s16 slot = Rec::headBuf.get(c, rec);
    if (!head_slot_ok(slot)) {
        slot = -1;
        if (call<s32>(c, self, L.at(c, L.EVPF_PachiGetHandle), (s32)Rec::id.get(c, rec)) != -1) {
            u32 used = L.pair(c, L.FMAP_neckSlotTbl_hi, L.FMAP_neckSlotTbl_lo);
            for (s16 i = 0; i < HEAD_SLOTS; i++) {
                if (ld<u8>(c, used + (u32)i) != 0) continue;
                st<u8>(c, used + (u32)i, 1);
                Rec::headBuf.set(c, rec, i);
                slot = i;
                break;
            }
        }
    }
    if (slot == -1 || !is_neck(motion)) return set_flags(c, rec, FMAP_NpcFlag::HELD);
    s16 pose = Rec::headLoop.get(c, rec);
    if (pose >= 0 && pose < NECK_COUNT && Rec::headOnce.get(c, rec) == -1) {
        s16 back = ld<s16>(c, L.at(c, L.FMAP_NeckReturnTbl) + 2 * (u32)pose);
        if (back != -1) Rec::headOnce.set(c, rec, (s16)(back - NECK_FIRST));
    }
    Rec::headLoop.set(c, rec, (s16)(motion - NECK_FIRST));
    Rec::headShown.set(c, rec, -1);
}

// (scene id): a requested head motion runs to its end; the record is only
// looked up.
void FMAP_cancelNeckModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    fmap_scene_rec(c, L, L.at(c, L.FMAP_cancelNeckModel), id);
}

// (scene id) -> 1 while the head motion is still to start, a one-shot head
// motion is still to play, or the head buffer's time is short of its
// duration.
void FMAP_statNeckModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_statNeckModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return ret(c, 0);
    s16 slot = Rec::headBuf.get(c, rec);
    if (!head_slot_ok(slot)) return ret(c, 0);
    if (Rec::headShown.get(c, rec) != Rec::headLoop.get(c, rec)) return ret(c, 1);
    if (Rec::headOnce.get(c, rec) != -1) return ret(c, 1);
    u32 buf = call<u32>(c, self, L.at(c, L.HFaceAnimGetBuf), (s32)slot);
    if (!buf) return ret(c, 0);
    ret(c, ld<float>(c, buf + 8) < ld<float>(c, buf + 4) ? 1 : 0);
}

// ---- Movement, face and shadow -------------------------------------------------------

// The speeds of the moves by the id kind of the scene id: characters,
// Vrek models and ships. A model of another kind has none, and its moves
// are refused.
struct MoveSpeeds {
    u32 walk, run, fly;  // float bits
};
const MoveSpeeds* move_speeds(s32 kind) {
    static constexpr MoveSpeeds CHARA{0x3D8EB309, 0x3E3851EC, 0x3E3851EC}, VREK{0x3E15DA89, 0x3FBD9616, 0x3FBD9616},
        SHIP{0x3E15DA89, 0x3FBD9616, 0x403D9616};
    switch (kind) {
    case 0: return &CHARA;
    case 1: return &VREK;
    case 10: return &SHIP;
    default: return nullptr;
    }
}

// A walk or run of a scene model to a placement point of the area.
void walk_to_point(EeCtx* c, const NpcLayout& L, u32 self, u32 MoveSpeeds::*speed) {
    s16 id = arg<s16>(c, 0), point = arg<s16>(c, 1);
    FMAP_SceneRec s = fmap_scene_rec(c, L, self, id);
    if (!s.rec) return;
    u32 p = call<u32>(c, self, L.at(c, L.FMAP_SerchModelID), FMAP_AreaDir::npcList.get(c, s.area), (s32)point, -1);
    if (!p) return;
    const MoveSpeeds* v = move_speeds(id_kind(c, L, self, id));
    if (!v) return;
    call(c, self, L.at(c, L.FMAP_setNpcMoveXZ), s.rec, FMAP_PlacePoint::pos.get(c, p, 0), FMAP_PlacePoint::pos.get(c, p, 2),
         bits_float(v->*speed));
    set_flags(c, s.rec, FMAP_NpcFlag::MOVE_MOD | FMAP_NpcFlag::PLACED);
}

void FMAP_setWalkModel_body(EeCtx* c, const NpcLayout& L) {
    walk_to_point(c, L, L.at(c, L.FMAP_setWalkModel), &MoveSpeeds::walk);
}
void FMAP_setRunModel_body(EeCtx* c, const NpcLayout& L) {
    walk_to_point(c, L, L.at(c, L.FMAP_setRunModel), &MoveSpeeds::run);
}

// The scene model a fly command moves: -1 names the party's ship.
s16 fly_id(EeCtx* c, const NpcLayout& L, u32 self) {
    s16 id = arg<s16>(c, 0);
    return id == -1 ? (s16)call<s32>(c, self, L.at(c, L.FMAP_getShipID)) : id;
}
// Ship travel toward the record's target at the fly speed; a model that
// already stands exactly on the target does not travel.
void start_flight(EeCtx* c, u32 rec, const MoveSpeeds& v, u16 hold) {
    Rec::moveTarget.set(c, rec, -1);
    Rec::speed.set(c, rec, bits_float(v.fly));
    set_flags(c, rec, (u16)(FMAP_NpcFlag::SHIP_TRAVEL | hold));
    if (Rec::x.get(c, rec) == Rec::moveX.get(c, rec) && Rec::z.get(c, rec) == Rec::moveZ.get(c, rec))
        Rec::flags.set(c, rec, (u16)(Rec::flags.get(c, rec) & ~FMAP_NpcFlag::SHIP_TRAVEL));
    set_flags(c, rec, FMAP_NpcFlag::MOVE_MOD | FMAP_NpcFlag::PLACED);
}

// (scene id or -1, point or entrance id): flies the model to a placement
// point, else to an entrance of the area, else toward the target its
// record holds already.
void FMAP_setFlyModel_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setFlyModel);
    s16 target = arg<s16>(c, 1);
    s16 id = fly_id(c, L, self);
    FMAP_SceneRec s = fmap_scene_rec(c, L, self, id);
    if (!s.rec) return;
    const MoveSpeeds* v = move_speeds(id_kind(c, L, self, id));
    if (!v) return;
    u32 p = call<u32>(c, self, L.at(c, L.FMAP_SerchModelID), FMAP_AreaDir::npcList.get(c, s.area), (s32)target, -1);
    auto aim = [&](float x, float z) {
        Rec::moveX.set(c, s.rec, x);
        Rec::moveY.set(c, s.rec, Rec::y.get(c, s.rec));
        Rec::moveZ.set(c, s.rec, z);
    };
    if (p) {
        aim(FMAP_PlacePoint::pos.get(c, p, 0), FMAP_PlacePoint::pos.get(c, p, 2));
    } else {
        GuestFrame f(c, 8);
        if (call<s32>(c, self, L.at(c, L.FMAP_GetPlayerIriguchiPosition), (s32)target, f.addr(0), 0u, f.addr(4)) != 0)
            aim(ld<float>(c, f.addr(0)), ld<float>(c, f.addr(4)));
    }
    start_flight(c, s.rec, *v, FMAP_NpcFlag::HELD);
}

// (scene id or -1, f12 = x, f13 = z): flies the model to a free point. The
// model is not held for the event.
void FMAP_setFlyModel4_body(EeCtx* c, const NpcLayout& L) {
    float x = farg(c, 0), z = farg(c, 1);
    u32 self = L.at(c, L.FMAP_setFlyModel4);
    s16 id = fly_id(c, L, self);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return;
    const MoveSpeeds* v = move_speeds(id_kind(c, L, self, id));
    if (!v) return;
    Rec::moveX.set(c, rec, x);
    Rec::moveY.set(c, rec, Rec::y.get(c, rec));
    Rec::moveZ.set(c, rec, z);
    start_flight(c, rec, *v, 0);
}

// (scene id) -> 1 while any movement behaviour of the model runs.
void FMAP_statMoveModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    u32 self = L.at(c, L.FMAP_statMoveModel);
    u32 rec = fmap_scene_rec(c, L, self, id).rec;
    if (!rec) return ret(c, 0);
    ret(c, call<s32>(c, self, L.at(c, L.FMAP_chkNpcMoveIsEnd), rec) == 0 ? 1 : 0);
}

// (scene id, face number from 4900): the face the blink animation shows.
void FMAP_setFaceModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0), face = arg<s16>(c, 1);
    u32 rec = fmap_scene_rec(c, L, L.at(c, L.FMAP_setFaceModel), id).rec;
    if (!rec) return;
    Rec::blinkReq.set(c, rec, (s16)(face - FACE_FIRST));
}

// (model id, 0 = off, else on): switches the shadow model of the model's
// record and brings the scene up to date with it.
void FMAP_setKageModel_body(EeCtx* c, const NpcLayout& L) {
    s16 id = arg<s16>(c, 0);
    s32 on = arg<s32>(c, 1);
    u32 self = L.at(c, L.FMAP_setKageModel);
    u32 area = fmap_area_dir(c, L, self, fmap_task_work(c, L));
    u32 m = call<u32>(c, self, L.at(c, L.FMAP_MdlSerch), FMAP_AreaDir::modelList.get(c, area), -1, (s32)id, -1);
    if (!m) return;
    u16 shadow = FMAP_ModelRec::shadowHandle.get(c, m);
    if (shadow != 0xFFFF)
        FMAP_ModelRec::shadowHandle.set(c, m, on == 0 ? (u16)(shadow | 0x8000) : (u16)(shadow & 0x7FFF));
    call(c, self, L.at(c, L.FMAP_execSceneModelCmd), m, 1u);
}

template <const NpcLayout& L>
constexpr LayoutFunc scene_motion_funcs[] = {
    {&L.FMAP_playMotionModel, 192, layout_entry<L, FMAP_playMotionModel_body>},
    {&L.FMAP_playKihonMotionModel, 216, layout_entry<L, FMAP_playKihonMotionModel_body>},
    {&L.FMAP_seekMotionModel, 384, layout_entry<L, FMAP_seekMotionModel_body>},
    {&L.FMAP_cancelMotionModel, 120, layout_entry<L, FMAP_cancelMotionModel_body>},
    {&L.FMAP_taikiMotionModel, 144, layout_entry<L, FMAP_taikiMotionModel_body>},
    {&L.FMAP_statMotionModel, 212, layout_entry<L, FMAP_statMotionModel_body>},
    {&L.FMAP_playNeckModel, 356, layout_entry<L, FMAP_playNeckModel_body>},
    {&L.FMAP_cancelNeckModel, 80, layout_entry<L, FMAP_cancelNeckModel_body>},
    {&L.FMAP_statNeckModel, 184, layout_entry<L, FMAP_statNeckModel_body>},
    {&L.FMAP_setWalkModel, 288, layout_entry<L, FMAP_setWalkModel_body>},
    {&L.FMAP_setRunModel, 288, layout_entry<L, FMAP_setRunModel_body>},
    {&L.FMAP_setFlyModel, 440, layout_entry<L, FMAP_setFlyModel_body>},
    {&L.FMAP_setFlyModel4, 360, layout_entry<L, FMAP_setFlyModel4_body>},
    {&L.FMAP_statMoveModel, 108, layout_entry<L, FMAP_statMoveModel_body>},
    {&L.FMAP_setFaceModel, 112, layout_entry<L, FMAP_setFaceModel_body>},
    {&L.FMAP_setKageModel, 136, layout_entry<L, FMAP_setKageModel_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(scene_motion, "the scene-model motions and moves", scene_motion_funcs, npc);
