// The rows of one of the town's windows: its functions, labels, module
// variables, tables, texts, relocated pairs and call words. No image knows
// their offsets yet, so they stay out of the town image's table and a test
// fixture gives them offsets of its own.
#pragma once
#include "game/guest.h"

// The shop menu.
struct ShopMenuRows {
    Off ShopMenu_Open{"ShopMenu_Open"};
    Off ShopMenu_Task{"ShopMenu_Task"};
    Off ShopMenu_GetSata{"ShopMenu_GetSata"};
    Off ShopMenu_GetPressButton{"ShopMenu_GetPressButton"};
    Off ShopMenu_GetCurosrPos{"ShopMenu_GetCurosrPos"};
    Off ShopMenu_SetCursorPos{"ShopMenu_SetCursorPos"};
    Off ShopMenu_Suspend{"ShopMenu_Suspend"};
    Off ShopMenu_Disp{"ShopMenu_Disp"};
    Off ShopMenu_Bright{"ShopMenu_Bright"};
    Off ShopMenu_Refresh{"ShopMenu_Refresh"};
    Off ShopMenu_Close{"ShopMenu_Close"};
    // The menu's own words: its task record, its frame's, the cursor bar's
    // pulse direction (s32, 1 fading in) and the inn's two prices (s32).
    Off ShopMenu_TaskRec{"ShopMenu_TaskRec"};
    Off ShopMenu_FrameRec{"ShopMenu_FrameRec"};
    Off ShopMenu_BarFadeIn{"ShopMenu_BarFadeIn"};
    Off ShopMenu_InnPrices{"ShopMenu_InnPrices"};
    // Per menu kind: six s8 entry codes, six label text addresses, the u16
    // frame width and the u16 cursor bar width.
    Off ShopMenu_CodeTable{"ShopMenu_CodeTable"};
    Off ShopMenu_LabelTable{"ShopMenu_LabelTable"};
    Off ShopMenu_WidthTable{"ShopMenu_WidthTable"};
    Off ShopMenu_BarWidthTable{"ShopMenu_BarWidthTable"};
    // The format texts of a label and of an inn price.
    Off ShopMenu_LabelFormat{"ShopMenu_LabelFormat"};
    Off ShopMenu_PriceFormat{"ShopMenu_PriceFormat"};
    // The town's window settings as the menu reads them: the window
    // priority word (low byte), the s16 text priority, the s32 frame draw
    // priority and the u16 first frame prim.
    Off ShopMenu_WindowPriority{"ShopMenu_WindowPriority"};
    Off ShopMenu_TextPriority{"ShopMenu_TextPriority"};
    Off ShopMenu_FrameDrawPriority{"ShopMenu_FrameDrawPriority"};
    Off ShopMenu_FirstFramePrim{"ShopMenu_FirstFramePrim"};
    Off ShopMenu_Open_BaseWindowOpen_jal{"BaseWindowOpen call word in ShopMenu_Open"};
};
