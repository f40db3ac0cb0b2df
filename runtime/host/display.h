// The host side of the window: the UI loop, presentation pacing, window
// sizes, the performance panel, scripted presses and shot mode.
#pragma once
#include <atomic>
#include <cstddef>

#include "runtime/gs/gs_frame.h"
#include "runtime/ee/types.h"

struct SDL_Window;

// Called on the main thread before the game thread starts when the window
// will run: from then on a fatal stop on any thread is shown to the player
// in a message box once the window is up.
void display_prepare();
// The host UI loop on the main thread; the process normally ends inside it.
// Returns 1 only when SDL cannot start.
int display_window();
// Picture-shot mode: runs the game to each listed vertical blank in turn and
// takes a picture (and the memory dump asked for) while the game is held at
// its first frame wait at or after that blank, or at a blank 300 later when
// no frame wait comes by then; the exit code.
int display_shots(const u32* shots, int count);
// Adds scripted presses from a --press list.
void display_set_presses(const char* text);
// Called by the game thread as it ends (it does not while the game runs),
// with its exit code; the host side then ends the process with that code.
void display_game_ended(int code);
// 1 and the code once the game thread has ended.
int display_game_code(int* code);

// display_config_path, the path of a settings file.
#include "runtime/host/settings.h"

// The vertical-blank clock of the loop, the panel and the presses
// (kernel_vblank_count; replaceable in tests).
extern u32 (*display_vblank_clock)();

// Ends the process with `code` once a memory-card write or a log line in
// progress on another thread has finished; no destructors run.
[[noreturn]] void display_quit(int code);

// ---- Window sizes ------------------------------------------------------------

struct WinSize {
    s32 width, height;  // width 0 = full screen
};
constexpr int WIN_STEPS = 6;
extern const WinSize win_sizes[WIN_STEPS];
extern WinSize display_win_size;

// "full..." or "%dx%d" within 320..16384 x 240..16384 sets display_win_size; 1 when
// accepted, else 0 and display_win_size unchanged.
int win_size_parse(const char* text);
// QORVEL_WINDOW, else the window file, else full screen.
void win_size_load();
// The step after `cur` on a desktop of desk_w x desk_h (0 = unknown).
WinSize win_size_step(WinSize cur, int desk_w, int desk_h);
// Moves the window to the next size and remembers it.
void win_size_next(SDL_Window* win);
void display_win_size_next();
SDL_Window* win_create();

// ---- Pacing --------------------------------------------------------------------

constexpr s64 PACE_START_NS = 20000000, PACE_MIN_NS = 5000000, PACE_MAX_NS = 100000000;
struct Pacing {
    s64 avg_ns;           // average interval between sealed frames
    u64 arrival_ns;       // arrival of the newest frame
    SealedFrame* held[3]; // newest, previous, the one before that
    int shown;            // the newest frame has been presented
};
// The frame queue's ends, replaceable in tests.
struct FrameSource {
    SealedFrame* (*next)();
    void (*upload)(SealedFrame*);
    void (*release)(SealedFrame*);
};
void pacing_reset(Pacing* p);
// Takes every waiting sealed frame at time `now`: the newest is kept, older
// ones are released. 1 when a new frame came.
int pacing_take(Pacing* p, u64 now_ns, const FrameSource& src);

// ---- Interpolation ---------------------------------------------------------------

struct InterpStats {
    u64 frames, draws, verts, paired, paired_verts, cut;
};
extern InterpStats display_interp_stats;
constexpr int INTERP_WINDOW = 24;
constexpr float INTERP_MAX_MOVE = 40.0f, INTERP_MAX_SPREAD = 6.0f;
constexpr int INTERP_ROWS = 14, INTERP_COLS = 16;
// The vertices of `cur` with paired draws moved back toward `prev` by
// (1 - t); the array lives until the next call.
const DrawVertex* interpolate(const SealedFrame* prev, const SealedFrame* cur, float t);

// ---- Per-frame helpers -------------------------------------------------------------

void hud_update();
// 1 when the displayed movie picture changed.
int movie_update();
// Presented pictures so far.
extern std::atomic<u64> display_render_frames;

// ---- Performance panel -------------------------------------------------------------

extern std::atomic<int> panel_on;
constexpr int PANEL_LINES = 4, PANEL_CHARS = 96;
extern char panel_text[PANEL_LINES][PANEL_CHARS + 1];
// Once per vertical blank; refreshes the lines about once a second.
void panel_update();
// The same with the clock readings given (tests).
void panel_update_at(u64 now_ns, double cpu_s, u32 vblank);
void panel_reset();
// Writes the keys line (window size, 16:9, vsync) now, and before the first
// measurement the renderer's line: what F3 shows while no frame comes.
void panel_keys_line();
// 1 when some panel line holds text.
int panel_has_text();
int display_panel_on();
int display_panel_set(int on);

// ---- Scripted presses --------------------------------------------------------------

struct Press {
    s32 first;   // vertical blank
    s32 length;  // vertical blanks
    u16 bits;
    s8 x, y;     // stick direction
};
static_assert(sizeof(Press) == 12, "presses are 12 bytes");
constexpr int PRESS_MAX = 4096;
constexpr size_t PRESS_TEXT_MAX = 65535;
extern Press panel_presses[PRESS_MAX];
extern int panel_npresses;
// The pad bits of the presses active at vertical blank v.
u16 presses_buttons(u32 v);
// Applies the stick presses active at v to pad 1's left stick.
void scripted_stick(u32 v);
// Forgets every press (tests).
void presses_clear();
// The scripted clock's input (pad_script): the presses' buttons and stick
// of blank v on pad 1.
void presses_blank(u32 v);

// ---- Software view -----------------------------------------------------------------

// The software path's picture: the GS read-out (or a movie picture) drawn
// into the largest centred 4:3 rectangle of the window, with the panel.
struct SwView {
    SDL_Window* win;
    struct SDL_Renderer* renderer;
    struct SDL_Texture* tex;
    int tex_w, tex_h;
    u32* pixels;  // 1024 x 1024
    u32* movie;   // 0x100000 pixels
    int movie_w, movie_h;
    u32 movie_gen;
    // The GS picture in `pixels`, read out for this state of the GS's work
    // (primitives and uploads so far, the display registers).
    int shown_w, shown_h;
    u64 shown_stamp[6];
};
// 0, or -1 when no renderer can be made for the window.
int sw_view_open(SwView* v, SDL_Window* win);
// Draws and presents one picture.
void sw_view_frame(SwView* v);
// The largest w x h rectangle of 4:3 centred in an out_w x out_h output:
// x, y, w, h.
void fit_4_3(int out_w, int out_h, int* x, int* y, int* w, int* h);
