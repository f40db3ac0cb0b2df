// The engine's matrix product and point and direction transforms, done with
// VU0 macro instructions once the device has started.
#include "game/main/rw/ps2/rwsky.h"
#include "game/vu0_macro.h"

namespace {

using namespace vu0m;

// Fills only the x, y and z lanes, so the register's w lane keeps whatever it held before.
void load_v3(EeCtx* c, u32 n, u32 a) {
    for (u32 i = 0; i < 3; i++) vf(c, n, i) = ld<float>(c, a + 4 * i);
}
void store_v3(EeCtx* c, u32 n, u32 a) {
    for (u32 i = 0; i < 3; i++) st<float>(c, a + 4 * i, vf(c, n, i));
}
void load_rows(EeCtx* c, u32 m, u32 first, u32 rows) {
    for (u32 i = 0; i < rows; i++) lqc2(c, first + i, m + 16 * i);
}

}  // namespace

GAME_FUNC(matrixASMMult, 0x1D3088, SIZE_UNKNOWN) {
    enter(c, 0x1D3088);
    u32 d = arg(c, 0), a = arg(c, 1), b = arg(c, 2);
    // Both operands sit in registers 1 to 8 before anything is stored, so d may be the same matrix
    // as a or b.
    load_rows(c, a, 1, 4);
    load_rows(c, b, 5, 4);
    // The destination is read as well as written: its first quadword goes into register 13 before
    // the instruction words run.
    lqc2(c, 13, d);
    static constexpr u32 code[] = {0x4BC129BC, 0x4BC130BD, 0x4BC13A4A, 0x4BC229BC, 0x4BC230BD,
                                   0x4BC23A8A, 0x4A296B3C, 0x4BC329BC, 0x4BC330BD, 0x4BC33ACA,
                                   0x4BC429BC, 0x4BC430BD, 0x4BC438BE, 0x4BC0430B};
    for (u32 w : code) vu0_exec(c, w);
    for (u32 i = 0; i < 4; i++) sqc2(c, 9 + i, d + 16 * i);
}

GAME_FUNC(vectorASMMultPointSingle, 0x1D3100, SIZE_UNKNOWN) {
    enter(c, 0x1D3100);
    u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 2);
    load_rows(c, m, 1, 4);
    load_v3(c, 5, in);
    // The result lands in register 5, over the input, and is stored from there.
    for (u32 w : {0x4BC509BCu, 0x4BC510BDu, 0x4BC518BEu, 0x4BC0214Bu}) vu0_exec(c, w);
    store_v3(c, 5, out);
    ret(c, out);
}

GAME_FUNC(vectorASMMultPoints, 0x1D3160, SIZE_UNKNOWN) {
    enter(c, 0x1D3160);
    u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 3);
    s32 n = arg<s32>(c, 2);
    // The matrix is loaded once for the whole run, so registers 1 to 4 must survive every vu0_exec
    // and preempt below.
    load_rows(c, m, 1, 4);
    for (s32 i = 0; i < n; i++) {
        // Points are packed 12 bytes apart, so point 2 starts at byte 24. Each is loaded whole
        // before its result is stored, which lets out equal in. A count of zero or less stores
        // nothing.
        load_v3(c, 5, in + 12 * (u32)i);
        for (u32 w : {0x4BC509BCu, 0x4BC510BDu, 0x4BC518BEu, 0x4BC0218Bu}) vu0_exec(c, w);
        store_v3(c, 6, out + 12 * (u32)i);
        preempt(c);
    }
    ret(c, out);
}

GAME_FUNC(vectorASMMultVectorSingle, 0x1D31F0, SIZE_UNKNOWN) {
    enter(c, 0x1D31F0);
    u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 2);
    // Directions take only three rows: the translation row at m + 48 is never read.
    load_rows(c, m, 1, 3);
    load_v3(c, 4, in);
    for (u32 w : {0x4BC409BCu, 0x4BC410BDu, 0x4BC4190Au}) vu0_exec(c, w);
    store_v3(c, 4, out);
    ret(c, out);
}

GAME_FUNC(vectorASMMultVectors, 0x1D3248, SIZE_UNKNOWN) {
    enter(c, 0x1D3248);
    u32 out = arg(c, 0), in = arg(c, 1), m = arg(c, 3);
    s32 n = arg<s32>(c, 2);
    load_rows(c, m, 1, 3);
    for (s32 i = 0; i < n; i++) {
        load_v3(c, 5, in + 12 * (u32)i);
        for (u32 w : {0x4BC509BCu, 0x4BC510BDu, 0x4BC5198Au}) vu0_exec(c, w);
        store_v3(c, 6, out + 12 * (u32)i);
        // Yields between elements, when the finished result is already in memory.
        preempt(c);
    }
    ret(c, out);
}
