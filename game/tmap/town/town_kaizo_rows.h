// The rows of the modification-level window, one struct per area, and their
// offsets in the town image at delta 0 (an image holding a copy of the code
// `delta` bytes away takes the same offsets moved by it).
#pragma once
#include "game/guest.h"

// Modification-level window.
struct KaizoWinRows {
    // The members from here to TMENU_KaiLvWinDelPrim stand for function entries. The later ones
    // stand for single instruction words inside those functions, from which an address or a call
    // target is read, so the two kinds can't be swapped.
    Off TMENU_KaiLvWinInit{"TMENU_KaiLvWinInit"};
    Off TMENU_KaiLvWinOpen{"TMENU_KaiLvWinOpen"};
    Off TMENU_KaiLvWinSuspendON{"TMENU_KaiLvWinSuspendON"};
    Off TMENU_KaiLvWinSuspendOFF{"TMENU_KaiLvWinSuspendOFF"};
    Off TMENU_KaiLvWinClose{"TMENU_KaiLvWinClose"};
    Off TMENU_KaiLvWinIsEnd{"TMENU_KaiLvWinIsEnd"};
    Off TMENU_KaiLvWinReset{"TMENU_KaiLvWinReset"};
    Off TMENU_KaiLvWinTask{"TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinDelPrim{"TMENU_KaiLvWinDelPrim"};
    // The window's task handle, reached by each function through its own pair.
    Off TMENU_KaiLvWinHandle_Init_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinInit"};
    // A MIPS lui supplies the upper 16 bits and the low half is added as a signed number. A low
    // half of 0x8000 or more therefore goes with a lui one higher: 0x00128000 is lui 0x0013 with
    // low half 0x8000. Neither word gives the address alone.
    Off TMENU_KaiLvWinHandle_Init_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinInit"};
    Off TMENU_KaiLvWinHandle_Open_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinOpen"};
    Off TMENU_KaiLvWinHandle_Open_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinOpen"};
    // Open has one lui row for the handle, so this low half and the reread one both belong with
    // TMENU_KaiLvWinHandle_Open_hi.
    Off TMENU_KaiLvWinHandle_Open_store{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinOpen (store)"};
    Off TMENU_KaiLvWinHandle_Open_reread{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinOpen (read again)"};
    Off TMENU_KaiLvWinHandle_SuspendON_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinSuspendON"};
    Off TMENU_KaiLvWinHandle_SuspendON_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinSuspendON"};
    Off TMENU_KaiLvWinHandle_SuspendOFF_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinSuspendOFF"};
    Off TMENU_KaiLvWinHandle_SuspendOFF_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinSuspendOFF"};
    Off TMENU_KaiLvWinHandle_Close_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinClose"};
    Off TMENU_KaiLvWinHandle_Close_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinClose"};
    Off TMENU_KaiLvWinHandle_IsEnd_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinIsEnd"};
    Off TMENU_KaiLvWinHandle_IsEnd_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinIsEnd"};
    Off TMENU_KaiLvWinHandle_Reset_hi{"TMENU_KaiLvWinHandle lui in TMENU_KaiLvWinReset"};
    Off TMENU_KaiLvWinHandle_Reset_lo{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinReset"};
    // As in Open, the extra low halves have no lui row of their own and go with
    // TMENU_KaiLvWinHandle_Reset_hi.
    Off TMENU_KaiLvWinHandle_Reset_reread{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinReset (read again)"};
    Off TMENU_KaiLvWinHandle_Reset_store{"TMENU_KaiLvWinHandle low half in TMENU_KaiLvWinReset (store)"};
    // The task function and the error text Open hands on.
    Off TMENU_KaiLvWinTaskAddr_hi{"TMENU_KaiLvWinTaskAddr lui in TMENU_KaiLvWinOpen"};
    Off TMENU_KaiLvWinTaskAddr_lo{"TMENU_KaiLvWinTaskAddr low half in TMENU_KaiLvWinOpen"};
    Off TMENU_KaiLvWinErrorText_hi{"TMENU_KaiLvWinErrorText lui in TMENU_KaiLvWinOpen"};
    Off TMENU_KaiLvWinErrorText_lo{"TMENU_KaiLvWinErrorText low half in TMENU_KaiLvWinOpen"};
    // The window-frame record: its pair at set-up, its low half every frame
    // and the word the text camera is stored in; the two addresses the
    // set-up writes into it; the number table and the caption.
    Off TMENU_KaiLvWinFrame_hi{"TMENU_KaiLvWinFrame lui in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinFrame_lo{"TMENU_KaiLvWinFrame low half in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinFrame_frame{"TMENU_KaiLvWinFrame low half in TMENU_KaiLvWinTask (every frame)"};
    // This low half addresses the camera's word, so it need not equal the one in
    // TMENU_KaiLvWinFrame_lo, though both go with the same lui row.
    Off TMENU_KaiLvWinFrame_camera{"TMENU_KaiLvWinFrame low half in TMENU_KaiLvWinTask (camera word)"};
    Off TMENU_KaiLvWinFrameAddr1_hi{"TMENU_KaiLvWinFrameAddr1 lui in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinFrameAddr1_lo{"TMENU_KaiLvWinFrameAddr1 low half in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinFrameAddr2_hi{"TMENU_KaiLvWinFrameAddr2 lui in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinFrameAddr2_lo{"TMENU_KaiLvWinFrameAddr2 low half in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinNumTable_hi{"TMENU_KaiLvWinNumTable lui in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinNumTable_lo{"TMENU_KaiLvWinNumTable low half in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinCaption_hi{"TMENU_KaiLvWinCaption lui in TMENU_KaiLvWinTask"};
    Off TMENU_KaiLvWinCaption_lo{"TMENU_KaiLvWinCaption low half in TMENU_KaiLvWinTask"};
    // The window-frame routines of the window module.
    Off TMENU_KaiLvWinTask_FrameInit_jal{"window-frame set-up call word in TMENU_KaiLvWinTask"};
    // A jal holds its whole target in one word, so there is no hi/lo pair: the low 26 bits count
    // instructions, and a field of 0x40000 means byte address 0x100000 within the current 256 MB
    // region.
    Off TMENU_KaiLvWinTask_FrameDraw_jal{"window-frame drawing call word in TMENU_KaiLvWinTask"};
};
// The member initialisers give only the descriptive text; the offsets come from here, one
// assignment for each member. A new member needs its own line, and all lines must pass the same
// delta, or an entry and the words inside it would point into different copies.
constexpr void kaizo_win_offsets(KaizoWinRows& r, s32 delta) {
    // Entries rise in address order, which gives a check on the rows below: a word of Init must
    // lie from 0x051438 up to, but not including, Open's entry at 0x051448, a span of four
    // instructions.
    r.TMENU_KaiLvWinInit.off = shifted(0x051438, delta);
    r.TMENU_KaiLvWinOpen.off = shifted(0x051448, delta);
    r.TMENU_KaiLvWinSuspendON.off = shifted(0x0514D8, delta);
    r.TMENU_KaiLvWinSuspendOFF.off = shifted(0x0514F0, delta);
    r.TMENU_KaiLvWinClose.off = shifted(0x051508, delta);
    r.TMENU_KaiLvWinIsEnd.off = shifted(0x051520, delta);
    r.TMENU_KaiLvWinReset.off = shifted(0x051530, delta);
    r.TMENU_KaiLvWinTask.off = shifted(0x051580, delta);
    r.TMENU_KaiLvWinDelPrim.off = shifted(0x0517C8, delta);
    // Equal to Init's entry because the lui is its first instruction. The same holds for both
    // Suspend functions, Close and IsEnd, while in Open and Reset the lui comes 8 bytes after the
    // entry.
    r.TMENU_KaiLvWinHandle_Init_hi.off = shifted(0x051438, delta);
    r.TMENU_KaiLvWinHandle_Init_lo.off = shifted(0x051440, delta);
    r.TMENU_KaiLvWinHandle_Open_hi.off = shifted(0x051450, delta);
    r.TMENU_KaiLvWinHandle_Open_lo.off = shifted(0x051458, delta);
    r.TMENU_KaiLvWinHandle_Open_store.off = shifted(0x051490, delta);
    r.TMENU_KaiLvWinHandle_Open_reread.off = shifted(0x0514A0, delta);
    r.TMENU_KaiLvWinHandle_SuspendON_hi.off = shifted(0x0514D8, delta);
    r.TMENU_KaiLvWinHandle_SuspendON_lo.off = shifted(0x0514E0, delta);
    r.TMENU_KaiLvWinHandle_SuspendOFF_hi.off = shifted(0x0514F0, delta);
    // The low half directly follows its lui here and in IsEnd; in the other handle pairs it comes
    // 8 bytes after. Never derive one offset from the other.
    r.TMENU_KaiLvWinHandle_SuspendOFF_lo.off = shifted(0x0514F4, delta);
    r.TMENU_KaiLvWinHandle_Close_hi.off = shifted(0x051508, delta);
    r.TMENU_KaiLvWinHandle_Close_lo.off = shifted(0x051510, delta);
    r.TMENU_KaiLvWinHandle_IsEnd_hi.off = shifted(0x051520, delta);
    r.TMENU_KaiLvWinHandle_IsEnd_lo.off = shifted(0x051524, delta);
    r.TMENU_KaiLvWinHandle_Reset_hi.off = shifted(0x051538, delta);
    r.TMENU_KaiLvWinHandle_Reset_lo.off = shifted(0x051540, delta);
    r.TMENU_KaiLvWinHandle_Reset_reread.off = shifted(0x051568, delta);
    r.TMENU_KaiLvWinHandle_Reset_store.off = shifted(0x05156C, delta);
    // Grouped by what they address, not by position: this pair lies between Open's first handle
    // access and its store at 0x051490.
    r.TMENU_KaiLvWinTaskAddr_hi.off = shifted(0x051478, delta);
    r.TMENU_KaiLvWinTaskAddr_lo.off = shifted(0x051480, delta);
    r.TMENU_KaiLvWinErrorText_hi.off = shifted(0x051494, delta);
    r.TMENU_KaiLvWinErrorText_lo.off = shifted(0x05149C, delta);
    r.TMENU_KaiLvWinFrame_hi.off = shifted(0x0515A4, delta);
    // This low half is 28 bytes after its lui, with other instructions between them.
    r.TMENU_KaiLvWinFrame_lo.off = shifted(0x0515C0, delta);
    r.TMENU_KaiLvWinFrame_frame.off = shifted(0x051678, delta);
    r.TMENU_KaiLvWinFrame_camera.off = shifted(0x0515CC, delta);
    // The two address pairs interleave: lui at 0x0515C8 and 0x0515D0, low halves at 0x0515D8 and
    // 0x0515DC. Pair them by name, not by nearness.
    r.TMENU_KaiLvWinFrameAddr1_hi.off = shifted(0x0515C8, delta);
    r.TMENU_KaiLvWinFrameAddr1_lo.off = shifted(0x0515D8, delta);
    r.TMENU_KaiLvWinFrameAddr2_hi.off = shifted(0x0515D0, delta);
    r.TMENU_KaiLvWinFrameAddr2_lo.off = shifted(0x0515DC, delta);
    r.TMENU_KaiLvWinNumTable_hi.off = shifted(0x05177C, delta);
    r.TMENU_KaiLvWinNumTable_lo.off = shifted(0x051788, delta);
    r.TMENU_KaiLvWinCaption_hi.off = shifted(0x051728, delta);
    r.TMENU_KaiLvWinCaption_lo.off = shifted(0x051730, delta);
    // The set-up call comes after the frame address words above, and the drawing call after the
    // every-frame low half at 0x051678.
    r.TMENU_KaiLvWinTask_FrameInit_jal.off = shifted(0x051630, delta);
    r.TMENU_KaiLvWinTask_FrameDraw_jal.off = shifted(0x05169C, delta);
}
