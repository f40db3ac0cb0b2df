// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The item list: its calls, its task, its display and the party comparison.
struct ItemListRows {
    Off ItemList_Open{"ItemList_Open"};
    Off ItemList_Refresh{"ItemList_Refresh"};
    Off ItemList_GetStat{"ItemList_GetStat"};
    Off ItemList_GetPressButton{"ItemList_GetPressButton"};
    Off ItemList_GetItemNo{"ItemList_GetItemNo"};
    Off ItemList_GetItemNum{"ItemList_GetItemNum"};
    Off ItemList_GetStockUnitIdx{"ItemList_GetStockUnitIdx"};
    Off ItemList_SuspendOff{"ItemList_SuspendOff"};
    Off ItemList_Jiko{"ItemList_Jiko"};
    Off ItemList_SetBright{"ItemList_SetBright"};
    Off ItemList_Close{"ItemList_Close"};
    Off ItemList_Task{"ItemList_Task"};
    Off ItemList_MakeCompareData{"ItemList_MakeCompareData"};
    Off ItemList_SobiChk{"ItemList_SobiChk"};
    Off ItemList_SearchItemNo{"ItemList_SearchItemNo"};

    // The list's globals: the task and its four frames, the state, the
    // answer, how it was opened, the rows on the page and the count entry.
    Off ItemList_TaskRec{"ItemList_TaskRec"};               // u32
    Off ItemList_ListFrameRec{"ItemList_ListFrameRec"};     // u32
    Off ItemList_OwnedFrameRec{"ItemList_OwnedFrameRec"};   // u32
    Off ItemList_TotalFrameRec{"ItemList_TotalFrameRec"};   // u32
    Off ItemList_CompareFrameRec{"ItemList_CompareFrameRec"};  // u32
    Off ItemList_State{"ItemList_State"};                   // s32
    Off ItemList_PressButton{"ItemList_PressButton"};       // s32
    Off ItemList_Mode{"ItemList_Mode"};                     // s32: 0 buy, 1 sell
    Off ItemList_CompareOn{"ItemList_CompareOn"};           // s32
    Off ItemList_ShopNo{"ItemList_ShopNo"};                 // s32
    Off ItemList_RowCount{"ItemList_RowCount"};             // s32
    Off ItemList_RowsShown{"ItemList_RowsShown"};           // s32
    Off ItemList_TopRow{"ItemList_TopRow"};                 // s32
    Off ItemList_CursorLine{"ItemList_CursorLine"};         // s32
    Off ItemList_ItemNum{"ItemList_ItemNum"};               // s32: the chosen count
    Off ItemList_CountLimit{"ItemList_CountLimit"};         // s32
    Off ItemList_UnitPrice{"ItemList_UnitPrice"};           // s32
    Off ItemList_Total{"ItemList_Total"};                   // s32
    Off ItemList_Owned{"ItemList_Owned"};                   // s32: the owned panel's figure
    Off ItemList_CountOn{"ItemList_CountOn"};               // u8: the count box shown
    Off ItemList_PulseDir{"ItemList_PulseDir"};             // s32: 1 rising
    Off ItemList_ScrollStep{"ItemList_ScrollStep"};         // f32
    // The party comparison of the piece under the cursor.
    Off ItemList_SlotChara{"ItemList_SlotChara"};           // s32 [6]
    Off ItemList_SlotValue{"ItemList_SlotValue"};           // s16 [6]
    Off ItemList_CompareKind{"ItemList_CompareKind"};       // s8: -1 no equipment piece
    Off ItemList_PieceValue{"ItemList_PieceValue"};         // s16
    // The rows, 1028 entries each.
    Off ItemList_RowItem{"ItemList_RowItem"};               // u16
    Off ItemList_RowStock{"ItemList_RowStock"};             // s8: -1 an item row
    Off ItemList_RowPrice{"ItemList_RowPrice"};             // s32
    Off ItemList_RowRefused{"ItemList_RowRefused"};         // u8

    // The town's data the list reads.
    Off ItemList_ShopStockTable{"ItemList_ShopStockTable"};      // 12 u16 a shop
    Off ItemList_WindowPriority{"ItemList_WindowPriority"};      // u16
    Off ItemList_FramePriority{"ItemList_FramePriority"};        // s32
    Off ItemList_FrameDrawPriority{"ItemList_FrameDrawPriority"};  // u32
    Off ItemList_FirstPrim{"ItemList_FirstPrim"};                // s32
    Off ItemList_TextPriority{"ItemList_TextPriority"};          // u16
    Off ItemList_PrimLayout{"ItemList_PrimLayout"};              // f32 depth at +24
    Off ItemList_IconIndexTable{"ItemList_IconIndexTable"};      // u32
    Off ItemList_TextureList{"ItemList_TextureList"};            // 4 bytes: u16 slot
    Off ItemList_RowColours{"ItemList_RowColours"};              // u32 [2]
    Off ItemList_Canning{"ItemList_Canning"};                    // s8
    // Its texts: text addresses for the two tables, the texts themselves
    // for the others.
    Off ItemList_TitleTable{"ItemList_TitleTable"};
    Off ItemList_TitleFormat{"ItemList_TitleFormat"};
    Off ItemList_RowNameFormat{"ItemList_RowNameFormat"};
    Off ItemList_RowPriceFormat{"ItemList_RowPriceFormat"};
    Off ItemList_RefusedText{"ItemList_RefusedText"};
    Off ItemList_CountFormat{"ItemList_CountFormat"};
    Off ItemList_PanelLabelTable{"ItemList_PanelLabelTable"};
    Off ItemList_PanelLabelFormat{"ItemList_PanelLabelFormat"};
    Off ItemList_OwnedFormat{"ItemList_OwnedFormat"};
    Off ItemList_OwnedTrailText{"ItemList_OwnedTrailText"};
    Off ItemList_TotalFormat{"ItemList_TotalFormat"};
    Off ItemList_FitNameFormat{"ItemList_FitNameFormat"};
    Off ItemList_NoFitNameFormat{"ItemList_NoFitNameFormat"};
    Off ItemList_NoFitText{"ItemList_NoFitText"};
    Off ItemList_HigherText{"ItemList_HigherText"};
    Off ItemList_LowerText{"ItemList_LowerText"};
    Off ItemList_EqualText{"ItemList_EqualText"};

    // Its calls into the sub-menu image: the four frames.
    Off ItemList_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in ItemList_Open"};
    Off ItemList_Open_BaseWindowOpen_jal_2{"BaseWindowOpen call word in ItemList_Open (owned panel)"};
    Off ItemList_Open_BaseWindowOpen_jal_3{"BaseWindowOpen call word in ItemList_Open (total panel)"};
    Off ItemList_Open_BaseWindowOpen_jal_4{"BaseWindowOpen call word in ItemList_Open (comparison panel)"};
};
