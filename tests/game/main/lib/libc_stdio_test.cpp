// sprintf, vsprintf, sscanf and printf over guest arguments, and the file
// streams over the disc image.
#include <sys/stat.h>

#include "runtime/iop/cdvd.h"
#include "support/game/game_fixture.h"
#include "support/tools/iso_image.h"
#include "support/tools/stderr_capture.h"
#include "support/tools/tools.h"

class LibcStdioTest : public GameFixture {
protected:
    static constexpr u32 BUF = 0x300000, FMT = 0x301000, STR = 0x302000, OUT = 0x303000;
    // sprintf through its guest address, as the engine's string table calls it.
    template <class... A>
    std::string print(const char* fmt, A... args) {
        put_text(FMT, fmt);
        s32 n = call<s32>(c, 0x100000, addr_of::sprintf, BUF, FMT, args...);
        std::string t = text(BUF);
        EXPECT_EQ(n, (s32)t.size());
        return t;
    }
};

TEST_F(LibcStdioTest, ConversionsWidthsAndFlags) {
    put_text(STR, "\x83\x41name");
    EXPECT_EQ(print("%d %x %s %c", -42, 0xBEEFu, STR, 'Z'), "-42 beef \x83\x41name Z");
    EXPECT_EQ(print("[%5d|%-5d|%05d|%+d|% d]", 42, 42, -42, 7, 7), "[   42|42   |-0042|+7| 7]");
    EXPECT_EQ(print("%08X %#x %#o %u", 0xAB12u, 255u, 8u, 0xFFFFFFFFu), "0000AB12 0xff 010 4294967295");
    EXPECT_EQ(print("%.3d|%.0d|%6.2s|%-4c|", 5, 0, STR + 2, 'q'), "005||    na|q   |");
    EXPECT_EQ(print("%*d|%-*d|%.*s", 4, 1, 3, 2, 2, STR + 2), "   1|2  |na");
    EXPECT_EQ(print("%hd %hhu %ld %lld", 0x12345, 0x1FF, -1, (s64)-5000000000ll), "9029 255 -1 -5000000000");
    EXPECT_EQ(print("%s|%5.1s|%%", 0u, STR + 2), "(null)|    n|%");
}

TEST_F(LibcStdioTest, DoublesAsTheCallerWidensThem) {
    EXPECT_EQ(print("%.3f %f", 2.5, (double)0.1f), "2.500 0.100000");
    EXPECT_EQ(print("%8.2f|%-8.1f|%08.3f|%+.0f", 3.14159, -2.25, -1.5, 2.5), "    3.14|-2.2    |-001.500|+2");
    EXPECT_EQ(print("%e %G %g", 12345.678, 0.000012, 100000.0), "1.234568e+04 1.2E-05 100000");
    // Integers and doubles mixed, past the eight argument registers.
    EXPECT_EQ(print("%d %d %d %d %d %.1f %d %d", 1, 2, 3, 4, 5, 6.5, 7, 8), "1 2 3 4 5 6.5 7 8");
}

TEST_F(LibcStdioTest, PercentNIsRefusedAndItsArgumentSkipped) {
    wr32(c, OUT, 0x11111111);
    EXPECT_EQ(print("ab%ncd%d", OUT, 9), "abcd9");
    EXPECT_EQ(rd32(c, OUT), 0x11111111u);
}

TEST_F(LibcStdioTest, VsprintfTakesAGuestVaList) {
    // A va_list as a variadic caller builds it: one 8-byte slot per argument.
    const u32 AP = 0x304000;
    wr64(c, AP, sext32(-7));
    wr64(c, AP + 8, STR);
    wr64(c, AP + 16, std::bit_cast<u64>(0.75));
    put_text(STR, "x");
    put_text(FMT, "%d/%s/%.2f");
    EXPECT_EQ(call<s32>(c, 0, libc::vsprintf, BUF, FMT, AP), 9);
    EXPECT_EQ(text(BUF), "-7/x/0.75");
    EXPECT_EQ(libc_format(c, FMT, AP), "-7/x/0.75");
}

TEST_F(LibcStdioTest, FormattedTextIsCutAtOneMegabyte) {
    // Four conversions of a 600 KB text would make 2.4 MB on the host.
    const u32 LONG = 0x400000;
    ASSERT_TRUE(rt_fill_guest(LONG, 'a', 600 * 1024));
    wr8(c, LONG + 600 * 1024, 0);
    const u32 AP = 0x304000;
    for (u32 k = 0; k < 4; k++) wr64(c, AP + 8 * k, LONG);
    put_text(FMT, "%s%s%s%s");
    EXPECT_EQ(libc_format(c, FMT, AP).size(), 1u << 20);
}

class LibcScanTest : public LibcStdioTest {
protected:
    template <class... A>
    s32 scan(const char* in, const char* fmt, A... args) {
        put_text(STR, in);
        put_text(FMT, fmt);
        return call<s32>(c, 0x100000, addr_of::sscanf, STR, FMT, args...);
    }
};

TEST_F(LibcScanTest, NumbersTextAndSets) {
    EXPECT_EQ(scan("  -12 0x1F 077 3.5", "%d %x %i %f", OUT, OUT + 4, OUT + 8, OUT + 12), 4);
    EXPECT_EQ(ld<s32>(c, OUT), -12);
    EXPECT_EQ(rd32(c, OUT + 4), 0x1Fu);
    EXPECT_EQ(rd32(c, OUT + 8), 077u);
    EXPECT_EQ(ld<float>(c, OUT + 12), 3.5f);
    // A 16-bit destination preset to 0 (the editors' label numbers).
    wr32(c, OUT, 0xAAAA0000);
    EXPECT_EQ(scan("1234", "%hd", OUT), 1);
    EXPECT_EQ(rd32(c, OUT), 0xAAAA04D2u);
    EXPECT_EQ(scan("abc", "%hd", OUT), 0);
    EXPECT_EQ(scan("", "%hd", OUT), -1);
    EXPECT_EQ(scan("", "x%d", OUT), -1);
    EXPECT_EQ(scan(" x1", "x%d", OUT), 0);  // a literal does not skip spaces
    EXPECT_EQ(scan("name=\x83\x41x rest", "name=%s %3c", OUT, OUT + 0x20), 2);
    EXPECT_EQ(text(OUT), "\x83\x41x");
    EXPECT_EQ(text(OUT + 0x20, 3), "res");
    EXPECT_EQ(scan("12,34;x", "%d,%*d;%[a-z]", OUT, OUT + 0x40), 2);
    EXPECT_EQ(text(OUT + 0x40), "x");
    EXPECT_EQ(scan("2.5e1 7", "%lf %3d", OUT, OUT + 8), 2);
    EXPECT_EQ(ld<double>(c, OUT), 25.0);
    EXPECT_EQ(scan("123456", "%3d%d", OUT, OUT + 4), 2);
    EXPECT_EQ(rd32(c, OUT), 123u);
    EXPECT_EQ(rd32(c, OUT + 4), 456u);
    wr64(c, OUT, ~0ull);
    EXPECT_EQ(scan("-2", "%ld", OUT), 1);  // a long fills 8 bytes
    EXPECT_EQ(rd64(c, OUT), (u64)-2);
}

TEST_F(LibcScanTest, MismatchStopsAndPercentNIsRefused) {
    EXPECT_EQ(scan("10 x 20", "%d y %d", OUT, OUT + 4), 1);
    wr32(c, OUT + 4, 0x5555);
    EXPECT_EQ(scan("7 8", "%d%n %d", OUT, OUT + 4, OUT + 8), 2);
    EXPECT_EQ(rd32(c, OUT + 4), 0x5555u);
    EXPECT_EQ(rd32(c, OUT + 8), 8u);
}

TEST_F(LibcStdioTest, FilesOfOtherDevicesAreRefused) {
    struct {
        const char* name;
        const char* mode;
    } refused[] = {{"host:data.bin", "rb"}, {"mc0:SAVE/DATA", "r"}, {"cdrom0:\\DATA\\A.BIN;1", "wb"},
                   {"cdrom0:\\DATA\\A.BIN;1", "r+"}, {"cdrom0:\\DATA\\A.BIN;1", ""}};
    for (auto& k : refused) {
        put_text(STR, k.name);
        put_text(FMT, k.mode);
        StderrCapture err;
        EXPECT_EQ(call<u32>(c, 0, addr_of::fopen, STR, FMT), 0u) << k.name << " " << k.mode;
        EXPECT_NE(err.text().find("fopen"), std::string::npos);
    }
    // Calls on a pointer that is no stream fail as the library's do.
    EXPECT_EQ(call<u32>(c, 0, addr_of::fread, BUF, 1, 16, 0), 0u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::ftell, 0), -1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::fclose, BUF), -1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::fseek, BUF + 1, 0, 0), -1);
}

// printf writes to the console output and counts what it wrote.
TEST_F(LibcStdioTest, PrintfGoesToTheConsoleOutput) {
    put_text(FMT, "free %d of %s%c");
    put_text(STR, "94");
    StderrCapture err;
    EXPECT_EQ(vcall<s32>(c, 0, libc::printf, FMT, -3, STR, '\n'), 14);
    EXPECT_EQ(err.text(), "free -3 of 94\n");
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
    std::string long_text(700, 'x');
    put_text(STR, long_text);
    put_text(FMT, "%s");
    StderrCapture err2;
    EXPECT_EQ(vcall<s32>(c, 0, libc::printf, FMT, STR), 700);
    EXPECT_EQ(err2.text(), long_text);
}

// Files of the disc image, read through the runtime's disc.
class LibcDiscFileTest : public LibcStdioTest {
protected:
    static void SetUpTestSuite() {
        if (!have_iso_tools()) return;
        dir = new TempDir;
        std::string tree = *dir / "tree";
        mkdir(tree.c_str(), 0755);
        mkdir((tree + "/DATA").c_str(), 0755);
        write_file(tree + "/DATA/LINES.TXT", "one\ntwo\nthree");
        big = std::string(5000, 0);
        for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i * 7 + i / 2048);
        write_file(tree + "/DATA/BIG.BIN", big);
        iso = *dir / "disc.iso";
        if (!make_iso(tree, iso)) iso.clear();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    void SetUp() override {
        if (iso.empty()) GTEST_SKIP() << "xorriso is missing";
        LibcStdioTest::SetUp();
        ASSERT_EQ(cdvd_open(iso.c_str()), 0);
    }
    u32 open(const char* name, const char* mode = "rb") {
        put_text(STR, name);
        put_text(FMT, mode);
        return call<u32>(c, 0, addr_of::fopen, STR, FMT);
    }
    static TempDir* dir;
    static std::string iso, big;
};
TempDir* LibcDiscFileTest::dir = nullptr;
std::string LibcDiscFileTest::iso, LibcDiscFileTest::big;

TEST_F(LibcDiscFileTest, ReadSeekTellAcrossSectors) {
    u32 f = open("cdrom0:\\DATA\\BIG.BIN;1");
    ASSERT_NE(f, 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::fread, BUF, 1000, 3, f), 3u);  // 0..2999, over the first sector's end
    EXPECT_EQ(std::string((char*)rt_guest_range(BUF, 3000), 3000), big.substr(0, 3000));
    EXPECT_EQ(call<s32>(c, 0, addr_of::ftell, f), 3000);
    EXPECT_EQ(call<s32>(c, 0, addr_of::fseek, f, -10, 2), 0);      // 10 before the end
    EXPECT_EQ(call<u32>(c, 0, addr_of::fread, BUF, 4, 4, f), 2u);  // two whole items, then the end
    EXPECT_EQ(std::string((char*)rt_guest_range(BUF, 10), 10), big.substr(4990, 10));
    EXPECT_EQ(call<s32>(c, 0, addr_of::feof, f), 1);  // end of file
    EXPECT_EQ(call<s32>(c, 0, addr_of::fseek, f, 0, 0), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::feof, f), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::fseek, f, -1, 0), -1);       // before the start
    EXPECT_EQ(call<s32>(c, 0, addr_of::fseek, f, 0, 3), -1);        // no such whence
    EXPECT_EQ(call<u32>(c, 0, addr_of::fwrite, BUF, 1, 4, f), 0u);  // read-only
    EXPECT_EQ(call<s32>(c, 0, addr_of::fclose, f), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::fclose, f), -1);  // closed already
}

TEST_F(LibcDiscFileTest, LinesStreamsAndMissingFiles) {
    u32 f = open("cdrom:/data/lines.txt", "r");  // device alias, case and slashes as the disc allows
    ASSERT_NE(f, 0u);
    u64 sectors = cdvd_sectors_asked();
    EXPECT_EQ(call<u32>(c, 0, addr_of::fgets, BUF, 64, f), BUF);
    EXPECT_EQ(text(BUF), "one\n");
    EXPECT_LE(cdvd_sectors_asked() - sectors, 1u);  // one sector for the line, not one a byte
    EXPECT_EQ(call<u32>(c, 0, addr_of::fgets, BUF, 3, f), BUF);  // n - 1 bytes
    EXPECT_EQ(text(BUF), "tw");
    EXPECT_EQ(call<u32>(c, 0, addr_of::fgets, BUF, 64, f), BUF);
    EXPECT_EQ(text(BUF), "o\n");
    EXPECT_EQ(call<u32>(c, 0, addr_of::fgets, BUF, 64, f), BUF);
    EXPECT_EQ(text(BUF), "three");
    EXPECT_EQ(call<u32>(c, 0, addr_of::fgets, BUF, 64, f), 0u);
    EXPECT_EQ(open("cdrom0:\\DATA\\NONE.BIN;1"), 0u);
    // Every stream in use: the next open is refused, a close frees one.
    std::vector<u32> open_now{f};
    for (u32 g; (g = open("cdrom0:\\DATA\\LINES.TXT;1")) != 0;) open_now.push_back(g);
    EXPECT_EQ(open_now.size(), 8u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::fclose, open_now[3]), 0);
    EXPECT_EQ(open("cdrom0:\\DATA\\LINES.TXT;1"), open_now[3]);
}

// Plain text between conversions goes over in runs: in RAM, in a mirror of
// it and in the scratchpad, up to each '%' and the terminator, and a run
// that reaches the end of RAM reads on into what lies beyond, as each byte
// is read on its own.
TEST_F(LibcStdioTest, PlainTextRunsStopAtConversionsAndTheBlockEnd) {
    const u32 AP = 0x304000;
    wr64(c, AP, sext32(12));
    wr64(c, AP + 8, sext32(-3));
    for (u32 at : {FMT, 0x20000000u + FMT + 0x100, 0x70000000u + 0x3FF0}) {
        put_text(at, "ab cd%de\x82\xA0%%f%d");
        EXPECT_EQ(libc_format(c, at, AP), "ab cd12e\x82\xA0%f-3") << std::hex << at;
    }
    put_text(0x70003FFA, "12345");  // its terminator the scratchpad's last byte
    EXPECT_EQ(libc_format(c, 0x70003FFA, AP), "12345");
    // The host bytes past the end of RAM are not guest memory: they never
    // join a run, whatever they hold.
    ASSERT_TRUE(rt_fill_guest(RT_RAM_SIZE - 8, 'z', 8));
    std::memset(rt_ram + RT_RAM_SIZE, 'Q', RT_MEM_SLACK - 1);
    EXPECT_EXIT(libc_format(c, RT_RAM_SIZE - 8, AP), ::testing::ExitedWithCode(1),
                "read8 from unmapped address 02000000");
    std::memset(rt_ram + RT_RAM_SIZE, 0, RT_MEM_SLACK);
}
