// Seams of areas that are not built yet. Each gives the neutral behaviour the
// callers can live with, and goes away when its area lands.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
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
#include "runtime/dma/vu.h"

// ---- IOP side ----

// ---- The SN overlay loader ----
// Its start has nothing to prepare while overlays are recognised by the runtime.
void snInitDllSystem(EeCtx* c) { c->r[R_V0].d[0] = 0; }

// ---- Host services ----
void cheats_apply() {}
int turbo_speed() { return 1; }

// ---- Presence ----
void discord_note_dll(const char*) {}
void discord_start(int) {}

// ---- Seams of the GPU renderer (weak: their areas replace them) ----
// The game is never in battle until the overlay manager lands.
__attribute__((weak)) int game_in_battle() { return 0; }
// No settings menu draws over the picture yet.
struct SDL_GPUCommandBuffer;
struct SDL_GPUTexture;
__attribute__((weak)) void menu_draw(SDL_GPUCommandBuffer*, SDL_GPUTexture*) {}

// ---- Settings menu ----
// Without the menu no event is taken and it never opens.
int menu_init(SDL_Window*, SDL_GPUDevice*, int) { return -1; }
int menu_open() { return 0; }
int menu_toggle() { return 0; }
int menu_event(const SDL_Event*) { return 0; }
void menu_run_pending() {}

// ---- Widescreen, turbo switch, cheat list ----
int widescreen_on() { return 0; }
void widescreen_toggle() {}
void turbo_toggle() {}
int cheats_count() { return 0; }
