// The battle work: the turn counts of the timed ailments, the battle
// special states and the enemies' maximum charge gauges, reset at battle
// start; the four operations that start and stop the ailments' counts.
#include "game/sento/units/ailment_common.h"

using namespace sento_ailment;

namespace {
constexpr u8 VREK_TURNS_2 = 3, VREK_TURNS_4 = 3;
constexpr u8 CHAR_TURNS[3] = {5, 3, 1};  // pilot codes 0, 1, 2
constexpr u8 ENEMY_MAX_CHARGE = 10;
}  // namespace

// (): every turn entry idle, no special state, every enemy's gauge 10.
void SentoNaibu_Init_body(EeCtx* c, const SentoLayout& L) {
    u32 w = work(c, L);
    for (u32 row = 0; row < SentoNaibuWork::ROWS; row++) {
        for (u32 k = 0; k < SentoNaibuWork::VREK_TURNS; k++) st<u8>(c, vrek_turn(w, row, k), TURN_IDLE);
        for (u32 k = 0; k < SentoNaibuWork::CHAR_TURNS; k++) st<u8>(c, char_turn(w, row, k), TURN_IDLE);
        st<u32>(c, tokushu_bits(w, row), 0);
        for (u32 k = 0; k < SentoNaibuWork::TOKUSHU_TURNS; k++) st<u8>(c, tokushu_turn(w, row, k), 0);
    }
    for (u32 e = 0; e < SENTO_ENEMIES; e++) SentoNaibuWork::TekiMaxCharge.set(c, w, e, ENEMY_MAX_CHARGE);
}

// (unit, code): stops the count of unit ailment 2 or 4; 22 stops both.
void SentoNaibu_DelVrekTurn_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_DelVrekTurn);
    if (u.empty()) return;
    u32 w = work(c, L);
    if (code == 2 || code == 22) st<u8>(c, vrek_turn(w, u.row, 0), TURN_IDLE);
    if (code == 4 || code == 22) st<u8>(c, vrek_turn(w, u.row, 1), TURN_IDLE);
}

// (unit, code): stops the count of pilot ailment 0, 1 or 2; 10 idles the
// whole row, the reserved entry included.
void SentoNaibu_DelCharTurn_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_DelCharTurn);
    if (u.empty()) return;
    u32 w = work(c, L);
    if (code >= 0 && code <= 2) st<u8>(c, char_turn(w, u.row, (u32)code), TURN_IDLE);
    else if (code == 10)
        for (u32 k = 0; k < SentoNaibuWork::CHAR_TURNS; k++) st<u8>(c, char_turn(w, u.row, k), TURN_IDLE);
}

// (unit, code): starts the 3-turn count of unit ailment 2 or 4, replacing
// whatever ran; other codes have no count.
void SentoNaibu_SetVrekTurn_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetVrekTurn);
    if (u.empty()) return;
    u32 w = work(c, L);
    if (code == 2) st<u8>(c, vrek_turn(w, u.row, 0), VREK_TURNS_2);
    else if (code == 4) st<u8>(c, vrek_turn(w, u.row, 1), VREK_TURNS_4);
}

// (unit, code): starts the count of pilot ailment 0 (5 turns), 1 (3) or
// 2 (1); other codes have no count.
void SentoNaibu_SetCharTurn_body(EeCtx* c, const SentoLayout& L) {
    auto [self, n, code, u] = code_call(c, L, L.SentoNaibu_SetCharTurn);
    if (u.empty()) return;
    if (code >= 0 && code <= 2) st<u8>(c, char_turn(work(c, L), u.row, (u32)code), CHAR_TURNS[code]);
}

SENTO_UNIT_REGISTER(battle_work, "the battle work", battle_work_funcs);
