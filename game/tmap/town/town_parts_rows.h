// The rows of the town rules for parts changes and the change of rides, and
// the unit-model part steps, one struct per area, and their offsets in the
// town image at delta 0 (an image holding a copy of the code `delta` bytes
// away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Parts change rules.
struct TownPartsRows {
    // A function row has two uses: town_parts_funcs registers a body at it, and bodies pass it to
    // L.at for the address to call or to name themselves as the caller. This check answers 0 when
    // bit 0x4 of the character's pilot flags is set and 1 otherwise.
    Off TownNaibu_PartsColorNameChangeChk{"TownNaibu_PartsColorNameChangeChk"};
    // The preview writes only to the caller's output list. HP follows the unit's ratio while max
    // HP takes the full difference: at 3000 of 4000 HP the ratio is 7500, so a part worth 200 HP
    // more gives 3000 + 200 * 7500 / 10000 = 3150 of 4200.
    Off TownNaibu_GetPartsHenkaryo{"TownNaibu_GetPartsHenkaryo"};
    // The order inside the change matters. The sums and the old part's built-in piece are read
    // while the old part is still in its entry; once SetSlotParts has run, the old item number is
    // gone and neither could be worked out any more.
    Off TownNaibu_VrekPartsHenko{"TownNaibu_VrekPartsHenko"};
    // For a character the ratio is HP * 10000 / max HP, with max HP read back from the list, so
    // the common values have to be written before the ratio. A flag other than 0 or 1 leaves the
    // list as it was.
    Off TownNaibu_GetVrekNowParam{"TownNaibu_GetVrekNowParam"};
    // The preview passes the address of the MELEE value in its own list as the output, so the four
    // results replace melee, shooting, armour and speed there; this needs those four values to
    // stay next to each other in that order. Shooting is copied unchanged, as the three bonuses go
    // to melee, armour and speed. The list of pieces ends after four items or at the first 0xFFFF.
    Off TownNaibu_GetParamWithoutSobi{"TownNaibu_GetParamWithoutSobi"};
    // An unknown kind or flag gives -1. Callers keep the low 16 bits, which makes it 0xFFFF, the
    // same value as an empty entry, so such a slot counts as having no part.
    Off TownNaibu_GetSlotParts{"TownNaibu_GetSlotParts"};
    // The suffix of a label row is its distance in bytes from the start of the function. This is
    // the inner case of the unit record, shared by kinds 0-3, so its body still needs the kind
    // argument to choose entry 6 + kind. The position of a label in GET_CASES is also the template
    // index of its body in town_parts_funcs, so the two lists must be reordered together.
    Off TownNaibu_GetSlotParts_54{"TownNaibu_GetSlotParts+0x54"};
    // From here to +0x84 there is one label per outer entry 1-5, 8 bytes apart. Their entry number
    // comes from GET_CASES and the kind argument is not used to find it.
    Off TownNaibu_GetSlotParts_64{"TownNaibu_GetSlotParts+0x64"};
    Off TownNaibu_GetSlotParts_6c{"TownNaibu_GetSlotParts+0x6c"};
    Off TownNaibu_GetSlotParts_74{"TownNaibu_GetSlotParts+0x74"};
    Off TownNaibu_GetSlotParts_7c{"TownNaibu_GetSlotParts+0x7c"};
    Off TownNaibu_GetSlotParts_84{"TownNaibu_GetSlotParts+0x84"};
    // The stock record's labels repeat the pattern: this one for the inner entries, then +0xdc to
    // +0xfc for the outer entries 1-5.
    Off TownNaibu_GetSlotParts_cc{"TownNaibu_GetSlotParts+0xcc"};
    Off TownNaibu_GetSlotParts_dc{"TownNaibu_GetSlotParts+0xdc"};
    Off TownNaibu_GetSlotParts_e4{"TownNaibu_GetSlotParts+0xe4"};
    Off TownNaibu_GetSlotParts_ec{"TownNaibu_GetSlotParts+0xec"};
    Off TownNaibu_GetSlotParts_f4{"TownNaibu_GetSlotParts+0xf4"};
    Off TownNaibu_GetSlotParts_fc{"TownNaibu_GetSlotParts+0xfc"};
    // Item 0xFFFF gives six zeros, so fitting to an empty slot and removing a part need no case of
    // their own in the sums: replacing a part of armour 30 by none gives 0 - 30 = -30.
    Off TownNaibu_GetPartsParamVal{"TownNaibu_GetPartsParamVal"};
    // For a character this writes two records: the current HP goes to the party member record, the
    // other values to the unit record. The member index is checked before the first write, so a
    // failed look-up changes neither. For a stock record the list's HP and ratio are not stored.
    Off TownNaibu_SetVrekParam{"TownNaibu_SetVrekParam"};
    // Removing an inner part copies upwards from the freed entry, reading each neighbour before it
    // is overwritten. With A, B, C, none in entries 6-9, removing kind 1 starts at entry 7 and
    // leaves A, C, none, none.
    Off TownNaibu_SetSlotParts{"TownNaibu_SetSlotParts"};
    // The setter's inner case. A case body entered here takes the record, item and kind from the
    // arguments, but the record kind comes from SET_CASES, not from the flag argument.
    Off TownNaibu_SetSlotParts_5c{"TownNaibu_SetSlotParts+0x5c"};
    Off TownNaibu_SetSlotParts_b0{"TownNaibu_SetSlotParts+0xb0"};
    Off TownNaibu_SetSlotParts_b8{"TownNaibu_SetSlotParts+0xb8"};
    Off TownNaibu_SetSlotParts_c0{"TownNaibu_SetSlotParts+0xc0"};
    Off TownNaibu_SetSlotParts_c8{"TownNaibu_SetSlotParts+0xc8"};
    Off TownNaibu_SetSlotParts_d0{"TownNaibu_SetSlotParts+0xd0"};
    // The stock record's inner case; it moves parts down in the same way as the one at +0x5c, only
    // on the stock record's entries.
    Off TownNaibu_SetSlotParts_118{"TownNaibu_SetSlotParts+0x118"};
    Off TownNaibu_SetSlotParts_170{"TownNaibu_SetSlotParts+0x170"};
    Off TownNaibu_SetSlotParts_178{"TownNaibu_SetSlotParts+0x178"};
    Off TownNaibu_SetSlotParts_180{"TownNaibu_SetSlotParts+0x180"};
    Off TownNaibu_SetSlotParts_188{"TownNaibu_SetSlotParts+0x188"};
    Off TownNaibu_SetSlotParts_190{"TownNaibu_SetSlotParts+0x190"};
    // Called after the new part is stored, with the piece that belonged to the old part. The index
    // it returns, or -1 for no match, is handed on to ComonNaibu_PutOnNaizoParts.
    Off TownNaibu_FindSobiEntry{"TownNaibu_FindSobiEntry"};
    // Uses the same sums as the preview but leaves the listed pieces' bonuses in and applies no
    // limits, because its result is what SetVrekParam stores as the unit's values.
    Off TownNaibu_CulcPartsHenkoParam{"TownNaibu_CulcPartsHenkoParam"};
    // The slot-kind jump tables, one per function and record kind.
    Off TownNaibu_GetSlotPartsVrekTbl_hi{"TownNaibu_GetSlotPartsVrekTbl lui"};
    // A MIPS lui supplies the upper 16 bits of an address, and the low half in a following addiu
    // or load is signed. The halves therefore cannot simply be put side by side: 0x00128000 is
    // coded as 0x0013 and 0x8000, that is 0x00130000 - 0x8000. Both rows given to L.pair must
    // belong to the same address.
    Off TownNaibu_GetSlotPartsVrekTbl_lo{"TownNaibu_GetSlotPartsVrekTbl low half"};
    // slot_word takes this pair for flag 1 and the unit record's pair for flag 0. The kind is
    // checked to be 0-8 before the table is read.
    Off TownNaibu_GetSlotPartsStockTbl_hi{"TownNaibu_GetSlotPartsStockTbl lui"};
    Off TownNaibu_GetSlotPartsStockTbl_lo{"TownNaibu_GetSlotPartsStockTbl low half"};
    // The setter needs tables of its own because their words are labels inside the setter. A word
    // that matches no label in SET_CASES is not treated as an error: the body jumps to that
    // address instead.
    Off TownNaibu_SetSlotPartsVrekTbl_hi{"TownNaibu_SetSlotPartsVrekTbl lui"};
    Off TownNaibu_SetSlotPartsVrekTbl_lo{"TownNaibu_SetSlotPartsVrekTbl low half"};
    Off TownNaibu_SetSlotPartsStockTbl_hi{"TownNaibu_SetSlotPartsStockTbl lui"};
    Off TownNaibu_SetSlotPartsStockTbl_lo{"TownNaibu_SetSlotPartsStockTbl low half"};
    // The unit-data services.
    Off TownNaibu_GetVrekNowParam_GetPartyMemberIdx_jal{"GetPartyMemberIdx call word in TownNaibu_GetVrekNowParam"};
    // A call row marks one call site, so the same service has a separate row in each function that
    // calls it. Here the result is cut to 16 bits and checked against the member count before it
    // is used as an index.
    Off TownNaibu_SetVrekParam_GetPartyMemberIdx_jal{"GetPartyMemberIdx call word in TownNaibu_SetVrekParam"};
    // Limits the HP value, with 1 as the second argument to choose the wide range 0-9999. The
    // value is cut to a signed 16-bit number before the call.
    Off TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal{"ComonNaibu_MakeParam call word in TownNaibu_GetPartsHenkaryo"};
    Off TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_2{
        "ComonNaibu_MakeParam call word in TownNaibu_GetPartsHenkaryo (max HP)"};
    // One call site serves the five remaining values, charge, melee, shooting, armour and speed,
    // which the preview goes through in a loop with 0 as the second argument for the range 0-999.
    Off TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_3{
        "ComonNaibu_MakeParam call word in TownNaibu_GetPartsHenkaryo (the others)"};
    // Reached only for a character's unit, since a stock record returns once the part is stored.
    // It is called even when the old part had no built-in piece; the entry argument is then -1.
    Off TownNaibu_VrekPartsHenko_ComonNaibu_PutOnNaizoParts_jal{
        "ComonNaibu_PutOnNaizoParts call word in TownNaibu_VrekPartsHenko"};
    // Takes the character's record number; the low 8 bits of its result become the first argument
    // of ComonNaibu_GetVrekTokushu.
    Off TownNaibu_VrekPartsHenko_ComonNaibu_GetTairetsuNo_jal{"ComonNaibu_GetTairetsuNo call word in TownNaibu_VrekPartsHenko"};
    // The last step of a part change, given the address of the unit record's abilities. It comes
    // after the built-in pieces are refitted, so that the abilities are rebuilt from the new
    // equipment.
    Off TownNaibu_VrekPartsHenko_ComonNaibu_GetVrekTokushu_jal{"ComonNaibu_GetVrekTokushu call word in TownNaibu_VrekPartsHenko"};
};
// Being constexpr, this can fill a layout while it is constant-initialised. One delta moves
// functions, labels and instruction words together, so distances within the code stay the same:
// with a delta of 0x100, GetSlotParts would be at 0x3E38 and its label +0x54 at 0x3E8C. A new row
// needs its offset here as well as its declaration above.
constexpr void town_parts_offsets(TownPartsRows& r, s32 delta) {
    r.TownNaibu_PartsColorNameChangeChk.off = shifted(0x002C48, delta);
    r.TownNaibu_GetPartsHenkaryo.off = shifted(0x002C90, delta);
    // The offsets can be checked against the sizes in town_parts_funcs: the preview starts at
    // 0x2C90 and is 400 (0x190) bytes long, which ends exactly here at 0x2E20.
    r.TownNaibu_VrekPartsHenko.off = shifted(0x002E20, delta);
    r.TownNaibu_GetVrekNowParam.off = shifted(0x003AB8, delta);
    r.TownNaibu_GetParamWithoutSobi.off = shifted(0x003BE0, delta);
    // The function before ends at 0x3BE0 + 340 = 0x3D34, 4 bytes short of this start, so an end
    // computed from a size is not always the next function's offset.
    r.TownNaibu_GetSlotParts.off = shifted(0x003D38, delta);
    // A label's offset is the function's plus the suffix: 0x3D38 + 0x54 = 0x3D8C. If a function's
    // offset is corrected, its label rows have to move with it.
    r.TownNaibu_GetSlotParts_54.off = shifted(0x003D8C, delta);
    r.TownNaibu_GetSlotParts_64.off = shifted(0x003D9C, delta);
    r.TownNaibu_GetSlotParts_6c.off = shifted(0x003DA4, delta);
    r.TownNaibu_GetSlotParts_74.off = shifted(0x003DAC, delta);
    r.TownNaibu_GetSlotParts_7c.off = shifted(0x003DB4, delta);
    r.TownNaibu_GetSlotParts_84.off = shifted(0x003DBC, delta);
    r.TownNaibu_GetSlotParts_cc.off = shifted(0x003E04, delta);
    r.TownNaibu_GetSlotParts_dc.off = shifted(0x003E14, delta);
    r.TownNaibu_GetSlotParts_e4.off = shifted(0x003E1C, delta);
    r.TownNaibu_GetSlotParts_ec.off = shifted(0x003E24, delta);
    r.TownNaibu_GetSlotParts_f4.off = shifted(0x003E2C, delta);
    r.TownNaibu_GetSlotParts_fc.off = shifted(0x003E34, delta);
    r.TownNaibu_GetPartsParamVal.off = shifted(0x003E48, delta);
    r.TownNaibu_SetVrekParam.off = shifted(0x003EE8, delta);
    r.TownNaibu_SetSlotParts.off = shifted(0x003FF8, delta);
    r.TownNaibu_SetSlotParts_5c.off = shifted(0x004054, delta);
    r.TownNaibu_SetSlotParts_b0.off = shifted(0x0040A8, delta);
    r.TownNaibu_SetSlotParts_b8.off = shifted(0x0040B0, delta);
    r.TownNaibu_SetSlotParts_c0.off = shifted(0x0040B8, delta);
    r.TownNaibu_SetSlotParts_c8.off = shifted(0x0040C0, delta);
    r.TownNaibu_SetSlotParts_d0.off = shifted(0x0040C8, delta);
    r.TownNaibu_SetSlotParts_118.off = shifted(0x004110, delta);
    r.TownNaibu_SetSlotParts_170.off = shifted(0x004168, delta);
    r.TownNaibu_SetSlotParts_178.off = shifted(0x004170, delta);
    r.TownNaibu_SetSlotParts_180.off = shifted(0x004178, delta);
    r.TownNaibu_SetSlotParts_188.off = shifted(0x004180, delta);
    r.TownNaibu_SetSlotParts_190.off = shifted(0x004188, delta);
    r.TownNaibu_FindSobiEntry.off = shifted(0x004198, delta);
    r.TownNaibu_CulcPartsHenkoParam.off = shifted(0x004240, delta);
    // These offsets point at instruction words inside GetSlotParts, not at the table itself. The
    // two halves are 8 bytes apart, so the offset of the low half cannot be taken as the next word
    // after the lui.
    r.TownNaibu_GetSlotPartsVrekTbl_hi.off = shifted(0x003D70, delta);
    r.TownNaibu_GetSlotPartsVrekTbl_lo.off = shifted(0x003D78, delta);
    r.TownNaibu_GetSlotPartsStockTbl_hi.off = shifted(0x003DE8, delta);
    r.TownNaibu_GetSlotPartsStockTbl_lo.off = shifted(0x003DF0, delta);
    r.TownNaibu_SetSlotPartsVrekTbl_hi.off = shifted(0x004038, delta);
    r.TownNaibu_SetSlotPartsVrekTbl_lo.off = shifted(0x004040, delta);
    r.TownNaibu_SetSlotPartsStockTbl_hi.off = shifted(0x0040F4, delta);
    r.TownNaibu_SetSlotPartsStockTbl_lo.off = shifted(0x0040FC, delta);
    // Lies 0x38 bytes into GetVrekNowParam. A call row must hold the offset of the call
    // instruction itself, not of the function called.
    r.TownNaibu_GetVrekNowParam_GetPartyMemberIdx_jal.off = shifted(0x003AF0, delta);
    r.TownNaibu_SetVrekParam_GetPartyMemberIdx_jal.off = shifted(0x003F28, delta);
    r.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal.off = shifted(0x002DC0, delta);
    r.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_2.off = shifted(0x002DD0, delta);
    r.TownNaibu_GetPartsHenkaryo_ComonNaibu_MakeParam_jal_3.off = shifted(0x002DE8, delta);
    r.TownNaibu_VrekPartsHenko_ComonNaibu_PutOnNaizoParts_jal.off = shifted(0x002F28, delta);
    r.TownNaibu_VrekPartsHenko_ComonNaibu_GetTairetsuNo_jal.off = shifted(0x002F30, delta);
    r.TownNaibu_VrekPartsHenko_ComonNaibu_GetVrekTokushu_jal.off = shifted(0x002F50, delta);
}

// Change of rides.
struct TownRideRows {
    Off TownNaibu_VrekNorikaeKanoChk{"TownNaibu_VrekNorikaeKanoChk"};
    Off TownNaibu_VrekNorikae{"TownNaibu_VrekNorikae"};
    // The grid size of each body, two bytes per part record.
    Off TownNaibu_gridTbl_hi{"TownNaibu_gridTbl lui"};
    // With two bytes per record, the sizes of part record n start at table + 2 * n, so record 10
    // is at byte 20.
    Off TownNaibu_gridTbl_lo{"TownNaibu_gridTbl low half"};
    // The change of rides has four separate call sites of this service, one each for HP, melee,
    // shooting and speed, hence the four rows.
    Off TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal{"ComonNaibu_CulcKaizoParam call word in TownNaibu_VrekNorikae (HP)"};
    Off TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_2{
        "ComonNaibu_CulcKaizoParam call word in TownNaibu_VrekNorikae (melee)"};
    Off TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_3{
        "ComonNaibu_CulcKaizoParam call word in TownNaibu_VrekNorikae (shooting)"};
    Off TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_4{
        "ComonNaibu_CulcKaizoParam call word in TownNaibu_VrekNorikae (speed)"};
    // The same three services that end a part change, at call sites of their own; their offsets
    // lie in the same order: built-in pieces, party slot, special abilities.
    Off TownNaibu_VrekNorikae_ComonNaibu_PutOnNaizoParts_jal{"ComonNaibu_PutOnNaizoParts call word in TownNaibu_VrekNorikae"};
    Off TownNaibu_VrekNorikae_ComonNaibu_GetTairetsuNo_jal{"ComonNaibu_GetTairetsuNo call word in TownNaibu_VrekNorikae"};
    Off TownNaibu_VrekNorikae_ComonNaibu_GetVrekTokushu_jal{"ComonNaibu_GetVrekTokushu call word in TownNaibu_VrekNorikae"};
};
// Takes the same kind of delta as town_parts_offsets; the ride code directly follows
// VrekPartsHenko, whose 328 bytes end at 0x2F68.
constexpr void town_ride_offsets(TownRideRows& r, s32 delta) {
    r.TownNaibu_VrekNorikaeKanoChk.off = shifted(0x002F68, delta);
    r.TownNaibu_VrekNorikae.off = shifted(0x002FB0, delta);
    // Here the two halves are 12 bytes apart, unlike the 8 of the slot-kind tables, so each row's
    // offset is given on its own.
    r.TownNaibu_gridTbl_hi.off = shifted(0x00388C, delta);
    r.TownNaibu_gridTbl_lo.off = shifted(0x003898, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal.off = shifted(0x0036EC, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_2.off = shifted(0x003718, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_3.off = shifted(0x00372C, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_CulcKaizoParam_jal_4.off = shifted(0x003764, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_PutOnNaizoParts_jal.off = shifted(0x003A2C, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_GetTairetsuNo_jal.off = shifted(0x003A34, delta);
    r.TownNaibu_VrekNorikae_ComonNaibu_GetVrekTokushu_jal.off = shifted(0x003A40, delta);
}

// Unit-model part attach and removal steps.
struct TownGeometryRows {
    Off MakeVREK_AddPartsGeometry{"MakeVREK_AddPartsGeometry"};
    // The case labels can be matched to their tables through the offsets: this one is also the
    // offset of the first bodyFlags lui, +0xfc that of flags39, +0x164 of flags127, +0x1d4 of
    // flags78, +0x244 of flags221 and +0x278 of flags174. The code order thus differs from the
    // item order, with 127 before 78 and 221 before 174.
    Off MakeVREK_AddPartsGeometry_64{"MakeVREK_AddPartsGeometry+0x64"};
    Off MakeVREK_AddPartsGeometry_fc{"MakeVREK_AddPartsGeometry+0xfc"};
    Off MakeVREK_AddPartsGeometry_164{"MakeVREK_AddPartsGeometry+0x164"};
    Off MakeVREK_AddPartsGeometry_1d4{"MakeVREK_AddPartsGeometry+0x1d4"};
    Off MakeVREK_AddPartsGeometry_244{"MakeVREK_AddPartsGeometry+0x244"};
    Off MakeVREK_AddPartsGeometry_278{"MakeVREK_AddPartsGeometry+0x278"};
    Off MakeVREK_AddPartsGeometry_2ac{"MakeVREK_AddPartsGeometry+0x2ac"};
    Off MakeVREK_AddPartsGeometry_328{"MakeVREK_AddPartsGeometry+0x328"};
    Off MakeVREK_AddPartsGeometry_33c{"MakeVREK_AddPartsGeometry+0x33c"};
    Off MakeVREK_AddPartsGeometry_364{"MakeVREK_AddPartsGeometry+0x364"};
    Off MakeVREK_AddPartsGeometry_4c8{"MakeVREK_AddPartsGeometry+0x4c8"};
    Off MakeVREK_RemovePartsGeometry{"MakeVREK_RemovePartsGeometry"};
    // The removal cases follow the same order as the attach cases: +0x74 starts with the bodyFlags
    // lui, +0x130 with flags39, +0x194 with flags127, +0x1fc with flags78, +0x264 with flags221,
    // +0x294 with flags174 and +0x304 with innerNodes.
    Off MakeVREK_RemovePartsGeometry_74{"MakeVREK_RemovePartsGeometry+0x74"};
    Off MakeVREK_RemovePartsGeometry_130{"MakeVREK_RemovePartsGeometry+0x130"};
    Off MakeVREK_RemovePartsGeometry_194{"MakeVREK_RemovePartsGeometry+0x194"};
    Off MakeVREK_RemovePartsGeometry_1fc{"MakeVREK_RemovePartsGeometry+0x1fc"};
    Off MakeVREK_RemovePartsGeometry_264{"MakeVREK_RemovePartsGeometry+0x264"};
    Off MakeVREK_RemovePartsGeometry_294{"MakeVREK_RemovePartsGeometry+0x294"};
    Off MakeVREK_RemovePartsGeometry_2c4{"MakeVREK_RemovePartsGeometry+0x2c4"};
    Off MakeVREK_RemovePartsGeometry_304{"MakeVREK_RemovePartsGeometry+0x304"};
    // The slot jump tables, the equipment-position table and the node and
    // flag tables by item.
    Off MakeVREK_addJumpTbl_hi{"MakeVREK_addJumpTbl lui"};
    // Attach and removal each have a jump table of their own, because the labels they lead to are
    // in different functions.
    Off MakeVREK_addJumpTbl_lo{"MakeVREK_addJumpTbl low half"};
    Off MakeVREK_removeJumpTbl_hi{"MakeVREK_removeJumpTbl lui"};
    Off MakeVREK_removeJumpTbl_lo{"MakeVREK_removeJumpTbl low half"};
    Off MakeVREK_equipJumpTbl_hi{"MakeVREK_equipJumpTbl lui"};
    Off MakeVREK_equipJumpTbl_lo{"MakeVREK_equipJumpTbl low half"};
    Off MakeVREK_bodyFlags_add_hi{"MakeVREK_bodyFlags lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_bodyFlags_add_lo{"MakeVREK_bodyFlags low half in MakeVREK_AddPartsGeometry"};
    // A second low half in the attach code without a lui row beside it, whereas the inner node-4
    // check has both halves as rows of its own.
    Off MakeVREK_bodyFlags_add_node4_lo{"MakeVREK_bodyFlags low half in MakeVREK_AddPartsGeometry node-4 check"};
    Off MakeVREK_bodyFlags_add_inner4_hi{"MakeVREK_bodyFlags lui in MakeVREK_AddPartsGeometry inner node-4 check"};
    // The same table is addressed at several places in the code, and each place has its own rows.
    // If the table moves, the rows for attach, removal and both inner checks are all concerned.
    Off MakeVREK_bodyFlags_add_inner4_lo{"MakeVREK_bodyFlags low half in MakeVREK_AddPartsGeometry inner node-4 check"};
    Off MakeVREK_bodyFlags_remove_hi{"MakeVREK_bodyFlags lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_bodyFlags_remove_lo{"MakeVREK_bodyFlags low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_bodyFlags_remove_inner4_hi{"MakeVREK_bodyFlags lui in MakeVREK_RemovePartsGeometry inner node-4 check"};
    Off MakeVREK_bodyFlags_remove_inner4_lo{"MakeVREK_bodyFlags low half in MakeVREK_RemovePartsGeometry inner node-4 check"};
    Off MakeVREK_bodyNodes_add_hi{"MakeVREK_bodyNodes lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_bodyNodes_add_lo{"MakeVREK_bodyNodes low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_bodyNodes_remove_hi{"MakeVREK_bodyNodes lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_bodyNodes_remove_lo{"MakeVREK_bodyNodes low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_bodyChildren_hi{"MakeVREK_bodyChildren lui"};
    Off MakeVREK_bodyChildren_lo{"MakeVREK_bodyChildren low half"};
    Off MakeVREK_flags39_add_hi{"MakeVREK_flags39 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags39_add_lo{"MakeVREK_flags39 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags39_remove_hi{"MakeVREK_flags39 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags39_remove_lo{"MakeVREK_flags39 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_nodes39_add_hi{"MakeVREK_nodes39 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_nodes39_add_lo{"MakeVREK_nodes39 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_nodes39_remove_hi{"MakeVREK_nodes39 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_nodes39_remove_lo{"MakeVREK_nodes39 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags127_add_hi{"MakeVREK_flags127 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags127_add_lo{"MakeVREK_flags127 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags127_remove_hi{"MakeVREK_flags127 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags127_remove_lo{"MakeVREK_flags127 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_nodes127_add_hi{"MakeVREK_nodes127 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_nodes127_add_lo{"MakeVREK_nodes127 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_nodes127_remove_hi{"MakeVREK_nodes127 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_nodes127_remove_lo{"MakeVREK_nodes127 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags78_add_hi{"MakeVREK_flags78 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags78_add_lo{"MakeVREK_flags78 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags78_remove_hi{"MakeVREK_flags78 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags78_remove_lo{"MakeVREK_flags78 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_nodes78_add_hi{"MakeVREK_nodes78 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_nodes78_add_lo{"MakeVREK_nodes78 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_nodes78_remove_hi{"MakeVREK_nodes78 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_nodes78_remove_lo{"MakeVREK_nodes78 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags221_add_hi{"MakeVREK_flags221 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags221_add_lo{"MakeVREK_flags221 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags221_remove_hi{"MakeVREK_flags221 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags221_remove_lo{"MakeVREK_flags221 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags174_add_hi{"MakeVREK_flags174 lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags174_add_lo{"MakeVREK_flags174 low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_flags174_remove_hi{"MakeVREK_flags174 lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_flags174_remove_lo{"MakeVREK_flags174 low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_equipNodes_add_low_hi{"MakeVREK_equipNodes lui in MakeVREK_AddPartsGeometry low items"};
    // The attach code has two lui rows for this table, one for the low items and this one, but a
    // single low-half row.
    Off MakeVREK_equipNodes_add_hi{"MakeVREK_equipNodes lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_equipNodes_add_lo{"MakeVREK_equipNodes low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_equipNodes_remove_hi{"MakeVREK_equipNodes lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_equipNodes_remove_lo{"MakeVREK_equipNodes low half in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_innerNodes_add_hi{"MakeVREK_innerNodes lui in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_innerNodes_add_lo{"MakeVREK_innerNodes low half in MakeVREK_AddPartsGeometry"};
    Off MakeVREK_innerNodes_remove_hi{"MakeVREK_innerNodes lui in MakeVREK_RemovePartsGeometry"};
    Off MakeVREK_innerNodes_remove_lo{"MakeVREK_innerNodes low half in MakeVREK_RemovePartsGeometry"};
    // The number of rows of the tables indexed by item (the item ranges of
    // the builder's slots: bodies 0-38, then from 39, 78, 127, 174, 221, 351
    // and the equipment pieces from 412 on, whose table the second path
    // indexes up to the last item plus 5).
    Off MakeVREK_bodyRows{"MakeVREK_bodyFlags rows"};
    // The row counts follow from the item ranges: items 39-77 make 39 rows, 78-126 make 49,
    // 127-173 and 174-220 make 47 each, and 221-350 make 130. An item's row is its number less the
    // start of its range, so item 80 is row 2 of the table that starts at 78.
    Off MakeVREK_flags39Rows{"MakeVREK_flags39 rows"};
    Off MakeVREK_flags78Rows{"MakeVREK_flags78 rows"};
    Off MakeVREK_flags127Rows{"MakeVREK_flags127 rows"};
    Off MakeVREK_flags174Rows{"MakeVREK_flags174 rows"};
    Off MakeVREK_flags221Rows{"MakeVREK_flags221 rows"};
    // Items 351-411, which gives 61 rows.
    Off MakeVREK_innerRows{"MakeVREK_innerNodes rows"};
    Off MakeVREK_equipRows{"MakeVREK_equipNodes rows"};
};
// Both model functions and the words inside them move by one delta, as in the other areas; the row
// counts at the end do not.
constexpr void town_geometry_offsets(TownGeometryRows& r, s32 delta) {
    r.MakeVREK_AddPartsGeometry.off = shifted(0x05C648, delta);
    r.MakeVREK_AddPartsGeometry_64.off = shifted(0x05C6AC, delta);
    r.MakeVREK_AddPartsGeometry_fc.off = shifted(0x05C744, delta);
    r.MakeVREK_AddPartsGeometry_164.off = shifted(0x05C7AC, delta);
    r.MakeVREK_AddPartsGeometry_1d4.off = shifted(0x05C81C, delta);
    r.MakeVREK_AddPartsGeometry_244.off = shifted(0x05C88C, delta);
    r.MakeVREK_AddPartsGeometry_278.off = shifted(0x05C8C0, delta);
    r.MakeVREK_AddPartsGeometry_2ac.off = shifted(0x05C8F4, delta);
    r.MakeVREK_AddPartsGeometry_328.off = shifted(0x05C970, delta);
    r.MakeVREK_AddPartsGeometry_33c.off = shifted(0x05C984, delta);
    r.MakeVREK_AddPartsGeometry_364.off = shifted(0x05C9AC, delta);
    r.MakeVREK_AddPartsGeometry_4c8.off = shifted(0x05CB10, delta);
    r.MakeVREK_RemovePartsGeometry.off = shifted(0x05CB48, delta);
    r.MakeVREK_RemovePartsGeometry_74.off = shifted(0x05CBBC, delta);
    r.MakeVREK_RemovePartsGeometry_130.off = shifted(0x05CC78, delta);
    r.MakeVREK_RemovePartsGeometry_194.off = shifted(0x05CCDC, delta);
    r.MakeVREK_RemovePartsGeometry_1fc.off = shifted(0x05CD44, delta);
    r.MakeVREK_RemovePartsGeometry_264.off = shifted(0x05CDAC, delta);
    r.MakeVREK_RemovePartsGeometry_294.off = shifted(0x05CDDC, delta);
    r.MakeVREK_RemovePartsGeometry_2c4.off = shifted(0x05CE0C, delta);
    r.MakeVREK_RemovePartsGeometry_304.off = shifted(0x05CE4C, delta);
    // The lui is 0x48 bytes into the attach function and its low half 8 bytes later, both before
    // the first case label at +0x64.
    r.MakeVREK_addJumpTbl_hi.off = shifted(0x05C690, delta);
    r.MakeVREK_addJumpTbl_lo.off = shifted(0x05C698, delta);
    r.MakeVREK_removeJumpTbl_hi.off = shifted(0x05CBA0, delta);
    r.MakeVREK_removeJumpTbl_lo.off = shifted(0x05CBA8, delta);
    r.MakeVREK_equipJumpTbl_hi.off = shifted(0x05C954, delta);
    r.MakeVREK_equipJumpTbl_lo.off = shifted(0x05C95C, delta);
    // The same offset as the label +0x64 above: one word is both a place to enter the code and a
    // source of the table's address, so the two rows must be kept equal.
    r.MakeVREK_bodyFlags_add_hi.off = shifted(0x05C6AC, delta);
    r.MakeVREK_bodyFlags_add_lo.off = shifted(0x05C6B8, delta);
    r.MakeVREK_bodyFlags_add_node4_lo.off = shifted(0x05C718, delta);
    r.MakeVREK_bodyFlags_add_inner4_hi.off = shifted(0x05CA80, delta);
    r.MakeVREK_bodyFlags_add_inner4_lo.off = shifted(0x05CA8C, delta);
    r.MakeVREK_bodyFlags_remove_hi.off = shifted(0x05CBBC, delta);
    r.MakeVREK_bodyFlags_remove_lo.off = shifted(0x05CBC4, delta);
    r.MakeVREK_bodyFlags_remove_inner4_hi.off = shifted(0x05CE84, delta);
    r.MakeVREK_bodyFlags_remove_inner4_lo.off = shifted(0x05CE90, delta);
    r.MakeVREK_bodyNodes_add_hi.off = shifted(0x05C6B4, delta);
    r.MakeVREK_bodyNodes_add_lo.off = shifted(0x05C6BC, delta);
    r.MakeVREK_bodyNodes_remove_hi.off = shifted(0x05CBCC, delta);
    r.MakeVREK_bodyNodes_remove_lo.off = shifted(0x05CBD4, delta);
    r.MakeVREK_bodyChildren_hi.off = shifted(0x05CC1C, delta);
    r.MakeVREK_bodyChildren_lo.off = shifted(0x05CC24, delta);
    r.MakeVREK_flags39_add_hi.off = shifted(0x05C744, delta);
    r.MakeVREK_flags39_add_lo.off = shifted(0x05C74C, delta);
    r.MakeVREK_flags39_remove_hi.off = shifted(0x05CC78, delta);
    r.MakeVREK_flags39_remove_lo.off = shifted(0x05CC80, delta);
    r.MakeVREK_nodes39_add_hi.off = shifted(0x05C754, delta);
    r.MakeVREK_nodes39_add_lo.off = shifted(0x05C75C, delta);
    r.MakeVREK_nodes39_remove_hi.off = shifted(0x05CC88, delta);
    r.MakeVREK_nodes39_remove_lo.off = shifted(0x05CC90, delta);
    r.MakeVREK_flags127_add_hi.off = shifted(0x05C7AC, delta);
    r.MakeVREK_flags127_add_lo.off = shifted(0x05C7B4, delta);
    r.MakeVREK_flags127_remove_hi.off = shifted(0x05CCDC, delta);
    r.MakeVREK_flags127_remove_lo.off = shifted(0x05CCE4, delta);
    r.MakeVREK_nodes127_add_hi.off = shifted(0x05C7BC, delta);
    r.MakeVREK_nodes127_add_lo.off = shifted(0x05C7C4, delta);
    r.MakeVREK_nodes127_remove_hi.off = shifted(0x05CCEC, delta);
    r.MakeVREK_nodes127_remove_lo.off = shifted(0x05CCF8, delta);
    r.MakeVREK_flags78_add_hi.off = shifted(0x05C81C, delta);
    r.MakeVREK_flags78_add_lo.off = shifted(0x05C824, delta);
    r.MakeVREK_flags78_remove_hi.off = shifted(0x05CD44, delta);
    r.MakeVREK_flags78_remove_lo.off = shifted(0x05CD4C, delta);
    r.MakeVREK_nodes78_add_hi.off = shifted(0x05C82C, delta);
    r.MakeVREK_nodes78_add_lo.off = shifted(0x05C834, delta);
    r.MakeVREK_nodes78_remove_hi.off = shifted(0x05CD54, delta);
    r.MakeVREK_nodes78_remove_lo.off = shifted(0x05CD60, delta);
    r.MakeVREK_flags221_add_hi.off = shifted(0x05C88C, delta);
    r.MakeVREK_flags221_add_lo.off = shifted(0x05C894, delta);
    r.MakeVREK_flags221_remove_hi.off = shifted(0x05CDAC, delta);
    r.MakeVREK_flags221_remove_lo.off = shifted(0x05CDB0, delta);
    r.MakeVREK_flags174_add_hi.off = shifted(0x05C8C0, delta);
    r.MakeVREK_flags174_add_lo.off = shifted(0x05C8C8, delta);
    r.MakeVREK_flags174_remove_hi.off = shifted(0x05CDDC, delta);
    r.MakeVREK_flags174_remove_lo.off = shifted(0x05CDE0, delta);
    r.MakeVREK_equipNodes_add_low_hi.off = shifted(0x05C978, delta);
    r.MakeVREK_equipNodes_add_hi.off = shifted(0x05C984, delta);
    r.MakeVREK_equipNodes_add_lo.off = shifted(0x05C98C, delta);
    r.MakeVREK_equipNodes_remove_hi.off = shifted(0x05CE28, delta);
    r.MakeVREK_equipNodes_remove_lo.off = shifted(0x05CE30, delta);
    r.MakeVREK_innerNodes_add_hi.off = shifted(0x05CA38, delta);
    r.MakeVREK_innerNodes_add_lo.off = shifted(0x05CA40, delta);
    r.MakeVREK_innerNodes_remove_hi.off = shifted(0x05CE4C, delta);
    r.MakeVREK_innerNodes_remove_lo.off = shifted(0x05CE54, delta);
    // The rows from here on hold counts in the off field, not places in the image. They are
    // therefore set without shifted, as a delta would change the number of rows.
    r.MakeVREK_bodyRows.off = 39;
    r.MakeVREK_flags39Rows.off = 39;
    r.MakeVREK_flags78Rows.off = 49;
    r.MakeVREK_flags127Rows.off = 47;
    r.MakeVREK_flags174Rows.off = 47;
    r.MakeVREK_flags221Rows.off = 130;
    r.MakeVREK_innerRows.off = 61;
    // Rows 0-987 stand for items 412-1399. Since the index runs up to 5 past the last item, that
    // item is 1394, and 1394 - 412 + 1 + 5 gives the 988.
    r.MakeVREK_equipRows.off = 988;
}
