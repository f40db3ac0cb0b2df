// The console's sound libraries as the game's sound driver uses them: the
// SPU2 library's remote interface (sceSdRemote, a remote call to the SPU2
// library's server on the IOP) and the MIDI input library (sceMSIn_*),
// which queues messages into the caller's buffer for the driver to send
// to the synthesizer module. No guest addresses are known for them; they
// are called directly.
#include "game/main/lib/sce.h"

constexpr u32 SD_SERVER = 0x80000701;

void sceSdRemoteInit(EeCtx* c) {
    // Binds the library's client (a call without data only binds).
    if (!sce_sif_rpc(c, SCE_SD_CLIENT, SD_SERVER, 0, 0, 0, 0, 0))
        rt_log("sce", "sceSdRemoteInit: the SPU2 library's server cannot be bound");
    ret(c, 0);
}

// sceSdRemote(1, command, a, b): the command with its two values as one
// remote call that waits for the server; the server's answer word, -1 when
// the call cannot be made.
void sceSdRemote(EeCtx* c) {
    u32 command = arg(c, 1), a = arg(c, 2), b = arg(c, 3);
    GuestFrame f(c, 16);
    st<u32>(c, f.addr(0), a);
    st<u32>(c, f.addr(4), b);
    st<u32>(c, f.addr(8), 0);  // the answer
    if (!sce_sif_rpc(c, SCE_SD_CLIENT, SD_SERVER, command, f.addr(0), 8, f.addr(8), 4)) {
        rt_log("sce", "sceSdRemote(%04X, %X, %X): the call to the SPU2 library failed", command, a, b);
        return ret(c, -1);
    }
    ret(c, ld<u32>(c, f.addr(8)));
}

// ---- MIDI input ------------------------------------------------------------------
//
// The descriptor: +0 u32 kind, +4 the port record. The port: +8 the number
// of buffers (at least 1), +12 the buffer list. The list: +4 the buffer.
// The buffer: +0 the capacity of its message area (at most 244), +4 the
// bytes queued, the message area from +8. A message that does not fit is
// refused (-1) and nothing of it is queued.

namespace {
constexpr u32 MSIN_AREA_MAX = 244;

// The buffer of descriptor `desc`, 0 when the descriptor is not sound.
u32 msin_buffer(EeCtx* c, u32 desc) {
    if (desc == 0) return 0;
    u32 port = ld<u32>(c, desc + 4);
    if (port == 0 || ld<u32>(c, port + 8) == 0) return 0;
    u32 list = ld<u32>(c, port + 12);
    if (list == 0) return 0;
    u32 buf = ld<u32>(c, list + 4);
    if (buf == 0 || ld<u32>(c, buf) > MSIN_AREA_MAX) return 0;
    return buf;
}

// Appends `n` bytes to the buffer of `desc` on port `port`; 0 or -1.
s32 msin_put(EeCtx* c, u32 desc, u32 port, const u8* bytes, u32 n, const char* who) {
    u32 buf = msin_buffer(c, desc);
    if (buf == 0 || port != 0) {
        rt_log("sce", "%s(%08X, %u): not a MIDI input descriptor and port", who, desc, port);
        return -1;
    }
    u32 cap = ld<u32>(c, buf), used = ld<u32>(c, buf + 4);
    if (used > cap || cap - used < n) return -1;  // full
    for (u32 i = 0; i < n; i++) st<u8>(c, buf + 8 + used + i, bytes[i]);
    st<u32>(c, buf + 4, used + n);
    return 0;
}
}  // namespace

void sceMSIn_Init(EeCtx* c) {
    u32 desc = arg(c, 0);
    if (msin_buffer(c, desc) == 0) {
        rt_log("sce", "sceMSIn_Init(%08X): not a MIDI input descriptor", desc);
        return ret(c, -1);
    }
    ret(c, 0);
}

// sceMSIn_PutMsg(descriptor, port, message word): a channel message whose
// status is the low byte and whose data bytes follow it; program change and
// channel pressure (0xC0-0xDF) take one data byte, the others of 0x80-0xEF two.
void sceMSIn_PutMsg(EeCtx* c) {
    u32 desc = arg(c, 0), port = arg(c, 1), word = arg(c, 2);
    u8 b[3] = {(u8)word, (u8)(word >> 8), (u8)(word >> 16)};
    u32 n = b[0] >= 0xC0 && b[0] <= 0xDF ? 2 : b[0] >= 0x80 && b[0] <= 0xEF ? 3 : 0;
    if (n == 0) {
        rt_log("sce", "sceMSIn_PutMsg: %02X is not a channel message", b[0]);
        return ret(c, -1);
    }
    ret(c, msin_put(c, desc, port, b, n, "sceMSIn_PutMsg"));
}

// sceMSIn_PutHsMsg(descriptor, port, message address): one of the
// synthesizer's own messages, its length given by its first byte: 0xF9
// (pan: F9 01 core pan 00) 5 bytes, 0xFD (note: FD 10 core note parameter
// velocity 00) 7 bytes.
void sceMSIn_PutHsMsg(EeCtx* c) {
    u32 desc = arg(c, 0), port = arg(c, 1), msg = arg(c, 2);
    u8 b[7];
    b[0] = ld<u8>(c, msg);
    u32 n = b[0] == 0xF9 ? 5 : b[0] == 0xFD ? 7 : 0;
    if (n == 0) {
        rt_log("sce", "sceMSIn_PutHsMsg: %02X is not a synthesizer message", b[0]);
        return ret(c, -1);
    }
    for (u32 i = 1; i < n; i++) b[i] = ld<u8>(c, msg + i);
    ret(c, msin_put(c, desc, port, b, n, "sceMSIn_PutHsMsg"));
}
