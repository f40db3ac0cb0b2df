// The turning and movement commands of the NPC interface. Each writes a
// target and flag bits into the NPC record and does nothing more: the NPC
// step performs the motion and clears the bit on arrival. A command may clear
// its own bit at once when the NPC already stands at the target, so that an
// end test polled in the same frame sees it done. Every move and turn also
// sets the hold bit, which pauses the NPC's movement script until
// FMAP_setNpcMoveAUTO lifts it.
#include "game/fmap/npc/npc_records.h"
#include "game/fmap/npc/npc_lookup.h"

namespace {
using NR = FMAP_NpcRec;
using AS = FMAP_AnimeState;

using NF = FMAP_NpcFlag;
constexpr u16 F_TURN = NF::TURN, F_WALK = NF::WALK, F_SLIDE = NF::SLIDE, F_SHIFT = NF::SHIFT, F_MOVING = NF::MOVE_BITS,
              F_PLACED = NF::PLACED, F_HOLD = NF::HELD;
constexpr s16 LOOK_POINT = -1, LOOK_HEADING = -2, MOVE_POINT = -1;
constexpr u16 MODEL_SHIFTING = 0x4000;
// The turn counts as done within one degree; the look-at-NPC turn that
// ends in a head follow within 45 degrees.
constexpr double ONE_DEGREE = 0.017453292519943295, FORTY_FIVE_DEGREES = 0.7853981633974483;

void or_flags(EeCtx* c, u32 r, u16 bits) { NR::flags.set(c, r, NR::flags.get(c, r) | bits); }
void clear_flags(EeCtx* c, u32 r, u16 bits) { NR::flags.set(c, r, NR::flags.get(c, r) & (u16)~bits); }
float sq(float v) { return fpu_mul(v, v); }

// The point target of a move, slide or shift, with its bits.
void set_move_point(EeCtx* c, u32 r, float x, float y, float z, float speed, u16 bits) {
    NR::moveTarget.set(c, r, MOVE_POINT);
    NR::movePos.set(c, r, 0, x);
    NR::movePos.set(c, r, 1, y);
    NR::movePos.set(c, r, 2, z);
    NR::speed.set(c, r, speed);
    or_flags(c, r, F_HOLD | bits);
}

void FMAP_setNpcMoveXZ_body(EeCtx* c, const NpcLayout&) {
    u32 r = arg(c, 0);
    float x = farg(c, 0), z = farg(c, 1), speed = farg(c, 2);
    if (r == 0) return ret(c, 0);
    set_move_point(c, r, x, NR::y.get(c, r), z, speed, F_WALK);
    if (NR::x.get(c, r) == x && NR::z.get(c, r) == z) clear_flags(c, r, F_WALK);
    ret(c, 1);
}

void FMAP_setNpcSlidXZ_body(EeCtx* c, const NpcLayout&) {
    u32 r = arg(c, 0);
    float x = farg(c, 0), z = farg(c, 1), speed = farg(c, 2);
    if (r == 0) return ret(c, 0);
    set_move_point(c, r, x, NR::y.get(c, r), z, speed, F_SLIDE);
    float d2 = fpu_add(sq(fpu_sub(NR::x.get(c, r), x)), sq(fpu_sub(NR::z.get(c, r), z)));
    if (d2 < sq(speed)) clear_flags(c, r, F_SLIDE);
    ret(c, 1);
}

void FMAP_setNpcShiftXYZ_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setNpcShiftXYZ);
    u32 r = arg(c, 0);
    float x = farg(c, 0), y = farg(c, 1), z = farg(c, 2), speed = farg(c, 3);
    if (r == 0) return ret(c, 0);
    set_move_point(c, r, x, y, z, speed, F_SHIFT);
    float x0 = NR::x.get(c, r), y0 = NR::y.get(c, r), z0 = NR::z.get(c, r);
    float d2 = fpu_add(fpu_add(sq(fpu_sub(x0, x)), sq(fpu_sub(y0, y))), sq(fpu_sub(z0, z)));
    if (d2 < sq(speed)) clear_flags(c, r, F_SHIFT);
    if (x0 == x && y0 == y && z0 == z) clear_flags(c, r, F_SHIFT);
    // The model record the NPC drives shows the shift too.
    u32 m = npc_model_rec(c, L, self, npc_area(c, L, self), NR::id.get(c, r));
    if (m) FMAP_ModelRec::npcShift.set(c, m, FMAP_ModelRec::npcShift.get(c, m) | MODEL_SHIFTING);
    ret(c, 1);
}

void FMAP_setNpcMoveNPC_body(EeCtx* c, const NpcLayout&) {
    u32 r = arg(c, 0);
    s16 target = arg<s16>(c, 1);
    float speed = farg(c, 0);
    if (r == 0) return ret(c, 0);
    NR::speed.set(c, r, speed);
    NR::moveTarget.set(c, r, target);
    or_flags(c, r, F_HOLD | F_WALK);
    ret(c, 1);
}

// The routines that only clear bits.
template <u16 Bits>
void clear_bits_body(EeCtx* c, const NpcLayout&) {
    u32 r = arg(c, 0);
    if (r == 0) return ret(c, 0);
    clear_flags(c, r, Bits);
    ret(c, 1);
}

void FMAP_chkNpcMoveIsEnd_body(EeCtx* c, const NpcLayout&) {
    ret(c, (NR::flags.get(c, arg(c, 0)) & F_MOVING) == 0 ? 1 : 0);
}
void FMAP_chkNpcLookAtIsEnd_body(EeCtx* c, const NpcLayout&) {
    ret(c, (NR::flags.get(c, arg(c, 0)) & F_TURN) == 0 ? 1 : 0);
}

void FMAP_setNpcLook_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setNpcLook);
    u32 r = arg(c, 0);
    float heading = farg(c, 0), step = farg(c, 1);
    if (r == 0) return ret(c, 0);
    NR::lookPos.set(c, r, 0, 0.0f);
    NR::lookPos.set(c, r, 1, heading);
    NR::lookPos.set(c, r, 2, 0.0f);
    NR::turnStep.set(c, r, step);
    or_flags(c, r, F_HOLD | F_TURN);
    NR::lookTarget.set(c, r, LOOK_HEADING);
    float cur = NR::heading.get(c, r);
    if (npc_turn_to(c, L, self, cur, heading, step) == cur) clear_flags(c, r, F_TURN);
    ret(c, 1);
}

void FMAP_setNpcLookAtPos_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setNpcLookAtPos);
    u32 r = arg(c, 0);
    float x = farg(c, 0), y = farg(c, 1), z = farg(c, 2), step = farg(c, 3);
    if (r == 0) return ret(c, 0);
    NR::lookPos.set(c, r, 0, x);
    NR::lookPos.set(c, r, 1, y);
    NR::lookPos.set(c, r, 2, z);
    NR::turnStep.set(c, r, step);
    or_flags(c, r, F_HOLD | F_PLACED | F_TURN);
    NR::lookTarget.set(c, r, LOOK_POINT);
    float t = npc_heading_toward(c, L, self, fpu_sub(x, NR::x.get(c, r)), fpu_sub(z, NR::z.get(c, r)));
    float cur = NR::heading.get(c, r);
    if (npc_turn_to(c, L, self, cur, t, NR::turnStep.get(c, r)) == cur) clear_flags(c, r, F_TURN);
    ret(c, 1);
}

// The two look-at-NPC commands: the turn toward the NPC whose model id is
// `target`; the turn counts as done at once within one degree, and the
// second form hands over to a head follow within 45 degrees.
void look_at_npc(EeCtx* c, const NpcLayout& L, u32 self, bool follow) {
    u32 r = arg(c, 0);
    s16 target = arg<s16>(c, 1);
    float step = farg(c, 0);
    if (r == 0) return ret(c, 0);
    u32 area = npc_area(c, L, self);
    if (npc_find(c, L, self, area, -1, target) == 0) return ret(c, 0);
    NR::turnStep.set(c, r, step);
    NR::lookTarget.set(c, r, target);
    or_flags(c, r, F_HOLD | F_TURN);
    // The NPC step finds the target by scene id, and so does the test here.
    u32 t = npc_find(c, L, self, area, target, -1);
    if (t == 0) return ret(c, 1);
    float to = npc_heading_toward(c, L, self, fpu_sub(NR::x.get(c, t), NR::x.get(c, r)),
                                  fpu_sub(NR::z.get(c, t), NR::z.get(c, r)));
    double d = dp_widen(npc_angle_diff(c, L, self, NR::heading.get(c, r), to));
    if (follow && -FORTY_FIVE_DEGREES < d && d < FORTY_FIVE_DEGREES) {
        clear_flags(c, r, F_TURN);
        call(c, self, L.at(c, L.FMAP_setNpcFollowOnNpc), r, (u32)(s32)target);
        return ret(c, 1);
    }
    if (-ONE_DEGREE < d && d < ONE_DEGREE) clear_flags(c, r, F_TURN);
    ret(c, 1);
}
void FMAP_setNpcLookAtNpc_body(EeCtx* c, const NpcLayout& L) {
    look_at_npc(c, L, L.at(c, L.FMAP_setNpcLookAtNpc), false);
}
void FMAP_setNpcLookAtNpc2_body(EeCtx* c, const NpcLayout& L) {
    look_at_npc(c, L, L.at(c, L.FMAP_setNpcLookAtNpc2), true);
}

// The idle motion of FMAP_setNpcMoveOFF by the model's kind, -1 none.
s32 idle_motion(EeCtx* c, const NpcLayout& L, u32 self, u32 r) {
    s16 id = NR::id.get(c, r);
    s32 kind = call<s32>(c, self, L.at(c, L.FMAP_ChkID), (u32)(s32)id);
    if (kind == 1) {
        s32 m = NR::standAnim.get(c, r);
        return m != -1 ? m : call<s32>(c, self, L.at(c, L.FMAP_getMotionNo), (u32)(s32)id, 1u);
    }
    if (kind == 0) {
        s32 m = NR::reqAnim.get(c, r);
        return m != -1 ? m : NR::standAnim.get(c, r);
    }
    return -1;
}

float anim_duration(EeCtx* c, u32 self, s16 handle) {
    return call<float>(c, self, addr_of::B3D_GetAnimationDuration, (u32)(handle & 0x7FFF));
}

// The cross-fade into the idle motion, at the main animation's phase.
void blend_to_idle(EeCtx* c, const NpcLayout& L, u32 self, u32 r, s32 m) {
    u32 a = r + NR::anime;
    s16 handle = (s16)call<s32>(c, self, L.at(c, L.FMAP_AnHandleSerch), (u32)m);
    AS::nextMotion.set(c, a, (s16)m);
    AS::nextSpeed.set(c, a, 1.0f);
    AS::seList.set(c, a, 0);
    AS::nextHandle.set(c, a, handle);
    AS::nextTime.set(c, a, 0.0f);
    s16 main = AS::handle.get(c, a);
    if (handle != -1 && main != -1) {
        float dur = anim_duration(c, self, handle), main_dur = anim_duration(c, self, main);
        // A duration of 0 or less has no phase: the idle motion starts at 0.
        float t = 0.0f;
        if (dur > 0.0f && main_dur > 0.0f) {
            t = fpu_div(fpu_mul(AS::time.get(c, a), dur), main_dur);
            while (t > dur) {
                float u = fpu_sub(t, dur);
                if (u == t) {  // too large for the duration to change it
                    t = 0.0f;
                    break;
                }
                t = u;
                preempt(c);
            }
        }
        AS::nextTime.set(c, a, t);
    }
    AS::blendProgress.set(c, a, 0.0f);
    AS::blendTime.set(c, a, 0.2f);
}

void FMAP_setNpcMoveOFF_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_setNpcMoveOFF);
    u32 r = arg(c, 0);
    if (r == 0) return ret(c, 0);
    s32 m = idle_motion(c, L, self, r);
    if (m != -1) blend_to_idle(c, L, self, r, m);
    clear_flags(c, r, F_TURN | F_WALK);
    or_flags(c, r, F_HOLD);
    ret(c, 1);
}

void FMAP_chkNpcIdoHosei_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_chkNpcIdoHosei);
    u32 r = arg(c, 0), target = arg(c, 1), out = arg(c, 2);
    if (r == 0) return ret(c, 0);
    GuestFrame f(c, 32, 16);
    u32 p = f.addr(0), v = f.addr(16);
    for (u32 i = 0; i < 3; i++) {
        float at = NR::pos.get(c, r, i);
        st<float>(c, p + 4 * i, at);
        st<float>(c, v + 4 * i, fpu_sub(ld<float>(c, target + 4 * i), at));
    }
    ret(c, call<s32>(c, self, L.at(c, L.FMAP_IdoHosei), out, v, p, r, 3u));
}

template <const NpcLayout& L>
constexpr LayoutFunc move_command_funcs[] = {
    {&L.FMAP_chkNpcIdoHosei, 128, layout_entry<L, FMAP_chkNpcIdoHosei_body>},
    {&L.FMAP_setNpcLookAtNpc, 384, layout_entry<L, FMAP_setNpcLookAtNpc_body>},
    {&L.FMAP_setNpcLookAtNpc2, 516, layout_entry<L, FMAP_setNpcLookAtNpc2_body>},
    {&L.FMAP_setNpcLookAtPos, 252, layout_entry<L, FMAP_setNpcLookAtPos_body>},
    {&L.FMAP_setNpcLook, 180, layout_entry<L, FMAP_setNpcLook_body>},
    {&L.FMAP_chkNpcLookAtIsEnd, 16, layout_entry<L, FMAP_chkNpcLookAtIsEnd_body>},
    {&L.FMAP_setNpcMoveXZ, 96, layout_entry<L, FMAP_setNpcMoveXZ_body>},
    {&L.FMAP_setNpcSlidXZ, 112, layout_entry<L, FMAP_setNpcSlidXZ_body>},
    {&L.FMAP_setNpcShiftXYZ, 300, layout_entry<L, FMAP_setNpcShiftXYZ_body>},
    {&L.FMAP_setNpcMoveNPC, 48, layout_entry<L, FMAP_setNpcMoveNPC_body>},
    {&L.FMAP_setNpcStop, 32, layout_entry<L, clear_bits_body<F_WALK>>},
    {&L.FMAP_chkNpcMoveIsEnd, 16, layout_entry<L, FMAP_chkNpcMoveIsEnd_body>},
    {&L.FMAP_setNpcMoveOFF, 400, layout_entry<L, FMAP_setNpcMoveOFF_body>},
    {&L.FMAP_setNpcMoveAUTO, 32, layout_entry<L, clear_bits_body<F_HOLD>>},
};
}  // namespace

MAP_IMAGES_REGISTER(move_command, "the NPC movement and turning commands", move_command_funcs, npc);
