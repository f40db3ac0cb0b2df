// The equipment piece page: one kind-0 piece, two of kind 1 and one each of
// kinds 2, 3 and 4 for one character's unit, edited on copies and written
// back from the page's last row. Items 609 and 618 are two forms of one
// kind-0 piece: 618 while the kind-3 slot holds 445, 609 otherwise.
#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "game/stest/stest_funcs.h"
#include "game/stest/unit_page_kit.h"

namespace {
using V = GlbVrekRec;
using E = GlbEquipEntry;
constexpr u16 NONE = 0xFFFF;
constexpr u16 PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080;
constexpr u32 LAST_ROW = 6, ST_SETUP = 0, ST_MENU = 1, ST_LIST = 2, ST_WRITE = 8, STATES = 9;
constexpr u32 KNUCKLE = 609, KNUCKLE_445 = 618, KIND3_445 = 445;
constexpr u32 ARM_FIRST = 87, ARM_CASES = 40;
constexpr u32 FORBIDS_KIND0 = 0x40000000;
// The slot of each row 0-5 (kind 0, 1 A, 1 B, 2, 3, 4) and its piece kind.
constexpr u8 row_kind[6] = {0, 1, 1, 2, 3, 4};
constexpr u32 SLOT_KIND0 = 0, SLOT_KIND3 = 4;
constexpr u16 case_items[9] = {608, 610, 611, 612, 613, 614, 615, 616, 617};

u32 slot_at(EeCtx* c, const StestLayout& L, u32 r) { return L.at(c, L.StstSobiValue[r]); }
u32 slot(EeCtx* c, const StestLayout& L, u32 r) { return ld<u32>(c, slot_at(c, L, r)); }
void set_slot(EeCtx* c, const StestLayout& L, u32 r, u32 v) { st<u32>(c, slot_at(c, L, r), v); }

// The kind-0 slot follows the kind-3 slot: 609 becomes 618 while the
// kind-3 slot holds 445, and 618 goes back to 609 otherwise.
void follow_kind3(EeCtx* c, const StestLayout& L) {
    u32 k0 = slot(c, L, SLOT_KIND0);
    if (slot(c, L, SLOT_KIND3) == KIND3_445) {
        if (k0 == KNUCKLE) set_slot(c, L, SLOT_KIND0, KNUCKLE_445);
    } else if (k0 == KNUCKLE_445) {
        set_slot(c, L, SLOT_KIND0, KNUCKLE);
    }
}

// The flag word of the arm part of item number `item`; 0 for an item or
// part record past its table.
u32 arm_flags(EeCtx* c, u16 item) {
    u32 it = GlbItemRec::find(item);
    if (!it) return 0;
    u32 part = GlbPartsRec::find(GlbItemRec::index.get(c, it));
    return part ? GlbPartsRec::abilities.get(c, part) : 0;
}

// The standard kind-0 piece of arm part `arm`: the switch's piece for arm
// parts 87-126 that have one, else 609 (618 with 445 in the kind-3 slot).
u32 standard_piece(EeCtx* c, const StestLayout& L, u16 arm) {
    u32 n = (u32)arm - ARM_FIRST;
    if (n < ARM_CASES) {
        u32 to = jump_word(c, L.at(c, L.SobiPageKnuckleJumpTbl), n);
        u32 k = 0;
        while (k < 10 && to != L.label(c, L.SobiPageKnuckleCase[k])) k++;
        if (k == 10) {
            jump(c, to);
            return NONE;
        }
        if (k < 9) return case_items[k];
    }
    return slot(c, L, SLOT_KIND3) == KIND3_445 ? KNUCKLE_445 : KNUCKLE;
}

void write_back(EeCtx* c, const StestLayout& L, u32 unit) {
    u32 list = unit + V::equip;
    for (u32 i = 0; i < E::COUNT; i++) {
        E::pos.set(c, E::at(list, i), NONE);
        E::item.set(c, E::at(list, i), NONE);
    }
    E::pos.set(c, E::at(list, 0), 0);
    E::item.set(c, E::at(list, 0), (u16)slot(c, L, SLOT_KIND0));
    u32 next = 1;
    for (u32 r = 1; r < 6; r++) {
        u32 v = slot(c, L, r);
        if (v != NONE) {
            E::pos.set(c, E::at(list, next), row_kind[r]);
            E::item.set(c, E::at(list, next), (u16)v);
            next++;
        }
        if (r == SLOT_KIND3 && v == KIND3_445)
            for (u32 i = 0; i < E::COUNT; i++)
                if (E::pos.get(c, E::at(list, i)) == 0 && E::item.get(c, E::at(list, i)) == KNUCKLE)
                    E::item.set(c, E::at(list, i), KNUCKLE_445);
    }
}
}  // namespace

// STST_SobiPage(c): one frame of the page for character c; 1 in the frame
// it closes, else 0.
void STST_SobiPage_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_SobiPage);
    s8 ch = arg<s8>(c, 0);
    u32 state_at = L.at(c, L.SobiPageState), row_at = L.at(c, L.SobiPageRow);
    if (!stest_page_opens(c, state_at, STATES, ch)) return;
    u32 state = ld<u32>(c, state_at);
    u32 unit = V::at((u32)ch), list = unit + V::equip;
    if (state == ST_SETUP) {
        for (u32 r = 0; r < 6; r++) set_slot(c, L, r, NONE);
        u32 kind1 = 0;
        for (u32 i = 0; i < E::COUNT; i++) {
            u16 kind = E::pos.get(c, E::at(list, i)), item = E::item.get(c, E::at(list, i));
            if (kind == 1) {
                if (kind1 < 2) set_slot(c, L, 1 + kind1++, item);
            } else if (kind == 0) {
                set_slot(c, L, SLOT_KIND0, item);
            } else if (kind >= 2 && kind <= 4) {
                set_slot(c, L, kind + 1u, item);
            }
        }
        st<s8>(c, row_at, 0);
        st<u32>(c, state_at, state = ST_MENU);
    }
    if (state == ST_MENU) {
        u16 pad = SYS_PadTrg.get(c);
        s8 row = ld<s8>(c, row_at);
        row = stest_page_row_step(pad, row, (s8)LAST_ROW);
        st<s8>(c, row_at, row);
        u16 arm = V::parts.get(c, unit, 3);
        if (pad & PAD_CIRCLE) {
            if (row == (s8)LAST_ROW) {
                st<u32>(c, state_at, ST_WRITE);
            } else if (row == 0) {
                bool forbidden = (arm_flags(c, arm) & FORBIDS_KIND0) || arm == 117 || arm == 120 || arm == 122 ||
                                 arm == 123;
                if (!forbidden) {
                    stest_call(c, self, L, L.STST_MakeSobiList, 0u, slot(c, L, SLOT_KIND0));
                    st<u32>(c, state_at, ST_LIST);
                }
            } else {
                stest_call(c, self, L, L.STST_MakeSobiList, (u32)row_kind[row], slot(c, L, (u32)row));
                st<u32>(c, state_at, ST_LIST + (u32)row);
            }
        } else if (pad & PAD_SQUARE) {
            if (row == 0) {
                set_slot(c, L, SLOT_KIND0, standard_piece(c, L, arm));
            } else if (row < (s8)LAST_ROW) {
                set_slot(c, L, (u32)row, NONE);
                if ((u32)row == SLOT_KIND3 && slot(c, L, SLOT_KIND0) == KNUCKLE_445) set_slot(c, L, SLOT_KIND0, KNUCKLE);
            }
        }
        if (pad & PAD_CROSS) {
            return stest_page_close(c, state_at);
        }
        stest_page_draw(c, self, L, row, L.STST_DrawSobiTitle, L.SobiPageCursor, L.STST_DrawSobiRows,
                        L.SobiPageHelp);
        return ret(c, 0);
    }
    if (state == ST_WRITE) {
        write_back(c, L, unit);
        stest_call(c, self, L, L.STST_SetUnitExSobi, (u32)ch);
        return stest_page_close(c, state_at);
    }
    // States 2-7: the list of row state - 2.
    u32 r = state - ST_LIST;
    u32 v;
    if (stest_page_pick(c, self, L, L.STST_SelectSobi, slot(c, L, r), v)) {
        if (v != NONE) {
            set_slot(c, L, r, v);
            if (r == SLOT_KIND0) {
                if (v == KNUCKLE && slot(c, L, SLOT_KIND3) == KIND3_445) set_slot(c, L, SLOT_KIND0, KNUCKLE_445);
            } else if (r == SLOT_KIND3) {
                follow_kind3(c, L);
            }
        }
        st<u32>(c, state_at, ST_MENU);
    }
    ret(c, 0);
}

STEST_REGISTER(sobi_page, "the equipment piece page", sobi_page_funcs);
