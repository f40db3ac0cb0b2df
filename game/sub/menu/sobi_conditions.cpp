// The equipment conditions: which pieces and parts an equipment piece may
// not share a unit with, by the category bits of the new and the placed
// pieces and by the special lists the condition bits select.
#include "game/sub/menu/menu_funcs.h"
#include "game/sub/menu/sobi_records.h"

namespace {
using R = SobiJokenResult;
constexpr u32 BIT_CAT0 = 0x1, BIT_CAT1 = 0x4, BIT_CAT3 = 0x10, BIT_CAT4 = 0x40, BIT_CAT2 = 0x100;
// The condition bits that select special lists (1, 3, 5, 7, 9-17).
constexpr u32 LIST_BITS = 0x2 | 0x8 | 0x20 | 0x80 | 0x3FE00;
// Condition bits 0-19 are walked; 18 and 19 select none.
static_assert((LIST_BITS >> 18) == 0);

// The code a conflict with item A names, by what A is: a placed piece by its
// category (an arm piece only on the side it sits at), a part by its kind.
s32 spc_code(EeCtx* c, u16 item, u16 pos, s32 side) {
    u32 rec = GlbItemRec::at(item);
    u8 cls = GlbItemRec::itemClass.get(c, rec);
    u16 index = GlbItemRec::index.get(c, rec);
    if (cls == 1) {
        switch (GlbEquipRec::mountKind.get(c, GlbEquipRec::at(index))) {
        case 0: return R::HAS_CAT0;
        case 1: return R::HAS_CAT1;
        case 2: return R::HAS_CAT2;
        case 3:
            if (pos == 3 && side == SobiSide::POS3) return R::HAS_ARM3;
            if (pos == 4 && side == SobiSide::POS4) return R::HAS_ARM4;
            return R::OK;
        case 4: return R::HAS_CAT4;
        default: return R::OK;
        }
    }
    if (cls == 2) {
        u8 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at(index));
        switch (kind) {
        case 0: return R::PART_BODY;
        case 1: return side == SobiSide::POS3 ? R::PART_SHOULDER : R::OK;
        case 2: return side == SobiSide::POS4 ? R::PART_SHOULDER : R::OK;
        case 3: return side == SobiSide::POS3 ? R::PART_ARM : R::OK;
        case 4: return side == SobiSide::POS4 ? R::PART_ARM : R::OK;
        case 5: return R::OK;
        default: return R::PART_OTHER;
        }
    }
    return R::OK;
}

// Whether one of the special lists `bits` selects names `item`. The lists
// are read through one host view of the table.
bool spc_listed(EeCtx* c, u32 lists, u32 bits, u16 item) {
    if (item == 0xFFFF) return false;  // an empty place never matches
    GuestRec t(c, lists, SobiSpcList::BYTES);
    for (u32 bit = 0; bit < 20; bit++) {
        int n = SobiSpcList::list_of(bit);
        if (n < 0 || !(bits & (1u << bit))) continue;
        u32 from = SobiSpcList::SIZE * (u32)n;
        for (u32 k = 0; k < SobiSpcList::PLACES; k++)
            if (t.load<u16>(from + 2 * k) == item) return true;
    }
    return false;
}
}  // namespace

// (bits, category, placed item, its position word, side): the new piece's
// category bits against one placed piece.
void SBMF_GlbQueryEqu_SobiJokenCAT_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 bits = arg<u32>(c, 0);
    u8 cat = arg<u8>(c, 1);
    u16 item = arg<u16>(c, 2), pos = arg<u16>(c, 3);
    s32 side = arg<s32>(c, 4);
    u32 irec = GlbItemRec::at(item);
    if (GlbItemRec::itemClass.get(c, irec) != 1) return ret(c, R::OK);
    u32 eq = GlbEquipRec::at(GlbItemRec::index.get(c, irec));
    u8 placed = GlbEquipRec::mountKind.get(c, eq);
    // A new arm piece on no side or on position 4 passes the first two.
    bool arm_away = cat == SOBI_ARM && side != SobiSide::POS3;
    if ((bits & BIT_CAT0) && placed == 0 && GlbEquipRec::category.get(c, eq) != SOBI_SUB_OPENS && item != SOBI_ITEM_OPENS)
        return ret(c, arm_away ? R::OK : R::NEW_CAT0);
    if ((bits & BIT_CAT1) && placed == 1) return ret(c, arm_away ? R::OK : R::NEW_CAT1);
    if ((bits & BIT_CAT2) && placed == 2) return ret(c, R::NEW_CAT2);
    if ((bits & BIT_CAT3) && placed == SOBI_ARM)
        return ret(c, pos == 3 ? R::NEW_ARM3 : pos == 4 ? R::NEW_ARM4 : R::OK);
    if ((bits & BIT_CAT4) && placed == SOBI_POS4) return ret(c, R::NEW_CAT4);
    ret(c, R::OK);
}

// (new category, placed bits, placed category, its position word): a
// placed piece's category bits against the new piece.
void SBMF_GlbQueryEqu_SobiJokenCATRev_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u8 cat = arg<u8>(c, 0);
    u32 bits = arg<u32>(c, 1);
    u8 placed = arg<u8>(c, 2);
    u16 pos = arg<u16>(c, 3);
    bool forbids = ((bits & BIT_CAT0) && cat == 0) || ((bits & BIT_CAT1) && cat == 1) || ((bits & BIT_CAT2) && cat == 2) ||
                   ((bits & BIT_CAT3) && cat == 3) || ((bits & BIT_CAT4) && cat == 4);
    if (!forbids) return ret(c, R::OK);
    switch (placed) {
    case 0: return ret(c, R::HAS_CAT0);
    case 1: return ret(c, R::HAS_CAT1);
    case 2: return ret(c, R::HAS_CAT2);
    case 3:
        // An arm piece at position 4 does not stop a new piece of category 0 or 1.
        if (pos == 3) return ret(c, R::HAS_ARM3);
        return ret(c, pos == 4 && cat >= 2 ? R::HAS_ARM4 : R::OK);
    case 4: return ret(c, R::HAS_CAT4);
    default: return ret(c, R::OK);
    }
}

// (bits, item A, A's position word, item B, side): item B against the
// special lists the bits select; a match answers the code A's kind names.
void SBMF_GlbQueryEqu_SobiJokenSPC_body(EeCtx* c, const SubMenuLayout& L) {
    u32 bits = arg<u32>(c, 0);
    u16 a = arg<u16>(c, 1), pos = arg<u16>(c, 2), b = arg<u16>(c, 3);
    s32 side = arg<s32>(c, 4);
    // Without a code a match answers -1 as well: the lists need no search.
    s32 code = spc_code(c, a, pos, side);
    if (code == R::OK || !(bits & LIST_BITS)) return ret(c, R::OK);
    ret(c, spc_listed(c, L.at(c, L.spc_lists), bits, b) ? code : R::OK);
}

// (unit record, new bits, new item, pair or 0, side): the new piece's lists
// against every placed piece and every part of the unit, then each placed
// piece's lists against the new piece. The first conflict answers and
// fills the pair.
void SBMF_GlbQueryEqu_SobiJokenSPCAll_body(EeCtx* c, const SubMenuLayout& L) {
    u32 rec = arg<u32>(c, 0), bits = arg<u32>(c, 1);
    u16 item = arg<u16>(c, 2);
    u32 pair = arg<u32>(c, 3);
    s32 side = arg<s32>(c, 4);
    u32 self = L.at(c, L.SBMF_GlbQueryEqu_SobiJokenSPCAll);
    bool new_arm = GlbEquipRec::mountKind.get(c, sobi_piece(c, item)) == SOBI_ARM;
    auto conflict = [&](s32 code, u16 other) {
        if (pair) {
            st<u16>(c, pair, item);
            st<u16>(c, pair + 2, other);
        }
        ret(c, code);
    };
    // With no side an arm piece is not measured against the other arm pieces.
    auto skipped = [&](u16 placed) {
        return side == SobiSide::NONE && new_arm && GlbEquipRec::mountKind.get(c, sobi_piece(c, placed)) == SOBI_ARM;
    };
    for (u32 e = 0; e < SobiGrid::ENTRIES; e++) {
        u16 placed = ld<u16>(c, SobiGrid::item(rec, e));
        if (placed == SobiGrid::EMPTY || skipped(placed)) continue;
        u16 pos = ld<u16>(c, SobiGrid::pos(rec, e));
        s32 code = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenSPC, bits, (u32)placed, (u32)pos, (u32)placed, side);
        if (code != R::OK) return conflict(code, placed);
    }
    static constexpr u32 part_order[SobiGrid::PARTS] = {6, 7, 8, 9, 1, 2, 3, 4, 5, 0};
    for (u32 i : part_order) {
        u16 part = SobiGrid::parts.get(c, rec, i);
        if (part == SobiGrid::EMPTY) continue;
        if (side == SobiSide::NONE && new_arm) {
            u8 kind = GlbPartsRec::kind.get(c, GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(part))));
            if (kind == 2 || kind == 3) continue;
        }
        s32 code = sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenSPC, bits, (u32)part, 0xFFFFu, (u32)part, side);
        if (code != R::OK) return conflict(code, part);
    }
    for (u32 e = 0; e < SobiGrid::ENTRIES; e++) {
        u16 placed = ld<u16>(c, SobiGrid::item(rec, e));
        if (placed == SobiGrid::EMPTY || skipped(placed)) continue;
        u16 pos = ld<u16>(c, SobiGrid::pos(rec, e));
        u32 placed_bits = GlbEquipRec::pieceWord.get(c, sobi_piece(c, placed));
        s32 code =
            sub_call(c, self, L, L.SBMF_GlbQueryEqu_SobiJokenSPC, placed_bits, (u32)placed, (u32)pos, (u32)item, side);
        if (code != R::OK) return conflict(code, placed);
    }
    ret(c, R::OK);
}

SUBMENU_REGISTER(sobi_conditions, "the equipment conditions", sobi_conditions_funcs);
