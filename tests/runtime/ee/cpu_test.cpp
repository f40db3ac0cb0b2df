// Function tables, calls by guest address, traps, overlay recognition,
// logging and the fatal stop's dump.
#include <cstdio>
#include <string>
#include <vector>

#include "game/guest.h"
#include "runtime/ee/dll.h"
#include "support/runtime/ee/guest_fixture.h"

static std::vector<std::string> calls;

GAME_FUNC(TEST_First, 0x1A00000, 0x40) { calls.push_back("TEST_First"); }
GAME_FUNC(TEST_Main, 0x1A00100, 0x100) { calls.push_back("TEST_Main"); c->r[R_V0].d[0] = 1; }
GAME_LABEL(TEST_Main_44, TEST_Main, 0x1A00144) { calls.push_back("TEST_Main+44"); c->r[R_V0].d[0] = 0x44; }
GAME_FUNC(func_01A00300, 0x1A00300, 0x10) { calls.push_back("func_01A00300"); }
// A caller that makes the call through a register, as translated code does.
GAME_FUNC(TEST_Caller, 0x1A00400, 0x40) {
    c->r[R_RA].d[0] = 0x1A00410;  // the return address after the jalr at 0x1A00408
    rt_call(c, c->r[R_T9].w[0]);
}

DLL_FUNC(sound, SOUND_Init, 0x9000, 0x80) { calls.push_back("SOUND_Init"); }
DLL_FUNC(sound, SOUND_Play, 0x9100, 0x80) { calls.push_back("SOUND_Play"); }
DLL_LABEL(sound, SOUND_Play_10, SOUND_Play, 0x9110) { calls.push_back("SOUND_Play+10"); }

class CpuTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        rt_dll_reset();
        calls.clear();
    }
    DllModule& module(const char* name) {
        for (DllModule& m : dll_modules)
            if (std::string(m.name) == name) return m;
        throw std::runtime_error("no module");
    }
    // Writes an SNR1 image header of `size` bytes at `addr` with a body that
    // makes its CRC-32 whatever the bytes give.
    void put_image(u32 addr, u32 size, u8 fill) {
        ASSERT_TRUE(rt_fill_guest(addr, fill, size));
        wr32(c, addr, 0x31524E53);
        wr32(c, addr + 32, size);
    }
};
using CpuDeathTest = CpuTest;

TEST_F(CpuTest, TablesAreSortedWithLabelNames) {
    // The translated game registers in every test program too; these five
    // records are this test's.
    for (u32 a : {0x1A00000u, 0x1A00100u, 0x1A00144u, 0x1A00300u, 0x1A00400u}) EXPECT_NE(rt_find(a), nullptr) << a;
    for (int i = 1; i < rt_game_functab_count; i++) EXPECT_LT(rt_game_functab[i - 1].addr, rt_game_functab[i].addr);
    EXPECT_STREQ(rt_find(0x1A00144)->name, "TEST_Main+0x44");
    EXPECT_EQ(rt_find(0x1A00144)->size, 0u);
    // The sound image's own functions lie below this test's three, which
    // end its table.
    const DllModule& snd = module("sound");
    ASSERT_GE(snd.count, 3u);
    EXPECT_STREQ(snd.functab[snd.count - 1].name, "SOUND_Play+0x10");
    EXPECT_STREQ(snd.functab[snd.count - 3].name, "SOUND_Init");
}

TEST_F(CpuTest, CallsByAddressReachFunctionsAndLabels) {
    rt_call(c, 0x1A00100);
    rt_call(c, 0x1A00144);
    EXPECT_EQ(c->r[R_V0].d[0], 0x44u);
    rt_jump(c, 0x1A00300);
    EXPECT_EQ(calls, (std::vector<std::string>{"TEST_Main", "TEST_Main+44", "func_01A00300"}));
}

TEST_F(CpuTest, NamesForMessages) {
    EXPECT_STREQ(rt_name_of(rt_game_functab[0].addr - 4), "?");  // below the first record
    EXPECT_STREQ(rt_name_of(0x1A00000), "TEST_First");
    EXPECT_STREQ(rt_name_of(0x1A00150), "TEST_Main+0x44");
    EXPECT_STREQ(rt_name_of(0x1A00130), "TEST_Main");
    // Past the end of a function of known size no name applies, also past
    // a label's function: the gap up to the next record is nobody's.
    EXPECT_STREQ(rt_name_of(0x1A0003C), "TEST_First");
    EXPECT_STREQ(rt_name_of(0x1A00040), "?");
    EXPECT_STREQ(rt_name_of(0x1A001FC), "TEST_Main+0x44");
    EXPECT_STREQ(rt_name_of(0x1A00200), "?");
    put_image(0x400000, module("sound").image_size, 0);
    rt_dll_register(0x400000, &module("sound"));
    EXPECT_STREQ(rt_name_of(0x400010), "sound");  // before its first record
    EXPECT_STREQ(rt_name_of(0x409114), "SOUND_Play+0x10");
    EXPECT_STREQ(rt_name_of(0x409180), "sound");  // past SOUND_Play's end
}

TEST_F(CpuDeathTest, UnknownAddressesStopWithTheCallersName) {
    c->r[R_T9].d[0] = 0x1A00104;  // one word past a function's start, no label
    EXPECT_EXIT(rt_call(c, 0x1A00400), ::testing::ExitedWithCode(1),
                "\\*\\*\\* FATAL \\(thread -1\\): call to 01A00104, which is not a known function "
                "\\(from TEST_Caller\\)");
    // A thread entry runs with ra 0: no caller, not the table's last function.
    c->r[R_RA].d[0] = 0;
    EXPECT_EXIT(rt_call(c, 0x1A00404), ::testing::ExitedWithCode(1),
                "call to 01A00404, which is not a known function \\(from no caller, ra 0\\)");
    // Inside a loaded overlay: the module and the offset of the missing
    // function, between two of its records and past its last one.
    put_image(0x400000, module("sound").image_size, 0);
    rt_dll_register(0x400000, &module("sound"));
    c->r[R_RA].d[0] = 0x1A00108;
    c->r[R_T9].d[0] = 0x409080;
    EXPECT_EXIT(rt_call(c, 0x1A00400), ::testing::ExitedWithCode(1),
                "call to 00409080, which is not a known function \\(sound\\+0x9080, from TEST_Caller\\)");
    EXPECT_EXIT(rt_call(c, 0x409400), ::testing::ExitedWithCode(1),
                "call to 00409400, which is not a known function \\(sound\\+0x9400, from TEST_Main\\)");
}

TEST_F(CpuDeathTest, TrapMessages) {
    EXPECT_EXIT(rt_unimpl(c, 0x1A00108, 0x4A000038), ::testing::ExitedWithCode(1),
                "unimplemented instruction 4A000038 at 01A00108 \\(TEST_Main\\)");
    EXPECT_EXIT(rt_fell_off(c, 0x1A00200), ::testing::ExitedWithCode(1),
                "execution fell off the end of a function at 01A00200 \\(TEST_Main\\+0x44\\)");
    EXPECT_EXIT(rt_break(c, 0x1A00010), ::testing::ExitedWithCode(1), "break at 01A00010 \\(TEST_First\\)");
}

TEST_F(CpuTest, OverlayRegistrationAndReplacement) {
    DllModule& snd = module("sound");
    DllModule& staff = module("staff");
    rt_dll_register(0x500000, &snd);
    EXPECT_EQ(dll_sound_base, 0x500000u);
    rt_call(c, 0x509100);
    rt_call(c, 0x509110);
    // Another overlay over the same place removes the first one's range.
    rt_dll_register(0x500000 + 0x100, &staff);
    EXPECT_EQ(dll_nranges.load(), 1);
    EXPECT_EQ(rt_find(0x509100), nullptr);
    // The same overlay at a new base: the cell follows the latest base.
    rt_dll_register(0x700000, &snd);
    EXPECT_EQ(dll_sound_base, 0x700000u);
    rt_call(c, 0x709000);
    EXPECT_EQ(calls, (std::vector<std::string>{"SOUND_Play", "SOUND_Play+10", "SOUND_Init"}));
}

// Remembered answers for overlay addresses follow the main table and the
// loaded ranges: a main entry placed at the address afterwards wins, and a
// module moved to another base answers for its new offsets only.
TEST_F(CpuTest, RememberedOverlayAnswersFollowTheTables) {
    DllModule& snd = module("sound");
    rt_dll_register(0x500000, &snd);
    rt_call(c, 0x509100);
    rt_call(c, 0x509100);
    const FuncTabEntry* saved = rt_functab;
    const int saved_count = rt_functab_count;
    std::vector<FuncTabEntry> tab(saved, saved + saved_count);
    tab.push_back(FuncTabEntry{0x509100, 4, [](EeCtx*) { calls.push_back("main"); }, "main"});
    ASSERT_EQ(rt_functab_sort(tab.data(), (int)tab.size()), -1);
    rt_functab = tab.data();
    rt_functab_count = (int)tab.size();
    rt_call(c, 0x509100);
    rt_functab = saved;
    rt_functab_count = saved_count;
    rt_call(c, 0x509100);
    // The same module one function further up: 0x509100 is now its offset 0x9000.
    rt_dll_register(0x500100, &snd);
    rt_call(c, 0x509100);
    EXPECT_STREQ(rt_find(0x509200)->name, "SOUND_Play");
    EXPECT_EQ(calls, (std::vector<std::string>{"SOUND_Play", "SOUND_Play", "main", "SOUND_Play", "SOUND_Init"}));
}

// A call site whose target is a constant, compiled once as translated code
// makes it; it must follow every change of the tables after its first call.
[[gnu::noinline]] static void constant_site(EeCtx* c) { call(c, 0x1A00408, 0x1A19100u); }

static bool bind_at_site = false;
static bool bind_site_target(char*, size_t) {
    if (bind_at_site) rt_functab_bind(0x1A19100, [](EeCtx*) { calls.push_back("bound"); }, "bound");
    return true;
}
RT_LOAD_BINDER(bind_site_target);

TEST_F(CpuTest, AConstantCallSiteFollowsEveryTableChange) {
    const FuncTabEntry* saved = rt_functab;
    const int saved_count = rt_functab_count;
    auto with = [&](GuestFn fn, const char* name) {
        std::vector<FuncTabEntry> tab(saved, saved + saved_count);
        tab.push_back(FuncTabEntry{0x1A19100, 4, fn, name});
        EXPECT_EQ(rt_functab_sort(tab.data(), (int)tab.size()), -1);
        return tab;
    };
    // Fakes: a new table of the same size, then an entry changed in place.
    std::vector<FuncTabEntry> one = with([](EeCtx*) { calls.push_back("one"); }, "one");
    std::vector<FuncTabEntry> two = with([](EeCtx*) { calls.push_back("two"); }, "two");
    rt_functab = one.data();
    rt_functab_count = (int)one.size();
    constant_site(c);
    constant_site(c);
    rt_functab = two.data();
    constant_site(c);
    for (FuncTabEntry& e : two)
        if (e.addr == 0x1A19100) e.fn = [](EeCtx*) { calls.push_back("edited"); };
    constant_site(c);
    // Overlays: loaded, moved, unloaded.
    rt_functab = saved;
    rt_functab_count = saved_count;
    DllModule& snd = module("sound");
    rt_dll_register(0x1A10000, &snd);
    constant_site(c);
    rt_dll_register(0x1A10100, &snd);
    constant_site(c);
    // One range unloaded (the overlay loader's unload) takes its callee along.
    ASSERT_TRUE(rt_dll_unregister(0x1A10100));
    EXPECT_EQ(rt_find(0x1A19100), nullptr);
    rt_dll_register(0x1A10100, &snd);
    rt_dll_reset();
    EXPECT_EQ(rt_find(0x1A19100), nullptr);
    // A binder binding a function at the address once the game is loaded.
    char why[256] = "";
    rt_functab = one.data();
    rt_functab_count = (int)one.size();
    constant_site(c);
    rt_functab = saved;
    rt_functab_count = saved_count;
    bind_at_site = true;
    ASSERT_TRUE(rt_run_load_binders(why, sizeof why)) << why;
    bind_at_site = false;
    constant_site(c);
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "one", "two", "edited", "SOUND_Play", "SOUND_Init", "one",
                                               "bound"}));
    rt_functab = saved;
    rt_functab_count = saved_count;
}

TEST_F(CpuDeathTest, SeventeenthRangeStops) {
    DllModule& staff = module("staff");
    for (u32 i = 0; i < 16; i++) rt_dll_register(0x400000 + i * 0x10000, &staff);
    EXPECT_EQ(dll_nranges.load(), 16);
    EXPECT_EXIT(rt_dll_register(0x400000 + 16 * 0x10000, &staff), ::testing::ExitedWithCode(1),
                "more than 16 DLLs loaded");
    // Replacing one of the sixteen is still fine.
    rt_dll_register(0x400000, &staff);
    EXPECT_EQ(dll_nranges.load(), 16);
}

TEST_F(CpuTest, Crc32KnownValues) {
    const char* text = "123456789";
    EXPECT_EQ(rt_crc32((const u8*)text, 9), 0xCBF43926u);
    EXPECT_EQ(rt_crc32(nullptr, 0), 0u);
}

TEST_F(CpuTest, SnDllLoadedRecognisesImages) {
    DllModule& snd = module("sound");
    u32 saved = snd.crc;
    put_image(0x600000, snd.image_size, 0x33);
    snd.crc = rt_crc32(rt_ram + 0x600000, snd.image_size);  // make this image "the" sound overlay
    ::testing::internal::CaptureStderr();
    c->r[R_A0].d[0] = 0x600000;
    hle_snDllLoaded(c);
    wr32(c, 0x610000, 0x12345678);  // not SNR1
    c->r[R_A0].d[0] = 0x610000;
    hle_snDllLoaded(c);
    put_image(0x620000, 0x1234, 0);  // SNR1 of no known size
    c->r[R_A0].d[0] = 0x620000;
    hle_snDllLoaded(c);
    wr32(c, 0x01FF8000, 0x31524E53);  // known size, but the image would run past RAM
    wr32(c, 0x01FF8000 + 32, snd.image_size);
    c->r[R_A0].d[0] = 0x01FF8000;
    hle_snDllLoaded(c);
    std::string log = ::testing::internal::GetCapturedStderr();
    snd.crc = saved;
    // Unknown images are named by the checksum of their claimed size, cut at
    // the end of RAM.
    char unknown[128], cut[128];
    std::snprintf(unknown, sizeof unknown, "snDllLoaded(00620000): an unknown DLL (size 1234, crc %08X): its code",
                  rt_crc32(rt_ram + 0x620000, 0x1234));
    std::snprintf(cut, sizeof cut, "snDllLoaded(01FF8000): an unknown DLL (size %X, crc %08X)", snd.image_size,
                  rt_crc32(rt_ram + 0x01FF8000, 0x8000));
    std::string loaded = "] sound loaded at 00600000 (" + std::to_string(snd.count) + " functions)";
    EXPECT_NE(log.find(loaded), std::string::npos) << log;
    EXPECT_NE(log.find("snDllLoaded(00610000): not an SNR1 image"), std::string::npos);
    EXPECT_NE(log.find(unknown), std::string::npos) << log;
    EXPECT_NE(log.find(cut), std::string::npos) << log;
    EXPECT_EQ(log.find("crc 00000000"), std::string::npos) << log;
    EXPECT_EQ(dll_nranges.load(), 1);
    EXPECT_EQ(dll_sound_base, 0x600000u);
}

TEST_F(CpuTest, LogFormatAndQuiet) {
    ::testing::internal::CaptureStderr();
    rt_log("main", "hello %d", 5);
    int saved = rt_verbose;
    rt_verbose = 0;
    rt_log("main", "hidden");
    rt_verbose = saved;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[main       0] hello 5\n");
}

TEST_F(CpuTest, TtyWrite) {
    ASSERT_TRUE(rt_copy_to_guest(0x300000, "abc", 3));
    c->r[R_A0].d[0] = 0x300000;
    for (s32 n : {3, 0, -2}) {
        c->r[R_A1].sd[0] = n;
        ::testing::internal::CaptureStderr();
        hle_tty_write(c);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), n == 3 ? "abc" : "");
        EXPECT_EQ(c->r[R_V0].sd[0], n);
    }
}

// The dump: 8 lines of four registers, the ra name, and return addresses
// found on the stack (words that follow a JAL or JALR).
TEST_F(CpuDeathTest, FatalDumpFormat) {
    for (int i = 0; i < 32; i++) c->r[i].d[0] = 0x1111111100000000ull + i;
    c->r[R_RA].d[0] = 0x1A00108;
    u32 sp = 0x01FFF000;
    c->r[R_SP].d[0] = sp;
    wr32(c, 0x1A00110 - 8, 0x0C040000);  // jal at 0x1A00108 -> return address 0x1A00110
    wr32(c, 0x1A001F8 - 8, 0x0320F809);  // jalr ra, t9
    wr32(c, sp + 0x10, 0x1A00110);
    wr32(c, sp + 0x14, 0x1A00104);       // into the executable, but not after a call
    wr32(c, sp + 0x20, 0x1A001F8);
    wr32(c, 0x01FFFFFC, 0x1A00110);      // the last word of RAM is still scanned
    const char* want =
        "\n\\*\\*\\* FATAL \\(thread -1\\): boom 7\n"
        "zero=1111111100000000   at=1111111100000001   v0=1111111100000002   v1=1111111100000003\n"
        "(.*\n){7}"
        "ra is in TEST_Main\n"
        "stack \\(return addresses from sp up\\):\n"
        "  sp\\+0010: 01A00110 in TEST_Main\n"
        "  sp\\+0020: 01A001F8 in TEST_Main\\+0x44\n"
        "  sp\\+0FFC: 01A00110 in TEST_Main\n$";
    EXPECT_EXIT(rt_fatal(c, "boom %d", 7), ::testing::ExitedWithCode(1), ::testing::ContainsRegex(want));
    EXPECT_EXIT(rt_fatal(nullptr, "plain"), ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex("\n\\*\\*\\* FATAL \\(thread -1\\): plain\n$"));
}

// The scan reads at most 8 KiB above sp and prints at most 24 return
// addresses; a quiet log still lets the fatal message through.
TEST_F(CpuDeathTest, StackScanBoundsAndQuietFatal) {
    u32 sp = 0x01000000;
    c->r[R_SP].d[0] = sp + 2;  // the scan starts at the word below an unaligned sp
    wr32(c, 0x1A00110 - 8, 0x0C040000);
    for (u32 i = 0; i < 30; i++) wr32(c, sp + 4 * i, 0x1A00110);
    EXPECT_EXIT(rt_fatal(c, "many"), ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex("stack \\(return addresses from sp up\\):\n"
                                         "(  sp\\+00[0-5][0-9A-F]: 01A00110 in TEST_Main\n){23}"
                                         "  sp\\+005C: 01A00110 in TEST_Main\n$"));
    for (u32 i = 0; i < 30; i++) wr32(c, sp + 4 * i, 0);
    wr32(c, sp + 0x1FFC, 0x1A00110);  // the last word of the window
    wr32(c, sp + 0x2000, 0x1A00110);  // just past it
    EXPECT_EXIT(rt_fatal(c, "window"), ::testing::ExitedWithCode(1),
                ::testing::ContainsRegex("stack \\(return addresses from sp up\\):\n"
                                         "  sp\\+1FFC: 01A00110 in TEST_Main\n$"));
    EXPECT_EXIT(
        {
            rt_verbose = 0;
            rt_fatal(nullptr, "quiet %d", 1);
        },
        ::testing::ExitedWithCode(1), "\\*\\*\\* FATAL \\(thread -1\\): quiet 1");
}
