// MC_: the game's card layer over the host card in a temporary folder:
// chunked writes, the restart rules, the result maps of the card's real
// answers, and a save and load round trip.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/game/game_fixture.h"
#include "support/tools/tools.h"
// (after the fixture: gtest before the game library's names)
#include "game/main/core/mc_card.h"
#include "runtime/iop/memcard.h"

namespace {

constexpr u32 PATH = 0x100000, DIR = 0x100100, DATA = 0x200000, BACK = 0x300000;
constexpr u32 T = 0x100200, FR = 0x100204, FM = 0x100208, TABLE = 0x110000;

class McCard : public GameFixture {
protected:
    TempDir dir;
    void SetUp() override {
        GameFixture::SetUp();
        setenv("QORVEL_MEMCARD", (dir / "card").c_str(), 1);
        mkdir((dir / "card").c_str(), 0755);
        mc_reset();
        call(c, 0, MC_Init);
        put_text(DIR, "/SAVE");
        put_text(PATH, "/SAVE/DATA");
        // The first query of port 0 reports a new card; take it out of the way.
        ASSERT_EQ(run(MC_GetInfo, {T, FR, FM}), 1);
    }
    void TearDown() override {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
        GameFixture::TearDown();
    }
    // Calls the operation once a frame until it finishes (at most 100 frames).
    s32 run(GuestFn fn, std::initializer_list<u32> args = {}, int* calls_made = nullptr) {
        for (int i = 1; i <= 100; i++) {
            int k = 0;
            for (u32 a : args) c->r[R_A0 + k++].d[0] = a;
            fn(c);
            s32 r = (s32)c->r[R_V0].w[0];
            if (r != 0) {
                if (calls_made) *calls_made = i;
                return r;
            }
        }
        return 0;
    }
    std::string host_file(const std::string& name) {
        std::ifstream f(dir / ("card" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string pattern(u32 n) {
        std::string s(n, '\0');
        for (u32 i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 256);
        return s;
    }
    void put_data(u32 at, const std::string& s) {
        for (size_t i = 0; i < s.size(); i++) wr8(c, at + (u32)i, (u8)s[i]);
    }
};

TEST_F(McCard, WritesGoInChunksOf1024AndCountTheirBytes) {
    ASSERT_EQ(run(MC_MkDir, {DIR}), 1);
    struct Case { u32 size; std::vector<u32> chunks; } cases[] = {
        {2500, {1024, 1024, 452}}, {2048, {1024, 1024}}, {0, {0}}, {1024, {1024}}, {5, {5}}};
    for (auto& k : cases) {
        std::string data = pattern(k.size);
        put_data(DATA, data);
        call(c, 0, MC_InitSLSize);
        std::vector<u32> chunks;
        s32 r = 0;
        for (int i = 0; i < 100 && r == 0; i++) {
            s32 before = MC_WriteState.get(c);
            r = call<s32>(c, 0, MC_Write, PATH, DATA, k.size);
            if (before == 2 && MC_WriteState.get(c) == 3) chunks.push_back(MC_WriteChunk.get(c));
            if (i == 0) EXPECT_EQ(r, 0);  // the first call only issues the open
        }
        EXPECT_EQ(r, 1) << k.size;
        EXPECT_EQ(chunks, k.chunks) << k.size;
        EXPECT_EQ(call<u32>(c, 0, MC_GetSLSize), k.size);
        EXPECT_EQ(MC_WriteState.get(c), 0);
        EXPECT_EQ(host_file("/SAVE/DATA").substr(0, k.size), data) << k.size;
    }
}

TEST_F(McCard, ASaveAndLoadRoundTrip) {
    ASSERT_EQ(run(MC_MkDir, {DIR}), 1);
    std::string data = pattern(0x6A96);
    put_data(DATA, data);
    call(c, 0, MC_InitSLSize);
    ASSERT_EQ(run(MC_Write, {PATH, DATA, (u32)data.size()}), 1);
    ASSERT_EQ(run(MC_Read, {PATH, BACK, (u32)data.size()}), 1);
    EXPECT_EQ(call<u32>(c, 0, MC_GetSLSize), 2 * data.size());
    EXPECT_EQ(std::memcmp(rt_ptr(BACK), data.data(), data.size()), 0);
    EXPECT_EQ(host_file("/SAVE/DATA"), data);
    put_text(0x100400, "/SAVE/*");
    EXPECT_EQ(run(MC_GetDir, {0x100400, 8, TABLE}), 3);  // ".", ".." and DATA
}

TEST_F(McCard, ARequestWhoseResultAnotherOperationTookIsIssuedAgain) {
    // The card check waits for its answer; the read's first poll takes it.
    // The check asks again and answers, and the read goes on.
    ASSERT_EQ(run(MC_MkDir, {DIR}), 1);
    std::string data = pattern(100);
    put_data(DATA, data);
    ASSERT_EQ(run(MC_Write, {PATH, DATA, 100}), 1);
    EXPECT_EQ(call<s32>(c, 0, MC_CheckConnect), 0);
    EXPECT_EQ(call<s32>(c, 0, MC_Read, PATH, BACK, 100u), 0);
    int calls_made = 0;
    EXPECT_EQ(run(MC_CheckConnect, {}, &calls_made), 1);
    EXPECT_LE(calls_made, 3);
    EXPECT_EQ(run(MC_Read, {PATH, BACK, 100}), 1);
    EXPECT_EQ(std::memcmp(rt_ptr(BACK), data.data(), data.size()), 0);
}

TEST_F(McCard, TheCardsAnswersMapToEachOperationsResults) {
    put_text(0x100400, "/NOTHERE");
    put_text(0x100500, "/NOTHERE/*");
    EXPECT_EQ(run(MC_MkDir, {DIR}), 1);
    EXPECT_EQ(run(MC_MkDir, {DIR}), 1);                     // already there (-4)
    EXPECT_EQ(run(MC_Delete, {0x100400}), -3);              // no such entry (-4)
    EXPECT_EQ(run(MC_Read, {0x100400, BACK, 16}), -4);      // open: no file (-4)
    EXPECT_EQ(run(MC_GetDir, {0x100500, 8, TABLE}), -3);    // nothing listed
    EXPECT_EQ(run(MC_CheckConnect), 1);
    EXPECT_EQ(run(MC_Format), 1);
    // Card 2 is absent (-10).
    call(c, 0, MC_SetPort, 1);
    EXPECT_EQ(call<s32>(c, 0, MC_GetPort), 1);
    EXPECT_EQ(run(MC_GetInfo, {T, FR, FM}), 1);  // any answer below -2 finishes
    EXPECT_EQ(run(MC_CheckConnect), -2);
    EXPECT_EQ(run(MC_Format), -1);
    EXPECT_EQ(run(MC_Write, {PATH, DATA, 16}), -2);
    EXPECT_EQ(run(MC_SetFileInfo, {PATH, TABLE, 0}), -1);
    // Every operation took more than one call: the first only issues.
    int n = 0;
    call(c, 0, MC_SetPort, 0);
    run(MC_CheckConnect, {}, &n);
    EXPECT_EQ(n, 2);
}

TEST_F(McCard, ACardChangeAsksAgainAndAnotherFunctionsResultRestarts) {
    // A new card: the first query's answer (-1) gives 0, the next call asks again.
    mc_reset();
    call(c, 0, MC_GetInfo, T, FR, FM);
    EXPECT_EQ(MC_GetInfoState.get(c), 1);
    EXPECT_EQ(call<s32>(c, 0, MC_GetInfo, T, FR, FM), 0);
    EXPECT_EQ(MC_GetInfoState.get(c), 0);
    EXPECT_EQ(run(MC_GetInfo, {T, FR, FM}), 1);
    // A write whose open answer is taken over by another request opens again.
    ASSERT_EQ(run(MC_MkDir, {DIR}), 1);
    std::string data = pattern(3000);
    put_data(DATA, data);
    EXPECT_EQ(call<s32>(c, 0, MC_Write, PATH, DATA, 3000), 0);
    call(c, 0, hle_sceMcGetInfo, 0, 0, 0, 0, 0);
    EXPECT_EQ(call<s32>(c, 0, MC_Write, PATH, DATA, 3000), 0);
    EXPECT_EQ(MC_WriteState.get(c), 0);
    EXPECT_EQ(run(MC_Write, {PATH, DATA, 3000}), 1);
    EXPECT_EQ(host_file("/SAVE/DATA"), data);
}

TEST_F(McCard, ARestartedReadLeavesNoDescriptorOpen) {
    ASSERT_EQ(run(MC_MkDir, {DIR}), 1);
    std::string data = pattern(4000);
    put_data(DATA, data);
    ASSERT_EQ(run(MC_Write, {PATH, DATA, 4000}), 1);
    // Twelve restarts in the middle of a chunk: more than the card's eight
    // descriptors, were the open one left behind each time.
    for (int restart = 0; restart < 12; restart++) {
        for (int i = 0; i < 10 && MC_ReadState.get(c) != 3; i++) call(c, 0, MC_Read, PATH, BACK, 4000);
        ASSERT_EQ(MC_ReadState.get(c), 3) << restart;
        call(c, 0, hle_sceMcGetInfo, 0, 0, 0, 0, 0);
        EXPECT_EQ(call<s32>(c, 0, MC_Read, PATH, BACK, 4000), 0);
        EXPECT_EQ(MC_ReadState.get(c), 0);
    }
    EXPECT_EQ(run(MC_Read, {PATH, BACK, 4000}), 1);
    EXPECT_EQ(std::memcmp(rt_ptr(BACK), data.data(), data.size()), 0);
}

}  // namespace
