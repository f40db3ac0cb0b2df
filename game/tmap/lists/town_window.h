// What the town's windows do alike: the frame record of the sub-menu
// image's base window task that each fills after opening it, the pad words
// and sounds they share, the pulse of the cursor bar, the text set-up before
// a window prints, and the closing of a frame. Each window's own rows,
// records and rules are in its own files.
#pragma once
#include "game/dll_main_calls.h"
#include "game/tmap/town/town_layout.h"
#include "game/fmap/fmap.h"
#include "game/guest.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/sys_task.h"
#include "game/sub/menu/base_window_work.h"

namespace town_window {

// Pad bits of the first controller's trigger and repeat words.
constexpr u16 PAD_L2 = 0x0001, PAD_R2 = 0x0002, PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_TRIANGLE = 0x0010,
              PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080, PAD_UP = 0x1000, PAD_RIGHT = 0x2000,
              PAD_DOWN = 0x4000, PAD_LEFT = 0x8000;
// The windows read the digital buttons of port 0.
inline u16 pad_trigger(EeCtx* c) { return SYS_PadTrgBtn.get(c); }
inline u16 pad_repeat(EeCtx* c) { return SYS_PadRepBtn.get(c); }

// The sounds every window plays.
constexpr u32 SND_MOVE = 252, SND_DECIDE = 253, SND_CANCEL = 254, SND_REFUSE = 255;
inline void sound(EeCtx* c, u32 self, u32 number) { call(c, self, addr_of::SNDDRV_StartSound, number); }

// The window states.
constexpr s32 STATE_CLOSED = 0, STATE_ACTIVE = 1, STATE_DECIDED = 2, STATE_OPENED = 3;

// The work of a task record (its second word), and of a handle: 0 for a
// window that is not open.
inline u32 task_work(EeCtx* c, u32 rec) { return SYS_TaskRec::work.get(c, rec); }

// The frame's place and size on the 2-D screen.
struct Box {
    s32 x, y, w, h;
};
// The cursor bar's place and size, relative to the frame.
struct Bar {
    s32 x, y, w, h;
};

// Fills a frame just opened as every town window does: running, at full
// brightness and opacity, shown, with its cursor bar at full level and no
// scroll bar; the draw priority and first prim from the town's globals, the
// camera the window was opened on. `title` 0 gives the frame its title
// pieces.
inline void fill_frame(EeCtx* c, u32 f, Box b, Bar bar, u8 title, u32 camera, u32 draw_priority, u16 first_prim) {
    using B = BaseWindowWork;
    B::closeReq.set(c, f, 0);
    B::bright.set(c, f, 100);
    B::alpha.set(c, f, 100);
    B::disp.set(c, f, 1);
    B::x.set(c, f, (s16)b.x), B::y.set(c, f, (s16)b.y), B::w.set(c, f, (u16)b.w), B::h.set(c, f, (u16)b.h);
    B::barOn.set(c, f, 1);
    B::barX.set(c, f, (s16)bar.x), B::barY.set(c, f, (s16)bar.y);
    B::barW.set(c, f, (u16)bar.w), B::barH.set(c, f, (u16)bar.h);
    B::barBright.set(c, f, 100);
    B::scrollOn.set(c, f, 0);
    B::thumbLen.set(c, f, 0.0f), B::thumbPos.set(c, f, 0.0f);
    B::trackLen.set(c, f, 0);
    B::pri.set(c, f, draw_priority);
    B::title.set(c, f, title);
    B::camera.set(c, f, camera);
    B::firstPrim.set(c, f, first_prim);
    B::scrollPieces.set(c, f, 0);
    B::barPiece.set(c, f, 1);
}

// Opens a window's frame through the caller's call word into the sub-menu
// image, at the window's priority less one so that the frame runs right
// after the window's task in the same frame; the frame task's record.
inline u32 open_frame(EeCtx* c, u32 self, const TownLayout& L, const Off& jal, u32 priority) {
    return call<u32>(c, self, L.call_target(c, jal), (priority - 1) & 0xFFFF);
}

// The cursor bar's pulse: at half level while the window is decided or
// suspended; otherwise it fades out and in by the frame interval (one
// percent a vertical blank), turning at 0 and 100. `fading_in` is the
// window's direction word (0 fading out, 1 fading in).
inline void pulse_bar(EeCtx* c, u32 self, u32 frame, bool decided, u32 fading_in, u32 flag_bytes = 4) {
    using B = BaseWindowWork;
    if (decided) return B::barBright.set(c, frame, 50);
    s32 step = call<s32>(c, self, dll_main_calls.B3D_GetVSyncInterval);
    s32 b = B::barBright.get(c, frame);
    u32 in = flag_bytes == 1 ? (u32)ld<u8>(c, fading_in) : ld<u32>(c, fading_in);
    auto turn = [&](u32 v) { flag_bytes == 1 ? st<u8>(c, fading_in, (u8)v) : st<u32>(c, fading_in, v); };
    if (in == 0) {
        b -= step;
        if (b < 0) b = 0, turn(1);
    } else {
        b += step;
        if (b > 100) b = 100, turn(0);
    }
    B::barBright.set(c, frame, (u8)b);
}

// The text layer's set-up before a window prints: the frame's area with the
// window's fifth value, no spacing, the frame's camera (unless the window
// keeps the text camera), the font, the town's text priority plus 4 and the
// second colour at the frame's brightness, so that the texts dim with it.
struct TextSetup {
    u32 fifth = 0;
    u32 font = 0;
    bool change_camera = true;
    // The scrolling lists set the text colour to white before the second
    // colour.
    bool white_first = false;
};
inline void begin_text(EeCtx* c, u32 self, u32 frame, u16 text_priority, TextSetup s = {}) {
    using B = BaseWindowWork;
    call(c, self, addr_of::FSF_SetDispArea, (s32)B::x.get(c, frame), (s32)B::y.get(c, frame), (u32)B::w.get(c, frame),
         (u32)B::h.get(c, frame), s.fifth);
    call(c, self, addr_of::FSF_SetCanning, -1);
    if (s.change_camera) call(c, self, addr_of::FSF_ChangeCamera, B::camera.get(c, frame));
    call(c, self, addr_of::FSF_SetFont, s.font);
    call(c, self, addr_of::FSF_SetPriority, ((u32)text_priority + 4) & 0xFFFF);
    if (s.white_first) call(c, self, addr_of::FSF_SetFontColor, 255, 255, 255, 255);
    s32 v = (s32)B::bright.get(c, frame) * 255 / 100;
    call(c, self, addr_of::FSF_SetColor, v, v, v, 255);
}

// Asks a frame to close (its task removes its prims and itself on its next
// run); nothing for no frame.
inline void close_frame(EeCtx* c, u32 frame_rec) {
    if (frame_rec != 0) BaseWindowWork::closeReq.set(c, task_work(c, frame_rec), 1);
}

}  // namespace town_window
