// The rows of the town rules for parts changes and the change of rides, and
// the unit-model part steps, one struct per area, and their offsets in the
// town image at delta 0 (an image holding a copy of the code `delta` bytes
// away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Parts change rules.
struct TownPartsRows {
    Off TownNaibu_PartsColorNameChangeChk{"TownNaibu_PartsColorNameChangeChk"};
    Off TownNaibu_GetPartsHenkaryo{"TownNaibu_GetPartsHenkaryo"};
    Off TownNaibu_VrekPartsHenko{"TownNaibu_VrekPartsHenko"};
    Off TownNaibu_GetVrekNowParam{"TownNaibu_GetVrekNowParam"};
    Off TownNaibu_GetParamWithoutSobi{"TownNaibu_GetParamWithoutSobi"};
    Off TownNaibu_GetSlotParts{"TownNaibu_GetSlotParts"};
    Off TownNaibu_GetSlotParts_54{"TownNaibu_GetSlotParts+0x54"};
    Off TownNaibu_GetSlotParts_64{"TownNaibu_GetSlotParts+0x64"};
    Off TownNaibu_GetSlotParts_6c{"TownNaibu_GetSlotParts+0x6c"};
    Off TownNaibu_GetSlotParts_74{"TownNaibu_GetSlotParts+0x74"};
    Off TownNaibu_GetSlotParts_7c{"TownNaibu_GetSlotParts+0x7c"};
    Off TownNaibu_GetSlotParts_84{"TownNaibu_GetSlotParts+0x84"};
    Off TownNaibu_GetSlotParts_cc{"TownNaibu_GetSlotParts+0xcc"};
    Off TownNaibu_GetSlotParts_dc{"TownNaibu_GetSlotParts+0xdc"};
    Off TownNaibu_GetSlotParts_e4{"TownNaibu_GetSlotParts+0xe4"};
    Off TownNaibu_GetSlotParts_ec{"TownNaibu_GetSlotParts+0xec"};
    Off TownNaibu_GetSlotParts_f4{"TownNaibu_GetSlotParts+0xf4"};
    Off TownNaibu_GetSlotParts_fc{"TownNaibu_GetSlotParts+0xfc"};
    Off TownNaibu_GetPartsParamVal{"TownNaibu_GetPartsParamVal"};
    Off TownNaibu_SetVrekParam{"TownNaibu_SetVrekParam"};
    Off TownNaibu_SetSlotParts{"TownNaibu_SetSlotParts"};
    Off TownNaibu_SetSlotParts_5c{"TownNaibu_SetSlotParts+0x5c"};
    Off TownNaibu_SetSlotParts_b0{"TownNaibu_SetSlotParts+0xb0"};
    Off TownNaibu_SetSlotParts_b8{"TownNaibu_SetSlotParts+0xb8"};
    Off TownNaibu_SetSlotParts_c0{"TownNaibu_SetSlotParts+0xc0"};
    Off TownNaibu_SetSlotParts_c8{"TownNaibu_SetSlotParts+0xc8"};
    Off TownNaibu_SetSlotParts_d0{"TownNaibu_SetSlotParts+0xd0"};
    Off TownNaibu_SetSlotParts_118{"TownNaibu_SetSlotParts+0x118"};
    Off TownNaibu_SetSlotParts_170{"TownNaibu_SetSlotParts+0x170"};
    Off TownNaibu_SetSlotParts_178{"TownNaibu_SetSlotParts+0x178"};
    Off TownNaibu_SetSlotParts_180{"TownNaibu_SetSlotParts+0x180"};
    Off TownNaibu_SetSlotParts_188{"TownNaibu_SetSlotParts+0x188"};
    Off TownNaibu_SetSlotParts_190{"TownNaibu_SetSlotParts+0x190"};
    Off TownNaibu_FindSobiEntry{"TownNaibu_FindSobiEntry"};
    Off TownNaibu_CulcPartsHenkoParam{"TownNaibu_CulcPartsHenkoParam"};
};
constexpr void town_parts_offsets(TownPartsRows& r, s32 delta) {
    r.TownNaibu_PartsColorNameChangeChk.off = shifted(0x002C48, delta);
    r.TownNaibu_GetPartsHenkaryo.off = shifted(0x002C90, delta);
    r.TownNaibu_VrekPartsHenko.off = shifted(0x002E20, delta);
    r.TownNaibu_GetVrekNowParam.off = shifted(0x003AB8, delta);
    r.TownNaibu_GetParamWithoutSobi.off = shifted(0x003BE0, delta);
    r.TownNaibu_GetSlotParts.off = shifted(0x003D38, delta);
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
}

// Change of rides.
struct TownRideRows {
    Off TownNaibu_VrekNorikaeKanoChk{"TownNaibu_VrekNorikaeKanoChk"};
    Off TownNaibu_VrekNorikae{"TownNaibu_VrekNorikae"};
};
constexpr void town_ride_offsets(TownRideRows& r, s32 delta) {
    r.TownNaibu_VrekNorikaeKanoChk.off = shifted(0x002F68, delta);
    r.TownNaibu_VrekNorikae.off = shifted(0x002FB0, delta);
}

// Unit-model part attach and removal steps.
struct TownGeometryRows {
    Off MakeVREK_AddPartsGeometry{"MakeVREK_AddPartsGeometry"};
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
    Off MakeVREK_RemovePartsGeometry_74{"MakeVREK_RemovePartsGeometry+0x74"};
    Off MakeVREK_RemovePartsGeometry_130{"MakeVREK_RemovePartsGeometry+0x130"};
    Off MakeVREK_RemovePartsGeometry_194{"MakeVREK_RemovePartsGeometry+0x194"};
    Off MakeVREK_RemovePartsGeometry_1fc{"MakeVREK_RemovePartsGeometry+0x1fc"};
    Off MakeVREK_RemovePartsGeometry_264{"MakeVREK_RemovePartsGeometry+0x264"};
    Off MakeVREK_RemovePartsGeometry_294{"MakeVREK_RemovePartsGeometry+0x294"};
    Off MakeVREK_RemovePartsGeometry_2c4{"MakeVREK_RemovePartsGeometry+0x2c4"};
    Off MakeVREK_RemovePartsGeometry_304{"MakeVREK_RemovePartsGeometry+0x304"};
};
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
}
