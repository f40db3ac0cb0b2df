// The equipment grid and placement: whether a piece may be put on the unit
// of a battle slot, and putting it on (or previewing what it would change).
// The grid column and row are kept as the caller gives them; the fit of
// the piece's shape is the set-up window's.
#include "game/dll_main_calls.h"
#include "game/sub/menu/menu_funcs.h"
#include "game/sub/menu/sobi_records.h"

namespace {
using R = SobiJokenResult;
constexpr u16 NO_POS = 0xFFFF;
constexpr u16 SOUND_PUT_ON = 256;
// The pieces that take the entry at position 4 of a preview whatever it holds.
constexpr u16 TAKES_POS4_FIRST = 412, TAKES_POS4_LAST = 434;

// One entry of the unit record as the rules see it; an empty entry has no
// position, category or sub-kind.
struct Entry {
    u16 item = SobiGrid::EMPTY, pos = NO_POS;
    u8 cat = 0xFF, sub = 0xFF;
    u32 bits = 0;
    bool empty() const { return item == SobiGrid::EMPTY; }
};
struct Unit {
    u32 rec = 0;
    Entry e[SobiGrid::ENTRIES];
    u32 pos3 = 0, pos4 = 0;  // pieces other than built-in ones at positions 3 and 4
};
Unit read_unit(EeCtx* c, u32 slot) {
    Unit u;
    u.rec = sobi_unit(c, slot);
    for (u32 k = 0; k < SobiGrid::ENTRIES; k++) {
        Entry& x = u.e[k];
        x.item = ld<u16>(c, SobiGrid::item(u.rec, k));
        if (x.empty()) continue;
        x.pos = ld<u16>(c, SobiGrid::pos(u.rec, k));
        u32 eq = sobi_piece(c, x.item);
        x.cat = GlbEquipRec::mountKind.get(c, eq);
        x.sub = GlbEquipRec::category.get(c, eq);
        x.bits = GlbEquipRec::pieceWord.get(c, eq);
        if (x.cat != SOBI_BUILT_IN) u.pos3 += x.pos == 3, u.pos4 += x.pos == 4;
    }
    return u;
}
void clear_answers(EeCtx* c, u32 pair, u32 list) {
    if (pair) st<u16>(c, pair, 0xFFFF), st<u16>(c, pair + 2, 0xFFFF), st<u16>(c, pair + 4, 0xFFFF);
    if (list) st<s32>(c, list, -1), st<s32>(c, list + 4, -1);
}
// The first two entries holding pieces other than built-in ones at a full
// position (at 3 or 4 for the arm positions).
void list_full(EeCtx* c, const Unit& u, u32 list, u16 full) {
    u32 n = 0;
    for (u32 k = 0; k < SobiGrid::ENTRIES && n < 2; k++) {
        const Entry& x = u.e[k];
        if (x.empty() || x.pos == NO_POS || x.cat == SOBI_BUILT_IN) continue;
        if (x.pos == full || (full == 3 && x.pos == 4)) st<s32>(c, list + 4 * n++, (s32)k);
    }
}
// The limit code of a category: its position is full.
s32 limit_code(u8 cat) { return R::FULL_CAT0 + (cat < 4 ? cat : 4); }

// The entry a commit writes: a built-in piece at the same position (or one
// at position 0 for a taking-over piece at 3), an opening piece for
// position 0, else the first empty entry, else the last built-in piece at
// position 5. -1 when none.
int commit_entry(const Unit& u, s32 target, bool takeover) {
    int empty = -1, fallback = -1;
    for (int k = 0; k < (int)SobiGrid::ENTRIES; k++) {
        const Entry& x = u.e[k];
        if (x.empty()) {
            if (empty < 0) empty = k;
            continue;
        }
        if (x.cat == SOBI_BUILT_IN) {
            if ((x.pos == 3 && target == 3) || (x.pos == 0 && target == 0) || (x.pos == 4 && target == 4)) return k;
            if (takeover && x.pos == 0 && target == 3) return k;
            if (x.pos == 5) fallback = k;
            continue;
        }
        if (x.sub == SOBI_SUB_OPENS && target == 0) return k;
    }
    return empty >= 0 ? empty : fallback;
}

// The entry a preview measures against; not always the one a commit takes.
int preview_entry(const Unit& u, s32 target, bool takeover, u16 item) {
    int empty = -1, fallback = -1;
    auto first_at = [&](u16 pos) {
        for (int j = 0; j < (int)SobiGrid::ENTRIES; j++)
            if (!u.e[j].empty() && u.e[j].pos == pos) return j;
        return -1;
    };
    for (int k = 0; k < (int)SobiGrid::ENTRIES; k++) {
        const Entry& x = u.e[k];
        if (x.empty()) {
            if (empty < 0) empty = k;
            continue;
        }
        if (x.pos == 3 && target == 3) {
            if (x.cat == SOBI_BUILT_IN) return k;
            int j = first_at(4);
            if (j >= 0) return u.e[j].cat == SOBI_BUILT_IN ? j : k;
            continue;
        }
        if (x.pos == 4 && target == 4) {
            if (item >= TAKES_POS4_FIRST && item <= TAKES_POS4_LAST) return k;
            if (x.cat == SOBI_BUILT_IN) continue;
            int j = first_at(3);
            if (j >= 0) return j;
            continue;
        }
        if (x.pos == 0 && target == 0) return k;
        if (takeover && x.pos == 0 && target == 3) return k;
        if (x.pos == 5) {
            fallback = k;
            continue;
        }
        if (x.sub == SOBI_SUB_OPENS && target == 0) return k;
    }
    return empty >= 0 ? empty : fallback;
}
}  // namespace

// (slot, item, pair or 0, list or 0): whether the piece may be put on the
// slot's unit. The conditions come before the limits of the positions.
void SBMF_GlbQueryEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    u32 slot = arg<u32>(c, 0);
    u16 item = arg<u16>(c, 1);
    u32 pair = arg<u32>(c, 2), list = arg<u32>(c, 3);
    u32 self = L.at(c, L.SBMF_GlbQueryEquipment);
    Unit u = read_unit(c, slot);
    u16 count[10] = {};
    bool zero_sub = false, open0 = false;
    for (const Entry& x : u.e) {
        if (x.empty()) continue;
        if (x.cat < 10) count[x.cat]++;
        zero_sub |= x.sub == SOBI_SUB_OPENS;
        open0 |= (x.cat == SOBI_BUILT_IN && x.pos == 0) || x.item == SOBI_ITEM_OPENS;
    }
    clear_answers(c, pair, list);
    u32 eq = sobi_piece(c, item);
    u8 cat = GlbEquipRec::mountKind.get(c, eq);
    u32 bits = GlbEquipRec::pieceWord.get(c, eq);
    s32 side = cat <= 1 ? SobiSide::POS3 : cat == SOBI_POS4 ? SobiSide::POS4 : SobiSide::NONE;

    s32 code = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenSPCAll, u.rec, bits, (u32)item, pair, side);
    if (code != R::OK) return ret(c, code);
    for (const Entry& x : u.e) {
        if (x.empty()) continue;
        code = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenCAT, bits, (u32)cat, (u32)x.item, (u32)x.pos,
                        SobiSide::NONE);
        if (code == R::OK) continue;
        if (pair) st<u16>(c, pair, item);
        return ret(c, code);
    }
    for (const Entry& x : u.e) {
        if (x.empty()) continue;
        code = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenCATRev, (u32)cat, x.bits, (u32)x.cat, (u32)x.pos);
        if (code == R::OK) continue;
        if (pair) st<u16>(c, pair, item), st<u16>(c, pair + 2, x.item);
        return ret(c, code);
    }

    s32 full = -1;
    switch (cat) {
    case 0:
        if (count[0] >= 1 && !zero_sub && !open0) full = 0;
        break;
    case 1:
        if (count[1] >= 2) full = 1;
        break;
    case 2:
        if (count[2] >= 1) full = 2;
        break;
    case 3:
        if (u.pos3 + u.pos4 >= 2) full = 3;
        break;
    case 4:
        if (u.pos4 != 0 || count[4] != 0) full = 4;
        break;
    default: break;
    }
    if (full < 0) return ret(c, R::OK);
    if (list) list_full(c, u, list, (u16)full);
    ret(c, limit_code(cat));
}

// (slot, item, column, row, side, pair or 0, placement or 0, list or 0,
// sound flag): without a placement record puts the piece on (the caller
// asked the query first); with one fills it and previews the unit's values
// after the change, changing nothing. The sound flag is on the stack.
void SBMF_GlbAddEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    u32 slot = arg<u32>(c, 0);
    u16 item = arg<u16>(c, 1);
    u8 col = arg<u8>(c, 2), row = arg<u8>(c, 3);
    s32 side = arg<s32>(c, 4);
    u32 pair = arg<u32>(c, 5), place = arg<u32>(c, 6), list = arg<u32>(c, 7);
    s32 sound = arg<s32>(c, 8);
    u32 self = L.at(c, L.SBMF_GlbAddEquipment);
    Unit u = read_unit(c, slot);
    clear_answers(c, pair, list);
    u32 eq = sobi_piece(c, item);
    u8 cat = GlbEquipRec::mountKind.get(c, eq);
    u32 bits = GlbEquipRec::pieceWord.get(c, eq);
    bool takeover = GlbEquipRec::category.get(c, eq) == SOBI_SUB_TAKEOVER;

    s32 code = R::OK, target = -1;
    if (cat <= 2) {
        target = cat;
    } else if (cat == SOBI_ARM) {
        if (side == SobiSide::POS3) target = 3, code = u.pos3 ? R::FULL_ARMS : R::OK;
        else if (side == SobiSide::POS4) target = 4, code = u.pos4 ? R::FULL_ARMS : R::OK;
    } else if (cat == SOBI_POS4) {
        target = 4, side = SobiSide::POS4;
    } else if (cat == SOBI_BUILT_IN) {
        return ret(c, R::OK);  // never placed here
    }

    if (target == 3 || target == 4) {
        s32 k = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenSPCAll, u.rec, bits, (u32)item, pair, side);
        if (k != R::OK) code = k;
        for (const Entry& x : u.e) {
            if (x.empty()) continue;
            k = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenCAT, bits, (u32)cat, (u32)x.item, (u32)x.pos, side);
            if (k != R::OK) {
                code = k;
                break;
            }
        }
    }
    if (code != R::OK) {
        if (pair) st<u16>(c, pair, item);
        if (list && target != -1) list_full(c, u, list, (u16)target);
        if (!place) return ret(c, code);
    }

    GuestFrame own(c, SobiPlaceRec::SIZE);
    u32 rec = place ? place : own.addr();
    SobiPlaceRec::slot.set(c, rec, (u8)slot);
    SobiPlaceRec::col.set(c, rec, col);
    SobiPlaceRec::row.set(c, rec, row);
    SobiPlaceRec::item.set(c, rec, item);
    SobiPlaceRec::pos.set(c, rec, (u16)target);

    if (!place) {
        // Six entries holding pieces the rule does not take over: nothing to
        // write into, the position counts as full.
        int e = commit_entry(u, target, takeover);
        if (e < 0) return ret(c, limit_code(cat));
        SobiPlaceRec::entry.set(c, rec, (u8)e);
        sub_call<void>(c, self, L, L.SubWinNaibu_SetVrekSobi, rec);
        if (sound) call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)SOUND_PUT_ON);
        return ret(c, R::OK);
    }

    int e = preview_entry(u, target, takeover, item);
    if (SobiPlaceRec::entry.get(c, rec) == 0xFF) {
        // No entry to measure against: nothing is previewed.
        if (e < 0) return ret(c, code != R::OK ? code : limit_code(cat));
        SobiPlaceRec::entry.set(c, rec, (u8)e);
    }
    sub_call<void>(c, self, L, L.SubWinNaibu_GetSobiHenkaryo, rec, rec + SobiPlaceRec::SIZE);
    ret(c, code);
}

SUBMENU_REGISTER(sobi_grid, "the equipment grid and placement", sobi_grid_funcs);
