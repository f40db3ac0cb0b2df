// PS_: the game's packed files. Every packed file starts with a 12-byte
// header {4-character magic, a word carried along, u32 expanded size} and
// holds a zero-run, run-length or sliding-window body. The one-shot
// expanders turn a whole file into its destination in one call; the
// stepwise ones do the same a budget of input bytes at a time, keeping
// their state in one fixed work record per method.
//
// The work is done by host-side cores over plain byte ranges, shared by the
// guest functions, the fuzz target and the benchmark. Whatever the data
// says, a core writes only inside [out, out + size) and copies from the
// output only at or after `out`: a code that reaches back before the start
// gives zero bytes, and items that run past `size` are cut at it. Input
// ends at `in_len`; an expansion whose input runs out stops there.
#pragma once
#include <cstddef>

#include "game/guest.h"

// DISC_PackHdr, 12 bytes.
struct DISC_PackHdr {
    static constexpr Field<u32> magic{0x0};  // 4 characters, no terminator
    static constexpr Field<u32> extra{0x4};  // carried into a stepwise expansion's state
    static constexpr Field<u32> size{0x8};   // bytes of expanded data
};
constexpr u32 PS_HDR_SIZE = 12;

// The three 4-character magics, as pointers in the executable image: zero-run,
// run-length, sliding-window.
constexpr Global<u32> DISC_PackMagicTbl{0x3B38C0};  // [3]
enum : u32 { PS_ZERO = 0, PS_RUNLEN = 1, PS_SLIDE = 2, PS_STORED = 3 };

// ---- Stepwise work records -----------------------------------------------------

struct PS_ZerosWork {
    static constexpr Field<u32> dest{0x00};
    static constexpr Field<u8> phase{0x04};  // 1 zero count, 2 literal count, 3 literals, else end test
    static constexpr Field<u32> in{0x08};    // input offset from the packed file's start
    static constexpr Field<u32> out{0x0C};   // bytes written
    static constexpr Field<u32> extra{0x10};
    static constexpr Field<u32> size{0x14};
    static constexpr Field<u32> left{0x18};  // literals still to copy
};
constexpr u32 PS_ZerosWorkAddr = 0x437D68;

struct PS_RunlensWork {
    static constexpr Field<u8> phase{0x00};  // 0 control, 1 interpret, 2 fill, 3 literals, above 3 end test
    static constexpr Field<u8> ctrl{0x01};
    static constexpr Field<u8> fill{0x02};
    static constexpr Field<u32> dest{0x04};
    static constexpr Field<u32> left{0x08};  // bytes of the current item still to write
    static constexpr Field<u32> in{0x0C};
    static constexpr Field<u32> out{0x10};
    static constexpr Field<u32> extra{0x14};
    static constexpr Field<u32> size{0x18};
};
constexpr u32 PS_RunlensWorkAddr = 0x437D88;

struct PS_SlidesWork {
    static constexpr Field<u8> flags{0x00};
    static constexpr Field<u8> phase{0x01};  // 0 flag, 1 item, 2 b0, 3 b1, 4 code, 7 run, 8 literal
    static constexpr Field<u8> item{0x02};   // 0..7
    static constexpr Field<u16> code{0x04};  // b0 + (b1 << 8)
    static constexpr Field<u32> dest{0x08};
    static constexpr Field<u32> extra{0x0C};
    static constexpr Field<u32> size{0x10};
    static constexpr Field<u32> in{0x14};
    static constexpr Field<u32> out{0x18};
    static constexpr Field<s16> dist{0x1C};
    static constexpr Field<u16> left{0x1E};
    static constexpr Field<u16> unused{0x20};
};
constexpr u32 PS_SlidesWorkAddr = 0x437DA8;

// The sliding-window step's phase table in the executable image (nine
// handler addresses, phases 0 to 8) and the handlers it names. The step
// dispatches on the phase itself; phases 5 and 6, never set, and any value
// above 8 are handled as phase 0.
constexpr u32 PS_SlidesPhaseTbl = 0x3B3A00;
constexpr u32 PS_SLIDES_PHASE_AT[9] = {0x10DBFC, 0x10DC20, 0x10DC80, 0x10DCA8, 0x10DCDC, 0, 0, 0x10DDF4, 0x10DC44};

// ---- Host-side cores -----------------------------------------------------------

// One-shot: `in` is the whole packed file (header included), `out` holds
// `size` bytes. Results as the guest functions give them.
u32 ps_dec_zero(const u8* in, size_t in_len, u8* out, u32 size);    // bytes written
u32 ps_dec_runlen(const u8* in, size_t in_len, u8* out, u32 size);  // bytes written
u32 ps_dec_slide(const u8* in, size_t in_len, u8* out, u32 size);   // size

// Stepwise state, the fields of the work records. `phase` keeps the
// record's own numbering.
struct PsStepState {
    u32 phase = 0;
    u32 in = PS_HDR_SIZE, out = 0, size = 0, extra = 0;
    u32 left = 0;           // literals, run or fill bytes still to do
    u32 ctrl = 0, fill = 0; // run-length control byte and fill value
    u32 flags = 0, item = 0, code = 0;
    s32 dist = 0;
};
// One step with `budget` input bytes: the output position when the expansion
// is complete, minus it while it is not. `out` holds `out_len` bytes; the
// expansion ends at the smaller of that and the header's size. Input that
// ends before the output is complete ends the expansion (the position is
// returned, so that a caller's loop ends).
s32 ps_step_zero(PsStepState* s, const u8* in, size_t in_len, u8* out, u32 out_len, s32 budget);
s32 ps_step_runlen(PsStepState* s, const u8* in, size_t in_len, u8* out, u32 out_len, s32 budget);
s32 ps_step_slide(PsStepState* s, const u8* in, size_t in_len, u8* out, u32 out_len, s32 budget);
// A fresh expansion's state from a packed file's header (the zero-run
// literal count is the caller's to keep).
PsStepState ps_step_begin(u32 method, const u8* in, size_t in_len);

// ---- Guest functions -----------------------------------------------------------

void PS_DecZero(EeCtx* c);    // (destination, packed file) -> bytes written
void PS_DecRunlen(EeCtx* c);  // (destination, packed file) -> bytes written
void PS_DecSlide(EeCtx* c);   // (destination, packed file) -> size
void PS_FillMem(EeCtx* c);    // (address, u8 value, count) -> address

void PS_DecZerosBegin(EeCtx* c);       // (destination, packed file, budget)
void PS_DecRunlensBegin(EeCtx* c);     // (destination, packed file, budget)
void PS_DecSlidesBegin(EeCtx* c);      // (destination, packed file, budget)
void PS_DecZerosContinue(EeCtx* c);    // (packed file, budget)
void PS_DecRunlensContinue(EeCtx* c);  // (packed file, budget)
void PS_DecSlidesContinue(EeCtx* c);   // (packed file, budget)
void PS_DecZerosStep(EeCtx* c);        // (work record, packed file, budget)
void PS_DecRunlensStep(EeCtx* c);      // (work record, packed file, budget)
void PS_DecSlidesStep(EeCtx* c);       // (work record, packed file, budget)

