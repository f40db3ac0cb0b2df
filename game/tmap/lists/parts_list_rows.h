// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The parts list.
struct PartsListRows {
    Off PartsList_Open{"PartsList_Open"};
    Off PartsList_Task{"PartsList_Task"};
    Off PartsList_GetStat{"PartsList_GetStat"};
    Off PartsList_GetPressButton{"PartsList_GetPressButton"};
    Off PartsList_GetSelectItem{"PartsList_GetSelectItem"};
    Off PartsInfoPanel_Suspend{"PartsInfoPanel_Suspend"};
    Off PartsList_SetBright{"PartsList_SetBright"};
    Off PartsList_Refresh{"PartsList_Refresh"};
    Off PartsList_Close{"PartsList_Close"};

    // The list's globals: its task and frame records, its state and
    // answer, the entry in the top row, the cursor row, the entry count and
    // the rows shown, the slot's category, whether the unit is a stock
    // unit, the scroll thumb's pixels per entry, the bar's pulse direction,
    // and the entries (u16: an item, 0xFFFF remove, 0xFFFE none) with their
    // counts (u8).
    Off PartsList_TaskRec{"PartsList_TaskRec"};
    Off PartsList_FrameRec{"PartsList_FrameRec"};
    Off PartsList_State{"PartsList_State"};
    Off PartsList_Result{"PartsList_Result"};
    Off PartsList_Top{"PartsList_Top"};
    Off PartsList_Cursor{"PartsList_Cursor"};
    Off PartsList_Count{"PartsList_Count"};
    Off PartsList_Rows{"PartsList_Rows"};
    Off PartsList_Category{"PartsList_Category"};
    Off PartsList_Stock{"PartsList_Stock"};
    Off PartsList_ThumbStep{"PartsList_ThumbStep"};
    Off PartsList_Blink{"PartsList_Blink"};
    Off PartsList_Entries{"PartsList_Entries"};
    Off PartsList_Counts{"PartsList_Counts"};
    // Its layout: the category of each part slot (u8), the cursor bar's y
    // (u16) and the text's y (s16) per row, the icon table (u16 u, u16 v
    // per icon kind), the two row prefixes (no spare, spares) and the
    // scroll bar's y (u16).
    Off PartsList_SlotCategory{"PartsList_SlotCategory"};
    Off PartsList_BarYTable{"PartsList_BarYTable"};
    Off PartsList_RowTextYTable{"PartsList_RowTextYTable"};
    Off PartsList_IconTable{"PartsList_IconTable"};
    Off PartsList_Prefixes{"PartsList_Prefixes"};
    Off PartsList_ScrollTop{"PartsList_ScrollTop"};
    // Its texts.
    Off PartsList_NoneText{"PartsList_NoneText"};
    Off PartsList_RemoveText{"PartsList_RemoveText"};
    Off PartsList_RowFormat{"PartsList_RowFormat"};
    Off PartsList_CountFormat{"PartsList_CountFormat"};
    Off PartsList_NoCountFormat{"PartsList_NoCountFormat"};
    // The town's globals as the list reads them: window priority (u16),
    // frame draw priority (word), first prim (u16), text priority (u16),
    // the icons' priority byte, the window texture table (4 bytes an
    // entry), the window resource record (its entry number at +332) and the
    // window layout record (the icons' z at +24).
    Off PartsList_WindowPriority{"PartsList_WindowPriority"};
    Off PartsList_FramePriority{"PartsList_FramePriority"};
    Off PartsList_FirstPrim{"PartsList_FirstPrim"};
    Off PartsList_TextPriority{"PartsList_TextPriority"};
    Off PartsList_IconPriority{"PartsList_IconPriority"};
    Off PartsList_TextureTable{"PartsList_TextureTable"};
    Off PartsList_WindowResource{"PartsList_WindowResource"};
    Off PartsList_WindowLayout{"PartsList_WindowLayout"};
    // Calls into the sub-menu image.
    Off PartsList_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in PartsList_Open"};
};
