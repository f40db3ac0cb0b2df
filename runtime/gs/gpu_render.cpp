// Frame rendering: every GS frame buffer is a colour target and every Z
// buffer a depth target (1024 GS pixels square at the internal scale); each
// GS draw is one draw call into its target in the game's order, with copies
// into `scratch` for draws that sample their own target. Letterbox detection,
// target resizing and the widescreen changes of the vertex copy happen here.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/memory.h"
#include "runtime/gs/gpu_internal.h"

// Draws sealed frames into colour and depth targets that persist between frames. gpu_render
// settles letterbox and scale, waits for an older frame, uploads the vertices, has render_draws
// replay the draws, and then marks how each target was used. The target tables are looked up by
// base address and filled on first use; present_into reads their marks, and displayed finds the
// target to show from the display registers saved with the last drawn frame. Textures must have
// been uploaded before gpu_render, and a scale change happens only between frames.
ColorTarget gpu_colors[GPU_TARGETS];
int gpu_ncolors;
static DepthTarget depths[GPU_TARGETS];
int gpu_ndepths;
GpuFrames gpu_frame_stats;
// Negative follows widescreen_on; 0 or 1 overrides it, here and when presenting.
int gpu_force_wide = -1;

namespace {

// Both vertex buffers are kept across frames and replaced by larger ones when needed; the sizes
// beside them are in bytes.
SDL_GPUBuffer* vbuf;
SDL_GPUTransferBuffer* vxfer;
u32 vbuf_size, vxfer_size;
// Fences of the last two submitted frames. gpu_render waits on the slot it is about to reuse, so
// the CPU gets at most two frames ahead of the GPU.
SDL_GPUFence* inflight[2];
int inflight_at;
// The display registers as they stood for the last drawn frame, so that the picture shown belongs
// to what the targets hold.
u64 shown_priv[5];
int have_shown_priv;
int letterboxed;
// Keeps its memory between frames. upload_vertices returns a pointer into it, which holds until
// the next frame refills it.
std::vector<DrawVertex> wide_copy;

// Environment switches read once: set (any value), and the numeric ones.
int switch_set(const char* name, int* cache) {
    if (*cache < 0) *cache = std::getenv(name) != nullptr;
    return *cache;
}
// A set variable counts by its number, so "0" gives 0 and "2" gives 1; an absent one gives unset.
int switch_num(const char* name, int* cache, int unset) {
    if (*cache == -1) {
        const char* e = std::getenv(name);
        *cache = e ? std::atoi(e) != 0 : unset;
    }
    return *cache;
}
int sw_debug = -1, sw_stats = -1, sw_red = -1, sw_lblog = -1, sw_wide2d = -1, sw_battle = -1;

// Goes out in its own command buffer at once. Even when color_of is called in the middle of a
// frame, the clear is therefore submitted ahead of that frame's draws.
void clear_color(SDL_GPUTexture* t) {
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    SDL_GPUColorTargetInfo ci{};
    ci.texture = t;
    ci.load_op = SDL_GPU_LOADOP_CLEAR;
    ci.store_op = SDL_GPU_STOREOP_STORE;
    ci.clear_color = switch_set("QORVEL_GPU_RED", &sw_red) ? SDL_FColor{1, 0, 0, 1} : SDL_FColor{0, 0, 0, 0};
    SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, &ci, 1, nullptr));
    SDL_SubmitGPUCommandBuffer(cmd);
}

void clear_depth(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* t) {
    SDL_GPUDepthStencilTargetInfo di{};
    di.texture = t;
    // Zero is the farthest depth, because on the GS greater values are nearer.
    di.clear_depth = 0;
    di.load_op = SDL_GPU_LOADOP_CLEAR;
    di.store_op = SDL_GPU_STOREOP_STORE;
    di.stencil_load_op = SDL_GPU_LOADOP_DONT_CARE;
    di.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
    SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, nullptr, 0, &di));
}

u32 side() { return 1024u * (u32)gpu_dev.scale; }

// Returns the target for a base address and creates it on first use. When the table is full, the
// first target stands in for further addresses. Adding an entry does not move the existing ones,
// so indexes held by the caller stay good.
int color_of(u32 fbp) {
    for (int i = 0; i < gpu_ncolors; i++)
        if (gpu_colors[i].fbp == fbp) return i;
    if (gpu_ncolors == GPU_TARGETS) return 0;
    ColorTarget& c = gpu_colors[gpu_ncolors];
    c.fbp = fbp;
    c.tex = texture(side(), side(), SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                    SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET);
    // A new target counts as reaching the edges until a frame has been judged, so it is not shown
    // with bars at first.
    c.edge = 1;
    c.flat2d = 0;
    gpu_ncolors++;
    rt_log("gpu", "new %s target %X (%d of them)", "colour", fbp, gpu_ncolors);
    clear_color(c.tex);
    return gpu_ncolors - 1;
}

// Works like color_of, including index 0 when the table is full; the clear likewise goes out ahead
// of the frame being recorded.
int depth_of(u32 zbp) {
    for (int i = 0; i < gpu_ndepths; i++)
        if (depths[i].zbp == zbp) return i;
    if (gpu_ndepths == GPU_TARGETS) return 0;
    DepthTarget& d = depths[gpu_ndepths];
    d.zbp = zbp;
    d.tex = texture(side(), side(), gpu_dev.depth_fmt, SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET);
    gpu_ndepths++;
    rt_log("gpu", "new %s target %X (%d of them)", "depth", zbp, gpu_ndepths);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    clear_depth(cmd, d.tex);
    SDL_SubmitGPUCommandBuffer(cmd);
    return gpu_ndepths - 1;
}

void wait_fence(int slot) {
    if (!inflight[slot]) return;
    SDL_WaitForGPUFences(gpu_dev.dev, true, &inflight[slot], 1);
    SDL_ReleaseGPUFence(gpu_dev.dev, inflight[slot]);
    // Clearing the slot makes a second wait return at once and keeps the fence from being released
    // twice.
    inflight[slot] = nullptr;
}

// Colour pictures are carried over by a scaled blit, while depth starts again cleared. It must run
// outside a frame's recording, because the texture handles in both tables change.
void resize(int n) {
    int s = gpu_dev.scale;
    u32 ns = 1024u * (u32)n;
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    SDL_GPUTexture* old_c[GPU_TARGETS];
    SDL_GPUTexture* old_d[GPU_TARGETS];
    for (int i = 0; i < gpu_ncolors; i++) {
        old_c[i] = gpu_colors[i].tex;
        gpu_colors[i].tex = texture(ns, ns, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                                SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET);
        SDL_GPUBlitInfo bi{};
        bi.source.texture = old_c[i];
        // side() still gives the old size here, since gpu_dev.scale is changed only after the
        // blits have been submitted.
        bi.source.w = bi.source.h = side();
        bi.destination.texture = gpu_colors[i].tex;
        bi.destination.w = bi.destination.h = ns;
        bi.load_op = SDL_GPU_LOADOP_DONT_CARE;
        bi.filter = SDL_GPU_FILTER_LINEAR;
        SDL_BlitGPUTexture(cmd, &bi);
    }
    for (int i = 0; i < gpu_ndepths; i++) {
        old_d[i] = depths[i].tex;
        depths[i].tex = texture(ns, ns, gpu_dev.depth_fmt, SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET);
        clear_depth(cmd, depths[i].tex);
    }
    SDL_GPUFence* f = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    if (f) {
        SDL_WaitForGPUFences(gpu_dev.dev, true, &f, 1);
        SDL_ReleaseGPUFence(gpu_dev.dev, f);
    }
    for (int i = 0; i < gpu_ncolors; i++) SDL_ReleaseGPUTexture(gpu_dev.dev, old_c[i]);
    for (int i = 0; i < gpu_ndepths; i++) SDL_ReleaseGPUTexture(gpu_dev.dev, old_d[i]);
    rt_log("gpu", "scale %d -> %d", s, n);
    gpu_dev.scale = n;
    SDL_ReleaseGPUTexture(gpu_dev.dev, gpu_dev.scratch);
    if (gpu_dev.dest) SDL_ReleaseGPUTexture(gpu_dev.dev, gpu_dev.dest);
    gpu_dev.dest = nullptr;  // made again at the new size when needed
    // The old contents of scratch need not be carried over: render_draws forgets at the start of
    // each frame what it had copied.
    gpu_dev.scratch = texture(ns, ns, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                         SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET);
}

// Uploads the vertices (with the widescreen changes applied to the copy);
// returns the copy the draws were made from.
const DrawVertex* upload_vertices(SDL_GPUCommandBuffer* cmd, SealedFrame* f, const DrawVertex* src,
                                  const DrawState& st) {
    // At least one vertex, so the buffers never have size zero and there is something to bind;
    // with no vertices a zeroed one is uploaded.
    u32 n = f->nverts ? f->nverts : 1;
    u32 need = (u32)sizeof(DrawVertex) * n;
    if (vbuf_size < need) {
        if (vbuf) SDL_ReleaseGPUBuffer(gpu_dev.dev, vbuf);
        // Twice the need, so a vertex count that creeps up does not bring a new buffer each frame:
        // 48000 bytes allocate 96000.
        SDL_GPUBufferCreateInfo bi{SDL_GPU_BUFFERUSAGE_VERTEX, 2 * need, 0};
        vbuf = SDL_CreateGPUBuffer(gpu_dev.dev, &bi);
        if (!vbuf) rt_fatal(nullptr, "GPU vertex buffer (%u bytes): %s", 2 * need, SDL_GetError());
        vbuf_size = 2 * need;
    }
    if (vxfer_size < need) {
        if (vxfer) SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, vxfer);
        SDL_GPUTransferBufferCreateInfo ti{SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD, 2 * need, 0};
        vxfer = SDL_CreateGPUTransferBuffer(gpu_dev.dev, &ti);
        if (!vxfer) rt_fatal(nullptr, "GPU transfer buffer (%u bytes): %s", 2 * need, SDL_GetError());
        vxfer_size = 2 * need;
    }
    const DrawVertex* used = src;
    if (st.wide && f->nverts) {
        // The changes go to a copy because the caller's vertices are read again afterwards, for
        // the sampled areas, the blend choice and the marking of targets.
        wide_copy.assign(src, src + f->nverts);
        GpuWideOptions o{gpu_option(1), gpu_option(0),
                         game_in_battle() || switch_num("QORVEL_REPLAY_BATTLE", &sw_battle, 0)};
        gpu_widescreen(f, wide_copy.data(), st.edge, st.overscan, o);
        used = wide_copy.data();
    }
    // Cycled, as is the upload to vbuf below, because an earlier frame still in flight may be
    // reading these buffers.
    void* p = SDL_MapGPUTransferBuffer(gpu_dev.dev, vxfer, true);
    if (!p) rt_fatal(nullptr, "GPU transfer buffer map: %s", SDL_GetError());
    if (f->nverts) std::memcpy(p, used, (size_t)f->nverts * sizeof(DrawVertex));
    else std::memset(p, 0, sizeof(DrawVertex));
    SDL_UnmapGPUTransferBuffer(gpu_dev.dev, vxfer);
    SDL_GPUCopyPass* cp = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTransferBufferLocation from{vxfer, 0};
    SDL_GPUBufferRegion to{vbuf, 0, need};
    SDL_UploadToGPUBuffer(cp, &from, &to, true);
    SDL_EndGPUCopyPass(cp);
    return used;
}

// Boxes leave out their x1 and y1, so 0,0,0,0 is empty.
bool box_empty(const GpuBox& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }
bool box_inside(const GpuBox& in, const GpuBox& out) {
    return in.x0 >= out.x0 && in.y0 >= out.y0 && in.x1 <= out.x1 && in.y1 <= out.y1;
}
// Boxes that just touch do not overlap: 0 to 10 and 10 to 20 share no pixel.
bool box_overlap(const GpuBox& a, const GpuBox& b) {
    return !box_empty(a) && !box_empty(b) && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
// Gives the bounding box, which may cover pixels in neither: 0,0,10,10 with 20,20,30,30 gives
// 0,0,30,30. For the dirty area that costs at most an extra copy. Empty boxes are passed over,
// since their zeros would drag the corner to the origin.
GpuBox box_union(const GpuBox& a, const GpuBox& b) {
    if (box_empty(a)) return b;
    if (box_empty(b)) return a;
    return GpuBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The most alpha a texel of the draw's texture holds: render targets hold
// at most 0x80, uploaded textures what their pixels say (unknown: 255).
u32 texture_alpha(const DrawRecord& d) {
    if (!d.tme) return 0;
    if (d.tex <= -2) return 0x80;
    if (d.tex < 0) return 0x80;  // white
    const GpuTexSlot& s = gpu_texs[d.tex & (GPU_TEX_SLOTS - 1)];
    // The slot holds another texture by now. render_draws falls back to the white texture in the
    // same case, so both agree.
    if (s.id != d.tex || !s.tex) return 0x80;
    // Undoes the one added by gpu_upload: 129 means 128, and 0 means the alpha was not looked at,
    // for which the highest value is assumed.
    return s.alpha_seen ? s.alpha_seen - 1 : 255;
}

// Copies a rectangle of GS pixels between two textures of target size at
// the internal scale, in a copy pass of its own.
void copy_box(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* from, u32 fx, u32 fy, SDL_GPUTexture* to, u32 tx,
              u32 ty, u32 w, u32 h) {
    // The arguments are in GS pixels: at scale 2 a 64x32 box copies 128x64 texels. No render pass
    // may be open, as a copy pass cannot start inside one.
    u32 s = (u32)gpu_dev.scale;
    SDL_GPUCopyPass* cp = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureLocation a{}, b{};
    a.texture = from;
    a.x = fx * s, a.y = fy * s;
    b.texture = to;
    b.x = tx * s, b.y = ty * s;
    SDL_CopyGPUTextureToTexture(cp, &a, &b, w * s, h * s, 1, false);
    SDL_EndGPUCopyPass(cp);
    gpu_frame_stats.rt_copies++;
    gpu_frame_stats.rt_copy_px += (u64)w * h * s * s;
}

// Replays the draws in order. Neighbouring draws with the same colour and depth target share a
// render pass, and copies split it. orig holds the game's vertices and used those really drawn. A
// pass may still be open on return, and the caller ends it.
void render_draws(SDL_GPUCommandBuffer* cmd, SealedFrame* f, const DrawVertex* orig,
                  const DrawVertex* used, DrawState* st) {
    int pass_c = -1, pass_d = -1;
    int copy_from = -1;  // the target of the previous copy into scratch
    // copied is the area of scratch filled from target copy_from; dirty is the area of that target
    // drawn to since.
    GpuBox copied{}, dirty{};
    u32 next_copy = 0;
    // Besides ending the pass this forgets its targets, so the next begin_pass opens a new one.
    auto end_pass = [&] {
        if (st->pass) SDL_EndGPURenderPass(st->pass);
        st->pass = nullptr;
        pass_c = pass_d = -1;
    };
    // The frame's copies between frame buffers that stand before draw i.
    auto target_copies = [&](u32 i) {
        // next_copy only moves forward, so a copy is handled once; this relies on the list being
        // sorted by at.
        for (; next_copy < f->ncopies && f->copies[next_copy].at <= i; next_copy++) {
            const TargetCopy& k = f->copies[next_copy];
            int src = -1, dst = -1;
            for (int t = 0; t < gpu_ncolors; t++) {
                if (gpu_colors[t].fbp == k.src_fbp) src = t;
                if (gpu_colors[t].fbp == k.dst_fbp) dst = t;
            }
            if (src < 0) continue;  // nothing was drawn there
            // With the table full the copy is not made: the first target,
            // which stands in for further frame buffers, keeps its picture.
            if (dst < 0 && gpu_ncolors == GPU_TARGETS) continue;
            if (dst < 0) dst = color_of(k.dst_fbp);
            // Cuts the copy at the 1024-pixel border of both targets: width 640 to x 512 leaves
            // 512. The inner min keeps a start beyond the border from wrapping and gives 0
            // instead.
            u32 w = std::min(k.w, 1024u - std::min(1024u, std::max(k.sx, k.dx)));
            u32 h = std::min(k.h, 1024u - std::min(1024u, std::max(k.sy, k.dy)));
            if (w == 0 || h == 0) continue;
            end_pass();
            copy_box(cmd, gpu_colors[src].tex, k.sx, k.sy, gpu_colors[dst].tex, k.dx, k.dy, w, h);
            // The target has changed outside the dirty tracking, so the copy of it in scratch no
            // longer counts.
            if (copy_from == dst) copy_from = -1;
        }
    };
    for (u32 i = 0; i < f->ndraws; i++) {
        target_copies(i);
        DrawRecord& d = f->draws[i];
        // Bounds are checked by subtraction to avoid wrapping: with 100 vertices, first 90 and
        // count 20 are refused because 10 remain. Skipping here also avoids creating targets for
        // such a draw.
        if (d.count == 0 || d.first >= f->nverts || d.count > f->nverts - d.first) continue;
        int ci = color_of(d.fbp);
        int di = depth_of(d.zbp);

        // White remains in use for untextured draws and for textures or source targets that cannot
        // be found.
        SDL_GPUTexture* tex = gpu_dev.white;
        int width = d.tex_w;
        st->target_texture = 0;
        if (d.tme && d.tex >= 0) {
            const GpuTexSlot& s = gpu_texs[d.tex & (GPU_TEX_SLOTS - 1)];
            if (s.id == d.tex && s.tex) tex = s.tex;
        } else if (d.tme && d.tex <= -2) {
            width = 1024;
            // Values from -2 downwards name a frame buffer: -2 is base 0 and -7 is base 5. The
            // width is that of a target, not the draw's own.
            u32 src_fbp = (u32)(-2 - (s64)d.tex);
            int src = -1;
            for (int k = 0; k < gpu_ncolors; k++)
                if (gpu_colors[k].fbp == src_fbp) src = k;
            if (src >= 0) {
                tex = gpu_colors[src].tex;
                st->target_texture = 1;
                // A texture cannot be sampled while it is the target of the same pass, so the draw
                // reads from a copy in scratch.
                if (src == ci) {
                    GpuBox want = gpu_sample_box(d, orig + d.first);
                    // The copy is reused if it came from this target, covers the sampled area and
                    // nothing was drawn there since. With copied 0,0,256,256 and dirty
                    // 300,0,400,100, sampling 0,0,128,128 needs no new copy.
                    if (!(copy_from == ci && box_inside(want, copied) && !box_overlap(dirty, want))) {
                        end_pass();
                        copy_box(cmd, gpu_colors[ci].tex, (u32)want.x0, (u32)want.y0, gpu_dev.scratch, (u32)want.x0,
                                 (u32)want.y0, (u32)(want.x1 - want.x0), (u32)(want.y1 - want.y0));
                        copy_from = ci;
                        copied = want;
                        dirty = GpuBox{0, 0, 0, 0};
                    }
                    tex = gpu_dev.scratch;
                }
            }
        }

        auto begin_pass = [&] {
            if (st->pass && ci == pass_c && di == pass_d) return;
            if (st->pass) SDL_EndGPURenderPass(st->pass);
            SDL_GPUColorTargetInfo cti{};
            cti.texture = gpu_colors[ci].tex;
            // Loaded, not cleared: the targets carry pictures over from earlier passes and frames.
            cti.load_op = SDL_GPU_LOADOP_LOAD;
            cti.store_op = SDL_GPU_STOREOP_STORE;
            SDL_GPUDepthStencilTargetInfo dti{};
            dti.texture = depths[di].tex;
            dti.load_op = SDL_GPU_LOADOP_LOAD;
            dti.store_op = SDL_GPU_STOREOP_STORE;
            dti.stencil_load_op = SDL_GPU_LOADOP_DONT_CARE;
            dti.stencil_store_op = SDL_GPU_STOREOP_DONT_CARE;
            st->pass = SDL_BeginGPURenderPass(cmd, &cti, 1, &dti);
            pass_c = ci, pass_d = di;
            SDL_GPUViewport vp{0, 0, (float)side(), (float)side(), 0, 1};
            SDL_SetGPUViewport(st->pass, &vp);
            SDL_GPUBufferBinding vb{vbuf, 0};
            SDL_BindGPUVertexBuffers(st->pass, 0, &vb, 1);
            // The vertices stay in GS pixels on the 1024 grid; the scale enters through the
            // viewport alone.
            const float size[4] = {1024, 1024, 1.0f / 1024, 1.0f / 1024};
            SDL_PushGPUVertexUniformData(cmd, 0, size, sizeof size);
            // A new pass starts without pipeline or samplers, so what st remembers as bound must
            // be forgotten.
            draw_state_reset(st);
        };
        auto draw = [&](u32 first, u32 count) {
            // Such a draw is made twice with afail_pass telling draw_bind which round it is; it
            // must go back to 0 before the next draw.
            if (gpu_two_pass(d)) {
                for (int pass = 1; pass <= 2; pass++) {
                    gpu_dev.afail_pass = pass;
                    draw_bind(st, d, tex, width);
                    SDL_DrawGPUPrimitives(st->pass, count, 1, first, 0);
                }
                gpu_dev.afail_pass = 0;
            } else {
                draw_bind(st, d, tex, width);
                SDL_DrawGPUPrimitives(st->pass, count, 1, first, 0);
            }
        };

        // A GS alpha of 0x80 is a factor of 1.0, so the highest alpha of the texture matters for
        // whether this draw could exceed it.
        st->shader_blend = gpu_strong_blend(d, orig + d.first, texture_alpha(d));
        if (st->shader_blend) {
            // A factor above 1.0: the shader blends from a copy of the pixels
            // under the draw, one run of primitives that do not overlap at a
            // time, so that each run sees what the earlier ones drew.
            if (!gpu_dev.dest) gpu_dev.dest = texture(side(), side(), SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SDL_GPU_TEXTUREUSAGE_SAMPLER);
            // Each round copies the pixels under its run and so has to leave the pass and open it
            // again. A run with an empty box touches nothing and is skipped. gpu_blend_run must
            // return more than at, or the loop would not advance.
            for (u32 at = 0; at < d.count;) {
                GpuBox box;
                u32 end = gpu_blend_run(used + d.first, at, d.count, &box);
                if (!box_empty(box)) {
                    end_pass();
                    copy_box(cmd, gpu_colors[ci].tex, (u32)box.x0, (u32)box.y0, gpu_dev.dest, (u32)box.x0, (u32)box.y0,
                             (u32)(box.x1 - box.x0), (u32)(box.y1 - box.y0));
                    begin_pass();
                    draw(d.first + at, end - at);
                }
                at = end;
            }
            st->shader_blend = 0;
        } else {
            begin_pass();
            draw(d.first, d.count);
        }

        // Counts the draw just made against the copy, so a following draw that samples those
        // pixels copies again. Draws into other targets leave the copy valid. The vertices used
        // are the moved ones, since those decide where pixels changed.
        if (copy_from == ci) {
            int whole = st->wide && d.screen_space && !(st->edge && d.backdrop);
            dirty = box_union(dirty, gpu_touched_box(d, used + d.first, whole));
        }
    }
    // Makes the copies that stand after the last draw.
    target_copies(f->ndraws);
}

}  // namespace

u32 gpu_frames_rendered() { return gpu_frame_stats.frames_rendered; }
int gpu_letterboxed() { return letterboxed; }

void gpu_render_wait() {
    if (!gpu_dev.dev) return;
    wait_fence(0);
    wait_fence(1);
}

// Waits for both frames in flight, then releases the targets and the texture slots. Dropping the
// saved registers makes displayed read the live ones until a frame is drawn again.
void gpu_targets_reset() {
    gpu_render_wait();
    for (int i = 0; i < gpu_ncolors; i++) SDL_ReleaseGPUTexture(gpu_dev.dev, gpu_colors[i].tex);
    for (int i = 0; i < gpu_ndepths; i++) SDL_ReleaseGPUTexture(gpu_dev.dev, depths[i].tex);
    gpu_ncolors = gpu_ndepths = 0;
    for (GpuTexSlot& s : gpu_texs) {
        if (s.tex) SDL_ReleaseGPUTexture(gpu_dev.dev, s.tex);
        s = GpuTexSlot{};
    }
    have_shown_priv = 0;
    letterboxed = 0;
}

// The targets go first because that waits for the GPU. The switches return to -1, so the
// environment is read again afterwards.
void gpu_render_forget() {
    gpu_targets_reset();
    if (vbuf) SDL_ReleaseGPUBuffer(gpu_dev.dev, vbuf);
    if (vxfer) SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, vxfer);
    vbuf = nullptr, vxfer = nullptr;
    vbuf_size = vxfer_size = 0;
    inflight_at = 0;
    sw_debug = sw_stats = sw_red = sw_lblog = sw_wide2d = sw_battle = -1;
    gpu_frame_stats = GpuFrames{};
}

void hud_shifts(SealedFrame* f, DrawVertex* v, int edge) {
    gpu_hud_shifts(f, v, edge, gpu_option(0),
                   game_in_battle() || switch_num("QORVEL_REPLAY_BATTLE", &sw_battle, 0));
}

// verts may replace the frame's own vertices; null uses those in f. frames_rendered counts every
// call, while frame_no counts those that get as far as drawing.
void gpu_render(SealedFrame* f, const DrawVertex* verts) {
    gpu_frame_stats.frames_rendered++;
    if (f && f->ndraws) {
        // Judged before the device check, so it works without a GPU. A frame with no draws leaves
        // the previous answer standing.
        int lb = gpu_letterbox(f, verts ? verts : f->verts);
        if (lb != letterboxed && switch_set("QORVEL_LETTERBOX_LOG", &sw_lblog))
            rt_log("gpu", "letterbox %s", lb ? "on (a cutscene)" : "off");
        letterboxed = lb;
    }
    // Done before this frame's command buffer exists, as the targets are replaced. A want_scale of
    // 0 means no request.
    if (gpu_dev.dev && gpu_dev.want_scale && gpu_dev.want_scale != gpu_dev.scale) resize(gpu_dev.want_scale);
    if (!gpu_dev.dev || !f || !f->ndraws) return;
    wait_fence(inflight_at);
    gpu_frame_stats.frame_no++;
    // Saved only when something is drawn, so an empty frame leaves the last picture on show. The
    // order must match the offsets in displayed.
    shown_priv[0] = f->pmode, shown_priv[1] = f->dispfb1, shown_priv[2] = f->display1;
    shown_priv[3] = f->dispfb2, shown_priv[4] = f->display2;
    have_shown_priv = 1;
    const DrawVertex* src = verts ? verts : f->verts;

    if (switch_set("QORVEL_GPU_DEBUG", &sw_debug) && gpu_frame_stats.frame_no % 100 == 1) {
        const DrawRecord& d = f->draws[0];
        DrawVertex v0{};
        if (d.first < f->nverts) v0 = src[d.first];
        rt_log("gpu",
               "frame %u: %u draws, %u verts, %u uploads; draw0 fbp %X zbp %X tex %d count %u v0 "
               "(%.1f %.1f %.4f) rgba %.0f %.0f %.0f %.0f",
               gpu_frame_stats.frame_no, f->ndraws, f->nverts, f->nuploads, d.fbp, d.zbp, d.tex, d.count, v0.x,
               v0.y, v0.z, v0.r, v0.g, v0.b, v0.a);
    }
    // The counters are reset here, so the figures cover the 50 frames since the last line.
    if (switch_set("QORVEL_GPU_STATS", &sw_stats) && gpu_frame_stats.frame_no % 50 == 0) {
        u64 bytes = 0;
        u32 live = gpu_tex_stats(&bytes);
        std::fprintf(stderr,
                     "[gpu] frame %u: %u draws, %u verts; last 50 frames: %llu uploads, %.1f MB, %llu "
                     "target copies, %.1f Mpx; live textures %llu, %.1f MB\n",
                     gpu_frame_stats.frame_no, f->ndraws, f->nverts, (unsigned long long)gpu_frame_stats.up_count,
                     (double)gpu_frame_stats.up_bytes / 1048576.0, (unsigned long long)gpu_frame_stats.rt_copies,
                     (double)gpu_frame_stats.rt_copy_px / 1e6, (unsigned long long)live, (double)bytes / 1048576.0);
        gpu_frame_stats.up_count = gpu_frame_stats.up_bytes = 0;
        gpu_frame_stats.rt_copies = gpu_frame_stats.rt_copy_px = 0;
    }

    DrawState st{};
    st.cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    if (!st.cmd) rt_fatal(nullptr, "GPU command buffer: %s", SDL_GetError());
    // edge, overscan and wide have to be set before upload_vertices, which moves the vertices by
    // them.
    st.edge = gpu_frame_edge(f);
    st.overscan = gpu_frame_overscan(f, switch_num("QORVEL_WIDE_2D", &sw_wide2d, 1));
    st.wide = gpu_force_wide >= 0 ? gpu_force_wide : widescreen_on();
    const DrawVertex* used = upload_vertices(st.cmd, f, src, st);
    render_draws(st.cmd, f, src, used, &st);
    if (st.pass) SDL_EndGPURenderPass(st.pass);

    GpuFrameTarget list[GPU_TARGETS];
    int n = gpu_frame_targets(f, src, st.overscan, list, GPU_TARGETS);
    // flat2d is taken over for each listed target, but edge only if the frame gave grounds for it;
    // otherwise the earlier judgement stays and the layout does not flip.
    for (int k = 0; k < n; k++)
        for (int i = 0; i < gpu_ncolors; i++)
            if (gpu_colors[i].fbp == list[k].fbp) {
                gpu_colors[i].flat2d = list[k].flat2d;
                if (list[k].edge || list[k].content) gpu_colors[i].edge = list[k].edge;
            }

    // The slot was emptied by the wait above, so no fence is lost. The index then alternates
    // between 0 and 1.
    inflight[inflight_at] = SDL_SubmitGPUCommandBufferAndAcquireFence(st.cmd);
    inflight_at ^= 1;
}

void gpu_display_live() { have_shown_priv = 0; }

// Returns null both when no display circuit is on and when the shown buffer has no target; rect,
// width and height are filled in either case.
SDL_GPUTexture* displayed(float rect[4], int* width, int* height) {
    u64 r[5];
    if (have_shown_priv) {
        std::memcpy(r, shown_priv, sizeof r);
    } else {
        // Live registers in the order of shown_priv: PMODE, DISPFB1, DISPLAY1, DISPFB2, DISPLAY2.
        static const u32 offs[5] = {0x00, 0x70, 0x80, 0x90, 0xA0};
        for (int i = 0; i < 5; i++) r[i] = gs_priv_read(offs[i]);
    }
    GpuShown s = gpu_shown(r[0], r[1], r[2], r[3], r[4], kernel_ntsc());
    static std::atomic<u64> noted{0};
    gs_shown_note("gpu", s.read, &noted);
    std::memcpy(rect, s.rect, sizeof s.rect);
    *width = s.read.width;
    *height = s.read.height;
    if (!s.read.circuit) return nullptr;  // a black picture
    for (int i = 0; i < gpu_ncolors; i++)
        if (gpu_colors[i].fbp == s.read.fbp) return gpu_colors[i].tex;
    return nullptr;
}
