// The rows of the hangar's parts, colour, change-of-rides and name states
// and the automatic parts set-up, one struct per area, and their offsets in
// the field-map image at delta 0 (the town and third map images hold the
// same code `delta` bytes away, as dll_offsets.h enters it).
#pragma once
#include "game/guest.h"

// Parts change states.
struct MenuPartsRows {
    Off MNMF_PartsChangeState{"MNMF_PartsChangeState"};
    Off MNMF_PartsChangeState_40{"MNMF_PartsChangeState+0x40"};
    Off MNMF_PartsChangeState_118{"MNMF_PartsChangeState+0x118"};
    Off MNMF_PartsChangeState_14c{"MNMF_PartsChangeState+0x14c"};
    Off MNMF_PartsChangeState_1b4{"MNMF_PartsChangeState+0x1b4"};
    Off MNMF_PartsChangeState_268{"MNMF_PartsChangeState+0x268"};
    Off MNMF_PartsChangeState_284{"MNMF_PartsChangeState+0x284"};
    Off MNMF_PartsChangeState_3c0{"MNMF_PartsChangeState+0x3c0"};
    Off MNMF_PartsChangeState_50c{"MNMF_PartsChangeState+0x50c"};
    Off MNMF_PartsChangeState_59c{"MNMF_PartsChangeState+0x59c"};
    Off MNMF_PartsChangeState_5d0{"MNMF_PartsChangeState+0x5d0"};
    Off MNMF_PartsChangeState_608{"MNMF_PartsChangeState+0x608"};
    Off MNMF_PartsChangeState_694{"MNMF_PartsChangeState+0x694"};
    Off MNMF_PartsChangeState_6b4{"MNMF_PartsChangeState+0x6b4"};
    Off MNMF_VrekListPoll{"MNMF_VrekListPoll"};
    Off MNMF_PartsListPoll{"MNMF_PartsListPoll"};
};
constexpr void menu_parts_offsets(MenuPartsRows& r, s32 delta) {
    r.MNMF_PartsChangeState.off = shifted(0x04AE70, delta);
    r.MNMF_PartsChangeState_40.off = shifted(0x04AEB0, delta);
    r.MNMF_PartsChangeState_118.off = shifted(0x04AF88, delta);
    r.MNMF_PartsChangeState_14c.off = shifted(0x04AFBC, delta);
    r.MNMF_PartsChangeState_1b4.off = shifted(0x04B024, delta);
    r.MNMF_PartsChangeState_268.off = shifted(0x04B0D8, delta);
    r.MNMF_PartsChangeState_284.off = shifted(0x04B0F4, delta);
    r.MNMF_PartsChangeState_3c0.off = shifted(0x04B230, delta);
    r.MNMF_PartsChangeState_50c.off = shifted(0x04B37C, delta);
    r.MNMF_PartsChangeState_59c.off = shifted(0x04B40C, delta);
    r.MNMF_PartsChangeState_5d0.off = shifted(0x04B440, delta);
    r.MNMF_PartsChangeState_608.off = shifted(0x04B478, delta);
    r.MNMF_PartsChangeState_694.off = shifted(0x04B504, delta);
    r.MNMF_PartsChangeState_6b4.off = shifted(0x04B524, delta);
    r.MNMF_VrekListPoll.off = shifted(0x04E7E0, delta);
    r.MNMF_PartsListPoll.off = shifted(0x04EC28, delta);
}

// Colour change states.
struct MenuColorRows {
    Off MNMF_ColorChangeState{"MNMF_ColorChangeState"};
    Off MNMF_ColorChangeState_40{"MNMF_ColorChangeState+0x40"};
    Off MNMF_ColorChangeState_118{"MNMF_ColorChangeState+0x118"};
    Off MNMF_ColorChangeState_14c{"MNMF_ColorChangeState+0x14c"};
    Off MNMF_ColorChangeState_1b4{"MNMF_ColorChangeState+0x1b4"};
    Off MNMF_ColorChangeState_21c{"MNMF_ColorChangeState+0x21c"};
    Off MNMF_ColorChangeState_23c{"MNMF_ColorChangeState+0x23c"};
    Off MNMF_ColorChangeState_2f8{"MNMF_ColorChangeState+0x2f8"};
    Off MNMF_ColorChangeState_394{"MNMF_ColorChangeState+0x394"};
    Off MNMF_ColorChangeState_3c0{"MNMF_ColorChangeState+0x3c0"};
    Off MNMF_ColorChangeState_43c{"MNMF_ColorChangeState+0x43c"};
    Off MNMF_ColorWindowPoll{"MNMF_ColorWindowPoll"};
    Off MNMF_ColorListPoll{"MNMF_ColorListPoll"};
    Off MNMF_SetUnitColor{"MNMF_SetUnitColor"};
    Off MNMF_HasSobiPieceAt{"MNMF_HasSobiPieceAt"};
    Off MNMF_HasPartsKindGroup{"MNMF_HasPartsKindGroup"};
};
constexpr void menu_color_offsets(MenuColorRows& r, s32 delta) {
    r.MNMF_ColorChangeState.off = shifted(0x04B5A8, delta);
    r.MNMF_ColorChangeState_40.off = shifted(0x04B5E8, delta);
    r.MNMF_ColorChangeState_118.off = shifted(0x04B6C0, delta);
    r.MNMF_ColorChangeState_14c.off = shifted(0x04B6F4, delta);
    r.MNMF_ColorChangeState_1b4.off = shifted(0x04B75C, delta);
    r.MNMF_ColorChangeState_21c.off = shifted(0x04B7C4, delta);
    r.MNMF_ColorChangeState_23c.off = shifted(0x04B7E4, delta);
    r.MNMF_ColorChangeState_2f8.off = shifted(0x04B8A0, delta);
    r.MNMF_ColorChangeState_394.off = shifted(0x04B93C, delta);
    r.MNMF_ColorChangeState_3c0.off = shifted(0x04B968, delta);
    r.MNMF_ColorChangeState_43c.off = shifted(0x04B9E4, delta);
    r.MNMF_ColorWindowPoll.off = shifted(0x04ECA8, delta);
    r.MNMF_ColorListPoll.off = shifted(0x04ED70, delta);
    r.MNMF_SetUnitColor.off = shifted(0x050908, delta);
    r.MNMF_HasSobiPieceAt.off = shifted(0x050C28, delta);
    r.MNMF_HasPartsKindGroup.off = shifted(0x050CC8, delta);
}

// Change-of-rides states.
struct MenuRideRows {
    Off MNMF_RideChangeState{"MNMF_RideChangeState"};
    Off MNMF_RideChangeState_3c{"MNMF_RideChangeState+0x3c"};
    Off MNMF_RideChangeState_144{"MNMF_RideChangeState+0x144"};
    Off MNMF_RideChangeState_180{"MNMF_RideChangeState+0x180"};
    Off MNMF_RideChangeState_20c{"MNMF_RideChangeState+0x20c"};
    Off MNMF_RideChangeState_414{"MNMF_RideChangeState+0x414"};
    Off MNMF_RideChangeState_450{"MNMF_RideChangeState+0x450"};
    Off MNMF_RideChangeState_4ac{"MNMF_RideChangeState+0x4ac"};
    Off MNMF_RideChangeState_4f8{"MNMF_RideChangeState+0x4f8"};
    Off MNMF_HasBaseParts{"MNMF_HasBaseParts"};
    Off MNMF_DoRideChange{"MNMF_DoRideChange"};
    Off MNMF_HasSobiPiece{"MNMF_HasSobiPiece"};
};
constexpr void menu_ride_offsets(MenuRideRows& r, s32 delta) {
    r.MNMF_RideChangeState.off = shifted(0x04BC90, delta);
    r.MNMF_RideChangeState_3c.off = shifted(0x04BCCC, delta);
    r.MNMF_RideChangeState_144.off = shifted(0x04BDD4, delta);
    r.MNMF_RideChangeState_180.off = shifted(0x04BE10, delta);
    r.MNMF_RideChangeState_20c.off = shifted(0x04BE9C, delta);
    r.MNMF_RideChangeState_414.off = shifted(0x04C0A4, delta);
    r.MNMF_RideChangeState_450.off = shifted(0x04C0E0, delta);
    r.MNMF_RideChangeState_4ac.off = shifted(0x04C13C, delta);
    r.MNMF_RideChangeState_4f8.off = shifted(0x04C188, delta);
    r.MNMF_HasBaseParts.off = shifted(0x050D50, delta);
    r.MNMF_DoRideChange.off = shifted(0x050DA0, delta);
    r.MNMF_HasSobiPiece.off = shifted(0x050DE8, delta);
}

// Unit name change states.
struct MenuNameRows {
    Off MNMF_UnitNameState{"MNMF_UnitNameState"};
    Off MNMF_UnitNameState_40{"MNMF_UnitNameState+0x40"};
    Off MNMF_UnitNameState_120{"MNMF_UnitNameState+0x120"};
    Off MNMF_UnitNameState_15c{"MNMF_UnitNameState+0x15c"};
    Off MNMF_UnitNameState_1c0{"MNMF_UnitNameState+0x1c0"};
    Off MNMF_UnitNameState_20c{"MNMF_UnitNameState+0x20c"};
};
constexpr void menu_name_offsets(MenuNameRows& r, s32 delta) {
    r.MNMF_UnitNameState.off = shifted(0x04BA20, delta);
    r.MNMF_UnitNameState_40.off = shifted(0x04BA60, delta);
    r.MNMF_UnitNameState_120.off = shifted(0x04BB40, delta);
    r.MNMF_UnitNameState_15c.off = shifted(0x04BB7C, delta);
    r.MNMF_UnitNameState_1c0.off = shifted(0x04BBE0, delta);
    r.MNMF_UnitNameState_20c.off = shifted(0x04BC2C, delta);
}

// Automatic parts set-up.
struct MenuAutoPartsRows {
    Off MNMF_AutoSetParts{"MNMF_AutoSetParts"};
    Off MNMF_AutoSetParts_280{"MNMF_AutoSetParts+0x280"};
    Off MNMF_AutoSetParts_288{"MNMF_AutoSetParts+0x288"};
    Off MNMF_AutoSetParts_290{"MNMF_AutoSetParts+0x290"};
    Off MNMF_AutoSetParts_298{"MNMF_AutoSetParts+0x298"};
    Off MNMF_AutoSetParts_2a0{"MNMF_AutoSetParts+0x2a0"};
    Off MNMF_CountPartsInUse{"MNMF_CountPartsInUse"};
};
constexpr void menu_auto_parts_offsets(MenuAutoPartsRows& r, s32 delta) {
    r.MNMF_AutoSetParts.off = shifted(0x050278, delta);
    r.MNMF_AutoSetParts_280.off = shifted(0x0504F8, delta);
    r.MNMF_AutoSetParts_288.off = shifted(0x050500, delta);
    r.MNMF_AutoSetParts_290.off = shifted(0x050508, delta);
    r.MNMF_AutoSetParts_298.off = shifted(0x050510, delta);
    r.MNMF_AutoSetParts_2a0.off = shifted(0x050518, delta);
    r.MNMF_CountPartsInUse.off = shifted(0x050750, delta);
}
