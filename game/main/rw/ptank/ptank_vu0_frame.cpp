// What the PS2 instancers share: the scratchpad DMA steps (waits and starts
// of channels 8 and 9), the interrupt discipline around VU0 work, the VU0
// sine and cosine of two particle angles, and the instancer selection.
#include "game/main/lib/sce.h"
#include "game/main/rw/ptank/ptank_vu0.h"
#include "game/vu0_macro.h"

#include <iterator>
#include <utility>

// Null unless a hook is set. Once set, it receives a letter for each DMA step, with the scratchpad
// address, memory address and quadword count on the two starts and zeros on the flush and waits.
std::atomic<PTankSprTrace> ptank_spr_trace{nullptr};

namespace {

constexpr u32 CHCR8 = 0x1000D000, MADR8 = 0x1000D010, QWC8 = 0x1000D020, SADR8 = 0x1000D080;
constexpr u32 CHCR9 = 0x1000D400, MADR9 = 0x1000D410, QWC9 = 0x1000D420, SADR9 = 0x1000D480;
constexpr u32 D_PCR = 0x1000E020, D_ENABLE_BITS = 0x1000E100;

inline void trace(char step, u32 a = 0, u32 b = 0, u32 q = 0) {
    // The pointer is loaded once into t, so the null test and the call use the same value even if
    // the hook changes in between.
    if (PTankSprTrace t = ptank_spr_trace.load(std::memory_order_relaxed)) t(step, a, b, q);
}

}  // namespace

// DMA reads main memory and not the data cache, so this must run before a transfer whose source
// the processor has just written.
void ptank_sky_flush(EeCtx* c, u32 from) {
    trace('F');
    call(c, from, FlushCache, 0u);
}

void ptank_sky_wait_from(EeCtx* c) {
    trace('f');
    // Bit 0x100 is the channel's start bit, which the hardware clears when the transfer ends, so
    // an idle channel costs one read and leaves D_PCR alone.
    if (!(ld<u32>(c, CHCR8) & 0x100)) return;
    st<u32>(c, D_PCR, 0x100);
    wait_cpcond0(c);
}

void ptank_sky_wait_to(EeCtx* c) {
    trace('t');
    if (!(ld<u32>(c, CHCR9) & 0x100)) return;
    st<u32>(c, D_PCR, 0x200);
    // The channel is read again after the condition wait, so a return from here means channel 9
    // has stopped.
    wait_cpcond0(c);
    while (ld<u32>(c, CHCR9) & 0x100) wait_event(c);
}

// Returns while the transfer is still running, so the channel must be idle on entry. Lengths are
// in quadwords: 204 positions of 16 bytes are qwc 204.
void ptank_sky_start_to(EeCtx* c, u32 spr, u32 madr, u32 qwc) {
    trace('T', spr, madr, qwc);
    st<u32>(c, D_ENABLE_BITS, 0x200);
    st<u32>(c, SADR9, spr);
    st<u32>(c, MADR9, madr);
    st<u32>(c, QWC9, qwc);
    // This store starts the transfer, so the addresses and the count must already be in place.
    st<u32>(c, CHCR9, 0x100);
}

void ptank_sky_start_from(EeCtx* c, u32 spr, u32 madr, u32 qwc) {
    trace('M', spr, madr, qwc);
    st<u32>(c, D_ENABLE_BITS, 0x100);
    st<u32>(c, SADR8, spr);
    st<u32>(c, MADR8, madr);
    st<u32>(c, QWC8, qwc);
    st<u32>(c, CHCR8, 0x100);
}

// ---- Sine and cosine -------------------------------------------------------------

namespace {
using namespace ptank_vu0_ops;

// The range and polynomial constants, one lane each: (register, lane mask,
// bit pattern), loaded through the I register.
struct SinCosConst { u32 vf, lane, bits; };
constexpr SinCosConst SINCOS_CONSTS[10] = {
    {10, X, 0x3FC90FDB}, {10, Y, 0x40490FDB}, {10, Z, 0x40090FDB},  // pi/2, pi, pi - 1
    {11, X, 0xC0490FDB}, {11, Y, 0xC08487ED}, {11, Z, 0xB94FB21F},  // -pi, -(pi + 1), c7
    {12, X, 0xBE2AAAA4}, {12, Y, 0x3C08873E}, {12, Z, 0x362E9C14},  // c3, c5, c9
    {13, X, 0x3F800000},                                            // c1
};

}  // namespace

void ptank_vu0_sincos_load(EeCtx* c) {
    for (const SinCosConst& k : SINCOS_CONSTS) {
        vu0_ctc2(c, 21, k.bits);
        vu0_exec(c, VNOP);
        vu0_exec(c, VNOP);
        vu0_exec(c, vaddi(k.lane, k.vf, 0));
    }
}

// Takes the angles in VF1 as (a, b, a, b) and leaves cosines in x and y and sines in z and w of
// VF7. VF10 to VF13 must still hold what ptank_vu0_sincos_load put there.
void ptank_vu0_sincos(EeCtx* c) {
    // Word by word as constants, so that each one is inlined as its operation.
    [c]<std::size_t... I>(std::index_sequence<I...>) {
        (vu0_exec(c, SINCOS_PROGRAM[I]), ...);
    }(std::make_index_sequence<std::size(SINCOS_PROGRAM)>());
}

// ---- Selection -------------------------------------------------------------------

const PTankInstancerTable ptank_sky_instancers = {
    {addr_of::rpPTankSkyInsPosNCCSNR, addr_of::rpPTankSkyInsPosCCCSNR, addr_of::rpPTankSkyInsPosNCCSPR, addr_of::rpPTankSkyInsPosCCCSPR,
     addr_of::rpPTankSkyInsPosNCPSNR, addr_of::rpPTankSkyInsPosCCPSNR, addr_of::rpPTankSkyInsPosNCPSPR, addr_of::rpPTankSkyInsPosCCPSPR,
     addr_of::rpPTankSkyInsPosNCPM, addr_of::rpPTankSkyInsPosCCPM},
    {addr_of::rpPTankSkyInsUV2, addr_of::rpPTankSkyInsUV4, addr_of::rpPTankSkyInsUV2C, addr_of::rpPTankSkyInsUV4C},
    {addr_of::rpPTankSkyInsColorPP, addr_of::rpPTankSkyInsColorPV, addr_of::rpPTankSkyInsColorPVC, addr_of::rpPTankSkyInsColorPPC},
    addr_of::rpPTankSkyInsNormals,
    addr_of::rpPTankGENInsSetup,
    addr_of::rpPTankGENInsEnding,
    false,
};

// The result indexes the table's pos array, whose order must match. A particle matrix wins over a
// constant one, and a constant one makes the rotate and size flags irrelevant.
u32 ptank_position_choice(u32 f) {
    u32 centred = (f & ptankUseCenter) ? 1 : 0;
    u32 kind;
    if (f & ptankMatrix) kind = 8;            // PM
    else if (f & ptankConstMatrix) kind = 0;  // CSNR
    else if (f & ptank2DRotate) kind = (f & ptankSize) ? 6 : 2;
    else kind = (f & ptankSize) ? 4 : 0;
    // With rotation, size and centre flags set this is 6 + 1 = 7, the CCPSPR entry.
    return kind + centred;
}

void ptank_instance_select(EeCtx* c, u32 atomic, const PTankInstancerTable& t) {
    u32 T = ptank_data(c, atomic);
    st<u32>(c, T + 36, t.setup);
    st<u32>(c, T + 40, t.pos[ptank_position_choice(RpPTankData::dataFlags.get(c, T))]);
    u32 f = RpPTankData::dataFlags.get(c, T);
    // The first flag that matches wins, and with none set the slot becomes 0.
    u32 uv = (f & ptankUV) ? t.uv[0] : (f & ptankVertexUV) ? t.uv[1] : (f & ptankConstUV) ? t.uv[2]
             : (f & ptankConstVertexUV) ? t.uv[3] : 0;
    st<u32>(c, T + 44, uv);
    f = RpPTankData::dataFlags.get(c, T);
    // Colour has no empty case: without a flag the constant colour entry is taken.
    u32 colour = (f & ptankColor) ? t.color[0] : (f & ptankVertexColor) ? t.color[1]
                 : (f & ptankConstVertexColor) ? t.color[2] : t.color[3];
    st<u32>(c, T + 48, colour);
    f = RpPTankData::dataFlags.get(c, T);
    // Without normals the slot is cleared only when the table asks for it. The Sky table does not,
    // so the old value stays.
    if (f & ptankNormal) st<u32>(c, T + 52, t.normals);
    else if (t.clear_normal) st<u32>(c, T + 52, 0u);
    st<u32>(c, T + 56, t.ending);
}

GAME_FUNC(_rpPTankSkyInstanceSelectCB, 0x166EC0, SIZE_UNKNOWN) {
    enter(c, 0x166EC0);
    ptank_instance_select(c, arg(c, 0), ptank_sky_instancers);
}
