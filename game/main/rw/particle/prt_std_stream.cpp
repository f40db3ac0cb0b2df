// The standard emitter's block in a particle atomic's stream: one section
// per standard property the emitter's class has, in the order 1, 2, 3, 8,
// 5, 4, 6, with an embedded texture chunk and matrix chunk.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtstd_cb.h"

using E = RpPrtStdEmitter;
using P = PrtStdEmitterStandardProp;
using M = PrtStdEmitterMatrixProp;

namespace {

// Saves, loads and measures a standard emitter's properties in a stream. The write, read and size
// callbacks all walk ORDER and skip a property whose offset is negative; the loops put no id in
// front of a section, so the data loads correctly only into an emitter whose class has the same
// properties. Fields pass straight between the stream and the emitter's guest memory, and values
// that need converting go through one word in a guest stack frame. A change to what the writer
// puts out has to be made in the reader and the size callback as well.
constexpr s32 ORDER[7] = {1, 2, 3, 8, 5, 4, 6};
constexpr u32 rwID_TEXTURE_CHUNK = 0x06, rwID_MATRIX_CHUNK = 0x0D;
// The texture stream functions, reached by their guest addresses.

s32 prop_offset(EeCtx* c, u32 e, s32 id) {
    return prt_prop_offset(c, RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, e)), id);
}

void put_int(EeCtx* c, u32 from, u32 s, u32 a, u32 n) { call(c, from, RwStreamWriteInt32, s, a, n); }
void put_real(EeCtx* c, u32 from, u32 s, u32 a, u32 n) { call(c, from, RwStreamWriteReal, s, a, n); }
void get_int(EeCtx* c, u32 from, u32 s, u32 a, u32 n) { call(c, from, RwStreamReadInt32, s, a, n); }
void get_real(EeCtx* c, u32 from, u32 s, u32 a, u32 n) { call(c, from, RwStreamReadReal, s, a, n); }

// Items 1 to 16 of the standard section: (offset, bytes, integer?).
struct Item { u32 off, bytes; bool integer; };
// Bytes 8 to 15 and 60 to 67 of the block are covered by no item. The sixteen items add up to 112
// bytes.
constexpr Item STANDARD_ITEMS[16] = {
    {0, 4, true},    {4, 4, true},    {16, 12, false}, {28, 12, false}, {40, 12, false}, {52, 4, false},
    {56, 4, false},  {68, 4, true},   {72, 4, true},   {76, 4, false},  {80, 4, false},  {84, 4, false},
    {88, 4, false},  {92, 12, false}, {104, 12, false}, {116, 12, false}};
// The plain sections: id and their reals in runs of `run` bytes.
struct Plain { s32 id; u32 bytes, run; };
// Each run is one stream call: id 3 moves its 64 bytes as eight calls of 8, id 4 its 16 bytes as
// four calls of 4.
constexpr Plain PLAIN[4] = {{2, 64, 16}, {3, 64, 8}, {5, 32, 8}, {4, 16, 4}};
const Plain* plain_of(s32 id) {
    for (const Plain& p : PLAIN)
        if (p.id == id) return &p;
    // Callers use the result unchecked, so an id added to ORDER needs a row in PLAIN or a branch
    // of its own in all three callbacks.
    return nullptr;
}

}  // namespace

GAME_FUNC(RpPrtStdEmitterStdStreamWriteCB, 0x15CC90, 1092) {
    enter(c, 0x15CC90);
    u32 e = arg(c, 1), s = arg(c, 2);
    GuestFrame f(c, 16);
    u32 word = f.addr();
    for (s32 id : ORDER) {
        s32 off = prop_offset(c, e, id);
        if (off < 0) continue;
        u32 p = e + (u32)off;
        if (id == rpPRTSTDPROPERTYCODEEMITTERSTANDARD) {
            for (const Item& it : STANDARD_ITEMS)
                (it.integer ? put_int : put_real)(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, p + it.off, it.bytes);
            // The first channel goes into the top byte: 255, 128, 0, 255 becomes 0xFF8000FF. The
            // stream routine takes a guest address, so the value is put into the frame word first.
            u32 packed = (u32)P::defaultColour.get(c, p, 0) << 24 | (u32)P::defaultColour.get(c, p, 1) << 16 |
                         (u32)P::defaultColour.get(c, p, 2) << 8 | (u32)P::defaultColour.get(c, p, 3);
            st<u32>(c, word, packed);
            put_int(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, word, 4);
            for (u32 k = 0; k < 4; k++)
                put_real(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, P::defaultTexCoords.at(p, 2 * k), 8);
            u32 tex = P::texture.get(c, p);
            // The flag tells the reader whether a texture chunk follows, as the rest of the
            // section has to be found in either case.
            st<u32>(c, word, tex != 0 ? 1u : 0u);
            put_int(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, word, 4);
            if (tex != 0) call(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, addr_of::RwTextureStreamWrite, tex, s);
            // rotationRate stays last in the section, because the reader leaves it out for stream
            // versions below 3.
            put_real(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, P::rotationRate.at(p), 4);
        } else if (id == rpPRTSTDPROPERTYCODEEMITTERPRTMATRIX) {
            call(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, RwMatrixStreamWrite, p + M::updateMatrix, s);
            for (u32 k = 0; k < 4; k++)
                put_real(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, M::atDirection.at(p) + 12 * k, 12);
            put_int(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, M::applyUpdateMatrix.at(p), 4);
        } else if (id == rpPRTSTDPROPERTYCODEEMITTERPTANK) {
            call(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, addr_of::_rpPrtStdPTankStreamWrite, s, p);
        } else {
            const Plain* pl = plain_of(id);
            for (u32 k = 0; k < pl->bytes; k += pl->run)
                put_real(c, addr_of::RpPrtStdEmitterStdStreamWriteCB, s, p + k, pl->run);
        }
    }
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterStdStreamReadCB, 0x15C830, 1120) {
    enter(c, 0x15C830);
    u32 e = arg(c, 1), s = arg(c, 2);
    GuestFrame f(c, 16);
    u32 word = f.addr();
    for (s32 id : ORDER) {
        s32 off = prop_offset(c, e, id);
        if (off < 0) continue;
        u32 p = e + (u32)off;
        if (id == rpPRTSTDPROPERTYCODEEMITTERSTANDARD) {
            for (const Item& it : STANDARD_ITEMS)
                (it.integer ? get_int : get_real)(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, p + it.off, it.bytes);
            // Cleared first, so that a read which stores nothing yields 0 instead of leftover
            // stack contents.
            st<u32>(c, word, 0);
            get_int(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, word, 4);
            u32 packed = ld<u32>(c, word);
            for (u32 k = 0; k < 4; k++) P::defaultColour.set(c, p, k, (u8)(packed >> (24 - 8 * k)));
            for (u32 k = 0; k < 4; k++)
                get_real(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, P::defaultTexCoords.at(p, 2 * k), 8);
            st<u32>(c, word, 0);
            get_int(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, word, 4);
            // RwStreamFindChunk moves past the chunk header, after which RwTextureStreamRead can
            // take the body. With a flag of 0 or no chunk found, the texture field keeps its
            // earlier value, which is 0 after the create callback.
            if (ld<s32>(c, word) > 0 && call<s32>(c, addr_of::RpPrtStdEmitterStdStreamReadCB, RwStreamFindChunk, s,
                                                  rwID_TEXTURE_CHUNK, 0u, 0u) != 0)
                P::texture.set(c, p,
                               call<u32>(c, addr_of::RpPrtStdEmitterStdStreamReadCB, addr_of::RwTextureStreamRead, s));
            // Streams older than version 3 end the section before this value, so the field keeps
            // what it held. The global version must be set before this callback runs.
            if (RpPrtStdGlobals::streamVersion.get(c) >= 3)
                get_real(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, P::rotationRate.at(p), 4);
        } else if (id == rpPRTSTDPROPERTYCODEEMITTERPRTMATRIX) {
            call(c, addr_of::RpPrtStdEmitterStdStreamReadCB, RwStreamFindChunk, s, rwID_MATRIX_CHUNK, 0u, 0u);
            call(c, addr_of::RpPrtStdEmitterStdStreamReadCB, RwMatrixStreamRead, s, p + M::updateMatrix);
            for (u32 k = 0; k < 4; k++)
                get_real(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, M::atDirection.at(p) + 12 * k, 12);
            get_int(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, M::applyUpdateMatrix.at(p), 4);
        } else if (id == rpPRTSTDPROPERTYCODEEMITTERPTANK) {
            call(c, addr_of::RpPrtStdEmitterStdStreamReadCB, addr_of::_rpPrtStdPTankStreamRead, s, p);
        } else {
            const Plain* pl = plain_of(id);
            for (u32 k = 0; k < pl->bytes; k += pl->run)
                get_real(c, addr_of::RpPrtStdEmitterStdStreamReadCB, s, p + k, pl->run);
        }
    }
    ret(c, e);
}

GAME_FUNC(RpPrtStdEmitterStdStreamGetSizeCB, 0x15D408, 292) {
    enter(c, 0x15D408);
    u32 e = arg(c, 1), out = arg(c, 2);
    s32 size = 0;
    for (s32 id : ORDER) {
        s32 off = prop_offset(c, e, id);
        if (off < 0) continue;
        u32 p = e + (u32)off;
        if (id == rpPRTSTDPROPERTYCODEEMITTERSTANDARD) {
            // 112 bytes of items, 4 of packed colour, 32 of texture coordinates, 4 of texture flag
            // and 4 of rotationRate make 156.
            size = add32(size, 156);
            // A texture adds 12 bytes of chunk header to the size of its body.
            if (u32 tex = P::texture.get(c, p))
                size = add32(size, add32(12, call<s32>(c, addr_of::RpPrtStdEmitterStdStreamGetSizeCB,
                                                       addr_of::RwTextureStreamGetSize, tex)));
        } else if (id == rpPRTSTDPROPERTYCODEEMITTERPRTMATRIX) {
            // The 64 covers the matrix chunk's 12-byte header, the four 12-byte vectors and the
            // 4-byte integer after them.
            size = add32(size,
                         add32(call<s32>(c, addr_of::RpPrtStdEmitterStdStreamGetSizeCB, RwMatrixStreamGetSize, p), 64));
        } else if (id == rpPRTSTDPROPERTYCODEEMITTERPTANK) {
            size = add32(size, call<s32>(c, addr_of::RpPrtStdEmitterStdStreamGetSizeCB,
                                         addr_of::_rpPrtStdPTankStreamGetSize, p));
        } else {
            size = add32(size, (s32)plain_of(id)->bytes);
        }
    }
    st<s32>(c, out, size);
    ret(c, e);
}
