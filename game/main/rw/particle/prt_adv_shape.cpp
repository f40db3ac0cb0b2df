// Circle and sphere emitters: they re-place the particles that the standard
// emit has just made, on a ring or a spherical shell, optionally with a
// velocity pointing away from the shape.
#include "game/guest_memory.h"
#include "game/main/rw/particle/prtadv_shape.h"

using namespace prtadv_shape;

// Each emit callback passes shape_emit a function that draws a point in the shape's local space,
// has to_world turn it into the particle's position and, when useDirection is 1, builds a
// direction for finish_direction to turn into a velocity. All draws advance one shared random
// state, so their order is part of the result. The clone, size and stream callbacks are thin
// wrappers over shared helpers, differing only in property code and block size.
GAME_FUNC(RpPrtAdvEmtCircleEmitCB, 0x2189A0, SIZE_UNKNOWN) {
    enter(c, 0x2189A0);
    u32 e = arg(c, 1);
    using D = CircleEmitterData;
    shape_emit(c, addr_of::RpPrtAdvEmtCircleEmitCB, e, [&](u32* state, u32 std_, u32 pos, u32 local, u32 dir, u32 vel) {
        u32 d = e + (u32)A::emitterShapeOffsets.get(c, 1);
        float th = fpu_mul(signed_of(draw(state)), prtCircleAngleScale.get(c));
        float s = call<float>(c, addr_of::RpPrtAdvEmtCircleEmitCB, libc::sinf, th),
              co = call<float>(c, addr_of::RpPrtAdvEmtCircleEmitCB, libc::cosf, th);
        // The range extends outward from the radius: radius 2, range 0.5 and a draw of 0.5 give
        // 2.25.
        float R = fpu_add(fpu_mul(offset_draw(state), D::radiusRange.get(c, d)), D::radius.get(c, d));
        st<float>(c, local, fpu_mul(R, s));
        st<float>(c, local + 4, fpu_mul(R, co));
        // The ring lies in the local xy plane, and this spreads it along z to either side.
        st<float>(c, local + 8, fpu_mul(signed_of(draw(state)), D::heightBias.get(c, d)));
        to_world(c, addr_of::RpPrtAdvEmtCircleEmitCB, std_, pos, local);
        if (D::useDirection.get(c, d) == 1) {
            float a = D::directionAngle.get(c, d);
            float sp = call<float>(c, addr_of::RpPrtAdvEmtCircleEmitCB, libc::sinf, a),
                  cp = call<float>(c, addr_of::RpPrtAdvEmtCircleEmitCB, libc::cosf, a);
            // A unit vector tilted from the local z axis by directionAngle, reusing the position's
            // sine and cosine so that it leans toward the particle's own side of the ring. Angle 0
            // gives (0, 0, 1); a quarter turn points straight outward.
            const float add[3] = {fpu_mul(sp, s), fpu_mul(sp, co), cp};
            // Jitter is added per axis, with one draw each, before the direction is finished.
            for (u32 k = 0; k < 3; k++)
                st<float>(c, dir + 4 * k,
                          fpu_add(fpu_mul(signed_of(draw(state)), ld<float>(c, std_ + 104 + 4 * k)), add[k]));
            finish_direction(c, addr_of::RpPrtAdvEmtCircleEmitCB, std_, dir, state, vel);
        }
    });
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtSphereEmitCB, 0x219180, SIZE_UNKNOWN) {
    enter(c, 0x219180);
    u32 e = arg(c, 1);
    using D = SphereEmitterData;
    shape_emit(c, addr_of::RpPrtAdvEmtSphereEmitCB, e, [&](u32* state, u32 std_, u32 pos, u32 local, u32 dir, u32 vel) {
        u32 d = e + (u32)A::emitterShapeOffsets.get(c, 2);
        float th = fpu_mul(signed_of(draw(state)), prtSphereAngleScale.get(c));
        float s = call<float>(c, addr_of::RpPrtAdvEmtSphereEmitCB, libc::sinf, th),
              co = call<float>(c, addr_of::RpPrtAdvEmtSphereEmitCB, libc::cosf, th);
        float z = signed_of(draw(state));
        // The height z is drawn first and the ring radius follows from it, which keeps the point
        // at distance R from the centre. With z = 0.6 the ring is 0.8, so R = 5 puts the point 4
        // from the axis and 3 up.
        float ring = fpu_sqrt(fpu_sub(1.0f, fpu_mul(z, z)));
        float R = fpu_add(fpu_mul(offset_draw(state), D::radiusRange.get(c, d)), D::radius.get(c, d));
        float Rr = fpu_mul(R, ring);
        st<float>(c, local, fpu_mul(Rr, co));
        st<float>(c, local + 4, fpu_mul(Rr, s));
        st<float>(c, local + 8, fpu_mul(R, z));
        to_world(c, addr_of::RpPrtAdvEmtSphereEmitCB, std_, pos, local);
        if (D::useDirection.get(c, d) == 1) {
            // The sphere is centred on the local origin, so the point's offset is already its
            // outward direction and needs no further draws here.
            copy_words(c, dir, local, 12);
            finish_direction(c, addr_of::RpPrtAdvEmtSphereEmitCB, std_, dir, state, vel);
        }
    });
    ret(c, e);
}

// The byte count must equal the one given to the size callback and the word count given to the
// stream callbacks: 20 bytes are 5 words.
GAME_FUNC(RpPrtAdvEmtCircleCloneCB, 0x218F10, SIZE_UNKNOWN) { enter(c, 0x218F10); clone_block(c, rpPRTADVPROPERTYCODECIRCLE, 20); }
GAME_FUNC(RpPrtAdvEmtSphereCloneCB, 0x219618, SIZE_UNKNOWN) { enter(c, 0x219618); clone_block(c, rpPRTADVPROPERTYCODESPHERE, 12); }
GAME_FUNC(RpPrtAdvEmtCircleStreamGetSizeCB, 0x218FB0, SIZE_UNKNOWN) { enter(c, 0x218FB0); size_of(c, rpPRTADVPROPERTYCODECIRCLE, 20); }
GAME_FUNC(RpPrtAdvEmtSphereStreamGetSizeCB, 0x2196A8, SIZE_UNKNOWN) { enter(c, 0x2196A8); size_of(c, rpPRTADVPROPERTYCODESPHERE, 12); }
GAME_FUNC(RpPrtAdvEmtCircleStreamReadCB, 0x219008, SIZE_UNKNOWN) {
    enter(c, 0x219008);
    stream_block(c, addr_of::RpPrtAdvEmtCircleStreamReadCB, rpPRTADVPROPERTYCODECIRCLE, 5, 3, false);
}
GAME_FUNC(RpPrtAdvEmtCircleStreamWriteCB, 0x2190C8, SIZE_UNKNOWN) {
    enter(c, 0x2190C8);
    stream_block(c, addr_of::RpPrtAdvEmtCircleStreamWriteCB, rpPRTADVPROPERTYCODECIRCLE, 5, 3, true);
}
// Three words are the sphere's 12 bytes; read and write must pass the same counts or the stream
// loses its place.
GAME_FUNC(RpPrtAdvEmtSphereStreamReadCB, 0x219700, SIZE_UNKNOWN) {
    enter(c, 0x219700);
    stream_block(c, addr_of::RpPrtAdvEmtSphereStreamReadCB, rpPRTADVPROPERTYCODESPHERE, 3, 2, false);
}
GAME_FUNC(RpPrtAdvEmtSphereStreamWriteCB, 0x2197A0, SIZE_UNKNOWN) {
    enter(c, 0x2197A0);
    stream_block(c, addr_of::RpPrtAdvEmtSphereStreamWriteCB, rpPRTADVPROPERTYCODESPHERE, 3, 2, true);
}
