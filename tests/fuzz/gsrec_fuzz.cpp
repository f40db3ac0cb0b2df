// libFuzzer target over the recording replayer: the state checks, the
// restore of the GS, VIF1 and VU1 blocks, and the record walk feeding VIF1
// and the GIF.
//
// Input: byte 0 chooses the form. Bit 0 set: the rest follows the magic as
// a whole file. Otherwise byte 1 gives up to 15 patches of 7 bytes (region,
// 16-bit offset, 32-bit value) applied to a valid start state (the GS
// registers, the path states, the VIF1 record's head and registers, the
// VU1 record), and the remaining bytes are the records. Bit 1 picks the
// draw-record path instead of the software rasteriser; bits 4-5 the untimed
// picture count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gsrec.h"
#include "runtime/dma/vif.h"
#include "support/runtime/gs/gsrec_builder.h"

namespace {
std::string start_state;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rt_verbose = 0;
    unsetenv("QORVEL_REPLAY_SHOTS");
    unsetenv("QORVEL_REPLAY_DUMP");
    unsetenv("QORVEL_REPLAY_SLOW");
    GsrecBuilder b;
    start_state = b.file();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    u8 mode = data[0];
    int count = (mode >> 4) & 3;
    setenv("QORVEL_REPLAY_SW", (mode & 2) ? "0" : "1", 1);
    if (mode & 1) {
        std::string f(GSREC_MAGIC, 16);
        f.append((const char*)data + 1, size - 1);
        gsrec_replay_mem("fuzz", (const u8*)f.data(), f.size(), count, 1);
        return 0;
    }
    std::string f = start_state;
    const size_t gs_at = 16, paths_at = gs_at + GSREC_GS_FIXED - 12 - 72;
    const size_t vif_at = gs_at + GSREC_GS_FIXED, vu_at = vif_at + GSREC_VIF_BYTES;
    // The VIF1 record's head (pending command) and its registers after the
    // data buffer (CL, WL, mode, MASK, ROW, COL, BASE ... DBF).
    const size_t vif_regs_at = vif_at + offsetof(VifState, CL);
    const struct {
        size_t at, len;
    } regions[5] = {{gs_at, 400},
                    {paths_at, 84},
                    {vif_at, 64},
                    {vu_at, GSREC_VU_BYTES},
                    {vif_regs_at, offsetof(VifState, counts) - offsetof(VifState, CL)}};
    size_t pos = 1;
    u32 patches = data[pos++] & 15;
    for (u32 k = 0; k < patches && pos + 7 <= size; k++, pos += 7) {
        const auto& r = regions[data[pos] % 5];
        u16 off;
        u32 val;
        std::memcpy(&off, data + pos + 1, 2);
        std::memcpy(&val, data + pos + 3, 4);
        std::memcpy(&f[r.at + off % (r.len - 3)], &val, 4);
    }
    f.append((const char*)data + pos, size - pos);
    gsrec_replay_mem("fuzz", (const u8*)f.data(), f.size(), count, 1);
    return 0;
}
