/*
 * Assembles a GS recording as one string and packs the GIF packets and register values that go
 * into it. GifPacket grows as pairs of u64, low half first, and the record methods pass their
 * bytes through raw(), which appends them to `records`. The start state is read only when file()
 * runs, so regs, vram or tbuf may be set before or after the records are added, but they describe
 * the state ahead of the first record.
 */
#include "support/runtime/gs/gsrec_builder.h"

#include <cstring>

#include "runtime/gs/gsrec.h"
#include "runtime/dma/vif.h"
#include "runtime/dma/vu.h"

namespace {
void push(std::string& s, const void* p, size_t n) { s.append((const char*)p, n); }
}  // namespace

GifPacket& GifPacket::tag_ad(u32 n, bool eop) {
    // The loop count is in bits 0-14, EOP in bit 15 and a register count of 1 in bit 60. The 0xE
    // after it names A+D as that register, so each loop consumes one ad() quadword.
    qw.push_back((u64)(n & 0x7FFF) | (u64)eop << 15 | 1ull << 60);
    qw.push_back(0xE);
    return *this;
}
GifPacket& GifPacket::ad(u32 addr, u64 value) {
    qw.push_back(value);
    qw.push_back(addr);
    return *this;
}
GifPacket& GifPacket::image(const void* data, size_t bytes, bool eop) {
    // Rounds up to whole quadwords: 20 bytes give n = 2, and the resize leaves the last 12 bytes
    // zero.
    size_t n = (bytes + 15) / 16;
    qw.push_back((u64)(n & 0x7FFF) | (u64)eop << 15 | 2ull << 58);
    qw.push_back(0);
    size_t at = qw.size();
    qw.resize(at + 2 * n, 0);
    std::memcpy(&qw[at], data, bytes);
    return *this;
}
GifPacket& GifPacket::upload(u32 dbp, u32 dbw, u32 psm, u32 x, u32 y, u32 w, u32 h, const void* data,
                             size_t bytes) {
    // EOP stays off because the IMAGE tag continues the packet. The write to 0x53 comes last: it
    // starts the transfer that the three registers before it describe.
    tag_ad(4, false);
    ad(0x50, (u64)dbp << 32 | (u64)dbw << 48 | (u64)psm << 56);
    ad(0x51, (u64)x << 32 | (u64)y << 48);
    ad(0x52, (u64)w | (u64)h << 32);
    ad(0x53, 0);
    return image(data, bytes);
}

GsrecBuilder::GsrecBuilder() {
    regs.prmodecont = 1;
    VifState* v = new VifState{};
    v->unit = 1;
    v->pending = VIF_NONE;
    vif_block.assign((const char*)v, sizeof *v);
    delete v;
    vu_block.assign(GSREC_VU_BYTES, '\0');
}

GsrecBuilder& GsrecBuilder::raw(u32 type, u32 len_field, const std::string& data) {
    u32 head[4] = {type, len_field, 0, 0};
    push(records, head, 16);
    records += data;
    // The outer modulo avoids a needless quadword: 40 bytes get 8 of padding, 48 get none. The
    // length field is not adjusted for it.
    records.append((16 - data.size() % 16) % 16, '\0');
    return *this;
}
GsrecBuilder& GsrecBuilder::path3(const GifPacket& p) {
    return raw(GSREC_PATH3, (u32)(p.qwc() * 16), std::string((const char*)p.qw.data(), p.qwc() * 16));
}
GsrecBuilder& GsrecBuilder::vif1(const void* data, size_t bytes) {
    return raw(GSREC_VIF1, (u32)bytes, std::string((const char*)data, bytes));
}
GsrecBuilder& GsrecBuilder::vif1_tag(u64 upper) {
    return raw(GSREC_VIF1_TAG, 8, std::string((const char*)&upper, 8));
}
GsrecBuilder& GsrecBuilder::picture(u64 dispfb1, u64 display1, u64 pmode) {
    u64 r[5] = {pmode, dispfb1, display1, 0, 0};
    return raw(GSREC_PICTURE, 40, std::string((const char*)r, 40));
}

std::string GsrecBuilder::file() const {
    std::string s(GSREC_MAGIC, 16);
    push(s, &regs, sizeof regs);
    push(s, vram.data(), vram.size() * 4);
    s.append(GS_PAGES * 4, '\0');  // page counters
    s.append(GS_PAGES, '\0');      // render-target marks
    GifPathState ps[3] = {};
    push(s, ps, sizeof ps);
    u32 tail[3] = {cur_path, (u32)tbuf.size(), (u32)tbuf.size()};
    push(s, tail, sizeof tail);
    s += tbuf;
    s += vif_block;
    s += vu_block;
    s += records;
    return s;
}

u64 gsrec_dispfb(u32 fbp, u32 fbw, u32 psm) { return (u64)fbp | (u64)fbw << 9 | (u64)psm << 15; }
// The 3 in the horizontal magnification field means four clocks a pixel, hence 4 * w. Both sizes
// are stored minus one: width 640 gives 2559.
u64 gsrec_display(u32 w, u32 h) { return (u64)3 << 23 | (u64)(4 * w - 1) << 32 | (u64)(h - 1) << 44; }
u64 gs_frame_reg(u32 fbp, u32 fbw, u32 psm, u32 fbmsk) {
    return (u64)fbp | (u64)fbw << 16 | (u64)psm << 24 | (u64)fbmsk << 32;
}
u64 gs_scissor_reg(u32 x0, u32 x1, u32 y0, u32 y1) {
    return (u64)x0 | (u64)x1 << 16 | (u64)y0 << 32 | (u64)y1 << 48;
}
// Positions have four fraction bits: 10.5 becomes 168, and -1 becomes 0xFFF0.
u64 gs_xyz(float x, float y, u32 z) {
    // Through a signed integer: a negative position wraps to its 16-bit
    // pattern instead of an out-of-range float conversion.
    return (u64)(u16)(s32)(x * 16) | (u64)(u16)(s32)(y * 16) << 16 | (u64)z << 32;
}
// The upper word takes q's bit pattern, not its integer value: 1.0f gives 0x3F800000.
u64 gs_rgbaq(u32 r, u32 g, u32 b, u32 a, float q) {
    u32 qb;
    std::memcpy(&qb, &q, 4);
    return (u64)r | (u64)g << 8 | (u64)b << 16 | (u64)a << 24 | (u64)qb << 32;
}
u64 gs_uv(float u, float v) { return (u64)(u32)(u * 16) | (u64)(u32)(v * 16) << 16; }
// `th` starts at bit 30 and crosses into the upper word, so the fields are widened before
// shifting.
u64 gs_tex0_reg(u32 tbp, u32 tbw, u32 psm, u32 tw, u32 th, u32 tcc, u32 tfx, u32 cbp, u32 cpsm,
                u32 cld) {
    return (u64)tbp | (u64)tbw << 14 | (u64)psm << 20 | (u64)tw << 26 | (u64)th << 30 |
           (u64)tcc << 34 | (u64)tfx << 35 | (u64)cbp << 37 | (u64)cpsm << 51 | (u64)cld << 61;
}
// Bit 4 of k selects the right half and bit 3 the odd row: entry 8 is at (0, 1), 16 at (8, 0) and
// 32 at (0, 2).
void gs_clut_pos(u32 k, u32* x, u32* y) {
    *x = (k & 7) + 8 * ((k >> 4) & 1);
    *y = ((k >> 3) & 1) + 2 * (k >> 5);
}
