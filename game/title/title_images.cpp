// The title pictures and fades: the ten pictures of the title picture file
// become textures 165-174 shown by fourteen 2-D prims on camera 3, a fifth
// task-driven prim (1523) fades the screen to and from black, and a small
// task pulses the button prompt and the menu cursor pieces.
//
// The picture file is game data: a picture whose offset lies past the
// loaded block is given no texture (its prims show nothing) rather than
// handing the texture maker whatever lies behind the file.
#include <iterator>

#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/title/title_funcs.h"

namespace {
using ::SYS_TaskRec;
using P = ::B3D2DPrim;
using FW = TitleFadeWork;
using PW = TitlePulseWork;
using F = TitlePictureFile;

constexpr u16 TASK_PRIORITY = 255;
constexpr s32 TEX_BASE = 165;
constexpr s32 PRIM_FIRST = 1509, PRIM_LAST = 1522, BLACK_PRIM = 1523;
constexpr u16 HIDDEN_FLAGS = 0x0F80, SHOWN_FLAGS = 0x0F81;
constexpr s8 CAMERA = 3;
constexpr u8 BLEND = 1, LAYER = 3, FADE_PRIORITY = 255;
constexpr s32 CLAMP = 1, NEAREST = 0, OWN_DEPTH = -1;
constexpr s32 FADE_STEP = 15, PULSE_STEP = 4;
constexpr s16 PULSE_START = 96, PULSE_LOW = 96, PULSE_TURN_LOW = 64, PULSE_HIGH = 255, PULSE_TURN_HIGH = 320;
constexpr s32 PULSED[] = {1514, 1516, 1517, 1520, 1521};

// One picture prim: its texture, source rectangle, place, priority, alpha.
struct PictureRow {
    s32 prim, texture;
    u16 u, v, w, h;
    float x, y;
    u8 priority, alpha;
};
constexpr PictureRow PICTURES[] = {
    {1509, 165, 0, 0, 512, 512, 0.0f, 0.0f, 10, 255},      // first logo
    {1510, 166, 0, 0, 512, 512, 0.0f, 0.0f, 10, 255},      // second logo
    {1511, 167, 0, 0, 512, 512, 0.0f, 0.0f, 10, 255},      // third logo
    {1512, 168, 0, 0, 512, 512, 0.0f, 0.0f, 5, 255},       // title background
    {1513, 169, 0, 0, 256, 32, 128.0f, 280.0f, 6, 255},    // button prompt
    {1514, 170, 0, 0, 256, 32, 128.0f, 280.0f, 7, 96},     // its pulsed layer
    {1515, 171, 0, 0, 128, 32, 192.0f, 267.0f, 15, 255},   // line 0, cursor look
    {1516, 172, 0, 0, 127, 32, 184.0f, 267.0f, 20, 255},   // line 0, left cursor piece
    {1517, 173, 1, 0, 31, 32, 311.0f, 267.0f, 20, 255},    // line 0, right cursor piece
    {1518, 174, 0, 0, 128, 32, 192.0f, 267.0f, 15, 255},   // line 0, plain look
    {1519, 171, 0, 32, 128, 32, 189.0f, 312.0f, 15, 255},  // line 1, cursor look
    {1520, 172, 0, 32, 127, 32, 181.0f, 312.0f, 20, 255},  // line 1, left cursor piece
    {1521, 173, 1, 32, 31, 32, 308.0f, 312.0f, 20, 255},   // line 1, right cursor piece
    {1522, 174, 0, 32, 128, 32, 189.0f, 312.0f, 15, 255},  // line 1, plain look
};
static_assert(std::size(PICTURES) == PRIM_LAST - PRIM_FIRST + 1);

u32 prim(EeCtx* c, u32 self, s32 n) { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n); }

// The fields every title prim shares: camera 3's 2-D layer, pivot at the
// corner, unscaled, at depth 0.
void prim_common(EeCtx* c, u32 p, u16 flags, u8 priority) {
    P::flags.set(c, p, flags);
    P::camera.set(c, p, CAMERA);
    P::blend.set(c, p, BLEND);
    P::priority.set(c, p, priority);
    P::layer.set(c, p, LAYER);
    P::pivotX.set(c, p, 0);
    P::pivotY.set(c, p, 0);
    P::scale.set(c, p, 1.0f);
    P::angle.set(c, p, 0.0f);
    P::z.set(c, p, 0.0f);
}

void set_rgba(EeCtx* c, u32 p, u8 r, u8 g, u8 b, u8 a) {
    st<u8>(c, p + P::rgba + 0, r);
    st<u8>(c, p + P::rgba + 1, g);
    st<u8>(c, p + P::rgba + 2, b);
    st<u8>(c, p + P::rgba + 3, a);
}

void setup_picture(EeCtx* c, u32 p, const PictureRow& r) {
    prim_common(c, p, HIDDEN_FLAGS, r.priority);
    set_rgba(c, p, 255, 255, 255, r.alpha);
    P::texture.set(c, p, (s16)r.texture);
    P::u.set(c, p, r.u);
    P::v.set(c, p, r.v);
    P::w.set(c, p, r.w);
    P::h.set(c, p, r.h);
    P::x.set(c, p, r.x);
    P::y.set(c, p, r.y);
}

// The full-screen black quad of a fade, displayed, untextured.
void setup_fade_prim(EeCtx* c, u32 p) {
    prim_common(c, p, SHOWN_FLAGS, FADE_PRIORITY);
    set_rgba(c, p, 0, 0, 0, 0);
    P::texture.set(c, p, -1);
    P::u.set(c, p, 0);
    P::v.set(c, p, 0);
    P::w.set(c, p, 512);
    P::h.set(c, p, 512);
    P::x.set(c, p, 0.0f);
    P::y.set(c, p, 0.0f);
}

// Whether picture n's offset word and the picture it points at lie inside
// the loaded file of `bytes` bytes.
bool picture_in_file(EeCtx* c, const TitleLayout& L, u32 self, u32 file, u64 bytes, u32 n) {
    if (F::offset.off + 4 * (u64)(n + 1) > bytes) return false;
    u32 p = title_call<u32>(c, self, L, L.TITLE_GetImageAdr, file, n);
    return (u64)(u32)(p - file) < bytes;
}

}  // namespace

// TITLE_GetImageAdr(file, n) -> the address of picture n: the file's
// address plus its offset word with the two lowest bits cleared.
void TITLE_GetImageAdr_body(EeCtx* c, const TitleLayout& L) {
    (void)L;
    u32 file = arg(c, 0);
    u8 n = arg<u8>(c, 1);
    ret(c, file + (F::offset.get(c, file, n) & ~3u));
}

// TITLE_SetupImages(): textures 165-174 from the read picture file, prims
// 1509-1522 linked but hidden, and the pulse task. The file's block is
// locked while its address is in use and then left to be reclaimed: the
// textures hold their own copies.
void TITLE_SetupImages_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_SetupImages);
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, F::FILE);
    u64 bytes = key == -1 ? 0 : call<u32>(c, self, dll_main_calls.FIFO_GetSize, (u32)key);
    s32 id = call<s32>(c, self, addr_of::FIFO_GetHandle, (u32)key);
    call(c, self, dll_main_calls.FIFO_LockMemory, (u32)id);
    u32 file = call<u32>(c, self, addr_of::FIFO_GetAddress, (u32)id);
    for (u32 n = 0; n < F::PICTURES; n++) {
        if (!picture_in_file(c, L, self, file, bytes, n)) continue;
        u32 image = title_call<u32>(c, self, L, L.TITLE_GetImageAdr, file, n);
        call(c, self, addr_of::B3D_SetImageTexture, image, CLAMP, NEAREST, OWN_DEPTH, TEX_BASE + (s32)n);
    }
    for (const PictureRow& r : PICTURES) {
        setup_picture(c, prim(c, self, r.prim), r);
        call(c, self, addr_of::B3D_Link2DDrawPrim, r.prim);
    }
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.TITLE_PulseTask), PW::SIZE, (u32)TASK_PRIORITY);
    st<u32>(c, L.at(c, L.TitlePulseHandle), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    PW::level.set(c, w, PULSE_START);
    PW::spare.set(c, w, 0);
    PW::direction.set(c, w, 0);
    call(c, self, dll_main_calls.FIFO_UnLockMemory, (u32)id);
    call(c, self, addr_of::FIFO_OpenMemory, (u32)id);
}

// TITLE_SetPrimDisp(prim, on): shows or hides a prim, leaving it linked.
void TITLE_SetPrimDisp_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_SetPrimDisp);
    s32 n = arg<s32>(c, 0);
    s8 on = arg<s8>(c, 1);
    u32 p = prim(c, self, n);
    u16 f = P::flags.get(c, p);
    P::flags.set(c, p, on == 0 ? (u16)(f & ~1u) : (u16)(f | 1u));
}

// TITLE_StartFade(mode): mode 0 fades the screen out to black, any other
// value fades it in from black, over 17 frames of the fade task.
void TITLE_StartFade_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_StartFade);
    s8 mode = arg<s8>(c, 0);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.TITLE_FadeTask), FW::SIZE, (u32)TASK_PRIORITY);
    st<u32>(c, L.at(c, L.TitleFadeHandle), rec);
    u32 w = SYS_TaskRec::work.get(c, rec);
    FW::finished.set(c, w, 0);
    u32 p = prim(c, self, BLACK_PRIM);
    setup_fade_prim(c, p);
    call(c, self, addr_of::B3D_Link2DDrawPrim, BLACK_PRIM);
    if (mode == 0) {
        st<u8>(c, p + P::rgba + 3, 0);
        FW::mode.set(c, w, 1);
        FW::alpha.set(c, w, 0);
    } else {
        st<u8>(c, p + P::rgba + 3, 255);
        FW::alpha.set(c, w, 255);
        FW::mode.set(c, w, 0);
    }
}

// The fade task: 15 alpha steps a frame; the run that reaches the end
// writes the end value and marks the fade finished, later runs do nothing.
void TITLE_FadeTask_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_FadeTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    s32 a = FW::alpha.get(c, w);
    switch (FW::mode.get(c, w)) {
    case 0:
        a -= FADE_STEP;
        if (a <= 0) {
            FW::mode.set(c, w, 2);
            FW::finished.set(c, w, 1);
            a = 0;
        }
        break;
    case 1:
        a += FADE_STEP;
        if (a > 254) {
            a = 255;
            FW::mode.set(c, w, 2);
            FW::finished.set(c, w, 1);
        }
        break;
    case 2: return;
    default: break;
    }
    FW::alpha.set(c, w, a);
    st<u8>(c, prim(c, self, BLACK_PRIM) + P::rgba + 3, (u8)a);
}

// TITLE_FadeIsEnd() -> 1 once the running fade has finished, the fade
// then removed (its prim unlinked, its task deleted); 0 before. With no
// fade running there is nothing to wait for: 1.
void TITLE_FadeIsEnd_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_FadeIsEnd);
    u32 handle = L.at(c, L.TitleFadeHandle);
    u32 rec = ld<u32>(c, handle);
    if (rec == 0) return ret(c, 1);
    if (FW::finished.get(c, SYS_TaskRec::work.get(c, rec)) != 1) return ret(c, 0);
    call(c, self, addr_of::B3D_UnLink2DDrawPrim, BLACK_PRIM);
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, handle, 0);
    ret(c, 1);
}

// The pulse task: the level walks 64..320 by 4; the pulsed pieces are
// opaque while it is 255 or more and at 96 while it is 96 or less.
void TITLE_PulseTask_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_PulseTask);
    u32 w = SYS_TaskRec::work.get(c, arg(c, 0));
    s16 dir = PW::direction.get(c, w);
    s32 level = PW::level.get(c, w);
    if (dir == 0) level += PULSE_STEP;
    else if (dir == 1) level -= PULSE_STEP;
    PW::level.set(c, w, (s16)level);
    s32 alpha;
    if (level >= PULSE_HIGH) {
        alpha = PULSE_HIGH;
        if (level >= PULSE_TURN_HIGH) PW::direction.set(c, w, 1);
    } else if (level <= PULSE_LOW) {
        alpha = PULSE_LOW;
        if (level <= PULSE_TURN_LOW) PW::direction.set(c, w, 0);
    } else {
        alpha = level;
    }
    for (s32 n : PULSED) st<u8>(c, prim(c, self, n) + P::rgba + 3, (u8)alpha);
}

// TITLE_ReleaseImages(): the textures, the fourteen prims and the pulse task.
void TITLE_ReleaseImages_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.TITLE_ReleaseImages);
    for (u32 n = 0; n < F::PICTURES; n++) call(c, self, addr_of::B3D_DelTexture, TEX_BASE + (s32)n);
    for (s32 n = PRIM_FIRST; n <= PRIM_LAST; n++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, n);
    u32 handle = L.at(c, L.TitlePulseHandle);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, handle));
    st<u32>(c, handle, 0);
}

TITLE_REGISTER(title_images, "the title pictures and fades", title_images_funcs);
