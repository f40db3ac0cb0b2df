// The emitter's particle-tank block: the link to the tank atomic that draws
// the emitter's particles, its cursor arrays into the tank's attribute
// arrays, its stream form, and the creation of the tank from the emitter's
// properties.
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtstd.h"

using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;

// The tank's own data sits inside its atomic, at an offset held in a global, so the address is
// worked out from that global each time.
static u32 tank_data(EeCtx* c, u32 tank) { return tank + ptankAtomicExtOffset.get(c); }

// ---- The block ----

GAME_FUNC(_rpPrtStdPTankCtor, 0x1595D0, SIZE_UNKNOWN) {
    enter(c, 0x1595D0);
    u32 b = arg(c, 0);
    T::attribFlags.set(c, b, 0);
    T::createFlags.set(c, b, 0);
    T::tankCapacity.set(c, b, 0);
    T::writeMask.set(c, b, 0xFFFFFFFFu);
    T::emitMask.set(c, b, 0xFFFFFFFFu);
    T::tankAtomic.set(c, b, 0);
    T::readCursors.set(c, b, 0);
    T::writeCursors.set(c, b, 0);
    T::srcBlendMode.set(c, b, 2);
    T::destBlendMode.set(c, b, 2);
    T::vertexAlphaOn.set(c, b, 1);
    ret(c, b);
}

GAME_FUNC(_rpPrtStdPTankDtor, 0x159618, SIZE_UNKNOWN) {
    enter(c, 0x159618);
    u32 b = arg(c, 0);
    if (u32 a = T::tankAtomic.get(c, b)) {
        // The frame has to be read before the atomic is detached, since afterwards the atomic no
        // longer names it. Detaching first also means the frame is not destroyed while the atomic
        // is still attached.
        u32 frame = RpAtomic::frame.get(c, a);
        call(c, addr_of::_rpPrtStdPTankDtor, addr_of::RpAtomicSetFrame, a, 0u);
        if (frame) call(c, addr_of::_rpPrtStdPTankDtor, addr_of::RwFrameDestroy, frame);
        call(c, addr_of::_rpPrtStdPTankDtor, addr_of::RpAtomicDestroy, a);
    }
    T::tankAtomic.set(c, b, 0);
    // The three cursor arrays share one allocation that starts at `readCursors`, so this single
    // free releases them all. With the pointers cleared, a second run finds nothing to release,
    // and a new tank can be linked.
    if (u32 cur = T::readCursors.get(c, b)) prt_free(c, addr_of::_rpPrtStdPTankDtor, cur);
    T::readCursors.set(c, b, 0);
    T::writeCursors.set(c, b, 0);
    T::tankCapacity.set(c, b, 0);
    ret(c, b);
}

// Copies settings only. The tank and its cursor arrays stay with the source, because each block's
// destructor destroys the tank it names; a clone gets a tank of its own through
// `RpPrtStdEmitterCreatePTank`.
GAME_FUNC(_rpPrtStdPTankClone, 0x1596A0, SIZE_UNKNOWN) {
    enter(c, 0x1596A0);
    u32 d = arg(c, 0), s = arg(c, 1);
    T::attribFlags.set(c, d, T::attribFlags.get(c, s));
    T::createFlags.set(c, d, T::createFlags.get(c, s));
    T::tankCapacity.set(c, d, T::tankCapacity.get(c, s));
    T::writeMask.set(c, d, T::writeMask.get(c, s));
    T::emitMask.set(c, d, T::emitMask.get(c, s));
    T::srcBlendMode.set(c, d, T::srcBlendMode.get(c, s));
    T::destBlendMode.set(c, d, T::destBlendMode.get(c, s));
    T::vertexAlphaOn.set(c, d, T::vertexAlphaOn.get(c, s));
    ret(c, d);
}

// Reads five 4-byte words in the order the writer stores them. The masks go through the plain read
// and the other three through the 32-bit integer read, matching the calls used for writing.
GAME_FUNC(_rpPrtStdPTankStreamRead, 0x159878, SIZE_UNKNOWN) {
    enter(c, 0x159878);
    u32 s = arg(c, 0), b = arg(c, 1);
    call(c, addr_of::_rpPrtStdPTankStreamRead, RwStreamRead, s, T::writeMask.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamRead, RwStreamRead, s, T::emitMask.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamRead, RwStreamReadInt32, s, T::srcBlendMode.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamRead, RwStreamReadInt32, s, T::destBlendMode.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamRead, RwStreamReadInt32, s, T::vertexAlphaOn.at(b), 4u);
    ret(c, b);
}

GAME_FUNC(_rpPrtStdPTankStreamWrite, 0x1598F8, SIZE_UNKNOWN) {
    enter(c, 0x1598F8);
    u32 s = arg(c, 0), b = arg(c, 1);
    call(c, addr_of::_rpPrtStdPTankStreamWrite, RwStreamWrite, s, T::writeMask.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamWrite, RwStreamWrite, s, T::emitMask.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamWrite, RwStreamWriteInt32, s, T::srcBlendMode.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamWrite, RwStreamWriteInt32, s, T::destBlendMode.at(b), 4u);
    call(c, addr_of::_rpPrtStdPTankStreamWrite, RwStreamWriteInt32, s, T::vertexAlphaOn.at(b), 4u);
    ret(c, b);
}

GAME_FUNC(_rpPrtStdPTankStreamGetSize, 0x159978, SIZE_UNKNOWN) {
    enter(c, 0x159978);
    // Five fields of 4 bytes each; this must change together with the read and write functions.
    ret(c, 20);
}

// ---- The tank link ----

// Frees the cursor arrays and, with a tank, allocates new ones for its
// attribute count: false when that allocation fails.
static bool make_cursors(EeCtx* c, u32 from, u32 b) {
    // Everything old is released and cleared first, so a block without a tank, or one whose
    // allocation fails, is left with null arrays instead of freed ones.
    if (u32 cur = T::readCursors.get(c, b)) prt_free(c, from, cur);
    T::readCursors.set(c, b, 0);
    T::writeCursors.set(c, b, 0);
    T::cursorStrides.set(c, b, 0);
    u32 tank = T::tankAtomic.get(c, b);
    if (tank == 0) return true;
    u32 fmt = call<u32>(c, from, addr_of::RpPTankAtomicGetDataFormat, tank);
    s32 n = RpPTankFormatDescriptor::numClusters.get(c, fmt);
    // The format's count is the tank's own: at most the nine attribute bits.
    u32 un = n < 0 ? 0u : (u32)n;
    // Three arrays of 4-byte words in one block. With 3 attributes that is 36 bytes: read cursors
    // at 0, write cursors at 12, strides at 24. Their contents are not set until
    // `_rpPrtStdPTankGetDataPtr` fills them.
    u32 a = prt_alloc(c, from, 12 * un, PRT_HINT_RECORD);
    if (a == 0) return false;
    T::readCursors.set(c, b, a);
    T::writeCursors.set(c, b, a + 4 * un);
    T::cursorStrides.set(c, b, a + 8 * un);
    return true;
}

GAME_FUNC(_rpPrtStdPTankCreateDataPtr, 0x1597C8, SIZE_UNKNOWN) {
    enter(c, 0x1597C8);
    u32 b = arg(c, 0);
    ret(c, make_cursors(c, addr_of::_rpPrtStdPTankCreateDataPtr, b) ? b : 0);
}

// Refills the cursor arrays from the linked tank. The block needs a tank and arrays already made
// by `make_cursors`.
GAME_FUNC(_rpPrtStdPTankGetDataPtr, 0x1596E8, SIZE_UNKNOWN) {
    enter(c, 0x1596E8);
    u32 b = arg(c, 0), tank = T::tankAtomic.get(c, b);
    u32 fmt = call<u32>(c, addr_of::_rpPrtStdPTankGetDataPtr, addr_of::RpPTankAtomicGetDataFormat, tank);
    T::attribFlags.set(c, b, 0);
    s32 n = RpPTankFormatDescriptor::numClusters.get(c, fmt), k = 0;
    GuestFrame f(c, 8);
    u32 lock = f.addr(0);
    // Tries the attribute bits from lowest to highest and gives a slot only to those that lock. A
    // tank with bits 0x1, 0x2 and 0x80 fills slots 0, 1 and 2, so a slot number is a rank among
    // the set bits, not a bit position. The loop ends when all slots are filled or the bit is
    // shifted out.
    for (u32 bit = 1; k < n && bit != 0; bit <<= 1) {
        if (call<s32>(c, addr_of::_rpPrtStdPTankGetDataPtr, addr_of::RpPTankAtomicLock, tank, lock, bit, 0x40000000u)) {
            u32 prev =
                call<u32>(c, addr_of::_rpPrtStdPTankGetDataPtr, addr_of::RpPTankAtomicSkyGetPreviousBuffer, tank, bit);
            // The lock record holds the data address in its first word and the stride in its
            // second. Reading goes through the tank's previous buffer, writing through the one
            // just locked.
            st<u32>(c, T::cursorStrides.get(c, b) + 4u * (u32)k, ld<u32>(c, lock + 4));
            st<u32>(c, T::readCursors.get(c, b) + 4u * (u32)k, prev);
            st<u32>(c, T::writeCursors.get(c, b) + 4u * (u32)k, ld<u32>(c, lock));
            T::attribFlags.set(c, b, T::attribFlags.get(c, b) | bit);
            k++;
        }
        preempt(c);
    }
    ret(c, b);
}

// Ties a tank to the emitter's block, which must not have one yet. The emitter's class must
// include the tank property, as its offset is used directly.
static u32 link_ptank(EeCtx* c, u32 from, u32 e, u32 tank) {
    u32 b = e + (u32)prt_emitter_prop_offset(c, e, rpPRTSTDPROPERTYCODEEMITTERPTANK);
    if (T::tankAtomic.get(c, b) != 0) return 0;
    u32 fmt = call<u32>(c, from, addr_of::RpPTankAtomicGetDataFormat, tank);
    u32 d = tank_data(c, tank);
    // Must be set before `make_cursors`, which finds the tank through this field. If that step
    // fails the result is 0, but the block keeps the tank and its destructor will destroy it.
    T::tankAtomic.set(c, b, tank);
    T::tankCapacity.set(c, b, RpPTankData::maxParticles.get(c, d));
    T::createFlags.set(c, b, 0);
    T::attribFlags.set(c, b, RpPTankFormatDescriptor::dataFlags.get(c, fmt));
    T::writtenCount.set(c, b, 0);
    RpPTankData::instanceFlags.set(c, d, RpPTankData::instanceFlags.get(c, d) | 0x800000);
    RpPTankData::activeParticles.set(c, d, 0);
    return make_cursors(c, from, b) ? e : 0;
}

GAME_FUNC(RpPrtStdEmitterLinkPTank, 0x159490, SIZE_UNKNOWN) {
    enter(c, 0x159490);
    ret(c, link_ptank(c, addr_of::RpPrtStdEmitterLinkPTank, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(RpPrtStdEmitterCreatePTank, 0x159038, SIZE_UNKNOWN) {
    enter(c, 0x159038);
    u32 e = arg(c, 0);
    u32 b = e + (u32)prt_emitter_prop_offset(c, e, rpPRTSTDPROPERTYCODEEMITTERPTANK);
    if (T::tankAtomic.get(c, b) != 0) {
        // With a tank already linked, nothing is rebuilt except the cursor arrays, and those only
        // if they existed.
        if (T::readCursors.get(c, b) != 0) make_cursors(c, addr_of::RpPrtStdEmitterCreatePTank, b);
        return ret(c, e);
    }
    u32 std = e + (u32)prt_emitter_prop_offset(c, e, rpPRTSTDPROPERTYCODEEMITTERSTANDARD);
    auto has = [&](s32 id) { return prt_emitter_prop_offset(c, e, id) >= 0; };
    u32 texture = S::texture.get(c, std);
    // Chooses the attributes stored per particle. A matrix replaces the position, and the size and
    // rotation choices below apply only without a matrix. No matrix, but colour and size
    // properties, a texture without a coordinate property and a rotation within the limits give
    // 0x1 | 0x2 | 0x80000 | 0x4 = 0x80007, before 0x10000000 is added.
    u32 flags = has(rpPRTSTDPROPERTYCODEEMITTERPRTMATRIX) ? 0x8u : 0x1u;
    if (has(rpPRTSTDPROPERTYCODEEMITTERPRTCOLOR)) flags |= 0x2;
    if (texture) flags |= has(rpPRTSTDPROPERTYCODEEMITTERPRTTEXCOORDS) ? 0x80u : 0x80000u;
    if ((flags & 0x1) && has(rpPRTSTDPROPERTYCODEEMITTERPRTSIZE)) flags |= 0x4;
    // The bit is cleared first because the mask may still carry it from the constructor, a clone
    // or a stream; it returns only if the rotation below needs it.
    T::writeMask.set(c, b, T::writeMask.get(c, b) & ~0x20000u);
    if (flags & 0x1) {
        if (has(rpPRTSTDPROPERTYCODEEMITTERPRT2DROTATE)) {
            flags |= 0x20;
        } else {
            float r = S::rotation.get(c, std);
            // A shared rotation inside the two limits counts as none, so the attribute is left out
            // of the tank.
            if (r > prtRotationUpper.get(c) || r < prtRotationLower.get(c)) {
                flags |= 0x20000;
                T::writeMask.set(c, b, T::writeMask.get(c, b) | 0x20000u);
            }
        }
    }
    flags |= 0x10000000;
    u32 tank = call<u32>(c, addr_of::RpPrtStdEmitterCreatePTank, addr_of::RpPTankAtomicCreate,
                         S::maxParticles.get(c, std), flags, T::createFlags.get(c, b) | 0x2u);
    if (tank == 0) return ret(c, 0);
    if (u32 frame = call<u32>(c, addr_of::RpPrtStdEmitterCreatePTank, addr_of::RwFrameCreate)) {
        u32 m = frame + 16;
        const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        // Every fourth word is skipped because those are not matrix values. The word at offset 12
        // holds flag bits, which are added to below instead of being overwritten.
        for (u32 i = 0; i < 16; i++)
            if ((i & 3) != 3) st<float>(c, m + 4 * i, id[i]);
        st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
        call(c, addr_of::RpPrtStdEmitterCreatePTank, addr_of::RpAtomicSetFrame, tank, frame);
    }
    u32 d = tank_data(c, tank);
    // Adds bits to the current value, so flags set earlier, including the one from `link_ptank`,
    // survive.
    auto inst = [&](u32 bit) { RpPTankData::instanceFlags.set(c, d, RpPTankData::instanceFlags.get(c, d) | bit); };
    float centre = prtTankCentre.get(c);
    RpPTankData::constCenter.set(c, d, 0, centre);
    RpPTankData::constCenter.set(c, d, 1, centre);
    inst(0x1000000);
    u32 geom = RpAtomic::geometry.get(c, tank);
    u32 material = 0;
    if (geom) {
        u32 mats = RpGeometry::materials.get(c, geom);
        if (mats) material = ld<u32>(c, mats);
    }
    // An attribute that is not stored per particle gets one constant value from the emitter's
    // standard properties, plus the bit that marks it as changed. The colour also goes to the
    // first material, if there is one.
    if (!(flags & 0x2)) {
        u32 colour = S::color.get(c, std);
        RpPTankData::constColor.set(c, d, colour);
        if (material) st<u32>(c, RpMaterial::color.at(material), colour);
        inst(0x2000);
    }
    if (flags & 0x80000) {
        for (u32 i = 0; i < 4; i++) RpPTankData::constUVs.set(c, d, i, S::texCoords.get(c, std, i));
        inst(0x80000);
    }
    if (!(flags & 0x4)) {
        RpPTankData::constSize.set(c, d, 0, S::size.get(c, std, 0));
        RpPTankData::constSize.set(c, d, 1, S::size.get(c, std, 1));
        inst(0x4000);
    }
    if (texture) call(c, addr_of::RpPrtStdEmitterCreatePTank, addr_of::RpMaterialSetTexture, material, texture);
    // `link_ptank` zeroes the create flags, so they are saved here and put back after it.
    u32 create_flags = T::createFlags.get(c, b);
    if (link_ptank(c, addr_of::RpPrtStdEmitterCreatePTank, e, tank) == 0) return ret(c, 0);
    T::createFlags.set(c, b, create_flags);
    // The blend settings reach the tank only at this point. Later changes to the block do not pass
    // through this function, which returns early once a tank is linked.
    RpPTankData::srcBlendMode.set(c, d, T::srcBlendMode.get(c, b));
    RpPTankData::destBlendMode.set(c, d, T::destBlendMode.get(c, b));
    RpPTankData::vertexAlphaEnable.set(c, d, T::vertexAlphaOn.get(c, b));
    inst(0x10000000);
    ret(c, e);
}

// Destroys the tank but keeps the emitter and the block's masks and blend settings, so a new tank
// can be created from them afterwards.
GAME_FUNC(_rpPrtStdEmitterDestroyPTank, 0x159980, SIZE_UNKNOWN) {
    enter(c, 0x159980);
    u32 e = arg(c, 0);
    call(c, addr_of::_rpPrtStdEmitterDestroyPTank, addr_of::_rpPrtStdPTankDtor,
         e + (u32)prt_emitter_prop_offset(c, e, rpPRTSTDPROPERTYCODEEMITTERPTANK));
    ret(c, e);
}
