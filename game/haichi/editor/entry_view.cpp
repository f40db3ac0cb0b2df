// The entry camera view: the editor task's modes 8, 22. Mode 8 points the
// field camera at the selected entry's character and goes on with mode 22,
// which edits the four camera values from the pad, sets the camera again
// whenever one changes and prints them, until Cross returns to the
// placement menu. The camera takes the entry's character, the grid value
// plus 96 times the Start value as its angle step, the Square value as its
// zoom and the Triangle value as its fourth value.
//
// The pad is read from the game's own words, not the field task's: the
// field task is suspended here and its pad copy holds whatever it last
// read (the Cross that left the walk, say). Directions act on the repeat
// word, the other buttons on the newly pressed word, Square and Triangle
// count while held.
#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/main/core/game_pad.h"

namespace {
constexpr u16 PAD_L2 = 0x0001, PAD_L1 = 0x0004, PAD_TRIANGLE = 0x0010, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080,
              PAD_START = 0x0800;
constexpr s32 GRID = 96, START_VALUES = 5;

s16 get16(EeCtx* c, const HaichiLayout& L, const Off& row) { return ld<s16>(c, L.at(c, row)); }
void set16(EeCtx* c, const HaichiLayout& L, const Off& row, s32 v) { st<s16>(c, L.at(c, row), (s16)v); }

// The character id of the selected entry.
s32 entry_character(EeCtx* c, const HaichiLayout& L) {
    u32 e = HaichiTable::entry(L.at(c, L.haichitbl), (u16)ld<u32>(c, L.at(c, L.haichisel)));
    return HaichiEntry::labelno.get(c, e);
}

// A step of ten: the value snapped to its tens toward zero, then moved.
s32 tens_step(EeCtx* c, s32 v, s32 by) { return div_q(c, v, 10) * 10 + by; }

void set_camera(EeCtx* c, const HaichiLayout& L, u32 self, s32 fourth) {
    haichi_call(c, self, L, L.FMAP_CameraMode, 1);
    s32 step = (s32)get16(c, L, L.camgrid) + GRID * get16(c, L, L.camstart);
    haichi_call(c, self, L, L.FMAP_CameraAngle2, entry_character(c, L), (s32)(s16)step,
                (s32)get16(c, L, L.camsquare), (s32)(s16)fourth);
}
}  // namespace

HaichiStep haichi_mode_8(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    set_camera(c, L, self, dp_to_s32((double)get16(c, L, L.camtriangle) / 100.0));
    HaichiWork::mode.set(c, work, 22);
    return HaichiStep::go_on;
}

HaichiStep haichi_mode_22(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    const Off* values[4] = {&L.camgrid, &L.camtriangle, &L.camsquare, &L.camstart};
    const Off* copies[4] = {&L.camgridcopy, &L.camtrianglecopy, &L.camsquarecopy, &L.camstartcopy};
    for (int i = 0; i < 4; i++) set16(c, L, *copies[i], get16(c, L, *values[i]));

    u16 t = SYS_PadTrg.get(c, 0), h = SYS_PadHold.get(c, 0), r = SYS_PadRep.get(c, 0);
    if (h & PAD_SQUARE) {
        s32 q = get16(c, L, L.camsquare);
        if (r & PAD_RIGHT) q = tens_step(c, q, 10);
        if (r & PAD_LEFT) q = tens_step(c, q, -10);
        if (r & PAD_UP) q = q + 1;
        if (r & PAD_DOWN) q = q - 1;
        if ((s16)q < 1) q = 1;
        set16(c, L, L.camsquare, q);
    } else if (h & PAD_TRIANGLE) {
        s32 p = get16(c, L, L.camtriangle);
        if (r & PAD_RIGHT) p = tens_step(c, p, 10);
        if (r & PAD_LEFT) p = tens_step(c, p, -10);
        if (r & PAD_UP) p = p + 1;
        if (r & PAD_DOWN) p = p - 1;
        set16(c, L, L.camtriangle, p);
    } else {
        s32 g = get16(c, L, L.camgrid);
        if (r & PAD_RIGHT) g = (g & 7) == 0 ? g + 7 : g - 1;
        if (r & PAD_LEFT) g = div_r(c, g, 8) == 7 ? g - 7 : g + 1;
        if ((t & PAD_L1) && div_r(c, g, 32) >= 8) g -= 8;
        if ((t & PAD_L2) && div_r(c, g, 32) < 24) g += 8;
        if (r & PAD_UP) g += 32;
        if (r & PAD_DOWN) g -= 32;
        if (g >= GRID) g -= GRID;
        if (g < 0) g += GRID;
        set16(c, L, L.camgrid, g);
    }
    if (t & PAD_START) {
        s32 s = get16(c, L, L.camstart) + 1;
        set16(c, L, L.camstart, s >= START_VALUES ? 0 : s);
    }

    bool changed = false;
    for (int i = 0; i < 4; i++) changed |= get16(c, L, *copies[i]) != get16(c, L, *values[i]);
    if (changed) set_camera(c, L, self, get16(c, L, L.camtriangle));

    if (t & PAD_CROSS) {
        HaichiWork::mode.set(c, work, 6);
        return HaichiStep::finish;
    }
    call(c, self, addr_of::FSF_SetDispArea, 0, 0, 512, 34, 0);
    call(c, self, addr_of::FSF_SetPriority, 254);
    call(c, self, addr_of::FSF_SetTiming, 3);
    call(c, self, addr_of::FSF_SetFont, 0);
    call(c, self, addr_of::FSF_FlagOn, 0x400);
    call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    // The Start value names the line-1 text; a value the pad cannot give
    // prints no name rather than a word past the table.
    s32 s = get16(c, L, L.camstart);
    u32 name = (s >= 0 && s < START_VALUES) ? ld<u32>(c, L.at(c, L.camstartnames) + 4 * (u32)s) : 0;
    call(c, self, addr_of::FSF_MoveFocus, 1, 400.0f, 16.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.camline1), name, s + 1);
    call(c, self, addr_of::FSF_MoveFocus, 1, 400.0f, 32.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.camline2), (s32)get16(c, L, L.camgrid));
    call(c, self, addr_of::FSF_MoveFocus, 1, 400.0f, 48.0f);
    vcall(c, self, addr_of::FSF_Print, L.at(c, L.camline3), (s32)get16(c, L, L.camsquare));
    return HaichiStep::finish;
}
