// The rows of the facility top menus, the inn's stay, rest and save states
// and the guest join and leave states, one struct per area, and their
// offsets in the field-map image at delta 0 (the town and third map images
// hold the same code `delta` bytes away, as dll_offsets.h enters it).
#pragma once
#include "game/guest.h"

// Hangar, inn and guest hall top menus.
struct MenuTopRows {
    Off MNMF_HangarTop{"MNMF_HangarTop"};
    Off MNMF_HangarTop_44{"MNMF_HangarTop+0x44"};
    Off MNMF_HangarTop_6c{"MNMF_HangarTop+0x6c"};
    Off MNMF_HangarTop_fc{"MNMF_HangarTop+0xfc"};
    Off MNMF_HangarTop_110{"MNMF_HangarTop+0x110"};
    Off MNMF_HangarTop_1b8{"MNMF_HangarTop+0x1b8"};
    Off MNMF_HangarEntryOpen{"MNMF_HangarEntryOpen"};
    Off MNMF_HangarEntryOpen_44{"MNMF_HangarEntryOpen+0x44"};
    Off MNMF_HangarEntryOpen_50{"MNMF_HangarEntryOpen+0x50"};
    Off MNMF_HangarEntryOpen_5c{"MNMF_HangarEntryOpen+0x5c"};
    Off MNMF_HangarEntryOpen_68{"MNMF_HangarEntryOpen+0x68"};
    Off MNMF_HangarEntryOpen_94{"MNMF_HangarEntryOpen+0x94"};
    Off MNMF_InnTop{"MNMF_InnTop"};
    Off MNMF_InnTop_44{"MNMF_InnTop+0x44"};
    Off MNMF_InnTop_6c{"MNMF_InnTop+0x6c"};
    Off MNMF_InnTop_140{"MNMF_InnTop+0x140"};
    Off MNMF_InnTop_154{"MNMF_InnTop+0x154"};
    Off MNMF_InnTop_200{"MNMF_InnTop+0x200"};
    Off MNMF_InnEntryOpen{"MNMF_InnEntryOpen"};
    Off MNMF_InnEntryOpen_44{"MNMF_InnEntryOpen+0x44"};
    Off MNMF_InnEntryOpen_64{"MNMF_InnEntryOpen+0x64"};
    Off MNMF_InnEntryOpen_9c{"MNMF_InnEntryOpen+0x9c"};
    Off MNMF_InnEntryOpen_bc{"MNMF_InnEntryOpen+0xbc"};
    Off MNMF_InnEntryOpen_c8{"MNMF_InnEntryOpen+0xc8"};
    Off MNMF_GuestHallTop{"MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_54{"MNMF_GuestHallTop+0x54"};
    Off MNMF_GuestHallTop_7c{"MNMF_GuestHallTop+0x7c"};
    Off MNMF_GuestHallTop_fc{"MNMF_GuestHallTop+0xfc"};
    Off MNMF_GuestHallTop_124{"MNMF_GuestHallTop+0x124"};
    Off MNMF_GuestHallTop_19c{"MNMF_GuestHallTop+0x19c"};
    Off MNMF_GuestHallTop_1b0{"MNMF_GuestHallTop+0x1b0"};
    Off MNMF_GuestHallTop_258{"MNMF_GuestHallTop+0x258"};
};
constexpr void menu_top_offsets(MenuTopRows& r, s32 delta) {
    r.MNMF_HangarTop.off = shifted(0x04A4B8, delta);
    r.MNMF_HangarTop_44.off = shifted(0x04A4FC, delta);
    r.MNMF_HangarTop_6c.off = shifted(0x04A524, delta);
    r.MNMF_HangarTop_fc.off = shifted(0x04A5B4, delta);
    r.MNMF_HangarTop_110.off = shifted(0x04A5C8, delta);
    r.MNMF_HangarTop_1b8.off = shifted(0x04A670, delta);
    r.MNMF_HangarEntryOpen.off = shifted(0x04A6B0, delta);
    r.MNMF_HangarEntryOpen_44.off = shifted(0x04A6F4, delta);
    r.MNMF_HangarEntryOpen_50.off = shifted(0x04A700, delta);
    r.MNMF_HangarEntryOpen_5c.off = shifted(0x04A70C, delta);
    r.MNMF_HangarEntryOpen_68.off = shifted(0x04A718, delta);
    r.MNMF_HangarEntryOpen_94.off = shifted(0x04A744, delta);
    r.MNMF_InnTop.off = shifted(0x04CAD8, delta);
    r.MNMF_InnTop_44.off = shifted(0x04CB1C, delta);
    r.MNMF_InnTop_6c.off = shifted(0x04CB44, delta);
    r.MNMF_InnTop_140.off = shifted(0x04CC18, delta);
    r.MNMF_InnTop_154.off = shifted(0x04CC2C, delta);
    r.MNMF_InnTop_200.off = shifted(0x04CCD8, delta);
    r.MNMF_InnEntryOpen.off = shifted(0x04CD18, delta);
    r.MNMF_InnEntryOpen_44.off = shifted(0x04CD5C, delta);
    r.MNMF_InnEntryOpen_64.off = shifted(0x04CD7C, delta);
    r.MNMF_InnEntryOpen_9c.off = shifted(0x04CDB4, delta);
    r.MNMF_InnEntryOpen_bc.off = shifted(0x04CDD4, delta);
    r.MNMF_InnEntryOpen_c8.off = shifted(0x04CDE0, delta);
    r.MNMF_GuestHallTop.off = shifted(0x04DAA0, delta);
    r.MNMF_GuestHallTop_54.off = shifted(0x04DAF4, delta);
    r.MNMF_GuestHallTop_7c.off = shifted(0x04DB1C, delta);
    r.MNMF_GuestHallTop_fc.off = shifted(0x04DB9C, delta);
    r.MNMF_GuestHallTop_124.off = shifted(0x04DBC4, delta);
    r.MNMF_GuestHallTop_19c.off = shifted(0x04DC3C, delta);
    r.MNMF_GuestHallTop_1b0.off = shifted(0x04DC50, delta);
    r.MNMF_GuestHallTop_258.off = shifted(0x04DCF8, delta);
}

// Inn stay, rest and save states.
struct MenuInnRows {
    Off MNMF_InnStayState{"MNMF_InnStayState"};
    Off MNMF_InnStayState_3c{"MNMF_InnStayState+0x3c"};
    Off MNMF_InnStayState_cc{"MNMF_InnStayState+0xcc"};
    Off MNMF_InnStayState_10c{"MNMF_InnStayState+0x10c"};
    Off MNMF_InnStayState_1c0{"MNMF_InnStayState+0x1c0"};
    Off MNMF_InnStayState_20c{"MNMF_InnStayState+0x20c"};
    Off MNMF_InnStayState_25c{"MNMF_InnStayState+0x25c"};
    Off MNMF_InnRestState{"MNMF_InnRestState"};
    Off MNMF_InnRestState_3c{"MNMF_InnRestState+0x3c"};
    Off MNMF_InnRestState_cc{"MNMF_InnRestState+0xcc"};
    Off MNMF_InnRestState_10c{"MNMF_InnRestState+0x10c"};
    Off MNMF_InnRestState_1c0{"MNMF_InnRestState+0x1c0"};
    Off MNMF_InnRestState_20c{"MNMF_InnRestState+0x20c"};
    Off MNMF_InnRestState_25c{"MNMF_InnRestState+0x25c"};
    Off MNMF_InnSaveState{"MNMF_InnSaveState"};
    Off MNMF_GuestHallSaveState{"MNMF_GuestHallSaveState"};
    Off MNMF_MenuWindowsShow{"MNMF_MenuWindowsShow"};
    Off MNMF_MenuWindowsHide{"MNMF_MenuWindowsHide"};
    Off MNMF_InnStayPriceChk{"MNMF_InnStayPriceChk"};
    Off MNMF_InnRestPriceChk{"MNMF_InnRestPriceChk"};
    Off MNMF_InnStayPay{"MNMF_InnStayPay"};
    Off MNMF_InnRestPay{"MNMF_InnRestPay"};
};
constexpr void menu_inn_offsets(MenuInnRows& r, s32 delta) {
    r.MNMF_InnStayState.off = shifted(0x04CE50, delta);
    r.MNMF_InnStayState_3c.off = shifted(0x04CE8C, delta);
    r.MNMF_InnStayState_cc.off = shifted(0x04CF1C, delta);
    r.MNMF_InnStayState_10c.off = shifted(0x04CF5C, delta);
    r.MNMF_InnStayState_1c0.off = shifted(0x04D010, delta);
    r.MNMF_InnStayState_20c.off = shifted(0x04D05C, delta);
    r.MNMF_InnStayState_25c.off = shifted(0x04D0AC, delta);
    r.MNMF_InnRestState.off = shifted(0x04D0E0, delta);
    r.MNMF_InnRestState_3c.off = shifted(0x04D11C, delta);
    r.MNMF_InnRestState_cc.off = shifted(0x04D1AC, delta);
    r.MNMF_InnRestState_10c.off = shifted(0x04D1EC, delta);
    r.MNMF_InnRestState_1c0.off = shifted(0x04D2A0, delta);
    r.MNMF_InnRestState_20c.off = shifted(0x04D2EC, delta);
    r.MNMF_InnRestState_25c.off = shifted(0x04D33C, delta);
    r.MNMF_InnSaveState.off = shifted(0x04D370, delta);
    r.MNMF_GuestHallSaveState.off = shifted(0x04DE38, delta);
    r.MNMF_MenuWindowsShow.off = shifted(0x04F340, delta);
    r.MNMF_MenuWindowsHide.off = shifted(0x04F3C0, delta);
    r.MNMF_InnStayPriceChk.off = shifted(0x050E78, delta);
    r.MNMF_InnRestPriceChk.off = shifted(0x050EC0, delta);
    r.MNMF_InnStayPay.off = shifted(0x050F08, delta);
    r.MNMF_InnRestPay.off = shifted(0x050F60, delta);
}

// Guest join and leave states.
struct MenuGuestRows {
    Off MNMF_GuestHallEntryOpen{"MNMF_GuestHallEntryOpen"};
    Off MNMF_InnGuestJoinState{"MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_3c{"MNMF_InnGuestJoinState+0x3c"};
    Off MNMF_InnGuestJoinState_1a0{"MNMF_InnGuestJoinState+0x1a0"};
    Off MNMF_InnGuestJoinState_1f8{"MNMF_InnGuestJoinState+0x1f8"};
    Off MNMF_InnGuestJoinState_274{"MNMF_InnGuestJoinState+0x274"};
    Off MNMF_InnGuestJoinState_29c{"MNMF_InnGuestJoinState+0x29c"};
    Off MNMF_InnGuestLeaveState{"MNMF_InnGuestLeaveState"};
    Off MNMF_GuestHallJoinState{"MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_3c{"MNMF_GuestHallJoinState+0x3c"};
    Off MNMF_GuestHallJoinState_1a0{"MNMF_GuestHallJoinState+0x1a0"};
    Off MNMF_GuestHallJoinState_1ec{"MNMF_GuestHallJoinState+0x1ec"};
    Off MNMF_GuestHallJoinState_268{"MNMF_GuestHallJoinState+0x268"};
    Off MNMF_GuestHallJoinState_290{"MNMF_GuestHallJoinState+0x290"};
    Off MNMF_GuestHallLeaveState{"MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_3c{"MNMF_GuestHallLeaveState+0x3c"};
    Off MNMF_GuestHallLeaveState_14c{"MNMF_GuestHallLeaveState+0x14c"};
    Off MNMF_GuestHallLeaveState_198{"MNMF_GuestHallLeaveState+0x198"};
    Off MNMF_GuestHallLeaveState_208{"MNMF_GuestHallLeaveState+0x208"};
    Off MNMF_GuestHallLeaveState_230{"MNMF_GuestHallLeaveState+0x230"};
    Off MNMF_PilotListPoll{"MNMF_PilotListPoll"};
    Off MNMF_MemberListPoll{"MNMF_MemberListPoll"};
    Off MNMF_PilotListOn{"MNMF_PilotListOn"};
    Off MNMF_PilotListOff{"MNMF_PilotListOff"};
    Off MNMF_MemberListOn{"MNMF_MemberListOn"};
    Off MNMF_MemberListOff{"MNMF_MemberListOff"};
    Off MNMF_StatusCharNo{"MNMF_StatusCharNo"};
    Off MNMF_GuestJoin{"MNMF_GuestJoin"};
    Off MNMF_GuestLeave{"MNMF_GuestLeave"};
};
constexpr void menu_guest_offsets(MenuGuestRows& r, s32 delta) {
    r.MNMF_GuestHallEntryOpen.off = shifted(0x04DD48, delta);
    r.MNMF_InnGuestJoinState.off = shifted(0x04D568, delta);
    r.MNMF_InnGuestJoinState_3c.off = shifted(0x04D5A4, delta);
    r.MNMF_InnGuestJoinState_1a0.off = shifted(0x04D708, delta);
    r.MNMF_InnGuestJoinState_1f8.off = shifted(0x04D760, delta);
    r.MNMF_InnGuestJoinState_274.off = shifted(0x04D7DC, delta);
    r.MNMF_InnGuestJoinState_29c.off = shifted(0x04D804, delta);
    r.MNMF_InnGuestLeaveState.off = shifted(0x04D848, delta);
    r.MNMF_GuestHallJoinState.off = shifted(0x04E018, delta);
    r.MNMF_GuestHallJoinState_3c.off = shifted(0x04E054, delta);
    r.MNMF_GuestHallJoinState_1a0.off = shifted(0x04E1B8, delta);
    r.MNMF_GuestHallJoinState_1ec.off = shifted(0x04E204, delta);
    r.MNMF_GuestHallJoinState_268.off = shifted(0x04E280, delta);
    r.MNMF_GuestHallJoinState_290.off = shifted(0x04E2A8, delta);
    r.MNMF_GuestHallLeaveState.off = shifted(0x04E2E8, delta);
    r.MNMF_GuestHallLeaveState_3c.off = shifted(0x04E324, delta);
    r.MNMF_GuestHallLeaveState_14c.off = shifted(0x04E434, delta);
    r.MNMF_GuestHallLeaveState_198.off = shifted(0x04E480, delta);
    r.MNMF_GuestHallLeaveState_208.off = shifted(0x04E4F0, delta);
    r.MNMF_GuestHallLeaveState_230.off = shifted(0x04E518, delta);
    r.MNMF_PilotListPoll.off = shifted(0x04E8E0, delta);
    r.MNMF_MemberListPoll.off = shifted(0x04E9B0, delta);
    r.MNMF_PilotListOn.off = shifted(0x04F0D0, delta);
    r.MNMF_PilotListOff.off = shifted(0x04F100, delta);
    r.MNMF_MemberListOn.off = shifted(0x04F130, delta);
    r.MNMF_MemberListOff.off = shifted(0x04F160, delta);
    r.MNMF_StatusCharNo.off = shifted(0x04F4A0, delta);
    r.MNMF_GuestJoin.off = shifted(0x050FB8, delta);
    r.MNMF_GuestLeave.off = shifted(0x050FF8, delta);
}
