// The GS worker thread, the job ring and PATH3 masking with the held GIF chain.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "dmac_fakes.h"
#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

namespace {

constexpr u32 STR = 1 << 8;
constexpr u32 CHAIN = 1 << 2;
constexpr u32 MSK_ON = 0x06008000, MSK_OFF = 0x06000000, FLUSHA = 0x13000000, MSCAL = 0x14000000;

// A GIF chain at `at` of fake packets with these data sizes, one cnt tag per
// packet and an end tag for the last.
void gif_chain(u32 at, const std::vector<u32>& sizes) {
    for (size_t i = 0; i < sizes.size(); i++) {
        put_tag(at, i + 1 == sizes.size() ? 7 : 1, sizes[i] + 1, 0);
        put_words(at + 16, {sizes[i], 0, 0, 0});
        at += 32 + 16 * sizes[i];
    }
}

class WorkerTest : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        fakes_install(/*real_vif=*/true);
        saved_gpu_on = gpu_on;
        gpu_on = 1;
        dmac_tiny_rule.store(1);
        dmac_p3_whole.store(0);
    }
    void TearDown() override {
        fakes_remove();
        gpu_on = saved_gpu_on;
        dmac_tiny_rule.store(-1);
        dmac_p3_whole.store(-1);
    }
    // Runs a VIF1 normal transfer of these words (padded to quadwords) and waits.
    void vif1(std::vector<u32> words, u32 at = 0x20000) {
        while (words.size() % 4) words.push_back(0);
        put_words(at, words);
        dmac_write(dmac_base[1] + 0x10, at);
        dmac_write(dmac_base[1] + 0x20, (u32)words.size() / 4);
        dmac_write(dmac_base[1], STR);
        dmac_wait_idle();
    }
    static void gif_start(u32 tadr) {
        dmac_write(dmac_base[2] + 0x30, tadr);
        dmac_write(dmac_base[2], STR | CHAIN);
    }
    static u32 gif_chcr() { return dmac_read(dmac_base[2]); }
    static std::vector<Ev> packets() {
        std::vector<Ev> out;
        for (const Ev& e : fake_log)
            if (e.kind == 'P') out.push_back(e);
        return out;
    }
    int saved_gpu_on = 0;
};

// Packets of the chain built by gif_chain(0x30000, {2, 2, 2, 2}).
const Ev P1 = P(0x30010, 3), P2 = P(0x30050, 3), P3 = P(0x30090, 3), P4 = P(0x300D0, 3);

TEST_F(WorkerTest, HeldChainIsFedAtTheOpeningPoints) {
    gif_chain(0x30000, {2, 2, 2, 2});
    vif1({MSK_ON});
    gif_start(0x30000);
    dmac_wait_idle();
    EXPECT_TRUE(gif_chcr() & STR);
    EXPECT_EQ(dmac_gif_held(), 1);
    EXPECT_TRUE(packets().empty());

    vif1({MSK_OFF, MSK_ON});  // one packet at the unmask
    EXPECT_EQ(packets(), (std::vector<Ev>{P1}));
    vif1({MSCAL | 5});  // masked: the start lets nothing through
    EXPECT_EQ(packets().size(), 1u);
    fake_log.clear();
    vif1({MSK_OFF, MSCAL | 7, MSK_ON});  // one at the unmask, one before the start
    EXPECT_EQ(fake_log, (std::vector<Ev>{P2, P3, {'V', 1, 7, 0}}));
    EXPECT_TRUE(gif_chcr() & STR);
    EXPECT_EQ(raises(2), 0);

    fake_log.clear();
    vif1({MSK_OFF});  // one packet, then the rest at the end of the transfer
    EXPECT_EQ(packets(), (std::vector<Ev>{P4}));
    EXPECT_FALSE(gif_chcr() & STR);
    EXPECT_EQ(dmac_gif_held(), 0);
    EXPECT_EQ(dmac_read(DMAC_D_STAT) & 4, 4u);
    EXPECT_EQ(raises(2), 1);
    EXPECT_EQ(dmac_read(dmac_base[2] + 0x30), 0u);  // no next tag after end
}

TEST_F(WorkerTest, FlushaFeedsTheWholeChain) {
    gif_chain(0x30000, {2, 2, 2, 2});
    vif1({MSK_ON});
    gif_start(0x30000);
    vif1({MSK_OFF, MSK_ON});
    fake_log.clear();
    vif1({FLUSHA});  // masked: nothing
    EXPECT_TRUE(packets().empty());
    // Unmasking feeds one packet; FLUSHA the rest before the next command.
    dmac_p3_whole.store(0);
    vif1({MSK_OFF, FLUSHA, MSK_ON});
    EXPECT_EQ(packets(), (std::vector<Ev>{P2, P3, P4}));
    EXPECT_FALSE(gif_chcr() & STR);
}

TEST_F(WorkerTest, NormalModeGifIsNotHeld) {
    vif1({MSK_ON});
    dmac_write(dmac_base[2] + 0x10, 0x40000);
    dmac_write(dmac_base[2] + 0x20, 2);
    dmac_write(dmac_base[2], STR);
    EXPECT_EQ(deliveries(), (std::vector<Ev>{D(2, 0x40000, 2)}));
    EXPECT_FALSE(gif_chcr() & STR);
    EXPECT_EQ(dmac_gif_held(), 0);
    EXPECT_EQ(raises(2), 1);
}

TEST_F(WorkerTest, TinyFirstPacketDoesNotCount) {
    for (int tiny : {1, 0}) {
        SCOPED_TRACE(tiny);
        dmac_reset();
        fake_log.clear();
        dmac_tiny_rule.store(tiny);
        gif_chain(0x30000, {1, 2, 2});  // the first packet is 2 quadwords
        vif1({MSK_ON});
        gif_start(0x30000);
        vif1({MSK_OFF, MSK_ON});
        std::vector<Ev> want = {P(0x30010, 2)};
        if (tiny) want.push_back(P(0x30040, 3));
        EXPECT_EQ(packets(), want);
    }
}

TEST_F(WorkerTest, WholeModeAndOnePacketPerStart) {
    gif_chain(0x30000, {2, 2, 2, 2});
    testing::internal::CaptureStderr();
    int verbose = rt_verbose;
    rt_verbose = 1;
    dmac_path3_mode_toggle();
    rt_verbose = verbose;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("path 3: whole chains at the first unmask (F10)"),
              std::string::npos);
    vif1({MSK_ON});
    gif_start(0x30000);
    // Held with PATH3 open: a microprogram start still lets one packet through.
    gif_path3_masked.store(0);
    dmac_path3_open_step(0);
    EXPECT_EQ(packets(), (std::vector<Ev>{P1}));
    gif_path3_masked.store(1);
    vif1({MSK_OFF, MSK_ON});  // whole mode: the rest at the first unmask
    EXPECT_EQ(packets(), (std::vector<Ev>{P1, P2, P3, P4}));
    EXPECT_FALSE(gif_chcr() & STR);
}

TEST_F(WorkerTest, HeldPiecesAreRecordedWhole) {
    gif_chain(0x30000, {2, 2});
    vif1({MSK_ON});
    gif_start(0x30000);
    vif1({MSK_OFF});
    std::vector<Ev> gif;
    for (const Ev& e : fake_rec)
        if (e.ch == 2) gif.push_back(e);
    EXPECT_EQ(gif, (std::vector<Ev>{{'G', 2, 0x30010, 48}, {'G', 2, 0x30050, 48}}));
}

TEST_F(WorkerTest, FlipCompletesOnlyAChainThatWasUnmasked) {
    gif_chain(0x30000, {2, 2, 2, 2});
    vif1({MSK_ON});
    gif_start(0x30000);
    dmac_gs_flip();
    dmac_wait_idle();
    EXPECT_EQ(fake_log, (std::vector<Ev>{{'F', 0, 0, 0}}));
    EXPECT_TRUE(gif_chcr() & STR);
    vif1({MSK_OFF, MSK_ON});
    fake_log.clear();
    dmac_gs_flip();
    dmac_wait_idle();
    EXPECT_EQ(fake_log, (std::vector<Ev>{P2, P3, P4, {'F', 0, 0, 0}}));
    EXPECT_FALSE(gif_chcr() & STR);
}

TEST_F(WorkerTest, NoFlipWithoutTheGpuRenderer) {
    gpu_on = 0;
    dmac_gs_flip();
    dmac_wait_idle();
    EXPECT_TRUE(fake_log.empty());
}

TEST_F(WorkerTest, NewGifStartFinishesTheHeldChainFirst) {
    gif_chain(0x30000, {2, 2, 2, 2});
    gif_chain(0x38000, {2});
    vif1({MSK_ON});
    gif_start(0x30000);
    gif_start(0x38000);  // still masked: the old chain ends, the new one is held
    EXPECT_EQ(packets(), (std::vector<Ev>{P1, P2, P3, P4}));
    EXPECT_EQ(raises(2), 1);
    EXPECT_EQ(dmac_gif_held(), 1);
    EXPECT_TRUE(gif_chcr() & STR);
    vif1({MSK_OFF});
    EXPECT_EQ(packets().back(), P(0x38010, 3));
    EXPECT_EQ(raises(2), 2);
}

TEST_F(WorkerTest, FifoWriteFeedsTheHeldChain) {
    gif_chain(0x30000, {2, 2});
    vif1({MSK_ON});
    gif_start(0x30000);
    alignas(16) u32 qw[4] = {0x50000001, 0, 0, 0};  // DIRECT 1: its data is the next quadword
    dmac_vif1_fifo(qw);
    EXPECT_EQ(packets(), (std::vector<Ev>{P(0x30010, 3), P(0x30050, 3)}));
    u32 data[4] = {0xABCD, 1, 2, 3};
    dmac_vif1_fifo(data);
    EXPECT_EQ(fake_log.back(), (Ev{'2', 1, 0xABCD, 1}));
}

TEST_F(WorkerTest, LoopingHeldChainStopsAtTheTagCap) {
    put_tag(0x30000, 2, 0, 0x30000);  // next to itself, no data
    vif1({MSK_ON});
    gif_start(0x30000);
    vif1({MSK_OFF});
    EXPECT_FALSE(gif_chcr() & STR);
    EXPECT_EQ(raises(2), 1);
    EXPECT_EQ(dmac_read(dmac_base[2] + 0x30), 0x30000u);
}

// A held chain stopped by a tag's IRQ bit (TIE on) leaves TADR at the tag
// that would have come next; after end it is 0.
TEST_F(WorkerTest, HeldChainStoppedByIrqKeepsTheNextTag) {
    put_tag(0x30000, 1, 3, 0, /*irq=*/true);
    put_words(0x30010, {2, 0, 0, 0});
    put_tag(0x30040, 7, 3, 0);
    put_words(0x30050, {2, 0, 0, 0});
    vif1({MSK_ON});
    dmac_write(dmac_base[2] + 0x30, 0x30000);
    dmac_write(dmac_base[2], STR | CHAIN | 0x80);
    vif1({MSK_OFF});
    EXPECT_EQ(packets(), (std::vector<Ev>{P(0x30010, 3)}));
    EXPECT_FALSE(gif_chcr() & STR);
    EXPECT_EQ(raises(2), 1);
    EXPECT_EQ(dmac_read(dmac_base[2] + 0x30), 0x30040u);
}

std::atomic<int> gate{0};
std::atomic<int> gated_calls{0};
void gated_vif1(const u8*, u32) {
    gated_calls.fetch_add(1);
    while (!gate.load()) platform_sleep_ns(100000);
}

TEST_F(WorkerTest, SixtyFifthStartWaitsForAFreeSlot) {
    if (!dmac_worker_on()) dmac_worker_set(1);
    dmac_hooks.vif1_dma = gated_vif1;
    gate.store(0);
    gated_calls.store(0);
    dmac_write(dmac_base[1] + 0x20, 1);
    std::atomic<int> started{0};
    std::thread guest([&] {
        for (int i = 0; i < 65; i++) {
            dmac_write(dmac_base[1], STR);
            started.fetch_add(1);
        }
    });
    for (int i = 0; i < 5000 && started.load() < 64; i++) platform_sleep_ns(1000000);
    platform_sleep_ns(50000000);
    EXPECT_EQ(started.load(), 64);
    EXPECT_EQ(dmac_gs_busy(), 1);
    gate.store(1);
    guest.join();
    dmac_wait_idle();
    EXPECT_EQ(started.load(), 65);
    EXPECT_EQ(gated_calls.load(), 1);  // QWC is 0 after the first transfer
    EXPECT_EQ(raises(1), 65);
    EXPECT_EQ(dmac_gs_busy(), 0);
}

// ---- The same work with and without the worker ----

// VIF1 packets: A masks PATH3 after unpacking and a DIRECT; B opens it
// packet by packet; C only draws.
void build_stress_data() {
    const u32 A = 0x50000, B = 0x51000, C = 0x52000;
    put_tag(A, 1, 4, 0);
    // STCYCL 4/4, UNPACK V4-32 of 2 vectors, DIRECT 1 in word 2 of its
    // quadword (word 3 is padding), its data quadword
    put_words(A + 16, {0x01000404, 0x6C020010, 1, 2, 3, 4, 5, 6, 7, 8, 0x50000001, 0, 0xD1, 0, 0, 0});
    put_tag(A + 80, 0, 1, A + 0x200);
    put_words(A + 0x200, {MSK_ON, 0, 0, 0});
    // B: a DIRECT whose data is in the next piece
    put_tag(B, 1, 2, 0);
    put_words(B + 16, {MSCAL | 3, MSK_OFF, MSCAL | 4, 0, FLUSHA, 0x50000001, 0, 0});
    put_tag(B + 48, 7, 1, 0);
    put_words(B + 64, {0xD2, 0, 0, 0});
    put_tag(C, 7, 4, 0);
    put_words(C + 16, {0x6C010020, 9, 10, 11, 12, MSCAL | 9, 0, 0, 0x50000001, 0, 0, 0, 0xD3, 0, 0, 0});
    gif_chain(0x60000, {2, 1, 3, 2});
    gif_chain(0x61000, {1, 1});
}

void wait_clear(int ch) {
    while (dmac_read(dmac_base[ch]) & STR) platform_sleep_ns(20000);
}

void stress_run(int rounds) {
    for (int r = 0; r < rounds; r++) {
        dmac_write(dmac_base[1] + 0x30, 0x50000);
        dmac_write(dmac_base[1], STR | CHAIN);
        wait_clear(1);                       // PATH3 is masked now
        wait_clear(2);
        dmac_write(dmac_base[2] + 0x30, 0x60000);
        dmac_write(dmac_base[2], STR | CHAIN);  // held
        dmac_write(dmac_base[1] + 0x30, 0x51000);
        dmac_write(dmac_base[1], STR | CHAIN);  // opens it again
        dmac_gs_flip();
        dmac_write(dmac_base[2] + 0x30, 0x61000);
        dmac_write(dmac_base[2], STR | CHAIN);  // not held once B has run
        wait_clear(1);
        dmac_write(dmac_base[1] + 0x30, 0x52000);
        dmac_write(dmac_base[1], STR | CHAIN);
        u32 fifo[2][4] = {{0x50000001, 0, 0, 0}, {0xF0 + (u32)r, 0, 0, 0}};
        dmac_vif1_fifo(fifo[0]);
        dmac_vif1_fifo(fifo[1]);
        dmac_gs_flip();
        wait_clear(1);
    }
    dmac_wait_idle();
}

// The stress run's log in a child with QORVEL_GSTHREAD=0 equals the log of
// the same run on the worker. The child writes its log to the file named by
// QORVEL_TEST_STRESS_LOG.
TEST_F(WorkerTest, StressLogEqualsTheRunWithoutTheWorker) {
    const int rounds = 200;
    build_stress_data();
    if (const char* out = std::getenv("QORVEL_TEST_STRESS_LOG")) {
        gs_thread_start();
        ASSERT_EQ(dmac_worker_on(), 0);
        stress_run(rounds);
        FILE* f = std::fopen(out, "wb");
        ASSERT_TRUE(f);
        std::fwrite(fake_log.data(), sizeof(Ev), fake_log.size(), f);
        int r[3] = {raises(0), raises(1), raises(2)};
        std::fwrite(r, sizeof r, 1, f);
        std::fclose(f);
        return;
    }
    if (std::getenv("QORVEL_GSTHREAD")) GTEST_SKIP() << "the parent side runs with the worker";
    TempDir tmp;
    std::string path = tmp / "stress.log";
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    setenv("QORVEL_GSTHREAD", "0", 1);
    setenv("QORVEL_TEST_STRESS_LOG", path.c_str(), 1);
    std::string child_out;
    int rc = run_tool({self, "--gtest_filter=WorkerTest.StressLogEqualsTheRunWithoutTheWorker"}, &child_out);
    unsetenv("QORVEL_GSTHREAD");
    unsetenv("QORVEL_TEST_STRESS_LOG");
    ASSERT_EQ(rc, 0) << child_out;
    std::string bytes = read_file(path);
    ASSERT_GE(bytes.size(), 3 * sizeof(int));
    size_t events = (bytes.size() - 3 * sizeof(int)) / sizeof(Ev);
    std::vector<Ev> inline_log(events);
    std::memcpy(inline_log.data(), bytes.data(), events * sizeof(Ev));
    int inline_raises[3];
    std::memcpy(inline_raises, bytes.data() + events * sizeof(Ev), sizeof inline_raises);
    ASSERT_GT(inline_log.size(), (size_t)rounds * 10);

    dmac_worker_set(1);
    stress_run(rounds);
    size_t first = 0;
    while (first < fake_log.size() && first < inline_log.size() && fake_log[first] == inline_log[first]) first++;
    EXPECT_EQ(fake_log.size(), inline_log.size());
    if (first < fake_log.size() || first < inline_log.size()) {
        std::ostringstream a, b;
        for (size_t i = first; i < first + 8 && i < fake_log.size(); i++) a << fake_log[i] << "; ";
        for (size_t i = first; i < first + 8 && i < inline_log.size(); i++) b << inline_log[i] << "; ";
        ADD_FAILURE() << "logs differ at entry " << first << "\nworker: " << a.str() << "\ninline: " << b.str();
    }
    EXPECT_EQ(raises(1), inline_raises[1]);
    EXPECT_EQ(raises(2), inline_raises[2]);
    EXPECT_EQ(raises(2), 2 * rounds);
    EXPECT_EQ(dmac_gs_busy(), 0);
    EXPECT_EQ(dmac_gif_held(), 0);
}

// With QORVEL_GSTHREAD=0 every transfer and flip runs inside the register
// write. Runs in a child process, where the switch is read fresh.
TEST_F(WorkerTest, GsThreadOffRunsEverythingInline) {
    if (std::getenv("QORVEL_TEST_STRESS_LOG")) GTEST_SKIP();
    if (!std::getenv("QORVEL_GSTHREAD")) {
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        ASSERT_GT(n, 0);
        self[n] = 0;
        setenv("QORVEL_GSTHREAD", "0", 1);
        std::string out;
        int rc = run_tool({self, "--gtest_filter=WorkerTest.GsThreadOffRunsEverythingInline"}, &out);
        unsetenv("QORVEL_GSTHREAD");
        EXPECT_EQ(rc, 0) << out;
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
        return;
    }
    gs_thread_start();
    ASSERT_EQ(dmac_worker_on(), 0);
    gif_chain(0x30000, {2, 2});
    put_words(0x20000, {MSK_ON, 0, 0, 0});
    dmac_write(dmac_base[1] + 0x10, 0x20000);
    dmac_write(dmac_base[1] + 0x20, 1);
    dmac_write(dmac_base[1], STR);
    EXPECT_EQ(dmac_gs_busy(), 0);
    EXPECT_FALSE(dmac_read(dmac_base[1]) & STR);
    EXPECT_EQ(raises(1), 1);
    gif_start(0x30000);
    EXPECT_TRUE(gif_chcr() & STR);
    put_words(0x20000, {MSK_OFF, MSK_ON, 0, 0});
    dmac_write(dmac_base[1] + 0x20, 1);
    dmac_write(dmac_base[1], STR);
    EXPECT_EQ(packets(), (std::vector<Ev>{P(0x30010, 3)}));
    dmac_gs_flip();
    ASSERT_GE(fake_log.size(), 2u);
    EXPECT_EQ(fake_log[fake_log.size() - 2], P(0x30050, 3)) << "the flip completes the unmasked chain";
    EXPECT_EQ(fake_log.back(), (Ev{'F', 0, 0, 0}));
    EXPECT_FALSE(gif_chcr() & STR);
    EXPECT_EQ(dmac_gs_busy(), 0);
}

}  // namespace
