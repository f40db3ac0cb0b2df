// The per-turn status step: counts down the turn entries of the timed
// ailments and the timed special states and ends what runs out; and the
// test whether a unit may act this turn.
#include "game/sento/units/ailment_common.h"

using namespace sento_ailment;

namespace {
constexpr u32 VREK_BAR = 0x10 | 0x40;  // unit ailment 4, down
constexpr u16 PILOT_BAR = 0x4;         // pilot ailment 2
constexpr s8 FIRST_TIMED_STATE = 19;

// One timed ailment: while its bit is set, its entry goes down by one
// (modulo 256: an entry left idle counts down from 255); at 0 the bit is
// cleared and the entry is idle again. No cure runs: only the bit changes.
template <class T>
void count_down(EeCtx* c, u32 mask_addr, T bit, u32 entry) {
    if (!(ld<T>(c, mask_addr) & bit)) return;
    u8 left = (u8)((u32)ld<u8>(c, entry) - 1);
    st<u8>(c, entry, left);
    if (left != 0) return;
    st<T>(c, mask_addr, (T)(ld<T>(c, mask_addr) & ~bit));
    st<u8>(c, entry, TURN_IDLE);
}
}  // namespace

// (): once per battle turn, for every occupied unit in ascending order.
void SentoNaibu_JyotaiJikko_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_JyotaiJikko);
    u32 w = work(c, L);
    for (u32 n = 0; n < SENTO_UNITS; n++) {
        UnitRef u = find_unit(c, self, L, (u8)n);
        if (u.empty()) continue;
        count_down<u32>(c, u.vrek, 0x4, vrek_turn(w, u.row, 0));
        count_down<u32>(c, u.vrek, 0x10, vrek_turn(w, u.row, 1));
        count_down<u16>(c, u.pilot, 0x1, char_turn(w, u.row, 0));
        count_down<u16>(c, u.pilot, 0x2, char_turn(w, u.row, 1));
        count_down<u16>(c, u.pilot, 0x4, char_turn(w, u.row, 2));
        for (u32 k = 0; k < SentoNaibuWork::TOKUSHU_TURNS; k++) {
            u32 entry = tokushu_turn(w, u.row, k);
            u8 left = ld<u8>(c, entry);
            if (left == 0) continue;
            st<u8>(c, entry, --left);
            // The count is 0 already when the state is ended: only an end
            // that does not test the count still acts.
            if (left == 0)
                sento_call(c, self, L, L.SentoNaibu_SentoTokushuKaijyo, n, (u32)(FIRST_TIMED_STATE + (s32)k));
            preempt(c);
        }
        preempt(c);
    }
}

// (unit): 0 when the unit may act this turn, -1 when not. Escorts never
// act; unit ailment 4, down and pilot ailment 2 bar the others.
void SentoNaibu_KodoKanoChk_body(EeCtx* c, const SentoLayout& L) {
    u32 self = L.at(c, L.SentoNaibu_KodoKanoChk);
    u8 n = arg<u8>(c, 0);
    if (n >= 3 && n < SENTO_PARTY) return ret(c, -1);
    UnitRef u = find_unit(c, self, L, n);
    if (u.empty()) return ret(c, -1);
    if ((ld<u32>(c, u.vrek) & VREK_BAR) || (ld<u16>(c, u.pilot) & PILOT_BAR)) return ret(c, -1);
    ret(c, 0);
}

SENTO_UNIT_REGISTER(status_step, "the per-turn status step", status_step_funcs);
