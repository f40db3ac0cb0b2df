// The hangar's unit values and part-change checks: a unit's modification
// levels, equipment entries and part list, its seven shown values with a
// preview of one more level or of a part change, the rules that accept or
// refuse a part in an internal slot, and the planning and carrying out of
// a part change with the equipment pieces it makes unusable.
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/menu_unit_value.h"

namespace {
using W = MNMF_MapMenuWork;

constexpr u16 NONE = 0xFFFF;
constexpr s32 ACCEPTED = -1;
// The part list: internal slots 0-3 are part entries 6-9, external slots
// 4-8 part entries 1-5 (entry 0, the body, is not listed).
constexpr u32 LIST_SLOTS = 9, INTERNAL_SLOTS = 4, KIND_COUNTS = 13, EQUIP_TESTED = 6;
// Refusals: the internal parts outgrow their four slots; a second part of
// kind 7, 8, 9 or 10; kinds 7 and 9, or 8 and 10, together; an equipment
// piece the new part makes unusable; a part that holds a piece taken out.
constexpr s32 NO_ROOM = 24, SECOND_7 = 25, SECOND_8 = 26, SECOND_9 = 27, SECOND_10 = 28, WITH_9 = 29, WITH_10 = 30;
constexpr s32 PIECE_UNUSABLE = 31, HOLDS_PIECE_6 = 32, HOLDS_PIECE_7 = 33;

u32 part_rec(EeCtx* c, u32 item) { return GlbPartsRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }
u8 part_kind(EeCtx* c, u32 item) { return GlbPartsRec::kind.get(c, part_rec(c, item)); }
u32 unit_parts(const MnmfUnit& u) { return u.rec + (u.stock ? GlbStockVrekRec::parts.off : GlbVrekRec::parts.off); }

void MNMF_GetKyokaLevel_body(EeCtx* c, const MapStateLayout&) {
    MnmfUnit u = mnmf_unit(arg<s16>(c, 0));
    ret(c, (u32)ld<u8>(c, GlbVrekRec::levels.at(u.rec, arg(c, 1))));
}

// A stocked unit has no equipment entries.
void MNMF_GetSobiPos_body(EeCtx* c, const MapStateLayout&) {
    MnmfUnit u = mnmf_unit(arg<s16>(c, 0));
    if (u.stock) return ret(c, -1);
    ret(c, (u32)GlbEquipEntry::pos.get(c, GlbEquipEntry::at(u.rec + GlbVrekRec::equip, arg(c, 1))));
}

void MNMF_GetSobiItem_body(EeCtx* c, const MapStateLayout&) {
    MnmfUnit u = mnmf_unit(arg<s16>(c, 0));
    if (u.stock) return ret(c, (u32)NONE);
    ret(c, (u32)GlbEquipEntry::item.get(c, GlbEquipEntry::at(u.rec + GlbVrekRec::equip, arg(c, 1))));
}

// Fills the nine-word part list and, when asked, counts the listed parts
// by kind.
void MNMF_GetPartsList_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GetPartsList);
    MnmfUnit u = mnmf_unit(arg<s16>(c, 0));
    u32 list = arg(c, 1), counts = arg(c, 2);
    u32 parts = unit_parts(u);
    for (u32 s = 0; s < LIST_SLOTS; s++) {
        u32 entry = s < INTERNAL_SLOTS ? 6 + s : s - 3;
        st<u32>(c, list + 4 * s, ld<u16>(c, parts + 2 * entry));
    }
    if (counts == 0) return;
    call(c, self, addr_of::memset, counts, 0u, KIND_COUNTS);
    for (u32 s = 0; s < LIST_SLOTS; s++) {
        u32 item = ld<u32>(c, list + 4 * s);
        if (item == NONE) continue;
        u32 k = counts + part_kind(c, item);
        st<u8>(c, k, (u8)(ld<u8>(c, k) + 1));
    }
}

// 1 when the new part fits beside the internal parts of the other slots.
void MNMF_NaizoPartsFitChk_body(EeCtx* c, const MapStateLayout&) {
    u32 list = arg(c, 0);
    s32 slot = arg<s32>(c, 1);
    u32 item = arg<u16>(c, 2);
    s32 room = 4;
    for (u32 s = 0; s < INTERNAL_SLOTS; s++) {
        u32 held = ld<u32>(c, list + 4 * s);
        if ((s32)s == slot || held == NONE) continue;
        room -= GlbPartsRec::size.get(c, part_rec(c, held));
    }
    ret(c, room >= (s32)GlbPartsRec::size.get(c, part_rec(c, item)) ? 1 : 0);
}

// The battle slot whose party member is the character, -1 for none.
void MNMF_GetCharaSlot_body(EeCtx* c, const MapStateLayout&) {
    s32 chara = arg<s32>(c, 0);
    if (chara < 0) return ret(c, -1);
    for (u32 s = 0; s < GlbPartyMemberRec::COUNT; s++) {
        u8 member = GlbBattleSlot.get(c, s);
        if (member == 0xFF) continue;
        if (GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(member)) == (u32)chara) return ret(c, (s32)s);
    }
    ret(c, -1);
}

// The seven values of a unit (maximum HP, melee, shooting, armour, speed,
// charge value, current HP) and, when the preview switch is negative, the
// ones one more level of the kind would give.
void MNMF_GetKaizoParam_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GetKaizoParam);
    s16 unit = arg<s16>(c, 0);
    s32 kind = arg<s32>(c, 1), preview = arg<s32>(c, 2);
    u32 v = arg(c, 3);
    MnmfUnit u = mnmf_unit(unit);
    call(c, self, L.call_target(c, L.MNMF_GetKaizoParam_GetVREKParam_jal), u.index, 0u, v, u.stock);
    if (preview >= 0 || kind < 0) return;
    if (call<u32>(c, self, L.at(c, L.MNMF_GetKyokaLevel), (u32)(s32)unit, (u32)kind) >= 8) return;
    GuestFrame f(c, 16);
    u32 req = f.addr(0), res = f.addr(8);
    st<u16>(c, req, (u16)u.index);
    st<u8>(c, req + 2, (u8)u.stock);
    st<u8>(c, req + 3, (u8)(kind == 1 ? 3 : kind));
    call(c, self, L.call_target(c, L.MNMF_GetKaizoParam_GetVrekKaizoParam_jal), req, res);
    if (kind == 0) {
        st<u32>(c, v, ld<u32>(c, res));
    } else if (kind == 1) {
        st<u32>(c, v + 4, ld<u32>(c, res));
        st<u32>(c, v + 8, ld<u32>(c, res + 4));
    } else if (kind == 2) {
        st<u32>(c, v + 16, ld<u32>(c, res));
    }
}

// Shows the unit's values in the unit information window, with the preview
// of one more level of `kind`, or of the part `item` in the work's slot.
void MNMF_VrekParamDisp_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_VrekParamDisp);
    u32 w = arg(c, 0);
    s32 kind = arg<s32>(c, 1), item = arg<s32>(c, 2);
    GuestFrame f(c, 96);
    u32 v = f.addr(0), changes = f.addr(32), req = f.addr(52), g = f.addr(64);
    u32 unit = (u32)(s32)W::unit.get(c, w), slot = (u32)(s32)W::slot.get(c, w);
    call(c, self, L.at(c, L.MNMF_GetKaizoParam), unit, (u32)kind, (u32)item, v);
    if (item >= 0 &&
        call<s32>(c, self, L.at(c, L.MNMF_PartsHenkoChk), unit, slot, (u32)item, 0u) == ACCEPTED) {
        call(c, self, L.at(c, L.MNMF_PartsHenko), w, unit, slot, (u32)item, changes, 0u, 0u, 1u);
        MnmfUnit u = mnmf_unit((s16)unit);
        st<u16>(c, req, (u16)u.index);
        st<u16>(c, req + 2, (u16)item);
        st<u8>(c, req + 4, (u8)u.stock);
        st<u8>(c, req + 5, (u8)slot);
        st<u32>(c, req + 8, changes + 2);
        call(c, self, L.call_target(c, L.MNMF_VrekParamDisp_GetPartsHenkaryo_jal), req, g);
        // The rules answer HP, maximum HP, charge value, melee, shooting,
        // armour, speed.
        static constexpr u32 from[7] = {1, 3, 4, 5, 6, 2, 0};
        for (u32 i = 0; i < 7; i++) st<u32>(c, v + 4 * i, ld<u32>(c, g + 4 * from[i]));
    }
    auto val = [&](u32 i) { return (u32)(s32)(s16)ld<u32>(c, v + 4 * i); };
    call(c, self, L.call_target(c, L.MNMF_VrekParamDisp_SetDispVal_jal), val(6), val(0), val(5), val(1), val(3),
         val(2), val(4));
}

// -1 when the part may go into the slot, else the refusal; the optional
// output names the part put in and the internal part it clashes with.
void MNMF_PartsHenkoChk_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_PartsHenkoChk);
    u32 unit = (u32)arg<s32>(c, 0);
    s32 slot = arg<s32>(c, 1);
    u32 item = arg<u16>(c, 2), out = arg(c, 3);
    if (item == NONE) return ret(c, ACCEPTED);
    if (out) {
        for (u32 i = 0; i < 3; i++) st<u16>(c, out + 2 * i, NONE);
    }
    if (slot >= (s32)INTERNAL_SLOTS) return ret(c, ACCEPTED);
    GuestFrame f(c, 64);
    u32 list = f.addr(0), counts = f.addr(40);
    call(c, self, L.at(c, L.MNMF_GetPartsList), unit, list, counts);
    if (call<s32>(c, self, L.at(c, L.MNMF_NaizoPartsFitChk), list, (u32)slot, item) == 0) return ret(c, NO_ROOM);
    if (out) st<u16>(c, out, (u16)item);
    auto count = [&](u32 k) { return ld<u8>(c, counts + k); };
    u32 kind = part_kind(c, item);
    u32 held = ld<u32>(c, list + 4 * (u32)slot);
    bool same = held != NONE && part_kind(c, held) == kind;
    u32 partner;
    switch (kind) {
    case 7:
        if (!same && count(7) != 0) return ret(c, SECOND_7);
        partner = 9;
        break;
    case 8:
        if (!same && count(8) != 0) return ret(c, SECOND_8);
        partner = 10;
        break;
    case 9:
        if (!same && count(9) != 0) return ret(c, SECOND_9);
        partner = 7;
        break;
    case 10:
        if (!same && count(10) != 0) return ret(c, SECOND_10);
        partner = 8;
        break;
    default:
        return ret(c, ACCEPTED);
    }
    s32 result = ACCEPTED;
    for (u32 s = 0; s < INTERNAL_SLOTS; s++) {
        u32 other = ld<u32>(c, list + 4 * s);
        if ((s32)s == slot || other == NONE || part_kind(c, other) != partner) continue;
        if (out) st<u16>(c, out + 2, (u16)other);
        st<u8>(c, counts + kind, (u8)(count(kind) + 1));
        if (count(7) && count(9))
            result = WITH_9;
        else if (count(8) && count(10))
            result = WITH_10;
    }
    ret(c, result);
}

// Plans and carries out a part change (0xFFFF removes the slot's part).
// -1 when it was made (or only planned), else the problem that refused it;
// a forced change takes off the pieces the new part makes unusable.
void MNMF_PartsHenko_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_PartsHenko);
    u32 w = arg(c, 0), unit = (u32)arg<s32>(c, 1);
    u32 slot = (u32)arg<s32>(c, 2);
    u32 item = arg<u16>(c, 3), changes = arg(c, 4);
    u32 sound = arg(c, 5), force = arg(c, 6), plan_only = arg(c, 7);
    MnmfUnit u = mnmf_unit((s16)unit);
    s32 problem = ACCEPTED;
    if (changes) {
        for (u32 i = 0; i < LIST_SLOTS; i++) st<u16>(c, changes + 2 * i, NONE);
    }
    GuestFrame f(c, 80);
    u32 list = f.addr(0), counts = f.addr(40), req = f.addr(56), none = f.addr(68);
    call(c, self, L.at(c, L.MNMF_GetPartsList), unit, list, counts);
    auto sobi_pos = [&](u32 p) { return call<u32>(c, self, L.at(c, L.MNMF_GetSobiPos), unit, p); };
    auto sobi_item = [&](u32 p) { return call<u32>(c, self, L.at(c, L.MNMF_GetSobiItem), unit, p); };
    if (item == NONE) {
        u32 held = ld<u32>(c, list + 4 * slot);
        if (held == NONE) return ret(c, ACCEPTED);
        for (u32 p = 0; p < EQUIP_TESTED && problem == ACCEPTED; p++) {
            u32 q = sobi_pos(p);
            if (slot == 6 && (q == 0 || q == 1 || q == 3)) problem = HOLDS_PIECE_6;
            if (slot == 7 && q == 4) problem = HOLDS_PIECE_7;
        }
        if (problem != ACCEPTED && changes) st<u16>(c, changes, (u16)held);
    } else if (slot != 8) {
        if (changes) st<u16>(c, changes, (u16)item);
        u32 used = 1;
        struct Piece {
            u32 pos, item;
        } taken[EQUIP_TESTED];
        u32 n_taken = 0;
        bool may_take = (W::flags.get(c, w) & 0x0001) && force && !changes;
        for (u32 p = 0; p < EQUIP_TESTED; p++) {
            u32 e = sobi_item(p);
            if (e == NONE) continue;
            u32 pos = sobi_pos(p);
            u32 piece = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(e)));
            s32 side = pos == 3 ? 0 : pos == 4 ? 1 : -1;
            if (pos != 3 && pos != 4) {
                u8 category = GlbEquipRec::mountKind.get(c, piece);
                side = category == 0 || category == 1 ? 0 : category == 4 ? 1 : -1;
            }
            if (call<s32>(c, self, L.call_target(c, L.MNMF_PartsHenko_SobiJoken_jal), GlbEquipRec::pieceWord.get(c, piece),
                          item, (u32)NONE, item, (u32)side) < 0)
                continue;
            if (changes && used <= 7) st<u16>(c, changes + 2 * used++, (u16)e);
            problem = PIECE_UNUSABLE;
            if (may_take) taken[n_taken++] = {pos, e};
        }
        for (u32 t = 0; t < n_taken; t++) {
            for (u32 j = 0; j < EQUIP_TESTED; j++) {
                if (sobi_item(j) != taken[t].item || sobi_pos(j) != taken[t].pos) continue;
                // The unit lists offer only party members' units, but a
                // character outside the party has no battle slot to take a
                // piece from.
                s32 bslot = call<s32>(c, self, L.at(c, L.MNMF_GetCharaSlot), u.index);
                if (bslot < 0) continue;
                call(c, self, L.call_target(c, L.MNMF_PartsHenko_DelVrekSobi_jal), (u32)(u8)bslot, j);
            }
        }
    }
    if (!force && problem != ACCEPTED) return ret(c, problem);
    if (plan_only) return ret(c, ACCEPTED);
    st<u16>(c, none, NONE);
    st<u16>(c, req, (u16)u.index);
    st<u16>(c, req + 2, (u16)item);
    st<u8>(c, req + 4, (u8)u.stock);
    st<u8>(c, req + 5, (u8)slot);
    st<u32>(c, req + 8, none);
    call(c, self, L.call_target(c, L.MNMF_PartsHenko_VrekPartsHenko_jal), req);
    if (W::mode.get(c, w) == 2) W::modelReload.set(c, w, 1);
    if (sound && item != NONE) W::sound.set(c, w, 256), W::soundDelay.set(c, w, 6);
    ret(c, ACCEPTED);
}

template <const MapStateLayout& L>
constexpr LayoutFunc menu_unit_value_funcs[] = {
    {&L.MNMF_VrekParamDisp, 308, layout_entry<L, MNMF_VrekParamDisp_body>},
    {&L.MNMF_GetKyokaLevel, 72, layout_entry<L, MNMF_GetKyokaLevel_body>},
    {&L.MNMF_GetSobiPos, 52, layout_entry<L, MNMF_GetSobiPos_body>},
    {&L.MNMF_GetSobiItem, 52, layout_entry<L, MNMF_GetSobiItem_body>},
    {&L.MNMF_GetPartsList, 392, layout_entry<L, MNMF_GetPartsList_body>},
    {&L.MNMF_NaizoPartsFitChk, 160, layout_entry<L, MNMF_NaizoPartsFitChk_body>},
    {&L.MNMF_GetCharaSlot, 160, layout_entry<L, MNMF_GetCharaSlot_body>},
    {&L.MNMF_GetKaizoParam, 264, layout_entry<L, MNMF_GetKaizoParam_body>},
    {&L.MNMF_PartsHenkoChk, 736, layout_entry<L, MNMF_PartsHenkoChk_body>},
    {&L.MNMF_PartsHenko, 1204, layout_entry<L, MNMF_PartsHenko_body>},
};
}  // namespace

MAP_STATE_REGISTER(menu_unit_value, "the hangar's unit values and part-change checks", menu_unit_value_funcs);
