// The registration of the atomic extension with the engine, its plug-in
// callbacks (zeroed construction, copy on clone, the 20-byte stream chunk)
// and the flag accessors and the particle mark.
#include "game/main/b3d/b3d.h"

namespace {
using X = B3DAtomicExt;

// The extension of an atomic, or 0 while it is not registered.
u32 ext(EeCtx* c, u32 atomic) {
    s32 off = B3DAtomicExtOffset.get(c);
    return off > 0 ? atomic + (u32)off : 0;
}
}  // namespace

// () -> 1 when both registrations agree, else 0.
GAME_FUNC(B3D_AtomicExtPluginAttach, 0x11FE48, SIZE_UNKNOWN) {
    enter(c, 0x11FE48);
    s32 off =
        call<s32>(c, addr_of::B3D_AtomicExtPluginAttach, addr_of::RpAtomicRegisterPlugin, 20, 0xFFFF,
                  addr_of::B3D_AtomicExtConstructor, addr_of::B3D_AtomicExtDestructor, addr_of::B3D_AtomicExtCopy);
    B3DAtomicExtOffset.set(c, off);
    if (off < 0) return ret(c, 0);
    s32 r = call<s32>(c, addr_of::B3D_AtomicExtPluginAttach, addr_of::RpAtomicRegisterPluginStream, 0xFFFF,
                      addr_of::B3D_AtomicExtStreamRead, addr_of::B3D_AtomicExtStreamWrite,
                      addr_of::B3D_AtomicExtStreamGetSize);
    ret(c, r == B3DAtomicExtOffset.get(c) ? 1 : 0);
}

// (atomic, offset, size) -> the atomic, its extension zeroed.
GAME_FUNC(B3D_AtomicExtConstructor, 0x11FCB0, SIZE_UNKNOWN) {
    enter(c, 0x11FCB0);
    u32 atomic = arg(c, 0);
    if (u32 e = ext(c, atomic)) {
        X::blend.set(c, e, 0);
        X::sortNext.set(c, e, 0);
        X::flags.set(c, e, 0);
        X::vOffset.set(c, e, 0.0f);
        X::radius.set(c, e, 0.0f);
        X::uOffset.set(c, e, 0.0f);
    }
    ret(c, atomic);
}

GAME_FUNC(B3D_AtomicExtDestructor, 0x11FCE8, SIZE_UNKNOWN) {
    enter(c, 0x11FCE8);
    ret(c, arg(c, 0));
}

// (destination, source, offset, size) -> the destination with the source's fields.
GAME_FUNC(B3D_AtomicExtCopy, 0x11FCF0, SIZE_UNKNOWN) {
    enter(c, 0x11FCF0);
    u32 dst = arg(c, 0), src = arg(c, 1);
    u32 d = ext(c, dst), s = ext(c, src);
    if (d && s) {
        X::sortNext.set(c, d, X::sortNext.get(c, s));
        X::flags.set(c, d, X::flags.get(c, s));
        X::blend.set(c, d, X::blend.get(c, s));
        st<u32>(c, d + 8, ld<u32>(c, s + 8));
        st<u64>(c, d + 12, ld<u64>(c, s + 12));
    }
    ret(c, dst);
}

// (stream, length, atomic, offset, size) -> the stream, or 0 when the write fails.
GAME_FUNC(B3D_AtomicExtStreamWrite, 0x11FDD0, SIZE_UNKNOWN) {
    enter(c, 0x11FDD0);
    u32 stream = arg(c, 0), e = ext(c, arg(c, 2));
    GuestFrame f(c, 32);
    u32 b = f.addr();
    st<u32>(c, b + 0, X::sortNext.get(c, e));
    st<u16>(c, b + 4, X::flags.get(c, e));
    st<u8>(c, b + 6, X::blend.get(c, e));
    st<u8>(c, b + 7, 0);
    st<u32>(c, b + 8, ld<u32>(c, e + 8));
    st<u64>(c, b + 12, ld<u64>(c, e + 12));
    ret(c, call<u32>(c, addr_of::B3D_AtomicExtStreamWrite, addr_of::RwStreamWrite, stream, b, 20) ? stream : 0u);
}

GAME_FUNC(B3D_AtomicExtStreamGetSize, 0x11FE40, SIZE_UNKNOWN) {
    enter(c, 0x11FE40);
    ret(c, 20);
}

// (atomic, flags) -> 1, or 0 while not registered.
GAME_FUNC(B3D_AtomicSetFlags, 0x11FEC8, SIZE_UNKNOWN) {
    enter(c, 0x11FEC8);
    u32 e = ext(c, arg(c, 0));
    if (!e) return ret(c, 0);
    X::flags.set(c, e, (u16)arg(c, 1));
    ret(c, 1);
}

// (atomic) -> the flags, or 0 while not registered.
GAME_FUNC(B3D_AtomicGetFlags, 0x11FEF0, SIZE_UNKNOWN) {
    enter(c, 0x11FEF0);
    u32 e = ext(c, arg(c, 0));
    ret(c, e ? (u32)X::flags.get(c, e) : 0u);
}

// (atomic, data) -> the atomic, marked as a particle atomic.
GAME_FUNC(B3D_AtomicSetMarkCB, 0x11BFE8, SIZE_UNKNOWN) {
    enter(c, 0x11BFE8);
    u32 atomic = arg(c, 0);
    u32 flags = call<u32>(c, addr_of::B3D_AtomicSetMarkCB, addr_of::B3D_AtomicGetFlags, atomic);
    call(c, addr_of::B3D_AtomicSetMarkCB, addr_of::B3D_AtomicSetFlags, atomic, flags | 0x02u);
    ret(c, atomic);
}
