// Seams of areas that are not built yet. Each gives the neutral behaviour the
// callers can live with, and goes away when its area lands.
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
#include "runtime/host/menu.h"
#include "runtime/host/widescreen.h"
#include "runtime/gs/gpu.h"
#include "runtime/iop/movie.h"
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

// ---- The SN overlay loader ----
// Its start has nothing to prepare while overlays are recognised by the runtime.
void snInitDllSystem(EeCtx* c) { c->r[R_V0].d[0] = 0; }

// ---- Host services ----
void cheats_apply() {}
int turbo_speed() { return 1; }

// ---- Presence ----
void discord_note_dll(const char*) {}
void discord_start(int) {}

// ---- GPU renderer ----
// Until the GPU renderer lands there is no device: the host window and shot
// mode take the software path.
int gpu_init(SDL_Window*) { return -1; }
void gpu_upload(SealedFrame*) {}
void gpu_render(SealedFrame*, const DrawVertex*) {}
void gpu_present() {}
void gpu_set_overlay(const u32*, int, int) {}
void gpu_set_hud(const u32*, int, int) {}
void gpu_set_movie(const u32*, int, int) {}
int gpu_read_presented(u32*, int, int) { return 0; }
int gpu_read_display(u32*, int, int, int* w, int* h) {
    *w = *h = 0;
    return 0;
}
void gpu_set_vsync(int) {}
int gpu_vsync() { return 0; }
SDL_GPUDevice* gpu_device() { return nullptr; }
int gpu_swap_format() { return 0; }

// ---- Settings menu ----
// Without the menu no event is taken and it never opens.
int menu_init(SDL_Window*, SDL_GPUDevice*, int) { return -1; }
int menu_open() { return 0; }
int menu_toggle() { return 0; }
int menu_event(const SDL_Event*) { return 0; }
void menu_run_pending() {}

// ---- Widescreen, turbo switch, cheat list, movies ----
int widescreen_on() { return 0; }
void widescreen_toggle() {}
void turbo_toggle() {}
int cheats_count() { return 0; }
int movie_take(u32*, int, int*, int*, u32*) { return 0; }
