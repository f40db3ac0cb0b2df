// IOP modules from the disc: synthetic modules, built by the cross compiler
// with their relocations kept, on an ISO image under the disc's module
// names, loaded, relocated, bound and started as the game's loader does.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/services.h"
#include "runtime/iop/sif.h"
#include "support/runtime/iop/iop_elf.h"
#include "support/runtime/iop/irx_image.h"
#include "support/tools/iso_image.h"
#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"

namespace {

// Results land at fixed IOP addresses below module memory.
constexpr u32 OUT = 0x1C000;

// Exports library "qlib": function 4 adds and notes its arguments.
const char* exporter = R"(
IRX_IMPORTS("loadcore")
IRX_STUB(RegisterLibraryEntries, 6)
IRX_END
#define OUT ((volatile unsigned*)0x1C000)
unsigned qlib_dummy(void) { return 0; }
unsigned qlib_add(unsigned a, unsigned b) { OUT[0] = a; OUT[1] = b; return a + b; }
struct Exports { unsigned magic, zero, version; char name[8]; void* fn[6]; };
struct Exports exports = {0x41C00000, 0, 0x101, "qlib", {qlib_dummy, qlib_dummy, qlib_dummy, qlib_dummy, qlib_add, 0}};
int RegisterLibraryEntries(struct Exports*);
__attribute__((section(".text.start"))) int start(void) { RegisterLibraryEntries(&exports); return 0; }
)";

// Imports qlib, a kernel function and a function nobody provides.
const char* importer = R"(
IRX_IMPORTS("qlib")
IRX_STUB(qlib_add, 4)
IRX_END
IRX_IMPORTS("thbase")
IRX_STUB(GetThreadId, 20)
IRX_END
IRX_IMPORTS("qunk")
IRX_STUB(qunk_nine, 9)
IRX_END
#define OUT ((volatile unsigned*)0x1C000)
unsigned qlib_add(unsigned, unsigned);
int GetThreadId(void);
int qunk_nine(int, int, int);
__attribute__((section(".text.start"))) int start(void) {
    OUT[2] = qlib_add(40, 2);
    OUT[3] = (unsigned)GetThreadId();
    OUT[4] = (unsigned)qunk_nine(0x11, 0x22, 0x33) + 5;
    qunk_nine(1, 2, 3);
    return RESULT;
}
)";

// Two HI16 relocations and one LO16 for a symbol whose low half is 0x8000 or
// more (the carry), a jump (the 26-bit kind) and a plain word.
const char* relocs = R"(
    .set noreorder
    .section .text.start, "ax"
    .globl start
start:
    addiu $sp, $sp, -8
    sw $ra, 0($sp)
    jal helper
    nop
    lui $t0, %hi(far_sym)
    lui $t1, %hi(far_sym)
    addiu $t2, $zero, %lo(far_sym)
    sll $t0, $t0, 0
    addu $t0, $t0, $t2
    addu $t1, $t1, $t2
    lui $t3, 0x0002
    sw $t0, -0x4000($t3)
    sw $t1, -0x3FFC($t3)
    la $t4, far_word
    lw $t5, 0($t4)
    sw $t5, -0x3FF8($t3)
    lw $ra, 0($sp)
    jr $ra
    addiu $sp, $sp, 8
helper:
    lui $t3, 0x0002
    addiu $t6, $zero, 0x77
    jr $ra
    sw $t6, -0x3FF4($t3)
    .data
far_word: .word far_sym
    .space 0x8A40 - 4
    .globl far_sym
far_sym: .word 0x12345678
)";

// What the suite builds once and its tests share: running the cross compiler and the ISO tool for
// each test would be slow. The two image strings hold modules as raw bytes, for tests that look
// into an image or damage it instead of loading it from the disc.
struct Fixture {
    TempDir dir;
    std::string iso;
    std::string exporter_irx, relocs_irx;
};
Fixture* fx = nullptr;

class IrxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(have_iso_tools()) << "xorriso and the MIPS cross compiler are installed by scripts/setup.sh";
        fx = new Fixture;
        std::string tree = fx->dir / "disc", log;
        ASSERT_EQ(run_tool({"mkdir", "-p", tree}), 0);
        // C sources get the import macros put in front; assembly goes in as it stands. The same
        // name serves for the source file and for the module on the disc.
        auto build = [&](const std::string& name, const std::string& text, const std::string& ext,
                         std::vector<std::string> flags = {}) {
            std::string src = fx->dir / (name + ext);
            write_file(src, ext == ".c" ? std::string(irx_macros) + text : text);
            ASSERT_TRUE(make_irx(fx->dir.path, src, tree + "/" + name, flags, &log)) << log;
        };
        build("SDRDRV.IRX", exporter, ".c");
        // The importer is built three times and differs only in RESULT, the value its start
        // function returns: 2 here, then 0 and 1 below. StartResultsDecideResidency loads all
        // three.
        build("MODHSYN.IRX", importer, ".c", {"-DRESULT=2"});
        build("RODIVO.IRX", relocs, ".S");
        build("ZERO.IRX", importer, ".c", {"-DRESULT=0"});
        build("ONE.IRX", importer, ".c", {"-DRESULT=1"});
        fx->exporter_irx = read_file(tree + "/SDRDRV.IRX");
        fx->relocs_irx = read_file(tree + "/RODIVO.IRX");
        fx->iso = fx->dir / "disc.iso";
        ASSERT_TRUE(make_iso(tree, fx->iso, &log)) << log;
    }
    static void TearDownTestSuite() {
        delete fx;
        fx = nullptr;
    }
    void SetUp() override {
        // Stops the test when the suite's set-up returned before it made the fixture, for instance
        // because the tools are absent.
        ASSERT_NE(fx, nullptr);
        iop_clock_manual = 1;
        iop_lle_reset();
        // Clears the result words at OUT too, so a value one test left there cannot satisfy the
        // next.
        std::memset(iop_ram, 0, IOP_RAM_SIZE);
        ASSERT_EQ(cdvd_open(fx->iso.c_str()), 0);
        verbose = rt_verbose;
        rt_verbose = 1;
    }
    void TearDown() override { rt_verbose = verbose; }
    // Word i of the results: out(3) reads 0x1C00C, which the C modules write as OUT[3] and the
    // assembly one as 0x20000 - 0x3FF4.
    static u32 out(int i) { return iop_rd32(OUT + 4 * (u32)i); }
    // Calls the kernel service directly with a zeroed register set and takes its answer from r[2],
    // the MIPS result register v0.
    static u32 free_max() {
        IopCpu c{};
        n_QueryMaxFreeMemSize(&c);
        return c.r[2];
    }
    static int count(const std::string& log, const std::string& what) {
        int n = 0;
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    }
    // The initial value matters when SetUp stops at its first assertion: TearDown still runs and
    // stores this into rt_verbose.
    int verbose = 1;
};

TEST_F(IrxTest, ExportedLibraryBecomesAJumpAndUnknownImportsLogOnce) {
    StderrCapture cap;
    ASSERT_EQ(iop_lle_load("cdrom0:\\SDRDRV.IRX;1"), 0);
    // The order matters: the importer's qlib stub is bound while it loads, so the exporter has to
    // be registered by then.
    ASSERT_EQ(iop_lle_load("cdrom0:\\MODHSYN.IRX;1"), 0);
    std::string log = cap.text();
    EXPECT_EQ(out(0), 40u);  // qlib_add ran inside the first module
    EXPECT_EQ(out(1), 2u);
    EXPECT_EQ(out(2), 42u);
    EXPECT_EQ(out(3), 256u);  // GetThreadId from a start function: outside any thread
    // The start function adds 5 to the answer, so a 0 from the import shows as 5 and cannot be
    // mistaken for a word that was not written.
    EXPECT_EQ(out(4), 5u);    // the unknown import answers 0
    EXPECT_NE(log.find("library qlib registered"), std::string::npos) << log;
    // The importer calls qunk_nine twice with different arguments. The one line carries those of
    // the first call; the second, with 1, 2, 3, must add nothing.
    EXPECT_EQ(count(log, "qunk 9 (00000011 00000022 00000033) not implemented"), 1) << log;
    EXPECT_EQ(count(log, "not implemented"), 1) << log;
    EXPECT_NE(log.find("cdrom0:\\MODHSYN.IRX;1 started: 2"), std::string::npos) << log;
    // The bound stub is a jump into the exporter, with a nop after it.
    u32 f = irx_find_export("qlib", 4);
    EXPECT_NE(f, 0u);
    // The exporter's table has functions at 0 to 4 and a zero at 5, so 4 is the last number that
    // resolves; a number far beyond the end must give 0 as well.
    EXPECT_EQ(irx_find_export("qlib", 5), 0u) << "the table ends at its zero word";
    EXPECT_EQ(irx_find_export("qlib", 400), 0u);
    bool found = false;
    for (u32 a = IOP_MODULE_MEMORY; a < IOP_MODULE_MEMORY + IOP_MODULE_MEMORY_SIZE; a += 4)
        if (iop_rd32(a) == (0x08000000u | (f / 4)) && iop_rd32(a + 4) == 0) found = true;
    EXPECT_TRUE(found);
}

TEST_F(IrxTest, StartResultsDecideResidency) {
    StderrCapture cap;
    // Without the exporter loaded, qlib 4 is an unknown import too.
    EXPECT_EQ(iop_lle_load("cdrom0:\\ZERO.IRX;1"), 0);
    EXPECT_EQ(iop_lle_load("cdrom0:\\MODHSYN.IRX;1"), 0);
    // A start result of 1 makes the load answer -1, though the module did run, as its "started: 1"
    // line shows; 0 and 2 both count as loaded.
    EXPECT_EQ(iop_lle_load("cdrom0:\\ONE.IRX;1"), -1);
    std::string log = cap.text();
    EXPECT_NE(log.find("ONE.IRX;1 started: 1"), std::string::npos) << log;
    // 0x28 and 2 are the 40 and 2 passed to qlib_add. The text stops there because a call with two
    // arguments leaves the third register undefined.
    EXPECT_NE(log.find("qlib 4 (00000028 00000002"), std::string::npos) << log;
    EXPECT_EQ(iop_lle_load("cdrom0:\\MISSING.IRX;1"), -1);
}

// The low half is sign-extended when added, so a high half must be one more when the low is 0x8000
// or above. For 0x28A40 the low half counts as -0x75C0 and the high half must be 3: 0x30000 -
// 0x75C0 = 0x28A40. Both lui instructions come before the single LO16, so the loader has to hold
// them until it knows that low half.
TEST_F(IrxTest, HighHalvesOfAPairShareTheLowAddendWithItsCarry) {
    StderrCapture cap;
    ASSERT_EQ(iop_lle_load("cdrom0:\\RODIVO.IRX;1"), 0);
    std::string log = cap.text();
    size_t at = log.find("RODIVO.IRX;1 at ");
    ASSERT_NE(at, std::string::npos) << log;
    // The load address is the eight hex digits after the text searched for, which is 16 characters
    // long.
    u32 base = (u32)std::stoul(log.substr(at + 16, 8), nullptr, 16);
    // The symbol's value as linked, before loading; adding the base gives its address in IOP
    // memory.
    u32 sym = iop_elf_symbol(fx->relocs_irx, "far_sym");
    // far_sym lies 0x8A40 bytes into .data, so this holds while the linked start of .data has a
    // low half below 0x75C0. Otherwise the test would pass without exercising the carry.
    ASSERT_GE(sym & 0xFFFF, 0x8000u) << "the fixture needs a low half with the carry";
    EXPECT_EQ(out(0), base + sym);  // first HI16 with the LO16
    EXPECT_EQ(out(1), base + sym);  // second HI16 with the same LO16
    EXPECT_EQ(out(2), base + sym);  // the plain word
    EXPECT_EQ(out(3), 0x77u);       // the relocated jal reached helper
    EXPECT_EQ(iop_rd32(base + sym), 0x12345678u);
}

TEST_F(IrxTest, DamagedImagesAreRefusedWholeWithTheirName) {
    iop_lle_boot(IOP_RETURN);  // takes the handler stacks from module memory
    // The largest free block before any refusal; a refused module must leave exactly this much
    // behind.
    const u32 room = free_max();
    struct Case {
        const char* what;
        std::string image;
        const char* message;
    };
    std::string img = fx->relocs_irx;
    // Each byte goes through u8 first: a plain char may be signed, and 0x80 or more would then
    // spread ones over the higher bytes.
    auto le32 = [&](size_t at) {
        return (u32)(u8)img[at] | (u32)(u8)img[at + 1] << 8 | (u32)(u8)img[at + 2] << 16 | (u32)(u8)img[at + 3] << 24;
    };
    // Takes the image by value, so each case damages its own copy and img stays whole for the last
    // check.
    auto put32 = [](std::string s, size_t at, u32 v) {
        for (int i = 0; i < 4; i++) s[at + i] = (char)(v >> (8 * i));
        return s;
    };
    // The first relocation section and the first allocated section.
    u32 shoff = le32(32), shnum = (u8)img[48] | (u8)img[49] << 8;
    size_t rel = 0, alloc = 0;
    // Section headers are 40 bytes each, with the type at 4 and the flags at 8. Type 9 is a
    // relocation section without addends; type 1 with flag 2 is program data that occupies memory.
    // Offset 0 is the ELF header, so 0 can stand for "not found".
    for (u32 i = 0; i < shnum; i++) {
        size_t h = shoff + 40 * i;
        if (!rel && le32(h + 4) == 9) rel = h;
        if (!alloc && le32(h + 4) == 1 && (le32(h + 8) & 2)) alloc = h;
    }
    ASSERT_TRUE(rel && alloc);
    std::string not_elf = img;
    // Byte 16 starts the ELF file type; 2 marks an ordinary executable.
    not_elf[16] = 2;
    // Each case changes one thing. In a section header 12 is the address, 16 the file offset and
    // 20 the size; 24 in the ELF header is the entry point. "headers cut" ends halfway through the
    // first section header. "relocation past the module" follows the section's file offset and
    // overwrites the address in its first relocation.
    Case cases[] = {
        {"short", img.substr(0, 40), "not an IRX"},
        {"not a module", not_elf, "not an IRX"},
        {"headers cut", img.substr(0, shoff + 20), "section headers outside the image"},
        {"section past the image", put32(img, alloc + 20, (u32)img.size()), "a section lies outside the image"},
        {"relocation past the module", put32(img, le32(rel + 16), 0x00F00000), "a relocation lies outside the module"},
        {"relocations past the image", put32(img, rel + 20, 0x7FFFFFF0), "relocations lie outside the image"},
        {"too large", put32(img, alloc + 12, 0x000FFFF0), "no room"},
        {"entry outside", put32(img, 24, 0x000C0000), "its entry lies outside"},
    };
    for (const Case& k : cases) {
        StderrCapture cap;
        EXPECT_EQ(iop_lle_place((const u8*)k.image.data(), (u32)k.image.size(), "BAD.IRX"), -1) << k.what;
        std::string log = cap.text();
        // Images that fail the first checks are logged as "BAD.IRX: not an IRX"; the later
        // refusals read "BAD.IRX: refused, no room" and the like. The word IRX in the expected
        // message tells the two forms apart.
        EXPECT_NE(log.find(std::string("BAD.IRX: ") + (std::strstr(k.message, "IRX") ? "" : "refused, ") + k.message),
                  std::string::npos)
            << k.what << ": " << log;
        EXPECT_EQ(free_max(), room) << k.what << ": nothing stays allocated";
    }
    // A whole module that finds no room left is refused with its name too.
    u32 taken = iop_alloc(room - 256);
    ASSERT_NE(taken, 0u);
    StderrCapture cap;
    EXPECT_EQ(iop_lle_place((const u8*)img.data(), (u32)img.size(), "BIG.IRX"), -1);
    std::string log = cap.text();
    EXPECT_NE(log.find("BIG.IRX: refused, its "), std::string::npos) << log;
    EXPECT_NE(log.find("bytes do not fit the IOP's free module memory"), std::string::npos) << log;
    iop_free(taken);
}

// The module loader server runs the disc's sound modules here; a module
// that cannot run leaves the silent fallback in place.
TEST_F(IrxTest, TheLoaderServerStartsTheSoundModules) {
    auto request = [](const std::string& path) {
        // The path starts at byte 8 of the request; the vector is filled with zeros, so the extra
        // byte at the end terminates it.
        std::vector<u8> r(8 + path.size() + 1, 0);
        std::memcpy(r.data() + 8, path.data(), path.size());
        return r;
    };
    u8 reply[8];
    StderrCapture cap;
    std::vector<u8> req = request("cdrom0:\\SDRDRV.IRX;1");
    srv_loadfile(nullptr, 0, req.data(), (u32)req.size(), reply, sizeof reply);
    req = request("cdrom0:\\RODIVO.IRX;1");
    // RODIVO.IRX is on the real disc and loads there, so the failure below comes from the missing
    // image alone. The next test's SetUp opens the disc again.
    cdvd_open((fx->dir / "missing.iso").c_str());  // no disc: the module is not found
    srv_loadfile(nullptr, 0, req.data(), (u32)req.size(), reply, sizeof reply);
    std::string log = cap.text();
    EXPECT_NE(log.find("library qlib registered"), std::string::npos) << log;
    EXPECT_EQ(log.find("SDRDRV.IRX;1 could not run"), std::string::npos) << log;
    EXPECT_NE(log.find("RODIVO.IRX;1 could not run: the sound effects stay silent"), std::string::npos) << log;
}

TEST(IopModuleMemory, BlocksSplitAndMergeBack) {
    iop_lle_reset();
    // Sizes round up to multiples of 256: 1 takes 256, 300 takes 512 and 256 takes 256, which
    // gives the addresses checked below.
    u32 a = iop_alloc(1), b = iop_alloc(300), c = iop_alloc(256);
    EXPECT_EQ(a, IOP_MODULE_MEMORY);
    EXPECT_EQ(b, a + 256);
    EXPECT_EQ(c, b + 512);
    iop_free(a);
    // b stays taken between the two, so a's 256 bytes remain a hole of their own, which the
    // request for 200 then fills exactly.
    iop_free(c);
    EXPECT_EQ(iop_alloc(200), a) << "the first free block that fits";
    iop_free(a);
    // b now has free memory on both sides. The full size below comes back only if it merges with a
    // before it and with the rest after it.
    iop_free(b);
    IopCpu cpu{};
    n_QueryMaxFreeMemSize(&cpu);
    EXPECT_EQ(cpu.r[2], IOP_MODULE_MEMORY_SIZE);
    EXPECT_EQ(iop_alloc(IOP_MODULE_MEMORY_SIZE + 1), 0u);
}

}  // namespace
