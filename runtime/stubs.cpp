// Seams of areas that are not built yet. Each gives the neutral behaviour the
// callers can live with, and goes away when its area lands.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/host/display.h"
#include "runtime/ee/dll.h"
#include "runtime/ee/kernel.h"
#include "runtime/dma/dmac.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gsrec.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/pad.h"
#include "runtime/gs/texpack.h"
#include "runtime/dma/vu.h"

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

// ---- Seams of the GPU renderer (weak: their areas replace them) ----
// Settings files live in the settings folder.
__attribute__((weak)) void display_config_path(char* buf, size_t size, const char* name) {
    char dir[1024];
    platform_data_dir(dir, sizeof dir);
    std::snprintf(buf, size, "%s/%s", dir, name);
}

// ---- Seams of the key bindings and the window (weak: their areas replace
// them). The menu's controls tab shows no bindings and nothing is captured;
// the window button and the performance panel switch do nothing.
union SDL_Event;
__attribute__((weak)) int controls_count() { return 0; }
__attribute__((weak)) const char* controls_label(int) { return ""; }
__attribute__((weak)) const char* controls_key_name(int) { return "-"; }
__attribute__((weak)) const char* controls_pad_name(int) { return "-"; }
__attribute__((weak)) const char* controls_gamepad_name() { return nullptr; }
__attribute__((weak)) int controls_held(int) { return 0; }
__attribute__((weak)) void controls_capture(int, int) {}
__attribute__((weak)) void controls_cancel() {}
__attribute__((weak)) int controls_capturing(int) { return 0; }
__attribute__((weak)) int controls_event(const SDL_Event*) { return 0; }
__attribute__((weak)) int controls_pad_busy() { return 0; }
__attribute__((weak)) void controls_reset() {}
__attribute__((weak)) void display_win_size_next() {}
__attribute__((weak)) int display_panel_on() { return 0; }
__attribute__((weak)) int display_panel_set(int) { return 0; }
