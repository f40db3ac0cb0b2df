// The main processor's side of the sound module on the I/O processor: one
// SIF remote call client bound to server 0x7073, the call routine every
// part of the driver talks through, the MIDI message buffer and its flush,
// the bulk copy into IOP memory, and the driver's start-up.
//
// Calls on the wire: a function word (bit 31 asks for a 64-byte reply,
// bit 30 sends a 64-byte block from guest memory), mode 0 (the call waits).
// Without bit 30 the request is the first 16 bytes of the call buffer, the
// argument word followed by whatever the previous reply left there.
#include "game/main/sound/snddrv.h"

#include "game/main/lib/sce.h"

namespace {

constexpr u32 CD = SND_RpcClient, BUF = SND_RpcClient + 64;
constexpr u32 CLIENT_SERVER = 36;   // nonzero once the server was found
constexpr u32 BIND_IDLE = 1000;

}  // namespace

void SND_ExecRPC(EeCtx* c) {
    u32 client = arg(c, 0), fn = arg(c, 1), a = arg(c, 2);
    if (call<s32>(c, 0, sceSifCheckStatRpc, client) != 0) return ret(c, -1);
    u32 buf = client + 64;
    u32 r = (fn & 0x80000000u) ? 64 : 0;
    if (fn & 0x40000000u)
        call(c, 0, sceSifCallRpc, client, fn, 0u, a, 64u, buf, r, 0u, 0u);
    else {
        st<u32>(c, buf, a);
        call(c, 0, sceSifCallRpc, client, fn, 0u, buf, 16u, buf, r, 0u, 0u);
    }
    ret(c, r == 64 ? ld<s32>(c, buf) : 1);
}

s32 snd_rpc(EeCtx* c, u32 fn, u32 a) {
    s32 r;
    while ((r = call<s32>(c, 0, SND_ExecRPC, CD, fn, a)) < 0) wait_event(c);
    return r;
}

s32 snd_query(EeCtx* c, u32 fn, u32 a) { return call<s32>(c, 0, SND_ExecRPC, CD, fn, a); }

void snd_sif_copy(EeCtx* c, u32 src, u32 dst, u32 size) {
    GuestFrame f(c, 16);
    u32 d = f.addr(0);
    st<u32>(c, d + 0, src);
    st<u32>(c, d + 4, dst);
    st<u32>(c, d + 8, size);
    st<u32>(c, d + 12, 0);
    u32 id;
    do {
        call(c, 0, FlushCache, 0u);
        id = call<u32>(c, 0, sceSifSetDma, d, 1u);
        wait_event(c);
    } while (id == 0);
    while (call<s32>(c, 0, sceSifDmaStat, id) >= 0) wait_event(c);
}

void snd_midi_flush(EeCtx* c) {
    snd_sif_copy(c, SND_MidiBuf, SND_MidiBufIop.get(c), 256);
    st<u32>(c, SND_MidiBuf + 4, 0);
}

void SND_Init(EeCtx* c) {
    u32 core = arg(c, 0);
    if (core >= 2) return ret(c, -1);
    SND_Core.set(c, core);
    call(c, 0, sceSifInitRpc, 0u);
    SND_ServerId.set(c, SND_SERVER);
    if (call<s32>(c, 0, sceSifBindRpc, CD, SND_ServerId.get(c), 0u) < 0) return ret(c, -1);
    while (ld<u32>(c, CD + CLIENT_SERVER) == 0) {
        for (u32 i = 0; i < BIND_IDLE; i++) preempt(c);
        if (call<s32>(c, 0, sceSifBindRpc, CD, SND_ServerId.get(c), 0u) < 0) return ret(c, -1);
    }

    call(c, 0, sceSdRemoteInit);
    call(c, 0, sceSdRemote, 1u, 0x8000u, 0u);
    for (u32 k = 0; k < 2; k++) {
        call(c, 0, sceSdRemote, 1u, 0x8010u, 0x0980u + k, 0x3FFFu);
        call(c, 0, sceSdRemote, 1u, 0x8010u, 0x0A80u + k, 0x3FFFu);
    }
    call(c, 0, sceSdRemote, 1u, 0x8010u, 0x0D81u, 0x7FFFu);
    call(c, 0, sceSdRemote, 1u, 0x8010u, 0x0E81u, 0x7FFFu);

    while (snd_query(c, 0x80000000u, 0) == 0) wait_event(c);

    st<u32>(c, SND_MidiIn + 0, 2);
    st<u32>(c, SND_MidiIn + 4, SND_MidiPort);
    for (u32 i = 8; i < 20; i += 4) st<u32>(c, SND_MidiIn + i, 0);
    st<u32>(c, SND_MidiPort + 0, 0);
    st<u32>(c, SND_MidiPort + 4, 0);
    st<u32>(c, SND_MidiPort + 8, 1);
    st<u32>(c, SND_MidiPort + 12, SND_MidiList);
    st<u32>(c, SND_MidiList + 0, 0);
    st<u32>(c, SND_MidiList + 4, SND_MidiBuf);
    st<u32>(c, SND_MidiBuf + 0, 0xF4);
    st<u32>(c, SND_MidiBuf + 4, 0);
    st<u32>(c, SND_MidiBuf + 252, 1);
    if (call<s32>(c, 0, sceMSIn_Init, SND_MidiIn) != 0) return ret(c, -1);
    if (call<s32>(c, 0, sceMSIn_PutMsg, SND_MidiIn, 0u, 0xC0u + core) != 0) return ret(c, -1);

    snd_tables_clear(c);
    u32 iop;
    while ((iop = (u32)snd_query(c, 0x8000000Eu, 0)) == 0) wait_event(c);
    SND_MidiBufIop.set(c, iop);
    SND_SpuTop.set(c, 0);
    SND_BankNum.set(c, 0);
    SND_NoteBase.set(c, 0);
    snd_rpc(c, 10, 0x2018);
    snd_rpc(c, 6, 0x300);
    call(c, 0, SND_SetEffect, 0u);
    ret(c, 0);
}
