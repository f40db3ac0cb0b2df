// The standard emitter and particle classes: a class per flag word, its
// property table built from the flag bits, and the standard callback sets.
#include "game/main/rw/particle/prtstd_cb.h"

using K = RpPrtStdEClass;
using T = RpPrtStdEmitterTankLink;

GAME_FUNC(RpPrtStdEClassStdCreateID, 0x15D530, 8) {
    enter(c, 0x15D530);
    ret(c, arg(c, 0));
}

GAME_FUNC(RpPrtStdPClassStdCreateID, 0x15D538, 8) {
    enter(c, 0x15D538);
    ret(c, arg(c, 0));
}

// A table of one property: (id, size) as two adjacent stack words.
static u32 single_table(EeCtx* c, u32 from, s32 id, s32 size) {
    GuestFrame f(c, 8);
    st<s32>(c, f.addr(0), id);
    st<s32>(c, f.addr(4), size);
    return call<u32>(c, from, addr_of::RpPrtStdPropTabCreate, 1, f.addr(0), f.addr(4));
}

GAME_FUNC(_rpPrtStdEmitterStdPropTabCreate, 0x15D678, 52) {
    enter(c, 0x15D678);
    ret(c, single_table(c, addr_of::_rpPrtStdEmitterStdPropTabCreate, rpPRTSTDPROPERTYCODEEMITTERSTANDARD,
                        (s32)PrtStdEmitterStandardProp::SIZE));
}

GAME_FUNC(_rpPrtStdParticleStdPropTabCreate, 0x15D6B0, 48) {
    enter(c, 0x15D6B0);
    ret(c, single_table(c, addr_of::_rpPrtStdParticleStdPropTabCreate, 0, 16));
}

namespace {

struct Prop { u32 flag; s32 id, size; };
// Emitter properties after the header (0, 48), in table order.
constexpr Prop EMITTER_PROPS[7] = {{0x01, 1, 172}, {0x02, 2, 64}, {0x04, 3, 64}, {0x20, 6, 52},
                                   {0x40, 8, 128}, {0x10, 5, 32}, {0x08, 4, 16}};
// Particle properties after the base (0, 16), in table order.
constexpr Prop PARTICLE_PROPS[7] = {{0x40, 6, 12}, {0x02, 1, 12}, {0x04, 2, 32}, {0x08, 3, 32},
                                    {0x80, 7, 64}, {0x20, 5, 32}, {0x10, 4, 8}};

struct ClassKind {
    u32 get, create, destroy, set_prop_tab, setup;
    s32 base_size;
    u32 sizes_at;  // offset of the size array in the stack record
    const Prop* props;
};
constexpr ClassKind EMITTER_KIND{addr_of::RpPrtStdEClassGet,
                                 addr_of::RpPrtStdEClassCreate,
                                 addr_of::RpPrtStdEClassDestroy,
                                 addr_of::RpPrtStdEClassSetPropTab,
                                 addr_of::RpPrtStdEClassStdSetupSkyCB,
                                 48,
                                 36,
                                 EMITTER_PROPS};
constexpr ClassKind PARTICLE_KIND{addr_of::RpPrtStdPClassGet,
                                  addr_of::RpPrtStdPClassCreate,
                                  addr_of::RpPrtStdPClassDestroy,
                                  addr_of::RpPrtStdPClassSetPropTab,
                                  addr_of::RpPrtStdPClassStdSetupSkyCB,
                                  16,
                                  32,
                                  PARTICLE_PROPS};

u32 std_class_create(EeCtx* c, u32 from, u32 flags, const ClassKind& kind) {
    if (u32 k = call<u32>(c, from, kind.get, flags)) {
        K::refCount.set(c, k, add32(K::refCount.get(c, k), 1));
        return k;
    }
    u32 k = call<u32>(c, from, kind.create);
    if (k == 0) return 0;
    GuestFrame f(c, 72);
    u32 ids = f.addr(0), sizes = f.addr(kind.sizes_at);
    u32 n = 0;
    st<s32>(c, ids, 0);
    st<s32>(c, sizes, kind.base_size);
    n++;
    for (u32 i = 0; i < 7; i++) {
        if (!(flags & kind.props[i].flag)) continue;
        st<s32>(c, ids + 4 * n, kind.props[i].id);
        st<s32>(c, sizes + 4 * n, kind.props[i].size);
        n++;
    }
    u32 table = call<u32>(c, from, addr_of::RpPrtStdPropTabCreate, (s32)n, ids, sizes);
    if (table == 0) {
        // The class just made has no table yet and still carries its own
        // address as its id (the flags are stored only below): left listed,
        // no request by these flags would find it, so destroy it instead.
        call(c, from, kind.destroy, k);
        return 0;
    }
    call(c, from, kind.set_prop_tab, k, table);
    K::id.set(c, k, (s32)flags);
    call(c, from, addr_of::RpPrtStdPropTabDestroy, table);
    call(c, from, kind.setup, k);
    return k;
}

// One callback set of `words` slots on the stack, slots as given, the rest 0.
u32 install_set(EeCtx* c, u32 from, u32 cls, u32 set_fn, const u32* slots, u32 words) {
    GuestFrame f(c, 4 * words);
    for (u32 i = 0; i < words; i++) st<u32>(c, f.addr(4 * i), slots[i]);
    call(c, from, set_fn, cls, 1, f.addr());
    return cls;
}

}  // namespace

GAME_FUNC(RpPrtStdEClassStdCreate, 0x15C640, 492) {
    enter(c, 0x15C640);
    ret(c, std_class_create(c, addr_of::RpPrtStdEClassStdCreate, arg(c, 0), EMITTER_KIND));
}

GAME_FUNC(RpPrtStdPClassStdCreate, 0x15C458, 488) {
    enter(c, 0x15C458);
    ret(c, std_class_create(c, addr_of::RpPrtStdPClassStdCreate, arg(c, 0), PARTICLE_KIND));
}

GAME_FUNC(RpPrtStdEClassStdSetupCB, 0x15D540, 216) {
    enter(c, 0x15D540);
    const std::array<u32, 11> slots = prt_std_emitter_callbacks(addr_of::RpPrtStdEmitterStdEmitCB);
    ret(c, install_set(c, addr_of::RpPrtStdEClassStdSetupCB, arg(c, 0), addr_of::RpPrtStdEClassSetCallBack,
                       slots.data(), 11));
}

GAME_FUNC(RpPrtStdPClassStdSetupCB, 0x15D618, 92) {
    enter(c, 0x15D618);
    const u32 slots[7] = {addr_of::RpPrtStdParticleStdUpdateCB, 0, 0, 0, 0, 0, 0};
    ret(c, install_set(c, addr_of::RpPrtStdPClassStdSetupCB, arg(c, 0), addr_of::RpPrtStdPClassSetCallBack, slots, 7));
}

GAME_FUNC(RpPrtStdPClassStdSetupSkyCB, 0x1561A8, 92) {
    enter(c, 0x1561A8);
    const u32 slots[7] = {addr_of::RpPrtStdParticleStdUpdateSkyCB, 0, 0, 0, 0, 0, 0};
    ret(c,
        install_set(c, addr_of::RpPrtStdPClassStdSetupSkyCB, arg(c, 0), addr_of::RpPrtStdPClassSetCallBack, slots, 7));
}

// Particles per batch on the PS2: as many whole particles, with the largest
// stride the particle update writes, as the scratchpad's 15248 bytes hold,
// rounded down to a multiple of 4 and at least 4.
GAME_FUNC(_rpPrtStdParticleStdGetBatchSizeSky, 0x155F08, 420) {
    enter(c, 0x155F08);
    u32 e = arg(c, 0);
    call(c, addr_of::_rpPrtStdParticleStdGetBatchSizeSky, addr_of::_rpPrtStdEmitterGetPropOffset, e);
    s32 off = RpPrtStdGlobals::emitterPropOffsets.get(c, PRT_ECACHE_PTANK);
    if (off < 0) return ret(c, -1);
    u32 tank = e + (u32)off;
    u32 mask = T::attribFlags.get(c, tank), write = T::writeMask.get(c, tank);
    u32 strides = T::cursorStrides.get(c, tank);
    const u32 bits[6] = {0x01, 0x02, 0x04, 0x08, 0x20, 0x80};
    s32 largest = 0;
    u32 index = 0;
    for (u32 bit : bits) {
        if (!(mask & bit)) continue;
        if (write & bit) {
            s32 s = ld<s32>(c, strides + 4 * index);
            if (bit == 0x01 || s > largest) largest = s;
        }
        index++;
    }
    s32 size = add32(K::dataSize.get(c, RpPrtStdEmitter::particleClass.get(c, e)), largest);
    s32 count = size == 0 ? 0 : 15248 / size;  // a zero divisor needs a negative stride
    count &= ~3;
    ret(c, count == 0 ? 4 : count);
}
