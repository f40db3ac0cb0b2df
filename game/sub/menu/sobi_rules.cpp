// The equipment change rules: whether a member's equipment may be changed,
// the preview of a change, and putting a piece into an equipment entry or
// taking its values away again. An equipment piece changes melee, armour
// and speed only.
#include "game/sub/menu/menu_funcs.h"
#include "game/sub/menu/sobi_records.h"

namespace {

constexpr u16 PILOT_SOBI_LOCKED = 0x0002;
constexpr u16 NO_PIECE = 0xFFFF;
constexpr u32 MELEE = 0, ARMOUR = 1, SPEED = 2;  // GlbEquipRec paramChange

// The three values a piece adds: melee, armour, speed. A missing piece
// (0xFFFF, which no master record stands behind) adds nothing.
struct PieceValues {
    s32 v[3] = {0, 0, 0};
};
PieceValues piece_values(EeCtx* c, u16 item) {
    PieceValues p;
    if (item >= GlbItemRec::COUNT) return p;
    u32 rec = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item)));
    for (u32 i = 0; i < 3; i++) p.v[i] = GlbEquipRec::paramChange.get(c, rec, i);
    return p;
}

u32 entry_addr(u32 vrek, u32 e) { return GlbEquipEntry::at(vrek + GlbVrekRec::equip, e); }
u32 grid_addr(u32 vrek, u32 e) { return vrek + GlbVrekRec::equipGrid + 4 * e; }

// A 16-bit addition to a Vrek value, unclamped.
void add16(EeCtx* c, const Field<s16>& f, u32 vrek, s32 d) {
    f.set(c, vrek, (s16)(u16)((u32)(u16)f.get(c, vrek) + (u32)d));
}
void add_piece(EeCtx* c, u32 vrek, const PieceValues& p, s32 sign) {
    add16(c, GlbVrekRec::melee, vrek, sign * p.v[MELEE]);
    add16(c, GlbVrekRec::armour, vrek, sign * p.v[ARMOUR]);
    add16(c, GlbVrekRec::speed, vrek, sign * p.v[SPEED]);
}

// After a change of a Vrek's pieces: the built-in pieces of its parts
// (no entry named as just set), then its special-ability word.
void refresh(EeCtx* c, u32 self, const SubMenuLayout& L, u32 slot, const SubSlotRecs& r) {
    sub_call(c, self, L, L.ComonNaibu_PutOnNaizoParts, (u32)r.chara, -1);
    sub_call(c, self, L, L.ComonNaibu_GetVrekTokushu, slot, GlbVrekRec::abilities.at(r.vrek));
}

}  // namespace

// (slot): 1 when the equipment of the slot's pilot may be changed, 0 when
// the pilot's flags lock it (or no member stands there).
void SubWinNaibu_SobiHenkoKanoChk_body(EeCtx* c, const SubMenuLayout&) {
    SubSlotRecs r = sub_slot_recs(c, arg<u8>(c, 0));
    if (!r.ok) return ret(c, 0);
    ret(c, (GlbPilotRec::flags.get(c, r.pilot) & PILOT_SOBI_LOCKED) ? 0 : 1);
}

// (placement, s32[4] out): melee, shooting, armour and speed of the slot's
// Vrek as they would be with the placement's piece in place of the entry's,
// each held within 0..999. No game data changes.
void SubWinNaibu_GetSobiHenkaryo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_GetSobiHenkaryo);
    u32 place = arg<u32>(c, 0), out = arg<u32>(c, 1);
    u8 slot = SobiPlaceRec::slot.get(c, place), e = SobiPlaceRec::entry.get(c, place);
    u16 item = SobiPlaceRec::item.get(c, place);
    SubSlotRecs r = sub_slot_recs(c, slot);
    if (!r.ok) {
        for (u32 i = 0; i < 4; i++) st<s32>(c, out + 4 * i, 0);
        return;
    }
    // An entry past the six holds no piece.
    PieceValues old = piece_values(c, e < GlbEquipEntry::COUNT ? GlbEquipEntry::item.get(c, entry_addr(r.vrek, e)) : NO_PIECE);
    PieceValues now = piece_values(c, item);
    auto changed = [&](const Field<s16>& f, u32 k) {
        return (s32)f.get(c, r.vrek) + now.v[k] - old.v[k];
    };
    s32 sums[4] = {changed(GlbVrekRec::melee, MELEE), (s32)GlbVrekRec::shooting.get(c, r.vrek),
                   changed(GlbVrekRec::armour, ARMOUR), changed(GlbVrekRec::speed, SPEED)};
    for (u32 i = 0; i < 4; i++)
        st<s32>(c, out + 4 * i, sub_call(c, self, L, L.ComonNaibu_MakeParam, (s32)(s16)sums[i], 0));
}

// (placement): the piece's grid column and row into the entry; unless the
// placement keeps the entry's piece (item 0xFFFF), its position word and
// item too, with its values added (a piece the entry held before keeps
// its values: the caller has taken them away), and the Vrek's built-in
// pieces and abilities refreshed.
void SubWinNaibu_SetVrekSobi_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_SetVrekSobi);
    u32 place = arg<u32>(c, 0);
    u8 slot = SobiPlaceRec::slot.get(c, place), e = SobiPlaceRec::entry.get(c, place);
    u8 col = SobiPlaceRec::col.get(c, place), row = SobiPlaceRec::row.get(c, place);
    u16 item = SobiPlaceRec::item.get(c, place), pos = SobiPlaceRec::pos.get(c, place);
    SubSlotRecs r = sub_slot_recs(c, slot);
    // Only one of the six entries of a member's Vrek is written.
    if (!r.ok || e >= GlbEquipEntry::COUNT) {
        rt_log("sub", "SubWinNaibu_SetVrekSobi: slot %u entry %u names no equipment entry: nothing written", slot, e);
        return;
    }
    st<u16>(c, grid_addr(r.vrek, e), col);
    st<u16>(c, grid_addr(r.vrek, e) + 2, row);
    if (item == NO_PIECE) return;
    u32 entry = entry_addr(r.vrek, e);
    GlbEquipEntry::pos.set(c, entry, pos);
    GlbEquipEntry::item.set(c, entry, item);
    add_piece(c, r.vrek, piece_values(c, item), 1);
    refresh(c, self, L, slot, r);
}

// (slot, entry): takes the values of the entry's piece off the Vrek and
// refreshes its built-in pieces and abilities. The entry's words stay:
// the caller empties it. An empty entry takes nothing off.
void SubWinNaibu_DelVrekSobi_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SubWinNaibu_DelVrekSobi);
    u8 slot = arg<u8>(c, 0);
    s8 e = arg<s8>(c, 1);
    SubSlotRecs r = sub_slot_recs(c, slot);
    if (!r.ok || e < 0 || (u32)e >= GlbEquipEntry::COUNT) {
        rt_log("sub", "SubWinNaibu_DelVrekSobi: slot %u entry %d names no equipment entry: nothing changed", slot, e);
        return;
    }
    add_piece(c, r.vrek, piece_values(c, GlbEquipEntry::item.get(c, entry_addr(r.vrek, (u32)e))), -1);
    refresh(c, self, L, slot, r);
}

SUBMENU_REGISTER(sobi_rules, "the equipment change rules", sobi_rules_funcs);
