// The 3-D layer's per-atomic extension record, its stream reader and
// accessors, and the layer's debug print.
#include "game/main/b3d/b3d.h"

namespace {
// The extension of `atomic`, or 0 while the plugin is not attached.
u32 ext_of(EeCtx* c, u32 atomic) {
    s32 off = B3DAtomicExtOffset.get(c);
    return off > 0 ? atomic + (u32)off : 0;
}
}  // namespace

GAME_FUNC(B3D_AtomicSetSortNext, 0x11FF58, SIZE_UNKNOWN) {
    enter(c, 0x11FF58);
    u32 atomic = arg(c, 0), v = arg(c, 1);
    u32 e = ext_of(c, atomic);
    if (!e) return ret(c, 0);
    B3DAtomicExt::sortNext.set(c, e, v);
    ret(c, 1);
}

GAME_FUNC(B3D_AtomicGetSortNext, 0x11FF80, SIZE_UNKNOWN) {
    enter(c, 0x11FF80);
    u32 e = ext_of(c, arg(c, 0));
    ret(c, e ? B3DAtomicExt::sortNext.get(c, e) : 0u);
}

GAME_FUNC(B3D_AtomicSetBlend, 0x11FF10, SIZE_UNKNOWN) {
    enter(c, 0x11FF10);
    u32 atomic = arg(c, 0);
    u8 v = arg<u8>(c, 1);
    u32 e = ext_of(c, atomic);
    if (!e) return ret(c, 0);
    B3DAtomicExt::blend.set(c, e, v);
    ret(c, 1);
}

GAME_FUNC(B3D_AtomicGetBlend, 0x11FF38, SIZE_UNKNOWN) {
    enter(c, 0x11FF38);
    u32 e = ext_of(c, arg(c, 0));
    ret(c, e ? (u32)B3DAtomicExt::blend.get(c, e) : 0u);
}

GAME_FUNC(B3D_AtomicSetRadius, 0x11FFA0, SIZE_UNKNOWN) {
    enter(c, 0x11FFA0);
    u32 atomic = arg(c, 0);
    float v = farg(c, 0);
    u32 e = ext_of(c, atomic);
    if (!e) return ret(c, 0);
    B3DAtomicExt::radius.set(c, e, v);
    ret(c, 1);
}

GAME_FUNC(B3D_AtomicGetRadius, 0x11FFC8, SIZE_UNKNOWN) {
    enter(c, 0x11FFC8);
    u32 e = ext_of(c, arg(c, 0));
    ret(c, e ? B3DAtomicExt::radius.get(c, e) : 0.0f);
}

// (atomic, 8 bytes by value: f32 u in the low word, f32 v in the high word)
GAME_FUNC(B3D_AtomicSetUVOffset, 0x11FFF0, SIZE_UNKNOWN) {
    enter(c, 0x11FFF0);
    u32 atomic = arg(c, 0);
    u64 uv = arg<u64>(c, 1);
    u32 e = ext_of(c, atomic);
    if (!e) return ret(c, 0);
    put_record_bits(c, B3DAtomicExt::uOffset.at(e), 8, uv);
    ret(c, 1);
}

GAME_FUNC(B3D_AtomicGetUVOffset, 0x120030, SIZE_UNKNOWN) {
    enter(c, 0x120030);
    u32 e = ext_of(c, arg(c, 0));
    ret(c, e ? B3DAtomicExt::uOffset.at(e) : 0u);
}

// (stream, length, atomic, offset, size) -> the stream, 0 when the 20 bytes
// cannot be read.
GAME_FUNC(B3D_AtomicExtStreamRead, 0x11FD48, SIZE_UNKNOWN) {
    enter(c, 0x11FD48);
    u32 stream = arg(c, 0), atomic = arg(c, 2);
    GuestFrame f(c, 0x20);
    u32 buf = f.addr(0);
    if (call<u32>(c, addr_of::B3D_AtomicExtStreamRead, addr_of::RwStreamRead, stream, buf, 20u) != 20) return ret(c, 0);
    call(c, addr_of::B3D_AtomicExtStreamRead, B3D_AtomicSetSortNext, atomic, ld<u32>(c, buf));
    call(c, addr_of::B3D_AtomicExtStreamRead, addr_of::B3D_AtomicSetFlags, atomic, (u32)ld<u16>(c, buf + 4));
    call(c, addr_of::B3D_AtomicExtStreamRead, B3D_AtomicSetBlend, atomic, (u32)ld<u8>(c, buf + 6));
    call(c, addr_of::B3D_AtomicExtStreamRead, B3D_AtomicSetRadius, atomic, ld<float>(c, buf + 8));
    call(c, addr_of::B3D_AtomicExtStreamRead, B3D_AtomicSetUVOffset, atomic, record_bits(c, buf + 12, 8));
    ret(c, stream);
}

// (format, ...): the layer's debug print. It keeps its arguments in its
// frame and prints nothing.
GAME_FUNC(B3D_Printf, 0x121FE8, SIZE_UNKNOWN) {
    enter(c, 0x121FE8);
    VarArgs va(c);
}
