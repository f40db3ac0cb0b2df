// State shared by the GPU renderer's device, frame and presentation files.
#pragma once
#include <cstddef>

#include "runtime/gs/gpu.h"
#include "runtime/gs/gpu_layout.h"

// ---- Neighbours on the host side ----------------------------------------------
// Settings files, the game's coarse state (the battle rules of the HUD) and
// widescreen 16:9.
#include "runtime/host/game_state.h"
#include "runtime/host/settings.h"
#include "runtime/host/widescreen.h"

// ---- Device -----------------------------------------------------------------------

constexpr int GPU_PIPES = 2048;
struct GpuPipe {
    u64 key;
    SDL_GPUGraphicsPipeline* pipe;
};

struct GpuDevice {
    SDL_GPUDevice* dev;
    SDL_Window* win;
    SDL_GPUTextureFormat swap_fmt, depth_fmt;
    SDL_GPUShader *vs, *fs, *pvs, *pfs, *ffs;
    SDL_GPUShader* bfs;  // the GS draw fragment that blends from `dest`
    SDL_GPUSampler* samplers[8];
    SDL_GPUTexture* white;
    SDL_GPUTexture* scratch;
    SDL_GPUTexture* dest;  // a copy of a target's pixels under a shader-blended draw (made on first use)
    SDL_GPUGraphicsPipeline *present_pipe, *fxaa_pipe, *overlay_pipe;
    GpuPipe pipes[GPU_PIPES];
    int npipes;
    int pipe_victim;  // the next entry a full cache replaces
    int scale;        // the factor in use
    int fixed_scale;  // chosen by QORVEL_SCALE, the file or the menu
    int want_scale;   // the factor from the next frame on (0: none)
    int vsync_on;
    int debug_flags;  // QORVEL_GPU_DEBUG; -1 until read
    int afail_pass;   // 0, or the pass of a two-pass alpha test
};
extern GpuDevice gpu_dev;

// The 80-byte fragment uniform block of a GS draw.
struct DrawUniforms {
    s32 mode[4];
    s32 atest[4];
    float texsize[4];
    float region[4];
    float picture[4];
};
static_assert(sizeof(DrawUniforms) == 80, "the Draw block is 80 bytes");

// What one render pass has bound so far.
struct DrawState {
    SDL_GPUCommandBuffer* cmd;
    int edge;      // the frame has draws reaching the edges
    int overscan;  // the frame has overscan draws (with QORVEL_WIDE_2D on)
    int wide;      // widescreen changes apply to this frame
    SDL_GPURenderPass* pass;
    SDL_GPUGraphicsPipeline* pipeline;
    SDL_GPUTexture* texture;
    SDL_GPUSampler* sampler;
    s32 scissor[4];
    float blend;
    DrawUniforms uniforms;
    int uniforms_valid;
    int target_texture;  // the texture bound for this draw is a render target
    int shader_blend;    // the draw blends in the shader from `dest`
};
// Forgets what the pass has bound.
void draw_state_reset(DrawState* s);
// Binds pipeline, scissor, blend constant, uniforms, texture and sampler of
// one draw, each only when it changed.
void draw_bind(DrawState* s, const DrawRecord& d, SDL_GPUTexture* tex, int width);

// A 2-D texture; stops the program when it cannot be made.
SDL_GPUTexture* texture(u32 w, u32 h, SDL_GPUTextureFormat fmt, SDL_GPUTextureUsageFlags usage);
SDL_GPUShader* shader(const u32* code, size_t size, SDL_GPUShaderStage stage, u32 samplers, u32 uniforms = 1);

// ---- Frames (gpu_render.cpp) ----------------------------------------------------------

constexpr int GPU_TARGETS = 64;
struct ColorTarget {
    u32 fbp;
    SDL_GPUTexture* tex;
    u32 edge, flat2d;
};
struct DepthTarget {
    u32 zbp;
    SDL_GPUTexture* tex;
};
extern ColorTarget gpu_colors[GPU_TARGETS];
extern int gpu_ncolors;
extern int gpu_ndepths;
struct GpuFrames {
    u32 frames_rendered, frame_no;
    u64 rt_copies, rt_copy_px, up_count, up_bytes;  // since the last report
};
extern GpuFrames gpu_frame_stats;
// Waits for the frames in flight.
void gpu_render_wait();
// Test seam: every target, texture slot and shown display forgotten.
void gpu_targets_reset();

// ---- Textures (gpu_present.cpp) ----------------------------------------------------------

struct GpuTexSlot {
    s32 id;
    SDL_GPUTexture* tex;
    u32 width, height, target;
    u32 alpha_seen;  // 1 + the most alpha of its pixels; 0 when not known
};
constexpr int GPU_TEX_SLOTS = 8192;
extern GpuTexSlot gpu_texs[GPU_TEX_SLOTS];
// Makes a picture texture (re-made when the size changes) and uploads the
// pixels on a command buffer of its own.
void upload_picture(SDL_GPUTexture** tex, int* w, int* h, const u8* pixels, int nw, int nh);
// Composes the picture into a swapchain-format colour target W x H.
void present_into(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target, int W, int H);

// The scale text: QORVEL_SCALE, else the first line of the "scale" file
// (into line), else null.
const char* gpu_scale_text(char line[8]);

// Test seams: forget the options and switches read so far; release every
// resource and the device (the next gpu_init starts afresh).
void gpu_options_forget();
void gpu_teardown();
// Test seam: -1 asks widescreen_on, 0 or 1 decides for the renderer.
extern int gpu_force_wide;
void gpu_render_forget();
void gpu_present_forget();
