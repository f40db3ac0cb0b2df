// Primitive assembly, the frames handed to the renderer, and the software
// rasteriser that draws into GS local memory when the renderer is off.
#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>

#include "runtime/gs/gs.h"
#include "runtime/ee/types.h"

// ---- Draw records ----------------------------------------------------------

// One vertex of the renderer's triangles.
struct DrawVertex {
    float x, y;      // GS pixels
    float z;         // GS z over 2^32, 2^24 or 2^16 by the Z format
    float w0;        // 0
    float r, g, b, a;  // 0-255
    float s, t, q;
    float w1;        // 0
};
static_assert(sizeof(DrawVertex) == 48, "draw vertices are 48 bytes");

// The state of one draw. The first 192 bytes (everything before first and
// count) are hashed and compared by the merge, so the record has no hidden
// padding: `pad0` fills the hole before the 64-bit ALPHA and is always 0.
struct DrawRecord {
    u32 fbp, fbw, psm, fbmsk;
    u32 zbp, zpsm;
    u32 depth_write, depth_test;
    u32 abe;
    u32 pad0;
    u64 alpha;
    u32 ate, atst, aref, afail;
    u32 tme, tfx, tcc, fst;
    s32 tex, tex_w, tex_h;
    s32 pic_x, pic_y, pic_w, pic_h;
    u32 linear, clamp_u, clamp_v;
    float region[4];  // minimum u, minimum v, maximum u, maximum v
    u32 sc_x0, sc_x1, sc_y0, sc_y1;
    u32 fba;
    u32 screen_space, reaches_edges, backdrop, fight, overscan, panel;
    float hud_shift;
    u32 full_scissor;
    u32 mid_depth;
    u32 first, count;
};
static_assert(sizeof(DrawRecord) == 200, "draw records are 200 bytes");
static_assert(offsetof(DrawRecord, alpha) == 40 && offsetof(DrawRecord, region) == 120 &&
                  offsetof(DrawRecord, first) == 192,
              "DrawRecord field offsets");
constexpr size_t DRAW_KEY_BYTES = 192;  // compared by the merge, hashed by the replayer

// A local-to-local transfer out of a frame buffer the renderer draws into:
// the renderer holds that picture in its own target, not in GS memory, so it
// repeats the copy there, from the source page's target into one for the
// destination page, before draw `at` of the frame.
struct TargetCopy {
    u32 at;
    u32 src_fbp, dst_fbp;  // pages
    u32 sx, sy, dx, dy, w, h;
};

// A frame sealed for the renderer. Each array starts at 1024 entries and
// doubles when full; a recycled frame keeps its arrays.
struct SealedFrame {
    DrawRecord* draws;
    u32 ndraws, cap_draws;
    DrawVertex* verts;
    u32 nverts, cap_verts;
    TexUpload* uploads;
    u32 nuploads, cap_uploads;
    u32* released;
    u32 nreleased, cap_released;
    TargetCopy* copies;  // in draw order
    u32 ncopies, cap_copies;
    u64 pmode, dispfb1, display1, dispfb2, display2;
    s32 seq;
};

// The frame queue: GS_FRAMES frames, one being built, the sealed ones
// waiting for the renderer and the free ones. Off the GS thread, the frames
// it hands out are used under gs_frame_lock().
constexpr int GS_FRAMES = 8;
// Guards the frame being built, the queue, the free list and the texture
// slots. Recursive: a texture look-up under it queues uploads, and the
// seal's texture reset queues releases.
std::recursive_mutex& gs_frame_lock();
// The frame being built.
SealedFrame* gs_frame_building();
// The sealed frames waiting for the renderer, and the i-th of them, oldest
// first (null past the last).
u32 gs_frame_sealed_count();
SealedFrame* gs_frame_sealed(u32 i);
// The frames on the free list.
u32 gs_frame_free_count();
extern std::atomic<u64> gs_prims;  // primitives recorded or drawn

// The flip: seals the frame being built for the main thread.
void gpu_seal_frame();
// One display vblank (main thread): seals pending draws after 60 vblanks
// without a flip (3 before the first flip).
void gpu_vblank_tick();
// The oldest sealed frame, or null.
SealedFrame* gpu_next_frame();
// Gives a taken frame back (null is ignored): frees its uploads' pixels.
void gpu_release_frame(SealedFrame* f);
// 1 + the frames sealed so far.
u32 gpu_frames_sealed();
// Frames dropped because the renderer fell behind.
u32 gpu_frames_dropped();
// The vblank clock of the seal rules (replaceable in tests).
extern u32 (*gpu_vblank_clock)();
// Seals with gs_frame_lock() held.
void seal_locked();
// Back to the start state: every frame empty and free, counters cleared
// (tests, the replayer).
void gpu_frames_reset();

// A local-to-local transfer of w x h pixels from (sx, sy) of page src_fbp to
// (dx, dy) of page dst_fbp, both frame-buffer formats, appended to the frame
// being built for the renderer to repeat on its targets; the destination
// page then reads as a target (gpu_copied_page) until a transfer writes it.
void gpu_frame_copy(u32 src_fbp, u32 dst_fbp, u32 sx, u32 sy, u32 dx, u32 dy, u32 w, u32 h);

// The vertices of the queued primitive appended to `f` (GPU renderer).
void put_prim(SealedFrame* f, int type, int ctx);

// ---- Software rasteriser ----------------------------------------------------

// One pixel through the pipeline into the buffers of context ctx.
void pixel(int ctx, int x, int y, u32 z, u32 rgba);
// One texel of TEX0[ctx] at integer texel coordinates (wrapped, expanded).
u32 texel(int ctx, int u, int v);
// The texture function: vertex colour and texture coordinates to a colour.
u32 shade(int ctx, u32 rgba, float s, float t, float q, float u, float v);
void draw_line(int ctx);
void draw_triangle(int ctx);
void draw_sprite(int ctx);
// Draws the completed primitive of the vertex queue (type 0-6).
void gs_sw_prim(int type, int ctx);
// Whether the CT32/24 + Z32/24 pixels take the shorter path (tests compare).
void gs_sw_fast_path(int on);
// The displayed picture as RGBA8 (R in the lowest byte), rows packed at
// the width used; the width and height used are returned. Returns 0.
int gs_display(u32* out, int max_w, int max_h, int* out_w, int* out_h);
// Writes w x h such pixels to `file` as a binary PPM (alpha dropped);
// false when the file cannot be written.
bool gs_write_ppm(const char* file, const u32* px, int w, int h);
