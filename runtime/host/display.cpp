// The host UI loop: the window and its sizes, events and function keys, the
// pacing of presented pictures, in-between pictures, and the software path.
#include "runtime/host/display.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>

#include "runtime/dma/dmac.h"
#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/platform.h"
#include "runtime/gs/gpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gsrec.h"
#include "runtime/host/cheats.h"
#include "runtime/host/controls.h"
#include "runtime/host/menu.h"
#include "runtime/host/turbo.h"
#include "runtime/host/widescreen.h"
#include "runtime/iop/movie.h"

// The UI loops read the blank count through this pointer, so another clock can be put in its
// place.
u32 (*display_vblank_clock)() = kernel_vblank_count;
// Counts pictures shown by either path. When the GPU loop presents again only for the menu or the
// panel, the count stays.
std::atomic<u64> display_render_frames{0};

// ---- The end of the process ------------------------------------------------------

namespace {

std::atomic<int> game_ended{0};
std::atomic<int> game_exit_code{0};

// A fatal stop raised on another thread while the window runs: its text,
// handed to the main thread, which shows it and ends the process.
char fatal_text[2048];
// fatal_posted goes from 0 (nothing) to 1 (a thread is writing fatal_text) to 2 (the text is
// complete). fatal_taken is the main thread's answer.
std::atomic<int> fatal_posted{0}, fatal_taken{0};
pthread_t main_thread;
// Long enough for the window and the GPU device to come up first.
constexpr u64 FATAL_HANDOVER_NS = 10000000000ull;

// Null until display_window has created the window; a message box shown before that has no parent.
SDL_Window* box_parent = nullptr;  // the window, whichever path draws it

[[noreturn]] void show_fatal(const char* msg) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Qorvel", msg, box_parent);
    platform_exit(1);
}

// Runs on whichever thread hit the fatal stop. The main thread shows the box itself; another
// thread posts its text and waits up to 10 seconds for check_end to pick it up.
void fatal_notice(const char* msg) {
    if (pthread_equal(pthread_self(), main_thread)) show_fatal(msg);
    int expected = 0;
    if (!fatal_posted.compare_exchange_strong(expected, 1)) platform_sleep_forever();  // one box is enough
    std::snprintf(fatal_text, sizeof fatal_text, "%s", msg);
    // Stored only after the text is complete, so check_end can't show a half-written message.
    fatal_posted.store(2);
    // When the main thread does not take it (it may wait on a lock this
    // thread holds), the process ends with the text on standard error only.
    u64 until = platform_now_ns() + FATAL_HANDOVER_NS;
    while (!fatal_taken.load() && platform_now_ns() < until) platform_sleep_ns(1000000);
    // Once the message is taken, this thread must not return, or its caller could end the process
    // while the box is still open.
    if (fatal_taken.load()) platform_sleep_forever();
}

// Between passes of the loop: a posted fatal stop or the end of the game.
void check_end() {
    if (fatal_posted.load() == 2) {
        // Set before the box opens, because the box blocks until it is closed and the posting
        // thread would meanwhile run out its 10 seconds.
        fatal_taken.store(1);
        show_fatal(fatal_text);
    }
    if (game_ended.load()) display_quit(game_exit_code.load());
}

}  // namespace

void display_prepare() {
    // Has to run on the thread that will run the UI loop. The id is stored before the handler is
    // installed, since fatal_notice compares against it.
    main_thread = pthread_self();
    rt_fatal_notice.store(fatal_notice);
}

void display_game_ended(int code) {
    // The code goes in before the flag, so whoever sees game_ended set also reads the right exit
    // code.
    game_exit_code.store(code);
    game_ended.store(1);
    // The UI loop may be asleep in loops_wait; the wake lets it reach check_end without waiting
    // for the timeout.
    kernel_host_wake();
}

int display_game_code(int* code) {
    // While the game still runs, the caller's variable is left untouched.
    if (!game_ended.load()) return 0;
    *code = game_exit_code.load();
    return 1;
}

void display_quit(int code) { platform_exit(code); }

// ---- Window sizes ------------------------------------------------------------------

const WinSize win_sizes[WIN_STEPS] = {{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}, {0, 0}};
// A width of 0 stands for full screen here and in the last entry of win_sizes.
WinSize display_win_size = {0, 0};
static SDL_Window* the_win = nullptr;

int win_size_parse(const char* text) {
    if (!text) return 0;
    // Only the first four characters are compared, so the line "full\n" that win_size_next saves
    // is accepted with its line break.
    if (std::strncmp(text, "full", 4) == 0) {
        display_win_size = {0, 0};
        return 1;
    }
    int w, h;
    if (std::sscanf(text, "%dx%d", &w, &h) != 2) return 0;
    // Sizes out of range return 0 and leave display_win_size as it was.
    if (w < 320 || h < 240 || w > 16384 || h > 16384) return 0;
    display_win_size = {w, h};
    return 1;
}

void win_size_load() {
    const char* env = std::getenv("QORVEL_WINDOW");
    // An unusable value in the variable falls through to the saved setting. If that fails too, the
    // initial {0, 0} stands and the window opens full screen.
    if (env && win_size_parse(env)) return;
    char line[32];
    if (settings_read_line("window", line, sizeof line)) win_size_parse(line);
}

// Picks the step after the current size by area, so sizes that aren't in the table work too:
// 1000x700 goes to 1280x720. Full screen wraps round to the first step.
WinSize win_size_step(WinSize cur, int desk_w, int desk_h) {
    s64 area = (s64)cur.width * cur.height;
    WinSize next;
    // Each limit is one pixel below the area of a step: 1280x720 is 921600, so that size itself
    // already moves on to 1600x900.
    if (cur.width == 0 || area <= 921599) next = win_sizes[0];
    else if (area <= 1439999) next = win_sizes[1];
    else if (area <= 2073599) next = win_sizes[2];
    else if (area <= 3686399) next = win_sizes[3];
    else if (area <= 8294399) next = win_sizes[4];
    else next = win_sizes[5];
    // A step larger than the desktop becomes full screen: on a 1920x1080 desktop, 1920x1080 is
    // followed by full screen, not 2560x1440. With an unknown desktop size of 0 the test is
    // skipped.
    if (next.width && desk_w > 0 && desk_h > 0 && (next.width > desk_w || next.height > desk_h))
        next = win_sizes[5];
    return next;
}

void win_size_next(SDL_Window* win) {
    if (!win) return;
    int dw = 0, dh = 0;
    if (const SDL_DisplayMode* m = SDL_GetDesktopDisplayMode(SDL_GetDisplayForWindow(win))) dw = m->w, dh = m->h;
    display_win_size = win_size_step(display_win_size, dw, dh);
    if (display_win_size.width == 0) {
        SDL_SetWindowFullscreen(win, true);
    } else {
        // Full screen and the maximized state are left first, because a size set during either
        // would not apply to the normal window. Centring comes after the resize so that it uses
        // the new size.
        SDL_SetWindowFullscreen(win, false);
        if (SDL_GetWindowFlags(win) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(win);
        SDL_SetWindowSize(win, display_win_size.width, display_win_size.height);
        SDL_SetWindowPosition(win, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // The text has the form win_size_parse reads, so the next start opens with the same size.
    char text[32] = "full\n";
    if (display_win_size.width)
        std::snprintf(text, sizeof text, "%dx%d\n", display_win_size.width, display_win_size.height);
    settings_write("window", text);
    if (display_win_size.width) rt_log("display", "window %dx%d", display_win_size.width, display_win_size.height);
    else rt_log("display", "full screen");
}

void display_win_size_next() { win_size_next(the_win); }

SDL_Window* win_create() {
    win_size_load();
    bool full = display_win_size.width == 0;
    // A full-screen start still needs a window size at creation, and 1920x1080 is used for it. A
    // null window is passed on for the caller to handle.
    SDL_Window* win = SDL_CreateWindow("Qorvel", full ? 1920 : display_win_size.width,
                                       full ? 1080 : display_win_size.height, SDL_WINDOW_RESIZABLE);
    if (win && full) SDL_SetWindowFullscreen(win, true);
    return win;
}

// ---- Pacing ------------------------------------------------------------------------

void pacing_reset(Pacing* p) {
    *p = Pacing{};
    // Gives the average a usable value before two frames have arrived, as the GPU loop divides by
    // it.
    p->avg_ns = PACE_START_NS;
}

// Takes every sealed frame that is ready and returns 1 if there was one. held[0] is the newest
// frame and held[1] the one before it; the Pacing owns all three until a frame is pushed out of
// held[2] and released.
int pacing_take(Pacing* p, u64 now, const FrameSource& src) {
    SealedFrame* f = src.next();
    if (!f) return 0;
    src.upload(f);
    if (p->held[0]) {
        // A moving average with a quarter of the weight on the new gap: 32 ms followed by a gap of
        // 16 ms gives 28 ms. The clamp keeps a pause or a burst from distorting it. The first
        // frame has no earlier arrival to measure from.
        s64 d = std::clamp((s64)(now - p->arrival_ns), PACE_MIN_NS, PACE_MAX_NS);
        p->avg_ns = (3 * p->avg_ns + d) / 4;
    }
    for (;;) {
        // While the slots are still filling up, this passes null, so a source's release function
        // has to accept it.
        src.release(p->held[2]);
        p->held[2] = p->held[1];
        p->held[1] = p->held[0];
        p->held[0] = f;
        f = src.next();
        if (!f) break;
        src.upload(f);
        // More than one waiting frame means frames arrive faster than the loop takes them, so each
        // extra one pulls the average towards the shortest period.
        p->avg_ns = (3 * p->avg_ns + PACE_MIN_NS) / 4;
    }
    p->arrival_ns = now;
    // Tells the GPU loop that the held picture has changed and must be drawn.
    p->shown = 0;
    return 1;
}

// ---- Interpolation -------------------------------------------------------------------

InterpStats display_interp_stats;

namespace {

DrawVertex* iv_out = nullptr;
u32 iv_cap = 0;
u32* unpaired = nullptr;
u32 unpaired_cap = 0, nunpaired = 0;
float grid_x[INTERP_ROWS][INTERP_COLS], grid_y[INTERP_ROWS][INTERP_COLS], grid_n[INTERP_ROWS][INTERP_COLS];
int interp_log = -1;
u64 un_seen = 0, un_verts = 0, un_near = 0, un_near_verts = 0;

// Enlarges a buffer to twice the need, so that steady growth rarely reallocates. On failure the
// old buffer and its capacity stay valid. The contents move by realloc, so T must be a plain data
// type.
template <class T>
bool grow(T*& buf, u32& cap, u32 need) {
    if (need <= cap) return true;
    // Above this limit, doubling would overflow the 32-bit count.
    u32 want = need > 0x7FFFFFFF ? need : need * 2;
    T* n = (T*)std::realloc(buf, (size_t)want * sizeof(T));
    if (!n) return false;
    buf = n;
    cap = want;
    return true;
}

bool draw_ok(const SealedFrame* f, const DrawRecord& d) {
    // Subtracting avoids the overflow that first + count could have: with 10 vertices, first 8 and
    // count 0xFFFFFFFF the sum would wrap to 7 and pass, whereas the count is compared with 2
    // here.
    return d.first <= f->nverts && d.count <= f->nverts - d.first;
}

// The grid cell of a position, -1 when outside.
bool cell_of(float x, float y, int* row, int* col) {
    // Positions are measured on a 512 by 448 picture.
    float r = y * (float)INTERP_ROWS / 448.0f, c = x * (float)INTERP_COLS / 512.0f;
    // The conversion to int rounds towards zero, so values down to just above -1 still fall into
    // the first row or column. The negated test also turns away NaN.
    if (!(r > -1.0f && r < (float)INTERP_ROWS && c > -1.0f && c < (float)INTERP_COLS)) return false;
    *row = (int)r;
    *col = (int)c;
    return true;
}

// Unlike cell_of, this puts outside positions into the nearest edge cell. Both limits are tested
// before the conversion, since a float too large for an int has no defined result.
int clamp_cell(float v, int n) {
    if (!(v >= 0.0f)) return 0;  // also NaN
    if (v >= (float)(n - 1)) return n - 1;
    return (int)v;
}

void note_unpaired(const SealedFrame* prev, u32 cursor, const DrawRecord& cd) {
    // The environment is looked up once; -1 means not yet asked.
    if (interp_log < 0) interp_log = std::getenv("QORVEL_INTERP_LOG") != nullptr;
    if (!interp_log) return;
    un_seen++;
    un_verts += cd.count;
    u32 end = std::min<u32>(cursor + INTERP_WINDOW, prev->ndraws);
    for (u32 j = cursor; j < end; j++) {
        const DrawRecord& pd = prev->draws[j];
        // Counts a draw once if the search window holds the same texture with another vertex
        // count, which means only the count kept the two from pairing.
        if (pd.tex == cd.tex && pd.count != cd.count) {
            un_near++;
            un_near_verts += cd.count;
            break;
        }
    }
    if (un_seen % 2000 == 0)
        rt_log("interp", "unpaired draws: %llu%% have the same texture nearby with another vertex count (%llu%% of their vertices)",
               (unsigned long long)(un_near * 100 / un_seen),
               (unsigned long long)(un_verts ? un_near_verts * 100 / un_verts : 0));
}

}  // namespace

// Builds the vertices for a moment between two frames: t = 0 gives the positions of prev, t = 1
// those of cur. Draws are paired in order and blended; unpaired ones borrow the motion around
// them. The result lives in a shared buffer that the next call overwrites. If that buffer can't
// grow, the vertices of cur come back unchanged.
const DrawVertex* interpolate(const SealedFrame* prev, const SealedFrame* cur, float t) {
    if (!grow(iv_out, iv_cap, cur->nverts ? cur->nverts : 1)) return cur->verts;
    // Starting from a full copy gives every vertex its current position and attributes, so the
    // steps below only write the coordinates they move.
    if (cur->nverts) std::memcpy(iv_out, cur->verts, (size_t)cur->nverts * sizeof(DrawVertex));
    std::memset(grid_x, 0, sizeof grid_x);
    std::memset(grid_y, 0, sizeof grid_y);
    std::memset(grid_n, 0, sizeof grid_n);
    nunpaired = 0;
    bool samples = false;
    display_interp_stats.frames++;
    display_interp_stats.draws += cur->ndraws;
    display_interp_stats.verts += cur->nverts;
    auto push_unpaired = [](u32 i) {
        if (grow(unpaired, unpaired_cap, nunpaired + 1)) unpaired[nunpaired++] = i;
    };
    // The first previous draw still open for pairing. It only moves forward, so pairs keep their
    // order and no draw is used twice: pairing with draw 13 passes over the earlier ones, and the
    // next search starts at 14.
    u32 cursor = 0;
    for (u32 i = 0; i < cur->ndraws && cursor < prev->ndraws; i++) {
        const DrawRecord& cd = cur->draws[i];
        if (!draw_ok(cur, cd)) continue;
        u32 end = std::min<u32>(cursor + INTERP_WINDOW, prev->ndraws);
        int pair = -1;
        for (u32 j = cursor; j < end; j++) {
            const DrawRecord& pd = prev->draws[j];
            // The vertex counts must agree because vertices are blended index by index.
            if (pd.count == cd.count && pd.tme == cd.tme && pd.tex == cd.tex && pd.screen_space == cd.screen_space &&
                draw_ok(prev, pd)) {
                pair = (int)j;
                break;
            }
        }
        if (pair < 0) {
            // Unpaired draws in screen space keep their current position and don't follow the
            // motion of the scene.
            if (!cd.screen_space) {
                push_unpaired(i);
                note_unpaired(prev, cursor, cd);
            }
            continue;
        }
        cursor = (u32)pair + 1;
        // An empty draw counts as paired but must stop here, as the mean below divides by the
        // count.
        if (cd.count == 0) {
            display_interp_stats.paired++;
            continue;
        }
        const DrawVertex* cv = cur->verts + cd.first;
        const DrawVertex* pv = prev->verts + prev->draws[pair].first;
        double sx = 0, sy = 0;
        for (u32 k = 0; k < cd.count; k++) {
            sx += (double)cv[k].x - pv[k].x;
            sy += (double)cv[k].y - pv[k].y;
        }
        float dx = (float)(sx / cd.count), dy = (float)(sy / cd.count);
        // A draw whose average move is too large is treated as a jump, not as motion. The
        // comparisons are negated so that NaN also counts as a cut.
        bool cut = !(std::fabs(dx) <= INTERP_MAX_MOVE && std::fabs(dy) <= INTERP_MAX_MOVE);
        for (u32 k = 0; k < cd.count && !cut; k++) {
            float mx = cv[k].x - pv[k].x, my = cv[k].y - pv[k].y;
            // Each vertex must also move much like the average. A shape whose corners fly apart is
            // probably a false pair, even if its mean move is small.
            if (!(std::fabs(mx - dx) <= INTERP_MAX_SPREAD && std::fabs(my - dy) <= INTERP_MAX_SPREAD)) cut = true;
        }
        if (cut) {
            display_interp_stats.cut++;
            if (!cd.screen_space) push_unpaired(i);
            continue;
        }
        display_interp_stats.paired++;
        display_interp_stats.paired_verts += cd.count;
        DrawVertex* ov = iv_out + cd.first;
        for (u32 k = 0; k < cd.count; k++) {
            int row, col;
            // Only draws outside screen space feed the motion grid, so a still layer in screen
            // space can't slow down the motion lent to unpaired draws.
            if (!cd.screen_space && cell_of(cv[k].x, cv[k].y, &row, &col)) {
                grid_x[row][col] += cv[k].x - pv[k].x;
                grid_y[row][col] += cv[k].y - pv[k].y;
                grid_n[row][col] += 1.0f;
                samples = true;
            }
            // Linear blend: from 100 to 110 at t = 0.25 gives 102.5.
            ov[k].x = pv[k].x + (cv[k].x - pv[k].x) * t;
            ov[k].y = pv[k].y + (cv[k].y - pv[k].y) * t;
            ov[k].z = pv[k].z + (cv[k].z - pv[k].z) * t;
        }
    }
    if (samples && nunpaired) {
        float ax = 0, ay = 0, an = 0;
        for (int r = 0; r < INTERP_ROWS; r++)
            for (int c = 0; c < INTERP_COLS; c++) ax += grid_x[r][c], ay += grid_y[r][c], an += grid_n[r][c];
        // `samples` guarantees at least one counted vertex, so an is not zero.
        ax /= an;
        ay /= an;
        for (u32 u = 0; u < nunpaired; u++) {
            const DrawRecord& d = cur->draws[unpaired[u]];
            // Only draws that passed draw_ok were put on the list, so the range lies inside both
            // vertex arrays.
            for (u32 k = d.first; k < d.first + d.count; k++) {
                const DrawVertex& v = cur->verts[k];
                int row = clamp_cell(v.y * (float)INTERP_ROWS / 448.0f, INTERP_ROWS);
                int col = clamp_cell(v.x * (float)INTERP_COLS / 512.0f, INTERP_COLS);
                float mx = 0, my = 0, n = 0;
                // Averages the 3 by 3 cells around the vertex, cut off at the edges of the grid.
                // If none has a sample, the average motion of the whole picture is used.
                for (int r = std::max(row - 1, 0); r <= std::min(row + 1, INTERP_ROWS - 1); r++)
                    for (int c = std::max(col - 1, 0); c <= std::min(col + 1, INTERP_COLS - 1); c++)
                        mx += grid_x[r][c], my += grid_y[r][c], n += grid_n[r][c];
                if (n > 0) mx /= n, my /= n;
                else mx = ax, my = ay;
                // The vertex starts from its current position and goes back by the part of the
                // motion still to come: 8 pixels at t = 0.25 moves it back by 6. Its depth stays
                // that of the current frame.
                iv_out[k].x = v.x - mx * (1.0f - t);
                iv_out[k].y = v.y - my * (1.0f - t);
            }
        }
    }
    return iv_out;
}

// ---- Per-frame helpers -----------------------------------------------------------------

namespace {
constexpr int MOVIE_PIXELS = 0x100000;
bool hud_set = false;
u32* movie_px = nullptr;
u32 movie_gen = 0;
bool movie_shown = false;
}  // namespace

void hud_update() {
    // The training HUD hook draws nothing in this system: the layer only
    // has to be cleared when something had set it.
    if (!training_hud() && hud_set) {
        gpu_set_hud(nullptr, 0, 0);
        hud_set = false;
    }
}

// Returns 1 when the movie layer changed, either by a new picture or by being taken away, so that
// the caller can redraw.
int movie_update() {
    if (!movie_px) movie_px = new u32[MOVIE_PIXELS];
    int w = 0, h = 0;
    u32 last = movie_gen;
    if (movie_take((u8*)movie_px, MOVIE_PIXELS, &w, &h, &last)) {
        // The same generation number means the picture is already on the GPU, so no upload is
        // needed.
        if (last == movie_gen) return 0;
        movie_gen = last;
        gpu_set_movie((const u8*)movie_px, w, h);
        movie_shown = true;
        return 1;
    }
    // Without a movie the layer is cleared once, and later calls return here.
    if (!movie_shown) return 0;
    gpu_set_movie(nullptr, 0, 0);
    movie_shown = false;
    return 1;
}

// ---- The software view -------------------------------------------------------------------

namespace {
constexpr int SW_MAX = 1024;
constexpr int PANEL_W = 456, PANEL_H = 48;
}  // namespace

void fit_4_3(int ow, int oh, int* x, int* y, int* w, int* h) {
    // Compares the shapes by cross-multiplying, in 64 bits. 1920x1080 is wider than 4:3 and gives
    // 1440x1080 at x = 240; 1000x1000 is narrower and gives 1000x750 at y = 125.
    if ((s64)ow * 3 >= (s64)oh * 4) {
        *h = oh;
        *w = (int)((s64)oh * 4 / 3);
    } else {
        *w = ow;
        *h = (int)((s64)ow * 3 / 4);
    }
    *x = (ow - *w) / 2;
    *y = (oh - *h) / 2;
}

int sw_view_open(SwView* v, SDL_Window* win) {
    *v = SwView{};
    v->win = win;
    v->renderer = SDL_CreateRenderer(win, nullptr);
    if (!v->renderer) return -1;
    // Allocated only once the renderer exists, so the failure return leaves no buffers behind.
    v->pixels = new u32[SW_MAX * SW_MAX];
    v->movie = new u32[MOVIE_PIXELS];
    return 0;
}

// Whether the GS has drawn, uploaded or changed its display registers since
// the picture in v->pixels was read out; notes the new state when it has.
bool sw_view_changed(SwView* v) {
    const u64 now[6] = {gs_prims.load(std::memory_order_relaxed) + gs_upload_written.load(std::memory_order_relaxed),
                        gs_priv_read(0x00), gs_priv_read(0x70), gs_priv_read(0x80), gs_priv_read(0x90),
                        gs_priv_read(0xA0)};
    // Until a read-out has given a picture with a size, the state counts as changed each time.
    if (v->shown_w > 0 && std::memcmp(now, v->shown_stamp, sizeof now) == 0) return false;
    std::memcpy(v->shown_stamp, now, sizeof now);
    return true;
}

// Draws one complete picture in the software path: the movie if it has a size, else the GS
// read-out, then the panel on top.
void sw_view_frame(SwView* v) {
    SDL_Renderer* r = v->renderer;
    const u32* px = v->pixels;
    int w = 0, h = 0;
    int mw, mh;
    if (movie_take((u8*)v->movie, MOVIE_PIXELS, &mw, &mh, &v->movie_gen)) {
        if (v->movie_gen) v->movie_w = mw, v->movie_h = mh;
        px = v->movie, w = v->movie_w, h = v->movie_h;
    }
    if (w <= 0 || h <= 0) {
        // The read-out only for a picture that may have changed.
        px = v->pixels;
        if (sw_view_changed(v)) gs_display(v->pixels, SW_MAX, SW_MAX, &v->shown_w, &v->shown_h);
        w = v->shown_w, h = v->shown_h;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (w > 0 && h > 0) {
        // The texture is kept between frames and made again only when the picture size changes.
        if (!v->tex || w != v->tex_w || h != v->tex_h) {
            if (v->tex) SDL_DestroyTexture(v->tex);
            v->tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
            // Blending is off so that the alpha values in the picture can't let the black
            // background through.
            if (v->tex) SDL_SetTextureBlendMode(v->tex, SDL_BLENDMODE_NONE);
            v->tex_w = w;
            v->tex_h = h;
        }
        if (v->tex) {
            // The rows are packed without gaps at 4 bytes a pixel, hence a pitch of w * 4.
            SDL_UpdateTexture(v->tex, nullptr, px, w * 4);
            int ow = 0, oh = 0, x, y, dw, dh;
            SDL_GetCurrentRenderOutputSize(r, &ow, &oh);
            fit_4_3(ow, oh, &x, &y, &dw, &dh);
            SDL_FRect dst = {(float)x, (float)y, (float)dw, (float)dh};
            SDL_RenderTexture(r, v->tex, nullptr, &dst);
        }
    }
    panel_update();
    if (panel_on.load() && panel_has_text()) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 170);
        SDL_FRect box = {4, 4, (float)PANEL_W, (float)PANEL_H};
        SDL_RenderFillRect(r, &box);
        SDL_SetRenderDrawColor(r, 255, 255, 0, 255);
        for (int i = 0; i < PANEL_LINES; i++) SDL_RenderDebugText(r, 8, 8 + 10.0f * i, panel_text[i]);
    }
    SDL_RenderPresent(r);
    display_render_frames.fetch_add(1);
}

// ---- The loops ---------------------------------------------------------------------------

namespace {

// The panel lines drawn into a picture for the GPU overlay; true when the
// overlay changed (drawn anew, or taken away).
bool overlay_refresh() {
    static SDL_Surface* surf = nullptr;
    static SDL_Renderer* soft = nullptr;
    static bool shown = false;
    // With the panel off, the overlay is removed once; only that call reports a change.
    if (!panel_on.load()) {
        bool was = shown;
        if (shown) gpu_set_overlay(nullptr, 0, 0);
        shown = false;
        return was;
    }
    // The surface and its renderer are created the first time the panel is shown and then reused.
    if (!surf) {
        surf = SDL_CreateSurface(PANEL_W, PANEL_H, SDL_PIXELFORMAT_RGBA32);
        soft = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
        if (!soft) return false;
    }
    SDL_SetRenderDrawColor(soft, 0, 0, 0, 170);
    SDL_RenderClear(soft);
    SDL_SetRenderDrawColor(soft, 255, 255, 0, 255);
    for (int i = 0; i < PANEL_LINES; i++) SDL_RenderDebugText(soft, 4, 4 + 10.0f * i, panel_text[i]);
    // SDL may queue drawing commands, so they are carried out here before the surface's pixels are
    // handed over.
    SDL_RenderPresent(soft);
    gpu_set_overlay((const u8*)surf->pixels, PANEL_W, PANEL_H);
    shown = true;
    return true;
}

// F3: the panel shows at once what it has, even before any frame came.
void toggle_panel() {
    panel_on.store(!panel_on.load());
    if (panel_on.load()) panel_keys_line();
}

// Set by F3: the overlay is drawn (or taken away) at once, not at its next
// periodic refresh.
bool overlay_dirty = false;

// The function keys of the GPU loop.
void function_key(const SDL_KeyboardEvent& k) {
    // Holding a key sends repeated key-down events; the cases that test this act only on the
    // first.
    bool fresh = !k.repeat;
    switch (k.scancode) {
    case SDL_SCANCODE_F2: if (fresh) widescreen_toggle(); break;
    case SDL_SCANCODE_F3: toggle_panel(); overlay_dirty = true; break;
    case SDL_SCANCODE_F4: gpu_set_vsync(!gpu_vsync()); break;
    case SDL_SCANCODE_F10: if (fresh) dmac_path3_mode_toggle(); break;
    case SDL_SCANCODE_TAB: if (fresh) turbo_toggle(); break;
    case SDL_SCANCODE_F9: if (fresh) gsrec_request(); break;
    default: break;
    }
}

// The loops' wait: until an SDL event, the next blank, a sealed frame or the
// game's end (kernel_host_events pushes a wake event), or `ns` at most.
std::atomic<int> wake_posted{0};
// 0 means SDL had no event number to give, and loops_wait then falls back to short sleeps.
u32 wake_event_type = 0;

void post_wake() {
    if (wake_posted.exchange(1)) return;  // one in the queue is enough
    SDL_Event e{};
    e.type = wake_event_type;
    SDL_PushEvent(&e);
}

void loops_wait_setup() {
    wake_event_type = SDL_RegisterEvents(1);
    // Registered after the event type is known, because post_wake uses it at once.
    if (wake_event_type) kernel_set_host_notify(post_wake);
}

// Drains the window's events into `handle`: call before testing what the
// loop waits for, so that a wake event after the test ends the next wait.
template <class F>
void take_events(F handle) {
    // Cleared before the queue is drained. If it were cleared afterwards, a wake arriving in
    // between would find the flag set, push nothing, and leave the loop asleep until its timeout.
    wake_posted.store(0);
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type != wake_event_type) handle(e);
}

void loops_wait(u64 ns) {
    // Nothing can wake the loop in this case, so it sleeps 1 ms at most and looks again.
    if (!wake_event_type) return platform_sleep_ns(std::min<u64>(ns, 1000000));
    // The null pointer leaves the event in the queue for take_events. The wait is at least 1 ms,
    // as a timeout of 0 would return at once and make the loop spin.
    SDL_WaitEventTimeout(nullptr, (Sint32)std::max<u64>(1, ns / 1000000));
}

u64 field_bound() { return kernel_field_period_ns(kernel_ntsc(), 1); }

SealedFrame* src_next() { return gpu_next_frame(); }
void src_upload(SealedFrame* f) { gpu_upload(f); }
void src_release(SealedFrame* f) { gpu_release_frame(f); }

// The display's refresh period, for pacing in-between pictures without vsync.
u64 refresh_period_ns(SDL_Window* win) {
    const SDL_DisplayMode* m = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(win));
    // With no usable rate, 60 Hz is assumed, a period of about 16.7 ms.
    float hz = m && m->refresh_rate > 1.0f ? m->refresh_rate : 60.0f;
    return (u64)(1e9 / hz);
}

// Each pass handles a pending end, events and pads, does the once-per-blank work, takes new frames
// and then draws, presents or waits. It leaves only by ending the process.
[[noreturn]] void gpu_loop() {
    if (menu_init(the_win, gpu_device(), gpu_swap_format()) != 0)
        rt_log("display", "the settings menu could not start");
    cheats_count();
    const char* iv = std::getenv("QORVEL_INTERP");
    bool interp = iv && std::atoi(iv) != 0;
    Pacing pace;
    pacing_reset(&pace);
    const FrameSource src = {src_next, src_upload, src_release};
    u32 last_vb = display_vblank_clock(), overlay_vb = last_vb;
    bool overlay_once = false;
    bool menu_on_blank = false;  // the menu was drawn over the blank picture
    u64 period = refresh_period_ns(the_win);
    loops_wait_setup();
    for (;;) {
        check_end();
        take_events([](SDL_Event& e) {
            if (e.type == SDL_EVENT_QUIT) display_quit(0);
            // Called before the menu gets the event, so a gamepad that comes or goes is noticed
            // even when the menu consumes the event.
            gamepad_event(&e);
            if (menu_event(&e)) return;
            if (e.type != SDL_EVENT_KEY_DOWN) return;
            function_key(e.key);
            if (!e.key.repeat) training_key(&e);
        });
        poll_pads();
        menu_run_pending();
        u32 vb = display_vblank_clock();
        bool overlay_changed = false;
        if (vb != last_vb) {
            last_vb = vb;
            gpu_vblank_tick();
            panel_update();
            hud_update();
            // The panel is redrawn every 25 blanks, and at once on the first. The unsigned
            // difference stays right when the blank counter wraps.
            if (!overlay_once || vb - overlay_vb >= 25) {
                overlay_once = true;
                overlay_vb = vb;
                overlay_changed = overlay_refresh();
            }
        }
        if (overlay_dirty) {
            overlay_dirty = false;
            overlay_vb = vb;
            overlay_changed = overlay_refresh();
        }
        int movie_changed = movie_update();
        u64 now = SDL_GetTicksNS();
        // A new movie picture without a new game frame still needs a draw, so the held frame is
        // marked as not shown.
        if (!pacing_take(&pace, now, src) && movie_changed) pace.shown = 0;
        if (!pace.held[0]) {
            // No picture yet: the panel and the menu still show, over black
            // (drawn once more as the menu closes, to take it away).
            bool menu_now = menu_open() != 0;
            if (overlay_changed || menu_now || menu_on_blank) gpu_present();
            menu_on_blank = menu_now;
            // While the menu is open, the loop keeps presenting, about 125 times a second at most,
            // instead of waiting for an event.
            if (menu_now) platform_sleep_ns(8000000);
            else loops_wait(field_bound());
            continue;
        }
        if (interp && pace.held[1]) {
            // The time since the newest frame came, as a share of the average frame period: 11 ms
            // into a period of 33 ms gives about 0.33. The motion from held[1] to held[0] thus
            // plays out over the period after held[0] arrived.
            double t = (double)(now - pace.arrival_ns) / (double)pace.avg_ns;
            if (t < 1.0) {
                gpu_render(pace.held[0], interpolate(pace.held[1], pace.held[0], (float)t));
                gpu_present();
                display_render_frames.fetch_add(1);
                pace.shown = 1;
                // Without vsync nothing holds presentation back: wait for the
                // display's next refresh (or the next frame's time) rather
                // than drawing as fast as the processor can.
                if (!gpu_vsync()) {
                    u64 due = pace.arrival_ns + (u64)pace.avg_ns, next = SDL_GetTicksNS() + period;
                    // Whichever comes first: with the next frame due in 5 ms and a refresh period
                    // of 16 ms, the sleep is 5 ms.
                    u64 until = std::min(due, next), at = SDL_GetTicksNS();
                    if (until > at) platform_sleep_ns(until - at);
                }
                continue;
            }
        }
        if (!pace.shown) {
            gpu_render(pace.held[0], nullptr);
            gpu_present();
            display_render_frames.fetch_add(1);
            pace.shown = 1;
        } else if (menu_open()) {
            // The frame itself is not rendered again here, only presented with the menu over it.
            gpu_present();
            platform_sleep_ns(8000000);
        } else if (overlay_changed) {
            // The picture is unchanged but the panel over it is not: the
            // held frame is drawn again under the new overlay.
            gpu_render(pace.held[0], nullptr);
            gpu_present();
        } else {
            loops_wait(field_bound());
        }
    }
}

[[noreturn]] void sw_loop(SwView* v) {
    // One less than the current count, so the first pass draws without waiting for a blank.
    u32 last_vb = display_vblank_clock() - 1;
    bool redraw = false;  // F3 shows or hides the panel without waiting for a vertical blank
    loops_wait_setup();
    for (;;) {
        check_end();
        take_events([&](SDL_Event& e) {
            if (e.type == SDL_EVENT_QUIT) display_quit(0);
            gamepad_event(&e);
            if (e.type != SDL_EVENT_KEY_DOWN) return;
            if (e.key.scancode == SDL_SCANCODE_F1 && !e.key.repeat) win_size_next(v->win);
            else if (e.key.scancode == SDL_SCANCODE_F3) toggle_panel(), redraw = true;
        });
        poll_pads();
        u32 vb = display_vblank_clock();
        // Limits drawing to once per blank, however many events wake the loop.
        if (vb == last_vb && !redraw) {
            loops_wait(field_bound());
            continue;
        }
        last_vb = vb;
        redraw = false;
        sw_view_frame(v);
    }
}

}  // namespace

// Returns only on failure, with 1; once a loop runs, the process ends through platform_exit.
int display_window() {
    // Comes first so that a fatal stop during the setup below already reaches fatal_notice.
    display_prepare();
    gs_init();
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = win_create();
    box_parent = win;
    if (gpu_on) {
        if (win && gpu_init(win) == 0) {
            the_win = win;
            gpu_loop();
        }
        // If gpu_init fails, the same window goes on to the software path. the_win stays null
        // then, so display_win_size_next does nothing and F1 in sw_loop uses the view's own
        // window.
        std::fprintf(stderr, "GPU renderer unavailable, using the software one\n");
        gpu_on = 0;
    }
    if (!win) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    static SwView view;
    if (sw_view_open(&view, win) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    sw_loop(&view);
}
