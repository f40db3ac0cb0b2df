// The rows of the information message window, which the battle, sub-menu,
// title and battle test images carry: its functions (no offsets known), its
// module data and texts.
#pragma once
#include "game/guest.h"

struct InfoWinFuncRows {
    Off INFOW_Init{"INFOW_Init"};
    Off INFOW_Open{"INFOW_Open"};
    Off INFOW_Reset{"INFOW_Reset"};
    Off INFOW_SuspendON{"INFOW_SuspendON"};
    Off INFOW_SuspendOFF{"INFOW_SuspendOFF"};
    Off INFOW_ChangeMessage{"INFOW_ChangeMessage"};
    Off INFOW_SetDamageMessage{"INFOW_SetDamageMessage"};
    Off INFOW_Close{"INFOW_Close"};
    Off INFOW_IsEnd{"INFOW_IsEnd"};
    Off INFOW_Task{"INFOW_Task"};
    Off INFOW_DrawInit{"INFOW_DrawInit"};
    Off INFOW_Draw{"INFOW_Draw"};
    Off INFOW_DrawDataUnlink{"INFOW_DrawDataUnlink"};
};
struct InfoWinDataRows {
    // u32: the guest address of the window's task record, 0 = no window.
    Off INFOW_TaskHandle{"INFOW_TaskHandle"};
    // 1024 bytes: the text shown, copy 0 at +0 and copy 1 (the ticker's
    // second copy) at +512, each NUL-terminated, at most 511 characters.
    Off INFOW_MsgBuff{"INFOW_MsgBuff"};
    // 853 u32 guest addresses of NUL-terminated texts, by message number.
    Off INFOW_MsgTbl{"INFOW_MsgTbl"};
    // A string of 8 characters that opens a tag in a message template.
    Off INFOW_TagMarker{"INFOW tag marker"};
    // A string of 2 characters that closes a tag.
    Off INFOW_TagEnd{"INFOW tag terminator"};
    // Strings: the keywords of a tag (1 a name of the name table, 2 and 5 an
    // item, 3 a charge attack, 4 a technique).
    Off INFOW_Keyword1{"INFOW keyword 1"};
    Off INFOW_Keyword2{"INFOW keyword 2"};
    Off INFOW_Keyword3{"INFOW keyword 3"};
    Off INFOW_Keyword4{"INFOW keyword 4"};
    Off INFOW_Keyword5{"INFOW keyword 5"};
    // u32 guest addresses of strings, indexed by a template parameter: what
    // keyword 1 inserts.
    Off INFOW_NameTbl{"INFOW name table"};
    // 18 bytes: two NUL-padded strings of 9 bytes, by damage kind 0 and 1.
    Off INFOW_DamagePrefix{"INFOW damage prefixes"};
    // A string: the end of a damage message.
    Off INFOW_DamageSuffix{"INFOW damage suffix"};
    // 5 u8 part kinds of the frame (indexed by part).
    Off INFOW_PartKinds{"INFOW frame part kinds"};
    // 5 gouraud parts of 30 bytes (WING4Part): the frame.
    Off INFOW_G4Parts{"INFOW frame G4 parts"};
    // Print formats taking the text as their one argument: line and region.
    Off INFOW_LineFormat{"INFOW line format"};
    Off INFOW_RegionFormat{"INFOW region format"};
};
struct InfoWinRows : InfoWinFuncRows, InfoWinDataRows {};
