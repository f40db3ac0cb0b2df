// Builds GS recordings in memory for the replay tests, the fuzzer and the
// benchmarks: a start state, then VIF1, PATH3, tag and picture records, with
// helpers for GIF packets (A+D register writes, image transfers) and the
// display registers of a small picture.
#pragma once
#include <string>
#include <vector>

#include "runtime/gs/gs.h"
#include "runtime/ee/types.h"

// A GIF packet of A+D writes and image data, in quadwords.
struct GifPacket {
    std::vector<u64> qw;  // two u64 per quadword
    // A+D register writes: `n` of them follow as ad() calls.
    GifPacket& tag_ad(u32 n, bool eop = true);
    GifPacket& ad(u32 addr, u64 value);
    // An IMAGE tag and the data (padded to whole quadwords).
    GifPacket& image(const void* data, size_t bytes, bool eop = true);
    // Host-to-local transfer of a w x h rectangle at (x, y) of a buffer.
    GifPacket& upload(u32 dbp, u32 dbw, u32 psm, u32 x, u32 y, u32 w, u32 h, const void* data,
                      size_t bytes);
    size_t qwc() const { return qw.size() / 2; }
};

struct GsrecBuilder {
    // The start state: registers, local memory and the VIF1/VU1 records.
    GsRegisters regs{};
    std::vector<u32> vram = std::vector<u32>(GS_VRAM_WORDS, 0);
    std::string tbuf;  // pending transfer bytes
    u32 cur_path = 1;
    std::string vif_block;  // the VIF1 record (idle unit 1 by default)
    std::string vu_block;   // the VU1 block (zeros by default)
    std::string records;

    GsrecBuilder();
    GsrecBuilder& path3(const GifPacket& p);
    GsrecBuilder& vif1(const void* data, size_t bytes);
    GsrecBuilder& vif1_tag(u64 upper);
    // One picture with the display registers of circuit 1.
    GsrecBuilder& picture(u64 dispfb1, u64 display1, u64 pmode = 1);
    // Any record, with a length field that may differ from the data's size.
    GsrecBuilder& raw(u32 type, u32 len_field, const std::string& data);
    std::string file() const;
};

// DISPFB and DISPLAY of a w x h PSMCT32 picture at page fbp, FBW fbw.
u64 gsrec_dispfb(u32 fbp, u32 fbw, u32 psm = 0);
u64 gsrec_display(u32 w, u32 h);
// Register values.
u64 gs_frame_reg(u32 fbp, u32 fbw, u32 psm, u32 fbmsk = 0);
u64 gs_scissor_reg(u32 x0, u32 x1, u32 y0, u32 y1);
u64 gs_xyz(float x, float y, u32 z);  // XYZ2 value for pixel coordinates
u64 gs_rgbaq(u32 r, u32 g, u32 b, u32 a, float q = 1.0f);
u64 gs_uv(float u, float v);  // texel coordinates
u64 gs_tex0_reg(u32 tbp, u32 tbw, u32 psm, u32 tw, u32 th, u32 tcc, u32 tfx, u32 cbp = 0,
                u32 cpsm = 0, u32 cld = 0);
// The (x, y) in a 16 x 16 PSMCT32 palette upload of entry k.
void gs_clut_pos(u32 k, u32* x, u32* y);
