// The SDL_GPU device: options, the internal resolution factor, shaders,
// samplers, full-screen pipelines, and the binding of one GS draw's state
// (pipeline by key, scissor, blend constant, uniforms, texture, sampler).
#include <SDL3/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/ee/prof.h"
#include "runtime/gs/gpu_internal.h"
#include "runtime/gs/texpack.h"

#include "fxaa_frag_spv.h"
#include "gs_blend_frag_spv.h"
#include "gs_frag_spv.h"
#include "gs_vert_spv.h"
#include "present_frag_spv.h"
#include "present_vert_spv.h"

// Holds the renderer's one shared state, gpu_dev, and the code that fills, uses and empties it.
// gpu_init picks the scale, creates the device and builds the shaders, samplers and full-screen
// pipelines from it, in an order where each step reads fields set by the ones before. For a GS
// draw, draw_bind derives the mode, gets a pipeline from the cache through pipe_for and sends only
// the state that differs from what DrawState remembers, so draw_state_reset must come before the
// first draw of a pass. gpu_teardown releases everything and restores the same starting values as
// here, which lets gpu_init run again.
GpuDevice gpu_dev = [] {
    GpuDevice d{};
    d.scale = 2;
    d.vsync_on = 1;
    d.debug_flags = -1;
    return d;
}();

// ---- Options ---------------------------------------------------------------------

namespace {

// The three tables and opt_val share one index, so an option added to one needs an entry in the
// others and a higher bound in gpu_option and gpu_set_option.
const char* const opt_file[5] = {"hud_edges", "portraits", "sides_picture", "fxaa", "texture_pack"};
const char* const opt_env[5] = {"QORVEL_HUD_EDGES", "QORVEL_WIDE_PORTRAITS", "QORVEL_SIDES",
                                "QORVEL_FXAA", "QORVEL_TEXTURE_PACK"};
// Used when neither the environment nor the settings file gives a value. Kept as characters
// because gpu_option puts the default through the same text conversion as the other sources.
const char opt_default[5] = {'1', '1', '1', '0', '1'};
// Read by the texture-pack loader threads as well as the main thread.
std::atomic<int> opt_val[5] = {-1, -1, -1, -1, -1};

}  // namespace

// Marks each option as unread (-1), so the next gpu_option call looks at the environment and
// settings again. The debug flags go back to unread too, and draw_bind reloads them at its next
// draw.
void gpu_options_forget() {
    for (std::atomic<int>& v : opt_val) v = -1;
    gpu_dev.debug_flags = -1;
}

// Looks an option up once and caches it as 0 or 1. The environment wins over the settings file,
// and the file over the default. A later change to either source is not noticed until
// gpu_options_forget.
int gpu_option(int index) {
    if (index < 0 || index > 4) return 0;
    if (opt_val[index] < 0) {
        char text[8] = {opt_default[index], 0};
        if (const char* e = std::getenv(opt_env[index])) {
            // Cuts a long value to seven characters and keeps the terminator, so atoi below stays
            // within the buffer.
            std::snprintf(text, sizeof text, "%s", e);
        } else {
            char line[8];
            if (settings_read_line(opt_file[index], line, sizeof line)) std::memcpy(text, line, sizeof text);
        }
        // Any non-zero number counts as on, so "2" gives 1. Text without a leading number, such as
        // "yes" or an empty string, gives 0 rather than the default.
        opt_val[index] = std::atoi(text) != 0;
    }
    return opt_val[index].load();
}

int texpack_option() { return gpu_option(4); }

// Stores the value in the cache and the settings file. The cache is checked first, so the new
// value holds for this run even when the environment variable is set. After a restart the variable
// wins again.
void gpu_set_option(int index, int value) {
    if (index < 0 || index > 4) return;
    const int on = value != 0;
    opt_val[index] = on;
    settings_write_int(opt_file[index], on);
    // The cached option is already updated here, so code that asks for it during the reset gets
    // the new value.
    if (index == 4) {
        texpack_hashpack_set(on);
        gs_textures_reset();
    }
}

// ---- Scale and vsync ------------------------------------------------------------------

const char* gpu_scale_text(char line[8]) {
    // A set QORVEL_SCALE is used even when it does not name a factor: the
    // file is then not read.
    if (const char* e = std::getenv("QORVEL_SCALE")) return e;
    // The result may point into the caller's buffer, so that buffer must outlive its use. Null
    // means that no scale is set anywhere.
    return settings_read_line("scale", line, 8) ? line : nullptr;
}

int gpu_scale_now() { return gpu_dev.scale; }
int gpu_scale_mode() { return gpu_dev.fixed_scale ? gpu_dev.scale : 0; }

// Accepts 0 for automatic and the factors 2 to 8, and ignores the rest, 1 included. The factor
// goes to want_scale and not to scale, because existing textures such as scratch are sized by
// scale. Until the change is applied, gpu_scale_now still returns the old factor.
void gpu_set_scale_mode(int mode) {
    if (mode == 1 || mode > 8 || mode < 0) return;
    settings_write_int("scale", mode);
    gpu_dev.fixed_scale = mode != 0;
    if (mode) gpu_dev.want_scale = mode;
    rt_log("gpu", "internal resolution: %s", mode ? "fixed" : "auto");
}

void gpu_set_vsync(int on) {
    // Presentation modes belong to a window's swapchain, so without a device or a window there is
    // nothing to set.
    if (!gpu_dev.dev || !gpu_dev.win) return;
    SDL_GPUPresentMode m = SDL_GPU_PRESENTMODE_VSYNC;
    // Mailbox is preferred without vsync because it does not tear. Not every system offers it,
    // hence the query and the fall-back to immediate.
    if (!on)
        m = SDL_WindowSupportsGPUPresentMode(gpu_dev.dev, gpu_dev.win, SDL_GPU_PRESENTMODE_MAILBOX)
                ? SDL_GPU_PRESENTMODE_MAILBOX
                : SDL_GPU_PRESENTMODE_IMMEDIATE;
    if (!SDL_SetGPUSwapchainParameters(gpu_dev.dev, gpu_dev.win, SDL_GPU_SWAPCHAINCOMPOSITION_SDR, m)) {
        rt_log("gpu", "present mode: %s", SDL_GetError());
        return;
    }
    // Reached only when the swapchain took the mode, so after a failure gpu_vsync keeps reporting
    // the earlier setting.
    gpu_dev.vsync_on = on != 0;
}

int gpu_vsync() { return gpu_dev.vsync_on; }
SDL_GPUDevice* gpu_device() { return gpu_dev.dev; }
SDL_GPUTextureFormat gpu_swap_format() { return gpu_dev.swap_fmt; }
int gpu_pixels_bgra() {
    return gpu_dev.swap_fmt == SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM ||
           gpu_dev.swap_fmt == SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM_SRGB;
}

// ---- Resources -------------------------------------------------------------------------

SDL_GPUTexture* texture(u32 w, u32 h, SDL_GPUTextureFormat fmt, SDL_GPUTextureUsageFlags usage) {
    SDL_GPUTextureCreateInfo ti{};
    ti.type = SDL_GPU_TEXTURETYPE_2D;
    ti.format = fmt;
    ti.usage = usage;
    ti.width = w;
    ti.height = h;
    ti.layer_count_or_depth = 1;
    ti.num_levels = 1;
    ti.sample_count = SDL_GPU_SAMPLECOUNT_1;
    SDL_GPUTexture* t = SDL_CreateGPUTexture(gpu_dev.dev, &ti);
    // A failed creation ends in rt_fatal, so callers use the result without a null check. shader()
    // and the pipeline builders follow the same rule.
    if (!t) rt_fatal(nullptr, "GPU texture %ux%u: %s", w, h, SDL_GetError());
    return t;
}

// `size` is in bytes although `code` points to 32-bit words. The sampler and uniform counts must
// match what the SPIR-V declares, since SDL lays out the bindings from them.
SDL_GPUShader* shader(const u32* code, size_t size, SDL_GPUShaderStage stage, u32 samplers, u32 uniforms) {
    SDL_GPUShaderCreateInfo si{};
    si.code_size = size;
    si.code = (const Uint8*)code;
    si.entrypoint = "main";
    si.format = SDL_GPU_SHADERFORMAT_SPIRV;
    si.stage = stage;
    si.num_samplers = samplers;
    si.num_uniform_buffers = uniforms;
    SDL_GPUShader* s = SDL_CreateGPUShader(gpu_dev.dev, &si);
    if (!s) rt_fatal(nullptr, "GPU shader: %s", SDL_GetError());
    return s;
}

namespace {

// Builds a pipeline without vertex buffers, so the vertex shader has to produce its positions by
// itself. It reads swap_fmt and pvs, which must both be set before the call.
SDL_GPUGraphicsPipeline* fullscreen_pipe(SDL_GPUShader* frag, bool blend) {
    SDL_GPUColorTargetDescription ct{};
    ct.format = gpu_dev.swap_fmt;
    if (blend) {
        // Ordinary "over" blending for the colour: a source alpha of 0.25 gives a quarter of the
        // picture and three quarters of what lies below. The target's alpha is replaced by the
        // source's.
        ct.blend_state.enable_blend = true;
        ct.blend_state.src_color_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        ct.blend_state.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        ct.blend_state.color_blend_op = SDL_GPU_BLENDOP_ADD;
        ct.blend_state.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        ct.blend_state.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ZERO;
        ct.blend_state.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    }
    SDL_GPUGraphicsPipelineCreateInfo pi{};
    pi.vertex_shader = gpu_dev.pvs;
    pi.fragment_shader = frag;
    pi.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    pi.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    pi.rasterizer_state.cull_mode = SDL_GPU_CULLMODE_NONE;
    pi.multisample_state.sample_count = SDL_GPU_SAMPLECOUNT_1;
    pi.target_info.color_target_descriptions = &ct;
    pi.target_info.num_color_targets = 1;
    SDL_GPUGraphicsPipeline* p = SDL_CreateGPUGraphicsPipeline(gpu_dev.dev, &pi);
    if (!p) rt_fatal(nullptr, "GPU pipeline: %s", SDL_GetError());
    return p;
}

// Turns an abstract factor into SDL's. `kind` says where F comes from: source alpha, target alpha,
// or otherwise the blend constant, which draw_bind loads with FIX. The default case is one minus
// F.
SDL_GPUBlendFactor factor_of(u8 f, u8 kind) {
    switch (f) {
    case BF_ZERO: return SDL_GPU_BLENDFACTOR_ZERO;
    case BF_ONE: return SDL_GPU_BLENDFACTOR_ONE;
    case BF_F:
        return kind == FK_SRC_ALPHA   ? SDL_GPU_BLENDFACTOR_SRC_ALPHA
               : kind == FK_DST_ALPHA ? SDL_GPU_BLENDFACTOR_DST_ALPHA
                                      : SDL_GPU_BLENDFACTOR_CONSTANT_COLOR;
    default:
        return kind == FK_SRC_ALPHA   ? SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA
               : kind == FK_DST_ALPHA ? SDL_GPU_BLENDFACTOR_ONE_MINUS_DST_ALPHA
                                      : SDL_GPU_BLENDFACTOR_ONE_MINUS_CONSTANT_COLOR;
    }
}

// The codes are one above the GS ZTST values, so 1 is never, 3 is greater-or-equal and 4 is
// greater. Code 2 (always) and 0 both land in the default. Larger depth values are the nearer
// ones.
SDL_GPUCompareOp depth_op(u32 t) {
    switch (t) {
    case 1: return SDL_GPU_COMPAREOP_NEVER;
    case 3: return SDL_GPU_COMPAREOP_GREATER_OR_EQUAL;
    case 4: return SDL_GPU_COMPAREOP_GREATER;
    default: return SDL_GPU_COMPAREOP_ALWAYS;
    }
}

// Builds the pipeline for one combination of draw state and adds the time spent to the performance
// counters. What it reads from `d` and `m` has to be told apart by gpu_pipe_key, or pipe_for would
// return a pipeline with the wrong state.
SDL_GPUGraphicsPipeline* draw_pipe(const DrawRecord& d, const GpuDrawMode& m) {
    u64 t0 = platform_now_ns();
    SDL_GPUVertexBufferDescription vb{};
    vb.slot = 0;
    vb.pitch = sizeof(DrawVertex);
    vb.input_rate = SDL_GPU_VERTEXINPUTRATE_VERTEX;
    SDL_GPUVertexAttribute at[3]{};
    // Three float4 attributes at offsets 0, 16 and 32, so DrawVertex must begin with 48 bytes in
    // this layout.
    for (u32 i = 0; i < 3; i++) {
        at[i].location = i;
        at[i].buffer_slot = 0;
        at[i].format = SDL_GPU_VERTEXELEMENTFORMAT_FLOAT4;
        at[i].offset = 16 * i;
    }
    SDL_GPUColorTargetDescription ct{};
    ct.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    ct.blend_state.enable_color_write_mask = true;
    ct.blend_state.color_write_mask = (SDL_GPUColorComponentFlags)m.mask;
    // Fixed-function blending is left off when the shader blends, since the shader's output is
    // then already the final colour. Bit 2 of the debug flags turns blending off altogether.
    if (d.abe && !(gpu_dev.debug_flags & 2) && !m.shader_blend) {
        GpuBlend b = gpu_blend((u32)d.alpha & 0xFF);
        ct.blend_state.enable_blend = true;
        ct.blend_state.src_color_blendfactor = factor_of(b.src, b.f);
        ct.blend_state.dst_color_blendfactor = factor_of(b.dst, b.f);
        ct.blend_state.color_blend_op = b.op == BO_ADD   ? SDL_GPU_BLENDOP_ADD
                                        : b.op == BO_SUB ? SDL_GPU_BLENDOP_SUBTRACT
                                                         : SDL_GPU_BLENDOP_REVERSE_SUBTRACT;
        // Only the colour is blended. The GS writes the source alpha to the buffer as it is, so
        // alpha uses factors one and zero.
        ct.blend_state.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        ct.blend_state.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ZERO;
        ct.blend_state.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    }
    SDL_GPUGraphicsPipelineCreateInfo pi{};
    pi.vertex_shader = gpu_dev.vs;
    pi.fragment_shader = m.shader_blend ? gpu_dev.bfs : gpu_dev.fs;
    pi.vertex_input_state.vertex_buffer_descriptions = &vb;
    pi.vertex_input_state.num_vertex_buffers = 1;
    pi.vertex_input_state.vertex_attributes = at;
    pi.vertex_input_state.num_vertex_attributes = 3;
    pi.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    pi.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    pi.rasterizer_state.cull_mode = SDL_GPU_CULLMODE_NONE;
    pi.multisample_state.sample_count = SDL_GPU_SAMPLECOUNT_1;
    pi.depth_stencil_state.compare_op = depth_op(d.depth_test);
    // Bit 1 of the debug flags disables the depth test.
    pi.depth_stencil_state.enable_depth_test = !(gpu_dev.debug_flags & 1);
    pi.depth_stencil_state.enable_depth_write = m.depth_write != 0;
    pi.target_info.color_target_descriptions = &ct;
    pi.target_info.num_color_targets = 1;
    pi.target_info.depth_stencil_format = gpu_dev.depth_fmt;
    pi.target_info.has_depth_stencil_target = true;
    SDL_GPUGraphicsPipeline* p = SDL_CreateGPUGraphicsPipeline(gpu_dev.dev, &pi);
    if (!p) rt_fatal(nullptr, "GPU pipeline: %s", SDL_GetError());
    perf_counters.pipelines.fetch_add(1, std::memory_order_relaxed);
    perf_counters.pipeline_ns.fetch_add(platform_now_ns() - t0, std::memory_order_relaxed);
    return p;
}

// The cached pipeline of a key; a full cache gives up its oldest entry
// rather than creating a pipeline for every draw.
SDL_GPUGraphicsPipeline* pipe_for(DrawState* s, const DrawRecord& d, const GpuDrawMode& m) {
    // The search compares keys alone, and the cache is small enough for a linear scan.
    u64 key = gpu_pipe_key(d, m);
    for (int i = 0; i < gpu_dev.npipes; i++)
        if (gpu_dev.pipes[i].key == key) return gpu_dev.pipes[i].pipe;
    SDL_GPUGraphicsPipeline* p = draw_pipe(d, m);
    if (gpu_dev.npipes < GPU_PIPES) {
        gpu_dev.pipes[gpu_dev.npipes++] = GpuPipe{key, p};
        return p;
    }
    // pipe_victim walks round the full cache, so entries go in the order they were stored. The
    // pipeline now bound is passed over, as the next draws may well ask for it again. In that case
    // the entry after it is replaced.
    int v = gpu_dev.pipe_victim;
    if (gpu_dev.pipes[v].pipe == s->pipeline) v = (v + 1) % GPU_PIPES;
    gpu_dev.pipe_victim = (v + 1) % GPU_PIPES;
    // Released pipelines live on until the command buffers using them end.
    SDL_ReleaseGPUGraphicsPipeline(gpu_dev.dev, gpu_dev.pipes[v].pipe);
    gpu_dev.pipes[v] = GpuPipe{key, p};
    return p;
}

}  // namespace

// ---- Start-up ----------------------------------------------------------------------------

int gpu_init(SDL_Window* window) {
    // Sets up the device and everything that lasts until gpu_teardown. A missing device or a
    // window that cannot be claimed returns -1 with dev null, while a failed resource after that
    // point is fatal.
    gpu_dev.win = window;
    char line[8];
    const char* scale_text = gpu_scale_text(line);
    int w = 0, h = 0;
    // The fixed size stands in only when the query for an existing window fails. Without a window
    // the size stays 0 x 0.
    if (window && !SDL_GetWindowSizeInPixels(window, &w, &h)) w = 1440, h = 1080;
    gpu_dev.scale = gpu_pick_scale(scale_text, w, h, &gpu_dev.fixed_scale);

    gpu_dev.dev = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV, false, nullptr);
    if (!gpu_dev.dev) {
        rt_log("gpu", "no GPU device: %s", SDL_GetError());
        gpu_dev.win = nullptr;
        gpu_on = 0;
        return -1;
    }
    if (window && !SDL_ClaimWindowForGPUDevice(gpu_dev.dev, window)) {
        rt_log("gpu", "window: %s", SDL_GetError());
        // Undoes the device creation, so callers find the same state as when there was no device
        // at all.
        SDL_DestroyGPUDevice(gpu_dev.dev);
        gpu_dev.dev = nullptr;
        gpu_dev.win = nullptr;
        gpu_on = 0;
        return -1;
    }
    // Support for 32-bit float depth is optional, so it is checked first. draw_pipe uses the
    // chosen format, and depth targets must have the same one.
    gpu_dev.depth_fmt = SDL_GPUTextureSupportsFormat(gpu_dev.dev, SDL_GPU_TEXTUREFORMAT_D32_FLOAT,
                                                SDL_GPU_TEXTURETYPE_2D,
                                                SDL_GPU_TEXTUREUSAGE_DEPTH_STENCIL_TARGET)
                       ? SDL_GPU_TEXTUREFORMAT_D32_FLOAT
                       : SDL_GPU_TEXTUREFORMAT_D24_UNORM;
    // Without a window there is no swapchain to ask, so plain RGBA is taken. The choice has to
    // precede the full-screen pipelines, which are built for this format.
    gpu_dev.swap_fmt = window ? SDL_GetGPUSwapchainTextureFormat(gpu_dev.dev, window)
                         : SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    rt_log("gpu", "%s renderer, scale %d", SDL_GetGPUDeviceDriver(gpu_dev.dev), gpu_dev.scale);

    gpu_dev.vs = shader(gs_vert_spv, sizeof gs_vert_spv, SDL_GPU_SHADERSTAGE_VERTEX, 0);
    gpu_dev.fs = shader(gs_frag_spv, sizeof gs_frag_spv, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    gpu_dev.pvs = shader(present_vert_spv, sizeof present_vert_spv, SDL_GPU_SHADERSTAGE_VERTEX, 0);
    gpu_dev.pfs = shader(present_frag_spv, sizeof present_frag_spv, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    gpu_dev.ffs = shader(fxaa_frag_spv, sizeof fxaa_frag_spv, SDL_GPU_SHADERSTAGE_FRAGMENT, 1);
    // The blending shader needs a second sampler for the copy of the target and a second uniform
    // block for the blend selectors. draw_bind fills both.
    gpu_dev.bfs = shader(gs_blend_frag_spv, sizeof gs_blend_frag_spv, SDL_GPU_SHADERSTAGE_FRAGMENT, 2, 2);

    // The index is a bit set: 1 for linear, 2 for clamp in u, 4 for clamp in v. Index 5 is thus
    // linear, repeating in u and clamped in v. draw_bind computes the same bits, so the two must
    // change together.
    for (int i = 0; i < 8; i++) {
        SDL_GPUSamplerCreateInfo si{};
        bool lin = i & 1;
        si.min_filter = si.mag_filter = lin ? SDL_GPU_FILTER_LINEAR : SDL_GPU_FILTER_NEAREST;
        si.enable_anisotropy = lin;
        si.max_anisotropy = lin ? 16.0f : 1.0f;
        si.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
        si.address_mode_u = i & 2 ? SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE : SDL_GPU_SAMPLERADDRESSMODE_REPEAT;
        si.address_mode_v = i & 4 ? SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE : SDL_GPU_SAMPLERADDRESSMODE_REPEAT;
        si.address_mode_w = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
        gpu_dev.samplers[i] = SDL_CreateGPUSampler(gpu_dev.dev, &si);
        if (!gpu_dev.samplers[i]) rt_fatal(nullptr, "GPU sampler: %s", SDL_GetError());
    }

    // White is mid-grey on the GS scale: MODULATE with it leaves the colour.
    gpu_dev.white = texture(1, 1, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SDL_GPU_TEXTUREUSAGE_SAMPLER);
    {
        SDL_GPUTransferBufferCreateInfo tbi{SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD, 4, 0};
        SDL_GPUTransferBuffer* tb = SDL_CreateGPUTransferBuffer(gpu_dev.dev, &tbi);
        if (!tb) rt_fatal(nullptr, "GPU transfer buffer (%u bytes): %s", 4u, SDL_GetError());
        u8* p = (u8*)SDL_MapGPUTransferBuffer(gpu_dev.dev, tb, false);
        if (!p) rt_fatal(nullptr, "GPU transfer buffer map: %s", SDL_GetError());
        p[0] = p[1] = p[2] = p[3] = 128;
        SDL_UnmapGPUTransferBuffer(gpu_dev.dev, tb);
        SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
        SDL_GPUCopyPass* cp = SDL_BeginGPUCopyPass(cmd);
        SDL_GPUTextureTransferInfo src{tb, 0, 1, 1};
        SDL_GPUTextureRegion dst{};
        dst.texture = gpu_dev.white;
        dst.w = dst.h = dst.d = 1;
        SDL_UploadToGPUTexture(cp, &src, &dst, false);
        SDL_EndGPUCopyPass(cp);
        SDL_SubmitGPUCommandBuffer(cmd);
        // Releasing right after the submit is allowed, because SDL keeps the buffer until the GPU
        // has finished with it.
        SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, tb);
    }
    // Sized by the internal factor: 1024 GS pixels at scale 2 make 2048 texels a side. It
    // therefore has to follow the choice of scale.
    gpu_dev.scratch = texture(1024 * gpu_dev.scale, 1024 * gpu_dev.scale, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                         SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET);

    gpu_dev.present_pipe = fullscreen_pipe(gpu_dev.pfs, false);
    gpu_dev.fxaa_pipe = fullscreen_pipe(gpu_dev.ffs, false);
    gpu_dev.overlay_pipe = fullscreen_pipe(gpu_dev.pfs, true);

    if (window) {
        const char* v = std::getenv("QORVEL_VSYNC");
        // Vsync is off unless the variable holds a non-zero number. An unset variable also means
        // off, although gpu_dev starts with vsync_on at 1.
        gpu_set_vsync(v && std::atoi(v) != 0);
    }
    gpu_on = 1;
    return 0;
}

// Does nothing without a device, so a second call is harmless. The render and presentation parts
// go first, while the device they were created on still exists.
void gpu_teardown() {
    if (!gpu_dev.dev) return;
    gpu_render_forget();
    gpu_present_forget();
    for (int i = 0; i < gpu_dev.npipes; i++)
        if (gpu_dev.pipes[i].pipe) SDL_ReleaseGPUGraphicsPipeline(gpu_dev.dev, gpu_dev.pipes[i].pipe);
    for (SDL_GPUGraphicsPipeline* p : {gpu_dev.present_pipe, gpu_dev.fxaa_pipe, gpu_dev.overlay_pipe})
        SDL_ReleaseGPUGraphicsPipeline(gpu_dev.dev, p);
    for (SDL_GPUSampler* s : gpu_dev.samplers) SDL_ReleaseGPUSampler(gpu_dev.dev, s);
    for (SDL_GPUShader* s : {gpu_dev.vs, gpu_dev.fs, gpu_dev.pvs, gpu_dev.pfs, gpu_dev.ffs, gpu_dev.bfs})
        SDL_ReleaseGPUShader(gpu_dev.dev, s);
    SDL_ReleaseGPUTexture(gpu_dev.dev, gpu_dev.white);
    SDL_ReleaseGPUTexture(gpu_dev.dev, gpu_dev.scratch);
    // Not created by gpu_init, so it may still be null here.
    if (gpu_dev.dest) SDL_ReleaseGPUTexture(gpu_dev.dev, gpu_dev.dest);
    // The window has to be released before the device that claimed it is destroyed.
    if (gpu_dev.win) SDL_ReleaseWindowFromGPUDevice(gpu_dev.dev, gpu_dev.win);
    SDL_DestroyGPUDevice(gpu_dev.dev);
    // Clears the released pointers and the pipeline count, so nothing stale is reused by a later
    // gpu_init. The non-zero starting values are then put back by hand and must agree with the
    // initializer of gpu_dev.
    std::memset(&gpu_dev, 0, sizeof gpu_dev);
    gpu_dev.scale = 2;
    gpu_dev.vsync_on = 1;
    gpu_dev.debug_flags = -1;
    gpu_options_forget();
}

// ---- One draw's state ----------------------------------------------------------------------

void draw_state_reset(DrawState* s) {
    s->pipeline = nullptr;
    s->texture = nullptr;
    s->sampler = nullptr;
    for (s32& v : s->scissor) v = -1;
    s->blend = -1.0f;
    s->uniforms_valid = 0;
}

// Brings the pass to the state one draw needs, comparing each part with `s` and skipping calls
// that would change nothing. `s->pass` and `s->cmd` must be open. `width` is the texture's width,
// used to scale its coordinates.
void draw_bind(DrawState* s, const DrawRecord& d, SDL_GPUTexture* tex, int width) {
    // Read at the first draw and then kept. This has to happen before pipe_for, as draw_pipe tests
    // single bits and -1 would have them all set.
    if (gpu_dev.debug_flags < 0) {
        const char* e = std::getenv("QORVEL_GPU_DEBUG");
        gpu_dev.debug_flags = e ? std::atoi(e) : 0;
    }
    GpuDrawMode m = gpu_draw_mode(d, gpu_dev.afail_pass);
    // The shader blends only if the caller asked for it and the draw blends at all. The flag is
    // set before pipe_for because it selects the fragment shader.
    m.shader_blend = s->shader_blend && d.abe && !(gpu_dev.debug_flags & 2);
    SDL_GPUGraphicsPipeline* p = pipe_for(s, d, m);
    if (p != s->pipeline) {
        SDL_BindGPUGraphicsPipeline(s->pass, p);
        s->pipeline = p;
    }

    GpuRect r = gpu_scissor(d, gpu_dev.scale, s->wide && gpu_squeezed(d, s->edge, s->overscan));
    if (r.x != s->scissor[0] || r.y != s->scissor[1] || r.w != s->scissor[2] || r.h != s->scissor[3]) {
        SDL_Rect sr{r.x, r.y, r.w, r.h};
        SDL_SetGPUScissor(s->pass, &sr);
        s->scissor[0] = r.x, s->scissor[1] = r.y, s->scissor[2] = r.w, s->scissor[3] = r.h;
    }

    // FIX is the byte at bit 32 of the ALPHA register, where 128 stands for 1.0: 0x40 gives 0.5
    // and 0xFF about 1.99.
    float fix = (float)((d.alpha >> 32) & 0xFF) / 128.0f;
    if (fix != s->blend) {
        SDL_SetGPUBlendConstants(s->pass, SDL_FColor{fix, fix, fix, fix});
        s->blend = fix;
    }

    DrawUniforms u{};
    u.mode[0] = (s32)d.tme, u.mode[1] = (s32)d.tfx, u.mode[2] = (s32)d.tcc, u.mode[3] = (s32)d.fst;
    u.atest[0] = m.atest_on, u.atest[1] = (s32)d.atst, u.atest[2] = (s32)d.aref, u.atest[3] = m.fail_mode;
    float du, dv;
    // The size whose reciprocals go to the shader. A picture size takes priority, so 64 x 32 gives
    // 1/64 and 1/32. A textured draw with a tex of -2 or below uses the width for both directions,
    // and other draws use the width and the draw's own texture height.
    if (d.pic_w != 0) du = (float)d.pic_w, dv = (float)d.pic_h;
    else if (d.tex <= -2 && d.tme) du = dv = (float)width;
    else du = (float)width, dv = (float)d.tex_h;
    // Keeps the reciprocals finite when a size is zero or negative.
    if (!(du > 0)) du = 1;
    if (!(dv > 0)) dv = 1;
    u.texsize[0] = (float)d.tex_w, u.texsize[1] = (float)d.tex_h;
    u.texsize[2] = 1.0f / du, u.texsize[3] = 1.0f / dv;
    std::memcpy(u.region, d.region, sizeof u.region);
    u.picture[0] = (float)d.pic_x, u.picture[1] = (float)d.pic_y;
    u.picture[2] = s->target_texture ? 1.0f : 0.0f;
    // Pushed uniforms stay in force for later draws on the command buffer, so equal ones are not
    // sent again. The byte comparison relies on `u` having been zeroed, which leaves unset fields
    // equal.
    if (!s->uniforms_valid || std::memcmp(&u, &s->uniforms, sizeof u) != 0) {
        SDL_PushGPUFragmentUniformData(s->cmd, 0, &u, sizeof u);
        s->uniforms = u;
        s->uniforms_valid = 1;
    }

    // A tex of -2 or below forces clamping in both directions by setting bits 2 and 4, so a linear
    // draw takes sampler 7. Others follow the draw's own flags: linear with clamp_v alone gives 5.
    u32 si = d.tex <= -2 ? (d.linear & 1) | 6 : (d.linear & 1) | (d.clamp_u & 1) * 2 | (d.clamp_v & 1) * 4;
    SDL_GPUSampler* smp = gpu_dev.samplers[si];
    if (m.shader_blend) {
        // The blend's selectors and FIX, and the target's copy beside the
        // texture; bound at every such draw (they are few), so the next
        // draw binds its own texture again.
        const s32 blend[8] = {(s32)(d.alpha & 3), (s32)(d.alpha >> 2 & 3), (s32)(d.alpha >> 4 & 3),
                              (s32)(d.alpha >> 6 & 3), (s32)(d.alpha >> 32 & 0xFF), 0, 0, 0};
        // Five values are used. The rest pad the block to 32 bytes, as uniform blocks are laid out
        // in units of 16.
        SDL_PushGPUFragmentUniformData(s->cmd, 1, blend, sizeof blend);
        // The shader reads the target's old colour from gpu_dev.dest, as a pass cannot sample the
        // texture it is drawing to. The copy must therefore be up to date before this draw.
        SDL_GPUTextureSamplerBinding b[2] = {{tex, smp}, {gpu_dev.dest, gpu_dev.samplers[0]}};
        SDL_BindGPUFragmentSamplers(s->pass, 0, b, 2);
        s->texture = nullptr;
        s->sampler = nullptr;
    } else if (tex != s->texture || smp != s->sampler) {
        SDL_GPUTextureSamplerBinding b{tex, smp};
        SDL_BindGPUFragmentSamplers(s->pass, 0, &b, 1);
        s->texture = tex;
        s->sampler = smp;
    }
}
