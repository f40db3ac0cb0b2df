// Battle special states: marks that live only in the battle work. States
// 0-18 are untimed flags (one bit each); states 19-24 are timed, active
// while their turn entry is above 0. The image's tables decide how long a
// timed state lasts and how ending it undoes it.
#include <iterator>

#include "game/sento/units/ailment_common.h"

using namespace sento_ailment;

namespace {
constexpr s8 FIRST_TIMED = 19;
constexpr u32 TIMED_STATES = 6;  // 19-24; the entries of 25-28 are never started
constexpr u8 LONG_TURNS = 6, SHORT_TURNS = 2;
// The cases of the duration table, and of the end table (after the two
// plain ends).
enum : u32 { SIX_TURNS = 1, TWO_TURNS = 2 };
enum : u32 { END_SPEED_CURE = 3, END_SPEED_ATTACK = 4, END_FULL = 5 };
static_assert(std::size(TOKUSHU_TURN_CASES) == 2 && std::size(TOKUSHU_END_CASES) == END_FULL);
constexpr s8 SPEED_DOWN2 = 16, ARMOUR_DOWN2 = 12, ATTACK_DOWN2 = 8;

// The bit of an untimed state, its number taken modulo 32 as the shift does.
u32 state_bit(s8 code) { return 1u << ((u32)code & 31); }
}  // namespace

// (unit, code): states 0-18 answer their bit when active (callers test for
// a value above 0), timed states 1 or 0, -1 no unit.
void SentoNaibu_SentoTokushuChk_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SentoTokushuChk);
    if (u.empty()) return ret(c, -1);
    u32 w = work(c, L);
    if (code < FIRST_TIMED) return ret(c, (s32)(ld<u32>(c, tokushu_bits(w, u.row)) & state_bit(code)));
    u32 k = (u32)(code - FIRST_TIMED);
    if (k >= SentoNaibuWork::TOKUSHU_TURNS) return ret(c, 0);
    ret(c, (u32)ld<u8>(c, tokushu_turn(w, u.row, k)) > 0 ? 1 : 0);
}

// (unit, code): puts a state on; 1 put on (a timed state restarts its
// count), 2 an untimed state already active, -1 no unit. Codes above 24
// name no state that can be put on and change nothing (0).
void SentoNaibu_SetSentoTokushu_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetSentoTokushu);
    if (u.empty()) return ret(c, -1);
    u32 w = work(c, L);
    if (code < FIRST_TIMED) {
        u32 bits = ld<u32>(c, tokushu_bits(w, u.row));
        if (bits & state_bit(code)) return ret(c, 2);
        st<u32>(c, tokushu_bits(w, u.row), bits | state_bit(code));
        return ret(c, 1);
    }
    u8 k = (u8)(code - FIRST_TIMED);
    if (k >= TIMED_STATES) return ret(c, 0);
    bool six = table_case(c, L, L.SentoNaibu_TokushuTurnTbl, k, TOKUSHU_TURN_CASES) == SIX_TURNS;
    u8 turns = six ? LONG_TURNS : SHORT_TURNS;
    st<u8>(c, tokushu_turn(w, u.row, k), turns);
    ret(c, 1);
}

// (unit, code): ends a state; 1 ended, 0 not active, -1 no unit. A timed
// state ends by its branch of the image's table; the speed cure answers
// the cure's result and leaves the count running.
void SentoNaibu_SentoTokushuKaijyo_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SentoTokushuKaijyo);
    if (u.empty()) return ret(c, -1);
    u32 w = work(c, L);
    if (code < FIRST_TIMED) {
        u32 bits = ld<u32>(c, tokushu_bits(w, u.row));
        if (!(bits & state_bit(code))) return ret(c, 0);
        st<u32>(c, tokushu_bits(w, u.row), bits & ~state_bit(code));
        return ret(c, 1);
    }
    u8 k = (u8)(code - FIRST_TIMED);
    if (k >= TIMED_STATES) return ret(c, 0);
    auto cure = [&, self = self, n = n](s8 ailment) {
        return sento_call(c, self, L, L.SentoNaibu_SetVrekJyotaiKaijyo, (u32)n, (u32)(s32)ailment);
    };
    u32 branch = table_case(c, L, L.SentoNaibu_TokushuEndTbl, k, TOKUSHU_END_CASES);
    if (branch == END_SPEED_CURE) return ret(c, cure(SPEED_DOWN2));
    u32 entry = tokushu_turn(w, u.row, k);
    if (ld<u8>(c, entry) == 0) return ret(c, 0);
    if (branch == END_SPEED_ATTACK || branch == END_FULL) {
        cure(SPEED_DOWN2);
        if (branch == END_FULL) cure(ARMOUR_DOWN2);
        cure(ATTACK_DOWN2);
    }
    st<u8>(c, entry, 0);
    ret(c, 1);
}

SENTO_UNIT_REGISTER(special_states, "the battle special states", special_states_funcs);
