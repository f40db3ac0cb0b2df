// The built-in IOP servers, called through SIF RPC as the EE library does.
#include <cstdlib>
#include <string>

#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/runtime/iop/sif_ee.h"

namespace {

// The ids are the values a client passes to ee.rpc to pick a server, and the table test below ties
// them to its rows: HEAP, for example, is row 2, "iopheap".
constexpr u32 HEAP = 0x80000003, LOADFILE = 0x80000006, RODIVO = 0x7073, PAD = 0x80000100;

// Runs each test against a freshly started IOP with the EE side already initialised, so heap
// addresses and module ids start from known values. Requests go through ee.rpc, which returns the
// reply area as bytes; le_words and le_word convert between words and that little-endian form.
class ServicesTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        // A value inherited from the shell would switch the sound modules off and change the log
        // and counts the loader tests expect, so it is removed before the IOP starts.
        unsetenv("QORVEL_SND_HLE");
        iop_init();
        ee.init();
    }
    void TearDown() override { unsetenv("QORVEL_SND_HLE"); }
    // Function 1 of the heap server takes the size as one word and answers with the block's
    // address, or 0 when it has no room.
    u32 alloc(u32 size) { return le_word(ee.rpc(HEAP, 1, le_words({size}), 4), 0); }
    // Request with a module path at offset 8.
    static std::vector<u8> load_request(const std::string& path) {
        // Eight zero bytes, the path and a closing zero: "rom0:PADMAN" has 11 characters, so its
        // request is 8 + 11 + 1 = 20 bytes.
        std::vector<u8> r(8 + path.size() + 1, 0);
        for (size_t i = 0; i < path.size(); i++) r[8 + i] = (u8)path[i];
        return r;
    }
    int count(const std::string& log, const std::string& what) {
        int n = 0;
        // The search resumes one character after the last hit, so overlapping hits count too: "aa"
        // is found twice in "aaa".
        for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
        return n;
    }
    SifEe ee{&ctx};
};

TEST_F(ServicesTest, TableOrderAndBuffers) {
    struct Row {
        u32 id;
        const char* name;
    } rows[] = {
        {0x7073, "rodivo"},          {0x80000001, "fileio"},     {0x80000003, "iopheap"},
        {0x80000006, "loadfile"},    {0x80000592, "cdvd-init"},  {0x80000593, "cdvd-scmd"},
        {0x80000595, "cdvd-ncmd"},   {0x80000596, "cdvd-search"}, {0x80000597, "cdvd-ready"},
        {0x80000100, "pad"},         {0x80000101, "pad-ext"},    {0x80000400, "mcserv"},
        {0x80000701, "libsd"},       {0x80001300, "dbc"},        {0x90000200, "cri-adxi"},
        {0x80001400, "mc2"},
    };
    ASSERT_EQ(iop_nservers, 16);
    for (int n = 0; n < 16; n++) {
        EXPECT_EQ(iop_servers[n].id, rows[n].id) << n;
        EXPECT_STREQ(iop_servers[n].name, rows[n].name);
        EXPECT_NE(iop_servers[n].handler, nullptr);
        // A server's place in the table decides its receive buffer, so a reordered table moves
        // buffers: row 2 has 0x106000 and row 15 has 0x12D000.
        EXPECT_EQ(iop_servers[n].buffer, 0x100000u + 0x3000u * n);
    }
    // Registering a known id replaces the handler and keeps the buffer.
    iop_register_server(0x7073, "module", nullptr);
    EXPECT_EQ(iop_nservers, 16);
    EXPECT_STREQ(iop_servers[0].name, "module");
    EXPECT_EQ(iop_servers[0].buffer, 0x100000u);
    iop_set_server_buffer(0x7073, 0x40000);
    EXPECT_EQ(iop_find_server(0x7073)->buffer, 0x40000u);
}

// Sizes are rounded up to 64 and the next free address moves on by that much. 1 byte uses 0x40 and
// 100 bytes use 0x80, so the third request starts at 0x200000 + 0x40 + 0x80 = 0x2000C0.
TEST_F(ServicesTest, HeapHandsOutBlocksOf64) {
    EXPECT_EQ(alloc(1), 0x200000u);
    EXPECT_EQ(alloc(100), 0x200040u);
    // A size of 0 gets the next free address without moving it, so the request after it receives
    // the same address.
    EXPECT_EQ(alloc(0), 0x2000C0u);
    EXPECT_EQ(alloc(64), 0x2000C0u);
    EXPECT_EQ(le_word(ee.rpc(HEAP, 2, le_words({0x200000}), 4), 0), 0u);  // free: nothing freed
    EXPECT_EQ(alloc(64), 0x200100u);
    // Up to the very end is fine.
    EXPECT_EQ(alloc(0x800000 - 0x200140), 0x200140u);
    // The previous block ended exactly at 0x800000, so not even one byte is left.
    EXPECT_EQ(alloc(1), 0u);
}

TEST_F(ServicesTest, HeapExhaustionIsFinal) {
    struct Case {
        // After the 0x1000 block the next free address is 0x201000. 0x600001 is plainly too big;
        // 0xFFFFFFC1 and 0xFFFFFFFF wrap to 0 when rounded up to 64; 0xFFFFF000 needs no rounding,
        // but added to 0x201000 it wraps to 0x200000, the first block.
        u32 first;
    } cases[] = {{0x600001}, {0xFFFFFFC1}, {0xFFFFFFFF}, {0xFFFFF000}};
    for (const Case& k : cases) {
        iop_init();
        ee.init();
        EXPECT_EQ(alloc(0x1000), 0x200000u);
        testing::internal::CaptureStderr();
        EXPECT_EQ(alloc(k.first), 0u) << std::hex << k.first;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("IOP heap exhausted"), std::string::npos);
        // Every later request fails too: a sum that wrapped in 32 bits would
        // hand out memory overlapping the first block here.
        EXPECT_EQ(alloc(1), 0u);
        EXPECT_EQ(alloc(0x100), 0u);
    }
}

TEST_F(ServicesTest, LoaderVersionAndModuleIds) {
    // Function 255 answers with four characters and no closing zero, so the string is built from
    // exactly the four reply bytes.
    std::vector<u8> v = ee.rpc(LOADFILE, 255, {}, 4);
    EXPECT_EQ(std::string(v.begin(), v.end()), "2800");
    testing::internal::CaptureStderr();
    std::vector<u8> r = ee.rpc(LOADFILE, 0, load_request("cdrom0:\\MODULES\\SIO2MAN.IRX;1"), 8);
    // Word 0 of the reply is the module id, counted up from 1 since iop_init; functions 0 and 1
    // draw from the same count.
    EXPECT_EQ(le_word(r, 0), 1u);
    EXPECT_EQ(le_word(r, 4), 0u);
    EXPECT_EQ(le_word(ee.rpc(LOADFILE, 1, load_request("rom0:PADMAN"), 8), 0), 2u);
    // The sound modules are tried in the interpreter; while it cannot run
    // them the fallback stays and the load is still acknowledged.
    EXPECT_EQ(le_word(ee.rpc(LOADFILE, 0, load_request("cdrom0:\\IRX\\SDRDRV.IRX;1"), 8), 0), 3u);
    EXPECT_EQ(le_word(ee.rpc(LOADFILE, 0, load_request("cdrom0:\\IRX\\RODIVO.IRX;1"), 8), 0), 4u);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("LoadModule cdrom0:\\MODULES\\SIO2MAN.IRX;1"), std::string::npos);
    // Two lines for four loads: SDRDRV and RODIVO were tried and failed, while SIO2MAN and PADMAN
    // were acknowledged without a try.
    EXPECT_EQ(count(log, "could not run: the sound effects stay silent"), 2);
    EXPECT_NE(log.find("cdrom0:\\IRX\\SDRDRV.IRX;1 could not run"), std::string::npos);
    // Functions above 1 are only logged; a short request has no path.
    EXPECT_EQ(le_word(ee.rpc(LOADFILE, 7, {1, 2}, 8), 0), 0u);
    // Id 5 follows directly on RODIVO's 4, so function 7 used up no id, while a load without a
    // path still takes one.
    EXPECT_EQ(le_word(ee.rpc(LOADFILE, 0, {1, 2}, 8), 0), 5u);
}

TEST_F(ServicesTest, SoundModulesOffWithSndHle) {
    struct Case {
        // "1" and "7" keep the module from being tried; "0" and the empty string leave the attempt
        // on, as if the variable were not set.
        const char* value;
        int tried;
    } cases[] = {{"1", 0}, {"7", 0}, {"0", 1}, {"", 1}};
    for (const Case& k : cases) {
        setenv("QORVEL_SND_HLE", k.value, 1);
        iop_init();  // the setting is read again on first use after IOP start
        ee.init();
        testing::internal::CaptureStderr();
        u32 id = le_word(ee.rpc(LOADFILE, 0, load_request("cdrom0:\\IRX\\MODHSYN.IRX;1"), 8), 0);
        std::string log = testing::internal::GetCapturedStderr();
        // The id is 1 in each round because iop_init restarts the count, and the load is
        // acknowledged whether or not the module was tried.
        EXPECT_EQ(id, 1u);
        EXPECT_EQ(count(log, "could not run"), k.tried) << k.value;
    }
}

TEST_F(ServicesTest, FallbackSoundDriver) {
    struct Case {
        // A reply has at most 16 bytes filled in, even where 64 are asked for. Functions 0 and 14
        // give the same first word with or without the top bit. Here `written` just selects the
        // check: nonzero compares word0, zero expects a zeroed byte.
        u32 fn, rsize, word0, written;
    } cases[] = {
        {0, 4, 0x1C0000, 4},           {14, 16, 0x1C0000, 16},
        {0x80000000, 64, 0x1C0000, 16}, {0x8000000E, 8, 0x1C0000, 8},
        {5, 16, 0, 16},                {0xC0000003, 16, 0, 16},
        {0, 3, 0xEEEEEE, 0},           // below 4 bytes nothing is written
    };
    for (const Case& k : cases) {
        std::vector<u8> r = ee.rpc(RODIVO, k.fn, le_words({0x1234}), k.rsize);
        if (k.written) {
            EXPECT_EQ(le_word(r, 0), k.word0) << std::hex << k.fn;
        } else {
            EXPECT_EQ(r[0], 0) << "zeroed reply area copied back";
        }
    }
    // Each function below 64 is logged on its first call only.
    iop_init();
    ee.init();
    testing::internal::CaptureStderr();
    // Repeating both calls 300 times shows that the log is held back per function and not merely
    // thinned out.
    for (int i = 0; i < 300; i++) {
        ee.rpc(RODIVO, 0x8000000E, le_words({0xAB}), 16);
        ee.rpc(RODIVO, 0x21, {}, 0);
    }
    std::string log = testing::internal::GetCapturedStderr();
    // The top bit of the function number shows up as "wait" and the rest in hex, so 0x8000000E is
    // "wait E". The argument is the first request word, and 0 when the request is empty.
    EXPECT_EQ(count(log, "fn wait E (arg 000000AB, 4 bytes in, 16 out)"), 1);
    EXPECT_EQ(count(log, "fn 21 (arg 00000000, 0 bytes in, 0 out)"), 1);
}

TEST_F(ServicesTest, LoggingServersAnswerZerosAndShowTheRequest) {
    // The byte 1 cannot be printed and comes out as a dot in the logged text.
    std::vector<u8> req = {'a', 'b', 1, 'c'};
    testing::internal::CaptureStderr();
    std::vector<u8> r = ee.rpc(0x80000001, 3, req, 8);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("fileio fn 3, 4 bytes in, 8 out: \"ab.c\""), std::string::npos) << log;
    EXPECT_EQ(r, std::vector<u8>(8, 0));
    std::vector<u8> big(100, 'x');
    testing::internal::CaptureStderr();
    ee.rpc(0x80000593, 1, big, 4);
    log = testing::internal::GetCapturedStderr();
    // The byte count is the real 100 while the text stops at 64 characters; the closing quote in
    // the pattern pins that cut.
    EXPECT_NE(log.find("cdvd-scmd fn 1, 100 bytes in, 4 out: \"" + std::string(64, 'x') + "\""), std::string::npos);
    for (u32 id : {0x80000592u, 0x80000595u, 0x80000596u, 0x80000597u, 0x80000101u, 0x80000400u, 0x80000701u,
                   0x80001300u, 0x80001400u})
        EXPECT_EQ(ee.rpc(id, 1, req, 16), std::vector<u8>(16, 0)) << std::hex << id;
    testing::internal::CaptureStderr();
    // A function the heap server does not handle is logged in the same form as in the servers
    // above.
    ee.rpc(HEAP, 9, req, 4);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("iopheap fn 9, 4 bytes in, 4 out"), std::string::npos);
}

TEST_F(ServicesTest, PadServerReplyAndLog) {
    testing::internal::CaptureStderr();
    // The fifth word, at offset 16, is the buffer address that the "opened" line repeats.
    std::vector<u8> r = ee.rpc(PAD, 1, le_words({1, 0, 0, 0, 0x00300000}), 16);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(le_word(r, 0), 0u);
    EXPECT_EQ(le_word(r, 4), 0u);
    EXPECT_EQ(le_word(r, 8), 0u);
    EXPECT_EQ(le_word(r, 12), 1u);
    EXPECT_NE(log.find("port 0 opened, buffer 00300000"), std::string::npos);
    EXPECT_NE(log.find("pad fn 1, 20 in, 16 out: 00000001 00000000 00000000 00000000 00300000 "), std::string::npos);
    // A reply below 16 bytes gets nothing; at most 12 words are logged.
    r = ee.rpc(PAD, 2, {}, 8);
    EXPECT_EQ(r, std::vector<u8>(8, 0));
    testing::internal::CaptureStderr();
    ee.rpc(PAD, 5, std::vector<u8>(100, 0x11), 16);
    log = testing::internal::GetCapturedStderr();
    // 100 bytes are 25 words, of which 12 are printed. The trailing space in the pattern keeps the
    // overlapping search from counting one word twice.
    EXPECT_EQ(count(log, "11111111 "), 12);
}

}  // namespace
