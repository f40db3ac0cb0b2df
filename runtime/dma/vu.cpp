// Vector-unit state shared by the VIF, the interpreter and translated programs.
#include "runtime/dma/vu.h"

#include "runtime/gs/gs.h"

// Holds both vector units' memories, registers and decoded pairs, binding each unit's record to
// its own arrays at start-up.
alignas(16) u8 vu0_code[VU0_MEM_SIZE];
alignas(16) u8 vu0_mem[VU0_MEM_SIZE];
alignas(16) u8 vu1_code[VU1_MEM_SIZE];
alignas(16) u8 vu1_mem[VU1_MEM_SIZE];

static Vu vu_make(int unit) {
    Vu v{};
    v.unit = unit;
    v.data_ptr = unit ? vu1_mem : vu0_mem;
    v.code_ptr = unit ? vu1_code : vu0_code;
    // Sizes are powers of two, so size - 1 wraps addresses: with VU0's 0xFFF, 0x1008 becomes 8.
    v.data_mask = (unit ? VU1_MEM_SIZE : VU0_MEM_SIZE) - 1;
    v.code_mask = (unit ? VU1_MEM_SIZE : VU0_MEM_SIZE) - 1;
    v.vf[0][3] = 1.0f;
    // Bits of 1.0f; the random instructions keep this exponent and change only the low 23 bits.
    v.r = 0x3F800000;
    return v;
}

Vu vu_units[2] = {vu_make(0), vu_make(1)};
std::atomic<u32> vu1_top{0};
std::atomic<u32> vu1_itop{0};
VuDec vu_decs[2][VU1_PAIRS];
VuCounters vu_count;
void (*vu_xgkick_hook)(const u8* vu1_data, u32 start_qw) = gif_path1;
