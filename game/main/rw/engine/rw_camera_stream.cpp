// The CAMERA chunk: a 32-byte STRUCT of the camera's settings followed by
// the camera plugins' EXTENSION chunk.
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/engine/rw_camera_wide.h"

namespace {

using K = RwCamera;
using I = RwCameraChunkInfo;

// One unsigned comparison tests both ends: a version below the minimum wraps round to a huge
// difference and fails as well.
bool version_ok(u32 v) { return v - RW_VERSION_MIN <= RW_VERSION_MAX - RW_VERSION_MIN; }

// Clears whole words, so n should be a multiple of 4.
void clear(EeCtx* c, u32 a, u32 n) {
    for (u32 i = 0; i < n; i += 4) st<u32>(c, a + i, 0);
}

}  // namespace

GAME_FUNC(RwCameraStreamGetSize, 0x1B5EC0, SIZE_UNKNOWN) {
    enter(c, 0x1B5EC0);
    u32 cam = arg(c, 0);
    // 56 is the 12-byte STRUCT header, its 32 bytes of data and the 12-byte EXTENSION header. The
    // plugins' data is added, but the CAMERA chunk's own header is not.
    ret(c, add32(56, call<s32>(c, addr_of::RwCameraStreamGetSize, _rwPluginRegistryGetSize, rwCameraRegistry, cam)));
}

GAME_FUNC(RwCameraStreamWrite, 0x1B5EE8, SIZE_UNKNOWN) {
    enter(c, 0x1B5EE8);
    u32 cam = arg(c, 0), s = arg(c, 1);
    u32 p = call<u32>(c, addr_of::RwCameraStreamWrite, _rwPluginRegistryGetSize, rwCameraRegistry, cam);
    // The chunk length has to be known before anything is written, so the plugins are asked for
    // their size first. It is the same sum as RwCameraStreamGetSize returns.
    if (call<u32>(c, addr_of::RwCameraStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_CAMERA, 56 + p,
                  RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::RwCameraStreamWrite, _rwStreamWriteVersionedChunkHeader, s, rwID_STRUCT,
                  RW_CAMERA_CHUNK_INFO_SIZE, RW_VERSION, RW_BUILD) == 0)
        return ret(c, 0u);
    // The record is built in guest memory because RwStreamWrite is given a guest address.
    GuestFrame f(c, RW_CAMERA_CHUNK_INFO_SIZE);
    u32 rec = f.addr();
    for (u32 i = 0; i < 2; i++) {
        I::viewWindow.set(c, rec, i, K::viewWindow.get(c, cam, i));
        I::viewOffset.set(c, rec, i, K::viewOffset.get(c, cam, i));
    }
    I::nearPlane.set(c, rec, K::nearPlane.get(c, cam));
    I::farPlane.set(c, rec, K::farPlane.get(c, cam));
    I::fogPlane.set(c, rec, K::fogPlane.get(c, cam));
    I::projection.set(c, rec, K::projection.get(c, cam));
    if (call<u32>(c, addr_of::RwCameraStreamWrite, RwStreamWrite, s, rec, RW_CAMERA_CHUNK_INFO_SIZE) == 0)
        return ret(c, 0u);
    if (call<u32>(c, addr_of::RwCameraStreamWrite, _rwPluginRegistryWriteDataChunks, rwCameraRegistry, s, cam) == 0)
        return ret(c, 0u);
    ret(c, cam);
}

// A STRUCT longer than the record gives its first 32 bytes; the rest is
// skipped, as the info reader does.
GAME_FUNC(RwCameraStreamRead, 0x1B5D48, SIZE_UNKNOWN) {
    enter(c, 0x1B5D48);
    u32 s = arg(c, 0);
    GuestFrame f(c, 8 + RW_CAMERA_CHUNK_INFO_SIZE);
    // One frame holds the chunk length at 0, the version at 4 and the record from 8 on.
    u32 plen = f.addr(), pver = f.addr(4), rec = f.addr(8);
    if (call<u32>(c, addr_of::RwCameraStreamRead, RwStreamFindChunk, s, rwID_STRUCT, plen, pver) == 0)
        return ret(c, 0u);
    if (!version_ok(ld<u32>(c, pver))) {
        rw_raise(c, addr_of::RwCameraStreamRead, 0x80000004u);
        return ret(c, 0u);
    }
    u32 size = ld<u32>(c, plen);
    // A STRUCT of 48 bytes gives want 32 and leaves 16 to skip. One of 24 bytes gives want 24, and
    // the last 8 bytes of the record keep the zeros stored by the clear below.
    u32 want = size < RW_CAMERA_CHUNK_INFO_SIZE ? size : RW_CAMERA_CHUNK_INFO_SIZE;
    clear(c, rec, RW_CAMERA_CHUNK_INFO_SIZE);
    if (call<u32>(c, addr_of::RwCameraStreamRead, RwStreamRead, s, rec, want) != want) return ret(c, 0u);
    if (size > want && call<u32>(c, addr_of::RwCameraStreamRead, RwStreamSkip, s, size - want) == 0) return ret(c, 0u);
    // The camera is created only once the settings have been read, so a failure before this point
    // leaves no camera behind.
    u32 cam = call<u32>(c, addr_of::RwCameraStreamRead, RwCameraCreate);
    if (cam == 0) return ret(c, 0u);
    if (call<u32>(c, addr_of::RwCameraStreamRead, _rwPluginRegistryReadDataChunks, rwCameraRegistry, s, cam) == 0)
        return ret(c, 0u);
    // The replacement setter is called directly and takes its arguments from a0 and a1, so they
    // are loaded by hand, sign-extended. It records the stored width as the game's own before any
    // widening.
    c->r[R_A0].d[0] = sext32(cam);
    c->r[R_A1].d[0] = sext32(rec + I::viewWindow.off);
    hle_RwCameraSetViewWindow(c);
    call(c, addr_of::RwCameraStreamRead, RwCameraSetViewOffset, cam, rec + I::viewOffset.off);
    call(c, addr_of::RwCameraStreamRead, RwCameraSetNearClipPlane, cam, I::nearPlane.get(c, rec));
    call(c, addr_of::RwCameraStreamRead, RwCameraSetFarClipPlane, cam, I::farPlane.get(c, rec));
    // The fog plane is stored straight into the camera, while the other settings go through their
    // setters.
    K::fogPlane.set(c, cam, I::fogPlane.get(c, rec));
    call(c, addr_of::RwCameraStreamRead, RwCameraSetProjection, cam, I::projection.get(c, rec));
    ret(c, cam);
}

GAME_FUNC(RwCameraChunkInfoRead, 0x1B5FE8, SIZE_UNKNOWN) {
    enter(c, 0x1B5FE8);
    u32 s = arg(c, 0), info = arg(c, 1), consumed = arg(c, 2);
    GuestFrame f(c, 4);
    // The version pointer is 0 and no version is tested here, unlike in RwCameraStreamRead.
    if (call<u32>(c, addr_of::RwCameraChunkInfoRead, RwStreamFindChunk, s, rwID_STRUCT, f.addr(), 0u) == 0)
        return ret(c, 0u);
    u32 size = ld<u32>(c, f.addr());
    clear(c, info, RW_CAMERA_CHUNK_INFO_SIZE);
    if (call<u32>(c, addr_of::RwCameraChunkInfoRead, RwStreamRead, s, info, RW_CAMERA_CHUNK_INFO_SIZE) !=
        RW_CAMERA_CHUNK_INFO_SIZE)
        return ret(c, 0u);
    // The count includes the 12-byte chunk header: a plain 32-byte STRUCT reports 44.
    st<u32>(c, consumed, size + 12);
    // Leaves the stream at the end of the STRUCT, so that it agrees with the count just stored: 48
    // bytes of data skip 16, and 32 skip none.
    call(c, addr_of::RwCameraChunkInfoRead, RwStreamSkip, s, size - RW_CAMERA_CHUNK_INFO_SIZE);
    ret(c, info);
}
