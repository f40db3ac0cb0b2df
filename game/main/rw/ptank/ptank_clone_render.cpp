// Clone rendering: each particle's bounding sphere culled against the
// camera's view and clipping frusta, the survivors packed into 80-byte
// instance records and drawn 48 at a time through the PDS clone pipe, lit
// by an ambient and a directional light or tinted by the particle colours.
#include <algorithm>

#include "game/main/rw/ptank/ptank_vu0.h"

namespace {

using D = RpPTankInstanceData;

// Inner side of every plane of a six-plane set: d = p.N - distance.
float plane_distance(EeCtx* c, u32 plane, const float p[3]) {
    // Signed distance of p from the plane, whose normal sits in its first three floats and whose
    // distance sits at +12. With N = (1, 0, 0), distance 5 and p.x = 7 the result is 2. The
    // culling below takes a positive result as outside, so the normals must point out of the
    // frustum.
    float d = fpu_add(fpu_add(fpu_mul(p[0], ld<float>(c, plane)), fpu_mul(p[1], ld<float>(c, plane + 4))),
                      fpu_mul(p[2], ld<float>(c, plane + 8)));
    return fpu_sub(d, ld<float>(c, plane + 12));
}
// Squared, so that the caller can pick the longest of three rows and take a single square root.
float row_length2(EeCtx* c, u32 row) {
    float x = ld<float>(c, row), y = ld<float>(c, row + 4), z = ld<float>(c, row + 8);
    return fpu_add(fpu_add(fpu_mul(x, x), fpu_mul(y, y)), fpu_mul(z, z));
}

// The renderers' shared loop; extra(record, i) writes the last quadword.
template <class Extra>
void clone_render(EeCtx* c, u32 F, Extra extra) {
    u32 ref = arg(c, 0), mx = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    // The reference atomic is the return value on every path. A negative count also ends there,
    // since the loop and the final flush are both skipped.
    if (n == 0) return ret(c, ref);
    u32 pipe = RpAtomic::pipeline.get(c, ref);
    // q is the base of the batch being filled and b the number of records in it. Culled particles
    // take no record, so b falls behind the particle index i.
    u32 q = rpPTankSkyCloneInstanceBuffer;
    u32 b = 0;
    u32 camera = rwCurrentCamera.get(c);
    u32 view = camera + RwCamera::frustumPlanes;
    u32 clip = camera + (u32)skyCameraExtOffset.get(c) + RwSkyCameraExt::planes;
    GuestFrame f(c, 16);
    // The transformed centre needs guest memory, because RwV3dTransformPoint is a guest call that
    // writes through an address. It is read back into p straight afterwards.
    const u32 centre = f.addr(0);
    for (s32 i = 0; i < n; i++) {
        u32 m = mx + 64 * (u32)i;
        call(c, F, addr_of::RwV3dTransformPoint, centre, ref + 28, m);
        const float p[3] = {ld<float>(c, centre), ld<float>(c, centre + 4), ld<float>(c, centre + 8)};
        float r = RpAtomic::localRadius.get(c, ref);
        // Both low bits of the matrix flags mark an orthonormal matrix, which leaves the radius as
        // it is. Otherwise the radius grows by the longest row: squared lengths 1, 4 and 9 give a
        // factor of 3, so a stretched particle is not culled too early.
        if ((ld<u32>(c, m + 12) & 3) != 3) {
            float l = std::max(row_length2(c, m), std::max(row_length2(c, m + 16), row_length2(c, m + 32)));
            r = fpu_mul(r, fpu_sqrt(l));
        }
        // 2 means wholly inside, 1 means drawn but crossing a clipping plane, 0 means culled. The
        // view planes are tested first, and one plane with the centre more than r outside ends the
        // test.
        u32 state = 2;
        for (u32 k = 0; k < 6 && state; k++)
            if (plane_distance(c, view + 20 * k, p) > r) state = 0;
        // A visible sphere needs clipping as soon as it reaches past one clipping plane. With r =
        // 2, a centre 1 inside gives -1 > -2, so state becomes 1; a centre 3 inside gives -3 and
        // leaves it at 2.
        if (state == 2)
            for (u32 k = 0; k < 6; k++)
                if (plane_distance(c, clip + 20 * k, p) > -r) {
                    state = 1;
                    break;
                }
        if (state != 0) {
            u32 rec = q + RpPTankSkyCloneInstance::SIZE * b;
            b++;
            // The 64-byte matrix is copied first, because the clip flag is then stored within
            // those bytes and the lit variant of extra reads the rows back from the record.
            for (u32 k = 0; k < 4; k++) st<u128>(c, rec + 16 * k, ld<u128>(c, m + 16 * k));
            RpPTankSkyCloneInstance::clip.set(c, rec, state & 1);
            extra(rec, (u32)i);
            if (b == PTANK_CLONE_BATCH) {
                // The upload returns the base for the next batch, so q must be taken from it
                // before more records are written. 100 visible particles give two batches of 48
                // here and a last one of 4 after the loop.
                q = call<u32>(c, F, addr_of::RpPDS_G3x_CloneUpload, q, PTANK_CLONE_BATCH);
                b = 0;
                call(c, F, addr_of::RxPipelineExecute, pipe, ref, 1u);
            }
        }
        preempt(c);
    }
    // Draws the partly filled last batch. Nothing is uploaded when every particle was culled or
    // the last batch came out exactly full.
    if (b != 0) {
        call(c, F, addr_of::RpPDS_G3x_CloneUpload, q, b);
        call(c, F, addr_of::RxPipelineExecute, pipe, ref, 1u);
    }
    ret(c, ref);
}

}  // namespace

void _rpPTankSkyCloneRenderColor(EeCtx* c) {
    u32 colours = arg(c, 3);
    float s = rpPTankSkyCloneColorScale.get(c);
    // The colour is looked up by particle index i, not by record, since culling makes the two
    // differ. Colours are read as four bytes each, tightly packed, and every byte is scaled by s.
    clone_render(c, addr_of::_rpPTankSkyCloneRenderCB, [&](u32 rec, u32 i) {
        for (u32 k = 0; k < 4; k++)
            RpPTankSkyCloneInstance::extra.set(c, rec, k, fpu_mul(fpu_cvt_s(ld<u8>(c, colours + 4 * i + k)), s));
    });
}

void _rpPTankSkyCloneRenderLit(EeCtx* c) {
    u32 light = arg(c, 3);
    const float l[3] = {ld<float>(c, light), ld<float>(c, light + 4), ld<float>(c, light + 8)};
    // Each component is the dot product of one matrix row with the light's direction, which turns
    // that direction into the particle's own space. An identity matrix and a light along (0, 0, 1)
    // give 0, 0, 1. The fourth word of the quadword is left unwritten.
    clone_render(c, addr_of::_rpPTankSkyCloneRenderCB, [&](u32 rec, u32) {
        for (u32 k = 0; k < 3; k++) {
            u32 row = rec + 16 * k;
            float d = fpu_add(fpu_add(fpu_mul(ld<float>(c, row), l[0]), fpu_mul(ld<float>(c, row + 4), l[1])),
                              fpu_mul(ld<float>(c, row + 8), l[2]));
            RpPTankSkyCloneInstance::extra.set(c, rec, k, d);
        }
    });
}

GAME_FUNC(_rpPTankSkyCloneRenderCB, 0x011B60, SIZE_UNKNOWN) {
    enter(c, 0x011B60);
    u32 atomic = arg(c, 0), d = arg(c, 1);
    s32 n = arg<s32>(c, 2);
    u32 k = RpPTankData::platformData.get(c, ptank_data(c, atomic));
    u32 ref = RpPTankSkyCloneData::refAtomic.get(c, k);
    u32 ambient = RpPTankSkyCloneData::ambient.get(c, k), directional = RpPTankSkyCloneData::directional.get(c, k);
    // Without per-particle colours the tank is lit, and then both lights are required; a coloured
    // tank needs just the reference atomic.
    bool lit = (D::dataFlags.get(c, d) & ptankColor) == 0;
    // Nothing to draw with: no state is touched.
    if (ref == 0 || (lit && (ambient == 0 || directional == 0))) return ret(c, 0);
    GuestFrame f(c, 16);
    // The old states are kept in guest memory because the device's get function writes through an
    // address. They are filled only when vertex alpha is on, and read back under the same
    // condition.
    const u32 saved_alpha = f.addr(0), saved_src = f.addr(4), saved_dst = f.addr(8);
    const u32 set = ld<u32>(c, RW_DEVICE_SET_RENDER_STATE_SLOT), get = ld<u32>(c, RW_DEVICE_GET_RENDER_STATE_SLOT);
    if (D::vertexAlpha.get(c, d) != 0) {
        call(c, addr_of::_rpPTankSkyCloneRenderCB, get, 12u, saved_alpha);
        call(c, addr_of::_rpPTankSkyCloneRenderCB, set, 12u, 1u);
        call(c, addr_of::_rpPTankSkyCloneRenderCB, get, 10u, saved_src);
        call(c, addr_of::_rpPTankSkyCloneRenderCB, set, 10u, (u32)D::srcBlend.get(c, d));
        call(c, addr_of::_rpPTankSkyCloneRenderCB, get, 11u, saved_dst);
        call(c, addr_of::_rpPTankSkyCloneRenderCB, set, 11u, (u32)D::destBlend.get(c, d));
    }
    u32 matrices = ld<u32>(c, d + D::matrices);
    if (lit) {
        u32 ltm = call<u32>(c, addr_of::_rpPTankSkyCloneRenderCB, addr_of::RwFrameGetLTM, RpLight::frame.get(c, directional));
        call(c, addr_of::_rpPTankSkyCloneRenderCB, addr_of::RpPDS_G3x_ADLClone_LightingUpload, ambient, directional);
        // ltm + 32 is the third row of the light's matrix, its viewing direction, which the lit
        // renderer reads as three floats.
        call(c, addr_of::_rpPTankSkyCloneRenderCB, _rpPTankSkyCloneRenderLit, ref, matrices, n, ltm + 32);
    } else {
        call(c, addr_of::_rpPTankSkyCloneRenderCB, _rpPTankSkyCloneRenderColor, ref, matrices, n, ld<u32>(c, d + D::colors));
    }
    // Puts back the blend modes and then the alpha switch, so that later draws see the states they
    // had before the tank.
    if (D::vertexAlpha.get(c, d) != 0) {
        call(c, addr_of::_rpPTankSkyCloneRenderCB, set, 10u, ld<u32>(c, saved_src));
        call(c, addr_of::_rpPTankSkyCloneRenderCB, set, 11u, ld<u32>(c, saved_dst));
        call(c, addr_of::_rpPTankSkyCloneRenderCB, set, 12u, ld<u32>(c, saved_alpha));
    }
    ret(c, 0);
}
