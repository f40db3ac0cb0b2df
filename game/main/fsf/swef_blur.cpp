// The screen blur: the previous frame drawn back over the picture as one
// full-screen quad, zoomed towards a point, shifted, rotated and shaken,
// each with its own per-frame decay, through DMA-data slot 4 of the blur
// camera's pass.
#include "game/main/b3d/b3d.h"
#include "game/main/fsf/fsf.h"
#include "game/main/lib/libm.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/engine/rwengine.h"

namespace {
// The quad is four vertices of 64 bytes, 256 in all, and ends exactly where the packet begins, so
// neither can grow in place.
constexpr u32 HANDLERS = 0x285BA0, PRESETS = 0x2858B8, STOP_VALUES = 0x2859D8, PRESETS_EX = 0x285838,
              INDICES = 0x2858A8, QUAD = 0x3CA7B0, PACKET = 0x3CA8B0;
constexpr s32 BLUR_SLOT = 4;

// The task's work, addressed by fixed offsets in guest memory: the last field ends at byte 112,
// which is SIZE. The setters write the parameters, the update step decays them and the draw
// callback turns them into colours and texture coordinates.
struct SWEFBlur {
    static constexpr u32 SIZE = 112;
    static constexpr Field<s16> state{0}, hold{2};
    static constexpr Field<s32> camera{4};
    static constexpr Field<u32> raster{8};
    static constexpr Field<u16> rasterW{12}, rasterH{14};
    static constexpr Field<s16> screenW{16}, screenH{18};
    static constexpr Field<s32> savedAddress{20};
    // The blend has two levels of decay: blendDecay multiplies the blend, and blendDecayRate
    // multiplies blendDecay itself, so a rate below 1 makes the fade speed up with each update.
    static constexpr Field<float> blend{24}, blendDecay{28}, blendDecayRate{32}, shake{36}, shakeDecay{40},
        emit{44}, emitDecay{48};
    static constexpr Field<s32> srcBlend{52}, destBlend{56};
    // The four emit weights say how far each side of the sampled area moves per unit of emit.
    // Opposite sides add up to 2, so the point of the zoom changes the position of the area but
    // not its size.
    static constexpr Field<float> emitLeft{60}, emitRight{64}, emitTop{68}, emitBottom{72}, rotate{76},
        rotateDecay{80};
    static constexpr Field<s16> rotateX{84}, rotateY{86};
    static constexpr Field<float> wind{88}, windDecay{92}, windAngle{96};
    static constexpr u32 colour = 100;
    static constexpr Field<s32> alphaOnly{104};
    static constexpr Field<s16> shakeU{108}, shakeV{110};
};
using W = SWEFBlur;
using D = B3DDmaData;

// The work of the blur task, or 0 when there is no blur.
u32 blur_work(EeCtx* c) {
    // The handle is the task's address and the word at +4 points to its work. The setters rely on
    // the 0 result to return without writing when there is no blur.
    u32 t = SWEF_BlurHandle.get(c);
    return t ? ld<u32>(c, t + 4) : 0;
}

void dev_set(EeCtx* c, u32 at, u32 state, u32 v) { call(c, at, ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), state, v); }
}  // namespace

// (camera) -> 1: a blur on that camera, unless one exists already.
GAME_FUNC(SWEF_BlurMake, 0x101078, SIZE_UNKNOWN) {
    enter(c, 0x101078);
    s32 camera = arg<s32>(c, 0);
    // With a blur already present, its camera and settings stay as they are, and the result is
    // still 1.
    if (SWEF_BlurHandle.get(c) == 0) {
        u32 t = call<u32>(c, addr_of::SWEF_BlurMake, addr_of::SYS_RgstTask, addr_of::SWEF_BlurTask, W::SIZE, 99u);
        u32 w = ld<u32>(c, t + 4);
        // Zeroed work starts in state 0, which builds the quad, and with a blend of 0, so nothing
        // is drawn until a blend is set.
        call(c, addr_of::SWEF_BlurMake, addr_of::memset, w, 0u, W::SIZE);
        SWEF_BlurHandle.set(c, t);
        W::camera.set(c, w, camera);
        W::screenW.set(c, w, 512);
        W::screenH.set(c, w, 448);
        u32 r = call<u32>(c, addr_of::SWEF_BlurMake, addr_of::RpSkyGetDisplayBufferRaster);
        W::raster.set(c, w, r);
        W::rasterW.set(c, w, (u16)ld<u32>(c, r + 12));
        W::rasterH.set(c, w, (u16)ld<u32>(c, r + 16));
        W::srcBlend.set(c, w, 5);
        W::destBlend.set(c, w, 6);
        // Equal weights zoom towards the middle of the screen; the rotation pivot below is the
        // same point, half of 512 by 448.
        for (Field<float> f : {W::emitLeft, W::emitRight, W::emitTop, W::emitBottom}) f.set(c, w, 1.0f);
        W::rotateX.set(c, w, 256);
        W::rotateY.set(c, w, 224);
        for (u32 i = 0; i < 4; i++) st<u8>(c, w + W::colour + i, 255);
        W::alphaOnly.set(c, w, 1);
    }
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_Blend, 0x1014A0, SIZE_UNKNOWN) {
    enter(c, 0x1014A0);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    W::blend.set(c, w, farg(c, 0));
    W::blendDecay.set(c, w, farg(c, 1));
    W::blendDecayRate.set(c, w, farg(c, 2));
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_Shake, 0x1014D0, SIZE_UNKNOWN) {
    enter(c, 0x1014D0);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    W::shake.set(c, w, farg(c, 0));
    W::shakeDecay.set(c, w, farg(c, 1));
    ret(c, 1);
}

// (x, y, f32 emit, f32 decay): the zoom and its point, as weights of the sides.
GAME_FUNC(SWEF_BlurParam_Emit, 0x101500, SIZE_UNKNOWN) {
    enter(c, 0x101500);
    s32 x = arg<s32>(c, 0), y = arg<s32>(c, 1);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    W::emit.set(c, w, farg(c, 0));
    W::emitDecay.set(c, w, farg(c, 1));
    s16 sw = W::screenW.get(c, w), sh = W::screenH.get(c, w);
    if (x < 0) W::emitLeft.set(c, w, 0.0f), W::emitRight.set(c, w, 2.0f);
    else if (x >= sw) W::emitLeft.set(c, w, 2.0f), W::emitRight.set(c, w, 0.0f);
    else {
        // For x = 128 on a width of 512 the left weight is 0.5 and the right 1.5. The left side
        // then moves in by a quarter of the total, as x lies a quarter across, so the picture at x
        // itself stays still.
        float l = fpu_div(fpu_mul(2.0f, fpu_cvt_s(x)), fpu_cvt_s(sw));
        W::emitLeft.set(c, w, l);
        W::emitRight.set(c, w, fpu_sub(2.0f, l));
    }
    if (y < 0) W::emitTop.set(c, w, 0.0f), W::emitBottom.set(c, w, 2.0f);
    else if (y >= sh) W::emitTop.set(c, w, 2.0f), W::emitBottom.set(c, w, 0.0f);
    else {
        // The vertical weights are worked out in double and rounded to float at each store, unlike
        // the horizontal ones. y = 112 of 448 gives 0.5 and 1.5.
        float t = dp_round(((double)y + (double)y) / (double)sh);
        W::emitTop.set(c, w, t);
        W::emitBottom.set(c, w, dp_round(2.0 - dp_widen(t)));
    }
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_BlendMode, 0x101660, SIZE_UNKNOWN) {
    enter(c, 0x101660);
    s32 src = arg<s32>(c, 0), dst = arg<s32>(c, 1);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    W::destBlend.set(c, w, dst);
    W::srcBlend.set(c, w, src);
    // Source factors 5 to 8 are RenderWare's alpha-based ones: the blend strength then goes into
    // the vertex alpha alone. With other factors alpha doesn't weight the source, so the draw
    // scales the colour channels too.
    W::alphaOnly.set(c, w, src >= 5 && src <= 8 ? 1 : 0);
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_Rotate, 0x1016B0, SIZE_UNKNOWN) {
    enter(c, 0x1016B0);
    s16 x = arg<s16>(c, 0), y = arg<s16>(c, 1);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    W::rotateY.set(c, w, y);
    // The amount is in full turns, as the draw multiplies it by about two pi: 0.25 is a quarter
    // turn. The pivot is in screen pixels.
    W::rotate.set(c, w, farg(c, 0));
    W::rotateDecay.set(c, w, farg(c, 1));
    W::rotateX.set(c, w, x);
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_Wind, 0x1016E8, SIZE_UNKNOWN) {
    enter(c, 0x1016E8);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    // The angle goes straight to sinf and cosf, so it is in radians; the sine moves the picture
    // along u and the cosine along v.
    W::windAngle.set(c, w, farg(c, 2));
    W::wind.set(c, w, farg(c, 0));
    W::windDecay.set(c, w, farg(c, 1));
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_Color, 0x101718, SIZE_UNKNOWN) {
    enter(c, 0x101718);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    for (u32 i = 0; i < 4; i++) st<u8>(c, w + W::colour + i, arg<u8>(c, (int)i));
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurParam_GetBlend, 0x101758, SIZE_UNKNOWN) {
    enter(c, 0x101758);
    u32 w = blur_work(c);
    ret(c, w ? W::blend.get(c, w) : 0.0f);
}

// (preset number) -> 1 applied, 0 without a blur or for 17 and up.
GAME_FUNC(SWEF_BlurStart, 0x101248, SIZE_UNKNOWN) {
    enter(c, 0x101248);
    u32 n = arg(c, 0);
    if (!SWEF_BlurHandle.get(c) || n >= 17) return ret(c, 0);
    bool ex = n >= 9;
    // The second base is biased by nine records, so n is used without subtracting: preset 9 is at
    // 0x285838 + 432 = 0x2859E8. The first table's nine records of 32 bytes end where STOP_VALUES
    // begins.
    u32 p = ex ? PRESETS_EX + 48 * n : PRESETS + 32 * n;
    // Among presets 9 to 16, a zero at +44 selects shaking with the usual alpha blend, and another
    // value selects zooming with factors 2 and 2, which add the two pictures. Presets 0 to 8 zoom
    // with the alpha blend.
    bool shake_kind = ex && ld<float>(c, p + 44) == 0.0f;
    s32 src = ex && !shake_kind ? 2 : 5, dst = ex && !shake_kind ? 2 : 6;
    auto f = [&](u32 off) { return ld<float>(c, p + off); };
    call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Blend, f(0), f(4), f(8));
    // The pair at +12 and +16 feeds either the zoom or the shake. The other one is set to zero, so
    // that nothing carries over from the preset before.
    if (!shake_kind) {
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Shake, 0.0f, 0.0f);
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Emit, 256, 224, f(12), f(16));
    } else {
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Shake, f(12), f(16));
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Emit, 0, 0, 0.0f, 0.0f);
    }
    call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_BlendMode, src, dst);
    call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Wind, f(20), f(24), f(28));
    if (!ex) {
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Rotate, 0, 0, 0.0f, 0.0f);
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Color, 255u, 255u, 255u, 255u);
    } else {
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Rotate, 256, 224, f(32), f(36));
        call(c, addr_of::SWEF_BlurStart, SWEF_BlurParam_Color, (u32)ld<u8>(c, p + 40), (u32)ld<u8>(c, p + 41),
             (u32)ld<u8>(c, p + 42), (u32)ld<u8>(c, p + 43));
    }
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurStop, 0x1013F0, SIZE_UNKNOWN) {
    enter(c, 0x1013F0);
    u32 mode = arg(c, 0);
    u32 w = blur_work(c);
    if (!w || mode >= 3) return ret(c, 0);
    float e = ld<float>(c, STOP_VALUES + 4 * mode);
    // A nonzero table entry lets the blur fade out through the decay rate. A zero entry clears the
    // blend at once, and the draw callback then skips the quad.
    if (e != 0.0f) W::blendDecayRate.set(c, w, e);
    else call(c, addr_of::SWEF_BlurStop, SWEF_BlurParam_Blend, 0.0f, 0.0f, 0.0f);
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurStopFade, 0x101468, SIZE_UNKNOWN) {
    enter(c, 0x101468);
    u32 w = blur_work(c);
    if (!w) return ret(c, 0);
    // The constant is about 0.996. Starting from a blendDecay of 1, successive updates multiply
    // the blend by 1, 0.996, 0.992 and so on, which gives a slow fade that gathers speed.
    W::blendDecayRate.set(c, w, bits_float(0x3F7EF9DB));
    ret(c, 1);
}

GAME_FUNC(SWEF_BlurQuery, 0x101210, SIZE_UNKNOWN) {
    enter(c, 0x101210);
    if (!SWEF_BlurHandle.get(c)) return ret(c, 0);
    u32 d = call<u32>(c, addr_of::SWEF_BlurQuery, addr_of::B3D_GetDmaData, BLUR_SLOT);
    // Bit 0 belongs to the three flag bits that the steps set together and clear when the blend is
    // spent, so the answer follows the slot rather than the existence of the task.
    ret(c, (u32)(D::flags.get(c, d) & 1));
}

GAME_FUNC(SWEF_BlurRemove, 0x1011A8, SIZE_UNKNOWN) {
    enter(c, 0x1011A8);
    u32 t = SWEF_BlurHandle.get(c);
    if (!t) return;
    u32 d = call<u32>(c, addr_of::SWEF_BlurRemove, addr_of::B3D_GetDmaData, BLUR_SLOT);
    // The callbacks and the packet belong to this blur, so a linked slot is cleared and unlinked
    // before the task goes. The handle is zeroed last, after it has served to delete the task.
    if (D::flags.get(c, d) & B3D_DMA_LINKED) {
        D::postCB.set(c, d, 0);
        D::flags.set(c, d, D::flags.get(c, d) & 0xFFF8);
        D::preCB.set(c, d, 0);
        call(c, addr_of::SWEF_BlurRemove, addr_of::B3D_UnLinkDmaData, BLUR_SLOT);
    }
    call(c, addr_of::SWEF_BlurRemove, addr_of::SYS_DelTask, t);
    SWEF_BlurHandle.set(c, 0);
}

GAME_FUNC(SWEF_BlurTask, 0x105038, SIZE_UNKNOWN) {
    enter(c, 0x105038);
    u32 task = arg(c, 0);
    for (;;) {
        u32 w = ld<u32>(c, task + 4);
        u32 handler = jump_word(c, HANDLERS, (u32)(s32)W::state.get(c, w));
        // A handler returning 1 ends this run of the task; any other result looks up the state
        // again. The init step returns 0 after setting state 1, so the first update follows in the
        // same run.
        if (call<s32>(c, addr_of::SWEF_BlurTask, handler, w) == 1) return;
        preempt(c);
    }
}

// (RwCamera, rectangle {x, y, w, h}, raster width, raster height): the quad.
GAME_FUNC(SWEF_BlurMakeQuad, 0x105258, SIZE_UNKNOWN) {
    enter(c, 0x105258);
    u32 cam = arg(c, 0), rect = arg(c, 1), rw = arg(c, 2), rh = arg(c, 3);
    float RW = (float)rw, RH = (float)rh;
    float W_ = fpu_cvt_s(ld<s32>(c, rect + 8)), H_ = fpu_cvt_s(ld<s32>(c, rect + 12));
    // Both edges carry the same half-texel offset, so the span is exactly the width over the
    // raster width: 512 on a 512 raster runs from 0.5/512 to 512.5/512.
    float uMin = fpu_div(0.5f, RW), uMax = fpu_div(fpu_add(W_, 0.5f), RW);
    float vMin = fpu_div(0.5f, RH), vMax = fpu_div(fpu_add(H_, 0.5f), RH);
    // The corners run top left, bottom left, bottom right, top right. The draw callback fills in
    // its texture coordinates in this same order, so the two must change together.
    const float xs[4] = {0.0f, 0.0f, 512.0f, 512.0f}, ys[4] = {0.0f, 448.0f, 448.0f, 0.0f};
    const float us[4] = {uMin, uMin, uMax, uMax}, vs[4] = {vMin, vMax, vMax, vMin};
    float nearz = rwDeviceZNear.get(c), clip = ld<float>(c, cam + 128);
    for (u32 i = 0; i < 4; i++) {
        // Positions and depth are written only here, once per blur. The colours at +32 and the
        // coordinates at +16 and +20 are placeholders that the draw callback overwrites before
        // each use.
        u32 v = QUAD + 64 * i;
        st<float>(c, v, xs[i]);
        st<float>(c, v + 4, ys[i]);
        st<float>(c, v + 8, nearz);
        st<float>(c, v + 12, clip);
        st<float>(c, v + 16, us[i]);
        st<float>(c, v + 20, vs[i]);
        st<float>(c, v + 24, fpu_div(1.0f, clip));
        for (u32 k = 0; k < 4; k++) st<float>(c, v + 32 + 4 * k, 255.0f);
    }
}

// State 0: the clamp packet, the quad and slot 4, then state 1 at once.
GAME_FUNC(SWEF_BlurStepInit, 0x105098, SIZE_UNKNOWN) {
    enter(c, 0x105098);
    u32 w = arg(c, 0);
    call(c, addr_of::SWEF_BlurStepInit, addr_of::memset, PACKET, 0u, 96u);
    u64 sw = (u64)(u16)W::screenW.get(c, w), sh = (u64)(u16)W::screenH.get(c, w);
    // A DMA tag that announces two quadwords and, with 0x70 in its top byte, ends the chain. The
    // two are the GIF tag and one register write.
    st<u16>(c, PACKET, 2);
    st<u8>(c, PACKET + 3, 0x70);
    // One loop, end of packet, one register descriptor; the 0xE that follows selects
    // address-and-data mode, so the next quadword is a register value and its number.
    st<u64>(c, PACKET + 16, 1ull | 1ull << 15 | 1ull << 60);
    st<u64>(c, PACKET + 24, 0xE);
    // The value for GS register 8, CLAMP_1: region clamping on both axes, with the upper limits at
    // bits 14 and 34. A 512 by 448 screen gives 511 and 447, so samples past the edge repeat the
    // border instead of wrapping.
    st<u64>(c, PACKET + 32, 0xAull | ((sw - 1) & 0x3FF) << 14 | ((sh - 1) & 0x3FF) << 34);
    st<u64>(c, PACKET + 40, 8);
    u32 cam = call<u32>(c, addr_of::SWEF_BlurStepInit, addr_of::B3D_GetCamera, W::camera.get(c, w));
    {
        GuestFrame f(c, 0x10);
        u32 rect = f.addr();
        put_record_bits(c, rect, 8, 0);
        st<s32>(c, rect + 8, W::screenW.get(c, w));
        st<s32>(c, rect + 12, W::screenH.get(c, w));
        call(c, addr_of::SWEF_BlurStepInit, addr_of::SWEF_BlurMakeQuad, ld<u32>(c, cam), rect,
             (u32)W::rasterW.get(c, w), (u32)W::rasterH.get(c, w));
    }
    u32 d = call<u32>(c, addr_of::SWEF_BlurStepInit, addr_of::B3D_GetDmaData, BLUR_SLOT);
    // The slot is filled in completely, packet and callbacks included, before it is linked into
    // the camera's pass below.
    D::flags.set(c, d, D::flags.get(c, d) | 7);
    D::camera.set(c, d, (s16)W::camera.get(c, w));
    D::pkt.set(c, d, PACKET);
    D::pktKind.set(c, d, 258);
    D::preCB.set(c, d, addr_of::SWEF_BlurPreDraw);
    D::postCB.set(c, d, addr_of::SWEF_BlurDraw);
    call(c, addr_of::SWEF_BlurStepInit, addr_of::B3D_LinkDmaData, BLUR_SLOT);
    W::hold.set(c, w, 0);
    W::state.set(c, w, 1);
    ret(c, 0);
}

// State 1: every parameter decays; the slot stops once the blend is spent.
GAME_FUNC(SWEF_BlurStepUpdate, 0x1054B0, SIZE_UNKNOWN) {
    enter(c, 0x1054B0);
    u32 w = arg(c, 0);
    // With the blend at 0 nothing decays and the slot isn't touched, so an idle blur costs only
    // this test. A nonzero hold freezes the parameters in the same way.
    if (W::hold.get(c, w) != 0 || W::blend.get(c, w) == 0.0f) return ret(c, 1);
    auto decay = [&](Field<float> v, Field<float> k) { v.set(c, w, fpu_mul(v.get(c, w), k.get(c, w))); };
    decay(W::shake, W::shakeDecay);
    // The blend is multiplied before its own decay changes, so a new decay value takes effect in
    // full once before the rate alters it.
    decay(W::blend, W::blendDecay);
    decay(W::blendDecay, W::blendDecayRate);
    decay(W::emit, W::emitDecay);
    decay(W::rotate, W::rotateDecay);
    decay(W::wind, W::windDecay);
    if (W::shake.get(c, w) != 0.0f) {
        for (Field<s16> f : {W::shakeU, W::shakeV}) {
            // The remainder of 101 gives 0 to 100, so the offset lies between -50 and 50. The draw
            // callback multiplies it by 0.01 and the shake strength.
            u32 r = call<u32>(c, addr_of::SWEF_BlurStepUpdate, addr_of::RND_Godo0) >> 1;
            f.set(c, w, (s16)((s32)(r % 101) - 50));
        }
    }
    u32 d = call<u32>(c, addr_of::SWEF_BlurStepUpdate, addr_of::B3D_GetDmaData, BLUR_SLOT);
    // Set again on each update with a live blend, so a blur started after an earlier one has faded
    // out turns the slot back on without a new init.
    D::flags.set(c, d, D::flags.get(c, d) | 7);
    // Multiplying alone would take very long to reach 0, so a blend under 0.005 is cut to exactly
    // 0, the value the early return above tests. The draw callback uses the same limit.
    if (W::blend.get(c, w) < 0.005f) {
        W::blend.set(c, w, 0.0f);
        D::flags.set(c, d, D::flags.get(c, d) & 0xFFF8);
    }
    ret(c, 1);
}

// Slot 4's first callback: keeps the texture-address state. Nothing while
// the handle is 0 (a reset that left the slot linked).
GAME_FUNC(SWEF_BlurPreDraw, 0x1055F8, SIZE_UNKNOWN) {
    enter(c, 0x1055F8);
    u32 w = blur_work(c);
    if (!w) return;
    // State 2 is the texture addressing. Reading it into the work here lets the draw callback put
    // it back after the slot's clamp packet.
    call(c, addr_of::SWEF_BlurPreDraw, ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT), 2, W::savedAddress.at(w));
}

// Slot 4's last callback: the quad, with the render states saved and restored.
GAME_FUNC(SWEF_BlurDraw, 0x105630, SIZE_UNKNOWN) {
    enter(c, 0x105630);
    u32 w = blur_work(c);
    if (!w) return;
    float blend = W::blend.get(c, w);
    // The slot's clamp packet has gone out before this call whether or not
    // the quad is drawn: the texture addressing is handed back to the
    // engine either way, or every later texture of the frame (and of the
    // frames after it, the engine keeping its own record of the state) is
    // read with the clamp over the screen's area.
    if (blend < 0.005f) return dev_set(c, addr_of::SWEF_BlurDraw, 2, (u32)W::savedAddress.get(c, w));
    u8 col[4];
    bool alpha_only = W::alphaOnly.get(c, w) != 0;
    for (u32 i = 0; i < 4; i++) {
        u8 base = ld<u8>(c, w + W::colour + i);
        if (alpha_only && i < 3) {
            col[i] = base;
            continue;
        }
        // Channels are scaled and limited to a byte: a base of 200 at blend 0.5 gives 100, and a
        // blend of 2 gives 255 rather than a wrapped value.
        s32 v = fpu_cvt_w(fpu_mul(fpu_cvt_s(base), blend));
        col[i] = (u8)(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    for (u32 k = 0; k < 4; k++)
        for (u32 i = 0; i < 4; i++) st<float>(c, QUAD + 64 * k + 32 + 4 * i, fpu_cvt_s(col[i]));
    float shake = W::shake.get(c, w), du = 0.0f, dv = 0.0f;
    if (shake != 0.0f) {
        // An offset of 50 with a shake of 0.02 moves u by 0.01, about five texels on a raster 512
        // wide. All corners get the same shift, so the picture moves without stretching.
        du = fpu_mul(fpu_mul(fpu_cvt_s(W::shakeU.get(c, w)), shake), 0.01f);
        dv = fpu_mul(fpu_mul(fpu_cvt_s(W::shakeV.get(c, w)), shake), 0.01f);
    }
    float RW = fpu_cvt_s(W::rasterW.get(c, w)), RH = fpu_cvt_s(W::rasterH.get(c, w));
    float SW = fpu_cvt_s(W::screenW.get(c, w)), SH = fpu_cvt_s(W::screenH.get(c, w));
    float emit = W::emit.get(c, w);
    // A positive emit pulls both sides inwards, so a smaller part of the old frame fills the
    // screen and appears enlarged; a negative one shrinks it.
    float uL = fpu_add(fpu_add(fpu_div(0.5f, RW), fpu_mul(emit, W::emitLeft.get(c, w))), du);
    float uR = fpu_add(fpu_sub(fpu_div(fpu_add(SW, 0.5f), RW), fpu_mul(emit, W::emitRight.get(c, w))), du);
    float vT = fpu_add(fpu_add(fpu_div(0.5f, RH), fpu_mul(emit, W::emitTop.get(c, w))), dv);
    float vB = fpu_add(fpu_sub(fpu_div(fpu_add(SH, 0.5f), RH), fpu_mul(emit, W::emitBottom.get(c, w))), dv);
    float cu = fpu_div(fpu_add(fpu_cvt_s(W::rotateX.get(c, w)), 0.5f), RW);
    float cv = fpu_div(fpu_add(fpu_cvt_s(W::rotateY.get(c, w)), 0.5f), RH);
    // Corners are kept relative to the pivot, so that the rotation turns around it and not around
    // the texture's origin.
    const float cx[4] = {fpu_sub(uL, cu), fpu_sub(uL, cu), fpu_sub(uR, cu), fpu_sub(uR, cu)};
    const float cy[4] = {fpu_sub(vT, cv), fpu_sub(vB, cv), fpu_sub(vB, cv), fpu_sub(vT, cv)};
    float wind = W::wind.get(c, w);
    // The wind moves the pivot after the relative corners have been taken, so adding the pivot
    // back shifts the whole picture. Done earlier, the shift would cancel out.
    if (wind != 0.0f) {
        float ang = W::windAngle.get(c, w);
        cu = fpu_add(cu, fpu_mul(wind, call<float>(c, addr_of::SWEF_BlurDraw, libc::sinf, ang)));
        cv = fpu_add(cv, fpu_mul(wind, call<float>(c, addr_of::SWEF_BlurDraw, libc::cosf, ang)));
    }
    {
        GuestFrame f(c, 0x60, 64);
        u32 m = f.addr(0), vin = f.addr(0x40), vout = f.addr(0x50);
        call(c, addr_of::SWEF_BlurDraw, sceVu0UnitMatrix, m);
        call(c, addr_of::SWEF_BlurDraw, sceVu0RotMatrixZ, m, m, fpu_mul(W::rotate.get(c, w), bits_float(0x40C90FD8)));
        for (u32 i = 0; i < 4; i++) {
            st<float>(c, vin, cx[i]);
            st<float>(c, vin + 4, cy[i]);
            st<float>(c, vin + 8, 1.0f);
            st<float>(c, vin + 12, 1.0f);
            call(c, addr_of::SWEF_BlurDraw, sceVu0ApplyMatrix, vout, m, vin);
            st<float>(c, QUAD + 64 * i + 16, fpu_add(ld<float>(c, vout), cu));
            st<float>(c, QUAD + 64 * i + 20, fpu_add(ld<float>(c, vout + 4), cv));
        }
    }
    GuestFrame saved(c, 0x20);
    // RenderWare state numbers: filter, fog, depth test, depth write, raster, vertex alpha, source
    // and destination blend. The values switch fog and both depth states off, so the quad covers
    // the whole picture and leaves the depth buffer alone.
    const u32 states[8] = {9, 14, 6, 8, 1, 12, 10, 11};
    const u32 values[8] = {2, 0, 0, 0, W::raster.get(c, w), 1, (u32)W::srcBlend.get(c, w), (u32)W::destBlend.get(c, w)};
    for (u32 i = 0; i < 8; i++) {
        // Each state is read before it is replaced, into the cell with its own index, which the
        // loop at the end relies on.
        call(c, addr_of::SWEF_BlurDraw, ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT), states[i], saved.addr(4 * i));
        dev_set(c, addr_of::SWEF_BlurDraw, states[i], values[i]);
    }
    // Primitive type 3 is a triangle list: six indices make two triangles from the four vertices.
    call(c, addr_of::SWEF_BlurDraw, ld<u32>(c, RW_DEVICE_IM2D_INDEXED_SLOT), 3, QUAD, 4, INDICES, 6);
    // The addressing is restored from the value kept by the first callback, not from the saved
    // cells, since it was changed by the packet and not by the loop above.
    dev_set(c, addr_of::SWEF_BlurDraw, 2, (u32)W::savedAddress.get(c, w));
    for (u32 i = 0; i < 8; i++) dev_set(c, addr_of::SWEF_BlurDraw, states[i], ld<u32>(c, saved.addr(4 * i)));
}
