// The initial-data file and its load: a synthetic file 14 in block memory,
// its eleven sections copied into the global data, checked byte for byte
// against a model of the copy; the section look-up; a section past the end
// of the loaded file; the load task's registration and its end poll.
#include "support/game/title/title_fixture.h"

#include <stdexcept>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_block.h"

namespace {

struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One section as the file lays it out and the table it fills: record
// length and count, the name field copied up to its zero (0 none) and the
// bytes of each record the copy leaves out.
struct Sec {
    u32 table, len, count, name;
    std::vector<std::pair<u32, u32>> skip;  // {from, bytes}
    bool skipped(u32 b) const {
        for (auto [from, bytes] : skip)
            if (b >= from && b < from + bytes) return true;
        return false;
    }
};
const Sec SECS[11] = {
    {GlbPilotRec::BASE, 120, 11, 14, {{118, 2}}},
    {GlbVrekRec::BASE, 124, 11, 18, {{113, 3}}},
    {GlbItemRec::BASE, 40, 983, 30, {{34, 2}}},
    {GlbUseItemRec::BASE, 6, 131, 0, {}},
    {GlbEquipRec::BASE, 32, 440, 0, {{1, 1}, {21, 1}, {29, 3}}},
    {GlbPartsRec::BASE, 20, 412, 0, {{5, 1}}},
    {GlbTechRec::BASE, 34, 70, 0, {}},
    {GlbChargeRec::BASE, 35, 111, 0, {}},
    {GlbEnemyKindRec::BASE, 20, 270, 0, {}},
    {GlbEnemyPilotRec::BASE, 112, 270, 14, {{15, 1}}},
    {GlbEnemyVrekRec::BASE, 100, 270, 18, {{89, 3}}},
};

constexpr u8 OLD = 0xEE;  // what the global data held before the copy
constexpr u32 FIFO_BASE = 0x1B00000, FIFO_BYTES = 0x100000, KEY = 14 + 26000;
constexpr u32 FIRST = 0x1000;  // section 0's offset; its header word says 0x1003

// A byte of the file's record i of section n: never 0 but in names.
u8 pattern(u32 n, u32 i, u32 b) { return (u8)(1 + (n * 37 + i * 11 + b * 5) % 250); }
// The length of record i's name: 0 to the field's size, the size itself
// meaning a name with no zero in its field.
u32 name_length(const Sec& s, u32 i) { return i % (s.name + 1); }

class InitDataTest : public TitleFixture {
protected:
    void SetUp() override {
        TitleFixture::SetUp();
        rt_fatal_notice = [](const char* msg) { throw FatalStop(msg); };
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, FIFO_BASE, FIFO_BYTES);
    }
    void TearDown() override {
        rt_fatal_notice = nullptr;
        TitleFixture::TearDown();
    }

    // File 14: the header, the sections from FIRST on (each 4-aligned, the
    // header words carrying junk in their two lowest bits), the starting
    // inventory last. Loaded into a block under its key; `file` its address.
    u32 file = 0, bytes = 0;
    u32 offsets[12] = {};
    std::vector<u8> img;
    void load_file_14() {
        img.assign(FIRST, 0x5A);
        for (u32 n = 0; n < 11; n++) {
            const Sec& s = SECS[n];
            offsets[n] = (u32)img.size();
            for (u32 i = 0; i < s.count; i++) {
                u32 len = s.name ? name_length(s, i) : 0;
                for (u32 b = 0; b < s.len; b++) img.push_back(s.name && b == len ? 0 : pattern(n, i, b));
            }
            while (img.size() % 4) img.push_back(0x77);
        }
        offsets[11] = (u32)img.size();
        for (u8 b : {0xFF, 0xFF, 0, 0}) img.push_back(b);
        for (u32 n = 0; n < 12; n++) {
            u32 w = offsets[n] | (n == 0 ? 3 : n & 3);
            for (u32 k = 0; k < 4; k++) img[12 + 4 * n + k] = (u8)(w >> (8 * k));
        }
        ASSERT_EQ(img[12], 0x03);
        ASSERT_EQ(img[13], 0x10);
        s32 id = call<s32>(c, 0, FIFO_GetMemory, KEY, (u32)img.size());
        ASSERT_GE(id, 0);
        file = call<u32>(c, 0, FIFO_GetAddress, (u32)id);
        bytes = call<u32>(c, 0, FIFO_GetSize, KEY);
        for (u32 k = 0; k < img.size(); k++) wr8(c, file + k, img[k]);
    }
    // The global data before the copy: every byte OLD but the pilots' flags,
    // which the clearing of a new game left 0.
    void fill_old(std::vector<u8>& model) {
        model.assign(GLB_DATA_SIZE, OLD);
        for (u32 p = 0; p < GlbPilotRec::COUNT; p++)
            for (u32 b = 0; b < 2; b++) model[GlbPilotRec::at(p) + 118 + b - GLB_DATA] = 0;
        for (u32 k = 0; k < GLB_DATA_SIZE; k++) wr8(c, GLB_DATA + k, model[k]);
    }
    // The copy of section n by the model: names up to and with their zero,
    // a name without one cut to end with a zero at the field's last byte;
    // then every byte but the skipped ones.
    void model_copy(std::vector<u8>& model, u32 n) {
        const Sec& s = SECS[n];
        for (u32 i = 0; i < s.count; i++) {
            u32 src = offsets[n] + s.len * i, dst = s.table + s.len * i - GLB_DATA;
            if (s.name) {
                u32 len = name_length(s, i);
                u32 stop = len < s.name ? len : s.name - 1;
                for (u32 j = 0; j < stop; j++) model[dst + j] = img[src + j];
                model[dst + stop] = 0;
            }
            for (u32 b = s.name; b < s.len; b++)
                if (!s.skipped(b)) model[dst + b] = img[src + b];
        }
    }
    void expect_block(const std::vector<u8>& model) {
        int wrong = 0;
        for (u32 k = 0; k < GLB_DATA_SIZE; k++) {
            u8 got = (u8)rd8(c, GLB_DATA + k);
            if (got != model[k] && ++wrong <= 8)
                ADD_FAILURE() << std::hex << "global data at 0x" << GLB_DATA + k << ": 0x" << (u32)got << ", expected 0x"
                              << (u32)model[k];
        }
        EXPECT_EQ(wrong, 0);
    }
    const Off* copies[11] = {&L.GLB_CopyInitPilotData,     &L.GLB_CopyInitVrekData,     &L.GLB_CopyInitItemData,
                             &L.GLB_CopyInitUseItemData,   &L.GLB_CopyInitEquipData,    &L.GLB_CopyInitPartsData,
                             &L.GLB_CopyInitTechData,      &L.GLB_CopyInitChargeData,   &L.GLB_CopyInitEnemyData,
                             &L.GLB_CopyInitEnemyPilotData, &L.GLB_CopyInitEnemyVrekData};
    void set_word(u32 n, u32 w) { wr32(c, file + 12 + 4 * n, w); }
};

}  // namespace

// The eleven copies in the load task's order give the model's block: every
// record where its header word (low bits cleared) puts it, section 0 at
// 0x1000 from a word of 0x1003; the pilots' flags still 0; every byte left
// out, every name tail behind its zero and everything between and beyond
// the tables as it was.
TEST_F(InitDataTest, TheCopiesFillTheTablesAndKeepTheBytesLeftOut) {
    load_file_14();
    std::vector<u8> model;
    fill_old(model);
    for (u32 n = 0; n < 11; n++) {
        call(c, 0, at(*copies[n]), file);
        model_copy(model, n);
    }
    expect_block(model);
    EXPECT_EQ(offsets[0], 0x1000u);
    EXPECT_EQ(GlbPilotRec::level.get(c, GlbPilotRec::at(0)), pattern(0, 0, 14));
    for (u32 p = 0; p < GlbPilotRec::COUNT; p++) EXPECT_EQ(GlbPilotRec::flags.get(c, GlbPilotRec::at(p)), 0u) << p;
    // Item 29: a name of 29 bytes and its zero fills the field; +30 is the
    // file's. Item 30: no zero in the field, cut at 29 bytes; its reserved
    // bytes keep theirs.
    u32 i29 = GlbItemRec::at(29), i30 = GlbItemRec::at(30);
    EXPECT_EQ(rd8(c, i29 + 28), pattern(2, 29, 28));
    EXPECT_EQ(rd8(c, i29 + 29), 0u);
    EXPECT_EQ(GlbItemRec::iconKind.get(c, i29), pattern(2, 29, 30));
    EXPECT_EQ(rd8(c, i30 + 29), 0u);
    EXPECT_EQ(rd8(c, i30 + 34), OLD);
    // Item 3's name tail keeps the old bytes behind its zero.
    EXPECT_EQ(rd8(c, GlbItemRec::at(3) + 3), 0u);
    EXPECT_EQ(rd8(c, GlbItemRec::at(3) + 4), OLD);
}

TEST_F(InitDataTest, ASectionIsTheFilePlusItsWordWithTheLowBitsCleared) {
    struct Case {
        u32 word, n, want;
    } cases[] = {{0x1003, 0, 0x1000}, {0x1000, 11, 0x1000}, {0x2A02, 2, 0x2A00}, {0, 3, 0}, {0xFFFFFFFF, 7, 0xFFFFFFFC}};
    u32 f = 0x1B80000;
    for (const Case& k : cases) {
        wr32(c, f + 12 + 4 * k.n, k.word);
        EXPECT_EQ(call<u32>(c, 0, at(L.GLB_GetInitDataSection), f, k.n), f + k.want) << std::hex << k.word;
    }
    // n is a byte: 0x100 + 2 is section 2.
    EXPECT_EQ(call<u32>(c, 0, at(L.GLB_GetInitDataSection), f, 0x102u), f + 0x2A00u);
}

// A section running past the loaded file stops the game naming file 14,
// before any record is copied; one ending on the file's last byte is
// copied. The end is computed in 64 bits: a word near 4 GiB does not wrap
// into the file.
TEST_F(InitDataTest, ASectionPastTheLoadedFileStops) {
    load_file_14();
    std::vector<u8> model;
    fill_old(model);
    const u32 equip_bytes = 440 * 32;
    struct Case {
        u32 word;
        bool stops;
    } cases[] = {{bytes - equip_bytes, false}, {bytes - equip_bytes + 4, true}, {bytes, true},
                 {0xFFFFFFFC, true},           {0x80000000, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.word);
        set_word(4, k.word);
        wr8(c, GlbEquipRec::at(0) + 2, OLD);
        if (k.stops) {
            try {
                call(c, 0, at(L.GLB_CopyInitEquipData), file);
                ADD_FAILURE() << "no stop";
            } catch (const FatalStop& e) {
                EXPECT_NE(std::string(e.what()).find("initial-data file 14: section 4"), std::string::npos) << e.what();
            }
            EXPECT_EQ(rd8(c, GlbEquipRec::at(0) + 2), OLD);
        } else {
            call(c, 0, at(L.GLB_CopyInitEquipData), file);
            EXPECT_EQ(rd8(c, GlbEquipRec::at(0) + 2), rd8(c, file + k.word + 2));
        }
    }
    // A file whose header words lie past its block, and a file not held in
    // block memory, stop naming it too.
    for (u32 f : {file + bytes - 16, 0x1C80000u}) {
        try {
            call(c, 0, at(L.GLB_CopyInitEquipData), f);
            ADD_FAILURE() << "no stop at " << std::hex << f;
        } catch (const FatalStop& e) {
            EXPECT_NE(std::string(e.what()).find("initial-data file 14"), std::string::npos) << e.what();
        }
    }
    call(c, 0, FIFO_FreeMemory, call<u32>(c, 0, FIFO_GetHandle, KEY));
    try {
        call(c, 0, at(L.GLB_CopyInitPilotData), file);
        ADD_FAILURE() << "no stop without the block";
    } catch (const FatalStop& e) {
        EXPECT_NE(std::string(e.what()).find("initial-data file 14 is not in block memory"), std::string::npos)
            << e.what();
    }
}

// The load task: registered on its body with two bytes of work at
// priority 255, its record kept, its work cleared; the end poll answers 0
// until the done flag is 1, then deletes the task once and answers 1.
TEST_F(InitDataTest, TheLoadTaskEndsOnItsDoneFlag) {
    const u32 task = 0x1C00000, work = 0x1C00100;
    wr32(c, task + 4, work);
    put(work, {0xAA, 0xAA});
    fake(
        addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, 0x1C00000u); }, "SYS_RgstTask");
    fake(addr_of::SYS_DelTask, {}, "SYS_DelTask");
    call(c, 0, at(L.GLB_LoadGlbData));
    auto rg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(rg.size(), 1u);
    EXPECT_EQ((u32)rg[0].a[0], at(L.GLB_LoadGlbDataTask));
    EXPECT_EQ((u32)rg[0].a[1], 2u);
    EXPECT_EQ((u32)rg[0].a[2], 255u);
    EXPECT_EQ(rd32(c, at(L.GlbLoadTaskHandle)), task);
    EXPECT_EQ(rd8(c, work), 0u);
    EXPECT_EQ(rd8(c, work + 1), 0u);
    // {state, done flag} -> answer
    struct Case {
        u8 state, done;
    } waits[] = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {2, 0xFF}};
    for (const Case& k : waits) {
        put(work, {k.state, k.done});
        EXPECT_EQ(call<s32>(c, 0, at(L.GLB_CheckEndLoadGlbData)), 0) << (int)k.state << " " << (int)k.done;
    }
    EXPECT_TRUE(calls_to(addr_of::SYS_DelTask).empty());
    put(work, {2, 1});
    EXPECT_EQ(call<s32>(c, 0, at(L.GLB_CheckEndLoadGlbData)), 1);
    auto del = calls_to(addr_of::SYS_DelTask);
    ASSERT_EQ(del.size(), 1u);
    EXPECT_EQ((u32)del[0].a[0], task);
}
