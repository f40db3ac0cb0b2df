// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The member list.
struct MemberListRows {
    Off MemberList_Open{"MemberList_Open"};
    Off MemberList_Task{"MemberList_Task"};
    Off MemberList_GetStat{"MemberList_GetStat"};
    Off MemberList_GetPressButton{"MemberList_GetPressButton"};
    Off MemberList_GetCharaNo{"MemberList_GetCharaNo"};
    Off MemberList_IsSelect{"MemberList_IsSelect"};
    Off MemberList_ButtonMode{"MemberList_ButtonMode"};
    Off MemberList_Suspend{"MemberList_Suspend"};
    Off MemberList_Disp{"MemberList_Disp"};
    Off MemberList_Refresh{"MemberList_Refresh"};
    Off MemberList_Close{"MemberList_Close"};

    // The list's globals: its task and frame records, the kind it lists,
    // its state, answer and button mode, the cursor row, the entry in the
    // top row, the entry count and the rows shown, the bar's pulse
    // direction and the scroll thumb's pixels per entry.
    Off MemberList_TaskRec{"MemberList_TaskRec"};
    Off MemberList_FrameRec{"MemberList_FrameRec"};
    Off MemberList_Kind{"MemberList_Kind"};
    Off MemberList_State{"MemberList_State"};
    Off MemberList_Result{"MemberList_Result"};
    Off MemberList_Mode{"MemberList_Mode"};
    Off MemberList_Cursor{"MemberList_Cursor"};
    Off MemberList_Top{"MemberList_Top"};
    Off MemberList_Count{"MemberList_Count"};
    Off MemberList_Rows{"MemberList_Rows"};
    Off MemberList_Blink{"MemberList_Blink"};
    Off MemberList_ScrollStep{"MemberList_ScrollStep"};
    // Its layout: the cursor bar's y per row, the y of the level and pilot
    // texts and of the unit text per row (s16 each), the two row prefixes
    // (text addresses: selectable, refused) and the scroll bar's top.
    Off MemberList_BarYTable{"MemberList_BarYTable"};
    Off MemberList_RowTextYTable{"MemberList_RowTextYTable"};
    Off MemberList_UnitTextYTable{"MemberList_UnitTextYTable"};
    Off MemberList_Prefixes{"MemberList_Prefixes"};
    Off MemberList_ScrollTop{"MemberList_ScrollTop"};
    // Its texts.
    Off MemberList_Heading1{"MemberList_Heading1"};
    Off MemberList_Heading2{"MemberList_Heading2"};
    Off MemberList_LevelFormat{"MemberList_LevelFormat"};
    Off MemberList_PilotFormat{"MemberList_PilotFormat"};
    Off MemberList_UnitFormat{"MemberList_UnitFormat"};
    // The town's window priority (u16), frame draw priority (word), first
    // frame prim (u16) and text priority (u16), as the list reads them.
    Off MemberList_WindowPriority{"MemberList_WindowPriority"};
    Off MemberList_FramePriority{"MemberList_FramePriority"};
    Off MemberList_FirstPrim{"MemberList_FirstPrim"};
    Off MemberList_TextPriority{"MemberList_TextPriority"};
    // Calls into the sub-menu image.
    Off MemberList_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in MemberList_Open"};
};
