// The widescreen camera patch. A camera's view window is the half-size of
// its view at unit distance; widening its width by 4/3 shows more at the
// sides at 16:9 while the vertical view stays. Cameras drawing into small
// off-screen rasters (effects, pictures drawn into textures) keep the game's
// window, since their pictures are not shown at 16:9.
#include "game/main/rw/engine/rw_camera_wide.h"

#include "runtime/ee/cpu.h"
#include "runtime/host/widescreen.h"

namespace {

// RenderWare camera and raster fields.
constexpr u32 CAM_FRAME = 4, CAM_RASTER = 96, CAM_VIEW_W = 104, CAM_VIEW_H = 108, CAM_RECIP_W = 112,
              CAM_RECIP_H = 116;
constexpr u32 RASTER_W = 12, RASTER_H = 16;

struct CamEntry {
    u32 camera;   // 0: free
    float width;  // the game's view-window width
    u32 widened;
    u32 small;
};
CamEntry cams[64];
int cam_next = 0;

struct SeenEntry {
    u32 camera;
    float width, height;
};
SeenEntry seen[16];

// Writes the window and its reciprocals, then dirties the camera's frame as
// the engine's own setter does.
void write_window(EeCtx* c, u32 cam, float width, float height) {
    st<float>(c, cam + CAM_VIEW_W, width);
    st<float>(c, cam + CAM_VIEW_H, height);
    st<float>(c, cam + CAM_RECIP_W, 1.0f / width);
    st<float>(c, cam + CAM_RECIP_H, 1.0f / height);
    u32 frame = ld<u32>(c, cam + CAM_FRAME);
    if (frame) call(c, 0, addr_of::RwFrameUpdateObjects, frame);
}

float widen(float width) { return width * 4.0f / 3.0f; }

void log_window(u32 cam, float width, float height) {
    for (SeenEntry& s : seen) {
        if (s.camera != 0 && s.camera != cam) continue;
        if (s.camera == 0 || s.width != width || s.height != height) {
            s = SeenEntry{cam, width, height};
            rt_log("wide", "camera %08X: view window %.3f x %.3f", cam, width, height);
        }
        return;
    }
}

// The registers the hooks must leave as their callers had them.
struct SavedRegs {
    explicit SavedRegs(EeCtx* c) : c_(c) {
        for (int i = 0; i < 4; i++) a_[i] = c->r[R_A0 + i];
        ra_ = c->r[R_RA];
    }
    ~SavedRegs() {
        for (int i = 0; i < 4; i++) c_->r[R_A0 + i] = a_[i];
        c_->r[R_RA] = ra_;
    }
    EeCtx* c_;
    u128 a_[4], ra_;
};

}  // namespace

void hle_RwCameraSetViewWindow(EeCtx* c) {
    u32 cam = c->r[R_A0].w[0], win = c->r[R_A1].w[0];
    float width = ld<float>(c, win), height = ld<float>(c, win + 4);
    if (rt_verbose >= 2) log_window(cam, width, height);

    CamEntry* e = nullptr;
    for (CamEntry& k : cams)
        if (cam != 0 && k.camera == cam) e = &k;
    if (!e) {
        e = &cams[cam_next];
        *e = CamEntry{cam, 0.0f, 0, 0};
        cam_next = (cam_next + 1) % 64;
    }
    e->width = width;
    e->widened = widescreen_on() && !e->small;
    {
        SavedRegs keep(c);
        write_window(c, cam, e->widened ? widen(width) : width, height);
    }
    c->r[R_V0].d[0] = sext32(cam);
}

void hle_RwCameraBeginUpdate(EeCtx* c) {
    u32 cam = c->r[R_A0].w[0];
    CamEntry* e = nullptr;
    for (CamEntry& k : cams)
        if (cam != 0 && k.camera == cam) e = &k;
    u32 raster = ld<u32>(c, cam + CAM_RASTER);
    if (!e || !raster) return;
    u32 rw = ld<u32>(c, raster + RASTER_W), rh = ld<u32>(c, raster + RASTER_H);
    e->small = rw < 400 && rh < 300;
    u32 wanted = widescreen_on() && !e->small;
    if (wanted == e->widened) return;
    e->widened = wanted;
    SavedRegs keep(c);
    write_window(c, cam, wanted ? widen(e->width) : e->width, ld<float>(c, cam + CAM_VIEW_H));
}

void rw_camera_wide_reset() {
    for (CamEntry& k : cams) k = CamEntry{};
    for (SeenEntry& s : seen) s = SeenEntry{};
    cam_next = 0;
}
