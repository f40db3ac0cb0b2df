// The turn of a unit's model toward a point (see seq_turn.h).
#include "game/sento/sequences/seq_turn.h"

#include "game/sento/sequences/seq_view.h"
#include "game/sento/stage/stage_access.h"

namespace {
// The squared length as RwV3dNormalize sums it; the function raises its
// error for a length of 0, which the turn leaves out instead.
bool has_length(SeqVec v) {
    return fpu_add(fpu_add(fpu_mul(v.y, v.y), fpu_mul(v.x, v.x)), fpu_mul(v.z, v.z)) > 0.0f;
}
SeqVec normalise(EeCtx* c, u32 self, SeqVec v) {
    GuestFrame f(c, 32);
    u32 in = f.addr(0), out = f.addr(16);
    st<float>(c, in, v.x);
    st<float>(c, in + 4, v.y);
    st<float>(c, in + 8, v.z);
    call(c, self, addr_of::RwV3dNormalize, out, in);
    return {ld<float>(c, out), ld<float>(c, out + 4), ld<float>(c, out + 8)};
}
}  // namespace

bool seq_turn(EeCtx* c, u32 self, const SentoLayout& L, u32 unit, SeqVec a, SeqVec b, float frames) {
    if (!has_length(a) || !has_length(b)) return false;
    a = normalise(c, self, a);
    b = normalise(c, self, b);
    float dot = fpu_add(fpu_mul(a.x, b.x), fpu_mul(a.z, b.z));
    float t = fpu_div(call<float>(c, self, dll_main_calls.acosf, dot), 6.2831855f);
    bool enemy = sento_enemy_side(unit);
    if ((!enemy && b.x > 0.0f) || (enemy && b.x < 0.0f)) t = -t;  // neg.s: the sign alone
    u32 m = ses_units::motion_rec(c, L, unit);
    SesMotionRec::flags.set(c, m, (u16)(SesMotionRec::flags.get(c, m) | 0x0004));
    SesMotionRec::turnTime.set(c, m, frames);
    SesMotionRec::turnRate.set(c, m, fpu_div(t, frames));
    return true;
}
