// Seams of areas that are not built yet. Each gives the neutral behaviour the
// callers can live with, and goes away when its area lands.
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cri_adxi.h"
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
#include "runtime/dma/vu.h"

// ---- Texture packs ----
u64 texpack_name(const u32* p, int w, int h) {
    u64 n = (u64)w * (u64)h;
    u64 d = (((u64)(u32)w << 32) | (u32)h) ^ 0x9E3779B97F4A7C15ULL;
    u64 e = 0x59571E95FFE0D669ULL;
    if (n >= 2) {
        u64 c = 0xC2B2AE3D27D4EB4FULL;
        for (u64 i = 0; 2 * i + 1 < n; i++) {
            d = (d ^ p[2 * i]) * 0x100000001B3ULL;
            c = (c ^ p[2 * i + 1]) * 0xFF51AFD7ED558CCDULL;
        }
        e = (c << 7) ^ (c >> 29);
    }
    if (n & 1) d = (d ^ p[n - 1]) * 0x100000001B3ULL;
    return (d ^ e) * 0x9E3779B97F4A7C15ULL;
}
int texpack_pictures_on() { return 0; }
int texpack_hashpack_on() { return 0; }
u8* texpack_on_create(u32, const u32*, u32, u32, u32, int, int, u32, u32, u32, u64, int*, int*) {
    return nullptr;
}
void texpack_poll_waits() {}
void texpack_wait_clear(u32) {}

// ---- IOP side ----
// Until the IOP interpreter exists every module load fails, so the sound
// modules take the fallback path.
int iop_lle_load(const char*) { return -1; }
// The CRI ADX voice server: transfers are ignored and calls answered with zeros.
void cri_adxi_dma(EeCtx*, u32, u32) {}
u32 srv_cri_adxi(EeCtx*, u32, u8*, u32, u8*, u32) { return 0; }
// Seam of the IOP kernel: without IOP threads nobody waits for a transfer end.
void iop_lle_trans_done(int) {}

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
