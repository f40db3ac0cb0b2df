// What the battle work, the ailment operations, the special states and the
// per-turn step share: the walk from a unit number to the unit's work row
// and its two ailment masks, the battle-mode test and the work's fields.
#pragma once
#include <bit>

#include "game/main/core/glb_data.h"
#include "game/sento/sento_records.h"
#include "game/sento/units/unit_access.h"
#include "game/sento/units/unit_funcs.h"

namespace sento_ailment {

constexpr u8 GAME_MODE_BATTLE = 5;
constexpr u8 LIST_END = 0xFF;
constexpr u8 TURN_IDLE = 0xFF;  // a turn entry with no count running

// A unit as these operations see it. A party unit's row and masks are its
// member record's (the row follows the member, not the slot); an enemy's
// row is its unit number and its masks are in its slot record.
struct UnitRef {
    s32 side = -1;    // 1 party, 2 enemy, -1 no unit
    u32 row = 0;      // the battle work row
    u32 vrek = 0;     // address of the u32 unit ailment mask
    u32 pilot = 0;    // address of the u16 pilot ailment mask
    bool empty() const { return side != 1 && side != 2; }
};

// The side comes from TekiMikataHantei, run in place for a caller that has
// found the image's own function at its row (`in_place`).
[[gnu::always_inline]] inline UnitRef find_unit(EeCtx* c, u32 self, const SentoLayout& L, u8 n,
                                               bool in_place = false) {
    UnitRef u;
    u.side = unit_access::side(c, self, L, n, in_place);
    if (u.side == 1) {
        u.row = GlbBattleSlot.get(c, n);
        u32 rec = GlbPartyMemberRec::at(u.row);
        u.vrek = GlbPartyMemberRec::vrekJyotai.at(rec);
        u.pilot = GlbPartyMemberRec::charJyotai.at(rec);
    } else if (u.side == 2) {
        u.row = n;
        u32 rec = GlbEnemySlotRec::at(n - SENTO_ENEMY0);
        u.vrek = GlbEnemySlotRec::vrekJyotai.at(rec);
        u.pilot = GlbEnemySlotRec::charJyotai.at(rec);
    }
    return u;
}

// What a (unit, code) operation starts with: its caller address, its two
// arguments and the unit they name.
struct CodeCall {
    u32 self;
    u8 n;
    s8 code;
    UnitRef u;
};
inline CodeCall code_call(EeCtx* c, const SentoLayout& L, const Off& own) {
    CodeCall k{L.at(c, own), arg<u8>(c, 0), arg<s8>(c, 1), {}};
    k.u = find_unit(c, k.self, L, k.n);
    return k;
}

inline bool battle_runs(EeCtx* c) { return GAME_ModeNow.get(c) == GAME_MODE_BATTLE; }

// Whether the unit's Vrek has special ability n.
inline bool has_ability(EeCtx* c, u32 self, const SentoLayout& L, u8 unit, s32 n) {
    return sento_call(c, self, L, L.Naibu_GetVrekTokushu, (u32)unit, (u32)n) > 0;
}

// The battle work of this image's copy and the entries of one row.
inline u32 work(EeCtx* c, const SentoLayout& L) { return L.at(c, L.SentoNaibu_Work); }
inline u32 vrek_turn(u32 w, u32 row, u32 k) {
    return SentoNaibuWork::VrekJyotaiTurn.at(w, row * SentoNaibuWork::VREK_TURNS + k);
}
inline u32 char_turn(u32 w, u32 row, u32 k) {
    return SentoNaibuWork::CharJyotaiTurn.at(w, row * SentoNaibuWork::CHAR_TURNS + k);
}
inline u32 tokushu_bits(u32 w, u32 row) { return SentoNaibuWork::SentoTokushuBits.at(w, row); }
inline u32 tokushu_turn(u32 w, u32 row, u32 k) {
    return SentoNaibuWork::SentoTokushuTurn.at(w, row * SentoNaibuWork::TOKUSHU_TURNS + k);
}

// Whether `code` is among the first `count` entries of a listing.
using unit_access::listed;

// A listing: the codes 0..last (at most 31) set in `mask`, in ascending
// order, at most `max`, written to `list` and closed by an end mark when
// fewer; a list address of 0 only counts. Answers their number. The walk
// goes from set bit to set bit, and the list's bytes through one view.
inline s32 write_listing(EeCtx* c, u32 mask, u32 last, u32 max, u32 list) {
    GuestRec out(c, list, max);
    u32 count = 0;
    for (u32 bits = mask & ((2u << last) - 1); bits != 0 && count < max; bits &= bits - 1) {
        if (list) out.store<u8>(count, (u8)std::countr_zero(bits));
        count++;
    }
    if (list && count < max) out.store<u8>(count, LIST_END);
    return (s32)count;
}

// The body of a listing operation (unit, list): -1 for no unit, else the
// listing of the mask `mask_of` reads from the unit. `in_place` as for
// find_unit.
template <class MaskOf>
[[gnu::always_inline]] inline void listing_body(EeCtx* c, const SentoLayout& L, const Off& own, MaskOf mask_of,
                                                u32 last, u32 max, bool in_place = false) {
    u32 self = L.at(c, own);
    u8 n = arg<u8>(c, 0);
    u32 list = arg<u32>(c, 1);
    UnitRef u = find_unit(c, self, L, n, in_place);
    if (u.empty()) return ret(c, -1);
    ret(c, write_listing(c, (u32)mask_of(c, u), last, max, list));
}

// The two listings, the one body of Naibu_GetVrekJyotaiIjyo (codes 0-18,
// at most six: one of each pair, one level per group, down alone) and of
// Naibu_GetCharJyotaiIjyo (codes 0-8, at most four).
constexpr u32 VREK_LAST_CODE = 18, VREK_LISTED = 6, PILOT_LAST_CODE = 8, PILOT_LISTED = 4;
inline u32 vrek_mask(EeCtx* c, const UnitRef& u) { return ld<u32>(c, u.vrek); }
inline u16 pilot_mask(EeCtx* c, const UnitRef& u) { return ld<u16>(c, u.pilot); }
[[gnu::always_inline]] inline void vrek_listing(EeCtx* c, const SentoLayout& L, bool in_place = false) {
    listing_body(c, L, L.Naibu_GetVrekJyotaiIjyo, vrek_mask, VREK_LAST_CODE, VREK_LISTED, in_place);
}
[[gnu::always_inline]] inline void pilot_listing(EeCtx* c, const SentoLayout& L, bool in_place = false) {
    listing_body(c, L, L.Naibu_GetCharJyotaiIjyo, pilot_mask, PILOT_LAST_CODE, PILOT_LISTED, in_place);
}

constexpr u32 LIST_BYTES = 16;  // the frame buffer a listing is read into
constexpr s32 NO_ANY = 0x100;   // no code stands for all (no s8 equals it)

// Lists unit n's codes through the listing row `get` and answers -1 for no
// unit, 1 when `code` is among them, else 0. The code `any` stands for
// every code: 1 when anything is listed at all.
inline s32 check_listed(EeCtx* c, u32 self, const SentoLayout& L, const Off& get, u8 n, s8 code, s32 any) {
    GuestFrame f(c, LIST_BYTES);
    s32 count = sento_call(c, self, L, get, (u32)n, f.addr());
    if (count < 0) return -1;
    if (code == any) return count > 0 ? 1 : 0;
    return listed(c, f.addr(), count, code) ? 1 : 0;
}

// Hands a code to the battle half `half` of an operation: only while a
// battle runs; outside one the answer is `outside`.
inline s32 battle_half(EeCtx* c, u32 self, const SentoLayout& L, const Off& half, u8 n, s8 code, s32 outside) {
    if (!battle_runs(c)) return outside;
    return sento_call(c, self, L, half, (u32)n, (u32)(s32)code);
}

// The walk of the set-several and cure-several operations: calls `op`
// (unit, code) for each list entry in order until an end mark (-1) or the
// `max`-th call (its result). A list that starts with its end mark changes
// nothing (-1).
inline s32 each_listed(EeCtx* c, u32 self, const SentoLayout& L, u8 n, u32 list, const Off& op, u32 max) {
    if (ld<u8>(c, list) == LIST_END) return -1;
    s32 r = -1;
    for (u32 i = 0; i < max; i++) {
        r = sento_call(c, self, L, op, (u32)n, (u32)(s32)(s8)ld<u8>(c, list + i));
        if (i + 1 == max) break;
        if (ld<u8>(c, list + i + 1) == LIST_END) return -1;
    }
    return r;
}

// The body of a set-several or cure-several operation (unit, list): the
// walk over the list with `op`, as each_listed.
inline void each_listed_body(EeCtx* c, const SentoLayout& L, const Off& own, const Off& op, u32 max) {
    u32 self = L.at(c, own);
    u8 n = arg<u8>(c, 0);
    u32 list = arg<u32>(c, 1);
    ret(c, each_listed(c, self, L, n, list, op, max));
}

}  // namespace sento_ailment
