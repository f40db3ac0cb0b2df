// The clone pipes: one atomic drawn many times per pipeline execution. The
// renderer culls each clone's frame, packs 80-byte clone records in batches
// of 48, uploads a batch below the per-mesh block of VU1 data memory and
// executes the atomic's pipeline once per batch; the set-up and bridge are
// the atomic ones with the differences the clone microcode needs.
#include "game/main/rw/ps2all/ps2all.h"
#include "game/main/rw/ptank/ptank_sky.h"
#include "game/guest_memory.h"

namespace {

constexpr u32 CLONE_UPLOAD_MAX = 50;
constexpr u32 CLONE_SCALES = 0x3C8DF0;

// The products are added in a fixed order, x and y before z, since a different order could round
// differently.
float dot3(EeCtx* c, u32 a, float x, float y, float z) {
    return fpu_add(fpu_add(fpu_mul(ld<float>(c, a), x), fpu_mul(ld<float>(c, a + 4), y)), fpu_mul(ld<float>(c, a + 8), z));
}
// The squared length; the caller compares these and takes a single root of the largest.
float len2(EeCtx* c, u32 v) { return dot3(c, v, ld<float>(c, v), ld<float>(c, v + 4), ld<float>(c, v + 8)); }

}  // namespace

GAME_FUNC(RpPDS_G3x_Clone_MeshPS2AllBridgeCallBack, 0x267400, 1668) {
    enter(c, 0x267400);
    ps2all_mesh_bridge(c, addr_of::RpPDS_G3x_Clone_MeshPS2AllBridgeCallBack, arg(c, 0), CLONE_SCALES, true);
    ret(c, 1u);
}

// Sets up the atomic for a batch of clones. The transform is the camera's view matrix alone,
// because each clone's own matrix travels in its record.
GAME_FUNC(RpPDS_G3x_Clone_AtomicPS2AllSetupCallBack, 0x267A88, 772) {
    enter(c, addr_of::RpPDS_G3x_Clone_AtomicPS2AllSetupCallBack);
    u32 s = arg(c, 0), tw = arg(c, 1);
    u32 atomic = PS2AllPipeState::object.get(c, s);
    ps2all_atomic_mesh_cache(c, addr_of::RpPDS_G3x_Clone_AtomicPS2AllSetupCallBack, atomic, s);
    ps2all_atomic_morph(c, atomic, s);
    ps2all_atomic_instance_test(c, atomic, s);
    ps2all_atomic_clear(c, atomic);
    // The second argument is the address of the state's transform pointer, so the copy goes
    // through it into the matrix it points to.
    u32 view = rwCurrentCamera.get(c) + RwCamera::viewMatrix, dst = ld<u32>(c, tw);
    for (u32 q = 0; q < 64; q += 16) st<u128>(c, dst + q, ld<u128>(c, view + q));
    ps2all_prim_trans_type(c, s, 2);
    PS2AllPipeState::matModulate.set(c, s, (RpGeometry::flags.get(c, RpAtomic::geometry.get(c, atomic)) & 0x40) ? 1 : 0);
    // Tells the node body to send no light block with the set-up packet; the clone lights have an
    // upload of their own.
    ps2allLightLength.set(c, -1);
    ret(c, 1u);
}

GAME_FUNC(RpPDS_G3x_CloneUpload, 0x267D90, 456) {
    enter(c, addr_of::RpPDS_G3x_CloneUpload);
    u32 records = arg(c, 0), n = arg(c, 1);
    // The UNPACK's count is eight bits: more than 50 records would not fit
    // and would run into the per-mesh block.
    if (n > CLONE_UPLOAD_MAX) n = CLONE_UPLOAD_MAX;
    // Each record is five quadwords, and one more carries the number of clones. A full batch of 48
    // makes 241; 50 records make 251, while 51 would make 256, one more than eight bits hold.
    u32 q = 5 * n + 1;
    // The packet needs one quadword beyond the data, for the DMA tag and VIF codes.
    call(c, addr_of::RpPDS_G3x_CloneUpload, addr_of::_rwDMAOpenVIFPkt, 0u, q + 1);
    u32 w = dmaWritePtr.get(c);
    put_qw(c, w, 0x10000000u | q, 0, 0x01000404, 0x6C0002FFu | q << 16);
    put_qw(c, w + 16, n, 0, 0, 0);
    w += 32;
    for (u32 i = 0; i < 5 * n; i++, w += 16) st<u128>(c, w, ld<u128>(c, records + 16 * i));
    dmaWritePtr.set(c, w);
    ret(c, records);
}

// Packs the visible clones into the shared instance buffer and flushes it whenever a batch is
// full, so a single buffer serves a list of any length. A count of 0 returns before any camera or
// frame is read.
GAME_FUNC(RpPDS_G3x_ADLCloneRender, 0x267F58, 1012) {
    enter(c, addr_of::RpPDS_G3x_ADLCloneRender);
    u32 atomic = arg(c, 0), frames = arg(c, 1), count = arg(c, 2), L = arg(c, 3);
    if (count == 0) return ret(c, atomic);
    u32 pipe = ld<u32>(c, atomic + 108);
    float lx = ld<float>(c, L), ly = ld<float>(c, L + 4), lz = ld<float>(c, L + 8);
    u32 cam = rwCurrentCamera.get(c);
    u32 frustum = cam + 148, clip_planes = cam + (u32)skyCameraExtOffset.get(c) + 96;
    GuestFrame frame(c, 16);
    u32 centre = frame.addr(0);
    u32 k = 0;
    // The upload has to come before the execution, which draws the records just sent.
    auto flush = [&](u32 n) {
        call(c, addr_of::RpPDS_G3x_ADLCloneRender, addr_of::RpPDS_G3x_CloneUpload, rpPTankSkyCloneInstanceBuffer, n);
        // An atomic without a pipeline of its own has nothing to execute.
        if (pipe) call(c, addr_of::RpPDS_G3x_ADLCloneRender, addr_of::RxPipelineExecute, pipe, atomic, 1u);
    };
    for (u32 i = 0; i < count; i++) {
        u32 M = call<u32>(c, addr_of::RpPDS_G3x_ADLCloneRender, addr_of::RwFrameGetLTM, ld<u32>(c, frames + 4 * i));
        call(c, addr_of::RpPDS_G3x_ADLCloneRender, addr_of::RwV3dTransformPoint, centre, atomic + 28, M);
        float cx = ld<float>(c, centre), cy = ld<float>(c, centre + 4), cz = ld<float>(c, centre + 8);
        float r = ld<float>(c, atomic + 40);
        // Both low bits set mark an orthonormal matrix, which leaves the radius unchanged.
        // Otherwise it grows with the longest axis, so that the sphere still encloses the atomic:
        // squared lengths 1, 4 and 9 turn a radius of 2 into 6.
        if ((ld<u32>(c, M + 12) & 3) != 3) {
            float up = len2(c, M + 16), at = len2(c, M + 32), right = len2(c, M);
            float m = up > at ? up : at;
            m = m > right ? m : right;
            r = fpu_mul(r, fpu_sqrt(m));
        }
        auto dist = [&](u32 p) { return fpu_sub(dot3(c, p, cx, cy, cz), ld<float>(c, p + 12)); };
        bool culled = false;
        // Distances are positive outside a plane, so a clone is dropped once its sphere lies
        // wholly beyond one of them.
        for (u32 p = 0; p < 6 && !culled; p++) culled = dist(frustum + 20 * p) > r;
        if (culled) continue;
        u32 clip = 0;
        for (u32 p = 0; p < 6; p++)
            if (dist(clip_planes + 20 * p) > -r) {
                clip = 1;
                break;
            }
        // The index advances only for clones that are kept, so culled ones leave no gaps in the
        // batch.
        u32 rec = rpPTankSkyCloneInstanceBuffer + 80 * k;
        for (u32 q = 0; q < 64; q += 16) st<u128>(c, rec + q, ld<u128>(c, M + q));
        // The flag takes the fourth word of the position row and so must be stored after the
        // matrix copy.
        st<u32>(c, rec + 60, clip);
        // The dot products with the three axes express the light direction in the clone's own
        // space.
        st<float>(c, rec + 64, dot3(c, M, lx, ly, lz));
        st<float>(c, rec + 68, dot3(c, M + 16, lx, ly, lz));
        st<float>(c, rec + 72, dot3(c, M + 32, lx, ly, lz));
        if (++k == PTANK_CLONE_BATCH) {
            flush(PTANK_CLONE_BATCH);
            k = 0;
        }
        preempt(c);
    }
    // Sends what is left over: 100 visible clones go out as 48, 48 and 4.
    if (k) flush(k);
    ret(c, atomic);
}

// Sends three quadwords behind one tag: the ambient colour, the directional colour and the
// direction. The directional light must have a frame, since its matrix is fetched without a test.
GAME_FUNC(RpPDS_G3x_ADLClone_LightingUpload, 0x268350, 252) {
    enter(c, addr_of::RpPDS_G3x_ADLClone_LightingUpload);
    u32 ambient = arg(c, 0), directional = arg(c, 1);
    call(c, addr_of::RpPDS_G3x_ADLClone_LightingUpload, addr_of::_rwDMAOpenVIFPkt, 0u, 4u);
    u32 w = dmaWritePtr.get(c);
    put_qw(c, w, 0x10000003, 0, 0x01000404, 0x6C0302FD);
    // The colours are copied byte by byte: the lights need not be aligned.
    for (u32 b = 0; b < 16; b++) {
        st<u8>(c, w + 16 + b, ld<u8>(c, ambient + 24 + b));
        st<u8>(c, w + 32 + b, ld<u8>(c, directional + 24 + b));
    }
    u32 ltm = call<u32>(c, addr_of::RpPDS_G3x_ADLClone_LightingUpload, addr_of::RwFrameGetLTM,
                        RpLight::frame.get(c, directional));
    copy_words(c, w + 48, ltm + 32, 12);
    dmaWritePtr.set(c, w + 64);
    ret(c, 1u);
}
