// The equipment services of the equipment state (moving a piece, arm
// pieces, automatic equipment, the unit's values and their preview) and
// the cursor memory the sub-menu keeps from one opening to the next.
#include "game/dll_main_calls.h"
#include "game/sub/menu/menu_funcs.h"
#include "game/sub/menu/sobi_records.h"

namespace {
using R = SobiJokenResult;
using W = SBMF_SubMainWork;
constexpr u16 SOUND_PUT_ON = 256;
// The automatic equipment list: 8 records {u16 item, u16 column, u16 row}.
constexpr u32 AUTO_RECORDS = 8, AUTO_SIZE = 6;
// The unit values of SBMF_GlbGetVREKParam, seven s32 in this order.
enum { P_MAXHP, P_MELEE, P_SHOOTING, P_ARMOUR, P_SPEED, P_CHARGE, P_HP, P_WORDS };
// The remembered list cursors the option-off save clears (the battle's
// remembered command and list cursors among them).
constexpr u32 LIST_CURSOR_BYTES = 12, LIST_CURSOR_WORDS = 70;
constexpr u32 LIST_CURSOR_WORD_AREA = 0x1FFFC8C;
}  // namespace

// (slot, mode, column, row, entry): mode 0 or above moves the entry's piece
// to another grid cell; a negative mode takes its values off the unit and
// leaves the entry's words for the caller.
void SBMF_GlbMoveEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    u8 slot = arg<u8>(c, 0);
    s32 mode = arg<s32>(c, 1);
    u8 col = arg<u8>(c, 2), row = arg<u8>(c, 3), entry = arg<u8>(c, 4);
    u32 self = L.at(c, L.SBMF_GlbMoveEquipment);
    u32 rec = sobi_unit(c, slot);
    if (mode < 0) return sub_call<void>(c, self, L, L.SubWinNaibu_DelVrekSobi, (u32)slot, (u32)entry);
    GuestFrame f(c, SobiPlaceRec::SIZE);
    u32 p = f.addr();
    SobiPlaceRec::slot.set(c, p, slot);
    SobiPlaceRec::entry.set(c, p, entry);
    SobiPlaceRec::col.set(c, p, col);
    SobiPlaceRec::row.set(c, p, row);
    SobiPlaceRec::item.set(c, p, (u16)0xFFFF);
    SobiPlaceRec::pos.set(c, p, ld<u16>(c, SobiGrid::pos(rec, entry)));
    sub_call<void>(c, self, L, L.SubWinNaibu_SetVrekSobi, p);
    call(c, self, dll_main_calls.SNDDRV_StartSound, (u32)SOUND_PUT_ON);
}

// (item): 1 for a piece worn on an arm position, else 0.
void SBMF_GlbIsArmEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u16 item = arg<u16>(c, 0);
    ret(c, GlbEquipRec::mountKind.get(c, sobi_piece(c, item)) == SOBI_ARM ? 1 : 0);
}

// (slot, value for the set-up window): takes off every piece but the
// built-in ones, the opening ones and item 612, lets the set-up window
// choose pieces and cells, and puts on those the query accepts.
void SBMF_GlbAutoEquipment_body(EeCtx* c, const SubMenuLayout& L) {
    u32 slot = arg<u32>(c, 0), value = arg<u32>(c, 1);
    u32 self = L.at(c, L.SBMF_GlbAutoEquipment);
    u32 rec = sobi_unit(c, slot);
    for (int e = (int)SobiGrid::ENTRIES - 1; e >= 0; e--) {
        u16 item = ld<u16>(c, SobiGrid::item(rec, (u32)e));
        if (item == SobiGrid::EMPTY) continue;
        u32 eq = sobi_piece(c, item);
        if (GlbEquipRec::mountKind.get(c, eq) == SOBI_BUILT_IN || GlbEquipRec::category.get(c, eq) == SOBI_SUB_OPENS ||
            item == SOBI_ITEM_OPENS)
            continue;
        sub_call<void>(c, self, L, L.SUBGAMEN_SobiSetUpWinDelSobiPiece, (u32)e);
        sub_call<void>(c, self, L, L.SBMF_GlbMoveEquipment, slot, -1, -1, -1, (u32)e);
        // The values are off: the entry is emptied, so that the piece is not
        // left on the unit without them.
        st<u16>(c, SobiGrid::pos(rec, (u32)e), 0xFFFF);
        st<u16>(c, SobiGrid::item(rec, (u32)e), 0xFFFF);
        st<u16>(c, SobiGrid::col(rec, (u32)e), 0xFFFF);
        st<u16>(c, SobiGrid::row(rec, (u32)e), 0xFFFF);
    }
    GuestFrame f(c, AUTO_RECORDS * AUTO_SIZE);
    u32 list = f.addr();
    sub_call<void>(c, self, L, L.SUBGAMEN_SobiSetUpWinAutoSetSobi, value & 0xFF, slot & 0xFF, list);
    for (u32 r = 0; r < AUTO_RECORDS; r++) {
        u32 a = list + AUTO_SIZE * r;
        u16 item = ld<u16>(c, a);
        if (item == 0xFFFF) continue;
        if (sub_call(c, self, L, L.SBMF_GlbQueryEquipment, slot, (u32)item, 0u, 0u) != R::OK) continue;
        s32 side = SobiSide::NONE;
        if (sub_call(c, self, L, L.SBMF_GlbIsArmEquipment, (u32)item) == 1)
            side = (r == 2 || r == 5) ? SobiSide::POS4 : SobiSide::POS3;
        sub_call(c, self, L, L.SBMF_GlbAddEquipment, slot, (u32)item, (u32)ld<u16>(c, a + 2), (u32)ld<u16>(c, a + 4),
                 side, 0u, 0u, 0u, 0);
    }
}

// (slot or unit, non-zero for a slot, record, kind): the unit's values for
// display: max HP, melee, shooting, armour, speed, charge byte, current HP.
void SBMF_GlbGetVREKParam_body(EeCtx* c, const SubMenuLayout& L) {
    u32 who = arg<u32>(c, 0);
    s32 is_slot = arg<s32>(c, 1);
    u32 out = arg<u32>(c, 2);
    s8 kind = arg<s8>(c, 3);
    u32 self = L.at(c, L.SBMF_GlbGetVREKParam);
    u32 unit = who;
    if (is_slot) unit = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, who)));
    GuestFrame f(c, 4 * P_WORDS);
    u32 v = f.addr();
    sub_call<void>(c, self, L, L.ComonNaibu_GetVrekParam, unit & 0xFFFF, v, (s32)kind);
    // Delivered as current HP, max HP, charge byte, melee, shooting, armour, speed.
    static constexpr u32 from[P_WORDS] = {1, 3, 4, 5, 6, 2, 0};
    for (u32 i = 0; i < P_WORDS; i++) st<s32>(c, out + 4 * i, ld<s32>(c, v + 4 * from[i]));
}

// (work, item or negative): sets the unit information window's values to
// what the piece would make of the current member's unit.
void SBMF_SobiPreviewParam_body(EeCtx* c, const SubMenuLayout& L) {
    u32 work = arg<u32>(c, 0);
    s32 item = arg<s32>(c, 1);
    u32 self = L.at(c, L.SBMF_SobiPreviewParam);
    u32 slot = (u32)(s32)W::member.get(c, work);
    // P: the unit's values; R: a placement record and its four words; E: the entry list.
    GuestFrame f(c, 4 * P_WORDS + SobiPlaceRec::SIZE + 16 + R::LIST_SIZE);
    u32 P = f.addr(), Rr = P + 4 * P_WORDS, E = Rr + SobiPlaceRec::SIZE + 16;
    sub_call<void>(c, self, L, L.SBMF_GlbGetVREKParam, slot, 1, P, 0);
    auto show = [&] {
        auto p = [&](int i) { return (s32)(s16)ld<s32>(c, P + 4 * (u32)i); };
        sub_call<void>(c, self, L, L.SUBGAMEN_VREKInfoWinSetDispVal, p(P_HP), p(P_MAXHP), p(P_CHARGE), p(P_MELEE),
                       p(P_ARMOUR), p(P_SHOOTING), p(P_SPEED));
    };
    if (item < 0) return show();

    u32 rec = sobi_unit(c, slot);
    auto pos_of = [&](s32 e) { return ld<u16>(c, SobiGrid::pos(rec, (u32)e)); };
    SobiPlaceRec::entry.set(c, Rr, (u8)0xFF);
    s32 side = SobiSide::NONE;
    bool replacing = false;
    s32 q = sub_call(c, self, L, L.SBMF_GlbQueryEquipment, slot, (u32)(u16)item, 0u, E);
    if (q == R::OK) {
        if (sub_call(c, self, L, L.SBMF_GlbIsArmEquipment, (u32)(u16)item) == 1) {
            if (sub_call(c, self, L, L.SBMF_GlbAddEquipment, slot, (u32)(u16)item, 0u, 0u, SobiSide::POS3, 0u, Rr, E, 0) ==
                R::OK) {
                side = SobiSide::POS3;
            } else if (sub_call(c, self, L, L.SBMF_GlbAddEquipment, slot, (u32)(u16)item, 0u, 0u, SobiSide::POS4, 0u, Rr,
                                E, 0) == R::OK) {
                side = SobiSide::POS4;
            } else {
                s32 e0 = ld<s32>(c, E);
                if (e0 < 0) return show();
                SobiPlaceRec::entry.set(c, Rr, (u8)e0);
                replacing = true;
                side = pos_of(e0) == 4 ? SobiSide::POS4 : SobiSide::POS3;
            }
        }
    } else {
        s32 e0 = ld<s32>(c, E), e1 = ld<s32>(c, E + 4);
        if (e0 < 0) return show();
        replacing = true;
        s32 chosen = e0;
        if (e1 >= 0) {
            u32 p0 = sobi_piece(c, ld<u16>(c, SobiGrid::item(rec, (u32)e0)));
            u32 p1 = sobi_piece(c, ld<u16>(c, SobiGrid::item(rec, (u32)e1)));
            s16 v0 = GlbEquipRec::power.get(c, p0), v1 = GlbEquipRec::power.get(c, p1);
            u8 cat0 = GlbEquipRec::mountKind.get(c, p0);
            if (cat0 == 1) {
                if (v1 < v0) chosen = e1;
            } else if (cat0 == SOBI_ARM) {
                if (v0 == 0 && v1 == 0) {
                    auto sum = [&](u32 p) {
                        return (s32)GlbEquipRec::paramChange.get(c, p, 0) + GlbEquipRec::paramChange.get(c, p, 1);
                    };
                    if (sum(p1) < sum(p0)) chosen = e1;
                } else if (v0 != 0 && v1 != 0) {
                    if (v1 < v0) chosen = e1;
                } else {
                    // Exactly one is 0: a new piece of value 0 replaces the
                    // one of value 0, any other the one that is not.
                    bool new_zero = GlbEquipRec::power.get(c, sobi_piece(c, (u16)item)) == 0;
                    chosen = ((v0 == 0) == new_zero) ? e0 : e1;
                }
            }
        }
        SobiPlaceRec::entry.set(c, Rr, (u8)chosen);
        side = pos_of(chosen) == 4 ? SobiSide::POS4 : SobiSide::POS3;
    }
    s32 a = sub_call(c, self, L, L.SBMF_GlbAddEquipment, slot, (u32)(u16)item, 0u, 0u, side, 0u, Rr, 0u, 0);
    if (a == R::OK || replacing) {
        u32 after = Rr + SobiPlaceRec::SIZE;
        st<s32>(c, P + 4 * P_MELEE, ld<s32>(c, after));
        st<s32>(c, P + 4 * P_SHOOTING, ld<s32>(c, after + 4));
        st<s32>(c, P + 4 * P_ARMOUR, ld<s32>(c, after + 8));
        st<s32>(c, P + 4 * P_SPEED, ld<s32>(c, after + 12));
    }
    show();
}

// (work): at the sub-menu's start, with the option on, the remembered
// cursors come back into the work, the member cursors held within the
// party.
void SBMF_CursorMemoryLoad_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 work = arg<u32>(c, 0);
    W::cursor_mem.set(c, work, 0);
    if (GlbCursorMemory.get(c) == 0) return;
    s8 count = 0;
    while (count < (s8)GLB_SLOTS && GlbBattleSlot.get(c, (u32)count) != 0xFF) count++;
    for (u32 i = 1; i <= 4; i++) {
        s8 v = GlbSubCursor.get(c, i);
        if (v >= count) v = (s8)(count - 1);
        // A negative cursor would index the party's tables from before
        // their start: with a party it opens at the first member.
        if (v < 0 && count > 0) v = 0;
        GlbSubCursor.set(c, i, v);
    }
    for (u32 i = 0; i < 6; i++) W::cursor.set(c, work, i, (s16)GlbSubCursor.get(c, i));
    W::cursor_mem.set(c, work, 1);
}

// (work): after the options and at the exit: with the option on the
// work's cursors are remembered; with it off they and every remembered
// list cursor are cleared.
void SBMF_CursorMemorySave_body(EeCtx* c, const SubMenuLayout& L) {
    (void)L;
    u32 work = arg<u32>(c, 0);
    if (GlbCursorMemory.get(c) != 0) {
        for (u32 i = 0; i < 6; i++) GlbSubCursor.set(c, i, (s8)W::cursor.get(c, work, i));
        W::cursor_mem.set(c, work, 1);
        return;
    }
    for (u32 i = 0; i < 6; i++) W::cursor.set(c, work, i, 0);
    W::cursor_mem.set(c, work, 0);
    for (u32 i = 0; i < LIST_CURSOR_BYTES; i++) GlbBattleCmdCursor.set(c, i, 0);
    for (u32 i = 0; i < LIST_CURSOR_WORDS; i++) st<u16>(c, LIST_CURSOR_WORD_AREA + 2 * i, 0);
}

SUBMENU_REGISTER(sobi_services, "the equipment services and cursor memory", sobi_services_funcs);
