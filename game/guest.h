// The guest ABI: how a translated game function takes its arguments, gives
// its result, calls other guest code, keeps records on the guest stack,
// reaches guest records and overlay globals, and computes as the console's
// FPU does. Every translated function is written with these and nothing
// else; docs/guest-abi.md walks through one complete function line by line.
#pragma once
#include <atomic>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/dma/dmac.h"
#include "runtime/ee/cpu.h"
#include "game/dll_modules.h"
#include "runtime/ee/kernel.h"

#include "game/function_addresses.h"

// ---- Register values ------------------------------------------------------------
//
// A register holds a 32-bit value sign-extended to 64 bits, as MIPS keeps
// it; a 64-bit value (s64, u64, and a double, which the game's soft-float
// code keeps as its IEEE bits in one general register) fills the register.
// A callee reads a narrow argument from the low bits only.

inline u64 sext32(u32 v) { return (u64)(s64)(s32)v; }
inline u32 float_bits(float f) { return std::bit_cast<u32>(f); }
inline float bits_float(u32 b) { return std::bit_cast<float>(b); }

template <class T>
inline constexpr bool guest_int_v = std::is_integral_v<T> || std::is_enum_v<T>;

// The register image of a value passed in a general register.
template <class T>
inline u64 to_reg(T v) {
    static_assert(guest_int_v<T> || std::is_same_v<T, double>, "a general register holds integers and doubles");
    if constexpr (std::is_same_v<T, double>) return std::bit_cast<u64>(v);
    else if constexpr (sizeof(T) == 8) return (u64)v;
    else return sext32((u32)v);
}

// A value of type T from the low bits of a register image.
template <class T>
inline T from_reg(u64 r) {
    static_assert(guest_int_v<T> || std::is_same_v<T, double>, "a general register holds integers and doubles");
    if constexpr (std::is_same_v<T, double>) return std::bit_cast<double>(r);
    else if constexpr (std::is_same_v<T, bool>) return (u8)r != 0;
    else return (T)r;
}

// ---- Arguments and results ------------------------------------------------------
//
// Integer arguments (pointers are u32 guest addresses) are counted apart
// from float arguments. Integer argument i is in a0..a3, t0..t3 for i < 8;
// argument 8 + k is the k-th 8-byte slot of the caller's outgoing area, at
// sp + 8k on entry. Float argument i is in f12 + i (at most eight).
// Read the arguments at the top of the function, before opening a frame.

template <class T = u32>
inline T arg(EeCtx* c, int i) {
    if constexpr (std::is_same_v<T, u128>) {
        // A 128-bit argument is the whole general register of its position.
        if (i >= 8) rt_fatal(c, "128-bit argument %d: only a0..t3 carry 128-bit values", i);
        return c->r[R_A0 + i];
    } else {
        if (i < 8) return from_reg<T>(c->r[R_A0 + i].d[0]);
        return from_reg<T>(rd64(c, c->r[R_SP].w[0] + 8u * (u32)(i - 8)));
    }
}
inline float farg(EeCtx* c, int i) { return c->f[12 + i]; }

// The result: a float to f0, anything else to v0 by the register rule.
template <class T>
inline void ret(EeCtx* c, T v) {
    if constexpr (std::is_same_v<T, float>) c->f[0] = v;
    else if constexpr (std::is_same_v<T, u128>) c->r[R_V0] = v;  // the whole of v0
    else c->r[R_V0].d[0] = to_reg(v);
}
// The second result register, for the few functions that return a pair.
inline void ret_v1(EeCtx* c, u32 v) { c->r[R_V1].d[0] = sext32(v); }

// What a caller reads back after a call.
template <class R>
inline R result(EeCtx* c) {
    if constexpr (std::is_void_v<R>) return;
    else if constexpr (std::is_same_v<R, float>) return c->f[0];
    else if constexpr (std::is_same_v<R, u128>) return c->r[R_V0];
    else return from_reg<R>(c->r[R_V0].d[0]);
}

// ---- Guest stack frames ---------------------------------------------------------
//
// Records that other guest code or the runtime must see by address live in a
// frame on the guest stack: sp goes down by the size rounded up to 16 and
// comes back on every exit from the scope, early returns and stops included.
// Every frame passes the stack check on its way down: a frame past the
// bottom of its thread's stack stops the program before it is written.
class GuestFrame {
public:
    GuestFrame(EeCtx* c, u32 size) : c_(c), saved_(c->r[R_SP].d[0]) {
        sp_ = (u32)saved_ - ((size + 15u) & ~15u);
        rt_stack_check(c, sp_);
        c->r[R_SP].d[0] = sext32(sp_);
    }
    // A frame whose area starts on an `align`-byte boundary (16 or 64: the
    // stack matrices of the game's drawing code): sp goes down by the size
    // rounded up to 16 and then on to the boundary.
    GuestFrame(EeCtx* c, u32 size, u32 align) : c_(c), saved_(c->r[R_SP].d[0]) {
        if (align < 16 || (align & (align - 1))) rt_fatal(c, "frame alignment %u is not a power of two of 16 or more", align);
        sp_ = ((u32)saved_ - ((size + 15u) & ~15u)) & ~(align - 1);
        rt_stack_check(c, sp_);
        c->r[R_SP].d[0] = sext32(sp_);
    }
    ~GuestFrame() { c_->r[R_SP].d[0] = saved_; }
    GuestFrame(const GuestFrame&) = delete;
    GuestFrame& operator=(const GuestFrame&) = delete;
    // The guest address `off` bytes into the frame (sp + off).
    u32 addr(u32 off = 0) const { return sp_ + off; }

private:
    EeCtx* c_;
    u64 saved_;
    u32 sp_;
};

// A frame opened by hand, where a GuestFrame's scope cannot hold it (a body
// entered at its labels shares one frame and one epilogue): sp goes down by
// `bytes` through the same stack check; the epilogue adds them back.
inline u32 sp_lower(EeCtx* c, u32 bytes) {
    const u32 sp = c->r[R_SP].w[0] - bytes;
    rt_stack_check(c, sp);
    c->r[R_SP].d[0] = sext32(sp);
    return sp;
}

// ---- Calls ----------------------------------------------------------------------
//
// One call form for every call:
//
//     u32 n = call<u32>(c, 0x10E000, strlen, name);         // a translated function
//     call(c, 0x10E000, ld<u32>(c, task + 8), task);         // a guest address (rt_call)
//     float y = call<float>(c, 0x10E000, cosf, x);
//
// `from` is where the call is made: the call instruction's guest address
// when it is known, else the calling function's own address (0 only for a
// caller that has no guest address). ra holds from + 8 during the call and
// after it, as after a jump-and-link, so fatal messages ("from %s") and
// stack scans name the caller. Integers and doubles go to a0..t3 and then
// to an outgoing area that the call places below sp; floats go to f12
// onward. The result type picks v0 (integers, doubles) or f0 (float); void
// reads none. A function of another file or module is best called by its
// guest address: nothing more is needed to link, and a test can fake it.

// The callee: a translated function, or a guest address found by rt_call.
struct Callee {
    Callee(GuestFn f) : fn(f), addr(0) {}
    Callee(u32 a) : fn(nullptr), addr(a) {}
    GuestFn fn;
    u32 addr;
};

namespace guest_detail {
template <class T>
inline constexpr bool is_float_v = std::is_same_v<T, float>;

// Where each argument of a call goes, fixed when the call compiles: its
// place among the integer arguments (a0..t3, then the outgoing area) or
// among the float ones (f12 onward), so that passing an argument is one
// store with no test of how many came before it.
template <class... A>
struct ArgPlaces {
    static constexpr int n = (int)sizeof...(A);
    struct Places {
        int at[n > 0 ? n : 1];
    };
    static constexpr Places places = [] {
        Places p{};
        constexpr bool fl[] = {is_float_v<A>..., false};
        int ni = 0, nf = 0;
        for (int i = 0; i < n; i++) p.at[i] = fl[i] ? nf++ : ni++;
        return p;
    }();
};

template <int P, class T>
[[gnu::always_inline]] inline void put_arg(EeCtx* c, u32 out, T v) {
    if constexpr (is_float_v<T>) {
        c->f[12 + P] = v;
    } else if constexpr (std::is_same_v<T, u128>) {
        // One whole general register by its position; never the stack.
        if constexpr (P >= 8) rt_fatal(c, "128-bit argument %d: only a0..t3 carry 128-bit values", P);
        else c->r[R_A0 + P] = v;
    } else if constexpr (P < 8) {
        c->r[R_A0 + P].d[0] = to_reg(v);
    } else {
        wr64(c, out + 8u * (u32)(P - 8), to_reg(v));
    }
}

template <class... A, size_t... I>
[[gnu::always_inline]] inline void put_args([[maybe_unused]] EeCtx* c, [[maybe_unused]] u32 out, std::index_sequence<I...>, A... args) {
    (put_arg<ArgPlaces<A...>::places.at[I]>(c, out, args), ...);
}

// The arguments to their registers (and the outgoing area at `out`), ra,
// and the call.
template <class... A>
[[gnu::always_inline]] inline void pass_and_call(EeCtx* c, u32 from, Callee to, u32 out, A... args) {
    put_args(c, out, std::index_sequence_for<A...>{}, args...);
    c->r[R_RA].d[0] = sext32(from + 8);
    if (to.fn) to.fn(c);
    else rt_call(c, to.addr);
    c->r[R_RA].d[0] = sext32(from + 8);
}
}  // namespace guest_detail

template <class R = void, class... A>
inline R call(EeCtx* c, u32 from, Callee to, A... args) {
    constexpr int nf = (0 + ... + (guest_detail::is_float_v<A> ? 1 : 0));
    constexpr int ni = (int)sizeof...(A) - nf;
    static_assert(nf <= 8, "at most eight float arguments");
    // The outgoing area exists only when an argument reaches it.
    if constexpr (ni > 8) {
        GuestFrame out(c, 8u * (u32)(ni - 8));
        guest_detail::pass_and_call(c, from, to, out.addr(), args...);
    } else {
        guest_detail::pass_and_call(c, from, to, 0, args...);
    }
    return result<R>(c);
}

// The call form for a variadic callee (sprintf, printf, sscanf,
// PS2_SysError2, FSF_Print, ...): as call, but a float argument does not
// compile. C promotes a float passed through `...` to double, and the
// callee reads a double slot; a float would land in f12 where nobody looks
// (widen it with dp_widen, as the game's code does with fptodp).
template <class R = void, class... A>
inline R vcall(EeCtx* c, u32 from, Callee to, A... args) {
    static_assert(!(guest_detail::is_float_v<A> || ...),
                  "a float passed to a variadic function travels as a double: widen it with dp_widen");
    return call<R>(c, from, to, args...);
}

// A body run in place of a call from `from` to a function the caller has
// found the function table to hold: the arguments go to their registers
// and ra is from + 8, as the call sets them, then the body runs (a callable
// of no arguments, which may call out), ra is set again as the call leaves
// it, and the result is the body's value, or for a body of no value the
// result register as `call` reads it:
//
//     u32 ltm = run_in_place<u32>(
//         c, from, [&]() __attribute__((always_inline)) { return rw_frame_get_ltm_body(c, frame); }, frame);
//
// A hot walk marks the body's lambda always_inline, so that it is compiled
// into the walk as the body itself would be (a lambda left to the compiler
// may stay a call of its own, with the walk's values spilled around it); a
// small body run from many places of one caller is left to the compiler,
// which may keep it one call (the battle's side test).
// Only calls whose arguments fit the registers run in place.
template <class R = void, class Body, class... A>
[[gnu::always_inline]] inline R run_in_place(EeCtx* c, u32 from, Body&& body, A... args) {
    static_assert((int)sizeof...(A) - (0 + ... + (guest_detail::is_float_v<A> ? 1 : 0)) <= 8,
                  "a call run in place passes its integer arguments in a0..t3");
    guest_detail::put_args(c, 0, std::index_sequence_for<A...>{}, args...);
    c->r[R_RA].d[0] = sext32(from + 8);
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        c->r[R_RA].d[0] = sext32(from + 8);
        return result<R>(c);
    } else {
        R v = (R)body();
        c->r[R_RA].d[0] = sext32(from + 8);
        return v;
    }
}

// The size to register a function with when its size is not known (0 would
// make the record a label).
constexpr u32 SIZE_UNKNOWN = 4;

// A record that has no name of its own in the game (no symbol, no known
// name) is named for its guest address, func_%08X in upper-case hex:
// GAME_FUNC(func_0010E3A8, 0x10E3A8, 0x40). A label's table name is its
// function's name and its offset, "body+0x<offset>" in lower-case hex
// ("GAME_Main+0x44"); the tables make it from the GAME_LABEL record.

// The tracing hook every translated function opens with.
inline void enter(EeCtx* c, u32 addr) {
    if (rt_trace_on) rt_enter(c, addr);
}

// The preemption point at a loop's back edge: pending interrupt work runs
// and another guest thread may take the CPU.
inline void preempt(EeCtx* c) {
    if (rt_irq_pending.load(std::memory_order_relaxed)) rt_poll(c);
}
// The back edge of a loop that waits for the hardware, the IOP or the
// vertical-blank clock: a preemption point at which the host thread sleeps
// until what the loop waits for may have come (rt_wait), instead of
// spinning.
inline void wait_event(EeCtx* c) { rt_wait(c); }

// ---- Guest memory, typed --------------------------------------------------------

// T is an integer type of 1 to 8 bytes, float, double or u128.
template <class T>
inline constexpr bool guest_loadable_v = guest_int_v<T> || std::is_same_v<T, float> ||
                                         std::is_same_v<T, double> || std::is_same_v<T, u128>;

template <class T>
inline T ld(EeCtx* c, u32 a) {
    static_assert(guest_loadable_v<T>, "not a guest memory type");
    if constexpr (std::is_same_v<T, u128>) {
        u128 v;
        rd128(c, a, &v);
        return v;
    } else if constexpr (std::is_same_v<T, float>) return bits_float(rd32(c, a));
    else if constexpr (std::is_same_v<T, double>) return std::bit_cast<double>(rd64(c, a));
    else if constexpr (sizeof(T) == 1) return (T)rd8(c, a);
    else if constexpr (sizeof(T) == 2) return (T)rd16(c, a);
    else if constexpr (sizeof(T) == 4) return (T)rd32(c, a);
    else return (T)rd64(c, a);
}
template <class T>
inline void st(EeCtx* c, u32 a, T v) {
    static_assert(guest_loadable_v<T>, "not a guest memory type");
    if constexpr (std::is_same_v<T, u128>) wr128(c, a, &v);
    else if constexpr (std::is_same_v<T, float>) wr32(c, a, float_bits(v));
    else if constexpr (std::is_same_v<T, double>) wr64(c, a, std::bit_cast<u64>(v));
    else if constexpr (sizeof(T) == 1) wr8(c, a, (u8)v);
    else if constexpr (sizeof(T) == 2) wr16(c, a, (u16)v);
    else if constexpr (sizeof(T) == 4) wr32(c, a, (u32)v);
    else wr64(c, a, (u64)v);
}

// A field of a guest record: its type and byte offset. With an index it is
// element i of an array field.
//
//     struct SYS_TaskRec {
//         static constexpr Field<u32> next{0x0};
//         static constexpr Field<u16> prio{0xC};
//     };
//     u32 n = SYS_TaskRec::next.get(c, task);
template <class T>
struct Field {
    u32 off;
    constexpr u32 at(u32 base, u32 i = 0) const { return base + off + i * (u32)sizeof(T); }
    T get(EeCtx* c, u32 base) const { return ld<T>(c, at(base)); }
    T get(EeCtx* c, u32 base, u32 i) const { return ld<T>(c, at(base, i)); }
    void set(EeCtx* c, u32 base, T v) const { st<T>(c, at(base), v); }
    void set(EeCtx* c, u32 base, u32 i, T v) const { st<T>(c, at(base, i), v); }
};

// A variable (or array) at a fixed guest address.
//
//     constexpr Global<u32> SYS_VsyncVal{0x442CC8};
//     SYS_VsyncVal.set(c, 1);
template <class T>
struct Global {
    u32 addr;
    constexpr u32 at(u32 i = 0) const { return addr + i * (u32)sizeof(T); }
    T get(EeCtx* c) const { return ld<T>(c, addr); }
    T get(EeCtx* c, u32 i) const { return ld<T>(c, at(i)); }
    void set(EeCtx* c, T v) const { st<T>(c, addr, v); }
    void set(EeCtx* c, u32 i, T v) const { st<T>(c, at(i), v); }
};

// True when the host byte ranges [a, a + na) and [b, b + nb) share no byte:
// two host views that a fast path reads and writes side by side must be
// apart, or a store through one would change what the other holds.
inline bool host_apart(const u8* a, u32 na, const u8* b, u32 nb) {
    uintptr_t x = (uintptr_t)a, y = (uintptr_t)b;
    return x + na <= y || y + nb <= x;
}

// A guest record of `size` bytes at `addr` read and written through one
// checked host view: when the whole record lies in one block of RAM or the
// scratchpad its address is translated once and every field goes straight
// to its host bytes; anywhere else (a hardware register, a record across a
// block's end) each field is the ordinary ld/st. Either way the same bytes
// are read and written in the same order. The view is taken afresh after
// anything that may move data (a call that frees or reallocates).
//
//     GuestRec t(c, task, 0x20);
//     u32 n = t.get(SYS_TaskRec::next);
//     t.set(SYS_TaskRec::prio, (u16)3);
struct GuestRec {
    EeCtx* c;
    u32 a;     // the record's guest address
    u32 size;  // its bytes
    u8* h;     // its host bytes, or null
    GuestRec(EeCtx* ctx, u32 addr, u32 n) : c(ctx), a(addr), size(n), h(rt_guest_range(addr, n)) {}
    // True when the whole record has host bytes.
    explicit operator bool() const { return h != nullptr; }
    u32 addr() const { return a; }
    // The T at byte `off` (a field reaching past the record goes through ld/st).
    template <class T>
    T load(u32 off) const {
        if (h && off + (u32)sizeof(T) <= size) return rt_load_<T>(h + off);
        return ld<T>(c, a + off);
    }
    template <class T>
    void store(u32 off, T v) const {
        if (h && off + (u32)sizeof(T) <= size) rt_store_<T>(h + off, v);
        else st<T>(c, a + off, v);
    }
    template <class T>
    T get(Field<T> f) const { return load<T>(f.off); }
    template <class T>
    void set(Field<T> f, T v) const { store<T>(f.off, v); }
    // On to the record at `to` of the same size, the next on a list. A
    // pool's list mostly links each slot to the one right after it: then the
    // host view steps on by itself, and the walk's reads need not wait for
    // the link word (the link only decides the branch).
    void move(u32 to) {
        if (__builtin_expect(h != nullptr && to == a + size && rt_guest_range(a, 2 * size) == h, 1)) {
            a = to;
            h += size;
            return;
        }
        retake(to);
    }
    [[gnu::noinline]] void retake(u32 to) { *this = GuestRec(c, to, size); }
};

// ---- Integer arithmetic ----------------------------------------------------------
//
// Guest words wrap modulo 2^32: compute in u32 (s32 overflow is undefined in
// C++) and shift in u32. Division never uses a raw `/` on guest values.

inline s32 add32(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }
inline s32 sub32(s32 a, s32 b) { return (s32)((u32)a - (u32)b); }
inline s32 mul32(s32 a, s32 b) { return (s32)((u32)a * (u32)b); }

// DIV / DIVU with the console's results (div_s, div_u), the quotient from LO
// and the remainder from HI. The _trap forms are the game compiler's guarded
// division: a zero divisor reaches its BREAK at `brk` (rt_break, fatal).
inline s32 div_q(EeCtx* c, s32 a, s32 b) { div_s(c, 0, a, b); return c->lo.sw[0]; }
inline s32 div_r(EeCtx* c, s32 a, s32 b) { div_s(c, 0, a, b); return c->hi.sw[0]; }
inline u32 divu_q(EeCtx* c, u32 a, u32 b) { div_u(c, 0, a, b); return c->lo.w[0]; }
inline u32 divu_r(EeCtx* c, u32 a, u32 b) { div_u(c, 0, a, b); return c->hi.w[0]; }
inline s32 div_trap(EeCtx* c, u32 brk, s32 a, s32 b) {
    if (b == 0) rt_break(c, brk);
    return div_q(c, a, b);
}
inline s32 rem_trap(EeCtx* c, u32 brk, s32 a, s32 b) {
    if (b == 0) rt_break(c, brk);
    return div_r(c, a, b);
}
inline u32 divu_trap(EeCtx* c, u32 brk, u32 a, u32 b) {
    if (b == 0) rt_break(c, brk);
    return divu_q(c, a, b);
}
inline u32 remu_trap(EeCtx* c, u32 brk, u32 a, u32 b) {
    if (b == 0) rt_break(c, brk);
    return divu_r(c, a, b);
}

// ---- Single-precision arithmetic with the console FPU's results ---------------
//
// Each operation is rounded to single precision first; then a result whose
// exponent field is 0 becomes a zero of its sign and one whose exponent field
// is 255 the largest finite value of its sign. Division is fpu_div (a zero
// divisor gives the largest finite value with the sign of a XOR b).
// Comparisons are the ordinary ones (false when an operand is a NaN).

//
// The ordinary result (exponent field 1 to 254) is returned as it is, in the
// register that holds it, with the exponent test off the value's path: a
// chain of dependent operations then waits on the arithmetic alone.
// The rare results take one out-of-line step, so the code inlined at each
// operation stays small.
[[gnu::cold, gnu::noinline]] inline float fpu_res_ruled(u32 b) {
    u32 s = b & 0x80000000u;
    return bits_float((b & 0x7F800000u) ? (s | 0x7F7FFFFFu) : s);
}
inline float fpu_res(float r) {
    u32 b = float_bits(r);
    if (__builtin_expect(((b >> 23) & 0xFF) - 1u < 254u, 1)) return r;
    return fpu_res_ruled(b);
}
inline float fpu_add(float a, float b) { return fpu_res(a + b); }
inline float fpu_sub(float a, float b) { return fpu_res(a - b); }
inline float fpu_mul(float a, float b) { return fpu_res(a * b); }
// MADD.S / MSUB.S: the product is rounded and ruled before the sum.
inline float fpu_madd(float acc, float a, float b) { return fpu_add(acc, fpu_mul(a, b)); }
inline float fpu_msub(float acc, float a, float b) { return fpu_sub(acc, fpu_mul(a, b)); }
// SQRT.S: the square root of the absolute value.
inline float fpu_sqrt(float a) { return fpu_res(std::sqrt(std::fabs(a))); }
// RSQRT.S: a / sqrt(|b|) with the division's rules.
inline float fpu_rsqrt(float a, float b) { return fpu_div(a, std::sqrt(std::fabs(b))); }
// CVT.W.S: toward zero, saturating at 2147483647 and -2147483648 (an
// exponent-255 pattern saturates by its sign).
inline s32 fpu_cvt_w(float a) {
    u32 b = float_bits(a);
    if (((b >> 23) & 0xFF) >= 158) return (b & 0x80000000u) ? (s32)0x80000000u : 0x7FFFFFFF;
    return (s32)a;
}
// CVT.S.W: rounds to nearest.
inline float fpu_cvt_s(s32 i) { return (float)i; }

// Double-precision steps go through the game's soft-float routines, which
// are IEEE double arithmetic: widen, compute with host double operators,
// round back. These are the pure forms that softfloat.cpp registers.
inline double dp_widen(float f) { return (double)f; }  // fptodp
inline float dp_round(double d) { return (float)d; }   // dptofp
// dptoli: toward zero; NaN gives 0, beyond the range saturates.
inline s32 dp_to_s32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483648.0) return 0x7FFFFFFF;
    if (d <= -2147483648.0) return (s32)0x80000000u;
    return (s32)d;
}
// fptoui: toward zero; NaN and negative values give 0, 2^32 and up 0xFFFFFFFF.
inline u32 fp_to_u32(float f) {
    if (std::isnan(f) || f <= 0.0f) return 0;
    if (f >= 4294967296.0f) return 0xFFFFFFFFu;
    return (u32)f;
}
// dpcmp: 1, 0 or -1; 1 when either operand is a NaN.
inline s32 dp_compare(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

// ---- Labels and jump tables -----------------------------------------------------
//
// A jump-table word in guest data is a label address. The function switches
// on its own label addresses (each registered with GAME_LABEL / DLL_LABEL as
// a size-0 record) and hands any other word to jump(), which continues as
// rt_jump does: into the known function or label at that address, or the
// fatal stop "call to %08X, which is not a known function (from %s)".
//
//     switch (u32 to = jump_word(c, 0x3B0120, i)) {
//     case 0x1B4C10: ...; break;
//     default: return jump(c, to);
//     }
inline u32 jump_word(EeCtx* c, u32 table, u32 i) { return ld<u32>(c, table + 4 * i); }
inline void jump(EeCtx* c, u32 to) { rt_jump(c, to); }

// ---- Overlay code -----------------------------------------------------------------
//
// An overlay's code is registered at its offsets from the module's load base
// (DLL_FUNC). It finds its globals through the instruction pairs the overlay
// loader relocated (a `lui` with the high half, then an instruction whose
// immediate is the sign-extended low half) and the targets of calls into
// other modules through the call words the loader patched, both read from
// the running module image at the time of use.

// The address a relocated pair builds: (lui immediate << 16) + (s16) low.
inline u32 hi_lo(EeCtx* c, u32 lui_addr, u32 imm_addr) {
    return (ld<u32>(c, lui_addr) << 16) + (u32)(s32)(s16)(ld<u32>(c, imm_addr) & 0xFFFF);
}
// A relocated pair whose low half is zero-extended: `lui` with the high half,
// then `ori` with the low half, (lui immediate << 16) | low. A `lui`/`addiu`
// pair (hi_lo) carries the low half's sign in its high half; this one does
// not, so the two differ for every address whose low half is 0x8000 or more.
inline u32 hi_ori(EeCtx* c, u32 lui_addr, u32 imm_addr) {
    return (ld<u32>(c, lui_addr) << 16) | (ld<u32>(c, imm_addr) & 0xFFFF);
}

// The target of a patched jump-and-link word: (word x 4) AND 0x0FFFFFFC.
inline u32 jal_target(EeCtx* c, u32 word_addr) { return (ld<u32>(c, word_addr) << 2) & 0x0FFFFFFCu; }

// A module as the test fixture and the runtime see it: where it is loaded
// now. Overlay code reads its offsets from a module layout (below), never
// from a literal.
struct Dll {
    const u32* base;  // the module's load-base cell
    u32 at(u32 off) const { return *base + off; }
    u32 pair(EeCtx* c, u32 lui_off, u32 imm_off) const { return hi_lo(c, at(lui_off), at(imm_off)); }
    u32 call_target(EeCtx* c, u32 jal_off) const { return jal_target(c, at(jal_off)); }
    u32 pair_ori(EeCtx* c, u32 lui_off, u32 imm_off) const { return hi_ori(c, at(lui_off), at(imm_off)); }
    // The value a relocated jump-table word holds for the label at `off`:
    // what a switch of overlay code compares against.
    u32 label(u32 off) const { return at(off); }
};
inline constexpr Dll dll_bmap{&dll_bmap_base}, dll_emov{&dll_emov_base}, dll_fmap{&dll_fmap_base},
    dll_haichi{&dll_haichi_base}, dll_sento{&dll_sento_base}, dll_sound{&dll_sound_base},
    dll_staff{&dll_staff_base}, dll_stest{&dll_stest_base}, dll_sub{&dll_sub_base},
    dll_title{&dll_title_base}, dll_tmap{&dll_tmap_base};

// ---- Module layouts ------------------------------------------------------------
//
// Most overlays are named function by function, label by label and global
// by global, but their offsets are the image's and mostly not known yet.
// Each image has one offsets table: one row per function, label, global,
// table, relocated pair and call word its code uses, each named once and
// OFF_UNKNOWN unless given (game/<module>/<module>_offsets.h); a label's name is its
// function's and its distance ("MSF_MsgLayout+0xac"). A body reads every
// offset from a layout built from its image's table, never from a literal:
// the same body serves every image that carries it, and a real offset is
// entered once, in the table. Reading a row of unknown offset stops with
// "the %s layout lacks the offset of %s".
constexpr u32 OFF_UNKNOWN = 0xFFFFFFFFu;

// One named offset from the module's load base. A row given only its name
// is unknown, never 0.
struct Off {
    const char* name;
    u32 off = OFF_UNKNOWN;
    constexpr bool known() const { return off != OFF_UNKNOWN; }
};

// The offset of a row in an image that holds a copy of the code `delta`
// bytes away from the image whose offsets a table names.
constexpr u32 shifted(u32 off, s32 delta) { return off + (u32)delta; }

// The module a layout belongs to; a layout record derives from it and adds
// its rows as Off members, and nothing else.
struct DllLayout {
    const char* module;  // "fmap", "tmap", ... as the fatal message names it
    const u32* base;     // the module's load-base cell
    u32 off(EeCtx* c, const Off& o) const {
        if (!o.known()) rt_fatal(c, "the %s layout lacks the offset of %s", module, o.name);
        return o.off;
    }
    // The guest address of a row in the running image.
    u32 at(EeCtx* c, const Off& o) const { return *base + off(c, o); }
    // A label's address: the value its relocated jump-table words hold.
    u32 label(EeCtx* c, const Off& o) const { return at(c, o); }
    u32 pair(EeCtx* c, const Off& lui, const Off& imm) const { return hi_lo(c, at(c, lui), at(c, imm)); }
    u32 pair_ori(EeCtx* c, const Off& lui, const Off& imm) const { return hi_ori(c, at(c, lui), at(c, imm)); }
    u32 call_target(EeCtx* c, const Off& jal) const { return jal_target(c, at(c, jal)); }
};

// The rows of a layout record, in member order.
template <class L>
std::vector<Off> dll_layout_rows(const L& layout) {
    constexpr size_t n = (sizeof(L) - sizeof(DllLayout)) / sizeof(Off);
    static_assert(std::is_base_of_v<DllLayout, L> && sizeof(L) == sizeof(DllLayout) + n * sizeof(Off),
                  "a layout record is a DllLayout and Off rows, nothing else");
    struct Image {
        DllLayout head;
        Off rows[n];
    };
    const Image img = std::bit_cast<Image>(layout);
    return std::vector<Off>(img.rows, img.rows + n);
}

// A function (or label) row of a layout: registered in the module's table
// at its offset when the offset is known, left out when it is not.
struct LayoutFunc {
    const Off* at;  // the layout's row
    u32 size;       // 0 for a label
    GuestFn fn;
};
// The entry point of one image's copy of a body: the body over that
// image's layout. A layout's function rows name them:
//     {&L.open, SIZE_UNKNOWN, layout_entry<L, KIND_Open_body>}
template <auto& L, auto Body>
void layout_entry(EeCtx* c) {
    Body(c, L);
}
// The table entries of the rows whose offsets are known (for a test module).
std::vector<FuncTabEntry> dll_layout_entries(const LayoutFunc* rows, int count);
template <size_t N>
std::vector<FuncTabEntry> dll_layout_entries(const LayoutFunc (&rows)[N]) {
    return dll_layout_entries(rows, (int)N);
}

// Registers one body's function rows in its module's table (static
// initialisation, one object per body and image):
//     static DllLayoutRegistration fmap_kind_reg{&fmap_registry, "KIND_Dispatch", fmap_kind, kind_funcs<fmap_kind>};
// The body's rows are checked first: a label row is known exactly when its
// function's row is, at the distance its name gives; other rows may be
// known or not one by one (a function whose offset is known enters the
// table, and its body stops naming a row it reads whose offset is not). A
// body that breaks this is refused, and so is a row that an earlier body of
// the same module gives another offset, and a layout that names two rows of
// different offsets alike. A refused body enters nothing; its
// message names the module, the body and the row ("the fmap layout of
// KIND_Dispatch is half known: it has KIND_Dispatch but lacks
// KIND_Dispatch+0x40"), and the start stops with it once the executable is
// loaded.
class DllLayoutRegistration {
public:
    template <class L, size_t N>
    DllLayoutRegistration(FuncRegistry* reg, const char* body, const L& layout, const LayoutFunc (&funcs)[N])
        : DllLayoutRegistration(reg, body, layout.module, dll_layout_rows(layout), funcs, (int)N, &layout) {}
    // `layout`, when given, names the layout object the rows were read
    // from: the many bodies registered over one layout object have their
    // rows checked once.
    DllLayoutRegistration(FuncRegistry* reg, const char* body, const char* module, std::vector<Off> rows,
                          const LayoutFunc* funcs, int count, const void* layout = nullptr);
    ~DllLayoutRegistration();
    DllLayoutRegistration(const DllLayoutRegistration&) = delete;
    DllLayoutRegistration& operator=(const DllLayoutRegistration&) = delete;
    // Why the body was refused, empty when it was not.
    const std::string& refused() const { return refused_; }
    // The function and label records it entered.
    int entered() const { return (int)records_.size(); }

private:
    void check_labels();
    friend std::vector<std::string> dll_layout_refusals();
    friend std::vector<FuncTabEntry> dll_registry_entries(const FuncRegistry* reg);
    friend std::vector<const Off*> dll_registry_rows(const FuncRegistry* reg);
// Every function and label row of the accepted bodies registered in `reg`,
// known or not, in registration order: the rows of the layouts they were
// registered over (a fixture tells a module's function rows from its data
// rows by it).
std::vector<const Off*> dll_registry_rows(const FuncRegistry* reg);
    FuncRegistry* reg_;
    const char* body_;
    const char* module_;
    std::vector<Off> rows_;
    std::string refused_;
    std::vector<FuncRecord*> records_;
    const LayoutFunc* funcs_;
    int count_;
    DllLayoutRegistration* next_;
};
// The messages of every refused body, in registration order.
std::vector<std::string> dll_layout_refusals();
// Every function and label row of the accepted bodies registered in `reg`
// whose offset is known when this is called, in registration order: the
// module's table as registration entered it, and also the rows a test fixture
// has since given fixture offsets in a layout that is a variable (an image
// whose functions have no known offset yet).
std::vector<FuncTabEntry> dll_registry_entries(const FuncRegistry* reg);
// Every function and label row of the accepted bodies registered in `reg`,
// known or not, in registration order: the rows of the layouts they were
// registered over (a fixture tells a module's function rows from its data
// rows by it).
std::vector<const Off*> dll_registry_rows(const FuncRegistry* reg);

// ---- 128-bit values ---------------------------------------------------------------
//
// A general register is 128 bits wide. LQ and SQ move a whole register from
// and to guest memory at the address with its low four bits cleared; the
// 128-bit moves copy whole registers. arg<u128>, ret(c, u128), call<u128>
// and u128 arguments of call take the whole register (a u128 argument takes
// the general register of its position, a0..t3).
inline void lq(EeCtx* c, int rt, u32 a) { rd128(c, a & ~15u, &c->r[rt]); }
inline void sq(EeCtx* c, int rt, u32 a) { wr128(c, a & ~15u, &c->r[rt]); }
inline u128 gpr128(EeCtx* c, int r) { return c->r[r]; }
inline void set_gpr128(EeCtx* c, int r, const u128& v) {
    if (r != R_ZERO) c->r[r] = v;
}
// PCPYLD and PCPYUD, the moves that build a quadword from two doublewords:
// PCPYLD rd = {low of rt, low of rs}, PCPYUD rd = {high of rs, high of rt}
// (low doubleword first). The other MMI operations are the runtime's
// mmi_ routines (mmi_padduw, mmi_paddsh, mmi_ppacb) on register numbers.
inline void mmi_pcpyld(EeCtx* c, int rd, int rs, int rt) {
    u128 v;
    v.d[0] = c->r[rt].d[0];
    v.d[1] = c->r[rs].d[0];
    set_gpr128(c, rd, v);
}
inline void mmi_pcpyud(EeCtx* c, int rd, int rs, int rt) {
    u128 v;
    v.d[0] = c->r[rs].d[1];
    v.d[1] = c->r[rt].d[1];
    set_gpr128(c, rd, v);
}

// ---- Small records by value --------------------------------------------------------
//
// A record of at most 8 bytes passed or returned by value travels as its
// bytes in one general register, the first byte lowest (a 4-byte colour
// record is the low word of v0). These move such a record between guest
// memory and the register image that arg, call and ret carry.
inline u64 record_bits(EeCtx* c, u32 addr, u32 size) {
    u64 v = 0;
    for (u32 i = 0; i < size && i < 8; i++) v |= (u64)ld<u8>(c, addr + i) << (8 * i);
    return v;
}
inline void put_record_bits(EeCtx* c, u32 addr, u32 size, u64 bits) {
    for (u32 i = 0; i < size && i < 8; i++) st<u8>(c, addr + i, (u32)(bits >> (8 * i)) & 0xFF);
}

// ---- Kernel and hardware ----------------------------------------------------------
//
// A SYSCALL instruction at `at`: the call number goes to v1 (negative for
// the interrupt-context "i" forms), the arguments are in a0..a3 and t0 as
// the code set them, the result comes back in v0.
inline void guest_syscall(EeCtx* c, u32 at, s32 num) {
    c->r[R_V1].d[0] = (u64)(s64)num;
    rt_syscall(c, at);
}
// BC0F back to itself: the wait until every DMA channel D_PCR names has
// ended (rt_cpcond0), with the wait point of every wait loop, so that the
// channel-end handlers run while the code waits.
inline void wait_cpcond0(EeCtx* c) {
    while (!rt_cpcond0()) wait_event(c);
}

// ---- Variadic functions -----------------------------------------------------------
//
// The game's va_list is one u32: the guest address of the next argument's
// 8-byte slot. Each variadic argument takes one slot in call order: an
// integer or address in the low 4 bytes (sign-extended through the slot, as
// its register held it), a 64-bit integer or a double (IEEE bits; a float
// argument is widened to double by the caller) in the whole slot. A caller
// passes variadic arguments like any others (call<>); the callee opens
// VarArgs first, which stores a0..t3 in the 64 bytes below its incoming sp,
// so that they run on into the caller's outgoing area (argument 8 at the
// incoming sp), and list(n) is the va_list whose first argument is n.
class VarArgs {
public:
    explicit VarArgs(EeCtx* c) : frame_(c, 64) {
        for (int i = 0; i < 8; i++) st<u64>(c, frame_.addr(8u * (u32)i), c->r[R_A0 + i].d[0]);
    }
    u32 list(int first) const { return frame_.addr(8u * (u32)first); }

private:
    GuestFrame frame_;
};

// The next variadic argument of type T; advances the va_list.
template <class T>
inline T vararg(EeCtx* c, u32& ap) {
    static_assert(!std::is_same_v<T, float>, "floats travel as doubles");
    T v = from_reg<T>(ld<u64>(c, ap));
    ap += 8;
    return v;
}

// ---- The game's fatal stops -----------------------------------------------------
//
// PS2_SysError and its relatives end in game_fatal with a message text in
// guest memory and the values they report. The hook answers: the runtime's
// with rt_fatal, the test fixture's with a C++ exception.
typedef void (*GameFatalHook)(EeCtx* c, u32 msg, const u32* values, int count);
extern GameFatalHook game_fatal_hook;
[[noreturn]] void game_fatal(EeCtx* c, u32 msg, std::initializer_list<u32> values = {});
// The runtime's answer: rt_fatal with the text and the values.
[[noreturn]] void game_fatal_default(EeCtx* c, u32 msg, const u32* values, int count);

// A guest text for host messages: at most `max` bytes up to its terminator,
// control bytes shown as \xNN. Never fails; unreadable bytes end the text.
std::string guest_text(u32 addr, u32 max = 256);

// ---- The game's C library and soft-float routines -------------------------------
//
// Translated functions like any other; those with known guest addresses are
// registered there. Text is handled byte by byte (Shift-JIS passes through).

// They live in namespace libc: their names are the host C library's too, and
// a global overload such as free(EeCtx*) would make host calls like
// free(nullptr) ambiguous.
namespace libc {
void memcpy(EeCtx* c);
void memset(EeCtx* c);
void strcpy(EeCtx* c);
void strncpy(EeCtx* c);
void strcat(EeCtx* c);
void strncat(EeCtx* c);
void strcmp(EeCtx* c);
void strncmp(EeCtx* c);
void strlen(EeCtx* c);
void strstr(EeCtx* c);
void strtok(EeCtx* c);

void sprintf(EeCtx* c);
void printf(EeCtx* c);  // (format, ...) -> characters written, to the console output
void vsprintf(EeCtx* c);
void sscanf(EeCtx* c);
void fopen(EeCtx* c);
void fclose(EeCtx* c);
void fread(EeCtx* c);
void fwrite(EeCtx* c);
void fgets(EeCtx* c);
void fputs(EeCtx* c);
void feof(EeCtx* c);
void fseek(EeCtx* c);
void fflush(EeCtx* c);
void ftell(EeCtx* c);

void malloc(EeCtx* c);
void free(EeCtx* c);
void realloc(EeCtx* c);
void calloc(EeCtx* c);
void qsort(EeCtx* c);
void atoi(EeCtx* c);
void atof(EeCtx* c);
void itoa(EeCtx* c);
}  // namespace libc

void fptodp(EeCtx* c);
void dptofp(EeCtx* c);
void dpadd(EeCtx* c);
void dpsub(EeCtx* c);
void dpmul(EeCtx* c);
void dpdiv(EeCtx* c);
void dpcmp(EeCtx* c);
void dptoli(EeCtx* c);
void litodp(EeCtx* c);
void fptoui(EeCtx* c);
void __divdi3(EeCtx* c);
void __udivdi3(EeCtx* c);
void __moddi3(EeCtx* c);
void __umoddi3(EeCtx* c);
void __muldi3(EeCtx* c);     // 64-bit product, the low 64 bits
void __floatdisf(EeCtx* c);  // s64 -> float, rounded to nearest
void __floatundisf(EeCtx* c); // u64 -> float, rounded to nearest
void __fixunssfsi(EeCtx* c); // float -> u32 as fptoui

// The formatter behind sprintf and vsprintf, for host code that renders a
// guest format (fatal messages, console output): the text the guest format
// at `fmt` makes of the va_list `ap`.
std::string libc_format(EeCtx* c, u32 fmt, u32 ap);

// The heap behind malloc and free. It takes its region from SetupHeap
// (kernel_heap_start / kernel_heap_end) at the first allocation; a test sets
// a region of its own with libc_heap_reset, which also forgets every block.
void libc_heap_reset(u32 start, u32 end);
// Bytes of the block at `addr`, 0 when no block starts there.
u32 libc_heap_block_size(u32 addr);
