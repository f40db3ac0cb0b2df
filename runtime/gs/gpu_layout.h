// The arithmetic of the GPU renderer that needs no device: the internal
// resolution factor, the pipeline key and blend table, the alpha-test
// passes, scissors, letterbox detection, the widescreen rearrangement of
// screen-space draws, the display rectangle, the presentation viewport and
// taps, and the 4:3-picture hysteresis. The device code calls these; the
// tests call them directly.
#pragma once
#include "runtime/gs/gs_frame.h"
#include "runtime/gs/gs_shown.h"
#include "runtime/ee/types.h"

// ---- Internal resolution ----------------------------------------------------

// The automatic factor for a target h lines high once limited to the widest
// picture that fits (h' = min(h, aspect_num * w / aspect_den)), 2..8.
int gpu_auto_scale(int w, int h, int aspect_num, int aspect_den);
// The factor chosen at start-up from a scale text (QORVEL_SCALE or the
// "scale" file; null = unset) and the window size (w <= 0: no window).
// *fixed is 1 when the text chose it.
int gpu_pick_scale(const char* text, int win_w, int win_h, int* fixed);

// ---- Pipelines ---------------------------------------------------------------

// What the alpha test of a draw leaves to the shader and the pipeline.
struct GpuDrawMode {
    u32 mask;         // colour write mask: R 1, G 2, B 4, A 8
    u32 depth_write;  // 0/1
    s32 atest_on;     // the shader tests
    s32 fail_mode;    // 0, 2 discard failing fragments; 4 discard passing ones
    u32 shader_blend; // the shader blends from a copy of the target (no blend unit)
};
// The write mask and depth write of a record after the alpha test; pass is
// the two-pass alpha test's pass (0 when the draw is made once).
GpuDrawMode gpu_draw_mode(const DrawRecord& d, int pass);
// 1 when the alpha test needs two draws (ATST other than NEVER/ALWAYS with
// AFAIL FB_ONLY or RGB_ONLY).
int gpu_two_pass(const DrawRecord& d);
// The pipeline key; debug bits 0 (no depth test) and 1 (no blend) do not
// enter it because they hold for the whole run.
u64 gpu_pipe_key(const DrawRecord& d, const GpuDrawMode& m);

enum GpuFactor : u8 { BF_ZERO, BF_ONE, BF_F, BF_ONE_MINUS_F };
enum GpuBlendOp : u8 { BO_ADD, BO_SUB, BO_REVSUB };
enum GpuFKind : u8 { FK_SRC_ALPHA, FK_DST_ALPHA, FK_CONSTANT };
struct GpuBlend {
    u8 src, op, dst;  // GpuFactor, GpuBlendOp, GpuFactor
    u8 f;             // GpuFKind: what F stands for
};
// The colour blend equation of the low byte of ALPHA (A, B, C, D selectors).
GpuBlend gpu_blend(u32 alpha_byte);
// 1 for the (A, B, D) rows the GPU equation only approximates.
int gpu_blend_approximate(u32 alpha_byte);
// 1 when the draw blends with a factor C that can exceed 0x80, which the
// blend unit of a normalised target clamps at 1.0: C = FIX above 0x80, or
// C = As where the source alpha can exceed 0x80 (v: the draw's vertices;
// tex_alpha: the most alpha a texel of its texture holds). C = Ad never
// does: targets hold alpha / 128 up to 1.0.
int gpu_strong_blend(const DrawRecord& d, const DrawVertex* v, u32 tex_alpha);

// An integer rectangle in target pixels.
struct GpuRect {
    s32 x, y, w, h;
};
// The scissor of a draw at `scale` in a 1024 x 1024 GS target. squeeze: the
// draw is squeezed for widescreen (see gpu_squeezed). Always within the target.
GpuRect gpu_scissor(const DrawRecord& d, int scale, int squeeze);
// Whether widescreen squeezes this draw: screen-space, and not exempted by
// the frame's overscan draws or as a backdrop of a frame with edge content.
int gpu_squeezed(const DrawRecord& d, int frame_edge, int frame_overscan);

// ---- Frames -------------------------------------------------------------------

// An integer rectangle [x0, x1) x [y0, y1) in GS pixels.
struct GpuBox {
    s32 x0, y0, x1, y1;
};
// Clamps to the 1024 x 1024 target (truncating inwards at 0, rounding
// outwards at 1024); an empty result is all zeros.
GpuBox rect_clamp(float x0, float y0, float x1, float y1);
// The GS texels a draw reads (for copies of its own target); v points at the
// draw's first vertex and holds its count.
GpuBox gpu_sample_box(const DrawRecord& d, const DrawVertex* v);
// The pixels a draw may write (v as above). whole_width: take the scissor's x
// range.
GpuBox gpu_touched_box(const DrawRecord& d, const DrawVertex* v, int whole_width);

// The run of a draw's primitives from vertex `from` (of count) in which no
// primitive overlaps an earlier one, so that all of them may blend from one
// copy of the target: a rectangle of two triangles (six vertices on two x
// and two y values) is one primitive, else each triangle. Returns the run's
// end and its pixels' box.
u32 gpu_blend_run(const DrawVertex* v, u32 from, u32 count, GpuBox* box);

// 1 when the frame holds a black top and bottom bar (a letterboxed cutscene).
int gpu_letterbox(const SealedFrame* f, const DrawVertex* v);

// The frame-wide flags of widescreen handling.
int gpu_frame_edge(const SealedFrame* f);
int gpu_frame_overscan(const SealedFrame* f, int wide_2d);

// Per frame, per colour target: the flags the presenter's side picture reads.
struct GpuFrameTarget {
    u32 fbp, edge, content, flat2d;
};
// Collects the frame's targets with their flags (at most max); the count.
int gpu_frame_targets(const SealedFrame* f, const DrawVertex* v, int frame_overscan,
                      GpuFrameTarget* out, int max);

struct GpuWideOptions {
    int portraits;  // the "portraits" option
    int hud_edges;  // the "hud_edges" option
    int battle;     // the game is in battle (status windows keep slots)
};
// The widescreen changes of a frame: hud_shift and full_scissor of the draws,
// and the vertex copy v moved and squeezed. v has f->nverts entries.
void gpu_widescreen(SealedFrame* f, DrawVertex* v, int frame_edge, int frame_overscan,
                    const GpuWideOptions& o);
// The HUD clustering step alone (part of gpu_widescreen).
void gpu_hud_shifts(SealedFrame* f, DrawVertex* v, int edge, int hud_edges, int battle);

// The displayed buffer from the five display registers, by the read-out
// rule the software GS shares (gs_shown: its buffer's FBP and its size in
// GS pixels), and its rectangle (left, top, right, bottom in 1/1024 of the
// target). When the set-up shows nothing, read.circuit is 0, the rectangle
// empty and the size the black picture's.
struct GpuShown {
    GsShown read;
    float rect[4];
};
GpuShown gpu_shown(u64 pmode, u64 dispfb1, u64 display1, u64 dispfb2, u64 display2, int ntsc);

// ---- Presentation --------------------------------------------------------------

// The largest rectangle of the aspect centred in W x H.
struct GpuView {
    float x, y, w, h;
};
GpuView gpu_fit(int W, int H, float aspect);
// Downsample taps per axis for a dw-wide picture at `scale` in a viewport vw
// wide (pillarboxed: three quarters of the picture are shown).
int gpu_taps(int dw, int scale, float vw, int pillarbox);
// The part of the sides picture (pw x ph) that covers a vw x vh viewport.
void gpu_sides_rect(float vw, float vh, int pw, int ph, float rect[4]);

// The 4:3-picture state: whether the sides picture shows.
struct GpuSides {
    int img;   // the sides picture is shown
    int run;   // frames the opposite state has been seen in a row
    u32 seen;  // frames_rendered at the last check
};
// One look at the candidate state after frames_rendered frames.
void gpu_sides_step(GpuSides* s, u32 frames_rendered, int candidate);
