// The performance panel, scripted presses and shot mode.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"
#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/ee/platform.h"
#include "runtime/ee/prof.h"
#include "runtime/gs/gpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "runtime/host/display.h"
#include "runtime/host/frame_hold.h"
#include "runtime/host/widescreen.h"
#include "runtime/iop/movie.h"
#include "runtime/iop/pad.h"

// ---- Performance panel ---------------------------------------------------------

std::atomic<int> panel_on{0};
char panel_text[PANEL_LINES][PANEL_CHARS + 1];

namespace {

// One set of clock and counter readings. The counters only run on, so each rate on the panel is
// the difference of two samples divided by the time between them.
struct PanelSample {
    u64 now_ns;
    u32 vblank;
    double cpu_s;
    u64 gs_ns, vu_ns, prims, presented;
    u32 sealed;
    u64 up_written, up_skipped;
};
PanelSample sample;
bool sampled = false;
// logic_frames counts the blanks at which the primitive counter had moved since the blank before.
// It stands in for the sealed-frame count when the GPU renderer is off.
u64 logic_frames = 0, prims_seen = 0;
int perf_log = -1;  // QORVEL_PERF_LOG, read once

PanelSample take(u64 now_ns, double cpu_s, u32 vblank) {
    PanelSample s;
    s.now_ns = now_ns;
    s.vblank = vblank;
    s.cpu_s = cpu_s;
    s.gs_ns = perf_counters.gs_ns.load(std::memory_order_relaxed);
    s.vu_ns = perf_counters.vu_ns.load(std::memory_order_relaxed);
    s.prims = perf_counters.prims.load(std::memory_order_relaxed);
    s.presented = display_render_frames.load(std::memory_order_relaxed);
    s.sealed = gpu_frames_sealed();
    s.up_written = gs_upload_written.load(std::memory_order_relaxed);
    s.up_skipped = gs_upload_skipped.load(std::memory_order_relaxed);
    return s;
}

}  // namespace

// After this the next update only takes a new baseline, reads the environment again, and the panel
// goes back to its text for nothing measured yet.
void panel_reset() {
    sampled = false;
    logic_frames = prims_seen = 0;
    perf_log = -1;
    for (auto& line : panel_text) line[0] = 0;
}

// Runs at every blank but measures only when a second or more has passed since the last sample.
// The calls in between just count logic frames.
void panel_update_at(u64 now_ns, double cpu_s, u32 vblank) {
    if (perf_log < 0) perf_log = std::getenv("QORVEL_PERF_LOG") != nullptr;
    // Stored on every call, so switching the panel on or off takes effect at the next blank.
    perf_timing.store(panel_on.load() || perf_log ? 1 : 0);
    u64 prims = perf_counters.prims.load(std::memory_order_relaxed);
    if (prims != prims_seen) {
        logic_frames++;
        prims_seen = prims;
    }
    // The first call has nothing to subtract from, so it only sets the baseline. The frame count
    // restarts with it so that both cover the same span.
    if (!sampled) {
        sample = take(now_ns, cpu_s, vblank);
        sampled = true;
        logic_frames = 0;
        return;
    }
    // The real elapsed time is the divisor below, so a late call gives the right rates over a
    // longer span.
    if (now_ns < sample.now_ns + 1000000000ull) return;
    PanelSample s = take(now_ns, cpu_s, vblank);
    double e = (double)(now_ns - sample.now_ns) / 1e9;
    // The subtraction is cut to 32 bits so that a counter that wraps still gives the right count:
    // from 0xFFFFFFFB to 5 is 10 frames.
    double logic = gpu_on ? (double)(u32)(s.sealed - sample.sealed) / e : (double)logic_frames / e;
    double display = (double)(s.presented - sample.presented) / e;
    double vbl = (double)(u32)(s.vblank - sample.vblank) / e;
    // Processor time over wall time, summed over the threads, so it can pass 100: 1.5 s used in 1
    // s shows 150%.
    double cpu = (s.cpu_s - sample.cpu_s) / e * 100.0;
    double gs_pc = (double)(s.gs_ns - sample.gs_ns) / 1e9 / e * 100.0;
    double vu_pc = (double)(s.vu_ns - sample.vu_ns) / 1e9 / e * 100.0;
    // What is left after the GS and VU1 shares. These are timed separately from the processor
    // clock and can add up to slightly more than it, hence the floor at 0.
    double game = std::max(0.0, cpu - gs_pc - vu_pc);
    double prims_s = (double)(s.prims - sample.prims) / e;
    double skipped = (double)(s.up_skipped - sample.up_skipped) / e;
    // The total includes the skipped ones: 300 written and 100 skipped in one second read "uploads
    // 400/s (100 skipped)".
    double uploads = (double)(s.up_written - sample.up_written) / e + skipped;
    std::snprintf(panel_text[0], sizeof panel_text[0], "logic %4.1f fps  display %5.1f fps  vblank %4.1f Hz",
                  logic, display, vbl);
    std::snprintf(panel_text[1], sizeof panel_text[1], "CPU %3.0f%%  GS %3.0f%%  VU1 %3.0f%%  game %3.0f%%", cpu,
                  gs_pc, vu_pc, game);
    std::snprintf(panel_text[2], sizeof panel_text[2], "%.0f primitives/s  uploads %.0f/s (%.0f skipped)",
                  prims_s, uploads, skipped);
    panel_keys_line();
    if (perf_log)
        std::fprintf(stderr, "[perf %5u] %s | %s | %s\n", vblank, panel_text[0], panel_text[1], panel_text[2]);
    // The sample just used becomes the next baseline, so the spans join without a gap.
    sample = s;
    logic_frames = 0;
}

void panel_keys_line() {
    char size[32];
    if (display_win_size.width == 0) std::snprintf(size, sizeof size, "full screen");
    else std::snprintf(size, sizeof size, "%dx%d", display_win_size.width, display_win_size.height);
    // Without the GPU renderer vsync always reads "off", and gpu_vsync is not asked.
    std::snprintf(panel_text[3], sizeof panel_text[3], "F1: %s  F2: %s  F3: hide  F4: vsync %s", size,
                  widescreen_on() ? "16:9" : "4:3", gpu_on && gpu_vsync() ? "on" : "off");
    // Until the first measurement the panel says which renderer draws and
    // that no rates are known yet.
    if (!panel_text[0][0])
        std::snprintf(panel_text[1], sizeof panel_text[1], "%s renderer: no frame measured yet",
                      gpu_on ? "GPU" : "software");
}

int panel_has_text() {
    for (const auto& line : panel_text)
        if (line[0]) return 1;
    return 0;
}

void panel_update() { panel_update_at(platform_now_ns(), platform_cpu_seconds(), display_vblank_clock()); }

int display_panel_on() { return panel_on.load(); }
int display_panel_set(int on) {
    panel_on.store(on ? 1 : 0);
    return panel_on.load();
}

// ---- Scripted presses -----------------------------------------------------------

Press panel_presses[PRESS_MAX];
// Entries from 0 up to this count are valid; what lies beyond is left over or unused.
int panel_npresses = 0;

namespace {

// One name a press list may use. A button has bits and no direction; a stick name has a direction
// and no bits.
struct PressName {
    const char* name;
    u16 bits;
    s8 x, y;
};
// Matching is exact and in capitals. On the stick, up and left are -1.
const PressName press_names[] = {
    {"SELECT", 0x1, 0, 0},     {"START", 0x8, 0, 0},     {"UP", 0x10, 0, 0},      {"RIGHT", 0x20, 0, 0},
    {"DOWN", 0x40, 0, 0},      {"LEFT", 0x80, 0, 0},     {"L2", 0x100, 0, 0},     {"R2", 0x200, 0, 0},
    {"L1", 0x400, 0, 0},       {"R1", 0x800, 0, 0},      {"TRIANGLE", 0x1000, 0, 0}, {"CIRCLE", 0x2000, 0, 0},
    {"CROSS", 0x4000, 0, 0},   {"SQUARE", 0x8000, 0, 0}, {"LUP", 0, 0, -1},       {"LDOWN", 0, 0, 1},
    {"LLEFT", 0, -1, 0},       {"LRIGHT", 0, 1, 0},
};
// Length in blanks of a press whose item gives none.
constexpr s32 PRESS_DEFAULT_LENGTH = 6;

// A decimal number of at least one digit filling [p, end) that fits an s32.
bool parse_count(const char* p, const char* end, s32* out) {
    if (p == end) return false;
    s64 v = 0;
    for (; p < end; p++) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        // Tested after each digit, so v never grows far enough to overflow its 64 bits, however
        // long the text. 2147483647 passes and 2147483648 is refused.
        if (v > 0x7FFFFFFF) return false;
    }
    *out = (s32)v;
    return true;
}

// Reads one item, first:NAME or first:NAME:length. "120:CROSS:10" becomes first 120, length 10,
// bits 0x4000; "120:CROSS" gets length 6. An item that does not parse or has an unknown name is
// dropped without a message.
void add_item(const char* p, const char* end) {
    const char* c1 = (const char*)std::memchr(p, ':', (size_t)(end - p));
    if (!c1) return;
    s32 first = 0, length = PRESS_DEFAULT_LENGTH;
    if (!parse_count(p, c1, &first)) return;
    const char* name = c1 + 1;
    const char* c2 = (const char*)std::memchr(name, ':', (size_t)(end - name));
    const char* name_end = c2 ? c2 : end;
    // A colon with nothing after it, or a fourth field, fails the number test, and the whole item
    // is dropped.
    if (c2 && !parse_count(c2 + 1, end, &length)) return;
    size_t len = (size_t)(name_end - name);
    for (const PressName& n : press_names) {
        // The name ends at a colon, a comma or the end of the text, not at a zero byte, so lengths
        // are compared first and then the bytes.
        if (std::strlen(n.name) != len || std::memcmp(n.name, name, len) != 0) continue;
        if (panel_npresses >= PRESS_MAX) return;
        panel_presses[panel_npresses++] = Press{first, length, n.bits, n.x, n.y};
    }
}

// The end is exclusive: first 120 and length 6 cover blanks 120 to 125. The sum is made in 64 bits
// because first + length can pass the s32 range.
bool active(const Press& p, u32 v) { return (s64)p.first <= (s64)v && (s64)v < (s64)p.first + p.length; }

// Whether the last scripted_stick call had a stick press active. It lets the stick be centred once
// when the presses end and left alone afterwards.
bool stick_was_set = false;

}  // namespace

// Splits the text at commas and appends to the presses already there. Text past PRESS_TEXT_MAX is
// not read, and empty items are dropped by add_item.
void display_set_presses(const char* text) {
    if (!text) return;
    size_t len = strnlen(text, PRESS_TEXT_MAX);
    const char* end = text + len;
    for (const char* p = text; p < end;) {
        const char* comma = (const char*)std::memchr(p, ',', (size_t)(end - p));
        const char* item_end = comma ? comma : end;
        add_item(p, item_end);
        p = item_end + 1;
    }
}

// Resetting the count is enough, since the readers stop at panel_npresses.
void presses_clear() {
    panel_npresses = 0;
    stick_was_set = false;
}

// Overlapping presses are joined, so CROSS and UP held together give 0x4010.
u16 presses_buttons(u32 v) {
    u16 bits = 0;
    for (int i = 0; i < panel_npresses; i++)
        if (active(panel_presses[i], v)) bits |= panel_presses[i].bits;
    return bits;
}

// Directions of all active stick presses are summed and only the sign is used. LLEFT with LRIGHT
// gives 0, which holds the axis at its centre, 128; LUP alone gives y = 0.
void scripted_stick(u32 v) {
    int sx = 0, sy = 0;
    bool any = false;
    for (int i = 0; i < panel_npresses; i++) {
        const Press& p = panel_presses[i];
        if ((p.x || p.y) && active(p, v)) {
            sx += p.x;
            sy += p.y;
            any = true;
        }
    }
    if (any) {
        pad_sticks[2].store(sx < 0 ? 0 : sx > 0 ? 255 : 128);
        pad_sticks[3].store(sy < 0 ? 0 : sy > 0 ? 255 : 128);
    } else if (stick_was_set) {
        // The first blank after the last stick press: centre once. Later blanks write nothing
        // here, so other input to the stick is kept.
        pad_sticks[2].store(128);
        pad_sticks[3].store(128);
    }
    stick_was_set = any;
}

void presses_blank(u32 v) {
    pad_buttons[0].store(training_pad(presses_buttons(v)));
    scripted_stick(v);
}

// ---- Shot mode ---------------------------------------------------------------------

namespace {

// A shot or dump that cannot be written whole (a full disk) is removed and
// named in the log, so that no reader takes a cut file for the picture.
void write_failed(const char* path) {
    // This also runs when the file could not be opened, so an older picture of the same name does
    // not pass for the new one.
    std::remove(path);
    rt_log("gs", "%s could not be written", path);
}

// Writes a P6 picture; `bgr` when the pixels hold blue in the lowest byte.
void write_ppm(const char* path, const u32* px, int w, int h, bool bgr) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return write_failed(path);
    bool ok = std::fprintf(f, "P6\n%d %d\n255\n", w, h) > 0;
    std::unique_ptr<u8[]> row(new u8[(size_t)w * 3]);
    for (int y = 0; y < h && ok; y++) {
        for (int x = 0; x < w; x++) {
            u32 p = px[(size_t)y * w + x];
            // The top byte is dropped. 0xFF332211 is written as 11 22 33, or as 33 22 11 with
            // `bgr`.
            u8 a = (u8)p, b = (u8)(p >> 8), c = (u8)(p >> 16);
            row[3 * x + 0] = bgr ? c : a;
            row[3 * x + 1] = b;
            row[3 * x + 2] = bgr ? a : c;
        }
        ok = std::fwrite(row.get(), 1, (size_t)w * 3, f) == (size_t)w * 3;
    }
    // Buffered bytes may reach the disk only at the close, so a full disk can show first here.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) write_failed(path);
}

// The sealed frames shot mode keeps, newest first, each owned until it is pushed out of the last
// slot. The two flags are -1 until their environment variables are read.
struct ShotState {
    SealedFrame* held[3];
    int interp_log = -1, interp_shot = -1;
    u64 frames;
};
ShotState shot;

// One blank's worth of rendering without a window: takes in every waiting frame, then draws the
// newest.
void shot_frame_step() {
    gpu_vblank_tick();
    if (shot.interp_log < 0) shot.interp_log = std::getenv("QORVEL_INTERP_LOG") != nullptr;
    if (shot.interp_shot < 0) shot.interp_shot = std::getenv("QORVEL_INTERP_SHOT") != nullptr;
    while (SealedFrame* f = gpu_next_frame()) {
        // Frames are uploaded in the order they come, even those a newer one replaces before they
        // are drawn.
        gpu_upload(f);
        gpu_release_frame(shot.held[2]);
        shot.held[2] = shot.held[1];
        shot.held[1] = shot.held[0];
        shot.held[0] = f;
        if (shot.interp_log && shot.held[1]) {
            // Run here only for the counts it adds to display_interp_stats; the vertices are not
            // used.
            interpolate(shot.held[1], f, 0.5f);
            if (++shot.frames % 30 == 0) {
                const InterpStats& s = display_interp_stats;
                rt_log("interp", "last 30 frames: %llu%% of draws paired (%llu of %llu a frame), %llu%% of vertices, %llu cut",
                       (unsigned long long)(s.draws ? s.paired * 100 / s.draws : 0),
                       (unsigned long long)(s.paired / 30), (unsigned long long)(s.draws / 30),
                       (unsigned long long)(s.verts ? s.paired_verts * 100 / s.verts : 0),
                       (unsigned long long)s.cut);
                // The counts start again for the next 30 frames, while the running frame total is
                // carried over.
                u64 frames = display_interp_stats.frames;
                display_interp_stats = InterpStats{};
                display_interp_stats.frames = frames;
            }
        }
    }
    if (shot.held[0]) {
        // Draws the picture halfway between the last two frames when asked to. The array lives
        // only until the next interpolate call, so it is used at once.
        const DrawVertex* v = shot.interp_shot && shot.held[1] ? interpolate(shot.held[1], shot.held[0], 0.5f) : nullptr;
        gpu_render(shot.held[0], v);
    }
}

// Sides of the square read-out buffers in pixels. The large one takes 64 MiB, so it is made only
// when a shot needs it and then kept for the rest.
constexpr int SHOT_SMALL = 1024, SHOT_LARGE = 4096;
// Blanks past a shot's own after which it is taken without a frame wait
// (the game is in none: a long load, a stop).
constexpr u32 SHOT_HOLD_BLANKS = 300;

}  // namespace

// For each shot: ask for the hold, keep the panel, presses and rendering going until the game is
// held, take the picture and dumps, then let the game go on to the next. Targets are handled in
// the order given.
int display_shots(const u32* shots, int count) {
    gs_init();
    // When SDL or the GPU cannot start, the shots are taken from the software renderer instead.
    if (gpu_on && (!SDL_Init(SDL_INIT_VIDEO) || gpu_init(nullptr) != 0)) gpu_on = 0;
    bool bgr = gpu_on && gpu_swap_format() == (int)SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM;
    std::unique_ptr<u32[]> small(new u32[SHOT_SMALL * SHOT_SMALL]);
    std::unique_ptr<u32[]> large;
    u32 last_vb = display_vblank_clock();
    for (int i = 0; i < count; i++) {
        u32 target = shots[i];
        // The shot waits for the game's first frame wait at or after its
        // blank and is taken while the game is held there.
        frame_hold_ask(target);
        u32 held_at = 0;
        bool held = false;
        for (u32 vb;;) {
            // Woken by the next blank, the hold and the game's end; the
            // field period bounds the wait for a clock that is not the
            // kernel's.
            const u32 events = kernel_host_events();
            if ((held = frame_hold_held(&held_at))) break;
            int code;
            // The game ended before this shot: its exit code is returned and the remaining shots
            // are not taken.
            if (display_game_code(&code)) {
                frame_hold_release();
                return code;
            }
            vb = display_vblank_clock();
            // The first test keeps the unsigned difference from wrapping while the blank is still
            // ahead. A shot at 1000 is taken at blank 1300 at the latest wait-free case.
            if (vb >= target && vb - target >= SHOT_HOLD_BLANKS) {
                rt_log("gs", "shot at %u: no frame wait by blank %u, taken there", target, vb);
                break;
            }
            // Under the scripted clock the pad takes the presses at each
            // blank itself; on the timer's they follow the clock from here.
            if (!pad_script.load()) {
                pad_buttons[0].store(training_pad(presses_buttons(vb)));
                scripted_stick(vb);
            }
            // The loop can wake several times within one blank; this work is done once for each
            // new clock value.
            if (vb != last_vb) {
                last_vb = vb;
                panel_update();
                if (gpu_on) {
                    hud_update();
                    shot_frame_step();
                }
            }
            // The event count was read before the tests above, so an event arriving between them
            // and this wait is not slept through.
            kernel_host_wait(events, kernel_field_period_ns(kernel_ntsc(), 1));
        }
        // Takes in the frames sealed since the last blank handled, so the picture shows the game's
        // state at the hold.
        if (gpu_on) {
            shot_frame_step();
            movie_update();
            gpu_display_live();
        }
        int w = 0, h = 0;
        const u32* px = small.get();
        bool px_bgr = false;
        int pw, ph;
        const char* present = std::getenv("QORVEL_SHOT_PRESENT");
        bool big = false;
        // The sizes are looked at only after both have been read, and they must fit the large
        // buffer. Anything else falls through to the read-outs below.
        if (gpu_on && present && std::sscanf(present, "%dx%d", &pw, &ph) == 2 && pw >= 1 && pw <= SHOT_LARGE &&
            ph >= 1 && ph <= SHOT_LARGE) {
            if (!large) large.reset(new u32[(size_t)SHOT_LARGE * SHOT_LARGE]);
            gpu_read_presented(large.get(), pw, ph);
            px = large.get(), w = pw, h = ph, px_bgr = bgr, big = true;
        } else if (gpu_on && std::getenv("QORVEL_SHOT_FULL")) {
            if (!large) large.reset(new u32[(size_t)SHOT_LARGE * SHOT_LARGE]);
            gpu_read_display(large.get(), SHOT_LARGE, SHOT_LARGE, &w, &h);
            px = large.get(), px_bgr = bgr, big = true;
        } else if (gpu_on) {
            gpu_read_display(small.get(), SHOT_SMALL, SHOT_SMALL, &w, &h);
            px_bgr = bgr;
        } else {
            gs_display(small.get(), SHOT_SMALL, SHOT_SMALL, &w, &h);
        }
        // A movie picture takes the place of the small read-out, in the same buffer and with its
        // own size. It has red in the lowest byte, whichever renderer runs.
        if (!big) {
            int mw, mh;
            u32 last = 0;
            if (movie_take((u8*)small.get(), SHOT_SMALL * SHOT_SMALL, &mw, &mh, &last) && last) {
                w = mw, h = mh, px = small.get(), px_bgr = false;
            }
        }
        char path[64];
        // The number is padded to at least four digits: blank 42 gives build/shot_0042.ppm.
        std::snprintf(path, sizeof path, "build/shot_%04u.ppm", target);
        if (w > 0 && h > 0) write_ppm(path, px, w, h, px_bgr);
        if (std::getenv("QORVEL_VRAM")) {
            std::unique_ptr<u32[]> v(new u32[1024 * 1024]);
            gs_dump_vram(v.get());
            char vpath[64];
            std::snprintf(vpath, sizeof vpath, "build/vram_%04u.ppm", target);
            write_ppm(vpath, v.get(), 1024, 1024, false);
            rt_log("gs", "PMODE %llX DISPFB1 %llX DISPLAY1 %llX DISPFB2 %llX DISPLAY2 %llX",
                   (unsigned long long)gs_priv_read(0x00), (unsigned long long)gs_priv_read(0x70),
                   (unsigned long long)gs_priv_read(0x80), (unsigned long long)gs_priv_read(0x90),
                   (unsigned long long)gs_priv_read(0xA0));
        }
        const char* ram = std::getenv("QORVEL_RAM_DUMP");
        // An unset variable, "0" or text that is no number means no dump.
        if (ram && std::atoi(ram) != 0 && rt_ram) {
            char rpath[64];
            std::snprintf(rpath, sizeof rpath, "build/ram_%04u.bin", target);
            FILE* f = std::fopen(rpath, "wb");
            // A file that did not open counts as a failed write too.
            bool ok = f && std::fwrite(rt_ram, 1, RT_RAM_SIZE, f) == RT_RAM_SIZE;
            if (f && std::fclose(f) != 0) ok = false;
            if (!ok) write_failed(rpath);
        }
        char when[48] = "";
        if (held) std::snprintf(when, sizeof when, " at the frame wait of blank %u", held_at);
        // The processor time the program has taken so far (every thread),
        // so that two shots of one run time the frames between them.
        rt_log("gs", "%s (%dx%d)%s, %llu primitives so far, %.3f s of processor time", path, w, h, when,
               (unsigned long long)gs_prims.load(), platform_cpu_seconds());
        // The next shot's hold is asked for as the game is let go: asked
        // afterwards, it could find the game already past that shot's blank.
        if (i + 1 < count) frame_hold_pass(shots[i + 1]);
        else frame_hold_release();
    }
    vif_stats();
    vu_stats();
    return 0;
}
