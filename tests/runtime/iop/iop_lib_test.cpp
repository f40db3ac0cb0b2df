// The IOP libraries' host side: module memory, the modules' printf, the
// C-library helpers against the host's C-locale ones, disc files on an
// xorriso image, pitch conversions, batches and voice transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "runtime/iop/cdvd.h"
#include "runtime/iop/iop_lib.h"
#include "runtime/iop/sif.h"
#include "runtime/iop/spu2.h"
#include "runtime/iop/spu2_state.h"
#include "support/tools/iso_image.h"
#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"

namespace {

// The tests place strings, words and command records in iop_ram, call the iop_lib functions with
// guest addresses, and check the return value, guest memory, SPU2 state or captured stderr. IopLib
// gives each test zeroed RAM and a reset library. IopDisc builds one disc image for its whole
// suite and opens it anew for each test, after the base setup. Where the host C library has the
// same function, it supplies the expected value, adjusted where its types are wider than the
// guest's.
constexpr u32 TEXT = 0x200000, TEXT2 = 0x201000, WORDS = 0x202000;

// The loop runs to i == size on purpose: c_str() yields the terminating zero there, so a short
// text ends properly even when it overwrites a longer one.
void put_text(u32 addr, const std::string& s) {
    for (size_t i = 0; i <= s.size(); i++) iop_ram[addr + i] = (u8)s.c_str()[i];
}
void put32(u32 addr, u32 v) { std::memcpy(iop_ram + addr, &v, 4); }
u32 get32(u32 addr) {
    u32 v;
    std::memcpy(&v, iop_ram + addr, 4);
    return v;
}

class IopLib : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(iop_ram, 0, sizeof iop_ram);
        iop_lib_reset();
    }
};

TEST_F(IopLib, ModuleMemoryRoundsSplitsAndMerges) {
    // Nothing is free until the first iop_alloc, which brings the pool into being; after a reset
    // the answer is therefore 0.
    EXPECT_EQ(iop_max_free(), 0u);
    // Sizes round up to 256 bytes, and 0 counts as one unit: 1 takes 256, 300 takes 512 and 0
    // takes 256. Together that is the 1024 subtracted from 0xD0000 below.
    const u32 a = iop_alloc(1);
    EXPECT_EQ(a, IOP_MODULE_MEM);
    const u32 b = iop_alloc(300);
    EXPECT_EQ(b, a + 256);
    const u32 c = iop_alloc(0);
    EXPECT_EQ(c, b + 512);
    EXPECT_EQ(iop_max_free(), 0xD0000u - 1024);
    // Freed memory is handed out zeroed.
    std::memset(iop_ram + b, 0xEE, 512);
    iop_free(b);
    EXPECT_EQ(iop_alloc(512), b);
    EXPECT_EQ(iop_ram[b + 100], 0);
    // Freeing the middle, then its neighbours, leaves one free block again.
    iop_free(b);
    // With b already free, freeing a must merge forwards, and freeing c must merge both with the
    // block before it and with the free tail. A missed merge leaves the largest block below
    // 0xD0000.
    iop_free(a);
    iop_free(c);
    EXPECT_EQ(iop_max_free(), 0xD0000u);
    // Too large: nothing.
    StderrCapture err;
    // 0xD0001 is 851969 bytes. It is rounded up to 852224 before the check, and the log shows the
    // rounded size.
    EXPECT_EQ(iop_alloc(0xD0001), 0u);
    EXPECT_NE(err.text().find("AllocSysMemory(852224): out of memory"), std::string::npos);
    // The refused request must leave the pool whole, so a block of exactly the full size still
    // fits.
    EXPECT_EQ(iop_alloc(0xD0000), IOP_MODULE_MEM);
}

// ---- printf ----
u32 word_arg(void* user, int i) { return ((const u32*)user)[i - 1]; }

// The argument list is padded with zeros to 16 words, so a format that asks for more than the case
// supplies still reads inside the vector.
std::string fmt(const std::string& f, std::vector<u32> args) {
    put_text(TEXT, f);
    args.resize(16, 0);
    char out[448];
    iop_lib_format(TEXT, word_arg, args.data(), out, sizeof out);
    return out;
}

// The separate declaration is needed because GCC does not accept the attribute in this position on
// a definition. It makes the compiler check each call's arguments against its format.
std::string host(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string host(const char* f, ...) {
    char b[512];
    va_list ap;
    va_start(ap, f);
    std::vsnprintf(b, sizeof b, f, ap);
    va_end(ap);
    return b;
}

TEST_F(IopLib, PrintfServesTheSafeConversions) {
    put_text(TEXT2, "sound driver");
    const u32 v = 0xDEADBEEF;
    struct Case {
        const char* format;
        std::vector<u32> args;
        std::string want;
    };
    // Most results come from the host's printf. The %l row is spelled out, since a host long can
    // be 64 bits while the guest passes one 32-bit word. %p is expected as bare hex digits, so the
    // host's %x stands in for it.
    const Case cases[] = {
        {"%d|%i|%u", {(u32)-42, 7, v}, host("%d|%i|%u", -42, 7, v)},
        {"%x %X %o %p", {v, v, 8, v}, host("%x %X %o %x", v, v, 8u, v)},
        {"[%5d|%-5d|%05d|%+d|% d]", {42, 42, 42, 42, 42}, host("[%5d|%-5d|%05d|%+d|% d]", 42, 42, 42, 42, 42)},
        {"%#x %#o %.3d %8.4x", {255, 8, 7, 0xAB}, host("%#x %#o %.3d %8.4x", 255, 8u, 7, 0xABu)},
        {"%ld %lx %lu", {5, 0x1F, 9}, "5 1f 9"},
        {"%c%c!", {'o', 'k'}, "ok!"},
        {"<%s> <%.5s> <%14s> <%-14s>", {TEXT2, TEXT2, TEXT2, TEXT2},
         host("<%s> <%.5s> <%14s> <%-14s>", "sound driver", "sound driver", "sound driver", "sound driver")},
        {"100%% %d", {3}, "100% 3"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& cs : cases) EXPECT_EQ(fmt(cs.format, cs.args), cs.want) << cs.format;
}

TEST_F(IopLib, PrintfCopiesOtherConversionsWithoutTakingArguments) {
    struct Case {
        const char* format;
        std::string want;
    };
    // Each gets the arguments 7, 8: a refused conversion takes neither.
    const Case cases[] = {
        {"%n%d", "%n7"},           // would store through a module value
        {"%f %d", "%f 7"},         // would read a double that was never passed
        {"%hn%d", "%hn7"},         // 'h' is no flag: it is taken as the conversion
        {"%*d %d", "%*d 7"},       // widths from arguments are not served
        {"%5.3.2d %d", "%5.3.2d 7"},
        {"%99999d %d", "%99999d 7"},
        {"%-+ #0123456789.ld", "%-+ #0123456789.ld"},  // 13 characters: the 13th is the conversion
    };
    // If a refused conversion consumed a word, the %d after it would print 8 instead of 7.
    for (const Case& cs : cases) EXPECT_EQ(fmt(cs.format, {7, 8}), cs.want) << cs.format;
}

TEST_F(IopLib, PrintfTextIsCutAndLoggedWithoutLineEnds) {
    const std::string long_text(200, 'q');
    put_text(TEXT2, long_text);
    // One %s yields at most 127 characters, however long the guest string is.
    EXPECT_EQ(fmt("%s", {TEXT2}), std::string(127, 'q'));
    // Four cut strings would make 508 characters; the 448-byte buffer of fmt leaves room for 447
    // and the terminating zero.
    EXPECT_EQ(fmt("%s%s%s%s", {TEXT2, TEXT2, TEXT2, TEXT2}).size(), 447u);

    put_text(TEXT, "%d\n\r\n");
    u32 three = 3;
    StderrCapture err;
    iop_lib_printf(TEXT, word_arg, &three);
    // A text made only of line ends must log nothing. With the first call's three line-end
    // characters reduced to one newline, the whole capture holds exactly one.
    put_text(TEXT, "\n");
    iop_lib_printf(TEXT, word_arg, &three);
    const std::string text = err.text();
    EXPECT_NE(text.find("] 3\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\r"), std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

// ---- C-library helpers ----

TEST_F(IopLib, CharacterClassesMatchTheCLocale) {
    for (int ch = 0; ch < 256; ch++) {
        u32 want = 0;
        if (ch < 128) {
            // The classes add up as bits: 'A' is upper case and a hex digit, 0x01 + 0x40 = 0x41,
            // and a tab is space and control, 0x08 + 0x20 = 0x28. Codes from 128 up have no class.
            want = (isupper(ch) ? 0x01 : 0) | (islower(ch) ? 0x02 : 0) | (isdigit(ch) ? 0x04 : 0) |
                   (isspace(ch) ? 0x08 : 0) | (ispunct(ch) ? 0x10 : 0) | (iscntrl(ch) ? 0x20 : 0) |
                   (isxdigit(ch) ? 0x40 : 0);
        }
        // The extra high bits show that only the low byte selects the character: 0x1241 must
        // answer like 0x41.
        EXPECT_EQ(iop_lib_ctype((u32)ch | 0x1200), want) << ch;
    }
}

TEST_F(IopLib, StrtolMatchesTheCLocaleWithA32BitLong) {
    struct Case {
        const char* text;
        int base;
    };
    const Case cases[] = {
        {"123", 10},        {"  -77xyz", 10},  {"+42", 10},       {"0x1F", 0},      {"-0X1f", 16},
        {"017", 0},         {"017", 8},        {"019", 8},        {"1f", 16},       {"z9", 36},
        {"2147483647", 10}, {"2147483648", 10}, {"-2147483648", 10}, {"-2147483649", 0},
        {"ffffffff", 16},   {"99999999999999999999", 10}, {"", 10}, {"   ", 0}, {"12", 1}, {"12", 37}, {"0x", 16},
    };
    for (const Case& cs : cases) {
        put_text(TEXT, cs.text);
        // Clearing the end word keeps the previous case's address from passing as this one's.
        put32(WORDS, 0);
        // Bases 1 and 37 never reach the host function, so these starting values are what they
        // expect: result 0 and an end address at the start of the text.
        char* end = (char*)cs.text;
        long want = 0;
        if (cs.base != 1 && cs.base <= 36) want = std::strtol(cs.text, &end, cs.base);  // base 1: no conversion
        // A 64-bit host long holds 2147483648 unchanged, where the guest's 32-bit long stops at
        // 2147483647. Clamping both ends gives the guest's limits.
        if (want > INT_MAX) want = INT_MAX;
        if (want < INT_MIN) want = INT_MIN;
        EXPECT_EQ(iop_lib_strtol(TEXT, WORDS, cs.base), (s32)want) << cs.text << " base " << cs.base;
        // The host's end pointer is turned into an offset and added to TEXT. For "  -77xyz"
        // parsing stops after five characters, so TEXT + 5 is expected.
        EXPECT_EQ(get32(WORDS), TEXT + (u32)(end - cs.text)) << cs.text << " base " << cs.base;
    }
    // No end address: nothing is written.
    put_text(TEXT, "55");
    EXPECT_EQ(iop_lib_strtol(TEXT, 0, 10), 55);
    // At most 63 characters are read.
    put_text(TEXT, std::string(63, '0') + "7");
    // The 7 is the 64th character. Were it read, the result would be 7 and the end one byte
    // further on.
    EXPECT_EQ(iop_lib_strtol(TEXT, WORDS, 10), 0);
    EXPECT_EQ(get32(WORDS), TEXT + 63);
}

TEST_F(IopLib, StrncmpComparesUnsignedBytesUpToNOrTheEnd) {
    struct Case {
        std::string a, b;
        u32 n;
        s32 want;
    };
    // The result is the difference of the first unequal bytes, not just its sign: "ab" against
    // "abc" gives 0 - 'c' = -99. For 0x80 against 0x01 it is 127, while signed characters would
    // give -129. A count of 0 compares nothing and gives 0.
    const Case cases[] = {
        {"abc", "abc", 10, 0}, {"abc", "abd", 10, 'c' - 'd'}, {"abcx", "abcy", 3, 0},
        {"ab", "abc", 10, -'c'}, {"\x80", "\x01", 1, 0x7F}, {"x", "y", 0, 0},
    };
    for (const Case& cs : cases) {
        put_text(TEXT, cs.a);
        put_text(TEXT2, cs.b);
        EXPECT_EQ(iop_lib_strncmp(TEXT, TEXT2, cs.n), cs.want) << cs.a << " " << cs.b;
    }
}

// ---- The sound library ----

TEST_F(IopLib, PitchConversions) {
    struct N2P {
        u32 cn, cf, note, fine, want;
    };
    // Equal notes give 4096, and twelve notes up double it. 108 is four octaves above 60, which
    // would be 65536, so it is cut to 0x3FFF. One note up is 4096 * 2^(1/12) = 4339.6, rounded to
    // 4340.
    const N2P n2p[] = {
        {60, 0, 60, 0, 4096}, {60, 0, 72, 0, 8192}, {60, 0, 108, 0, 0x3FFF}, {60, 0, 48, 0, 2048},
        {60, 0, 61, 0, 4340}, {60, 64, 60, 64, 4096}, {60, 0, 60, 0xFFC0, 3979},  // fine -64: half a semitone down
    };
    for (const N2P& c : n2p) EXPECT_EQ(iop_lib_note2pitch(c.cn, c.cf, c.note, c.fine), c.want) << c.note;
    struct P2N {
        u32 cn, cf, pitch, want;
    };
    // The note is returned in the bits above the low byte and the fine part in the low byte, so
    // 8192 gives 72 * 256. Pitch 0 gives 0, and so does pitch 100 with a base of 0, which would
    // fall about 64 notes below zero.
    const P2N p2n[] = {
        {60, 0, 4096, 60 * 256}, {60, 0, 8192, 72 * 256}, {60, 0, 0, 0}, {0, 0, 100, 0},
        {60, 64, 4096, 60 * 256 + 64}, {60, 0, 4340, 61 * 256 + 0},
    };
    for (const P2N& c : p2n) EXPECT_EQ(iop_lib_pitch2note(c.cn, c.cf, c.pitch), c.want) << c.pitch;
}

// A command is eight bytes: two halfwords, then a 32-bit value. This is why the batches below
// place them 8 apart.
void put_cmd(u32 at, u32 fn, u32 entry, u32 value) {
    const u16 h[2] = {(u16)fn, (u16)entry};
    std::memcpy(iop_ram + at, h, 4);
    put32(at + 4, value);
}

TEST_F(IopLib, BatchesRunCommandsAndStoreResults) {
    spu2_init();
    put_cmd(WORDS, 1, 0x0200 | 3 << 1, 0x1234);  // pitch of voice 3
    put_cmd(WORDS + 8, 17, 0x0200 | 3 << 1, 0);
    // Command 5 stores its entry halfword at the address held in the value, so 0xBEEF must turn up
    // at TEXT.
    put_cmd(WORDS + 16, 5, 0xBEEF, TEXT);
    put_cmd(WORDS + 24, 7, 0, 99);
    put_cmd(WORDS + 32, 50, 0, 99);
    // The result slots start out non-zero, so the zeros expected for the set command and for the
    // unknown command 50 must really have been written.
    for (int i = 0; i < 5; i++) put32(TEXT2 + 4 * i, 0xAAAAAAAA);
    EXPECT_EQ(iop_lib_proc_batch(WORDS, TEXT2, 5), 5u);
    EXPECT_EQ(get32(TEXT2), 0u);
    EXPECT_EQ(get32(TEXT2 + 4), 0x1234u);
    EXPECT_EQ(get32(TEXT), 0xBEEFu);
    EXPECT_EQ(get32(TEXT2 + 12), 99u);
    EXPECT_EQ(get32(TEXT2 + 16), 0u);

    // Voice field 31 with mask 0x5: voices 0 and 2, two results.
    put_cmd(WORDS, 1, 0x0200 | 31 << 1, 0x0777);
    // A result address of 0 means that no results are stored, yet the return value still counts
    // both voices.
    EXPECT_EQ(iop_lib_proc_batch_ex(WORDS, 0, 1, 0x5), 2u);
    EXPECT_EQ(spu2_get_param(0x0200 | 0 << 1), 0x0777u);
    EXPECT_EQ(spu2_get_param(0x0200 | 1 << 1), 0u);
    EXPECT_EQ(spu2_get_param(0x0200 | 2 << 1), 0x0777u);
    // Gets fan out too; other commands run once.
    put_cmd(WORDS, 17, 0x0200 | 31 << 1, 0);
    put_cmd(WORDS + 8, 7, 0x0200 | 31 << 1, 5);
    // The get yields one result for each voice in the mask and command 7 yields one, so three
    // results are packed one after another. Command 7 also carries voice field 31, which shows
    // that the field alone does not make a command fan out.
    EXPECT_EQ(iop_lib_proc_batch_ex(WORDS, TEXT2, 2, 0x5), 3u);
    EXPECT_EQ(get32(TEXT2), 0x0777u);
    EXPECT_EQ(get32(TEXT2 + 4), 0x0777u);
    EXPECT_EQ(get32(TEXT2 + 8), 5u);
}

TEST_F(IopLib, VoiceTransfersCopyInsideBothMemories) {
    // The last 32 bytes of IOP memory get the values 1 to 32. None is zero, so a copied byte can
    // be told from an empty one.
    for (u32 i = 0; i < 32; i++) iop_ram[0x7FFFE0 + i] = (u8)(i + 1);
    // Cut at the end of IOP memory.
    EXPECT_EQ(iop_lib_voice_trans(0, 0, 0x7FFFE0, 0x1000, 0x100), 32u);
    u8 back[40] = {};
    spu2_read_ram(0x1000, back, 40);
    EXPECT_EQ(back[0], 1);
    EXPECT_EQ(back[31], 32);
    EXPECT_EQ(back[32], 0);
    // And back into IOP memory; mode 2 copies nothing.
    EXPECT_EQ(iop_lib_voice_trans(1, 1, TEXT, 0x1000, 32), 32u);
    EXPECT_EQ(iop_ram[TEXT + 31], 32);
    // The full size is returned even though mode 2 moves nothing; the target stays at the zero
    // SetUp left there.
    EXPECT_EQ(iop_lib_voice_trans(1, 2, TEXT2, 0x1000, 32), 32u);
    EXPECT_EQ(iop_ram[TEXT2], 0);
}

TEST_F(IopLib, EffectAttributesSetUpTheReverb) {
    spu2_init();
    put32(WORDS + 4, 7);
    const s16 depth[2] = {0x2000, -0x1000};
    // The two signed halfwords share the word at offset 8: 0x2000 is logged as 8192 and -0x1000 as
    // -4096.
    std::memcpy(iop_ram + WORDS + 8, depth, 4);
    put32(WORDS + 12, 63);
    put32(WORDS + 16, 127);
    StderrCapture err;
    iop_lib_set_effect_attr(3, WORDS);
    EXPECT_NE(err.text().find("SetEffectAttr core 3: mode 7 depth 8192/-4096 delay 63 feedback 127"),
              std::string::npos);
    // Channel 3 selects core 1 by its low bit, while the log line keeps the channel number as it
    // was given.
    EXPECT_EQ(spu2_chip.cores[1].effect_mode, 7);
    EXPECT_EQ(spu2_chip.cores[1].effect_right, -0x1000);
    EXPECT_EQ(spu2_chip.cores[1].rev[10], 0x0FFD);
}

// ---- Disc files on a real image ----

std::string pattern(size_t n) {
    std::string s(n, 0);
    // i * 7 alone repeats every 256 bytes, so all sectors would look alike. The i / 2048 * 13 term
    // shifts each one: byte 0 is 1, byte 2048 is 14. A read from the wrong sector then fails the
    // comparison.
    for (size_t i = 0; i < n; i++) s[i] = (char)((i * 7 + i / 2048 * 13 + 1) & 0xFF);
    return s;
}

class IopDisc : public IopLib {
protected:
    static void SetUpTestSuite() {
        // Without the tools dir and data stay null; SetUp skips before it uses them, and deleting
        // null at the end does nothing.
        if (!have_iso_tools()) return;
        dir = new TempDir;
        const std::string tree = *dir / "tree";
        mkdir(tree.c_str(), 0755);
        mkdir((tree + "/SOUND").c_str(), 0755);
        data = new std::string(pattern(5000));
        write_file(tree + "/SOUND/BANK.BD", *data);
        std::string log;
        ok = make_iso(tree, *dir / "disc.iso", &log);
        if (!ok) std::fprintf(stderr, "%s\n", log.c_str());
    }
    static void TearDownTestSuite() {
        delete dir;
        delete data;
        dir = nullptr;
        data = nullptr;
    }
    void SetUp() override {
        // This check has to come first, as dir is dereferenced below. GTEST_SKIP also returns from
        // SetUp.
        if (!have_iso_tools()) GTEST_SKIP() << "xorriso not installed";
        ASSERT_TRUE(ok);
        // Overriding SetUp replaces the base version, so RAM and the library are reset only
        // through this call.
        IopLib::SetUp();
        ASSERT_EQ(cdvd_open((*dir / "disc.iso").c_str()), 0);
    }
    // The path is written to TEXT on each call, so anything a test kept there is overwritten.
    s32 open_bank() {
        put_text(TEXT, "cdrom0:\\SOUND\\BANK.BD;1");
        return iop_lib_open(TEXT);
    }
    static TempDir* dir;
    static std::string* data;
    static bool ok;
};
TempDir* IopDisc::dir = nullptr;
std::string* IopDisc::data = nullptr;
bool IopDisc::ok = false;

TEST_F(IopDisc, ReadsAcrossSectorsAndStopsAtTheEnd) {
    const s32 fd = open_bank();
    EXPECT_EQ(fd, 3);
    // Starting at 2040, ten bytes take 8 from the first 2048-byte sector and 2 from the next.
    EXPECT_EQ(iop_lib_lseek(fd, 2040, 0), 2040);
    EXPECT_EQ(iop_lib_read(fd, WORDS, 10), 10);
    EXPECT_EQ(std::string((const char*)iop_ram + WORDS, 10), data->substr(2040, 10));
    // Origin 1 counts from the current position, so moving by 0 reports where the read stopped;
    // origin 2 counts from the file's end.
    EXPECT_EQ(iop_lib_lseek(fd, 0, 1), 2050);
    EXPECT_EQ(iop_lib_lseek(fd, 0, 2), 5000);
    EXPECT_EQ(iop_lib_read(fd, WORDS, 10), 0);
    EXPECT_EQ(iop_lib_lseek(fd, -8, 2), 4992);
    EXPECT_EQ(iop_lib_read(fd, WORDS, 100), 8);
    EXPECT_EQ(std::string((const char*)iop_ram + WORDS, 8), data->substr(4992));
    // A read that would run past IOP memory is cut where it ends.
    iop_lib_lseek(fd, 0, 0);
    // The byte just past IOP memory serves as a guard: an uncut read of 100 bytes would overwrite
    // it.
    iop_ram[IOP_RAM_SIZE] = 0x77;
    EXPECT_EQ(iop_lib_read(fd, IOP_RAM_SIZE - 16, 100), 16);
    EXPECT_EQ(std::string((const char*)iop_ram + IOP_RAM_SIZE - 16, 16), data->substr(0, 16));
    EXPECT_EQ(iop_ram[IOP_RAM_SIZE], 0x77);
    EXPECT_EQ(iop_lib_close(fd), 0);
    // A closed descriptor answers -9 to both reading and seeking.
    EXPECT_EQ(iop_lib_read(fd, WORDS, 1), -9);
    EXPECT_EQ(iop_lib_lseek(fd, 0, 0), -9);
}

TEST_F(IopDisc, OpenFailures) {
    StderrCapture err;
    put_text(TEXT, "cdrom0:\\SOUND\\NONE.BD;1");
    EXPECT_EQ(iop_lib_open(TEXT), -2);
    // The path itself exists on the disc, so only the device prefix can make this open fail.
    put_text(TEXT, "host0:\\SOUND\\BANK.BD;1");
    EXPECT_EQ(iop_lib_open(TEXT), -2);
    for (int i = 0; i < IOP_MAX_FILES; i++) EXPECT_EQ(open_bank(), 3 + i);
    // With IOP_MAX_FILES files open there is no descriptor left and the answer is -24. Closing 5
    // frees the only slot, so the next open must get 5 again.
    EXPECT_EQ(open_bank(), -24);
    iop_lib_close(5);
    EXPECT_EQ(open_bank(), 5);
    const std::string text = err.text();
    EXPECT_NE(text.find("open(host0:\\SOUND\\BANK.BD;1): not found"), std::string::npos);
    EXPECT_NE(text.find("open(cdrom0:\\SOUND\\BANK.BD;1) -> 3"), std::string::npos);
}

TEST_F(IopDisc, SectorReadsLandInIopMemory) {
    u32 lsn = 0, size = 0;
    ASSERT_EQ(cdvd_find("\\SOUND\\BANK.BD;1", &lsn, &size), 1);
    // The 5000-byte file spans three sectors, 6144 bytes, of which only its own 5000 are compared.
    EXPECT_EQ(iop_lib_cd_read(lsn, 3, WORDS), 1u);
    EXPECT_EQ(std::string((const char*)iop_ram + WORDS, 5000), *data);
    EXPECT_EQ(iop_lib_cd_error(), 0u);
    // Past the disc's end: nothing is copied, the error is logged with its
    // sector and the driver's error code says so until the next read.
    std::memset(iop_ram + WORDS, 0x55, 2048);
    {
        StderrCapture err;
        // A failed read still returns 1; only iop_lib_cd_error tells it apart from a good one.
        EXPECT_EQ(iop_lib_cd_read(0x7FFFFFF0, 1, WORDS), 1u);
        EXPECT_NE(err.text().find("read error at sector 2147483632 (1 sectors), past the end of the disc image"),
                  std::string::npos)
            << err.text();
    }
    EXPECT_EQ(iop_ram[WORDS], 0x55);
    EXPECT_EQ(iop_lib_cd_error(), 50u);
    EXPECT_EQ(iop_lib_cd_read(lsn, 1, WORDS), 1u);
    EXPECT_EQ(iop_lib_cd_error(), 0u);
    // Only the sectors that fit before the end of IOP memory.
    iop_ram[IOP_RAM_SIZE] = 0x77;
    // There is room for 4196 bytes. Two sectors take 4096, and the third is dropped whole instead
    // of filling the last 100 bytes.
    EXPECT_EQ(iop_lib_cd_read(lsn, 3, IOP_RAM_SIZE - 4096 - 100), 1u);
    EXPECT_EQ(std::string((const char*)iop_ram + IOP_RAM_SIZE - 4096 - 100, 4096), data->substr(0, 4096));
    EXPECT_EQ(iop_ram[IOP_RAM_SIZE], 0x77);
}

}  // namespace
