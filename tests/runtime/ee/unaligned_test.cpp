// The unaligned loads and stores at every offset against the golden table in
// tests/data/unaligned_golden.txt, recorded once from tests/data/unaligned_golden.c
// built by the MIPS cross compiler and run under user-mode qemu (32-bit for
// the word forms, 64-bit for the doubleword forms).
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

static const std::string data_dir = QORVEL_TEST_DATA_DIR;

static std::map<std::string, u64> parse_golden(const std::string& text) {
    std::map<std::string, u64> g;
    std::istringstream in(text);
    std::string op, off, hex;
    while (in >> op >> off >> hex) g[op + " " + off] = std::stoull(hex, nullptr, 16);
    return g;
}

static constexpr u32 BASE = 0x100000;
static constexpr u64 REG = 0x8877665544332211ull;

class UnalignedGolden : public GuestTest {
protected:
    void fill() {
        for (u32 i = 0; i < 16; i++) wr8(c, BASE + i, 0xA0 + i);
        ctx.r[8].d[0] = REG;
        ctx.r[8].d[1] = 0xFEEDFACECAFEBEEFull;  // the upper half is never touched
    }
};

TEST_F(UnalignedGolden, EveryFormAtEveryOffset) {
    auto g = parse_golden(read_file(data_dir + "/unaligned_golden.txt"));
    ASSERT_EQ(g.size(), 16u + 32u);
    using Fn = void (*)(EeCtx*, int, u32);
    struct Form { const char* name; Fn fn; bool store; bool wide; } forms[] = {
        {"lwl", lwl, false, false}, {"lwr", lwr, false, false}, {"swl", swl, true, false}, {"swr", swr, true, false},
        {"ldl", ldl, false, true},  {"ldr", ldr, false, true},  {"sdl", sdl, true, true},  {"sdr", sdr, true, true},
    };
    for (const Form& f : forms) {
        for (u32 off = 0; off < (f.wide ? 8u : 4u); off++) {
            std::string key = std::string(f.name) + " " + std::to_string(off);
            fill();
            f.fn(c, 8, BASE + off);
            EXPECT_EQ(ctx.r[8].d[1], 0xFEEDFACECAFEBEEFull) << key;
            if (f.store) {
                u64 got = f.wide ? rd64(c, BASE) : rd32(c, BASE);
                EXPECT_EQ(got, g[key]) << key;
                EXPECT_EQ(rd32(c, BASE + 8), 0xABAAA9A8u) << key;  // the next unit is untouched
                continue;
            }
            u64 r = ctx.r[8].d[0];
            if (f.wide) {
                EXPECT_EQ(r, g[key]) << key;
                continue;
            }
            // The word forms on the 64-bit register: the low word as on the
            // 32-bit processor; LWL and an aligned LWR sign-extend it, any
            // other LWR keeps the upper 32 bits.
            EXPECT_EQ((u32)r, (u32)g[key]) << key;
            bool sign_extend = f.fn == lwl || off == 0;
            u64 upper = sign_extend ? ((r & 0x80000000u) ? 0xFFFFFFFFull : 0) : (REG >> 32);
            EXPECT_EQ(r >> 32, upper) << key;
        }
    }
}

// The committed table is what the cross-compiled program prints.
TEST(UnalignedGoldenTable, MatchesTheCrossCompiledProgram) {
    if (!have_tool("qemu-mipsel") || !have_tool("qemu-mips64el") || !have_tool("mipsel-linux-gnu-gcc"))
        GTEST_SKIP() << "qemu-user and the MIPS cross compiler are needed to re-record the table";
    TempDir dir;
    std::string src = data_dir + "/unaligned_golden.c", out32, out64, log;
    std::vector<std::string> common = {"mipsel-linux-gnu-gcc", "-O1", "-nostdlib", "-static", "-fno-pic", "-mno-abicalls"};
    auto build = [&](std::vector<std::string> extra, const std::string& exe) {
        std::vector<std::string> argv = common;
        argv.insert(argv.end(), extra.begin(), extra.end());
        argv.insert(argv.end(), {src, "-o", exe});
        return run_tool(argv, &log);
    };
    ASSERT_EQ(build({"-march=mips32"}, dir / "w32"), 0) << log;
    ASSERT_EQ(build({"-march=mips64", "-mabi=64", "-DWIDE"}, dir / "w64"), 0) << log;
    ASSERT_EQ(run_tool({"qemu-mipsel", dir / "w32"}, &out32), 0);
    ASSERT_EQ(run_tool({"qemu-mips64el", dir / "w64"}, &out64), 0);
    EXPECT_EQ(out32 + out64, read_file(data_dir + "/unaligned_golden.txt"));
}
