// The callbacks that the layer hands to RenderWare's iterators: per-node
// settings from user data, display, Z mask, blend and alpha, material alpha,
// colour and textures, the texture scroll, morph set-up and removal, and the
// lookups of a frame's atomic and a clump's camera.
#include "game/main/b3d/b3d.h"

namespace {
// Guest addresses of the texts handed to B3D_Printf, which prints nothing, so a caller learns of a
// failure from the return value at most.
constexpr u32 MSG_EMPTY_NAME = 0x3B6A98, MSG_NO_DICT = 0x3B6AC0, MSG_NOT_FOUND = 0x3B6AE8, MSG_LOCK = 0x3B6A50,
              MSG_NO_INTERP = 0x3B6B10, MSG_DESTROY = 0x3B6A20;

// In these helpers `at` is the address of the callback on whose behalf the call is made; each
// callback passes its own.
u16 get_flags(EeCtx* c, u32 at, u32 atomic) { return call<u16>(c, at, addr_of::B3D_AtomicGetFlags, atomic); }
// The mask matters for B3D_AtomicReadNodeUserData, whose shifted user-data integers can reach past
// the 16 bits that the flags field holds.
void set_flags(EeCtx* c, u32 at, u32 atomic, u32 f) { call(c, at, addr_of::B3D_AtomicSetFlags, atomic, f & 0xFFFF); }
// Read, change and write back, so that the other flags of the atomic survive.
void set_bit(EeCtx* c, u32 at, u32 atomic, u16 bit, bool on) {
    u16 f = get_flags(c, at, atomic);
    set_flags(c, at, atomic, on ? (f | bit) : (f & ~bit));
}
bool name_is(EeCtx* c, u32 at, u32 array, u32 text) {
    u32 name = call<u32>(c, at, addr_of::RpUserDataArrayGetName, array);
    return call<s32>(c, at, libc::strcmp, name, text) == 0;
}

u32 geometry(EeCtx* c, u32 atomic) { return ld<u32>(c, atomic + 24); }
// Two loads: the material array's address from the geometry, then entry i. There is no range
// check, so i must stay below material_count.
u32 material(EeCtx* c, u32 geo, u32 i) { return ld<u32>(c, ld<u32>(c, geo + 32) + 4 * i); }
s32 material_count(EeCtx* c, u32 geo) { return ld<s32>(c, geo + 36); }

// Sets the alpha byte of a material whose key arrays hold `key`: the first
// key array decides (`first_only`), or any of them.
void keyed_alpha(EeCtx* c, u32 at, u32 m, s32 key, u8 alpha, bool first_only) {
    s32 n = call<s32>(c, at, addr_of::RpMaterialGetUserDataArrayCount, m);
    for (s32 i = 0; i < n; i++) {
        u32 arr = call<u32>(c, at, addr_of::RpMaterialGetUserDataArray, m, i);
        // An array with another name is skipped and does not count as the first key array.
        if (!name_is(c, at, arr, B3D_MATERIAL_KEY)) continue;
        // Only element 0 of the array is compared. The alpha is the last of the four colour bytes
        // at m + 4, hence m + 7.
        if (call<s32>(c, at, addr_of::RpUserDataArrayGetInt, arr, 0) == key) {
            st<u8>(c, m + 7, alpha);
            return;
        }
        // Reached only when a key array holds a different value. With key arrays 3 and 7 and key
        // 7, `first_only` gives up at the 3 and leaves the alpha alone; without it the search goes
        // on and the 7 matches.
        if (first_only) return;
    }
}

void keyed_texture(EeCtx* c, u32 at, u32 m, u32 tex, s32 key) {
    s32 n = call<s32>(c, at, addr_of::RpMaterialGetUserDataArrayCount, m);
    for (s32 i = 0; i < n; i++) {
        u32 arr = call<u32>(c, at, addr_of::RpMaterialGetUserDataArray, m, i);
        // The name is tested first, so the integer is read only from key arrays. Unlike
        // keyed_alpha, the loop does not stop at a match or a mismatch, so any key array can
        // select the texture.
        if (name_is(c, at, arr, B3D_MATERIAL_KEY) && call<s32>(c, at, addr_of::RpUserDataArrayGetInt, arr, 0) == key)
            call(c, at, addr_of::RpMaterialSetTexture, m, tex);
    }
}

// The atomic found on a frame: stored, and the iteration ends.
void frame_atomic_cb(EeCtx* c) {
    u32 obj = arg(c, 0), result = arg(c, 1);
    // The first byte of a RenderWare object is its type, and 1 is an atomic. Other objects on the
    // frame are returned unchanged, which lets the iteration go on to the next one.
    if (ld<u8>(c, obj) == 1) {
        st<u32>(c, result, obj);
        return ret(c, 0);
    }
    ret(c, obj);
}
}  // namespace

// (atomic, data) -> the atomic: the node settings from its frame's user data.
GAME_FUNC(B3D_AtomicReadNodeUserData, 0x11C020, SIZE_UNKNOWN) {
    enter(c, 0x11C020);
    u32 atomic = arg(c, 0);
    // Values used when the user data lacks a key, indexed by k below. The blend, key[2], defaults
    // to 1 and the rest to 0.
    s32 key[6] = {0, 0, 1, 0, 0, 0};
    float radius = 0.0f;
    // Tells a radius given as 0 from no radius at all; it becomes flag 0x20.
    u32 present = 0;
    u32 frame = ld<u32>(c, atomic + 4);
    if (frame) {
        s32 n = call<s32>(c, addr_of::B3D_AtomicReadNodeUserData, addr_of::RwFrameGetUserDataArrayCount, frame);
        for (s32 i = 0; i < n; i++) {
            u32 arr = call<u32>(c, addr_of::B3D_AtomicReadNodeUserData, addr_of::RwFrameGetUserDataArray, frame, i);
            for (u32 k = 1; k <= 5; k++) {
                // The names lie 8 bytes apart, so k = 3 compares with the text at B3D_NODE_KEYS +
                // 16. Names 1 to 4 carry integers and name 5 a real. If two arrays share a name,
                // the later one wins.
                if (!name_is(c, addr_of::B3D_AtomicReadNodeUserData, arr, B3D_NODE_KEYS + 8 * (k - 1))) continue;
                if (k < 5)
                    key[k] = call<s32>(c, addr_of::B3D_AtomicReadNodeUserData, addr_of::RpUserDataArrayGetInt, arr, 0);
                else
                    radius =
                        call<float>(c, addr_of::B3D_AtomicReadNodeUserData, addr_of::RpUserDataArrayGetReal, arr, 0),
                    present = 1;
                break;
            }
            preempt(c);
        }
    }
    // The values are OR-ed in, so a flag already set stays set even when its key is 0. The
    // integers are not reduced to one bit and should be 0 or 1: a 2 in key[1] would land on 0x08,
    // the bit of key[3]. With key[1] and key[4] at 1 and a radius present, 0x04, 0x10 and 0x20 add
    // 0x34.
    u32 f = get_flags(c, addr_of::B3D_AtomicReadNodeUserData, atomic) | (u32)key[1] << 2 | (u32)key[3] << 3 |
            (u32)key[4] << 4 | present << 5;
    set_flags(c, addr_of::B3D_AtomicReadNodeUserData, atomic, f);
    call(c, addr_of::B3D_AtomicReadNodeUserData, addr_of::B3D_AtomicSetBlend, atomic, (u32)key[2] & 0xFF);
    call(c, addr_of::B3D_AtomicReadNodeUserData, addr_of::B3D_AtomicSetRadius, atomic, radius);
    ret(c, atomic);
}

GAME_FUNC(B3D_FrameGetAtomicCB, 0x120080, SIZE_UNKNOWN) {
    enter(c, 0x120080);
    frame_atomic_cb(c);
}
// The same behaviour as B3D_FrameGetAtomicCB at a second guest address.
GAME_FUNC(B3D_FrameGetAtomicCB2, 0x1202B8, SIZE_UNKNOWN) {
    enter(c, 0x1202B8);
    frame_atomic_cb(c);
}

// (frame) -> its first atomic, or 0.
GAME_FUNC(B3D_FrameGetAtomic, 0x120050, SIZE_UNKNOWN) {
    enter(c, 0x120050);
    u32 frame = arg(c, 0);
    GuestFrame f(c, 0x10);
    // The callback writes this word only when it finds an atomic, so it must be cleared first;
    // otherwise a frame without one would return whatever the stack held.
    st<u32>(c, f.addr(), 0);
    call(c, addr_of::B3D_FrameGetAtomic, addr_of::RwFrameForAllObjects, frame, addr_of::B3D_FrameGetAtomicCB, f.addr());
    ret(c, ld<u32>(c, f.addr()));
}

GAME_FUNC(B3D_AtomicSetDispCB, 0x120A08, SIZE_UNKNOWN) {
    enter(c, 0x120A08);
    u32 atomic = arg(c, 0);
    // The data argument is the address of a 32-bit switch, not the switch itself; any nonzero
    // value sets flag 0x01.
    set_bit(c, addr_of::B3D_AtomicSetDispCB, atomic, 0x01, ld<s32>(c, arg(c, 1)) != 0);
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetZMaskCB, 0x120A58, SIZE_UNKNOWN) {
    enter(c, 0x120A58);
    u32 atomic = arg(c, 0), m = ld<u32>(c, arg(c, 1));
    u16 f = get_flags(c, addr_of::B3D_AtomicSetZMaskCB, atomic);
    // Bit 0 of the mask drives flag 0x08 and bit 1 flag 0x10, the same flags that key[3] and
    // key[4] of the node user data set. Both are written each time: a mask of 2 clears 0x08 and
    // sets 0x10.
    f = (m & 1) ? (f | 0x08) : (f & ~0x08);
    f = (m & 2) ? (f | 0x10) : (f & ~0x10);
    set_flags(c, addr_of::B3D_AtomicSetZMaskCB, atomic, f);
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetBlendCB, 0x120AC8, SIZE_UNKNOWN) {
    enter(c, 0x120AC8);
    u32 atomic = arg(c, 0);
    call(c, addr_of::B3D_AtomicSetBlendCB, addr_of::B3D_AtomicSetBlend, atomic, (u32)ld<u8>(c, arg(c, 1)));
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetAlphaCB, 0x120AF8, SIZE_UNKNOWN) {
    enter(c, 0x120AF8);
    u32 atomic = arg(c, 0);
    // Changes only flag 0x04, the one that key[1] of the node user data sets; the material alpha
    // bytes stay as they are.
    set_bit(c, addr_of::B3D_AtomicSetAlphaCB, atomic, 0x04, ld<s32>(c, arg(c, 1)) != 0);
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetMaterialAlphaCB, 0x1204E8, SIZE_UNKNOWN) {
    enter(c, 0x1204E8);
    u32 atomic = arg(c, 0);
    u8 alpha = ld<u8>(c, arg(c, 1));
    // The materials belong to the geometry, so every atomic that shares it changes with this one.
    if (u32 g = geometry(c, atomic))
        for (s32 i = 0; i < material_count(c, g); i++) st<u8>(c, material(c, g, (u32)i) + 7, alpha);
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetKeyMaterialAlphaCB, 0x1202D8, SIZE_UNKNOWN) {
    enter(c, 0x1202D8);
    // The record holds the alpha byte at 0 and the key at 4. Here only the first key array of each
    // material decides.
    u32 atomic = arg(c, 0), rec = arg(c, 1);
    if (u32 g = geometry(c, atomic))
        for (s32 i = 0; i < material_count(c, g); i++)
            keyed_alpha(c, addr_of::B3D_AtomicSetKeyMaterialAlphaCB, material(c, g, (u32)i), ld<s32>(c, rec + 4),
                        ld<u8>(c, rec), true);
    ret(c, atomic);
}

GAME_FUNC(B3D_MaterialSetKeyAlphaCB, 0x120400, SIZE_UNKNOWN) {
    enter(c, 0x120400);
    u32 m = arg(c, 0), rec = arg(c, 1);
    s32 key = ld<s32>(c, rec + 4);
    // A key of -1 means no filter: the material gets the alpha whatever its user data. Other keys
    // are looked for in all its key arrays, unlike in B3D_AtomicSetKeyMaterialAlphaCB.
    if (key == -1) st<u8>(c, m + 7, ld<u8>(c, rec));
    else keyed_alpha(c, addr_of::B3D_MaterialSetKeyAlphaCB, m, key, ld<u8>(c, rec), false);
    ret(c, m);
}

GAME_FUNC(B3D_AtomicSetMaterialColorCB, 0x120560, SIZE_UNKNOWN) {
    enter(c, 0x120560);
    u32 atomic = arg(c, 0), rec = arg(c, 1);
    // The record is four colour bytes followed by a mask whose bit k lets byte k through. A mask
    // of 0x08 changes only the alpha, and 0x05 only bytes 0 and 2.
    u8 mask = ld<u8>(c, rec + 4);
    if (u32 g = geometry(c, atomic))
        for (s32 i = material_count(c, g) - 1; i >= 0; i--) {
            u32 m = material(c, g, (u32)i);
            if (!m) continue;
            for (u32 k = 0; k < 4; k++)
                if (mask & (1u << k)) st<u8>(c, m + 4 + k, ld<u8>(c, rec + k));
        }
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetKeyMaterialTextureCB, 0x120628, SIZE_UNKNOWN) {
    enter(c, 0x120628);
    // The record holds the texture at 0 and the key at 4, as for B3D_MaterialSetKeyTextureCB.
    u32 atomic = arg(c, 0), rec = arg(c, 1);
    if (u32 g = geometry(c, atomic))
        for (s32 i = 0; i < material_count(c, g); i++)
            keyed_texture(c, addr_of::B3D_AtomicSetKeyMaterialTextureCB, material(c, g, (u32)i), ld<u32>(c, rec),
                          ld<s32>(c, rec + 4));
    ret(c, atomic);
}

GAME_FUNC(B3D_MaterialSetKeyTextureCB, 0x120748, SIZE_UNKNOWN) {
    enter(c, 0x120748);
    u32 m = arg(c, 0), rec = arg(c, 1);
    keyed_texture(c, addr_of::B3D_MaterialSetKeyTextureCB, m, ld<u32>(c, rec), ld<s32>(c, rec + 4));
    ret(c, m);
}

// (material, data): the texture of the same name from the current dictionary.
GAME_FUNC(B3D_MaterialReplaceTextureCB, 0x120850, SIZE_UNKNOWN) {
    enter(c, 0x120850);
    u32 m = arg(c, 0);
    u32 tex = ld<u32>(c, m);
    if (!tex) return ret(c, m);
    u32 name = tex + 16;
    // An empty name is reported but does not end the call; the lookup still runs with it.
    if (ld<u8>(c, name) == 0) vcall(c, addr_of::B3D_MaterialReplaceTextureCB, addr_of::B3D_Printf, MSG_EMPTY_NAME);
    u32 dict = call<u32>(c, addr_of::B3D_MaterialReplaceTextureCB, addr_of::RwTexDictionaryGetCurrent);
    if (!dict) {
        vcall(c, addr_of::B3D_MaterialReplaceTextureCB, addr_of::B3D_Printf, MSG_NO_DICT);
        return ret(c, m);
    }
    u32 found =
        call<u32>(c, addr_of::B3D_MaterialReplaceTextureCB, addr_of::RwTexDictionaryFindNamedTexture, dict, name);
    // On each failure the material keeps its present texture and is still returned, so the
    // iteration over the other materials continues.
    if (!found) {
        vcall(c, addr_of::B3D_MaterialReplaceTextureCB, addr_of::B3D_Printf, MSG_NOT_FOUND, name);
        return ret(c, m);
    }
    call(c, addr_of::B3D_MaterialReplaceTextureCB, addr_of::RpMaterialSetTexture, m, found);
    ret(c, m);
}

GAME_FUNC(B3D_AtomicReplaceTextureCB, 0x120810, SIZE_UNKNOWN) {
    enter(c, 0x120810);
    u32 atomic = arg(c, 0), data = arg(c, 1);
    if (u32 g = geometry(c, atomic))
        call(c, addr_of::B3D_AtomicReplaceTextureCB, addr_of::RpGeometryForAllMaterials, g,
             addr_of::B3D_MaterialReplaceTextureCB, data);
    ret(c, atomic);
}

namespace {
// One offset of the scroll: accumulated, and brought back by 4 past +-2.
void scroll_axis(EeCtx* c, u32 o, u32 s) {
    float v = fpu_add(ld<float>(c, o), ld<float>(c, s));
    st<float>(c, o, v);
    float d;
    // Both tests are strict: a sum of exactly 2 or -2 leaves the step unchanged.
    if (v > 2.0f) d = fpu_sub(v, 4.0f);
    else if (v < -2.0f) d = fpu_add(v, 4.0f);
    else return;
    // The step in guest memory is overwritten too, so the vertex loop of B3D_AtomicScrollUVCB,
    // which reads it afterwards, adds d.
    st<float>(c, s, d);
    st<float>(c, o, fpu_add(v, d));
}
}  // namespace

// (atomic, scroll {du, dv}) -> the atomic, or 0 when its geometry cannot be locked.
GAME_FUNC(B3D_AtomicScrollUVCB, 0x120100, SIZE_UNKNOWN) {
    enter(c, 0x120100);
    u32 atomic = arg(c, 0), s = arg(c, 1);
    u32 g = geometry(c, atomic);
    if (!g) return ret(c, atomic);
    // The offset address is 0 while the extension is not registered; the vertices are scrolled
    // even then. The V offset and V step each lie 4 bytes after their U partner.
    if (u32 o = call<u32>(c, addr_of::B3D_AtomicScrollUVCB, addr_of::B3D_AtomicGetUVOffset, atomic)) {
        scroll_axis(c, o, s);
        scroll_axis(c, o + 4, s + 4);
    }
    // Without texture coordinates there is nothing to move, so the geometry is not locked.
    if (ld<u32>(c, g + 52) == 0) return ret(c, atomic);
    if (!call<u32>(c, addr_of::B3D_AtomicScrollUVCB, addr_of::RpGeometryLock, g, 0x10u)) {
        vcall(c, addr_of::B3D_AtomicScrollUVCB, addr_of::B3D_Printf, MSG_LOCK);
        return ret(c, 0);
    }
    u32 uv = ld<u32>(c, g + 52);
    s32 n = ld<s32>(c, g + 20);
    // The stored coordinates themselves move, 8 bytes per vertex, so the scroll builds up from
    // call to call and shows on every atomic that shares the geometry.
    for (s32 i = 0; i < n; i++) {
        u32 p = uv + 8 * (u32)i;
        st<float>(c, p, fpu_add(ld<float>(c, p), ld<float>(c, s)));
        st<float>(c, p + 4, fpu_add(ld<float>(c, p + 4), ld<float>(c, s + 4)));
        preempt(c);
    }
    call(c, addr_of::B3D_AtomicScrollUVCB, addr_of::RpGeometryUnlock, g);
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicSetMorphLinkCB, 0x120B48, SIZE_UNKNOWN) {
    enter(c, 0x120B48);
    u32 atomic = arg(c, 0), rec = arg(c, 1);
    u32 g = geometry(c, atomic);
    if (!g) return ret(c, atomic);
    s32 n = ld<s32>(c, g + 24);
    // With fewer than two morph targets there is no pair to interpolate between.
    if (n < 2) return ret(c, atomic);
    u32 targets = ld<u32>(c, rec), durations = ld<u32>(c, rec + 4);
    // Interpolator i runs from target i of the list to the next over duration i, and the call
    // after the loop closes the ring. With n = 3 and targets 0, 1, 2 the links are 0 to 1, 1 to 2
    // and 2 to 0, so both arrays need n entries.
    for (s32 i = 0; i <= n - 2; i++)
        call(c, addr_of::B3D_AtomicSetMorphLinkCB, addr_of::RpMorphGeometrySetInterpolator, g, i,
             ld<s32>(c, targets + 4 * (u32)i), ld<s32>(c, targets + 4 * (u32)(i + 1)),
             ld<float>(c, durations + 4 * (u32)i));
    call(c, addr_of::B3D_AtomicSetMorphLinkCB, addr_of::RpMorphGeometrySetInterpolator, g, n - 1,
         ld<s32>(c, targets + 4 * (u32)(n - 1)), ld<s32>(c, targets), ld<float>(c, durations + 4 * (u32)(n - 1)));
    call(c, addr_of::B3D_AtomicSetMorphLinkCB, addr_of::RpMorphAtomicSetCurrentInterpolator, atomic, 0);
    ret(c, atomic);
}

// (atomic, f32 result) -> 0 once an atomic with morph targets gave the total.
GAME_FUNC(B3D_AtomicGetMorphDurationCB, 0x120D08, SIZE_UNKNOWN) {
    enter(c, 0x120D08);
    u32 atomic = arg(c, 0), res = arg(c, 1);
    // Cleared for each atomic visited, so the result is 0 when none has morph targets.
    st<float>(c, res, 0.0f);
    u32 g = geometry(c, atomic);
    s32 n = g ? ld<s32>(c, g + 24) : 0;
    if (n == 0) return ret(c, atomic);
    // Sums n - 1 durations and leaves out the closing link back to the first target. Durations
    // 0.5, 0.25 and 1.0 with n = 3 give 0.75.
    for (s32 i = 0; i <= n - 2; i++) {
        u32 ip = call<u32>(c, addr_of::B3D_AtomicGetMorphDurationCB, addr_of::RpMorphGeometryGetInterpolator, g, i);
        st<float>(c, res, fpu_add(ld<float>(c, res), ld<float>(c, ip + 8)));
    }
    ret(c, 0);
}

GAME_FUNC(B3D_AtomicSetMorphTimeCB, 0x120C30, SIZE_UNKNOWN) {
    enter(c, 0x120C30);
    u32 atomic = arg(c, 0);
    float t = ld<float>(c, arg(c, 1));
    u32 g = geometry(c, atomic);
    if (!g) return ret(c, atomic);
    s32 n = ld<s32>(c, g + 24);
    // Walks the links, taking each passed duration off t. With durations 0.5 and 0.25, a time of
    // 0.625 selects interpolator 1 at 0.125. A time equal to a duration belongs to the next link;
    // one at or past the sum changes nothing, and the closing link is not considered.
    for (s32 i = 0; i <= n - 2; i++) {
        u32 ip = call<u32>(c, addr_of::B3D_AtomicSetMorphTimeCB, addr_of::RpMorphGeometryGetInterpolator, g, i);
        if (!ip) {
            vcall(c, addr_of::B3D_AtomicSetMorphTimeCB, addr_of::B3D_Printf, MSG_NO_INTERP);
            return ret(c, atomic);
        }
        float d = ld<float>(c, ip + 8);
        if (t < d) {
            call(c, addr_of::B3D_AtomicSetMorphTimeCB, addr_of::RpMorphAtomicSetCurrentInterpolator, atomic, i);
            call(c, addr_of::B3D_AtomicSetMorphTimeCB, addr_of::RpMorphAtomicSetTime, atomic, t);
            return ret(c, atomic);
        }
        t = fpu_sub(t, d);
    }
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicUpdateDMorphCB, 0x120D98, SIZE_UNKNOWN) {
    enter(c, 0x120D98);
    u32 atomic = arg(c, 0);
    s16 slot = ld<s16>(c, arg(c, 1));
    u32 g = geometry(c, atomic);
    if (!g || call<s32>(c, addr_of::B3D_AtomicUpdateDMorphCB, addr_of::RpDMorphGeometryGetNumDMorphTargets, g) == 0)
        return ret(c, atomic);
    // The data word is a model slot, used without a range check, so it must name a valid model.
    // The model in turn holds its delta-morph slot at 80 and the time to add at 68.
    u32 model = B3D_ModelPool.get(c) + B3D_MODEL_SIZE * (u32)(s32)slot;
    u32 anim = ld<u32>(c, B3D_DMorphPool.get(c) + 4 * (u32)(s32)ld<s16>(c, model + 80));
    call(c, addr_of::B3D_AtomicUpdateDMorphCB, addr_of::RpDMorphAtomicSetAnimation, atomic, anim);
    call(c, addr_of::B3D_AtomicUpdateDMorphCB, addr_of::RpDMorphAtomicAddTime, atomic, ld<float>(c, model + 68));
    ret(c, atomic);
}

// (atomic, clump) -> the atomic's former address: detached, removed, destroyed.
GAME_FUNC(B3D_AtomicRemoveCB, 0x1200A0, SIZE_UNKNOWN) {
    enter(c, 0x1200A0);
    // The second argument is the address of a word that holds the clump. The atomic leaves its
    // frame and the clump before it is destroyed, so neither keeps a link to freed memory.
    u32 atomic = arg(c, 0), clump = ld<u32>(c, arg(c, 1));
    call(c, addr_of::B3D_AtomicRemoveCB, addr_of::RpAtomicSetFrame, atomic, 0u);
    call(c, addr_of::B3D_AtomicRemoveCB, addr_of::RpClumpRemoveAtomic, clump, atomic);
    if (!call<s32>(c, addr_of::B3D_AtomicRemoveCB, addr_of::RpAtomicDestroy, atomic))
        vcall(c, addr_of::B3D_AtomicRemoveCB, addr_of::B3D_Printf, MSG_DESTROY);
    // The address is no longer valid to read; being nonzero, it only keeps the iteration going.
    ret(c, atomic);
}

// (camera, result) -> the camera, stored in the result word.
GAME_FUNC(B3D_ClumpGetCameraCB, 0x120900, SIZE_UNKNOWN) {
    enter(c, 0x120900);
    // Returning the camera lets the iteration continue, so with several cameras the last one
    // visited stays in the result, whereas frame_atomic_cb keeps the first atomic. Without a
    // camera the word is not written.
    st<u32>(c, arg(c, 1), arg(c, 0));
    ret(c, arg(c, 0));
}
