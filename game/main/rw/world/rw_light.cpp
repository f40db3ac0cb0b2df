// Lights: the light module, creation and destruction, radius, colour and
// cone, the light chunk and the walks over a world's and a sector's
// lights.
#include "game/main/rw/world/rpworld.h"

using L = RpLight;

namespace {

// Creates, edits, streams and enumerates lights, which are guest addresses whose fields are read
// and written through the RpLight accessors. Opening the module makes the free list and stores it
// in the light globals; creation, destruction and closing all fetch it from there, so the module
// must be open around them. Plugin data is built after a light's own fields and torn down before
// them. Reading a light from a stream goes through RpLightCreate, then overwrites its defaults. In
// the walks a callback that returns zero stops the walk.
u32 light_free_list(EeCtx* c) { return ld<u32>(c, rpw_light_globals(c)); }

// Sets privateFlags to 1 when red, green and blue are exactly equal, otherwise to 0; alpha plays
// no part. For example (0.5, 0.5, 0.5) gives 1 and (0.5, 0.5, 0.4) gives 0. It reads the stored
// colour, so it must run after the colour is written.
void set_grey(EeCtx* c, u32 l) {
    float r = L::color.get(c, l, 0), g = L::color.get(c, l, 1), b = L::color.get(c, l, 2);
    L::privateFlags.set(c, l, (r == g && r == b) ? 1 : 0);
}

}  // namespace

GAME_FUNC(RpLightCreate, 0x191AA0, SIZE_UNKNOWN) {
    enter(c, 0x191AA0);
    u32 type = arg(c, 0);
    u32 list = light_free_list(c);
    u32 l = rpw_fl_alloc(c, addr_of::RpLightCreate, list, 0x30012);
    if (l == 0) return ret(c, 0u);
    L::type.set(c, l, 3);
    // Only the low byte of the type is kept. Bit 0x80 of it later decides whether the light is
    // tied to sectors or belongs to the whole world.
    L::subType.set(c, l, (u8)type);
    L::flags.set(c, l, 3);
    // Matches the white colour set below, so set_grey need not run here.
    L::privateFlags.set(c, l, 1);
    L::frame.set(c, l, 0);
    L::syncCallBack.set(c, l, addr_of::_rpLightDefaultSync);
    L::radius.set(c, l, 0.0f);
    for (u32 i = 0; i < 4; i++) L::color.set(c, l, i, 1.0f);
    // A stored cosine of zero means a cone angle of a quarter turn.
    L::minusCosAngle.set(c, l, 0.0f);
    rpw_list_init(c, l + L::tieList);
    st<u32>(c, l + L::inWorldLink, 0);
    st<u32>(c, l + L::inWorldLink + 4, 0);
    // The stamp starts one behind the counter so that a new light does not match the current
    // count. A counter of 0 wraps to 65535.
    L::lightFrame.set(c, l, (u16)(rwLightCounter.get(c) - 1));
    // Plugins come last, so their constructors see a light with its own fields filled in. On
    // failure the entry goes straight back to the free list, not through RpLightDestroy.
    if (call<u32>(c, addr_of::RpLightCreate, _rwPluginRegistryInitObject, rpLightRegistry, l) == 0) {
        rpw_fl_free(c, addr_of::RpLightCreate, list, l);
        return ret(c, 0u);
    }
    ret(c, l);
}

GAME_FUNC(RpLightDestroy, 0x191B88, SIZE_UNKNOWN) {
    enter(c, 0x191B88);
    u32 l = arg(c, 0);
    // Order matters: plugins are torn down while the light is still whole, then the frame is
    // released, and only then does the memory return to the list.
    call(c, addr_of::RpLightDestroy, _rwPluginRegistryDeInitObject, rpLightRegistry, l);
    call(c, addr_of::RpLightDestroy, _rwObjectHasFrameReleaseFrame, l);
    rpw_fl_free(c, addr_of::RpLightDestroy, light_free_list(c), l);
    ret(c, 1u);
}

GAME_FUNC(RpLightSetRadius, 0x191BE8, SIZE_UNKNOWN) {
    enter(c, 0x191BE8);
    u32 l = arg(c, 0);
    L::radius.set(c, l, farg(c, 0));
    // The radius decides which sectors a local light reaches, so its frame is queued for an update
    // and the sync callback can rebuild the ties. A light without a frame has nothing to queue.
    if (u32 frame = L::frame.get(c, l)) call(c, addr_of::RpLightSetRadius, RwFrameUpdateObjects, frame);
    ret(c, l);
}

GAME_FUNC(RpLightSetColor, 0x191C28, SIZE_UNKNOWN) {
    enter(c, 0x191C28);
    u32 l = arg(c, 0), col = arg(c, 1);
    // Copies all four channels as raw bytes, so the floats' bits arrive unchanged.
    for (u32 i = 0; i < 16; i++) st<u8>(c, l + 24 + i, ld<u8>(c, col + i));
    set_grey(c, l);
    ret(c, l);
}

GAME_FUNC(RpLightSetConeAngle, 0x191C88, SIZE_UNKNOWN) {
    enter(c, 0x191C88);
    u32 l = arg(c, 0);
    float angle = farg(c, 0);
    // An angle outside the range returns 0 and leaves the light as it was.
    if (angle < 0.0f || angle > rpLightConeLimit.get(c)) return ret(c, 0u);
    float cs = call<float>(c, addr_of::RpLightSetConeAngle, addr_of::cosf, angle);
    // Negates by flipping the sign bit: angle 0 has cosine 1 and is stored as -1.
    // RpLightGetConeAngle flips the bit back before taking the arc cosine.
    L::minusCosAngle.set(c, l, bits_float(float_bits(cs) ^ 0x80000000u));
    ret(c, l);
}

// The arc cosine in the single-precision scheme of the maths library,
// every step a guest float operation, over the constants in the game's data.
GAME_FUNC(RpLightGetConeAngle, 0x191578, SIZE_UNKNOWN) {
    enter(c, 0x191578);
    u32 l = arg(c, 0);
    u32 xb = float_bits(L::minusCosAngle.get(c, l)) ^ 0x80000000u;
    float x = bits_float(xb);
    // With the sign bit cleared, float bits order like integers, so the range tests below compare
    // magnitudes without float operations.
    u32 ix = xb & 0x7FFFFFFFu;
    u32 K = rpLightAcosConstants;
    float pi = ld<float>(c, K), pio2 = ld<float>(c, K + 4);
    // 0x3F7FFFFF is the largest float below 1, so this catches cosines of magnitude 1 or more: the
    // positive ones give 0, the negative ones pi.
    if (ix > 0x3F7FFFFFu) return ret(c, (s32)xb > 0 ? 0.0f : pi);
    // Evaluates p(z)/q(z) by nested multiplication, innermost coefficient first. Each set spans 48
    // bytes: ten coefficients, then two more constants at 40 and 44. The order of operations fixes
    // the rounding, so it must not be rearranged.
    auto rational = [&](u32 set, float z) {
        auto k = [&](u32 off) { return ld<float>(c, set + off); };
        float p = fpu_mul(z, fpu_add(k(36), fpu_mul(z, fpu_add(k(28), fpu_mul(z, fpu_add(k(20), fpu_mul(z,
                      fpu_add(k(8), fpu_mul(z, fpu_add(k(4), fpu_mul(z, k(0)))))))))))); 
        float q = fpu_add(1.0f, fpu_mul(z, fpu_add(k(32), fpu_mul(z, fpu_add(k(24), fpu_mul(z, fpu_add(k(16),
                      fpu_mul(z, k(12)))))))));
        return fpu_div(p, q);
    };
    if (ix < 0x3F000000u) {
        // So small an x would vanish in rounding against pi/2.
        if (ix <= 0x23000000u) return ret(c, pio2);
        u32 set = K + 8;
        float z = fpu_mul(x, x);
        float r = rational(set, z);
        float lo = ld<float>(c, set + 40), hi = ld<float>(c, set + 44);
        // Computes pi/2 - (x + x*r), with pi/2 split into hi and lo. Applying lo to the small
        // terms first keeps bits that one rounded constant would lose.
        return ret(c, fpu_sub(hi, fpu_sub(x, fpu_sub(lo, fpu_mul(x, r)))));
    }
    if (xb & 0x80000000u) {
        u32 set = K + 56;
        // For x of -0.5 or less, acos(x) = pi - 2*asin(sqrt((1+x)/2)). With x = -0.5, z is 0.25
        // and s is 0.5, and the result is about 2.094.
        float z = fpu_mul(fpu_add(1.0f, x), 0.5f);
        float s = fpu_sqrt(z);
        float r = rational(set, z);
        float w = fpu_sub(fpu_mul(r, s), ld<float>(c, set + 40));
        return ret(c, fpu_sub(ld<float>(c, set + 44), fpu_mul(2.0f, fpu_add(s, w))));
    }
    u32 set = K + 104;
    float z = fpu_mul(fpu_sub(1.0f, x), 0.5f);
    float s = fpu_sqrt(z);
    // For x of 0.5 or more, acos(x) = 2*asin(sqrt((1-x)/2)). Clearing the low 12 bits of s makes
    // d*d exact, so cc recovers the part of the root that d dropped.
    float d = bits_float(float_bits(s) & 0xFFFFF000u);
    float cc = fpu_div(fpu_sub(z, fpu_mul(d, d)), fpu_add(s, d));
    float r = rational(set, z);
    float w = fpu_add(fpu_mul(r, s), cc);
    ret(c, fpu_add(fpu_add(d, w), fpu_add(d, w)));
}

GAME_FUNC(RpLightSetFreeListCreateParams, 0x191A90, SIZE_UNKNOWN) {
    enter(c, 0x191A90);
    // _rpLightOpen reads these two values when it creates the list; setting them later does not
    // alter a list already made.
    _rpLightFreeListBlockSize.set(c, arg<s32>(c, 0));
    _rpLightFreeListPreallocBlocks.set(c, arg<s32>(c, 1));
}

GAME_FUNC(_rpLightOpen, 0x191998, SIZE_UNKNOWN) {
    enter(c, 0x191998);
    u32 instance = arg(c, 0);
    rpLightModuleOffset.set(c, arg<s32>(c, 1));
    // The entry size is the registry's size at this moment, so plugins that enlarge a light must
    // be registered before the module opens.
    u32 list = call<u32>(c, addr_of::_rpLightOpen, RwFreeListCreateAndPreallocateSpace,
                         RwPluginRegistry::currentSize.get(c, rpLightRegistry), _rpLightFreeListBlockSize.get(c), 16,
                         _rpLightFreeListPreallocBlocks.get(c), rpLightFreeListStatic, 0x40012u);
    st<u32>(c, rpw_light_globals(c), list);
    if (list == 0) return ret(c, 0u);
    rpLightModuleOpenCount.set(c, add32(rpLightModuleOpenCount.get(c), 1));
    ret(c, instance);
}

GAME_FUNC(_rpLightClose, 0x191A18, SIZE_UNKNOWN) {
    enter(c, 0x191A18);
    u32 instance = arg(c, 0);
    u32 list = light_free_list(c);
    // Remaining lights go through RpLightDestroy, which fetches the list from the globals and
    // frees into it. The list must therefore outlive this walk, and its slot is cleared only
    // afterwards.
    call(c, addr_of::_rpLightClose, RwFreeListForAllUsed, list, addr_of::_rpLightDestroyRemaining, 0u);
    call(c, addr_of::_rpLightClose, RwFreeListDestroy, list);
    rpLightModuleOpenCount.set(c, sub32(rpLightModuleOpenCount.get(c), 1));
    st<u32>(c, rpw_light_globals(c), 0);
    ret(c, instance);
}

GAME_FUNC(_rpLightDestroyRemaining, 0x191F80, SIZE_UNKNOWN) {
    enter(c, 0x191F80);
    ret(c, call<u32>(c, addr_of::_rpLightDestroyRemaining, RpLightDestroy, arg(c, 0)));
}

GAME_FUNC(_rpLightDefaultSync, 0x191FA0, SIZE_UNKNOWN) {
    enter(c, 0x191FA0);
    // The result must be nonzero, because _rpLightWorldSync treats zero from a saved callback as
    // an error.
    ret(c, arg(c, 0));
}

// ---- The light chunk -------------------------------------------------------------------------

namespace {
// Reads at most `cap` bytes of a struct chunk of `size` bytes into a zeroed
// record and skips the rest; false on a short read.
bool read_struct(EeCtx* c, u32 from, u32 stream, u32 rec, u32 cap, u32 size) {
    // Zeroing first gives fields missing from a short chunk a defined value: a size of 16 leaves
    // the last two words zero.
    for (u32 i = 0; i < cap; i += 4) st<u32>(c, rec + i, 0);
    u32 take = size < cap ? size : cap;
    if (call<u32>(c, from, RwStreamRead, stream, rec, take) != take) return false;
    // Skipping the excess leaves the stream at the chunk's end: a size of 32 with a cap of 24
    // skips 8 bytes.
    return size == take || call<u32>(c, from, RwStreamSkip, stream, size - take) != 0;
}
}  // namespace

GAME_FUNC(RpLightStreamRead, 0x191820, SIZE_UNKNOWN) {
    enter(c, 0x191820);
    u32 stream = arg(c, 0);
    GuestFrame f(c, 32);
    u32 rec = f.addr(), psize = f.addr(24), pver = f.addr(28);
    if (call<s32>(c, addr_of::RpLightStreamRead, RwStreamFindChunk, stream, 1u, psize, pver) == 0) return ret(c, 0u);
    if (!read_struct(c, addr_of::RpLightStreamRead, stream, rec, 24, ld<u32>(c, psize))) return ret(c, 0u);
    // The last word packs the type in bits 16 to 23 above the flags: 0x00800003 means type 0x80
    // and flags 3.
    u32 tf = ld<u32>(c, rec + 20);
    u32 l = call<u32>(c, addr_of::RpLightStreamRead, RpLightCreate, (tf >> 16) & 0xFF);
    if (l == 0) return ret(c, 0u);
    L::radius.set(c, l, ld<float>(c, rec));
    // The record holds no alpha, so it keeps the 1.0 from RpLightCreate.
    for (u32 i = 0; i < 3; i++) L::color.set(c, l, i, ld<float>(c, rec + 4 + 4 * i));
    L::minusCosAngle.set(c, l, ld<float>(c, rec + 16));
    set_grey(c, l);
    L::flags.set(c, l, (u8)tf);
    if (call<u32>(c, addr_of::RpLightStreamRead, _rwPluginRegistryReadDataChunks, rpLightRegistry, stream, l) == 0) {
        call(c, addr_of::RpLightStreamRead, RpLightDestroy, l);
        return ret(c, 0u);
    }
    ret(c, l);
}

GAME_FUNC(RpLightStreamWrite, 0x191D08, SIZE_UNKNOWN) {
    enter(c, 0x191D08);
    u32 l = arg(c, 0), stream = arg(c, 1);
    // The header needs the plugin size up front. The 48 covers the 12-byte struct header, its 24
    // bytes of data and the 12-byte extension header, so 20 bytes of plugin data give 68.
    u32 e = call<u32>(c, addr_of::RpLightStreamWrite, _rwPluginRegistryGetSize, rpLightRegistry, l);
    if (call<u32>(c, addr_of::RpLightStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, 0x12u, 48 + e, RW_VERSION,
                  RW_BUILD) == 0 ||
        call<u32>(c, addr_of::RpLightStreamWrite, _rwStreamWriteVersionedChunkHeader, stream, 1u, 24u, RW_VERSION,
                  RW_BUILD) == 0)
        return ret(c, 0u);
    GuestFrame f(c, 24);
    u32 rec = f.addr();
    st<float>(c, rec, L::radius.get(c, l));
    for (u32 i = 0; i < 3; i++) st<float>(c, rec + 4 + 4 * i, L::color.get(c, l, i));
    st<float>(c, rec + 16, L::minusCosAngle.get(c, l));
    st<u32>(c, rec + 20, ((u32)L::subType.get(c, l) << 16) | L::flags.get(c, l));
    if (call<u32>(c, addr_of::RpLightStreamWrite, RwStreamWrite, stream, rec, 24u) == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RpLightStreamWrite, _rwPluginRegistryWriteDataChunks, rpLightRegistry, stream, l) == 0)
        return ret(c, 0u);
    ret(c, l);
}

GAME_FUNC(RpLightStreamGetSize, 0x191CE0, SIZE_UNKNOWN) {
    enter(c, 0x191CE0);
    ret(c, 48 + call<u32>(c, addr_of::RpLightStreamGetSize, _rwPluginRegistryGetSize, rpLightRegistry, arg(c, 0)));
}

GAME_FUNC(_rpLightChunkInfoRead, 0x191E00, SIZE_UNKNOWN) {
    enter(c, 0x191E00);
    u32 stream = arg(c, 0), rec = arg(c, 1), count = arg(c, 2);
    GuestFrame f(c, 4);
    if (call<s32>(c, addr_of::_rpLightChunkInfoRead, RwStreamFindChunk, stream, 1u, f.addr(), 0u) == 0)
        return ret(c, 0u);
    u32 size = ld<u32>(c, f.addr());
    // Unlike RpLightStreamRead, this refuses a struct shorter than 24 bytes.
    if (!read_struct(c, addr_of::_rpLightChunkInfoRead, stream, rec, 24, size) || size < 24) return ret(c, 0u);
    // Reports the struct's data plus its 12-byte header, so 24 gives 36.
    st<u32>(c, count, size + 12);
    ret(c, rec);
}

// ---- Light walks -----------------------------------------------------------------------------

namespace {
// Walks a world light list; false when the callback stopped it.
bool walk_world_lights(EeCtx* c, u32 from, u32 head, u32 cb, u32 data, bool skip_null) {
    for (u32 link = ld<u32>(c, head); link != head;) {
        // The next link is read before the callback, which may therefore unlink or destroy the
        // light it is given, but not the following one.
        u32 next = ld<u32>(c, link);
        u32 light = link - L::inWorldLink;
        if (!(skip_null && light == 0) && call<u32>(c, from, cb, light, data) == 0) return false;
        link = next;
        preempt(c);
    }
    return true;
}
}  // namespace

GAME_FUNC(RpWorldForAllLights, 0x19E810, SIZE_UNKNOWN) {
    enter(c, 0x19E810);
    u32 world = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    // Local lights are visited only if no callback stopped the directional walk.
    if (walk_world_lights(c, addr_of::RpWorldForAllLights, world + RpWorld::directionalLightList, cb, data, false))
        walk_world_lights(c, addr_of::RpWorldForAllLights, world + RpWorld::localLightList, cb, data, false);
    ret(c, world);
}

GAME_FUNC(_rpWorldForAllGlobalLights, 0x19E218, SIZE_UNKNOWN) {
    enter(c, 0x19E218);
    u32 cb = arg(c, 0), data = arg(c, 1);
    walk_world_lights(c, addr_of::_rpWorldForAllGlobalLights, rwCurrentWorld.get(c) + RpWorld::directionalLightList, cb,
                      data, true);
    ret(c, 1u);
}

GAME_FUNC(_rpWorldSectorForAllLocalLights, 0x19E298, SIZE_UNKNOWN) {
    enter(c, 0x19E298);
    u32 sector = arg(c, 0), cb = arg(c, 1), data = arg(c, 2);
    u32 head = sector + RpWorldSector::lightTieList.off;
    for (u32 link = ld<u32>(c, head); link != head;) {
        u32 next = ld<u32>(c, link);
        u32 light = RpTie::object.get(c, link);
        // A tie without an object is passed over and does not end the walk.
        if (light && call<u32>(c, addr_of::_rpWorldSectorForAllLocalLights, cb, light, data) == 0) break;
        link = next;
        preempt(c);
    }
    ret(c, sector);
}
