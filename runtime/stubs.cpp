// Seams of areas that are not built yet. Each gives the neutral behaviour the
// callers can live with, and goes away when its area lands.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/host/discord.h"
#include "runtime/host/display.h"
#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"
#include "runtime/host/cheats.h"
#include "runtime/dma/dmac.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gsrec.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "runtime/gs/texpack.h"
#include "runtime/host/turbo.h"
#include "runtime/host/widescreen.h"
#include "runtime/dma/vu.h"

// ---- Texture packs ----
// The "texture_pack" option of the renderer's settings (on by default).
int texpack_option() { return 1; }

// ---- IOP side ----
// Until the IOP interpreter exists every module load fails, so the sound
// modules take the fallback path.
int iop_lle_load(const char*) { return -1; }
// The IOP modules' sound: nothing is added to the audio output until the
// IOP interpreter's sample ring exists.
void iop_lle_audio(float*, int) {}

// ---- The SN overlay loader ----
// Its start has nothing to prepare while overlays are recognised by the runtime.
void snInitDllSystem(EeCtx* c) { c->r[R_V0].d[0] = 0; }

// ---- Host services ----
void cheats_apply() {}
int turbo_speed() { return 1; }

// ---- Presence ----
void discord_note_dll(const char*) {}
void discord_start(int) {}

// ---- Host window ----
// Without a window the main thread waits for the game thread to end and
// ends with its exit code.
static std::mutex game_end_lock;
static std::condition_variable game_end_cv;
static bool game_ended = false;
static int game_exit_code = 0;
void display_game_ended(int code) {
    std::lock_guard<std::mutex> hold(game_end_lock);
    game_exit_code = code;
    game_ended = true;
    game_end_cv.notify_all();
}
static int wait_for_game() {
    std::unique_lock<std::mutex> hold(game_end_lock);
    game_end_cv.wait(hold, [] { return game_ended; });
    return game_exit_code;
}
int display_window() { return wait_for_game(); }
int display_shots(const u32*, int) { return wait_for_game(); }
void display_set_presses(const char*) {}

// ---- Widescreen camera hooks (seam) ----
// Until the widescreen patch lands, the view-window setter does what the
// plain function does: the window, its reciprocals, and the frame marked
// for update (RwFrameUpdateObjects at 0x1BAA18). The begin-update hook
// does nothing.
void hle_RwCameraSetViewWindow(EeCtx* c) {
    u32 cam = c->r[R_A0].w[0], win = c->r[R_A1].w[0];
    u32 xb = rd32(c, win), yb = rd32(c, win + 4);
    float x, y;
    std::memcpy(&x, &xb, 4);
    std::memcpy(&y, &yb, 4);
    float rx = 1.0f / x, ry = 1.0f / y;
    u32 rxb, ryb;
    std::memcpy(&rxb, &rx, 4);
    std::memcpy(&ryb, &ry, 4);
    wr32(c, cam + 104, xb);
    wr32(c, cam + 108, yb);
    wr32(c, cam + 112, rxb);
    wr32(c, cam + 116, ryb);
    if (u32 frame = rd32(c, cam + 4)) {
        c->r[R_A0].d[0] = (u64)(s64)(s32)frame;
        rt_call(c, 0x1BAA18);
    }
    c->r[R_V0].d[0] = (u64)(s64)(s32)cam;
}
void hle_RwCameraBeginUpdate(EeCtx*) {}
