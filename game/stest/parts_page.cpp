// The unit parts page: the ten part items of one character's unit, edited
// on copies and written back from the page's last row.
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
constexpr u32 LAST_ROW = 10, ST_SETUP = 0, ST_MENU = 1, ST_LIST = 2, ST_WRITE = 12, STATES = 13;
constexpr u32 NAME_BYTES = 18, CUT_BYTES = 4;
// The list kind of each part slot's row (rows 6-9 the option slots).
constexpr u8 row_kind[10] = {0, 4, 5, 2, 3, 1, 6, 6, 6, 6};
// The rows Square empties.
constexpr bool row_emptied[10] = {false, true, true, false, false, false, true, true, true, true};

// The working value of part slot r (0-9).
u32 slot_at(EeCtx* c, const StestLayout& L, u32 r) {
    return r < 6 ? L.at(c, L.StstPartsValue[r]) : L.at(c, L.StstPartsOptions) + 4 * (r - 6);
}

// The equipment item that comes with the part of item number `item`,
// 0xFFFF for none and for an item or part record past its table.
u16 part_equip_item(EeCtx* c, u16 item) {
    u32 it = GlbItemRec::find(item);
    if (!it) return NONE;
    u32 part = GlbPartsRec::find(GlbItemRec::index.get(c, it));
    return part ? GlbPartsRec::equipItem.get(c, part) : NONE;
}

// Removes entry i of the unit's six: the later ones move up one place and
// the last becomes empty.
void remove_entry(EeCtx* c, u32 list, u32 i) {
    for (u32 j = i; j + 1 < E::COUNT; j++) {
        E::pos.set(c, E::at(list, j), E::pos.get(c, E::at(list, j + 1)));
        E::item.set(c, E::at(list, j), E::item.get(c, E::at(list, j + 1)));
    }
    E::pos.set(c, E::at(list, E::COUNT - 1), NONE);
    E::item.set(c, E::at(list, E::COUNT - 1), NONE);
}

// The write-back of state 12 on unit c.
void write_back(EeCtx* c, u32 self, const StestLayout& L, u32 ch) {
    u32 unit = V::at(ch), list = unit + V::equip;
    // A changed arm part takes off the first entry carrying the old part's
    // item; a changed slot-4 part every such entry, but the scan goes on
    // with the next index, so an entry that moved into a removed place is
    // not looked at.
    if (ld<u32>(c, slot_at(c, L, 3)) != V::parts.get(c, unit, 3)) {
        u16 linked = part_equip_item(c, V::parts.get(c, unit, 3));
        if (linked != NONE)
            for (u32 i = 0; i < E::COUNT; i++)
                if (E::item.get(c, E::at(list, i)) == linked) {
                    remove_entry(c, list, i);
                    break;
                }
    }
    if (ld<u32>(c, slot_at(c, L, 4)) != V::parts.get(c, unit, 4)) {
        u16 linked = part_equip_item(c, V::parts.get(c, unit, 4));
        if (linked != NONE)
            for (u32 i = 0; i < E::COUNT; i++)
                if (E::item.get(c, E::at(list, i)) == linked) remove_entry(c, list, i);
    }
    for (u32 r = 0; r < 10; r++) V::parts.set(c, unit, r, (u16)ld<u32>(c, slot_at(c, L, r)));
    // The name: the body part's item name, at most 17 bytes and always
    // ended within the field, cut where the marker text begins in it (an
    // item past the table has no name).
    u32 body = GlbItemRec::find((u16)ld<u32>(c, slot_at(c, L, 0)));
    u32 n = 0;
    for (; body && n + 1 < NAME_BYTES; n++) {
        u8 b = GlbItemRec::name.get(c, body, n);
        if (b == 0) break;
        V::name.set(c, unit, n, b);
    }
    V::name.set(c, unit, n, 0);
    u32 cut = L.at(c, L.PartsPageNameCut);
    for (u32 j = 0; j < n; j++)
        if (call<s32>(c, self, libc::strncmp, V::name.at(unit, j), cut, CUT_BYTES) == 0) {
            V::name.set(c, unit, j, 0);
            break;
        }
    // The body part's own item is built in again below.
    for (u32 i = 0; i < E::COUNT; i++)
        if (E::pos.get(c, E::at(list, i)) == 5) {
            E::pos.set(c, E::at(list, i), NONE);
            E::item.set(c, E::at(list, i), NONE);
        }
    stest_call(c, self, L, L.STST_SetUnitExSobi, ch);
    stest_call(c, self, L, L.ComonNaibu_GetVrekTokushu, ch, V::abilities.at(unit));
}
}  // namespace

// STST_PartsPage(c): one frame of the page for character c; 1 in the frame
// it closes, else 0.
void STST_PartsPage_body(EeCtx* c, const StestLayout& L) {
    u32 self = L.at(c, L.STST_PartsPage);
    s8 ch = arg<s8>(c, 0);
    u32 state_at = L.at(c, L.PartsPageState), row_at = L.at(c, L.PartsPageRow);
    if (!stest_page_opens(c, state_at, STATES, ch)) return;
    u32 state = ld<u32>(c, state_at);
    u32 unit = V::at((u32)ch);
    if (state == ST_SETUP) {
        for (u32 r = 0; r < 10; r++) st<u32>(c, slot_at(c, L, r), V::parts.get(c, unit, r));
        st<s8>(c, row_at, 0);
        st<u32>(c, state_at, state = ST_MENU);
    }
    if (state == ST_MENU) {
        u16 pad = SYS_PadTrg.get(c);
        s8 row = ld<s8>(c, row_at);
        row = stest_page_row_step(pad, row, (s8)LAST_ROW);
        st<s8>(c, row_at, row);
        if (pad & PAD_CIRCLE) {
            if (row == (s8)LAST_ROW) {
                st<u32>(c, state_at, ST_WRITE);
            } else {
                stest_call(c, self, L, L.STST_MakePartsList, (u32)row_kind[row], ld<u32>(c, slot_at(c, L, (u32)row)));
                st<u32>(c, state_at, ST_LIST + (u32)row);
            }
        } else if ((pad & PAD_SQUARE) && row < (s8)LAST_ROW && row_emptied[row]) {
            st<u32>(c, slot_at(c, L, (u32)row), NONE);
        }
        if (pad & PAD_CROSS) {
            return stest_page_close(c, state_at);
        }
        stest_page_draw(c, self, L, row, L.STST_DrawPartsTitle, L.PartsPageCursor, L.STST_DrawPartsRows,
                        L.PartsPageHelp);
        return ret(c, 0);
    }
    if (state == ST_WRITE) {
        write_back(c, self, L, (u32)ch);
        return stest_page_close(c, state_at);
    }
    // States 2-11: the list of row state - 2.
    u32 r = state - ST_LIST;
    u32 v;
    if (stest_page_pick(c, self, L, L.STST_SelectParts, ld<u32>(c, slot_at(c, L, r)), v)) {
        if (v != NONE) st<u32>(c, slot_at(c, L, r), v);
        st<u32>(c, state_at, ST_MENU);
    }
    ret(c, 0);
}

STEST_REGISTER(parts_page, "the unit parts page", parts_page_funcs);
