// The maths library: every function within one unit in the last place of
// the correctly rounded result (a long double reference rounded once),
// signed zeros, large arguments, and the answers outside the domain.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "support/tools/float_cases.h"
#include "support/game/game_fixture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/libm.h"

// Runs the game's maths functions as guest calls and holds their results against the host's long
// double functions. The sweeps measure the distance in units in the last place, while bit
// comparisons settle the cases where the sign of a zero matters. Small wrappers fix the argument
// and result types, so that a test names just the function and its values. The last test compares
// register state as well, and puts fakes in the function table once its comparisons with the
// game's own functions are done.
class Libm : public GameFixture {
protected:
    float f1(GuestFn fn, float x) { return call<float>(c, 0, fn, x); }
    // The names follow atan2f's order. For powf the first value is the base and the second the
    // exponent, so 2 and 10 give 1024.
    float f2(GuestFn fn, float y, float x) { return call<float>(c, 0, fn, y, x); }
    double d1(GuestFn fn, double x) { return call<double>(c, 0, fn, x); }
    double d2(GuestFn fn, double y, double x) { return call<double>(c, 0, fn, y, x); }
};

TEST_F(Libm, SineAndCosineWithinOneUlp) {
    // Near multiples of pi/2 the sine or cosine is almost zero, so a small absolute error becomes
    // many units in the last place. The huge values test the reduction by pi.
    std::vector<float> xs = {0.0f, 1e-30f, 1e-8f, 0.5f, 1.0f, 1.5707964f, 3.1415927f, 6.2831855f, 100.0f,
                             1e4f, 123456.7f, 1e10f, 1e20f, 1e30f, 3.4e38f};
    for (float x : spread(-1000.0f, 1000.0f, 400)) xs.push_back(x);
    for (float x : xs) {
        for (float a : {x, -x}) {
            float s = f1(libc::sinf, a), co = f1(libc::cosf, a);
            // Widening the float is exact, so the reference is the sine of the very value passed,
            // not of the decimal in the list.
            EXPECT_LE(ulps(s, (float)sinl((long double)a)), 1) << a;
            EXPECT_LE(ulps(co, (float)cosl((long double)a)), 1) << a;
        }
    }
    // Signed zeros, and a denormal argument taken as the zero of its sign.
    EXPECT_TRUE(same_bits(f1(libc::sinf, -0.0f), -0.0f));
    // An equality check would take -0.0f for 0.0f, hence the comparison by bits.
    EXPECT_TRUE(same_bits(f1(libc::sinf, 0.0f), 0.0f));
    EXPECT_EQ(f1(libc::cosf, -0.0f), 1.0f);
    EXPECT_TRUE(same_bits(f1(libc::sinf, -1e-40f), -0.0f));
    // Reached at their guest addresses.
    EXPECT_EQ(call<float>(c, 0, addr_of::sinf, 0.5f), f1(libc::sinf, 0.5f));
    EXPECT_EQ(call<float>(c, 0, addr_of::cosf, 0.5f), f1(libc::cosf, 0.5f));
}

TEST_F(Libm, Atan2fQuadrantsAndZeros) {
    const float pi = 3.1415927f;
    // With y zero, the sign of x chooses between 0 and pi and the sign of y carries over to the
    // result. In the last case y / x would be 1e60, beyond a float, yet the angle must still be
    // pi/2.
    struct Case {
        float y, x, want;
    } exact[] = {{0.0f, 1.0f, 0.0f},       {-0.0f, 1.0f, -0.0f}, {0.0f, -1.0f, pi},     {-0.0f, -1.0f, -pi},
                 {0.0f, 0.0f, 0.0f},       {-0.0f, 0.0f, -0.0f}, {0.0f, -0.0f, pi},     {-0.0f, -0.0f, -pi},
                 {1.0f, 0.0f, pi / 2},     {-1.0f, 0.0f, -pi / 2}, {1e30f, 1e-30f, pi / 2}};
    for (const Case& k : exact) EXPECT_TRUE(same_bits(f2(libc::atan2f, k.y, k.x), k.want)) << k.y << " " << k.x;
    std::vector<float> ys = spread(-50.0f, 50.0f, 60), xs = spread(-3.0f, 3.0f, 60);
    for (float y : ys)
        for (float x : xs) EXPECT_LE(ulps(f2(libc::atan2f, y, x), (float)atan2l(y, x)), 1) << y << " " << x;
    EXPECT_EQ(call<float>(c, 0, addr_of::atan2f, 1.0f, 2.0f), f2(libc::atan2f, 1.0f, 2.0f));
}

TEST_F(Libm, PowfExactPowersRangeEndsAndDomain) {
    EXPECT_EQ(f2(libc::powf, 2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(f2(libc::powf, -2.0f, 3.0f), -8.0f);
    EXPECT_EQ(f2(libc::powf, 0.0f, 0.0f), 1.0f);
    EXPECT_EQ(f2(libc::powf, 256.0f, 0.5f), 16.0f);
    EXPECT_EQ(f2(libc::powf, 10.0f, 50.0f), FLT_MAX);     // overflow: the largest finite value
    EXPECT_EQ(f2(libc::powf, 0.0f, -1.0f), FLT_MAX);
    // An odd whole exponent keeps the sign of the zero base, so this end is negative.
    EXPECT_EQ(f2(libc::powf, -0.0f, -1.0f), -FLT_MAX);
    EXPECT_EQ(f2(libc::powf, 10.0f, -50.0f), 0.0f);       // underflow flushes to zero
    EXPECT_EQ(f2(libc::powf, -8.0f, 1.0f / 3.0f), FLT_MAX);  // the library's 0/0
    // Positive bases keep the reference real, and the extremes, about 1e-18 and 1e18, stay clear
    // of the overflow and underflow answers checked above.
    for (float x : spread(0.001f, 4.0f, 40))
        for (float y : spread(-6.0f, 6.0f, 40)) EXPECT_LE(ulps(f2(libc::powf, x, y), (float)powl(x, y)), 1) << x << " " << y;
    EXPECT_EQ(call<float>(c, 0, addr_of::powf, 3.0f, 2.0f), 9.0f);
}

TEST_F(Libm, LogfDomainEnds) {
    EXPECT_EQ(f1(libc::logf, 1.0f), 0.0f);
    EXPECT_EQ(f1(libc::logf, 0.0f), -FLT_MAX);
    EXPECT_EQ(f1(libc::logf, -0.0f), -FLT_MAX);
    // Outside the domain the answer is the positive largest value, not a NaN, which tells it from
    // the negative one given for zero.
    EXPECT_EQ(f1(libc::logf, -1.0f), FLT_MAX);
    for (float x : {2.0f, 1e-37f, 0.3f, 3.4e38f, 1.0000001f})
        EXPECT_LE(ulps(f1(libc::logf, x), (float)logl(x)), 1) << x;
    for (float x : spread(0.0001f, 1e6f, 200)) EXPECT_LE(ulps(f1(libc::logf, x), (float)logl(x)), 1) << x;
}

TEST_F(Libm, ArcSineAndCosineClampTheirArgument) {
    const float pi = 3.1415927f, half_pi = 1.5707964f;
    EXPECT_EQ(f1(libc::acosf, 1.0f), 0.0f);
    EXPECT_EQ(f1(libc::acosf, 1.0000001f), 0.0f);  // a rounded dot product of unit vectors
    EXPECT_EQ(f1(libc::acosf, -1.0f), pi);
    EXPECT_EQ(f1(libc::acosf, -1.5f), pi);
    EXPECT_EQ(f1(libc::acosf, 0.0f), half_pi);
    EXPECT_EQ(f1(libc::asinf, 2.0f), half_pi);
    EXPECT_EQ(f1(libc::asinf, -2.0f), -half_pi);
    EXPECT_TRUE(same_bits(f1(libc::asinf, -0.0f), -0.0f));
    // The sweep stays inside the domain, as the host's acosl and asinl do not clamp and would give
    // NaN beyond it.
    for (float x : spread(-1.0f, 1.0f, 300)) {
        EXPECT_LE(ulps(f1(libc::acosf, x), (float)acosl(x)), 1) << x;
        EXPECT_LE(ulps(f1(libc::asinf, x), (float)asinl(x)), 1) << x;
    }
}

TEST_F(Libm, DoubleFunctionsInTheirRegisters) {
    for (float f : spread(-100.0f, 100.0f, 200)) {
        // The product is formed in double, so x has low bits that a float could not hold. A
        // function that worked in single precision would miss the bound.
        double x = f * 1.0000001;
        EXPECT_LE(ulps(d1(libc::tan, x), (double)tanl(x)), 1) << x;
        EXPECT_LE(ulps(d1(libc::cos, x), (double)cosl(x)), 1) << x;
        // A square root must be correctly rounded, so no unit of error is allowed here.
        EXPECT_LE(ulps(d1(libc::sqrt, std::fabs(x)), (double)sqrtl(std::fabs(x))), 0) << x;
        EXPECT_LE(ulps(d2(libc::atan2, x, 0.75), (double)atan2l(x, 0.75)), 1) << x;
        double u = x / 100.0;
        EXPECT_LE(ulps(d1(libc::asin, u), (double)asinl(u)), 1) << u;
        EXPECT_LE(ulps(d1(libc::acos, u), (double)acosl(u)), 1) << u;
    }
    EXPECT_EQ(d1(libc::sqrt, 2.0), std::sqrt(2.0));
    EXPECT_TRUE(same_bits(d1(libc::sqrt, -0.0), -0.0));
    EXPECT_TRUE(std::isnan(d1(libc::sqrt, -1.0)));  // IEEE double, as the soft-float routines give it
    EXPECT_EQ(d1(libc::cos, 1e300), std::cos(1e300));
    // This is the next double above 1, so the clamp has to work at double precision too.
    EXPECT_EQ(d1(libc::acos, 1.0000000000000002), 0.0);
    EXPECT_EQ(d1(libc::asin, -3.0), -std::asin(1.0));
    EXPECT_TRUE(same_bits(d2(libc::atan2, -0.0, -1.0), -M_PI));
}

// The forms compiled into callers leave the registers and results of the
// calls they stand for; a call by address runs in place only while the
// table holds the game's own function there.
TEST_F(Libm, InPlaceFormsLeaveWhatTheCallsLeave) {
    const float xs[] = {0.75f, -0.0f, -1e-40f, 1e30f, -3.4e38f, INFINITY, 1.5707964f};
    // Floats are kept as their bits, so that signed zeros differ and equal NaNs match.
    struct Regs {
        u32 f12, f0, result;
        u64 ra;
    };
    auto regs = [&](float r) { return Regs{float_bits(c->f[12]), float_bits(c->f[0]), float_bits(r), c->r[R_RA].d[0]}; };
    auto same = [](const Regs& a, const Regs& b) {
        return a.f12 == b.f12 && a.f0 == b.f0 && a.result == b.result && a.ra == b.ra;
    };
    struct Form {
        u32 addr;
        float (*in)(EeCtx*, u32, float);
        float (*at)(EeCtx*, u32, u32, float);
    };
    const Form forms[] = {
        {addr_of::sinf, [](EeCtx* c, u32 from, float x) { return libm_sinf_in(c, from, x); },
         [](EeCtx* c, u32 from, u32 addr, float x) { return libm_sinf_at(c, from, addr, x); }},
        {addr_of::cosf, [](EeCtx* c, u32 from, float x) { return libm_cosf_in(c, from, x); },
         [](EeCtx* c, u32 from, u32 addr, float x) { return libm_cosf_at(c, from, addr, x); }},
    };
    for (float x : xs) {
        for (const Form& f : forms) {
            // No sine or cosine can be 9, so a form that fails to write f0 shows up instead of
            // passing on the previous form's result.
            c->f[0] = 9.0f;
            Regs by_call = regs(call<float>(c, 0x2000, f.addr, x));
            c->f[0] = 9.0f;
            Regs in = regs(f.in(c, 0x2000, x));
            c->f[0] = 9.0f;
            Regs at = regs(f.at(c, 0x2000, f.addr, x));
            EXPECT_TRUE(same(by_call, in) && same(by_call, at)) << std::hex << f.addr << " " << x;
        }

        double d = (double)x * 1.0000001;
        double t_call = call<double>(c, 0x2000, libc::tan, d);
        // The double travels in the integer registers, so what the real call leaves in them is
        // saved before they are cleared.
        u64 a0 = c->r[R_A0].d[0], v0 = c->r[R_V0].d[0];
        // Cleared, so the checks below pass only if the in-place form writes the registers itself.
        c->r[R_A0].d[0] = c->r[R_V0].d[0] = c->r[R_RA].d[0] = 0;
        double t_in = libm_tan_in(c, 0x2000, d);
        EXPECT_TRUE(same_bits(t_in, t_call)) << d;
        EXPECT_EQ(c->r[R_A0].d[0], a0);
        EXPECT_EQ(c->r[R_V0].d[0], v0);
        // The return address lies past the call at 0x2000 and its delay slot at 0x2004.
        EXPECT_EQ(c->r[R_RA].d[0], 0x2008u);
    }
    // A replaced function at either address is called.
    fake(addr_of::sinf, [](EeCtx* c) { ret(c, 2.0f); });
    fake(addr_of::cosf, [](EeCtx* c) { ret(c, 3.0f); });
    // Neither 2 nor 3 is a possible sine or cosine, so these results can only come from the fakes.
    EXPECT_EQ(libm_sinf_at(c, 0x2000, addr_of::sinf, 0.5f), 2.0f);
    EXPECT_EQ(libm_cosf_at(c, 0x2000, addr_of::cosf, 0.5f), 3.0f);
    // Only the two faked calls are counted; the many calls of the game's own functions above add
    // nothing.
    EXPECT_EQ(calls.size(), 2u);
}
