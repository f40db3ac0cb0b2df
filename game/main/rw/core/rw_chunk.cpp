// The chunk format: 12-byte headers {type, size, library stamp}, the two
// forms of the stamp, the search for a chunk of one type, the container
// test and the arrays of reals and integers that chunk bodies carry.
#include "game/main/rw/core/rwcore.h"

namespace {

struct Header {
    u32 type, size, version, build;
};

// Reads and decodes one header; false (with error 0x8000001A raised) when
// fewer than 12 bytes came.
bool read_header(EeCtx* c, u32 from, u32 stream, Header& h) {
    GuestFrame f(c, 12);
    u32 buf = f.addr();
    if (call<u32>(c, from, RwStreamRead, stream, buf, 12u) != 12) {
        rw_raise(c, from, 0x8000001Au);
        return false;
    }
    const GuestRec b(c, buf, 12);
    h.type = b.load<u32>(0);
    h.size = b.load<u32>(4);
    u32 stamp = b.load<u32>(8);
    if (stamp & 0xFFFF0000u) {
        h.version = ((((stamp >> 22) & 0x3FF) << 8) + 0x30000) | ((stamp >> 16) & 0x3F);
        h.build = stamp & 0xFFFF;
    } else {
        h.version = stamp << 8;
        h.build = 0;
    }
    return true;
}

bool version_ok(u32 v) { return v >= RW_VERSION_MIN && v <= RW_VERSION_MAX; }

// One read of the caller's bytes; nothing read is a failure.
void read_array(EeCtx* c, u32 from) {
    u32 s = arg(c, 0), dst = arg(c, 1), count = arg(c, 2);
    if (call<u32>(c, from, RwStreamRead, s, dst, count) == 0) {
        rw_raise(c, from, 0x8000001Au);
        return ret(c, 0u);
    }
    ret(c, s);
}

}  // namespace

GAME_FUNC(_rwStreamWriteVersionedChunkHeader, 0x1AECB8, SIZE_UNKNOWN) {
    enter(c, 0x1AECB8);
    u32 s = arg(c, 0), type = arg(c, 1), size = arg(c, 2), version = arg(c, 3), build = arg(c, 4);
    GuestFrame f(c, 12);
    u32 buf = f.addr();
    st<u32>(c, buf, type);
    st<u32>(c, buf + 4, size);
    st<u32>(c, buf + 8, rw_stamp(version, build));
    ret(c, call<u32>(c, addr_of::_rwStreamWriteVersionedChunkHeader, RwStreamWrite, s, buf, 12u));
}

GAME_FUNC(_rwStreamReadChunkHeader, 0x1AEEE8, SIZE_UNKNOWN) {
    enter(c, 0x1AEEE8);
    u32 s = arg(c, 0), ptype = arg(c, 1), plen = arg(c, 2), pver = arg(c, 3), pbuild = arg(c, 4);
    Header h;
    if (!read_header(c, addr_of::_rwStreamReadChunkHeader, s, h)) return ret(c, 0);
    if (ptype) st<u32>(c, ptype, h.type);
    if (plen) st<u32>(c, plen, h.size);
    if (pver) st<u32>(c, pver, h.version);
    if (pbuild) st<u32>(c, pbuild, h.build);
    ret(c, 1);
}

void RwStreamReadChunkHeaderInfo(EeCtx* c) {
    u32 s = arg(c, 0), info = arg(c, 1);
    Header h;
    if (!read_header(c, 0, s, h)) return ret(c, 0u);
    RwChunkHeaderInfo::type.set(c, info, h.type);
    RwChunkHeaderInfo::length.set(c, info, h.size);
    RwChunkHeaderInfo::version.set(c, info, h.version);
    RwChunkHeaderInfo::build.set(c, info, h.build);
    RwChunkHeaderInfo::isComplex.set(c, info, call<u32>(c, 0, _rwStreamChunkTypeIsComplex, info));
    ret(c, s);
}

GAME_FUNC(RwStreamFindChunk, 0x1AE930, SIZE_UNKNOWN) {
    enter(c, 0x1AE930);
    u32 s = arg(c, 0), type = arg(c, 1), plen = arg(c, 2), pver = arg(c, 3);
    for (;;) {
        Header h;
        if (!read_header(c, addr_of::RwStreamFindChunk, s, h)) return ret(c, 0);
        if (h.type == type) {
            if (!version_ok(h.version)) {
                rw_raise(c, addr_of::RwStreamFindChunk, 0x80000004u);
                return ret(c, 0);
            }
            if (plen) st<u32>(c, plen, h.size);
            if (pver) st<u32>(c, pver, h.version);
            return ret(c, 1);
        }
        // A size with the top bit set is no chunk: a memory skip would wrap
        // back onto this header and the walk would never end.
        if (h.size & 0x80000000u) return ret(c, 0);
        if (call<u32>(c, addr_of::RwStreamFindChunk, RwStreamSkip, s, h.size) == 0) return ret(c, 0);
        preempt(c);
    }
}

// The table's words are the three exits of the game's own test.
void _rwStreamChunkTypeIsComplex(EeCtx* c) {
    u32 info = arg(c, 0);
    u32 t = RwChunkHeaderInfo::type.get(c, info) - 1;
    if (t >= 26) return ret(c, 0);
    switch (u32 to = jump_word(c, rwChunkTypeComplexTable, t)) {
    case RW_CHUNK_COMPLEX_EXIT: return ret(c, 1);
    case RW_CHUNK_PLAIN_EXIT_A:
    case RW_CHUNK_PLAIN_EXIT_B: return ret(c, 0);
    default: return jump(c, to);
    }
}

// Reals go out through a 256-byte staging buffer, piece by piece.
GAME_FUNC(RwStreamWriteReal, 0x1AED10, SIZE_UNKNOWN) {
    enter(c, 0x1AED10);
    u32 s = arg(c, 0), src = arg(c, 1), count = arg(c, 2);
    if (count == 0) return ret(c, s);
    GuestFrame f(c, 256);
    u32 buf = f.addr();
    while (count) {
        u32 n = count < 256 ? count : 256;
        call(c, addr_of::RwStreamWriteReal, libc::memcpy, buf, src, n);
        if (call<u32>(c, addr_of::RwStreamWriteReal, RwStreamWrite, s, buf, n) == 0) return ret(c, 0u);
        src += n;
        count -= n;
        preempt(c);
    }
    ret(c, s);
}

// The stream is returned even after a failed write; the error raised by
// the write tells.
GAME_FUNC(RwStreamWriteInt32, 0x1AEDA8, SIZE_UNKNOWN) {
    enter(c, 0x1AEDA8);
    u32 s = arg(c, 0), src = arg(c, 1), count = arg(c, 2);
    call(c, addr_of::RwStreamWriteInt32, RwStreamWrite, s, src, count);
    ret(c, s);
}

GAME_FUNC(RwStreamWriteInt16, 0x1AEDD0, SIZE_UNKNOWN) {
    enter(c, 0x1AEDD0);
    u32 s = arg(c, 0), src = arg(c, 1), count = arg(c, 2);
    call(c, addr_of::RwStreamWriteInt16, RwStreamWrite, s, src, count);
    ret(c, s);
}

GAME_FUNC(RwStreamReadReal, 0x1AEDF8, SIZE_UNKNOWN) {
    enter(c, 0x1AEDF8);
    read_array(c, addr_of::RwStreamReadReal);
}
GAME_FUNC(RwStreamReadInt32, 0x1AEE48, SIZE_UNKNOWN) {
    enter(c, 0x1AEE48);
    read_array(c, addr_of::RwStreamReadInt32);
}
GAME_FUNC(RwStreamReadInt16, 0x1AEE98, SIZE_UNKNOWN) {
    enter(c, 0x1AEE98);
    read_array(c, addr_of::RwStreamReadInt16);
}
