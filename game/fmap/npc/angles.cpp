// Headings about the vertical axis: the signed angle between two horizontal
// directions, the wrapped difference of two angles and a bounded turn toward
// a target, all kept in -pi..pi by double-precision corrections; and the
// up-and-down sway of the two ship models.
#include "game/fmap/npc/npc_rows.h"
#include "game/main/lib/libm.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double TWO_PI = 6.283185307179586;
// The first ship model id; the sway tables hold one float per ship.
constexpr s32 SHIP_FIRST = 740, SHIPS = 2;
constexpr double SWAY_GROW = 0.02, SWAY_FADE = 0.1;

void FMAP_calcVectorAngle_body(EeCtx* c, const NpcLayout& L) {
    u32 a = arg(c, 0), b = arg(c, 1);
    u32 self = L.at(c, L.FMAP_calcVectorAngle);
    float ax = ld<float>(c, a), az = ld<float>(c, a + 8);
    float bx = ld<float>(c, b), bz = ld<float>(c, b + 8);
    double dot = dp_widen(fpu_add(fpu_mul(ax, bx), fpu_mul(az, bz)));
    double la = call<double>(c, self, libc::sqrt, dp_widen(fpu_add(fpu_mul(ax, ax), fpu_mul(az, az))));
    double lb = call<double>(c, self, libc::sqrt, dp_widen(fpu_add(fpu_mul(bx, bx), fpu_mul(bz, bz))));
    double len = la * lb;
    // A direction of no length has no angle; rounding may carry the cosine a
    // little past 1 in magnitude, where acos has no value.
    if (len == 0.0) return ret(c, 0.0f);
    double q = dp_widen(dp_round(dot / len));
    q = q > 1.0 ? 1.0 : q < -1.0 ? -1.0 : q;
    float angle = dp_round(call<double>(c, self, libc::acos, q));
    float cross = fpu_sub(fpu_mul(az, bx), fpu_mul(ax, bz));
    ret(c, dp_widen(cross) < 0.0 ? -angle : angle);
}

void FMAP_AngleDiff_body(EeCtx* c, const NpcLayout&) {
    float d = fpu_sub(farg(c, 0), farg(c, 1));
    if (dp_widen(d) > PI) d = dp_round((dp_widen(d) - PI) - PI);
    else if (dp_widen(d) <= -PI) d = dp_round((dp_widen(d) + PI) + PI);
    ret(c, d);
}

void FMAP_AngleTurnTo_body(EeCtx* c, const NpcLayout& L) {
    float cur = farg(c, 0), target = farg(c, 1), step = farg(c, 2);
    u32 self = L.at(c, L.FMAP_AngleTurnTo);
    float diff = call<float>(c, self, L.at(c, L.FMAP_AngleDiff), cur, target);
    float h;
    if (-step < diff && diff < step) h = target;
    else if (dp_widen(diff) <= 0.0) h = fpu_add(cur, step);
    else h = fpu_sub(cur, step);
    if (dp_widen(h) >= PI) h = dp_round((dp_widen(h) - PI) - PI);
    else if (dp_widen(h) <= -PI) h = dp_round((dp_widen(h) + PI) + PI);
    ret(c, h);
}

// The table index of a ship model id; -1 for any other id, which the sway
// routines then leave alone rather than index outside their two entries.
s32 ship_index(EeCtx* c) {
    s32 i = (s16)(arg<s16>(c, 0) - SHIP_FIRST);
    return i >= 0 && i < SHIPS ? i : -1;
}

void FMAP_ShipSwayOffset_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_ShipSwayOffset);
    s32 i = ship_index(c);
    if (i < 0) return ret(c, 0.0f);
    u32 phase = L.at(c, L.FMAP_shipSwayPhase) + 4 * i, period = L.at(c, L.FMAP_shipSwayPeriod) + 4 * i;
    u32 amp = L.at(c, L.FMAP_shipSwayAmp) + 4 * i, target = L.at(c, L.FMAP_shipSwayTarget) + 4 * i;
    st<float>(c, phase, fpu_add(ld<float>(c, phase), 1.0f));
    // A period of 0 or less has no cycle to wrap the phase into: the phase
    // keeps its step, the amplitude moves on as always and the offset is 0.
    // A step that no longer changes the phase (one too large for the
    // period) ends the wrap.
    bool no_cycle = ld<float>(c, period) <= 0.0f;
    while (!no_cycle && ld<float>(c, period) < ld<float>(c, phase)) {
        float next = fpu_sub(ld<float>(c, phase), ld<float>(c, period));
        if (next == ld<float>(c, phase)) break;
        st<float>(c, phase, next);
        preempt(c);
    }
    if (ld<float>(c, target) > ld<float>(c, amp)) {
        st<float>(c, amp, dp_round(dp_widen(ld<float>(c, amp)) + SWAY_GROW));
        if (ld<float>(c, target) < ld<float>(c, amp)) st<float>(c, amp, ld<float>(c, target));
    }
    if (ld<float>(c, amp) > ld<float>(c, target)) {
        st<float>(c, amp, dp_round(dp_widen(ld<float>(c, amp)) - SWAY_FADE));
        if (ld<float>(c, target) > ld<float>(c, amp)) st<float>(c, amp, ld<float>(c, target));
    }
    float a = ld<float>(c, amp);
    if (dp_widen(a) == 0.0 || no_cycle) return ret(c, 0.0f);
    float x = dp_round(dp_widen(ld<float>(c, phase)) * TWO_PI / dp_widen(ld<float>(c, period)));
    ret(c, fpu_mul(a, call<float>(c, self, addr_of::sinf, x)));
}

void FMAP_ShipSwayStart_body(EeCtx* c, const NpcLayout& L) {
    s32 i = ship_index(c);
    if (i >= 0) st<float>(c, L.at(c, L.FMAP_shipSwayTarget) + 4 * i, i == 0 ? 0.5f : 1.0f);
}

void FMAP_ShipSwayStop_body(EeCtx* c, const NpcLayout& L) {
    s32 i = ship_index(c);
    if (i >= 0) st<float>(c, L.at(c, L.FMAP_shipSwayTarget) + 4 * i, 0.0f);
}

template <const NpcLayout& L>
constexpr LayoutFunc angle_funcs[] = {
    {&L.FMAP_calcVectorAngle, 292, layout_entry<L, FMAP_calcVectorAngle_body>},
    {&L.FMAP_AngleDiff, 256, layout_entry<L, FMAP_AngleDiff_body>},
    {&L.FMAP_AngleTurnTo, 364, layout_entry<L, FMAP_AngleTurnTo_body>},
    {&L.FMAP_ShipSwayOffset, 596, layout_entry<L, FMAP_ShipSwayOffset_body>},
    {&L.FMAP_ShipSwayStart, 72, layout_entry<L, FMAP_ShipSwayStart_body>},
    {&L.FMAP_ShipSwayStop, 36, layout_entry<L, FMAP_ShipSwayStop_body>},
};
}  // namespace

MAP_IMAGES_REGISTER(angle, "the angle maths and ship sway", angle_funcs, npc);
