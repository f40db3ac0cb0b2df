// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// bench gives them offsets of its own.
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
};
