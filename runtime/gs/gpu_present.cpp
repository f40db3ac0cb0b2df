// Texture upload into the GPU texture slots, the pictures drawn over or
// beside the game picture, composing the displayed GS buffer into a
// swapchain-format target, and the read-backs of shots and replays.
#include <SDL3/SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gpu_internal.h"

// The settings menu draws itself over the composed picture when open.
void menu_draw(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target);

// Fills the texture slots the draws sample and turns the GS buffer on display into the final
// picture. In a frame's course gpu_upload runs before the draws, then gpu_present composes through
// present_into, straight into the swapchain or by way of aa_tex when the filter is on.
// gpu_read_presented uses the same composition on a texture of its own, while gpu_read_display
// copies the GS target without the added pictures. The pictures, the helper textures and the
// staging buffer live across frames until gpu_present_forget, which needs the device still alive.
GpuTexSlot gpu_texs[GPU_TEX_SLOTS];

namespace {

// Staging buffer for gpu_upload, kept between frames and replaced only when a frame needs more
// than txfer_size bytes.
SDL_GPUTransferBuffer* txfer;
u32 txfer_size;

// A picture is drawn when both on and tex are set; hiding it clears on alone, so the texture stays
// for the next picture of the same size.
struct Picture {
    SDL_GPUTexture* tex;
    int w, h;
    int on;
};
Picture overlay, hud, movie, sides;
// -1 means sides.png has not been tried yet, 0 that there is no usable picture, 1 that sides holds
// it.
int sides_state = -1;
SDL_GPUTexture* blur;
SDL_GPUTexture* aa_tex;
int aa_w, aa_h;
GpuSides side_state;
// -1 until present_into has read the environment switch, then 0 or 1.
int blur_on = -1;

constexpr SDL_GPUTextureUsageFlags SAMPLE = SDL_GPU_TEXTUREUSAGE_SAMPLER;
constexpr SDL_GPUTextureUsageFlags SAMPLE_DRAW = SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;

// region_w 0 marks an upload of the whole texture. The region is checked by subtraction because
// region_x + region_w could wrap in 32 bits: at width 256 and region_x 200, 56 columns remain, and
// a huge region_w is refused. The loops in gpu_upload must all use this test, or their offsets
// into the staging buffer drift apart.
bool upload_fits(const TexUpload& u) {
    if (u.width <= 0 || u.height <= 0 || u.width > 16384 || u.height > 16384 || !u.pixels) return false;
    if (!u.region_w) return true;
    return u.region_h && u.region_x < (u32)u.width && u.region_y < (u32)u.height &&
           u.region_w <= (u32)u.width - u.region_x && u.region_h <= (u32)u.height - u.region_y;
}

// A region's pixels are packed by themselves, without the rest of the texture. The largest
// accepted upload, 16384 x 16384, is 1073741824 bytes, so one upload fits 32 bits, but a sum of
// several may not.
u64 upload_size(const TexUpload& u) {
    return u.region_w ? (u64)u.region_w * u.region_h * 4 : (u64)u.width * (u64)u.height * 4;
}

SDL_GPUTransferBuffer* transfer(u32 bytes, SDL_GPUTransferBufferUsage use) {
    SDL_GPUTransferBufferCreateInfo ti{use, bytes, 0};
    SDL_GPUTransferBuffer* t = SDL_CreateGPUTransferBuffer(gpu_dev.dev, &ti);
    if (!t) rt_fatal(nullptr, "GPU transfer buffer (%u bytes): %s", bytes, SDL_GetError());
    return t;
}

// With cycle true SDL may hand out fresh memory when the GPU still uses the old, which suits
// writing anew; a read-back must pass false to see the bytes the GPU wrote.
void* map(SDL_GPUTransferBuffer* t, bool cycle) {
    void* p = SDL_MapGPUTransferBuffer(gpu_dev.dev, t, cycle);
    if (!p) rt_fatal(nullptr, "GPU transfer buffer map: %s", SDL_GetError());
    return p;
}

// Null pixels or an empty size hide the picture without releasing its texture.
void set_picture(Picture* p, const u8* pixels, int w, int h) {
    if (!gpu_dev.dev) return;
    if (!pixels || w <= 0 || h <= 0) {
        p->on = 0;
        return;
    }
    upload_picture(&p->tex, &p->w, &p->h, pixels, w, h);
    p->on = 1;
}

// One full-screen triangle: source rectangle, down-sampling, texture.
void blit(SDL_GPUCommandBuffer* cmd, SDL_GPURenderPass* pass, const float rect[4], const float down[4],
          SDL_GPUTexture* tex, int sampler) {
    // The caller must have bound a pipeline and set the viewport. Uniforms are pushed before the
    // draw because a draw takes the values current when it is recorded.
    SDL_PushGPUVertexUniformData(cmd, 0, rect, 16);
    SDL_PushGPUFragmentUniformData(cmd, 0, down, 16);
    SDL_GPUTextureSamplerBinding b{tex, gpu_dev.samplers[sampler]};
    SDL_BindGPUFragmentSamplers(pass, 0, &b, 1);
    SDL_DrawGPUPrimitives(pass, 3, 1, 0, 0);
}

void viewport(SDL_GPURenderPass* pass, float x, float y, float w, float h) {
    SDL_GPUViewport v{x, y, w, h, 0, 1};
    SDL_SetGPUViewport(pass, &v);
    // The scissor moves with the viewport since it persists through the pass: the HUD's full-width
    // viewport would otherwise stay cut to the narrower game picture drawn before it.
    SDL_Rect r{(int)x, (int)y, (int)std::ceil(w), (int)std::ceil(h)};
    SDL_SetGPUScissor(pass, &r);
}

void load_sides() {
    char path[1024];
    display_config_path(path, sizeof path, "sides.png");
    // Set before the file is opened, so that each early return below leaves 0 and a missing or
    // unreadable file is not tried again at the next present.
    sides_state = 0;
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path)) return;
    // The format is chosen between the header read and png_image_finish_read, which converts the
    // file's pixels to it, so the loop below can count on four bytes a pixel.
    img.format = PNG_FORMAT_RGBA;
    // The bound also keeps the byte count within 32 bits for upload_picture and the sizes within
    // int.
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
        png_image_free(&img);
        return;
    }
    std::vector<u8> px((size_t)img.width * img.height * 4);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        png_image_free(&img);
        return;
    }
    for (size_t i = 0; i < px.size(); i += 4) {
        // Darkens the picture to 55 percent, cutting off the fraction: 255 becomes 140. Alpha is
        // then forced opaque.
        for (int c = 0; c < 3; c++) px[i + c] = (u8)(int)(px[i + c] * 0.55);
        px[i + 3] = 255;
    }
    upload_picture(&sides.tex, &sides.w, &sides.h, px.data(), (int)img.width, (int)img.height);
    sides_state = 1;
    rt_log("display", "widescreen sides: %s (%dx%d)", path, sides.w, sides.h);
}

// Read-back pixels in the swapchain format's order, alpha byte 0xFF.
inline u32 out_pixel(u32 rgba) {
    // Swaps the first and third bytes and keeps the second: 0x80112233 becomes 0x80332211, and the
    // return line makes that 0xFF332211.
    if (gpu_pixels_bgra()) rgba = (rgba & 0xFF00FF00u) | (rgba & 0xFF) << 16 | (rgba >> 16 & 0xFF);
    return rgba | 0xFF000000u;
}

}  // namespace

// Replaces the texture when the size changes and otherwise writes into the existing one. It
// records and submits a command buffer of its own, so it can be called while the caller is still
// recording another. pixels must hold nw * nh * 4 packed bytes.
void upload_picture(SDL_GPUTexture** tex, int* w, int* h, const u8* pixels, int nw, int nh) {
    if (*tex && (*w != nw || *h != nh)) {
        SDL_ReleaseGPUTexture(gpu_dev.dev, *tex);
        *tex = nullptr;
    }
    if (!*tex) *tex = texture((u32)nw, (u32)nh, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM, SAMPLE);
    *w = nw, *h = nh;
    u32 bytes = (u32)nw * (u32)nh * 4;
    SDL_GPUTransferBuffer* tb = transfer(bytes, SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD);
    std::memcpy(map(tb, false), pixels, bytes);
    SDL_UnmapGPUTransferBuffer(gpu_dev.dev, tb);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    SDL_GPUCopyPass* cp = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureTransferInfo src{tb, 0, (u32)nw, (u32)nh};
    SDL_GPUTextureRegion dst{};
    dst.texture = *tex;
    dst.w = (u32)nw, dst.h = (u32)nh, dst.d = 1;
    SDL_UploadToGPUTexture(cp, &src, &dst, false);
    SDL_EndGPUCopyPass(cp);
    SDL_SubmitGPUCommandBuffer(cmd);
    // The release may follow the submit at once: SDL keeps the buffer's memory until the GPU has
    // finished with it.
    SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, tb);
}

// Releases what this unit created and puts the lazy states back to their start values, so the next
// use builds them again on whatever device exists then. The texture slots are not touched here;
// gpu_targets_reset empties those.
void gpu_present_forget() {
    for (Picture* p : {&overlay, &hud, &movie, &sides}) {
        if (p->tex) SDL_ReleaseGPUTexture(gpu_dev.dev, p->tex);
        *p = Picture{};
    }
    for (SDL_GPUTexture** t : {&blur, &aa_tex}) {
        if (*t) SDL_ReleaseGPUTexture(gpu_dev.dev, *t);
        *t = nullptr;
    }
    if (txfer) SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, txfer);
    txfer = nullptr;
    txfer_size = 0;
    sides_state = -1;
    side_state = GpuSides{};
    blur_on = -1;
    aa_w = aa_h = 0;
}

void gpu_set_overlay(const u8* pixels, int w, int h) { set_picture(&overlay, pixels, w, h); }
void gpu_set_hud(const u8* pixels, int w, int h) { set_picture(&hud, pixels, w, h); }
void gpu_set_movie(const u8* pixels, int w, int h) { set_picture(&movie, pixels, w, h); }

// ---- Uploads ---------------------------------------------------------------------

void gpu_upload(const SealedFrame* f) {
    // Works in two rounds over the same list: the first packs the pixels into one staging buffer,
    // the second records the copies, with at counting up identically in both.
    if (!gpu_dev.dev || !f) return;
    // Releases come before uploads because a new texture may land in a slot that is given up in
    // the same frame.
    for (u32 i = 0; i < f->nreleased; i++) {
        // The mask maps an id to its slot, which needs GPU_TEX_SLOTS to be a power of two; ids
        // that far apart share a slot.
        GpuTexSlot& s = gpu_texs[f->released[i] & (GPU_TEX_SLOTS - 1)];
        if (s.tex) SDL_ReleaseGPUTexture(gpu_dev.dev, s.tex);
        s = GpuTexSlot{};
    }
    u64 need = 0;
    for (u32 i = 0; i < f->nuploads; i++)
        if (upload_fits(f->uploads[i])) need += upload_size(f->uploads[i]);
    if (need == 0) return;
    // Half of the 32-bit range leaves room for the growth below: 2147483647 bytes plus half is
    // 3221225470, which still fits u32.
    if (need > 0xFFFFFFFFull / 2) rt_fatal(nullptr, "GPU transfer buffer (%llu bytes): too large", (unsigned long long)need);
    if (txfer_size < need) {
        if (txfer) SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, txfer);
        // The spare half keeps slowly growing frames from making a new buffer each time: a need of
        // 4000000 bytes allocates 6000000.
        txfer_size = (u32)(need + need / 2);
        txfer = transfer(txfer_size, SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD);
    }
    // Cycled, because the GPU may still be reading the previous frame's pixels from this buffer.
    u8* p = (u8*)map(txfer, true);
    u32 at = 0;
    for (u32 i = 0; i < f->nuploads; i++) {
        const TexUpload& u = f->uploads[i];
        if (!upload_fits(u)) continue;
        u32 n = (u32)upload_size(u);
        std::memcpy(p + at, u.pixels, n);
        at += n;
    }
    SDL_UnmapGPUTransferBuffer(gpu_dev.dev, txfer);

    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    SDL_GPUCopyPass* cp = nullptr;
    at = 0;
    for (u32 i = 0; i < f->nuploads; i++) {
        const TexUpload& u = f->uploads[i];
        if (!upload_fits(u)) continue;
        GpuTexSlot& s = gpu_texs[u.id & (GPU_TEX_SLOTS - 1)];
        bool region = u.region_w != 0;
        bool same = s.tex && s.width == (u32)u.width && s.height == (u32)u.height;
        // A texture is kept if its size matches and its usage allows the upload. A region upload
        // starts with a clear, which needs a colour target, so a plain 256x256 texture is remade
        // for it; a target texture can take a whole upload as it is.
        if (!(same && (!region || s.target))) {
            if (s.tex) SDL_ReleaseGPUTexture(gpu_dev.dev, s.tex);
            s.tex = texture((u32)u.width, (u32)u.height, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                            region ? SAMPLE_DRAW : SAMPLE);
            s.target = region;
        }
        // Draws compare this id with their own to find out whether the slot still holds their
        // texture.
        s.id = (s32)u.id;
        s.width = (u32)u.width, s.height = (u32)u.height;
        if (region) {
            // The rest of the texture is the clear colour, also after an
            // earlier region upload to the same slot.
            if (cp) SDL_EndGPUCopyPass(cp);
            // A render pass cannot start inside a copy pass, so the copy pass ends here and the
            // null makes the check after the clear open a new one.
            cp = nullptr;
            SDL_GPUColorTargetInfo ci{};
            ci.texture = s.tex;
            ci.load_op = SDL_GPU_LOADOP_CLEAR;
            ci.store_op = SDL_GPU_STOREOP_STORE;
            // fill has red in its lowest byte: 0x80FF0000 gives red 0, green 0, blue 1.0 and alpha
            // 128/255, about 0.5.
            ci.clear_color = SDL_FColor{(float)(u.fill & 0xFF) / 255.0f, (float)(u.fill >> 8 & 0xFF) / 255.0f,
                                        (float)(u.fill >> 16 & 0xFF) / 255.0f, (float)(u.fill >> 24) / 255.0f};
            // The pass draws nothing; its load operation does the clearing.
            SDL_EndGPURenderPass(SDL_BeginGPURenderPass(cmd, &ci, 1, nullptr));
        }
        if (!cp) cp = SDL_BeginGPUCopyPass(cmd);
        u32 n = (u32)upload_size(u);
        // The most alpha the picture holds tells whether a blend with its
        // alpha can take a factor above 1.0.
        u32 top = region ? u.fill >> 24 : 0;
        // Looks at every fourth byte, the alphas, and stops once 255 is reached. For a region the
        // search starts from the fill's alpha, since the fill covers the rest of the texture.
        for (u32 k = 3; k < n && top < 255; k += 4) top = std::max(top, (u32)u.pixels[k]);
        // Stored one higher so that 0 can mean unknown: a highest alpha of 128 is kept as 129, and
        // texture_alpha takes the one off again.
        s.alpha_seen = top + 1;
        gpu_frame_stats.up_count++;
        gpu_frame_stats.up_bytes += n;
        SDL_GPUTextureRegion dst{};
        dst.texture = s.tex;
        dst.d = 1;
        SDL_GPUTextureTransferInfo src{txfer, at, 0, 0};
        if (region) {
            dst.x = u.region_x, dst.y = u.region_y, dst.w = u.region_w, dst.h = u.region_h;
            src.pixels_per_row = u.region_w;
            src.rows_per_layer = u.region_h;
        } else {
            dst.w = (u32)u.width, dst.h = (u32)u.height;
            src.pixels_per_row = (u32)u.width;
            src.rows_per_layer = (u32)u.height;
        }
        // Not cycled: fresh memory behind the texture would lose the fill that was just cleared
        // around the region.
        SDL_UploadToGPUTexture(cp, &src, &dst, false);
        at += n;
    }
    if (cp) SDL_EndGPUCopyPass(cp);
    SDL_SubmitGPUCommandBuffer(cmd);
}

// ---- Composition -------------------------------------------------------------------

void present_into(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* target, int W, int H) {
    float rect[4];
    int dw = 0, dh = 0;
    // Fills rect with the shown part of the target as fractions of its size, and dw and dh with
    // the picture's size in GS pixels. Null means there is nothing to show.
    SDL_GPUTexture* src = displayed(rect, &dw, &dh);
    bool film = movie.on && movie.tex;
    // A film takes the place of the game picture. It also turns off the wide layout and the HUD
    // further down.
    if (film) {
        src = movie.tex;
        rect[0] = rect[1] = 0, rect[2] = rect[3] = 1;
        dw = movie.w, dh = movie.h;
    }
    static const float whole[4] = {0, 0, 1, 1};
    // As the last argument of blit this means no step between samples and a single sample, the
    // third value being the count.
    static const float keep[4] = {0, 0, 1, 1};
    SDL_GPUColorTargetInfo ci{};
    ci.texture = target;
    ci.load_op = SDL_GPU_LOADOP_CLEAR;
    ci.store_op = SDL_GPU_STOREOP_STORE;
    ci.clear_color = SDL_FColor{0, 0, 0, 1};
    // Without a game picture the target is still cleared to black, and the HUD stretches over all
    // of it because no fitted rectangle exists.
    if (!src) {
        SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &ci, 1, nullptr);
        viewport(pass, 0, 0, (float)W, (float)H);
        SDL_BindGPUGraphicsPipeline(pass, gpu_dev.overlay_pipe);
        if (hud.on && hud.tex) blit(cmd, pass, whole, keep, hud.tex, 6);
        if (overlay.on && overlay.tex) {
            viewport(pass, 4, 4, (float)overlay.w, (float)overlay.h);
            blit(cmd, pass, whole, keep, overlay.tex, 6);
        }
        SDL_EndGPURenderPass(pass);
        return;
    }

    // gpu_force_wide overrides the user's setting when it is 0 or 1; a negative value leaves the
    // setting in charge.
    bool wide = (gpu_force_wide >= 0 ? gpu_force_wide : widescreen_on()) && !film;
    bool pillar = false;
    if (wide) {
        bool edge = false, flat = false;
        for (int i = 0; i < gpu_ncolors; i++)
            if (gpu_colors[i].tex == src) edge |= gpu_colors[i].edge != 0, flat |= gpu_colors[i].flat2d != 0;
        // A target whose picture does not reach the wide edges is shown as 4:3 in the middle, with
        // bars at the sides.
        pillar = !edge;
        gpu_sides_step(&side_state, gpu_frame_stats.frames_rendered, pillar && flat);
    }
    float use[4] = {rect[0], rect[1], rect[2], rect[3]};
    if (pillar) {
        // Cuts an eighth off both sides of the source. For a rectangle from 0 to 0.625, q is
        // 0.078125 and the used part runs from 0.078125 to 0.546875. The viewport is narrowed by
        // the same share further down, so the picture keeps its proportions.
        float q = (rect[2] - rect[0]) / 8;
        use[0] += q, use[2] -= q;
    }
    if (blur_on < 0) {
        const char* e = std::getenv("QORVEL_WIDE_BLUR");
        blur_on = e && std::atoi(e) != 0;
    }
    if (pillar && blur_on) {
        if (!blur) blur = texture(192, 108, gpu_dev.swap_fmt, SAMPLE_DRAW);
        SDL_GPUColorTargetInfo bi{};
        bi.texture = blur;
        // The old contents may be dropped since the blit covers the whole texture.
        bi.load_op = SDL_GPU_LOADOP_DONT_CARE;
        bi.store_op = SDL_GPU_STOREOP_STORE;
        SDL_GPURenderPass* bp = SDL_BeginGPURenderPass(cmd, &bi, 1, nullptr);
        viewport(bp, 0, 0, 192, 108);
        SDL_BindGPUGraphicsPipeline(bp, gpu_dev.present_pipe);
        float rw = rect[2] - rect[0], rh = rect[3] - rect[1];
        float br[4] = {rect[0] + rw / 8, rect[1] + rh / 8, rect[2] - rw / 8, rect[3] - rh / 8};
        // In the final blit the first two values are the source size of one output pixel. Here
        // that would be rw * 3/4 / 192, or rw / 256; passing rw / 12 instead spreads the 12
        // samples about 21 pixels wide, which makes the blur.
        float down[4] = {rw / 12, rh / 12, 12, 0};
        blit(cmd, bp, br, down, src, 7);
        SDL_EndGPURenderPass(bp);
    }

    // Passes cannot nest, and this one may sample the blur texture, so the blur pass must have
    // ended first.
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &ci, 1, nullptr);
    GpuView v = gpu_fit(W, H, wide ? 16.0f / 9.0f : 4.0f / 3.0f);
    // Kept because v shrinks to the middle part when there are bars, while the HUD covers the
    // whole fitted area.
    GpuView full = v;
    SDL_BindGPUGraphicsPipeline(pass, gpu_dev.present_pipe);
    viewport(pass, v.x, v.y, v.w, v.h);
    if (pillar) {
        // The upload inside goes out in its own command buffer, ahead of cmd, so the texture is
        // filled by the time this pass samples it.
        if (sides_state < 0) load_sides();
        const float flat[4] = {0, 0, 1, 1};
        if (blur_on) {
            blit(cmd, pass, whole, flat, blur, 7);
        } else if (sides_state == 1 && side_state.img && gpu_option(2)) {
            float sr[4];
            gpu_sides_rect(v.w, v.h, sides.w, sides.h, sr);
            blit(cmd, pass, sr, flat, sides.tex, 7);
        }
        // x must move before w shrinks, as both use the full width: a 1920x1080 area becomes x 240
        // and width 1440, which is 4:3. The background drawn before stays visible on both sides.
        v.x += v.w / 8;
        v.w = v.w * 3 / 4;
        viewport(pass, v.x, v.y, v.w, v.h);
    }
    int n = gpu_taps(dw, gpu_dev.scale, v.w, pillar);
    // The source size of one output pixel, then the sample count. For example 640 of 1024 GS
    // pixels is 0.625, and over 1280 output pixels that is 1/2048, one texel at scale 2.
    float down[4] = {(use[2] - use[0]) / v.w, (use[3] - use[1]) / v.h, (float)n, 0};
    blit(cmd, pass, use, down, src, 7);
    if (hud.on && hud.tex && !film) {
        SDL_BindGPUGraphicsPipeline(pass, gpu_dev.overlay_pipe);
        viewport(pass, full.x, full.y, full.w, full.h);
        blit(cmd, pass, whole, keep, hud.tex, 6);
    }
    // Drawn last to lie over everything else, at its own size and 4 pixels from the target's
    // corner, unaffected by the fitting.
    if (overlay.on && overlay.tex) {
        SDL_BindGPUGraphicsPipeline(pass, gpu_dev.overlay_pipe);
        viewport(pass, 4, 4, (float)overlay.w, (float)overlay.h);
        blit(cmd, pass, whole, keep, overlay.tex, 6);
    }
    SDL_EndGPURenderPass(pass);
}

void gpu_present() {
    if (!gpu_dev.dev || !gpu_dev.win) return;
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    if (!cmd) return;
    SDL_GPUTexture* sw = nullptr;
    Uint32 w = 0, h = 0;
    // The call can succeed and still give no texture, for instance for a minimised window. The
    // command buffer is submitted even so, because SDL requires it to be finished one way or the
    // other.
    if (!SDL_WaitAndAcquireGPUSwapchainTexture(cmd, gpu_dev.win, &sw, &w, &h) || !sw) {
        SDL_SubmitGPUCommandBuffer(cmd);
        return;
    }
    if (!gpu_dev.fixed_scale) {
        bool wide = gpu_force_wide >= 0 ? gpu_force_wide : widescreen_on();
        // This only asks for a scale; gpu_render applies it before its next frame, when no pass is
        // using the targets. The ratio is passed height first.
        gpu_dev.want_scale = gpu_auto_scale((int)w, (int)h, wide ? 9 : 3, wide ? 16 : 4);
    }
    // The filter has to read the finished picture, and a swapchain texture cannot be sampled, so
    // the composition goes to aa_tex first.
    if (gpu_option(3)) {
        if (!aa_tex || aa_w != (int)w || aa_h != (int)h) {
            if (aa_tex) SDL_ReleaseGPUTexture(gpu_dev.dev, aa_tex);
            aa_tex = texture(w, h, gpu_dev.swap_fmt, SAMPLE_DRAW);
            aa_w = (int)w, aa_h = (int)h;
        }
        present_into(cmd, aa_tex, (int)w, (int)h);
        SDL_GPUColorTargetInfo ci{};
        ci.texture = sw;
        ci.load_op = SDL_GPU_LOADOP_DONT_CARE;
        ci.store_op = SDL_GPU_STOREOP_STORE;
        SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(cmd, &ci, 1, nullptr);
        viewport(pass, 0, 0, (float)w, (float)h);
        SDL_BindGPUGraphicsPipeline(pass, gpu_dev.fxaa_pipe);
        const float rect[4] = {0, 0, 1, 1};
        // The step to the neighbouring pixel in texture units, 1/1920 across for a 1920-pixel
        // window.
        const float px[4] = {1.0f / (float)w, 1.0f / (float)h, 1, 1};
        blit(cmd, pass, rect, px, aa_tex, 7);
        SDL_EndGPURenderPass(pass);
    } else {
        present_into(cmd, sw, (int)w, (int)h);
    }
    // Drawn after the filter, so the menu is not smoothed, and outside present_into, so
    // gpu_read_presented does not contain it.
    menu_draw(cmd, sw);
    SDL_SubmitGPUCommandBuffer(cmd);
}

// ---- Read-backs ----------------------------------------------------------------------

namespace {

// Downloads a region of a texture (RGBA or swapchain bytes) and waits.
std::vector<u32> download(SDL_GPUCommandBuffer* cmd, SDL_GPUTexture* t, u32 x, u32 y, u32 w, u32 h) {
    // Takes over cmd and submits it on both paths; the caller must not use it afterwards. An empty
    // region still submits, so work recorded earlier in cmd is carried out.
    std::vector<u32> out((size_t)w * h);
    if (!w || !h) {
        SDL_SubmitGPUCommandBuffer(cmd);
        return out;
    }
    SDL_GPUTransferBuffer* tb = transfer(w * h * 4, SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD);
    SDL_GPUCopyPass* cp = SDL_BeginGPUCopyPass(cmd);
    SDL_GPUTextureRegion src{};
    src.texture = t;
    src.x = x, src.y = y, src.w = w, src.h = h, src.d = 1;
    SDL_GPUTextureTransferInfo dst{tb, 0, w, h};
    SDL_DownloadFromGPUTexture(cp, &src, &dst);
    SDL_EndGPUCopyPass(cp);
    // The copy runs on the GPU's own time, so the fence has to pass before the buffer holds the
    // pixels.
    SDL_GPUFence* f = SDL_SubmitGPUCommandBufferAndAcquireFence(cmd);
    if (f) {
        SDL_WaitForGPUFences(gpu_dev.dev, true, &f, 1);
        SDL_ReleaseGPUFence(gpu_dev.dev, f);
    }
    std::memcpy(out.data(), map(tb, false), out.size() * 4);
    SDL_UnmapGPUTransferBuffer(gpu_dev.dev, tb);
    SDL_ReleaseGPUTransferBuffer(gpu_dev.dev, tb);
    return out;
}

}  // namespace

int gpu_read_presented(u32* pixels, int width, int height) {
    if (!gpu_dev.dev || width <= 0 || height <= 0) return 0;
    // Made in the swapchain's format because present_into draws with the pipelines used for the
    // window; no window is needed. The pixels come back in that byte order.
    SDL_GPUTexture* t = texture((u32)width, (u32)height, gpu_dev.swap_fmt, SAMPLE_DRAW);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    present_into(cmd, t, width, height);
    std::vector<u32> px = download(cmd, t, 0, 0, (u32)width, (u32)height);
    for (size_t i = 0; i < px.size(); i++) pixels[i] = px[i] | 0xFF000000u;
    SDL_ReleaseGPUTexture(gpu_dev.dev, t);
    return 0;
}

int gpu_read_display(u32* pixels, int max_w, int max_h, int* width, int* height) {
    float rect[4];
    int dw = 0, dh = 0;
    SDL_GPUTexture* t = gpu_dev.dev ? displayed(rect, &dw, &dh) : nullptr;
    // displayed was not called in this case, and the log line below still prints rect.
    if (!gpu_dev.dev) rect[0] = rect[1] = rect[2] = rect[3] = 0;
    u32 fbps[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < gpu_ncolors; i++) fbps[i] = gpu_colors[i].fbp;
    rt_log("gpu", "read display: rect %.3f %.3f %.3f %.3f, %dx%d, target %s (%d targets:%s%X %X %X)",
           rect[0], rect[1], rect[2], rect[3], dw, dh, t ? "found" : "MISSING", gpu_ncolors, "", fbps[0],
           fbps[1], fbps[2]);
    int w = std::max(0, std::min(max_w, dw)), h = std::max(0, std::min(max_h, dh));
    if (!t) {
        // With no target the caller gets zeroed pixels, alpha included, at the size the display
        // registers give.
        std::memset(pixels, 0, (size_t)w * h * 4);
        *width = w, *height = h;
        return 0;
    }
    int s = gpu_dev.scale, side = 1024 * s;
    // Rounds down to a whole GS pixel before scaling, so the read starts on a block boundary: 0.25
    // at scale 2 gives 256 * 2 = 512.
    int x0 = (int)(rect[0] * 1024.0f) * s, y0 = (int)(rect[1] * 1024.0f) * s;
    x0 = std::min(x0, side), y0 = std::min(y0, side);
    // The display rectangle may run past the target (DBX + width > 1024).
    w = std::min(w, (side - x0) / s), h = std::min(h, (side - y0) / s);
    SDL_GPUCommandBuffer* cmd = SDL_AcquireGPUCommandBuffer(gpu_dev.dev);
    std::vector<u32> px = download(cmd, t, (u32)x0, (u32)y0, (u32)(w * s), (u32)(h * s));
    // Hands out the picture at the internal scale if the caller's limits allow it. A 640x448
    // picture at scale 2 needs 1280x896, which a limit of 1024 refuses, so the reduced picture
    // below is returned.
    if (std::getenv("QORVEL_SHOT_FULL") && max_w >= w * s && max_h >= h * s) {
        for (size_t i = 0; i < px.size(); i++) pixels[i] = out_pixel(px[i]);
        *width = w * s, *height = h * s;
        return 0;
    }
    // Takes the top left texel of each s by s block: at scale 2 and width 640, pixel (5, 3) comes
    // from index 3 * 2 * 1280 + 10 = 7690.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) pixels[(size_t)y * w + x] = out_pixel(px[(size_t)y * s * (w * s) + (size_t)x * s]);
    *width = w, *height = h;
    return 0;
}

// ---- Recording replay -----------------------------------------------------------------

int gpu_replay_start() {
    if (gpu_dev.dev) return 0;
    // SDL needs its video subsystem running before it can create a GPU device, even with no
    // window.
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) return -1;
    return gpu_init(nullptr);
}

int gpu_replay_frame(SealedFrame* f, const char* dir, u32 frame_no) {
    // Uploads must come first, since the draws look their textures up in the slots. Without dir
    // the frame is still drawn, so its picture stays in the targets for later frames.
    gpu_upload(f);
    gpu_render(f, nullptr);
    if (!dir) return 0;
    std::vector<u32> px;
    int w = 0, h = 0, pw = 0, ph = 0;
    const char* sp = std::getenv("QORVEL_SHOT_PRESENT");
    // Expects a form like 640x480 with both numbers from 1 to 4096; anything else falls back to
    // the plain display read.
    if (sp && std::sscanf(sp, "%dx%d", &pw, &ph) == 2 && pw >= 1 && pw <= 4096 && ph >= 1 && ph <= 4096) {
        px.resize((size_t)pw * ph);
        gpu_read_presented(px.data(), pw, ph);
        w = pw, h = ph;
    } else {
        px.resize(1024 * 1024);
        gpu_read_display(px.data(), 1024, 1024, &w, &h);
    }
    char name[1200];
    std::snprintf(name, sizeof name, "%s/frame_%04u.ppm", dir, frame_no);
    FILE* out = std::fopen(name, "wb");
    if (!out) return -1;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    // Read-backs come in the swapchain's byte order; the file is RGB.
    int bgra = gpu_pixels_bgra();
    std::vector<u8> row((size_t)w * 3);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            u32 p = px[(size_t)y * w + x];
            u8 c0 = (u8)p, c1 = (u8)(p >> 8), c2 = (u8)(p >> 16);
            row[x * 3 + 0] = bgra ? c2 : c0;
            row[x * 3 + 1] = c1;
            row[x * 3 + 2] = bgra ? c0 : c2;
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    // Buffered bytes may reach the disk only at the close, so its result decides whether the file
    // counts as written.
    return std::fclose(out) == 0 ? 0 : -1;
}
