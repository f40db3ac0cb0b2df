// The tank's data layout over its block: separate arrays or interleaved
// structures for a single buffer, and in chain mode one or two instance
// buffers that each begin with a prebuilt VIF DMA chain feeding the
// attributes to VU1 batch by batch straight from the arrays.
#include "game/main/rw/ptank/ptank_sky_data.h"

using D = RpPTankData;
using S = RpPTankSkyData;
using T = RpPTankSkyTemplate;
using E = RpPTankSkyTemplateEntry;
using H = RpPTankSkyBufferHeader;

namespace {
u32 attr_size(EeCtx* c, u32 k) { return ld<u32>(c, ptankAttributeSizes + 4 * k); }
// The clamp to five matches the five tags the chain builder holds in its work array, so a larger
// count cannot index past it.
u32 entry_count(EeCtx* c, u32 tpl) {
    u32 n = T::entryCount.get(c, tpl);
    return n < 5 ? n : 5;
}
void qw(EeCtx* c, u32 at, u32 w0, u32 w1, u32 w2, u32 w3) {
    st<u32>(c, at, w0);
    st<u32>(c, at + 4, w1);
    st<u32>(c, at + 8, w2);
    st<u32>(c, at + 12, w3);
}
}  // namespace

// Writes 48 bytes of set-up, then for each batch one tag per template entry and a closing tag,
// then the final quadword. The header's callAddress and the data addresses in chainTag are read
// here, so both must be stored before the call.
GAME_FUNC(_rpPTankSkyBuildBufferChain, 0x15EB38, 736) {
    enter(c, 0x15EB38);
    u32 p = arg(c, 0);
    u32 i = arg(c, 1) & 1;  // the record has two buffers
    u32 hdr = S::header(p, (s32)i), b = H::callAddress.get(c, hdr), tpl = S::chainTemplate.get(c, p);
    u32 ec = entry_count(c, tpl), bc = S::batchCount.get(c, p), cbb = S::chainBatchBytes.get(c, p);
    u32 fixed = S::chainFixedBytes.get(c, p);
    qw(c, b, 0x10000002, 0, 0x01000101, 0x30000000);
    qw(c, b + 16, 0x4B000000, 0x4B000000, 0x4B000000, 0x4B000000);
    qw(c, b + 32, 0x04000000 | T::batchParticles.get(c, tpl), 0, 0, 0x11000000);
    u128 work[5];
    for (u32 j = 0; j < 5; j++) work[j] = ld<u128>(c, p + S::chainTag + 16 * j);
    // With fixed 64, three batches and cbb 80 this is b + 288, the same quadword the last write
    // reaches as b + 48 + 240.
    u32 ret_tag = b + fixed + bc * cbb - 16;
    for (u32 batch = 0; batch < bc; batch++) {
        u32 at = b + 48 + batch * cbb;
        for (u32 j = 0; j < ec; j++) {
            st<u128>(c, at + 16 * j, work[j]);
            // The data address is the upper half of the tag's low 64 bits, so the advance moves it
            // on for the next batch; an advance of 0 makes the batches share one address.
            work[j].d[0] += S::batchAdvance.get(c, p, j);
        }
        qw(c, at + 16 * ec, 0x10000000, ret_tag, 0, batch == 0 ? 0x14000000u : 0x17000000u);
        preempt(c);
    }
    qw(c, b + 48 + bc * cbb, 0x60000000, 0, 0, 0x11000000);
}

GAME_FUNC(_rpPTankSkySetData, 0x15EE18, 1116) {
    enter(c, 0x15EE18);
    u32 a = arg(c, 0), cur = arg(c, 1);
    u32 d = ptank_data(c, a), p = D::platformData.get(c, d);
    u32 n = (u32)D::maxParticles.get(c, d), df = D::dataFlags.get(c, d);
    if (S::chainMode.get(c, p) == 0) {
        bool inter = df & ptankLayoutInterleaved;
        if (df & ptankPosition) {
            st<u32>(c, d + PTANK_ATTRS[0].lock, cur);
            cur = inter ? cur + 16 : (cur + n * 16 + 15) & ~15u;
        }
        // Separate arrays are rounded up to 16 bytes: five 4-byte elements at 0x1050 end at
        // 0x1064, so the next array starts at 0x1070, or at 0x10B0 after attributes 3 and 4, which
        // get 64 bytes more. Interleaved, cur advances by one element and yields addresses inside
        // the first structure.
        for (u32 k = 1; k < 8; k++) {
            if (!(df & PTANK_ATTRS[k].flag)) continue;
            st<u32>(c, d + PTANK_ATTRS[k].lock, cur);
            if (inter) cur += attr_size(c, k);
            else cur = (cur + n * attr_size(c, k) + ((k == 3 || k == 4) ? 79 : 15)) & ~15u;
        }
        if (df & ptankVertexUV) st<u32>(c, d + PTANK_ATTRS[8].lock, cur);
        return;
    }
    u32 tpl = S::chainTemplate.get(c, p), ec = entry_count(c, tpl), bc = S::batchCount.get(c, p);
    u32 cbb = S::chainBatchBytes.get(c, p), fixed = S::chainFixedBytes.get(c, p);
    s32 last = S::lastBuffer.get(c, p);
    for (s32 i = 0; i <= last && i < 2; i++) {
        u32 hdr = S::header(p, i), b = cur;
        H::callTag.set(c, hdr, 0x50000000);
        H::callAddress.set(c, hdr, b);
        H::vifBase.set(c, hdr, 0x03000000);
        H::vifOffsetCode.set(c, hdr, 0x02000000 | T::vifOffset.get(c, tpl));
        H::dmaPending.set(c, hdr, 0);
        H::dmaUsesThisFrame.set(c, hdr, 0);
        // Both start at batch 0's closing tag: with fixed 64, cbb 80 and four entries, b + 112.
        H::endTag.set(c, hdr, b + fixed + cbb - 32);
        H::firstBatchTag.set(c, hdr, b + fixed + cbb - 32);
        cur = b + fixed + bc * cbb;
        for (u32 j = 0; j < ec; j++) {
            u32 e = tpl + T::entries + E::SIZE * j, k = E::attributeIndex.get(c, e);
            if (k < 9) st<u32>(c, S::attribute_slot(p, i, k), cur);
            st<u32>(c, p + S::chainTag + 16 * j + 4, cur);
            // A constant attribute is stored once per buffer; the others take whole batches, even
            // if the last is partly filled.
            if (k < 9 && S::attributeConstant.get(c, p, k) == 1) cur += E::qwConstant.get(c, e) * 16;
            else cur += bc * E::qwPerBatch.get(c, e) * 16 + ((k == 3 || k == 4) ? 64 : 0);
        }
        // The buffers share chainTag, so this chain must be built before the next pass overwrites
        // the addresses.
        call(c, addr_of::_rpPTankSkySetData, addr_of::_rpPTankSkyBuildBufferChain, p, (u32)i);
    }
    for (u32 k = 0; k < 9; k++) st<u32>(c, d + PTANK_ATTRS[k].lock, ld<u32>(c, S::attribute_slot(p, 0, k)));
}
