/*
 * Prepares guest memory for animation, quaternion, skin and material-effects tests and records
 * what the guest code does there. SetUp writes the numeric constants, installs host functions at
 * the addresses a scheme record names, and sends the engine's allocate and free words through
 * logging wrappers. A test registers the scheme, builds an animation from host keyframes and runs
 * the guest code, which calls back into the host functions and fills their logs. The skin and
 * material-effects plug-ins are opened separately, each by its own method after SetUp.
 */
#include "support/game/main/rw/anim_fixture.h"

#include <cmath>

namespace {

// The single-precision arc cosine's coefficients in the order the slerp
// cache reads them (group A, then B with pi, then C), and the sine kernel's.
constexpr float PS0 = 1.6666667163e-01f, PS1 = -3.2556581497e-01f, PS2 = 2.0121252537e-01f,
                PS3 = -4.0055535734e-02f, PS4 = 7.9153501429e-04f, PS5 = 3.4793309169e-05f;
constexpr float QS1 = -2.4033949375e+00f, QS2 = 2.0209457874e+00f, QS3 = -6.8828397989e-01f,
                QS4 = 7.7038154006e-02f;
constexpr float PIO2_HI = 1.5707962513e+00f, PIO2_LO = 7.5497894159e-08f, PI_F = 3.1415925026e+00f;
constexpr float S1 = -1.6666667163e-01f, S2 = 8.3333337680e-03f, S3 = -1.9841270114e-04f, S4 = 2.7557314297e-06f,
                S5 = -2.5050759689e-08f, S6 = 1.5896910177e-10f;

}  // namespace

void AnimFixture::SetUp() {
    RwFixture::SetUp();
    open_vector();
    // The quaternion routines' words with the angle in degrees, as the
    // matrix rotations take it: the half-angle factors, the query's
    // reversal threshold pi/2 and its angle factors.
    const float half = (float)(M_PI / 360.0);
    // Multiplying degrees by pi/360 gives half the angle in radians: 90 becomes pi/4. The factors
    // 360/pi below undo it, taking pi/4 back to 90.
    for (u32 a : {0x3C8C28u, 0x3C8C2Cu, 0x3C8C30u}) st<float>(c, a, half);
    st<float>(c, 0x3C8C34, (float)(M_PI / 2));
    st<float>(c, 0x3C8C38, (float)M_PI);
    st<float>(c, 0x3C8C3C, (float)(360.0 / M_PI));
    st<float>(c, 0x3C8C40, (float)(360.0 / M_PI));
    st<float>(c, 0x3C8C44, PIO2_HI + PIO2_LO);
    // PI_F is twice PIO2_HI, so it lacks twice the small remainder; adding 2 * PIO2_LO gives the
    // float nearest pi.
    st<float>(c, 0x3C8C48, PI_F + 2.0f * PIO2_LO);
    const float poly[10] = {PS5, PS4, PS3, QS4, QS3, PS2, QS2, PS1, QS1, PS0};
    for (u32 k = 0; k < 10; k++) {
        st<float>(c, rtSlerpA.at(k), poly[k]);
        st<float>(c, rtSlerpB.at(k), poly[k]);
        st<float>(c, rtSlerpC.at(k), poly[k]);
    }
    st<float>(c, rtSlerpA.at(10), PIO2_LO);
    st<float>(c, rtSlerpA.at(11), PIO2_HI);
    st<float>(c, rtSlerpB.at(10), PIO2_LO);
    st<float>(c, rtSlerpB.at(11), PI_F);
    st<float>(c, rtSlerpNear.addr, ACOS_NEAR);
    const float sines[6] = {S6, S5, S4, S3, S2, S1};
    for (u32 k = 0; k < 6; k++) st<float>(c, rtSlerpS.at(k), sines[k]);

    // The recording scheme: the value of an interpolated keyframe is
    // v1 + (v2 - v1) (t - t1) / (t2 - t1).
    fake(CB_INTERP, [this](EeCtx* c) {
        u32 node = arg(c, 0), k1 = arg(c, 1), k2 = arg(c, 2);
        float t = farg(c, 0);
        interp_calls.push_back({node, k1, k2, t});
        float t1 = ld<float>(c, k1 + 4), t2 = ld<float>(c, k2 + 4);
        float v1 = ld<float>(c, k1 + 8), v2 = ld<float>(c, k2 + 8);
        // Two keyframes at the same time give u = 0 and so the first value, instead of a division
        // by zero. With times 1 and 3, values 10 and 20 and t = 1.5, u is 0.25 and the node gets
        // 12.5.
        float u = t2 > t1 ? (t - t1) / (t2 - t1) : 0.0f;
        st<float>(c, node + 8, v1 + (v2 - v1) * u);
    }, "interpolate");
    fake(CB_BLEND, [this](EeCtx* c) {
        blend_calls.push_back({arg(c, 0), arg(c, 1), arg(c, 2)});
        blend_factors.push_back(farg(c, 0));
    }, "blend");
    fake(CB_ADD, [this](EeCtx* c) { add_calls.push_back({arg(c, 0), arg(c, 1), arg(c, 2)}); }, "add");
    fake(CB_MULRECIP, [this](EeCtx* c) { mulrecip_calls.push_back({arg(c, 0), arg(c, 1)}); }, "mul-recip");
    fake(CB_APPLY);
    // Eight bytes is the pair the write callback below streams, not the keyframe's size in memory,
    // so 3 keyframes count 24. Size, write and read must change together.
    fake(CB_SIZE, [](EeCtx* c) { ret(c, (u32)RtAnimAnimation::numFrames.get(c, arg(c, 0)) * 8); }, "get size");
    // Keyframes stream as {previous index, time} pairs; the value is not kept.
    fake(CB_WRITE, [this](EeCtx* c) {
        u32 anim = arg(c, 0), stream = arg(c, 1);
        stream_write_calls++;
        u32 frames = RtAnimAnimation::pFrames.get(c, anim);
        u32 kf = (u32)RtAnimInterpolatorInfo::animKeyFrameSize.get(c, RtAnimAnimation::interpInfo.get(c, anim));
        GuestFrame f(c, 16);
        for (s32 i = 0; i < RtAnimAnimation::numFrames.get(c, anim); i++) {
            u32 k = frames + (u32)i * kf;
            // The link in memory is an address, which would not fit a block loaded elsewhere, so
            // it goes out as an index: with frames at 0x1000 and 12-byte keyframes, 0x1018 becomes
            // 2.
            st<u32>(c, f.addr(), (ld<u32>(c, k) - frames) / kf);
            st<u32>(c, f.addr(4), ld<u32>(c, k + 4));
            call(c, 0, addr_of::RwStreamWrite, stream, f.addr(), 8u);
        }
        ret(c, stream);
    }, "stream write");
    fake(CB_READ, [this](EeCtx* c) {
        // The arguments come in the opposite order to the write callback. The animation must
        // already hold its scheme, its keyframe count and a block for the keyframes, since the
        // loop is driven by them.
        u32 stream = arg(c, 0), anim = arg(c, 1);
        stream_read_calls++;
        u32 frames = RtAnimAnimation::pFrames.get(c, anim);
        u32 kf = (u32)RtAnimInterpolatorInfo::animKeyFrameSize.get(c, RtAnimAnimation::interpInfo.get(c, anim));
        GuestFrame f(c, 16);
        for (s32 i = 0; i < RtAnimAnimation::numFrames.get(c, anim); i++) {
            u32 k = frames + (u32)i * kf;
            if (call<u32>(c, 0, addr_of::RwStreamRead, stream, f.addr(), 8u) < 8) return ret(c, 0u);  // short: failed
            st<u32>(c, k, frames + ld<u32>(c, f.addr()) * kf);
            st<u32>(c, k + 4, ld<u32>(c, f.addr(4)));
            st<float>(c, k + 8, 0.0f);
        }
        ret(c, stream);
    }, "stream read");
    fake(CB_ANIM, [this](EeCtx* c) {
        anim_cb_calls.push_back(arg(c, 1));
        ret(c, anim_cb_result);
    }, "animation callback");
    fake(CB_LOOP, [this](EeCtx* c) {
        loop_cb_calls.push_back(arg(c, 1));
        ret(c, loop_cb_result);
    }, "loop callback");
    fake(RECORDING_ALLOC, [this](EeCtx* c) {
        u32 size = arg(c, 0), hint = arg(c, 1);
        allocs.push_back({size, hint});
        u32 block = call<u32>(c, 0, FIXTURE_ALLOC, size, hint);
        alloc_addrs.push_back(block);
        ret(c, block);
    }, "recording alloc");
    rwAllocFn.set(c, RECORDING_ALLOC);
    // Taken before the word is replaced; read later, it would name the wrapper itself, and a free
    // would call itself without end.
    u32 real_free = rwFreeFn.get(c);
    fake(RECORDING_FREE, [this, real_free](EeCtx* c) {
        frees.push_back(arg(c, 0));
        call(c, 0, real_free, arg(c, 0));
    }, "recording free");
    rwFreeFn.set(c, RECORDING_FREE);
    calls.clear();
}

// The sizes may be raised but must not go below 12: the interpolate function stores a float at
// offset 8 of the node, and make_animation does the same in each keyframe.
bool AnimFixture::register_scheme(s32 id, s32 interp_size, s32 kf_size, s32 custom) {
    GuestFrame f(c, RTANIM_INFO_SIZE);
    u32 info = f.addr();
    put_words(info, {(u32)id, (u32)interp_size, (u32)kf_size, CB_APPLY, CB_BLEND, CB_INTERP, CB_ADD, CB_MULRECIP,
                     CB_READ, CB_WRITE, CB_SIZE, (u32)custom});
    return call<u32>(c, 0, RtAnimRegisterInterpolationScheme, info) == 1;
}

u32 AnimFixture::make_animation(s32 id, const std::vector<Key>& keys, float duration) {
    u32 anim = call<u32>(c, 0, RtAnimAnimationCreate, id, (s32)keys.size(), 0, duration);
    if (!anim) return 0;
    for (size_t i = 0; i < keys.size(); i++) {
        u32 k = key_at(anim, (int)i);
        // A negative prev makes the keyframe point at itself; otherwise the index becomes a guest
        // address, which may also lie ahead, since the whole block already exists.
        wr32(c, k, keys[i].prev < 0 ? k : key_at(anim, keys[i].prev));
        st<float>(c, k + 4, keys[i].time);
        st<float>(c, k + 8, keys[i].value);
    }
    return anim;
}

u32 AnimFixture::make_regular(s32 id, int nodes, const std::vector<float>& times, float duration) {
    // Keyframes 0..n-1 the first of each node, then the rest in the order
    // playback needs them (ascending time of the keyframe each follows).
    std::vector<Key> keys;
    std::vector<int> last(nodes);
    for (int n = 0; n < nodes; n++) {
        keys.push_back({-1, times[0], n * 100 + times[0]});
        last[n] = n;
    }
    // For 2 nodes and times 0, 1, 2 this gives keyframes 0 and 1 at time 0, then 2 and 3 at time 1
    // following 0 and 1, then 4 and 5 at time 2 following 2 and 3. last holds each node's newest
    // index. times must be ascending and not empty, as times[0] is read unchecked.
    for (size_t j = 1; j < times.size(); j++)
        for (int n = 0; n < nodes; n++) {
            keys.push_back({last[n], times[j], n * 100 + times[j]});
            last[n] = (int)keys.size() - 1;
        }
    return make_animation(id, keys, duration);
}

u32 AnimFixture::key_at(u32 anim, int i) {
    u32 kf = (u32)RtAnimInterpolatorInfo::animKeyFrameSize.get(c, RtAnimAnimation::interpInfo.get(c, anim));
    return RtAnimAnimation::pFrames.get(c, anim) + (u32)i * kf;
}

void AnimFixture::open_skin() {
    // The offsets and free-list sizes have to be in place before the plug-in is opened below.
    SkinGeometryOffset.set(c, SKIN_GEOMETRY_OFFSET);
    SkinAtomicOffset.set(c, SKIN_ATOMIC_OFFSET);
    SkinFreeListBlockEntries.set(c, 16);
    SkinFreeListPreallocBlocks.set(c, 1);
    fake(
        addr_of::RwEngineGetPluginOffset, [](EeCtx* c) { ret(c, -1); }, "RwEngineGetPluginOffset");
    ASSERT_EQ(call<u32>(c, 0, _rpSkinPluginOpen, RW_ENGINE, 0, 0), RW_ENGINE);
    calls.clear();
}

u32 AnimFixture::make_geometry(s32 vertices, u32 flags) {
    // Each record takes 256 zeroed bytes with only the flags and the vertex count filled in, so
    // its pointers are 0.
    u32 g = next_record_;
    next_record_ += 0x100;
    for (u32 k = 0; k < 0x100; k += 4) wr32(c, g + k, 0);
    wr32(c, g + 8, flags);
    st<s32>(c, g + 20, vertices);
    return g;
}

#include "game/main/rw/matfx/rpmatfx.h"

void AnimFixture::open_matfx() {
    MatFXMaterialExtOffset.set(c, MATFX_MATERIAL_OFFSET);
    MatFXAtomicExtOffset.set(c, MATFX_ATOMIC_OFFSET);
    MatFXSectorExtOffset.set(c, MATFX_SECTOR_OFFSET);
    MatFXFreeListBlockEntries.set(c, 16);
    MatFXFreeListPreallocBlocks.set(c, 1);
    put_words(MATFX_RESET_TABLE, {0x143460, 0x143408, 0x143428, 0x143460, 0x143434, 0x143454});
    put_words(MATFX_CLONE_TABLE, {0x1436EC, 0x1435A0, 0x143614, 0x1436EC, 0x143680, 0x1436C4});
    put_words(MATFX_WRITE_TABLE, {0x143994, 0x1437E0, 0x14387C, 0x143994, 0x143908, 0x143994});
    put_words(MATFX_READ_TABLE, {0x143E58, 0x143AC8, 0x143C94, 0x143E58, 0x143D88, 0x143E58});
    put_words(MATFX_SIZE_TABLE, {0x143F7C, 0x143F1C, 0x143F48, 0x143F7C, 0x143F58, 0x143F7C});
    put_words(MATFX_SETEFFECTS_TABLE, {0x144690, 0x144618, 0x144624, 0x144630, 0x144644, 0x144664, 0x144670});
    put_words(MATFX_SKYINIT_TABLE, {0x145970, 0x145924, 0x145940, 0x145914, 0x145954, 0x145970, 0x145964});
    // Blend modes 1..8 to classes 0 1 2 3 4 5 2 3; the selector of
    // (destination class d, source class s) is 0x40 + 6 d + s.
    const u32 classes[8] = {0, 1, 2, 3, 4, 5, 2, 3};
    // Modes 7 and 8 fold onto the classes of modes 3 and 4. Labels lie 8 bytes apart: mode 7 is m
    // = 6, class 2, which gives 0x145830 for the source and 0x145888 for the destination.
    for (u32 m = 0; m < 8; m++) {
        wr32(c, MATFX_DUAL_SRC_TABLE + 4 * m, 0x145820 + 8 * classes[m]);
        wr32(c, MATFX_DUAL_DST_TABLE + 4 * m, 0x145878 + 8 * classes[m]);
    }
    // One entry for each pair of 6 classes: destination 2 with source 5 is entry 17 and holds
    // 0x51.
    for (u32 i = 0; i < 36; i++) wr8(c, MatFXDualBlendTable + i, 0x40 + i);
    MatFXOpenCount.set(c, 0);
    fake(
        addr_of::RwTextureDestroy,
        [this](EeCtx* c) {
            // The record stays readable when its count reaches 0, so a test can still look at the
            // count, and a second destroy shows as -1.
            u32 t = arg(c, 0);
            destroyed.push_back(t);
            st<s32>(c, t + 84, ld<s32>(c, t + 84) - 1);
            ret(c, 1);
        },
        "RwTextureDestroy");
    ASSERT_EQ(call<u32>(c, 0, MatFXModuleOpen, RW_ENGINE, 0, 0), RW_ENGINE);
    calls.clear();
}

// Texture and raster share one 256-byte block, the raster at 0x80. The name starts at 16 and the
// count lies at 84, so there is room for 67 characters and a NUL.
u32 AnimFixture::make_texture(const char* name, s32 width, s32 height) {
    u32 t = next_texture_, r = next_texture_ + 0x80;
    next_texture_ += 0x100;
    for (u32 k = 0; k < 0x100; k += 4) wr32(c, t + k, 0);
    wr32(c, t, r);
    put_text(t + 16, name);
    st<s32>(c, t + 84, 1);
    st<s32>(c, r + 12, width);
    st<s32>(c, r + 16, height);
    return t;
}
