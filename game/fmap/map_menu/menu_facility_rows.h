// The rows of the facility top menus, the inn's stay, rest and save states
// and the guest join and leave states, one struct per area, and their
// offsets in the field-map image at delta 0 (the town and third map images
// hold the same code `delta` bytes away, as the map images' tables enter it).
#pragma once
#include "game/guest.h"

// Hangar, inn and guest hall top menus.
struct MenuTopRows {
    // A row named after a routine alone marks its start; a hex suffix is the byte distance from
    // that start to a point inside it. MNMF_HangarTop lies at 0x04A4B8, so its +0x44 row is
    // 0x04A4FC. The field name, the string and the literal in menu_top_offsets must agree when one
    // of them changes.
    Off MNMF_HangarTop{"MNMF_HangarTop"};
    Off MNMF_HangarTop_44{"MNMF_HangarTop+0x44"};
    // The stretch from here to +0xfc holds the hangar top's first four shop menu calls: the
    // opening at +0x7c, two suspends at +0x90 and +0xa4, and the brightening at +0xac.
    Off MNMF_HangarTop_6c{"MNMF_HangarTop+0x6c"};
    // This point and MNMF_HangarTop_ShopMenu_Suspend_3_jal are the same address, 0x04A5B4: the
    // stretch begins with that call word, so the two rows have to move together.
    Off MNMF_HangarTop_fc{"MNMF_HangarTop+0xfc"};
    // The second brightening call, at +0x144, lies between this point and +0x1b8.
    Off MNMF_HangarTop_110{"MNMF_HangarTop+0x110"};
    Off MNMF_HangarTop_1b8{"MNMF_HangarTop+0x1b8"};
    Off MNMF_HangarEntryOpen{"MNMF_HangarEntryOpen"};
    // This point and the three after it are evenly spaced, 0xc bytes or three MIPS instructions
    // apart: +0x44, +0x50, +0x5c and +0x68.
    Off MNMF_HangarEntryOpen_44{"MNMF_HangarEntryOpen+0x44"};
    Off MNMF_HangarEntryOpen_50{"MNMF_HangarEntryOpen+0x50"};
    Off MNMF_HangarEntryOpen_5c{"MNMF_HangarEntryOpen+0x5c"};
    // The even spacing ends here: the next point is 0x2c bytes on, and the VREKList_Open call at
    // +0x78 lies in between.
    Off MNMF_HangarEntryOpen_68{"MNMF_HangarEntryOpen+0x68"};
    // The PilotList_Open call word directly follows this one, at +0x98.
    Off MNMF_HangarEntryOpen_94{"MNMF_HangarEntryOpen+0x94"};
    // The inn top shares the hangar top's first two points, +0x44 and +0x6c, and then parts from
    // it: its third is +0x140 against +0xfc. That longer stretch also holds the menu's closing and
    // the price call, which the hangar top has no rows for.
    Off MNMF_InnTop{"MNMF_InnTop"};
    Off MNMF_InnTop_44{"MNMF_InnTop+0x44"};
    Off MNMF_InnTop_6c{"MNMF_InnTop+0x6c"};
    // The same address as the third suspend's call word, 0x04CC18, as with the hangar top's +0xfc.
    Off MNMF_InnTop_140{"MNMF_InnTop+0x140"};
    // The second brightening lies 0x34 bytes past this point, at +0x188, the same distance as in
    // the hangar top: 0x110 + 0x34 = 0x144.
    Off MNMF_InnTop_154{"MNMF_InnTop+0x154"};
    Off MNMF_InnTop_200{"MNMF_InnTop+0x200"};
    // The inn's opener has uneven points, +0x44, +0x64, +0x9c, +0xbc and +0xc8, so none of them
    // can be worked out from a fixed stride as in the hangar's opener.
    Off MNMF_InnEntryOpen{"MNMF_InnEntryOpen"};
    Off MNMF_InnEntryOpen_44{"MNMF_InnEntryOpen+0x44"};
    // The Kakunin2_Open call at +0x8c lies between this point and +0x9c.
    Off MNMF_InnEntryOpen_64{"MNMF_InnEntryOpen+0x64"};
    Off MNMF_InnEntryOpen_9c{"MNMF_InnEntryOpen+0x9c"};
    Off MNMF_InnEntryOpen_bc{"MNMF_InnEntryOpen+0xbc"};
    // Both the MemberList_Open call at +0xd8 and the ShopMenu_Disp call at +0xe0 come after this
    // last point.
    Off MNMF_InnEntryOpen_c8{"MNMF_InnEntryOpen+0xc8"};
    // The guest hall top runs 0x10 bytes behind the other two from the start: its jump table pair
    // is at +0x38 and +0x40 where theirs is at +0x28 and +0x30, and its first point is +0x54 where
    // theirs is +0x44.
    Off MNMF_GuestHallTop{"MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_54{"MNMF_GuestHallTop+0x54"};
    // The four unit routine calls, +0x9c to +0xc4, all lie between this point and +0xfc.
    Off MNMF_GuestHallTop_7c{"MNMF_GuestHallTop+0x7c"};
    Off MNMF_GuestHallTop_fc{"MNMF_GuestHallTop+0xfc"};
    // From here to +0x19c come the opening, the first suspend, the description, the second suspend
    // and the first brightening, in that order.
    Off MNMF_GuestHallTop_124{"MNMF_GuestHallTop+0x124"};
    // Again the address of the third suspend's call word, here 0x04DC3C.
    Off MNMF_GuestHallTop_19c{"MNMF_GuestHallTop+0x19c"};
    Off MNMF_GuestHallTop_1b0{"MNMF_GuestHallTop+0x1b0"};
    Off MNMF_GuestHallTop_258{"MNMF_GuestHallTop+0x258"};
    // The jump tables of the three top states (by step + 1) and of the two
    // entry openers (by entry).
    Off MNMF_HangarTopTable_hi{"MNMF_HangarTopTable lui"};
    // A lui gives the upper 16 bits and the low half is added as a signed number, so the two rows
    // yield an address only together. For an address of 0x00359000 the low half 0x9000 counts as
    // -0x7000, and the lui has to hold 0x0036.
    Off MNMF_HangarTopTable_lo{"MNMF_HangarTopTable low half"};
    Off MNMF_HangarEntryTable_hi{"MNMF_HangarEntryTable lui"};
    // In all five jump table pairs here the low half is 8 bytes after the lui, so one other
    // instruction stands between them; the pair cannot be treated as two neighbouring words.
    Off MNMF_HangarEntryTable_lo{"MNMF_HangarEntryTable low half"};
    Off MNMF_InnTopTable_hi{"MNMF_InnTopTable lui"};
    Off MNMF_InnTopTable_lo{"MNMF_InnTopTable low half"};
    Off MNMF_InnEntryTable_hi{"MNMF_InnEntryTable lui"};
    Off MNMF_InnEntryTable_lo{"MNMF_InnEntryTable low half"};
    Off MNMF_GuestHallTopTable_hi{"MNMF_GuestHallTopTable lui"};
    Off MNMF_GuestHallTopTable_lo{"MNMF_GuestHallTopTable low half"};
    // The shop menu's calls of the hangar top: the opening, the suspend
    // of a fresh menu, the wake and brightening of a reopened one, the wake
    // of the choosing step and the dimming behind an entry's flow.
    Off MNMF_HangarTop_ShopMenu_Open_jal{"ShopMenu_Open call word in MNMF_HangarTop"};
    // Several calls of one routine from the same caller are numbered in address order, the first
    // without a number: the suspends are at +0x90, +0xa4 and +0xfc. A call word belongs to its
    // caller's code, so each site needs a row of its own.
    Off MNMF_HangarTop_ShopMenu_Suspend_jal{"ShopMenu_Suspend call word in MNMF_HangarTop"};
    Off MNMF_HangarTop_ShopMenu_Suspend_2_jal{"ShopMenu_Suspend call word 2 in MNMF_HangarTop"};
    Off MNMF_HangarTop_ShopMenu_Bright_jal{"ShopMenu_Bright call word in MNMF_HangarTop"};
    Off MNMF_HangarTop_ShopMenu_Suspend_3_jal{"ShopMenu_Suspend call word 3 in MNMF_HangarTop"};
    Off MNMF_HangarTop_ShopMenu_Bright_2_jal{"ShopMenu_Bright call word 2 in MNMF_HangarTop"};
    // The opener's two list calls stand 0x20 bytes apart, at +0x78 and +0x98, on either side of
    // the +0x94 point.
    Off MNMF_HangarEntryOpen_VREKList_Open_jal{"VREKList_Open call word in MNMF_HangarEntryOpen"};
    Off MNMF_HangarEntryOpen_PilotList_Open_jal{"PilotList_Open call word in MNMF_HangarEntryOpen"};
    // The inn top's calls, in the same order, with the inn's prices.
    Off MNMF_InnTop_ShopMenu_Close_jal{"ShopMenu_Close call word in MNMF_InnTop"};
    // The inn closes the menu at +0x7c and opens it at +0x9c; in the hangar top the opening itself
    // is at +0x7c.
    Off MNMF_InnTop_ShopMenu_Open_jal{"ShopMenu_Open call word in MNMF_InnTop"};
    // The price call comes 0xc bytes after the opening and 0x3c bytes before the first suspend.
    Off MNMF_InnTop_TownNaibu_GetYadoyaCredit_jal{"TownNaibu_GetYadoyaCredit call word in MNMF_InnTop"};
    Off MNMF_InnTop_ShopMenu_Suspend_jal{"ShopMenu_Suspend call word in MNMF_InnTop"};
    Off MNMF_InnTop_ShopMenu_Suspend_2_jal{"ShopMenu_Suspend call word 2 in MNMF_InnTop"};
    Off MNMF_InnTop_ShopMenu_Bright_jal{"ShopMenu_Bright call word in MNMF_InnTop"};
    Off MNMF_InnTop_ShopMenu_Suspend_3_jal{"ShopMenu_Suspend call word 3 in MNMF_InnTop"};
    Off MNMF_InnTop_ShopMenu_Bright_2_jal{"ShopMenu_Bright call word 2 in MNMF_InnTop"};
    Off MNMF_InnEntryOpen_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_InnEntryOpen"};
    Off MNMF_InnEntryOpen_MemberList_Open_jal{"MemberList_Open call word in MNMF_InnEntryOpen"};
    Off MNMF_InnEntryOpen_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_InnEntryOpen"};
    // The guest hall top's party pass: four unit routines of another module.
    Off MNMF_GuestHallTop_Unit1_jal{"unit routine 1 call word in MNMF_GuestHallTop"};
    // The four unit calls follow each other closely, 0x10, 0xc and 0xc bytes apart.
    Off MNMF_GuestHallTop_Unit2_jal{"unit routine 2 call word in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_Unit3_jal{"unit routine 3 call word in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_Unit4_jal{"unit routine 4 call word in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_ShopMenu_Open_jal{"ShopMenu_Open call word in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_ShopMenu_Suspend_jal{"ShopMenu_Suspend call word in MNMF_GuestHallTop"};
    // This call stands between the first and the second suspend, at +0x154; the hangar and inn
    // tops have no description row.
    Off MNMF_GuestHallTop_Describe_jal{"description routine call word in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_ShopMenu_Suspend_2_jal{"ShopMenu_Suspend call word 2 in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_ShopMenu_Bright_jal{"ShopMenu_Bright call word in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_ShopMenu_Suspend_3_jal{"ShopMenu_Suspend call word 3 in MNMF_GuestHallTop"};
    Off MNMF_GuestHallTop_ShopMenu_Bright_2_jal{"ShopMenu_Bright call word 2 in MNMF_GuestHallTop"};
};
// The literals are the offsets at delta 0 and one delta goes into them all, so a table built here
// can shift the block but not change distances within it. Each row of MenuTopRows has a line here;
// a row added to the struct needs one too, or it keeps the value Off starts with.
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
    // The table pairs come before their routine's first inner point. In the hangar top the low
    // half is at 0x04A4E8, or +0x30, and the first point is at +0x44.
    r.MNMF_HangarTopTable_hi.off = shifted(0x04A4E0, delta);
    r.MNMF_HangarTopTable_lo.off = shifted(0x04A4E8, delta);
    r.MNMF_HangarEntryTable_hi.off = shifted(0x04A6D8, delta);
    r.MNMF_HangarEntryTable_lo.off = shifted(0x04A6E0, delta);
    r.MNMF_InnTopTable_hi.off = shifted(0x04CB00, delta);
    r.MNMF_InnTopTable_lo.off = shifted(0x04CB08, delta);
    r.MNMF_InnEntryTable_hi.off = shifted(0x04CD40, delta);
    r.MNMF_InnEntryTable_lo.off = shifted(0x04CD48, delta);
    r.MNMF_GuestHallTopTable_hi.off = shifted(0x04DAD8, delta);
    r.MNMF_GuestHallTopTable_lo.off = shifted(0x04DAE0, delta);
    r.MNMF_HangarTop_ShopMenu_Open_jal.off = shifted(0x04A534, delta);
    r.MNMF_HangarTop_ShopMenu_Suspend_jal.off = shifted(0x04A548, delta);
    r.MNMF_HangarTop_ShopMenu_Suspend_2_jal.off = shifted(0x04A55C, delta);
    r.MNMF_HangarTop_ShopMenu_Bright_jal.off = shifted(0x04A564, delta);
    // The same literal as MNMF_HangarTop_fc above; change both or neither.
    r.MNMF_HangarTop_ShopMenu_Suspend_3_jal.off = shifted(0x04A5B4, delta);
    r.MNMF_HangarTop_ShopMenu_Bright_2_jal.off = shifted(0x04A5FC, delta);
    r.MNMF_HangarEntryOpen_VREKList_Open_jal.off = shifted(0x04A728, delta);
    r.MNMF_HangarEntryOpen_PilotList_Open_jal.off = shifted(0x04A748, delta);
    // Lower than the opening's literal below, as the inn's closing call comes first in the code:
    // 0x04CB54 against 0x04CB74.
    r.MNMF_InnTop_ShopMenu_Close_jal.off = shifted(0x04CB54, delta);
    r.MNMF_InnTop_ShopMenu_Open_jal.off = shifted(0x04CB74, delta);
    r.MNMF_InnTop_TownNaibu_GetYadoyaCredit_jal.off = shifted(0x04CB80, delta);
    r.MNMF_InnTop_ShopMenu_Suspend_jal.off = shifted(0x04CBBC, delta);
    r.MNMF_InnTop_ShopMenu_Suspend_2_jal.off = shifted(0x04CBD0, delta);
    r.MNMF_InnTop_ShopMenu_Bright_jal.off = shifted(0x04CBD8, delta);
    r.MNMF_InnTop_ShopMenu_Suspend_3_jal.off = shifted(0x04CC18, delta);
    r.MNMF_InnTop_ShopMenu_Bright_2_jal.off = shifted(0x04CC60, delta);
    r.MNMF_InnEntryOpen_Kakunin2_Open_jal.off = shifted(0x04CDA4, delta);
    r.MNMF_InnEntryOpen_MemberList_Open_jal.off = shifted(0x04CDF0, delta);
    r.MNMF_InnEntryOpen_ShopMenu_Disp_jal.off = shifted(0x04CDF8, delta);
    r.MNMF_GuestHallTop_Unit1_jal.off = shifted(0x04DB3C, delta);
    r.MNMF_GuestHallTop_Unit2_jal.off = shifted(0x04DB4C, delta);
    r.MNMF_GuestHallTop_Unit3_jal.off = shifted(0x04DB58, delta);
    r.MNMF_GuestHallTop_Unit4_jal.off = shifted(0x04DB64, delta);
    r.MNMF_GuestHallTop_ShopMenu_Open_jal.off = shifted(0x04DBD4, delta);
    r.MNMF_GuestHallTop_ShopMenu_Suspend_jal.off = shifted(0x04DBE8, delta);
    r.MNMF_GuestHallTop_Describe_jal.off = shifted(0x04DBF4, delta);
    r.MNMF_GuestHallTop_ShopMenu_Suspend_2_jal.off = shifted(0x04DC10, delta);
    r.MNMF_GuestHallTop_ShopMenu_Bright_jal.off = shifted(0x04DC18, delta);
    r.MNMF_GuestHallTop_ShopMenu_Suspend_3_jal.off = shifted(0x04DC3C, delta);
    r.MNMF_GuestHallTop_ShopMenu_Bright_2_jal.off = shifted(0x04DC84, delta);
}

// Inn stay, rest and save states.
struct MenuInnRows {
    // The stay and rest states have the same six inner points, +0x3c to +0x25c, and the rest state
    // begins 0x290 bytes after the stay state: 0x04CE50 + 0x290 = 0x04D0E0. MNMF_InnSaveState
    // begins another 0x290 bytes on, at 0x04D370.
    Off MNMF_InnStayState{"MNMF_InnStayState"};
    // The instructions that reach the map music for stopping it, +0x90 to +0xa4, lie between this
    // point and +0xcc.
    Off MNMF_InnStayState_3c{"MNMF_InnStayState+0x3c"};
    Off MNMF_InnStayState_cc{"MNMF_InnStayState+0xcc"};
    // The instructions that reach it for starting it again, +0x160 to +0x174, lie between this
    // point and +0x1c0.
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
    // The two save states are entered by their start alone, with no inner points, unlike the stay
    // and rest states.
    Off MNMF_InnSaveState{"MNMF_InnSaveState"};
    Off MNMF_GuestHallSaveState{"MNMF_GuestHallSaveState"};
    // Showing and hiding are separate routines 0x80 bytes apart. Each has one call into another
    // module with a known offset: the description at +0x54 here, the closing at +0x48 in
    // MNMF_MenuWindowsHide.
    Off MNMF_MenuWindowsShow{"MNMF_MenuWindowsShow"};
    Off MNMF_MenuWindowsHide{"MNMF_MenuWindowsHide"};
    // The stay check, rest check, stay payment and rest payment start in this order, 0x48, 0x48
    // and 0x58 bytes apart. Checks and payments are separate entries, and only the checks have
    // rows for the message insertion value.
    Off MNMF_InnStayPriceChk{"MNMF_InnStayPriceChk"};
    Off MNMF_InnRestPriceChk{"MNMF_InnRestPriceChk"};
    Off MNMF_InnStayPay{"MNMF_InnStayPay"};
    Off MNMF_InnRestPay{"MNMF_InnRestPay"};
    // The stay's and the rest's jump tables (by step); no instruction pair
    // of theirs is known.
    Off MNMF_InnStayTable{"MNMF_InnStayState jump table"};
    // Neither table gets a line in menu_inn_offsets, so the delta has no effect on these two rows.
    Off MNMF_InnRestTable{"MNMF_InnRestState jump table"};
    // The map music: an s32 word, negative when none is set, and its u16
    // sound number, both reached from one upper half; where the stay and
    // the rest stop it and where they start it again.
    Off MNMF_MapBgm_StayStop_hi{"MNMF_MapBgm lui in MNMF_InnStayState"};
    Off MNMF_MapBgm_StayStop_lo{"MNMF_MapBgm low half in MNMF_InnStayState"};
    // Shares its lui with the row before it: one upper half serves two low halves, one for the
    // signed word and one for the sound number. A change to the upper half therefore moves both.
    Off MNMF_MapBgm_StayStop_no{"MNMF_MapBgm low half for the sound number in MNMF_InnStayState"};
    // The start does not reuse the stop's upper half but loads its own, so it needs a second set
    // of three rows.
    Off MNMF_MapBgm_StayStart_hi{"MNMF_MapBgm lui 2 in MNMF_InnStayState"};
    Off MNMF_MapBgm_StayStart_lo{"MNMF_MapBgm low half 2 in MNMF_InnStayState"};
    Off MNMF_MapBgm_StayStart_no{"MNMF_MapBgm low half 2 for the sound number in MNMF_InnStayState"};
    // The rest state's six music rows are the stay state's moved by 0x290: 0x04CEE0 becomes
    // 0x04D170, and 0x04CFC4 becomes 0x04D254.
    Off MNMF_MapBgm_RestStop_hi{"MNMF_MapBgm lui in MNMF_InnRestState"};
    Off MNMF_MapBgm_RestStop_lo{"MNMF_MapBgm low half in MNMF_InnRestState"};
    Off MNMF_MapBgm_RestStop_no{"MNMF_MapBgm low half for the sound number in MNMF_InnRestState"};
    Off MNMF_MapBgm_RestStart_hi{"MNMF_MapBgm lui 2 in MNMF_InnRestState"};
    Off MNMF_MapBgm_RestStart_lo{"MNMF_MapBgm low half 2 in MNMF_InnRestState"};
    Off MNMF_MapBgm_RestStart_no{"MNMF_MapBgm low half 2 for the sound number in MNMF_InnRestState"};
    // The value word of the message insertion, the price the next message
    // prints.
    Off MNMF_MsgInsertValue_InnStayPriceChk_hi{"MNMF_MsgInsertValue lui in MNMF_InnStayPriceChk"};
    // Both price checks reach the word at the same distances, the lui at +0x2c and the low half at
    // +0x34.
    Off MNMF_MsgInsertValue_InnStayPriceChk_lo{"MNMF_MsgInsertValue low half in MNMF_InnStayPriceChk"};
    Off MNMF_MsgInsertValue_InnRestPriceChk_hi{"MNMF_MsgInsertValue lui in MNMF_InnRestPriceChk"};
    Off MNMF_MsgInsertValue_InnRestPriceChk_lo{"MNMF_MsgInsertValue low half in MNMF_InnRestPriceChk"};
    // The top-menu help rows, for the description of the chosen entry once
    // a save is over.
    Off MNMF_TopMenuHelpRow_InnSaveState_hi{"MNMF_TopMenuHelpRow lui in MNMF_InnSaveState"};
    // In both save states the lui is at +0x18c and the low half directly after it at +0x190.
    Off MNMF_TopMenuHelpRow_InnSaveState_lo{"MNMF_TopMenuHelpRow low half in MNMF_InnSaveState"};
    Off MNMF_TopMenuHelpRow_GuestHallSaveState_hi{"MNMF_TopMenuHelpRow lui in MNMF_GuestHallSaveState"};
    Off MNMF_TopMenuHelpRow_GuestHallSaveState_lo{"MNMF_TopMenuHelpRow low half in MNMF_GuestHallSaveState"};
    // The description and closing routines of another module.
    Off MNMF_InnSaveState_Describe_jal{"description routine call word in MNMF_InnSaveState"};
    // The two save states differ here although their help row pairs match: the call is at +0x194
    // in this one, right after the low half, but at +0x1b0 in MNMF_InnSaveState. One offset cannot
    // be derived from the other.
    Off MNMF_GuestHallSaveState_Describe_jal{"description routine call word in MNMF_GuestHallSaveState"};
    Off MNMF_MenuWindowsShow_Describe_jal{"description routine call word in MNMF_MenuWindowsShow"};
    Off MNMF_MenuWindowsHide_Closing_jal{"closing routine call word in MNMF_MenuWindowsHide"};
    // Calls of the town windows whose call words no image gives yet, one
    // row per caller and window routine.
    Off MNMF_InnStayState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_InnStayState"};
    // None of the nine window calls in this group has a line in menu_inn_offsets; until one is
    // added they keep the value Off starts with, whatever delta is passed.
    Off MNMF_InnRestState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_InnRestState"};
    Off MNMF_InnSaveState_ShopMenu_Bright_jal{"ShopMenu_Bright call word in MNMF_InnSaveState"};
    Off MNMF_GuestHallSaveState_ShopMenu_Bright_jal{"ShopMenu_Bright call word in MNMF_GuestHallSaveState"};
    Off MNMF_MenuWindowsShow_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_MenuWindowsShow"};
    Off MNMF_MenuWindowsShow_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in MNMF_MenuWindowsShow"};
    Off MNMF_MenuWindowsHide_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_MenuWindowsHide"};
    Off MNMF_InnStayPay_CreditWindow_SetCredit_jal{"CreditWindow_SetCredit call word in MNMF_InnStayPay"};
    Off MNMF_InnRestPay_CreditWindow_SetCredit_jal{"CreditWindow_SetCredit call word in MNMF_InnRestPay"};
};
// Fills only the MenuInnRows part of the table, so its place among the other offset calls in
// map_menu_offsets does not matter. The two jump tables and the town window calls are left
// untouched.
constexpr void menu_inn_offsets(MenuInnRows& r, s32 delta) {
    r.MNMF_InnStayState.off = shifted(0x04CE50, delta);
    r.MNMF_InnStayState_3c.off = shifted(0x04CE8C, delta);
    r.MNMF_InnStayState_cc.off = shifted(0x04CF1C, delta);
    r.MNMF_InnStayState_10c.off = shifted(0x04CF5C, delta);
    r.MNMF_InnStayState_1c0.off = shifted(0x04D010, delta);
    r.MNMF_InnStayState_20c.off = shifted(0x04D05C, delta);
    r.MNMF_InnStayState_25c.off = shifted(0x04D0AC, delta);
    // From here the seven rest state literals repeat the seven above plus 0x290, which gives a
    // quick check on a changed number: 0x04D0AC + 0x290 = 0x04D33C.
    r.MNMF_InnRestState.off = shifted(0x04D0E0, delta);
    r.MNMF_InnRestState_3c.off = shifted(0x04D11C, delta);
    r.MNMF_InnRestState_cc.off = shifted(0x04D1AC, delta);
    r.MNMF_InnRestState_10c.off = shifted(0x04D1EC, delta);
    r.MNMF_InnRestState_1c0.off = shifted(0x04D2A0, delta);
    r.MNMF_InnRestState_20c.off = shifted(0x04D2EC, delta);
    r.MNMF_InnRestState_25c.off = shifted(0x04D33C, delta);
    r.MNMF_InnSaveState.off = shifted(0x04D370, delta);
    // The list goes by routine and not by address: this state lies beyond the inn's guest states
    // and the guest hall top.
    r.MNMF_GuestHallSaveState.off = shifted(0x04DE38, delta);
    r.MNMF_MenuWindowsShow.off = shifted(0x04F340, delta);
    r.MNMF_MenuWindowsHide.off = shifted(0x04F3C0, delta);
    r.MNMF_InnStayPriceChk.off = shifted(0x050E78, delta);
    r.MNMF_InnRestPriceChk.off = shifted(0x050EC0, delta);
    r.MNMF_InnStayPay.off = shifted(0x050F08, delta);
    r.MNMF_InnRestPay.off = shifted(0x050F60, delta);
    // The lui and first low half are neighbouring words, while the low half for the sound number
    // comes 0x10 bytes later.
    r.MNMF_MapBgm_StayStop_hi.off = shifted(0x04CEE0, delta);
    r.MNMF_MapBgm_StayStop_lo.off = shifted(0x04CEE4, delta);
    r.MNMF_MapBgm_StayStop_no.off = shifted(0x04CEF4, delta);
    r.MNMF_MapBgm_StayStart_hi.off = shifted(0x04CFB0, delta);
    r.MNMF_MapBgm_StayStart_lo.off = shifted(0x04CFB4, delta);
    r.MNMF_MapBgm_StayStart_no.off = shifted(0x04CFC4, delta);
    r.MNMF_MapBgm_RestStop_hi.off = shifted(0x04D170, delta);
    r.MNMF_MapBgm_RestStop_lo.off = shifted(0x04D174, delta);
    r.MNMF_MapBgm_RestStop_no.off = shifted(0x04D184, delta);
    r.MNMF_MapBgm_RestStart_hi.off = shifted(0x04D240, delta);
    r.MNMF_MapBgm_RestStart_lo.off = shifted(0x04D244, delta);
    r.MNMF_MapBgm_RestStart_no.off = shifted(0x04D254, delta);
    r.MNMF_MsgInsertValue_InnStayPriceChk_hi.off = shifted(0x050EA4, delta);
    r.MNMF_MsgInsertValue_InnStayPriceChk_lo.off = shifted(0x050EAC, delta);
    r.MNMF_MsgInsertValue_InnRestPriceChk_hi.off = shifted(0x050EEC, delta);
    r.MNMF_MsgInsertValue_InnRestPriceChk_lo.off = shifted(0x050EF4, delta);
    r.MNMF_TopMenuHelpRow_InnSaveState_hi.off = shifted(0x04D4FC, delta);
    r.MNMF_TopMenuHelpRow_InnSaveState_lo.off = shifted(0x04D500, delta);
    r.MNMF_TopMenuHelpRow_GuestHallSaveState_hi.off = shifted(0x04DFC4, delta);
    r.MNMF_TopMenuHelpRow_GuestHallSaveState_lo.off = shifted(0x04DFC8, delta);
    r.MNMF_InnSaveState_Describe_jal.off = shifted(0x04D520, delta);
    // Follows the low half's literal by 4, where the inn's description call follows its own by
    // 0x20.
    r.MNMF_GuestHallSaveState_Describe_jal.off = shifted(0x04DFCC, delta);
    r.MNMF_MenuWindowsShow_Describe_jal.off = shifted(0x04F394, delta);
    r.MNMF_MenuWindowsHide_Closing_jal.off = shifted(0x04F408, delta);
}

// Guest join and leave states.
struct MenuGuestRows {
    // Named first but not lowest: at 0x04DD48 this opener lies between the guest hall top and the
    // guest hall save state, behind both of the inn's guest states.
    Off MNMF_GuestHallEntryOpen{"MNMF_GuestHallEntryOpen"};
    // The inn's join state and the guest hall's are separate copies of closely similar code: both
    // have points at +0x3c and +0x1a0, and both reach the insertion pilot at +0xf8 and +0x100.
    Off MNMF_InnGuestJoinState{"MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_3c{"MNMF_InnGuestJoinState+0x3c"};
    Off MNMF_InnGuestJoinState_1a0{"MNMF_InnGuestJoinState+0x1a0"};
    // From here on the inn's points lie 0xc bytes, three instructions, further in than the hall's:
    // +0x1f8 against +0x1ec, +0x274 against +0x268, +0x29c against +0x290. The inn's description
    // call at +0x1e8 falls in the stretch that is longer, and the hall's join state has no such
    // row.
    Off MNMF_InnGuestJoinState_1f8{"MNMF_InnGuestJoinState+0x1f8"};
    Off MNMF_InnGuestJoinState_274{"MNMF_InnGuestJoinState+0x274"};
    Off MNMF_InnGuestJoinState_29c{"MNMF_InnGuestJoinState+0x29c"};
    // Only the start of the inn's leave state has a row. It has neither inner points nor a jump
    // table row, while the guest hall's leave state has both.
    Off MNMF_InnGuestLeaveState{"MNMF_InnGuestLeaveState"};
    Off MNMF_GuestHallJoinState{"MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_3c{"MNMF_GuestHallJoinState+0x3c"};
    Off MNMF_GuestHallJoinState_1a0{"MNMF_GuestHallJoinState+0x1a0"};
    Off MNMF_GuestHallJoinState_1ec{"MNMF_GuestHallJoinState+0x1ec"};
    Off MNMF_GuestHallJoinState_268{"MNMF_GuestHallJoinState+0x268"};
    Off MNMF_GuestHallJoinState_290{"MNMF_GuestHallJoinState+0x290"};
    // The leave state has the join states' first point, +0x3c, but its own distances after it: the
    // next is +0x14c where theirs is +0x1a0.
    Off MNMF_GuestHallLeaveState{"MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_3c{"MNMF_GuestHallLeaveState+0x3c"};
    Off MNMF_GuestHallLeaveState_14c{"MNMF_GuestHallLeaveState+0x14c"};
    Off MNMF_GuestHallLeaveState_198{"MNMF_GuestHallLeaveState+0x198"};
    Off MNMF_GuestHallLeaveState_208{"MNMF_GuestHallLeaveState+0x208"};
    Off MNMF_GuestHallLeaveState_230{"MNMF_GuestHallLeaveState+0x230"};
    // The two polls start 0xd0 bytes apart, and each begins with the lui for the pad trigger word,
    // so the poll's start row and its SYS_PadTrg lui row hold the same offset.
    Off MNMF_PilotListPoll{"MNMF_PilotListPoll"};
    Off MNMF_MemberListPoll{"MNMF_MemberListPoll"};
    // The four list switches start at even steps of 0x30 bytes, from 0x04F0D0 to 0x04F160: pilot
    // list on and off, then member list on and off.
    Off MNMF_PilotListOn{"MNMF_PilotListOn"};
    Off MNMF_PilotListOff{"MNMF_PilotListOff"};
    Off MNMF_MemberListOn{"MNMF_MemberListOn"};
    Off MNMF_MemberListOff{"MNMF_MemberListOff"};
    Off MNMF_StatusCharNo{"MNMF_StatusCharNo"};
    // Each of the two routines has one service call, at +0x1c in the join and at +0x18 in the
    // leave, and they start 0x40 bytes apart.
    Off MNMF_GuestJoin{"MNMF_GuestJoin"};
    Off MNMF_GuestLeave{"MNMF_GuestLeave"};
    // The join and leave states' jump tables (by step); no instruction
    // pair of theirs is known.
    Off MNMF_InnGuestJoinTable{"MNMF_InnGuestJoinState jump table"};
    // As with the inn's stay and rest tables, menu_guest_offsets gives the three tables of this
    // group no offset.
    Off MNMF_GuestHallJoinTable{"MNMF_GuestHallJoinState jump table"};
    Off MNMF_GuestHallLeaveTable{"MNMF_GuestHallLeaveState jump table"};
    // The pad trigger word the list polls test for the status button.
    Off SYS_PadTrg_PilotListPoll_hi{"SYS_PadTrg lui in MNMF_PilotListPoll"};
    // The low half is 8 bytes after the lui in both polls, which puts it in the third instruction
    // of the routine.
    Off SYS_PadTrg_PilotListPoll_lo{"SYS_PadTrg low half in MNMF_PilotListPoll"};
    Off SYS_PadTrg_MemberListPoll_hi{"SYS_PadTrg lui in MNMF_MemberListPoll"};
    Off SYS_PadTrg_MemberListPoll_lo{"SYS_PadTrg low half in MNMF_MemberListPoll"};
    // The pilot word of the message insertion: the character the next
    // message names.
    Off MNMF_MsgInsertPilot_InnGuestJoinState_hi{"MNMF_MsgInsertPilot lui in MNMF_InnGuestJoinState"};
    Off MNMF_MsgInsertPilot_InnGuestJoinState_lo{"MNMF_MsgInsertPilot low half in MNMF_InnGuestJoinState"};
    Off MNMF_MsgInsertPilot_InnGuestLeaveState_hi{"MNMF_MsgInsertPilot lui in MNMF_InnGuestLeaveState"};
    // The pair's position depends on the state: +0xc8 and +0xcc here, +0xac and +0xb0 in the guest
    // hall's leave state. The leave states have the two instructions side by side, while the join
    // states have one between them.
    Off MNMF_MsgInsertPilot_InnGuestLeaveState_lo{"MNMF_MsgInsertPilot low half in MNMF_InnGuestLeaveState"};
    Off MNMF_MsgInsertPilot_GuestHallJoinState_hi{"MNMF_MsgInsertPilot lui in MNMF_GuestHallJoinState"};
    Off MNMF_MsgInsertPilot_GuestHallJoinState_lo{"MNMF_MsgInsertPilot low half in MNMF_GuestHallJoinState"};
    Off MNMF_MsgInsertPilot_GuestHallLeaveState_hi{"MNMF_MsgInsertPilot lui in MNMF_GuestHallLeaveState"};
    Off MNMF_MsgInsertPilot_GuestHallLeaveState_lo{"MNMF_MsgInsertPilot low half in MNMF_GuestHallLeaveState"};
    // The party services and the description routine of other modules.
    Off MNMF_GuestJoin_JoinService_jal{"party-join service call word in MNMF_GuestJoin"};
    // The service rows mark the call sites in these two small routines, not the services
    // themselves.
    Off MNMF_GuestLeave_LeaveService_jal{"party-leave service call word in MNMF_GuestLeave"};
    Off MNMF_InnGuestJoinState_Describe_jal{"description routine call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestLeaveState_Describe_jal{"description routine call word in MNMF_InnGuestLeaveState"};
    // Calls of the town windows whose call words no image gives yet, one
    // row per caller and window routine.
    Off MNMF_MemberListPoll_MemberList_GetStat_jal{"MemberList_GetStat call word in MNMF_MemberListPoll"};
    // The member list's five calls and the pilot list's five are listed in matching order, so the
    // two polls can be compared row by row.
    Off MNMF_MemberListPoll_MemberList_GetPressButton_jal{"MemberList_GetPressButton call word in MNMF_MemberListPoll"};
    Off MNMF_MemberListPoll_MemberList_GetCharaNo_jal{"MemberList_GetCharaNo call word in MNMF_MemberListPoll"};
    Off MNMF_MemberListPoll_MemberList_IsSelect_jal{"MemberList_IsSelect call word in MNMF_MemberListPoll"};
    Off MNMF_MemberListPoll_MemberList_Suspend_jal{"MemberList_Suspend call word in MNMF_MemberListPoll"};
    Off MNMF_PilotListPoll_PilotList_GetSata_jal{"PilotList_GetSata call word in MNMF_PilotListPoll"};
    Off MNMF_PilotListPoll_PilotList_GetPressButton_jal{"PilotList_GetPressButton call word in MNMF_PilotListPoll"};
    Off MNMF_PilotListPoll_PilotList_GetCharNo_jal{"PilotList_GetCharNo call word in MNMF_PilotListPoll"};
    Off MNMF_PilotListPoll_PilotList_IsSelect_jal{"PilotList_IsSelect call word in MNMF_PilotListPoll"};
    Off MNMF_PilotListPoll_PilotList_Suspend_jal{"PilotList_Suspend call word in MNMF_PilotListPoll"};
    // Switching on and switching off call the same three routines, Disp, Suspend and ButtonMode,
    // for either list. The difference between them therefore lies in how the routines are called
    // and not in which ones.
    Off MNMF_MemberListOn_MemberList_Disp_jal{"MemberList_Disp call word in MNMF_MemberListOn"};
    Off MNMF_MemberListOn_MemberList_Suspend_jal{"MemberList_Suspend call word in MNMF_MemberListOn"};
    Off MNMF_MemberListOn_MemberList_ButtonMode_jal{"MemberList_ButtonMode call word in MNMF_MemberListOn"};
    Off MNMF_MemberListOff_MemberList_Disp_jal{"MemberList_Disp call word in MNMF_MemberListOff"};
    Off MNMF_MemberListOff_MemberList_Suspend_jal{"MemberList_Suspend call word in MNMF_MemberListOff"};
    Off MNMF_MemberListOff_MemberList_ButtonMode_jal{"MemberList_ButtonMode call word in MNMF_MemberListOff"};
    Off MNMF_PilotListOn_PilotList_Disp_jal{"PilotList_Disp call word in MNMF_PilotListOn"};
    Off MNMF_PilotListOn_PilotList_Suspend_jal{"PilotList_Suspend call word in MNMF_PilotListOn"};
    Off MNMF_PilotListOn_PilotList_ButtonMode_jal{"PilotList_ButtonMode call word in MNMF_PilotListOn"};
    Off MNMF_PilotListOff_PilotList_Disp_jal{"PilotList_Disp call word in MNMF_PilotListOff"};
    Off MNMF_PilotListOff_PilotList_Suspend_jal{"PilotList_Suspend call word in MNMF_PilotListOff"};
    Off MNMF_PilotListOff_PilotList_ButtonMode_jal{"PilotList_ButtonMode call word in MNMF_PilotListOff"};
    Off MNMF_GuestHallEntryOpen_MemberList_Open_jal{"MemberList_Open call word in MNMF_GuestHallEntryOpen"};
    Off MNMF_GuestHallEntryOpen_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_GuestHallEntryOpen"};
    // Each of the four join and leave states has the same eight window calls: opening and closing
    // Kakunin2, closing and refreshing the member list, opening and closing the status window, and
    // showing and refreshing the shop menu. The call sites are separate, so an offset found for
    // one state says nothing about the other three.
    Off MNMF_InnGuestJoinState_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_MemberList_Close_jal{"MemberList_Close call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_MemberList_Refresh_jal{"MemberList_Refresh call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_TMENU_StatusWinOpen_jal{"TMENU_StatusWinOpen call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_TMENU_StatusWinClose_jal{"TMENU_StatusWinClose call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_InnGuestJoinState"};
    Off MNMF_InnGuestJoinState_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in MNMF_InnGuestJoinState"};
    Off MNMF_GuestHallJoinState_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_MemberList_Close_jal{"MemberList_Close call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_MemberList_Refresh_jal{"MemberList_Refresh call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_TMENU_StatusWinOpen_jal{"TMENU_StatusWinOpen call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_TMENU_StatusWinClose_jal{"TMENU_StatusWinClose call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_GuestHallJoinState"};
    Off MNMF_GuestHallJoinState_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in MNMF_GuestHallJoinState"};
    Off MNMF_InnGuestLeaveState_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_MemberList_Close_jal{"MemberList_Close call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_MemberList_Refresh_jal{"MemberList_Refresh call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_TMENU_StatusWinOpen_jal{"TMENU_StatusWinOpen call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_TMENU_StatusWinClose_jal{"TMENU_StatusWinClose call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_InnGuestLeaveState"};
    Off MNMF_InnGuestLeaveState_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in MNMF_InnGuestLeaveState"};
    Off MNMF_GuestHallLeaveState_Kakunin2_Open_jal{"Kakunin2_Open call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_Kakunin2_Close_jal{"Kakunin2_Close call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_MemberList_Close_jal{"MemberList_Close call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_MemberList_Refresh_jal{"MemberList_Refresh call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_TMENU_StatusWinOpen_jal{"TMENU_StatusWinOpen call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_TMENU_StatusWinClose_jal{"TMENU_StatusWinClose call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_ShopMenu_Disp_jal{"ShopMenu_Disp call word in MNMF_GuestHallLeaveState"};
    Off MNMF_GuestHallLeaveState_ShopMenu_Refresh_jal{"ShopMenu_Refresh call word in MNMF_GuestHallLeaveState"};
};
// Covers the routine starts, inner points, pad trigger and pilot pairs, services and descriptions.
// The three jump tables and the window call rows get no line, so they stay as constructed for any
// delta.
constexpr void menu_guest_offsets(MenuGuestRows& r, s32 delta) {
    r.MNMF_GuestHallEntryOpen.off = shifted(0x04DD48, delta);
    r.MNMF_InnGuestJoinState.off = shifted(0x04D568, delta);
    r.MNMF_InnGuestJoinState_3c.off = shifted(0x04D5A4, delta);
    r.MNMF_InnGuestJoinState_1a0.off = shifted(0x04D708, delta);
    r.MNMF_InnGuestJoinState_1f8.off = shifted(0x04D760, delta);
    r.MNMF_InnGuestJoinState_274.off = shifted(0x04D7DC, delta);
    r.MNMF_InnGuestJoinState_29c.off = shifted(0x04D804, delta);
    r.MNMF_InnGuestLeaveState.off = shifted(0x04D848, delta);
    // The hall's join state is 0xAB0 bytes after the inn's, and that distance holds for the points
    // up to +0x1a0: 0x04D708 + 0xAB0 = 0x04E1B8. Past it the gap is 0xc smaller, so later literals
    // cannot be found by adding the same number.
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
    // Repeats the literal of MNMF_PilotListPoll because the lui is the poll's first instruction;
    // the member list's pair below does the same. If a poll's start changes, its lui line has to
    // follow.
    r.SYS_PadTrg_PilotListPoll_hi.off = shifted(0x04E8E0, delta);
    r.SYS_PadTrg_PilotListPoll_lo.off = shifted(0x04E8E8, delta);
    r.SYS_PadTrg_MemberListPoll_hi.off = shifted(0x04E9B0, delta);
    r.SYS_PadTrg_MemberListPoll_lo.off = shifted(0x04E9B8, delta);
    r.MNMF_MsgInsertPilot_InnGuestJoinState_hi.off = shifted(0x04D660, delta);
    r.MNMF_MsgInsertPilot_InnGuestJoinState_lo.off = shifted(0x04D668, delta);
    r.MNMF_MsgInsertPilot_InnGuestLeaveState_hi.off = shifted(0x04D910, delta);
    r.MNMF_MsgInsertPilot_InnGuestLeaveState_lo.off = shifted(0x04D914, delta);
    // Keeps the 0xAB0 distance from the inn's pair: 0x04D660 + 0xAB0 = 0x04E110.
    r.MNMF_MsgInsertPilot_GuestHallJoinState_hi.off = shifted(0x04E110, delta);
    r.MNMF_MsgInsertPilot_GuestHallJoinState_lo.off = shifted(0x04E118, delta);
    r.MNMF_MsgInsertPilot_GuestHallLeaveState_hi.off = shifted(0x04E394, delta);
    r.MNMF_MsgInsertPilot_GuestHallLeaveState_lo.off = shifted(0x04E398, delta);
    r.MNMF_GuestJoin_JoinService_jal.off = shifted(0x050FD4, delta);
    r.MNMF_GuestLeave_LeaveService_jal.off = shifted(0x051010, delta);
    // Falls 0x10 bytes before the inn join state's +0x1f8 point, 0x04D760.
    r.MNMF_InnGuestJoinState_Describe_jal.off = shifted(0x04D750, delta);
    r.MNMF_InnGuestLeaveState_Describe_jal.off = shifted(0x04D9F8, delta);
}
