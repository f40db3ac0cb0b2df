// MC_: the game's memory-card layer. Every operation is a polled state
// machine: the save and load screens call it with the same arguments once a
// frame until it gives a non-zero result (1 or a count when done, a negative
// code on failure). Each call makes at most one non-blocking sceMcSync poll
// and one request; file transfers go in chunks of 1024 bytes and count the
// bytes moved.
#include "game/main/core/mc_card.h"

#include "game/main/lib/sce.h"
#include "runtime/iop/memcard.h"

namespace {

constexpr u32 CHUNK = 1024;
constexpr u32 MODE_WRITE = 0x203, MODE_READ = 1;

struct Sync {
    s32 stat;  // -1 nothing pending, 0 running, 1 finished
    s32 number, result;
};

Sync sync(EeCtx* c) {
    GuestFrame f(c, 8);
    st<u32>(c, f.addr(0), 0);
    st<u32>(c, f.addr(4), 0);
    s32 stat = call<s32>(c, 0, hle_sceMcSync, 1, f.addr(0), f.addr(4));
    return Sync{stat, (s32)ld<u32>(c, f.addr(0)), (s32)ld<u32>(c, f.addr(4))};
}

s32 port(EeCtx* c) { return MC_Port.get(c); }
s32 slot(EeCtx* c) { return MC_Slot.get(c); }

// A single-request operation: `issue` makes the request (0 = accepted),
// `map` turns the library's result into the operation's.
template <class Issue, class Map>
s32 single(EeCtx* c, Global<s32> state, s32 number, bool flush, Issue issue, Map map) {
    Sync s = sync(c);
    switch (state.get(c)) {
    case 0:
        if (s.stat != -1) return 0;
        if (flush) call(c, 0, FlushCache, 0);
        if (issue() == 0) state.set(c, 1);
        return 0;
    case 1:
        // Nothing pending while this request waits: another operation's
        // poll took its result (the screens poll the card between their
        // operations), which would never come again, so the request is
        // issued anew.
        if (s.stat == -1) state.set(c, 0);
        if (s.stat != 1) return 0;
        state.set(c, 0);
        if (s.number != number) return 0;
        return map(s.result);
    default:
        return 0;
    }
}

// The descriptor a failed or restarted transfer had open is closed, so that
// none is left behind; the close's result is taken by the next poll.
void drop_descriptor(EeCtx* c) { call(c, 0, hle_sceMcClose, MC_Fd.get(c)); }

struct Transfer {
    Global<s32> state;
    Global<u32> chunk;
    u32 mode;
    s32 cmd;        // the library's number of the data request
    GuestFn request;
    s32 (*open_fail)(s32);
    s32 (*data_fail)(s32);
    bool restart_from_open;  // another function seen mid-transfer: reopen
};

s32 transfer(EeCtx* c, const Transfer& t, u32 path, u32 buf, u32 size) {
    Sync s = sync(c);
    switch (t.state.get(c)) {
    case 0:
        if (s.stat != -1) return 0;
        call(c, 0, FlushCache, 0);
        if (call<s32>(c, 0, hle_sceMcOpen, port(c), slot(c), path, t.mode) == 0) t.state.set(c, 1);
        return 0;
    case 1:
        if (s.stat != 1) return 0;
        if (s.number != MC_CMD_OPEN) {
            t.state.set(c, 0);
            return 0;
        }
        if (s.result >= 0) {
            MC_Fd.set(c, s.result);
            MC_DoneSize.set(c, 0);
            t.state.set(c, 2);
            return 0;
        }
        t.state.set(c, 0);
        return t.open_fail(s.result);
    case 2: {
        if (s.stat != -1) return 0;
        u32 done = MC_DoneSize.get(c);
        u32 chunk = size - done >= CHUNK ? CHUNK : size % CHUNK;
        t.chunk.set(c, chunk);
        call(c, 0, FlushCache, 0);
        if (call<s32>(c, 0, t.request, MC_Fd.get(c), buf + done, chunk) == 0) t.state.set(c, 3);
        return 0;
    }
    case 3:
        if (s.stat != 1) return 0;
        if (s.number != t.cmd) {
            if (t.restart_from_open) {
                drop_descriptor(c);
                t.state.set(c, 0);
            } else {
                t.state.set(c, 2);
            }
            return 0;
        }
        if (s.result >= 0) {
            u32 chunk = t.chunk.get(c);
            MC_SLSize.set(c, MC_SLSize.get(c) + chunk);
            MC_DoneSize.set(c, MC_DoneSize.get(c) + chunk);
            t.state.set(c, MC_DoneSize.get(c) < size ? 2 : 4);
            return 0;
        }
        t.state.set(c, 0);
        drop_descriptor(c);
        return t.data_fail(s.result);
    case 4:
        if (s.stat != -1) return 0;
        if (call<s32>(c, 0, hle_sceMcClose, MC_Fd.get(c)) == 0) t.state.set(c, 5);
        return 0;
    case 5:
        if (s.stat != 1) return 0;
        if (s.number != MC_CMD_CLOSE) {
            t.state.set(c, 4);
            return 0;
        }
        t.state.set(c, 0);
        return s.result == 0 ? 1 : s.result == -2 ? -1 : s.result == -4 ? -3 : -2;
    default:
        return 0;
    }
}

s32 write_open_fail(s32 r) { return r == -2 ? -1 : (r == -3 || r == -4 || r == -5 || r == -7) ? -3 : -2; }
s32 write_fail(s32 r) { return r == -2 ? -1 : (r == -3 || r == -4 || r == -5 || r == -8) ? -3 : -2; }
s32 read_open_fail(s32 r) { return r == -2 ? -1 : (r == -4 || r == -5) ? -4 : (r == -3 || r == -7) ? -3 : -2; }
s32 read_fail(s32 r) { return r == -2 ? -1 : r == -3 ? -4 : (r == -4 || r == -5) ? -3 : -2; }

}  // namespace

void MC_Init(EeCtx* c) {
    call(c, 0, hle_sceMcInit);
    MC_SLSize.set(c, 0);
}

void MC_SetPort(EeCtx* c) { MC_Port.set(c, arg<s32>(c, 0)); }
void MC_SetSlot(EeCtx* c) { MC_Slot.set(c, arg<s32>(c, 0)); }
void MC_GetPort(EeCtx* c) { ret(c, MC_Port.get(c)); }
void MC_GetSlot(EeCtx* c) { ret(c, MC_Slot.get(c)); }
void MC_InitSLSize(EeCtx* c) { MC_SLSize.set(c, 0); }
void MC_GetSLSize(EeCtx* c) { ret(c, MC_SLSize.get(c)); }

void MC_GetInfo(EeCtx* c) {
    u32 type = arg(c, 0), free = arg(c, 1), format = arg(c, 2);
    ret(c, single(
               c, MC_GetInfoState, MC_CMD_GETINFO, false,
               [&] { return call<s32>(c, 0, hle_sceMcGetInfo, port(c), slot(c), type, free, format); },
               [](s32 r) { return (r == -1 || r == -2) ? 0 : 1; }));
}

void MC_CheckConnect(EeCtx* c) {
    ret(c, single(
               c, MC_CheckConnectState, MC_CMD_GETINFO, false,
               [&] { return call<s32>(c, 0, hle_sceMcGetInfo, port(c), slot(c), 0, 0, 0); },
               [](s32 r) { return r == 0 ? 1 : (r == -1 || r == -2) ? -1 : -2; }));
}

void MC_GetDir(EeCtx* c) {
    u32 path = arg(c, 0), max = arg(c, 1), table = arg(c, 2);
    ret(c, single(
               c, MC_GetDirState, MC_CMD_GETDIR, true,
               [&] { return call<s32>(c, 0, hle_sceMcGetDir, port(c), slot(c), path, 0, max, table); },
               [](s32 r) { return r > 0 ? r : (r == 0 || r == -4) ? -3 : r == -6 ? -4 : r == -2 ? -1 : -2; }));
}

void MC_Format(EeCtx* c) {
    ret(c, single(
               c, MC_FormatState, MC_CMD_FORMAT, false,
               [&] { return call<s32>(c, 0, hle_sceMcFormat, port(c), slot(c)); },
               [](s32 r) { return r == 0 ? 1 : -1; }));
}

void MC_MkDir(EeCtx* c) {
    u32 path = arg(c, 0);
    ret(c, single(
               c, MC_MkDirState, MC_CMD_MKDIR, true,
               [&] { return call<s32>(c, 0, hle_sceMcMkdir, port(c), slot(c), path); },
               [](s32 r) { return (r == 0 || r == -4) ? 1 : r == -2 ? -1 : r == -3 ? -3 : -2; }));
}

void MC_Delete(EeCtx* c) {
    u32 path = arg(c, 0);
    ret(c, single(
               c, MC_DeleteState, MC_CMD_DELETE, true,
               [&] { return call<s32>(c, 0, hle_sceMcDelete, port(c), slot(c), path); },
               [](s32 r) { return r == 0 ? 1 : r == -2 ? -1 : (r == -4 || r == -6) ? -3 : -2; }));
}

void MC_SetFileInfo(EeCtx* c) {
    u32 path = arg(c, 0), info = arg(c, 1), flags = arg(c, 2);
    ret(c, single(
               c, MC_SetFileInfoState, MC_CMD_SETFILEINFO, true,
               [&] { return call<s32>(c, 0, hle_sceMcSetFileInfo, port(c), slot(c), path, info, flags); },
               [](s32 r) { return r == 0 ? 1 : -1; }));
}

// MC_Write(path, buffer, size): states 0 open, 1 opened, 2 write a chunk,
// 3 chunk written, 4 close, 5 closed (the game's table at 0x3B3820 names
// them in this order).
void MC_Write(EeCtx* c) {
    static const Transfer t{MC_WriteState, MC_WriteChunk, MODE_WRITE, MC_CMD_WRITE, hle_sceMcWrite,
                            write_open_fail, write_fail, false};
    ret(c, transfer(c, t, arg(c, 0), arg(c, 1), arg(c, 2)));
}

// MC_Read(path, buffer, size): the same states (table at 0x3B3840); another
// function seen while a chunk is in flight starts the transfer over.
void MC_Read(EeCtx* c) {
    static const Transfer t{MC_ReadState, MC_ReadChunk, MODE_READ, MC_CMD_READ, hle_sceMcRead,
                            read_open_fail, read_fail, true};
    ret(c, transfer(c, t, arg(c, 0), arg(c, 1), arg(c, 2)));
}
