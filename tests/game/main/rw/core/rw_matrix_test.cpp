// Matrices and vectors: the module, composition, classification,
// inversion, orthonormalisation, the matrix chunk and the vector module.
#include <array>
#include <cstring>
#include <limits>
#include <random>

#include "game/vu0_macro.h"
#include "support/game/main/rw/rw_fixture.h"

namespace {

using Mat = std::array<float, 16>;  // right, flags, up, pad, at, pad, pos, pad (flags as bits)

// The three matrix records lie back to back, 64 bytes each on 16-byte boundaries, so a write past
// the end of one lands in the next. V has room for several vectors and also serves as a fourth
// matrix record, as in the product model test.
constexpr u32 A = 0x00A20000, B = 0x00A20040, D = 0x00A20080, V = 0x00A20100;

// Puts matrices and vectors into guest memory and reads them back. A matrix is four 16-byte rows
// (right, up, at, pos) with three floats each; the fourth word of row 0 holds the flags and the
// fourth words of the other rows are pads.
class RwMatrixTest : public RwFixture {
protected:
    void SetUp() override {
        RwFixture::SetUp();
        // The transform tests read the vector module's slots inside the engine record, so this has
        // to follow the base set-up.
        open_vector();
    }
    // The list must hold twelve values, since the iterator is not checked against its end. Pads
    // are set to zero, so a test that wants something in a pad writes it afterwards.
    void put_m(u32 m, std::initializer_list<float> rows12, u32 flags) {
        auto it = rows12.begin();
        for (u32 r = 0; r < 4; r++) {
            for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, *it++);
            wr32(c, m + 16 * r + 12, r == 0 ? flags : 0);
        }
    }
    float el(u32 m, u32 r, u32 k) { return ld<float>(c, m + 16 * r + 4 * k); }
    // Returns the twelve elements without the fourth words, so comparing rows says nothing about
    // flags or pads; tests that care about those compare the 64 raw bytes.
    std::vector<float> rows(u32 m) {
        std::vector<float> out;
        for (u32 r = 0; r < 4; r++)
            for (u32 k = 0; k < 3; k++) out.push_back(el(m, r, k));
        return out;
    }
    u32 flags(u32 m) { return rd32(c, m + 12); }
    void put_v(u32 a, float x, float y, float z) { rw_st_v(a, {x, y, z}); }
    void rw_st_v(u32 a, std::array<float, 3> v) {
        for (u32 i = 0; i < 3; i++) st<float>(c, a + 4 * i, v[i]);
    }
    // Vectors are packed floats; n = 2 reads a two-component vector.
    std::vector<float> vec(u32 a, u32 n = 3) {
        std::vector<float> out;
        for (u32 i = 0; i < n; i++) out.push_back(ld<float>(c, a + 4 * i));
        return out;
    }
};

const std::vector<float> IDENTITY = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

// ---- The module ----------------------------------------------------------------

TEST_F(RwMatrixTest, CreateUpdateAndSettings) {
    u32 m = call<u32>(c, 0, RwMatrixCreate);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(m % 16, 0u);
    EXPECT_EQ(rows(m), IDENTITY);
    // The bits combine three properties: 1 for unit-length rows, 2 for perpendicular rows and
    // 0x20000 for the identity. A new matrix has them all, hence 0x20003.
    EXPECT_EQ(flags(m), 0x20003u);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixUpdate, m), m);
    EXPECT_EQ(flags(m), 0u);
    // Update clears the three property bits and leaves the others: 0x80020003 becomes 0x80000000.
    wr32(c, m + 12, 0x80020003u);
    call(c, 0, RwMatrixUpdate, m);
    EXPECT_EQ(flags(m), 0x80000000u);
    EXPECT_EQ(call<s32>(c, 0, RwMatrixDestroy, m), 1);

    u32 g = RW_ENGINE + OFF_MATRIX;
    EXPECT_EQ(RwMatrixGlobals::optimizations.get(c, g), 0x20000u);
    EXPECT_EQ(call<s32>(c, 0, _rwMatrixSetMultFn, addr_of::matrixASMMult), 1);
    EXPECT_EQ(RwMatrixGlobals::multiplyFn.get(c, g), addr_of::matrixASMMult);
    // A null routine puts the default back in the slot.
    EXPECT_EQ(call<s32>(c, 0, _rwMatrixSetMultFn, 0u), 1);
    EXPECT_EQ(RwMatrixGlobals::multiplyFn.get(c, g), addr_of::_rwMatrixDefaultMultiply);
    put_words(V, {0x3F000000, 0x3E800000, 0x3E000000});
    EXPECT_EQ(call<s32>(c, 0, RwEngineSetMatrixTolerances, V), 1);
    EXPECT_EQ(call<s32>(c, 0, RwEngineGetMatrixTolerances, V + 16), 1);
    // Compared as bytes, so the tolerances have to come back bit for bit and in the same order.
    EXPECT_EQ(bytes(V + 16, 12), bytes(V, 12));
    // Closing twice destroys the list once and counts down twice.
    call(c, 0, _rwMatrixClose, RW_ENGINE, 0, 0);
    // The instance count goes from 1 to 0 to -1, while the free list pointer is already null on
    // this second call.
    call(c, 0, _rwMatrixClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(RwMatrixGlobals::freeList.get(c, g), 0u);
    EXPECT_EQ(RwCoreModuleRec::numInstances.get(c, rwMatrixModule), -1);
    // An open whose free list cannot be made writes nothing else.
    RwMatrixGlobals::optimizations.set(c, g, 7);
    // With a budget of 0 the next allocation is refused. The 7 stored just before is a marker: a
    // failed open that still wrote its defaults would replace it, and the count has to stay at -1.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, _rwMatrixOpen, RW_ENGINE, OFF_MATRIX, 24), 0u);
    EXPECT_EQ(RwMatrixGlobals::optimizations.get(c, g), 7u);
    EXPECT_EQ(RwCoreModuleRec::numInstances.get(c, rwMatrixModule), -1);
}

// ---- Composition ------------------------------------------------------------------

TEST_F(RwMatrixTest, MultiplyIsInPlaceSafeAndKeepsCommonFlags) {
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0x20003);
    put_m(B, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0x20003);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixMultiply, D, A, B), D);
    EXPECT_EQ(rows(D), IDENTITY);
    // The product's flags are the AND of both operands' flags: 0x20003 & 0x20003 stays whole here,
    // while 3 & 0 gives 0 for the next pair.
    EXPECT_EQ(flags(D), 0x20003u);
    const std::initializer_list<float> a = {0.5f, 1, 2, -1, 3, 0.25f, 4, -2, 1, 7, 8, 9};
    const std::initializer_list<float> b = {2, 0, 1, 1, -1, 3, 0.5f, 2, -4, 10, 20, 30};
    put_m(A, a, 3);
    put_m(B, b, 0);
    call(c, 0, RwMatrixMultiply, D, A, B);
    std::vector<float> third = rows(D);
    EXPECT_EQ(flags(D), 0u);
    // Row-vector product: right' = 0.5 (2,0,1) + 1 (1,-1,3) + 2 (0.5,2,-4).
    EXPECT_EQ(std::vector<float>(third.begin(), third.begin() + 3), (std::vector<float>{3, 3, -4.5f}));
    // The position row is multiplied like the others and then b's position is added, which gives
    // (36.5, 30, 25).
    EXPECT_EQ(std::vector<float>(third.begin() + 9, third.end()),
              (std::vector<float>{7 * 2 + 8 * 1 + 9 * 0.5f + 10, -8 + 18 + 20, 7 + 24 - 36 + 30}));
    // Here the destination is the left operand and further down the right one. A routine that
    // stored a row before it had read everything it needs would give a different result from the
    // one in D.
    call(c, 0, RwMatrixMultiply, A, A, B);
    EXPECT_EQ(rows(A), third);
    // A now holds the product, so the left operand has to be written again before the second
    // aliasing case.
    put_m(A, a, 3);
    call(c, 0, RwMatrixMultiply, B, A, B);
    EXPECT_EQ(rows(B), third);
}

TEST_F(RwMatrixTest, RandomProductsMatchADoubleModel) {
    // The fixed seed repeats the same matrices on each run, so a failure can be reproduced.
    std::mt19937 rng(30);
    std::uniform_real_distribution<float> dist(-4.0f, 4.0f);
    for (int n = 0; n < 200; n++) {
        float a[12], b[12];
        for (float& x : a) x = dist(rng);
        for (float& x : b) x = dist(rng);
        for (u32 i = 0; i < 12; i++) {
            // Element i goes to row i / 3 and lane i % 3: i = 7 is row 2, lane 1, at A + 36. The
            // fourth words are not written here.
            st<float>(c, A + 16 * (i / 3) + 4 * (i % 3), a[i]);
            st<float>(c, B + 16 * (i / 3) + 4 * (i % 3), b[i]);
        }
        call(c, 0, RwMatrixMultiply, D, A, B);
        // The default routine is also called directly and held to the same model, so both ways in
        // are covered whichever routine the multiply slot names.
        call(c, 0, _rwMatrixDefaultMultiply, V, A, B);
        for (u32 r = 0; r < 4; r++)
            for (u32 k = 0; k < 3; k++) {
                // Row r of a times column k of b, in row-vector order; b[k], b[3 + k] and b[6 + k]
                // run down one column.
                double want = (double)a[3 * r] * b[k] + (double)a[3 * r + 1] * b[3 + k] + (double)a[3 * r + 2] * b[6 + k];
                if (r == 3) want += b[9 + k];
                // The allowance grows with the expected size, because float rounding does too: a
                // value near 24 may be off by 0.0025. The added 1 keeps it useful where terms
                // cancel to almost zero.
                EXPECT_NEAR(el(D, r, k), want, 1e-4 * (1 + std::fabs(want)));
                EXPECT_NEAR(el(V, r, k), want, 1e-4 * (1 + std::fabs(want)));
            }
    }
}

// The product against its macro sequence decoded word by word, from the
// same starting memory: the same destination bytes (pads included) and the
// same VU registers.
class RwMatrixSequenceTest : public RwMatrixTest {
protected:
    // The reference product. It loads a into VF4 to VF7 and b into VF8 to VF11, builds the result
    // in VF12 to VF15 and stores at the end, so d may be the same record as a or b.
    void sequence(u32 d, u32 a, u32 b) {
        using namespace vu0m;
        for (u32 i = 0; i < 4; i++) lqc2(c, 4 + i, a + 16 * i);
        for (u32 i = 0; i < 4; i++) lqc2(c, 8 + i, b + 16 * i);
        // Taken before the stores below, which overwrite these words when d is a or b.
        u32 flags = rd32(c, a + 12) & rd32(c, b + 12);
        for (u32 i = 0; i < 3; i++) {
            // The accumulator gathers b's right row times a.x, then b's up row times a.y; the last
            // step adds b's at row times a.z and writes the result row. The fourth lane goes
            // through the same arithmetic, so flags and pads are multiplied as floats.
            vu0_exec_word(c, vmula_bc(XYZW, 8, 4 + i, BC_X));
            vu0_exec_word(c, vmadda_bc(XYZW, 9, 4 + i, BC_Y));
            vu0_exec_word(c, vmadd_bc(XYZW, 12 + i, 10, 4 + i, BC_Z));
        }
        vu0_exec_word(c, vmula_bc(XYZW, 8, 7, BC_X));
        vu0_exec_word(c, vmadda_bc(XYZW, 9, 7, BC_Y));
        vu0_exec_word(c, vmadda_bc(XYZW, 10, 7, BC_Z));
        // VF0 is fixed at (0, 0, 0, 1), so its w lane adds b's position row exactly once. That is
        // why the z step above still writes to the accumulator.
        vu0_exec_word(c, vmadd_bc(XYZW, 15, 11, 0, BC_W));
        for (u32 i = 0; i < 4; i++) sqc2(c, 12 + i, d + 16 * i);
        // Has to come after the stores: the first one puts the computed fourth lane over the flags
        // word.
        wr32(c, d + 12, flags);
    }
    // Runs the real product, puts the starting memory back, runs the reference sequence and
    // compares the two. The order matters, because both write to the same guest records and the
    // same context.
    void check(u32 d, u32 a, u32 b) {
        std::vector<u32> at;
        // Each window is 80 bytes and starts 8 bytes before the 16-byte boundary at or below the
        // record. It covers the four aligned rows with 8 bytes on either side, so stray writes
        // next to a record are seen too.
        for (u32 m : {d, a, b})
            for (u32 i = 0; i < 80; i += 4) at.push_back((m & ~15u) - 8 + i);
        std::vector<u32> start;
        for (u32 x : at) start.push_back(rd32(c, x));
        call(c, 0, RwMatrixMultiply, d, a, b);
        // The context is copied because the reference sequence is about to overwrite its VU
        // registers.
        EeCtx got = *c;
        std::vector<u32> after;
        for (u32 x : at) after.push_back(rd32(c, x));
        // Windows may overlap and list an address more than once. Each copy was read before
        // anything changed, so the order of the restoring writes does not matter.
        for (size_t i = 0; i < at.size(); i++) wr32(c, at[i], start[i]);
        sequence(d, a, b);
        for (size_t i = 0; i < at.size(); i++) ASSERT_EQ(after[i], rd32(c, at[i])) << std::hex << "word at " << at[i];
        // Raw bytes rather than float comparison: equal NaNs would otherwise count as different,
        // and +0 and -0 as equal.
        ASSERT_EQ(std::memcmp(got.vf, c->vf, sizeof c->vf), 0);
        ASSERT_EQ(std::memcmp(got.vacc, c->vacc, sizeof c->vacc), 0);
    }
    // Fills all sixteen words, flags and pads included. About a quarter get a special bit pattern
    // and the rest ordinary values in [-8, 8).
    void random_matrix(u32 m, std::mt19937& rng) {
        // Among these are 2^63 (0x5F000000), whose square still fits a float, and 2^-64
        // (0x1F800000), whose square of 2^-128 is below the smallest normal value. 0x00020003 is
        // the identity flags word, a denormal when read as a float.
        static const u32 specials[] = {0x00020003u, 0x00000001u, 0x807FFFFFu, 0x7F800000u, 0xFF800000u, 0x7FC00000u,
                                       0x7F7FFFFFu, 0x80000000u, 0x00800000u, 0x5F000000u, 0x1F800000u, 0x3F800000u};
        std::uniform_real_distribution<float> dist(-8.0f, 8.0f);
        for (u32 i = 0; i < 64; i += 4) {
            // 0 means an ordinary value; 1 to 12 select an entry of the table, hence the pick - 1
            // below.
            u32 pick = rng() % 4 ? 0 : 1 + rng() % (u32)std::size(specials);
            if (pick) wr32(c, m + i, specials[pick - 1]);
            else st<float>(c, m + i, dist(rng));
        }
    }
};

// Lanes holding denormals, infinities, NaNs, signed zeros and overflowing values.
TEST_F(RwMatrixSequenceTest, RandomValuesWithSpecialLanes) {
    std::mt19937 rng(7);
    for (int n = 0; n < 300; n++) {
        // The assertions sit in check(), so the trace is what tells which round failed.
        SCOPED_TRACE(n);
        random_matrix(A, rng);
        random_matrix(B, rng);
        check(D, A, B);
    }
}

// The flags word of b's first row against a.x of each row, with b's pads
// and a's other lanes ordinary: products far below the normal range, near
// it (rounding up to the smallest normal value) and in it.
TEST_F(RwMatrixSequenceTest, TheFlagsLaneAgainstEveryRowsX) {
    const u32 flags[] = {0x00000003u, 0x00020003u, 0x80000001u, 0x007FFFFFu, 0x00400000u, 0x00000000u};
    // 1 + 2^-23 is the smallest float above 1. Times 0x007FFFFF, the largest denormal, the exact
    // product falls just short of 2^-126 and rounds up to it, while a factor of 1 leaves the
    // denormal as it is.
    const float xs[] = {0.0f, -0.0f, 1.0f, -7.5f, 1.0f + 0x1p-23f, 699050.0f, 699051.0f, 3e6f, 1e30f, 2.5e38f};
    const u32 pads[] = {0x00000000u, 0x80000000u, 0x00000005u, 0x3F800000u};
    std::mt19937 rng(9);
    for (u32 f : flags)
        for (float x : xs)
            for (u32 pad : pads) {
                SCOPED_TRACE(testing::Message() << std::hex << f << " " << x << " " << pad);
                put_m(A, {1, 0.5f, 2, 0, 1, 0, 0, -3, 1, 4, 5, 6}, 3);
                put_m(B, {0.5f, 1, 0, 2, 1, 0, 0, 0, 1, 7, 8, 9}, f);
                // Replaces the x lane of each row given above with either x or 1, so one product
                // mixes rows that hit the edge value with rows that do not.
                for (u32 r = 0; r < 4; r++) st<float>(c, A + 16 * r, (rng() & 1) ? x : 1.0f);
                // About three pads in four stay zero; the others take the pad value, so both kinds
                // can meet in one matrix.
                for (u32 r = 1; r < 4; r++) wr32(c, B + 16 * r + 12, (rng() & 3) ? 0 : pad);
                check(D, A, B);
            }
}

// The rows copied whole where all 64 bytes are host bytes, one by one
// elsewhere: mirrors, the scratchpad, rows past its end, unaligned and
// overlapping records.
TEST_F(RwMatrixSequenceTest, MatricesWhereverTheyLie) {
    // Guest addresses of the three records. They may be unaligned, may overlap and may name the
    // same memory through different mirrors.
    struct Place {
        u32 d, a, b;
    };
    const Place places[] = {
        {D, A, B},
        {0x20000000u | D, 0x30000000u | A, B},
        {0x70000100u, 0x70000200u, 0x70000300u},
        {0x70003FE0u, 0x70003FC0u, 0x70003FF0u},
        {D + 8, A + 4, B + 12},
        {A, A, B},
        {B, A, B},
    };
    std::mt19937 rng(8);
    for (const Place& p : places)
        for (int n = 0; n < 20; n++) {
            SCOPED_TRACE(testing::Message() << std::hex << p.d << " " << p.a << " " << p.b << " run " << n);
            // Filled from the aligned address, because the quadword loads ignore the low four
            // address bits. Where a and b overlap, the fill of b comes second and its words stay.
            random_matrix(p.a & ~15u, rng);
            random_matrix(p.b & ~15u, rng);
            check(p.d, p.a, p.b);
        }
}

TEST_F(RwMatrixTest, CombineOperations) {
    // Rotations: 90 degrees about (0, 0, 2); a zero axis.
    put_v(V, 0, 0, 2);
    // The axis has length 2 and still gives a pure rotation, so the routine works with a
    // unit-length axis. The right row becomes (0, 1, 0): x turns towards y.
    EXPECT_EQ(call<u32>(c, 0, RwMatrixRotate, A, V, 90.0f, (s32)rwCOMBINEREPLACE), A);
    EXPECT_NEAR(el(A, 0, 0), 0, 1e-6);
    EXPECT_NEAR(el(A, 0, 1), 1, 1e-6);
    EXPECT_NEAR(el(A, 1, 0), -1, 1e-6);
    EXPECT_EQ(vec(A + 32), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(flags(A), 3u);
    EXPECT_EQ(vec(V), (std::vector<float>{0, 0, 2}));  // the caller's axis stays
    put_v(V, 0, 0, 0);
    call(c, 0, RwMatrixRotate, A, V, 60.0f, (s32)rwCOMBINEREPLACE);
    // The conversion factor comes from guest memory and goes through the FPU helpers, so the
    // expected value is formed from the same constant the game uses.
    float rad = fpu_mul(60.0f, ld<float>(c, 0x3C8CF8));
    float C = fpu_sub(1.0f, std::cos(rad));
    // With a zero axis each diagonal element 1 - (1 - x * x) * C reduces to 1 - C, the cosine,
    // which is 0.5 for 60 degrees. The products of axis components vanish and leave zeros off the
    // diagonal.
    EXPECT_NEAR(el(A, 0, 0), 1 - C, 1e-6);
    EXPECT_EQ(el(A, 1, 1), el(A, 0, 0));
    EXPECT_EQ(el(A, 2, 2), el(A, 0, 0));
    EXPECT_EQ(el(A, 0, 1), 0.0f);

    // One combine call on the operand below with the vector (2, 3, 4), and the elements and flags
    // it has to leave.
    struct Case {
        GuestFn fn;
        s32 op;
        std::vector<float> rows;
        u32 flags;
    };
    // The operand: rows (1,2,3), (4,5,6), (7,8,9), pos (10,11,12), flags 0x80020003.
    const Case cases[] = {
        {RwMatrixScale, rwCOMBINEREPLACE, {2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, 0x80000000u},
        {RwMatrixScale, rwCOMBINEPRECONCAT, {2, 4, 6, 12, 15, 18, 28, 32, 36, 10, 11, 12}, 0x80000000u},
        {RwMatrixScale, rwCOMBINEPOSTCONCAT, {2, 6, 12, 8, 15, 24, 14, 24, 36, 20, 33, 48}, 0x80000000u},
        {RwMatrixTranslate, rwCOMBINEREPLACE, {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4}, 0x80000003u},
        {RwMatrixTranslate, rwCOMBINEPRECONCAT,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10 + 2 + 12 + 28, 11 + 4 + 15 + 32, 12 + 6 + 18 + 36}, 0x80000003u},
        {RwMatrixTranslate, rwCOMBINEPOSTCONCAT, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 16}, 0x80000003u},
    };
    // Pre-concatenation scales rows (4, 5, 6 times 3 is 12, 15, 18) and leaves the position;
    // post-concatenation scales columns, position included. A pre-translation moves by 2 right + 3
    // up + 4 at, a post-translation adds the vector itself. Scaling drops all three property bits,
    // translation just the identity bit.
    for (const Case& k : cases) {
        // Written again for each case, since every operation works on A in place.
        put_m(A, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0x80020003u);
        put_v(V, 2, 3, 4);
        EXPECT_EQ(call<u32>(c, 0, k.fn, A, V, k.op), A);
        // Exact comparison works because each value is a small integer, which a float holds
        // without rounding.
        EXPECT_EQ(rows(A), k.rows);
        EXPECT_EQ(flags(A), k.flags);
    }
    put_m(A, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0);
    call(c, 0, RwMatrixTranslate, A, V, (s32)rwCOMBINEREPLACE);
    // A replacing translation sets both orthonormal bits even from flags of 0, because its
    // rotation part is the identity.
    EXPECT_EQ(flags(A), 3u);
    // Transform: pre and post by the matrix itself go through a local record.
    put_m(A, {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3}, 3);
    // B is a copy of A, so B times B in D gives the expected square even after A has been
    // overwritten.
    put_m(B, {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3}, 3);
    call(c, 0, RwMatrixMultiply, D, B, B);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixTransform, A, A, (s32)rwCOMBINEPOSTCONCAT), A);
    EXPECT_EQ(rows(A), rows(D));
    call(c, 0, RwMatrixTransform, A, B, (s32)rwCOMBINEREPLACE);
    // A replacing transform copies the whole record, so flags and pads have to match as well.
    EXPECT_EQ(bytes(A, 64), bytes(B, 64));
}

TEST_F(RwMatrixTest, RotationFromOneMinusCosineAndSine) {
    // A quarter turn about x (C = 1, S = 1): y goes to z, z to -y.
    put_v(V, 1, 0, 0);
    // The nines show that a replacing rotation writes all twelve elements, the zero position among
    // them. The old 0x20000 must not survive either.
    put_m(A, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0x20000);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixRotateOneMinusCosineSine, A, V, 1.0f, 1.0f, (s32)rwCOMBINEREPLACE), A);
    EXPECT_EQ(rows(A), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0}));
    EXPECT_EQ(flags(A), 3u);
    // Pre: the turn first, then the old matrix (a translation by (1, 2, 3)).
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}, 0x80000003u);
    call(c, 0, RwMatrixRotateOneMinusCosineSine, A, V, 1.0f, 1.0f, (s32)rwCOMBINEPRECONCAT);
    // The turn has no translation of its own, so the old position (1, 2, 3) stays. The result
    // keeps the flags common to both factors, which loses the top bit: 0x80000003 & 3 is 3.
    EXPECT_EQ(rows(A), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, -1, 0, 1, 2, 3}));
    EXPECT_EQ(flags(A), 3u);
    // Post: the translation turns with it.
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}, 0);
    call(c, 0, RwMatrixRotateOneMinusCosineSine, A, V, 1.0f, 1.0f, (s32)rwCOMBINEPOSTCONCAT);
    // The old position goes through the turn: y = 2 moves to z and z = 3 to -y, giving (1, -3, 2).
    EXPECT_EQ(rows(A), (std::vector<float>{1, 0, 0, 0, 0, 1, 0, -1, 0, 1, -3, 2}));
    EXPECT_EQ(flags(A), 0u);
    // Any unit axis against the axis-angle formula in double precision.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> d(-1, 1);
    for (int n = 0; n < 50; n++) {
        // A random direction scaled to unit length in double precision, which the formula below
        // relies on, and an angle between -3 and 3 radians.
        double x = d(rng), y = d(rng), z = d(rng), l = std::sqrt(x * x + y * y + z * z), t = d(rng) * 3;
        x /= l, y /= l, z /= l;
        put_v(V, (float)x, (float)y, (float)z);
        call(c, 0, RwMatrixRotateOneMinusCosineSine, A, V, (float)(1 - std::cos(t)), (float)std::sin(t),
             (s32)rwCOMBINEREPLACE);
        double C = 1 - std::cos(t), S = std::sin(t);
        // The rows are the images of the x, y and z axes. With axis (1, 0, 0), C = 1 and S = 1
        // this gives (1, 0, 0), (0, 0, 1) and (0, -1, 0), the quarter turn used above.
        double want[9] = {1 - (1 - x * x) * C, y * x * C + z * S, z * x * C - y * S,
                          y * x * C - z * S,   1 - (1 - y * y) * C, y * z * C + x * S,
                          z * x * C + y * S,   y * z * C - x * S,   1 - (1 - z * z) * C};
        // The axis, C and S are each rounded to float before the call, so agreement is close but
        // not exact.
        for (u32 i = 0; i < 9; i++) EXPECT_NEAR(el(A, i / 3, i % 3), want[i], 1e-5);
    }
}

TEST_F(RwMatrixTest, ABadCombineOperationChangesNothing) {
    put_m(A, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0x20003);
    std::vector<u8> before = bytes(A, 64);
    put_v(V, 1, 0, 0);
    // 3 is none of the three combine operations. Each call has to refuse it, report the error and
    // leave A alone.
    for (GuestFn fn : {RwMatrixScale, RwMatrixTranslate, RwMatrixTransform}) {
        EXPECT_EQ(call<u32>(c, 0, fn, A, fn == RwMatrixTransform ? B : V, 3), 0u);
        EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u}));
    }
    // The operation stands before the floats here and after them in the calls above. Both orders
    // reach the same parameters, because integers and floats are passed in separate registers.
    EXPECT_EQ(call<u32>(c, 0, RwMatrixRotateOneMinusCosineSine, A, V, 3, 0.5f, 0.5f), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u}));
    // The return value does not show this refusal; a caller has to look at the error.
    EXPECT_EQ(call<u32>(c, 0, RwMatrixRotate, A, V, 30.0f, 3), A);  // the matrix, unchanged
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000003u}));
    // One snapshot taken before the first call covers all five refusals.
    EXPECT_EQ(bytes(A, 64), before);
}

// ---- Classification and inversion --------------------------------------------------

TEST_F(RwMatrixTest, OptimizeSetsTheFlagsFromTheErrors) {
    // The operand with its starting flags, one tolerance used for all three tests, the flags
    // expected afterwards and the two error values.
    struct Case {
        std::initializer_list<float> rows;
        u32 before;
        float tol;
        u32 after;
        float normal, orthogonal;
    };
    // The normal error adds (length squared - 1) squared over the rows: three rows of length 2
    // give 3 * 9 = 27. The orthogonal error adds the squared dot products of the row pairs, 1 for
    // (1, 1, 0) with (0, 1, 0). The first case has zero error at zero tolerance and still passes,
    // so an error equal to its tolerance is accepted.
    const Case cases[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0, 0.0f, 0x20003, 0, 0},
        {{2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}, 0x80020003u, 0.01f, 0x80000002u, 27, 0},
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0}, 0, 0.01f, 3, 0, 0},
        {{1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0x20000, 0.01f, 0, 1, 1},
    };
    for (const Case& k : cases) {
        put_m(A, k.rows, k.before);
        put_v(V, k.tol, k.tol, k.tol);
        EXPECT_EQ(call<u32>(c, 0, RwMatrixOptimize, A, V), A);
        EXPECT_EQ(flags(A), k.after);
        EXPECT_EQ(call<float>(c, 0, _rwMatrixNormalError, A), k.normal);
        EXPECT_EQ(call<float>(c, 0, _rwMatrixOrthogonalError, A), k.orthogonal);
    }
    put_m(A, {2, 0, 0, 0, 3, 0, 1, 0, 4, 1, 2, 2}, 0);
    // 2 * 3 * 4; the position row plays no part in the determinant.
    EXPECT_EQ(call<float>(c, 0, _rwMatrixDeterminant, A), 24.0f);
    // Squared differences from the identity, row by row. The last 9 is the position, 1 + 4 + 4, so
    // a translation counts against being the identity.
    EXPECT_EQ(call<float>(c, 0, _rwMatrixIdentityError, A), 1 + 4 + (1 + 9) + 9);
    // No record: the module's tolerances (0.01 here).
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.05f, 0, 0}, 0);
    call(c, 0, RwMatrixOptimize, A, 0u);
    EXPECT_EQ(flags(A), 0x20003u);  // identity error 0.0025
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0, 0}, 0);
    call(c, 0, RwMatrixOptimize, A, 0u);
    // The identity error is now 0.5 * 0.5 = 0.25, above 0.01, so the identity bit goes while the
    // rotation part still earns the other two.
    EXPECT_EQ(flags(A), 3u);
}

TEST_F(RwMatrixTest, InversePaths) {
    // Identity path: copied whole, pads included.
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0x20003);
    // Marks a pad of the second row, which shows whether the record is copied whole or element by
    // element.
    wr32(c, A + 28, 0xDEADBEEF);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixInvert, D, A), D);
    EXPECT_EQ(bytes(D, 64), bytes(A, 64));
    // Turns the identity shortcut off for the rest of this test. The same matrix then takes the
    // orthonormal path, and its result carries 3 instead of 0x20003.
    call(c, 0, _rwMatrixSetOptimizations, 0u);
    call(c, 0, RwMatrixInvert, D, A);
    EXPECT_EQ(rows(D), IDENTITY);
    EXPECT_EQ(flags(D), 3u);
    // Orthonormal path: a translation.
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}, 3);
    call(c, 0, RwMatrixInvert, D, A);
    EXPECT_EQ(vec(D + 48), (std::vector<float>{-1, -2, -3}));
    EXPECT_EQ(flags(D), 3u);
    // General path, singular: the adjugate (all zero here), pos -0, no error.
    put_m(A, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}, 0);
    call(c, 0, RwMatrixInvert, D, A);
    std::vector<float> inv = rows(D);
    EXPECT_EQ(std::vector<float>(inv.begin(), inv.begin() + 9), std::vector<float>(9, 0.0f));
    // Compared as bits, because as floats -0 and +0 are equal.
    EXPECT_EQ(rd32(c, D + 48), 0x80000000u);
    EXPECT_EQ(rd32(c, D + 52), 0x80000000u);
    EXPECT_EQ(flags(D), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    // A tiny positive determinant is flushed to +0: factor 1, the adjugate.
    put_m(A, {1e-13f, 0, 0, 0, 1e-13f, 0, 0, 0, 1e-13f, 0, 0, 0}, 0);
    call(c, 0, _rwMatrixInvertGeneral, D, A);
    // The determinant would be about 1e-39, below the smallest normal float, so no division by it
    // takes place and the element stays at the bare cofactor, about 1e-26.
    EXPECT_EQ(el(D, 0, 0), fpu_mul(1e-13f, 1e-13f));
    // General matrices against a double model: M x M^-1 = I.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> dist(-2.0f, 2.0f);
    for (int n = 0; n < 100; n++) {
        // i % 4 == 0 picks elements 0, 4 and 8, the diagonal. Adding 3 there puts them between 1
        // and 5 and tends to keep the determinant away from zero, where the tolerance below could
        // not hold.
        for (u32 i = 0; i < 12; i++) st<float>(c, A + 16 * (i / 3) + 4 * (i % 3), dist(rng) + (i % 4 == 0 ? 3.0f : 0.0f));
        // No property bits, so the inversion takes the general path.
        wr32(c, A + 12, 0);
        call(c, 0, RwMatrixInvert, D, A);
        // The default routine forms the product. In the position row r never equals k, so all
        // three elements there have to come out as zero.
        call(c, 0, _rwMatrixDefaultMultiply, B, A, D);
        for (u32 r = 0; r < 4; r++)
            for (u32 k = 0; k < 3; k++) EXPECT_NEAR(el(B, r, k), r == k ? 1.0 : 0.0, 2e-4);
    }
}

TEST_F(RwMatrixTest, OrthoNormalizeAndHalfTurnAxis) {
    // Two zero rows: the at row (0, 0, 3) does not survive on its own, all nine elements become
    // zero, and the flags are still set to 3.
    put_m(A, {0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3}, 0x20000);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixOrthoNormalize, A, A), A);
    std::vector<float> got = rows(A);
    EXPECT_EQ(std::vector<float>(got.begin(), got.begin() + 9), std::vector<float>(9, 0.0f));
    EXPECT_EQ(flags(A), 3u);
    put_m(A, {2, 0, 0, 0, 3, 0, 0, 0, 4, 5, 6, 7}, 0x80020000u);
    put_m(D, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0x40000u);
    call(c, 0, RwMatrixOrthoNormalize, D, A);
    // The lengths 2, 3 and 4 are divided out and the position is copied from the source. The
    // source's 0x80020000 does not reach the destination.
    EXPECT_EQ(rows(D), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7}));
    EXPECT_EQ(flags(D), 0x40003u);  // its own flags | 3, never the identity bit
    // A skewed frame: the rows come out orthonormal.
    put_m(A, {1, 0.1f, 0, 0.2f, 1, 0, 0, 0.3f, 1, 0, 0, 0}, 0);
    call(c, 0, RwMatrixOrthoNormalize, A, A);
    // Optimize measures the rows afresh, so the check below rests on the elements and not on the
    // flags the call before it left.
    call(c, 0, RwMatrixOptimize, A, 0u);
    EXPECT_EQ(flags(A) & 3, 3u);
    // Half-turn axes: the largest diagonal element picks the form; ties go later.
    struct Case {
        std::initializer_list<float> rows;
        std::vector<float> axis;
    };
    // A half turn about a unit axis a is 2 * a * a - I, so an element of 1 on the diagonal names
    // the axis directly. With -1 in all three places nothing is left to scale, and the axis comes
    // out as zero.
    const Case cases[] = {
        {{1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0}, {1, 0, 0}},
        {{-1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}, {0, 1, 0}},
        {{-1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 1}},
        {{-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0}, {0, 0, 0}},  // v = 0: written as 0
    };
    for (const Case& k : cases) {
        put_m(A, k.rows, 0);
        call(c, 0, _rwMatrixHalfTurnAxis, A, V);
        EXPECT_EQ(vec(V), k.axis);
    }
}

// RwV3dNormalize and RwV2dNormalize return the length and raise an error for a zero vector;
// _rwV3dNormalize returns the reciprocal length (0.2 for length 5) and gives 0 without an error.
TEST_F(RwMatrixTest, VectorNormalisation) {
    struct Case {
        GuestFn fn;
        std::vector<float> in, out;
        float result;
        RwError err;
    };
    const Case cases[] = {
        {RwV3dNormalize, {3, 0, 4}, {0.6f, 0, 0.8f}, 5, NO_ERROR},
        {RwV3dNormalize, {0, 0, 0}, {0, 0, 0}, 0, {1, 25}},
        {_rwV3dNormalize, {3, 0, 4}, {0.6f, 0, 0.8f}, 0.2f, NO_ERROR},
        {_rwV3dNormalize, {0, 0, 0}, {0, 0, 0}, 0, NO_ERROR},
        {RwV2dNormalize, {0, 0}, {0, 0}, 0, {1, 0x19}},
        {RwV2dNormalize, {0, 5}, {0, 1}, 5, NO_ERROR},
    };
    for (const Case& k : cases) {
        for (u32 i = 0; i < k.in.size(); i++) st<float>(c, V + 4 * i, k.in[i]);
        EXPECT_EQ(call<float>(c, 0, k.fn, V, V), k.result);  // out == in
        EXPECT_EQ(vec(V, (u32)k.in.size()), k.out);
        // Reading the error also clears it: the case after a zero vector expects none.
        EXPECT_EQ(error(), k.err);
    }
    raise(1, 12);
    put_v(V, 0, 0, 0);
    call(c, 0, RwV2dNormalize, V, V);
    // An error that is already pending is kept, and the zero vector's own error does not replace
    // it.
    EXPECT_EQ(error(), (RwError{1, 12}));
    put_v(V, 3, 4, 12);
    EXPECT_EQ(call<float>(c, 0, RwV3dLength, V), 13.0f);
    // Reads just the first two components, so (3, 4, 12) has length 5 here and 13 in three
    // dimensions.
    EXPECT_EQ(call<float>(c, 0, RwV2dLength, V), 5.0f);
}

// ---- Vector transforms and the rotation query ----------------------------------------

TEST_F(RwMatrixTest, TransformsThroughTheSlots) {
    // A point (x, y, z) becomes (10 - y, 20 + x, 30 + 2z); a vector leaves out the 10, 20 and 30.
    put_m(A, {0, 1, 0, -1, 0, 0, 0, 0, 2, 10, 20, 30}, 0);
    struct Case {
        s32 count;
        u32 written;
    };
    // Zero and negative counts write nothing but still return the output pointer.
    for (Case k : {Case{0, 0}, Case{-5, 0}, Case{1, 1}, Case{2, 2}, Case{3, 3}}) {
        // Five points are laid out 12 bytes apart and at most three are transformed, so the rest
        // show any write past the count.
        for (u32 i = 0; i < 5; i++) put_v(V + 12 * i, (float)i + 1, 2, 3);
        EXPECT_EQ(call<u32>(c, 0, RwV3dTransformPoints, V, V, k.count, A), V);
        for (u32 i = 0; i < 5; i++) {
            std::vector<float> want = {(float)i + 1, 2, 3};
            if (i < k.written) want = {10 - 2.0f, 20 + (float)i + 1, 30 + 6.0f};
            EXPECT_EQ(vec(V + 12 * i), want) << k.count << " " << i;
        }
    }
    put_v(V, 1, 2, 3);
    call(c, 0, RwV3dTransformVectors, V + 16, V, 1, A);
    EXPECT_EQ(vec(V + 16), (std::vector<float>{-2, 1, 6}));  // no translation
    call(c, 0, RwV3dTransformVector, V + 16, V, A);
    EXPECT_EQ(vec(V + 16), (std::vector<float>{-2, 1, 6}));
    put_m(B, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0);
    call(c, 0, RwV3dTransformPoint, V + 16, V, B);
    EXPECT_EQ(vec(V + 16), vec(V));
    // In place at the scratchpad's last bytes, the matrix through a RAM mirror.
    const u32 last = RT_SPR_BASE + RT_SPR_SIZE - 12;
    // The vector ends on the scratchpad's last byte, so a 16-byte access starting at it would run
    // past the end. (1, 2, 3) gives (8, 21, 36) through either mirror.
    for (u32 mirror : {0x20000000u, 0x80000000u}) {
        put_v(last, 1, 2, 3);
        call(c, 0, RwV3dTransformPoint, last, last, mirror | A);
        EXPECT_EQ(vec(last), (std::vector<float>{8, 21, 36})) << std::hex << mirror;
    }
    // The slots: one routine replaced, the others back to the defaults.
    fake(0x000F0800, [](EeCtx* c) { ret(c, 0x55u); });
    // The third argument is the single-vector routine; each null puts that slot's default back.
    EXPECT_EQ(call<s32>(c, 0, _rwVectorSetMultFn, 0u, 0u, 0x000F0800u, 0u), 1);
    u32 g = RW_ENGINE + OFF_VECTOR;
    EXPECT_EQ(RwVectorGlobals::multPoint.get(c, g), addr_of::_rwVectorMultPointSingle);
    EXPECT_EQ(RwVectorGlobals::multVector.get(c, g), 0x000F0800u);
    // The caller gets back what the routine in the slot returned.
    EXPECT_EQ(call<u32>(c, 0, RwV3dTransformVector, V + 16, V, A), 0x55u);
    call(c, 0, _rwVectorSetMultFn, 0u, 0u, 0u, 0u);
    EXPECT_EQ(RwVectorGlobals::multVector.get(c, g), addr_of::_rwVectorMultVectorSingle);
    EXPECT_EQ(RwVectorGlobals::multPoints.get(c, g), addr_of::_rwVectorMultPoints);
    EXPECT_EQ(RwVectorGlobals::multVectors.get(c, g), addr_of::_rwVectorMultVectors);
}

// RwV3dTransformPoint runs the module's own point routine in place while
// its slot names it and the table holds it there, and callers run
// RwV3dTransformPoint itself in place (rw_v3d_transform_point_in). From the
// same start, the point transformed in place, through a call of
// RwV3dTransformPoint and through a slot naming another address that
// forwards to the routine leaves the same point and registers; a fake at
// the routine's own address is called.
TEST_F(RwMatrixTest, TransformPointInPlaceLeavesWhatTheCallsLeave) {
    // FORWARD stands for a routine at an address of its own; FROM is passed to each run as the
    // same calling address, so that the registers can be compared.
    constexpr u32 FORWARD = 0x000F0810, FROM = 0x00123450;
    fake(FORWARD, [](EeCtx* c) { _rwVectorMultPointSingle(c); });
    put_m(A, {0, 1, 0, -1, 0, 0, 0, 0, 2, 10, 20, 30}, 0);
    const u32 g = RW_ENGINE + OFF_VECTOR;
    struct Seen {
        u32 result;
        std::vector<float> out;
        u64 regs[32];
    };
    // Sets the slot, resets input and output, seeds the registers, transforms once and records the
    // point and the registers.
    auto run = [&](u32 slot, bool in_place) {
        RwVectorGlobals::multPoint.set(c, g, slot);
        put_v(V, 1, 2, 3);
        put_v(V + 16, 0, 0, 0);
        for (int i = 1; i < 32; i++)
            if (i != R_SP) c->r[i].d[0] = 0x0101010101010101ull * (u64)i;
        // Values in a braced list are evaluated left to right, so the transform has finished
        // before its output is read. The seeds differ per register, so one that only one path
        // changes shows up; the stack pointer is left alone because the calls need it.
        Seen s{in_place ? rw_v3d_transform_point_in(c, FROM, V + 16, V, A)
                        : call<u32>(c, FROM, RwV3dTransformPoint, V + 16, V, A),
               vec(V + 16), {}};
        for (int i = 0; i < 32; i++) s.regs[i] = c->r[i].d[0];
        return s;
    };
    const Seen own = run(addr_of::_rwVectorMultPointSingle, true);
    EXPECT_EQ(own.result, V + 16);
    EXPECT_EQ(own.out, (std::vector<float>{8, 21, 36}));
    for (Seen other : {run(addr_of::_rwVectorMultPointSingle, false), run(FORWARD, true), run(FORWARD, false)}) {
        EXPECT_EQ(other.result, own.result);
        EXPECT_EQ(other.out, own.out);
        for (int i = 0; i < 32; i++) EXPECT_EQ(other.regs[i], own.regs[i]) << "register " << i;
    }
    // Once for each run whose slot names it, in place and called.
    EXPECT_EQ(calls_to(FORWARD).size(), 2u);
    fake(addr_of::_rwVectorMultPointSingle, [](EeCtx* c) { ret(c, 0x55u); });
    // The slot still names the routine's own address, but the table now holds a fake there, so the
    // in-place path has to give way to a real call.
    EXPECT_EQ(run(addr_of::_rwVectorMultPointSingle, true).result, 0x55u);
    EXPECT_EQ(calls_to(addr_of::_rwVectorMultPointSingle).size(), 1u);
}

// Each product and sum takes the FPU's rule: a result with exponent field 0
// becomes a zero of its sign, one with 255 the largest finite value of its
// sign; zeros of either sign pass as they are. Every case against the rule
// applied step by step, bit for bit, for points and vectors.
TEST_F(RwMatrixTest, TransformStepsTakeTheFpuRule) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // An input vector and a matrix as four rows of three elements, without the fourth words.
    struct Case {
        const char* what;
        std::array<float, 3> v;
        std::array<float, 12> m;
    };
    const Case cases[] = {
        {"zeros of both signs", {-0.0f, 0.0f, -2.0f}, {1, -0.0f, 0, 0, 1, 0, 0, 0, 1, -0.0f, 0, 5}},
        {"a product below the normals", {1e-30f, 1, 1}, {1e-20f, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"a sum below the normals", {1, 1, 1}, {1.5e-38f, 0, 0, -1.4e-38f, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a product past the largest", {1e30f, 1, 1}, {1e30f, -1e30f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"a sum past the largest", {3e38f, 3e38f, 1}, {1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"the translation past the largest", {3e38f, 1, 1}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 3e38f, 0, 0}},
        {"an infinite and a NaN element", {1, 2, 3}, {inf, 0, 0, 0, nan, 0, 0, 0, 1, 0, 0, 0}},
        {"a denormal input", {1e-40f, 1, 1}, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        u32 at = A;
        for (u32 r = 0; r < 4; r++)
            for (u32 i = 0; i < 3; i++) st<float>(c, at + 16 * r + 4 * i, k.m[3 * r + i]);
        rw_st_v(V, k.v);
        for (bool point : {true, false}) {
            call(c, 0, point ? RwV3dTransformPoint : RwV3dTransformVector, V + 16, V, A);
            for (u32 i = 0; i < 3; i++) {
                // The order of the additions is part of the rule, since each step is flushed or
                // clamped before the next. 3e38 + 3e38 is held at the largest finite value before
                // the z term joins, and 1.5e-38 - 1.4e-38 is already zero by then.
                float s = fpu_add(fpu_add(fpu_mul(k.v[0], k.m[i]), fpu_mul(k.v[1], k.m[3 + i])), fpu_mul(k.v[2], k.m[6 + i]));
                if (point) s = fpu_add(s, k.m[9 + i]);
                // Bits are compared so that the sign of a zero counts.
                EXPECT_EQ(rd32(c, V + 16 + 4 * i), float_bits(s)) << k.what << (point ? " point " : " vector ") << i;
            }
        }
    }
}

TEST_F(RwMatrixTest, QueryRotate) {
    struct Case {
        std::initializer_list<float> rows;
        std::vector<float> axis;
        float angle;
        bool half_turn;
    };
    const Case cases[] = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0}, 0, false},
        {{-1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}, {0, 1, 0}, 180, true},
        {{0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 1}, 90, false},
    };
    for (const Case& k : cases) {
        put_m(A, k.rows, 3);
        calls.clear();
        // The fake passes each call on to the real routine, so the axis still comes out while the
        // call is recorded. Only the 180 degree case may need it.
        fake(addr_of::_rwMatrixHalfTurnAxis, [](EeCtx* c) { call(c, 0, _rwMatrixHalfTurnAxis, arg(c, 0), arg(c, 1)); });
        // The axis goes to V, the angle in degrees to V + 16 and the centre to V + 32.
        EXPECT_EQ(call<u32>(c, 0, RwMatrixQueryRotate, A, V, V + 16, V + 32), A);
        EXPECT_EQ(vec(V), k.axis);
        EXPECT_NEAR(ld<float>(c, V + 16), k.angle, 1e-4);
        EXPECT_EQ(calls_to(addr_of::_rwMatrixHalfTurnAxis).size(), k.half_turn ? 1u : 0u);
    }
    put_m(A, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 3);
    call(c, 0, RwMatrixQueryRotate, A, V, V + 16, V + 32);
    EXPECT_EQ(vec(V + 32), (std::vector<float>{0, 0, 0}));
    // An exact quarter turn about z: I - R is singular, so the centre is
    // its adjugate (only at.z = 2 is not zero) applied to pos.
    put_m(A, {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, -1, 5}, 3);
    call(c, 0, RwMatrixQueryRotate, A, V, V + 16, V + 32);
    // I - R has the rows (1, -1, 0), (1, 1, 0) and (0, 0, 0), so the adjugate's one nonzero
    // element is 1 * 1 + 1 * 1 = 2, and the position's z gives 5 * 2 = 10.
    EXPECT_EQ(vec(V + 32), (std::vector<float>{0, 0, 10}));
}

// ---- The matrix chunk -------------------------------------------------------------

TEST_F(RwMatrixTest, WritingAMatrixChunk) {
    u32 m = call<u32>(c, 0, RwMatrixCreate);
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RwMatrixStreamWrite, m, s), m);
    std::vector<u8> want;
    // A chunk header takes 12 bytes. The outer size of 64 covers the inner header and its 52-byte
    // body, twelve floats and one flags word; with the outer header the stream holds 76 bytes.
    chunk(want, 0x0D, 64);
    chunk(want, 0x01, 52);
    for (float f : IDENTITY) word(want, float_bits(f));
    // The identity bit is not written: a matrix with 0x20003 goes out as 3.
    word(want, 3);
    EXPECT_EQ(written(s), want);
    EXPECT_EQ(written(s).size(), 76u);
    // The size leaves out the outer header, so it equals the outer chunk's size field.
    EXPECT_EQ(call<u32>(c, 0, RwMatrixStreamGetSize), 64u);
    EXPECT_EQ(flags(m), 0x20003u);  // the caller's matrix is not changed
    // A failing write: 0x8000001C.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RwMatrixStreamWrite, m, open_memory_write()), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000013u}));
}

TEST_F(RwMatrixTest, ReadingMatrixChunksOfEveryBodySize) {
    // The 9.5 keeps the three rows linearly independent: the determinant is -1.5, where a 9 would
    // make it 0. The orthonormal case below needs that to get three unit rows.
    const float vals[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9.5f, 10, 11, 12};
    // Builds the inner chunk alone, without the outer matrix header. Words after the flags word
    // are filler that must not reach the result, and the word after the chunk gives the stream
    // something to stop in front of.
    auto body = [&](u32 size, u32 type, u32 stamp = rw_stamp(RW_VERSION, RW_BUILD)) {
        std::vector<u8> b;
        chunk(b, 0x01, size, stamp);
        for (u32 i = 0; i < size / 4; i++) word(b, i < 12 ? float_bits(vals[i]) : i == 12 ? type : 0xEEEEEEEE);
        word(b, 0xFEEDFACE);  // after the chunk
        return b;
    };
    struct Case {
        u32 size, type;
        u32 flags;
    };
    // A 48-byte body has no flags word and reads as 0, and a stored 0x20002 loses its identity
    // bit. Bodies longer than 52 bytes end in words the reader has to skip.
    for (Case k : {Case{48, 0, 0}, Case{52, 0, 0}, Case{52, 0x20002, 2}, Case{60, 1, 1}, Case{100, 0, 0}}) {
        SCOPED_TRACE(k.size);
        // The stack above the reader's record stays as it was.
        for (u32 i = 0; i < 64; i += 4) wr32(c, STACK_TOP + i, 0xC0FFEE00 + i);
        std::vector<u8> b = body(k.size, k.type);
        u32 s = open_memory_read(b);
        put_m(D, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0x20003);
        EXPECT_EQ(call<u32>(c, 0, RwMatrixStreamRead, s, D), D);
        EXPECT_EQ(rows(D), std::vector<float>(vals, vals + 12));
        // The old 0x20003 is replaced, not merged with the stored flags.
        EXPECT_EQ(flags(D), k.flags);
        EXPECT_EQ(RwStream::position.get(c, s), 12 + k.size);
        // The 100-byte body is longer than the 52-byte record, so copying it whole into a record
        // on the stack would overwrite these words.
        for (u32 i = 0; i < 64; i += 4) EXPECT_EQ(rd32(c, STACK_TOP + i), 0xC0FFEE00 + i);
        // The bare record: 52 bytes, the length with its header, the stream after the body.
        u32 s2 = open_memory_read(b);
        u32 info = V, len = V + 64;
        EXPECT_EQ(call<u32>(c, 0, RwMatrixChunkInfoRead, s2, info, len), info);
        EXPECT_EQ(rd32(c, len), k.size + 12);
        // The stream stands after the full body even where part of it was ignored, ready for the
        // next chunk.
        EXPECT_EQ(RwStream::position.get(c, s2), 12 + k.size);
        // The bare record is packed without pads, so the ninth float is at offset 32; in a matrix
        // the same element is at offset 40.
        EXPECT_EQ(ld<float>(c, info + 32), 9.5f);
    }
    // An orthonormal type is orthonormalised on the way in.
    std::vector<u8> b = body(52, 3);
    // With no destination the reader creates a matrix and returns it.
    u32 m = call<u32>(c, 0, RwMatrixStreamRead, open_memory_read(b), 0u);
    ASSERT_NE(m, 0u);
    EXPECT_EQ(flags(m), 3u);
    call(c, 0, RwMatrixOptimize, m, 0u);
    EXPECT_EQ(flags(m) & 3, 3u);
    // A STRUCT below version 0x34000: 0, with the search's error.
    put_m(D, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 7);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixStreamRead, open_memory_read(body(52, 0, 0x310)), D), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x80000004u}));
    // The destination keeps its flags when the chunk is refused.
    EXPECT_EQ(flags(D), 7u);
    // A short body.
    std::vector<u8> cut = body(52, 0);
    // The header still announces 52 bytes but only 20 follow, so the read runs out inside the
    // body.
    cut.resize(12 + 20);
    EXPECT_EQ(call<u32>(c, 0, RwMatrixStreamRead, open_memory_read(cut), D), 0u);
    EXPECT_EQ(error(), (RwError{1, 5}));
}

}  // namespace
