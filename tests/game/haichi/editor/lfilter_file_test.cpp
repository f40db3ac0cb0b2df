// The light-filter file over the editor image's fixture, written and read
// through the host file calls in a temporary settings folder: the records
// of the slots in use, the words cleared by kind, removal of an unused
// map's file, the rows and mask read back, and files cut short.
#include "support/game/haichi/haichi_fixture.h"
#include "support/tools/tools.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "game/main/lib/sce.h"
#include "runtime/iop/hostfs.h"
#include "game/main/lib/sn_dll.h"

namespace {

using R = LFilterFileRec;
constexpr u32 WORK = 0x1B00000, NAMES = 0x1B00100, TEXTS = 0x1B00200;
// Where the image's call words lead: the host file calls and the filter maker.
constexpr u32 OPEN = 0x3F0000, READ = 0x3F0010, WRITE = 0x3F0020, CLOSE = 0x3F0030, REMOVE = 0x3F0040,
              MAKE = 0x3F0050;

class LfilterFile : public HaichiFixture {
protected:
    TempDir dir;
    std::string file = dir / "hostfs/m722.lfl";

    void SetUp() override {
        HaichiFixture::SetUp();
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        setenv("QORVEL_HOSTFS", "1", 1);
        mkdir((dir / "hostfs").c_str(), 0755);
        // The map being edited: index 2 of the map list, map 722, name "m722".
        st<u32>(c, at(L.haichiwork), WORK);
        HaichiWork::curmapno.set(c, WORK, 2);
        put_words(at(L.maplist), {300u | (301u << 16), 722u | (0xFFFFu << 16)});
        st<u32>(c, at(L.nametblptr), NAMES);
        put_text(TEXTS, "m722");
        put_words(NAMES, {TEXTS, 722, 0, 0});
        put_text(at(L.lfnamefmt), "host0:%s.lfl");
        put(at(L.lfheader), {'L', 'F', 'L', '1'});
        real_host_calls();
        put_jal(at(L.jal_ESEF_LFilterMake), MAKE);
        fake(MAKE, [](EeCtx* c) { ret(c, 0); }, "ESEF_LFilterMake");
    }
    void TearDown() override {
        hostfs_reset();
        unsetenv("QORVEL_HOSTFS");
        unsetenv("QORVEL_DATA");
        HaichiFixture::TearDown();
    }
    void real_host_calls() {
        struct W {
            const Off& row;
            u32 to;
            void (*fn)(EeCtx*);
            const char* name;
        };
        for (const W& w : {W{L.jal_sceOpen, OPEN, sceOpen, "sceOpen"}, W{L.jal_sceRead, READ, sceRead, "sceRead"},
                           W{L.jal_sceWrite, WRITE, sceWrite, "sceWrite"}, W{L.jal_sceClose, CLOSE, sceClose, "sceClose"},
                           W{L.jal_sceRemove, REMOVE, sceRemove, "sceRemove"}}) {
            put_jal(at(w.row), w.to);
            fake(w.to, w.fn, w.name);
        }
    }
    u32 row(u32 i) { return at(L.lfiltertbl) + R::SIZE * i; }
    // Fills table row i with bytes 1.. (offset + i * 40) and kind k.
    void fill(u32 i, u8 kind) {
        for (u32 b = 0; b < R::SIZE; b++) st<u8>(c, row(i) + b, (u8)(b + 1 + 40 * i));
        R::kind.set(c, row(i), kind);
    }
    s32 write() { return call<s32>(c, 0, at(L.writelfilterfile)); }
    s32 read() { return call<s32>(c, 0, at(L.readlfilterfile)); }
    u32 mask() { return ld<u32>(c, at(L.lfiltermask)); }
    // A file's record: 36 bytes of `fillbyte`, the kind and the more-follows flag.
    static std::string rec(u8 fillbyte, u8 kind, u16 more) {
        std::string r(36, (char)fillbyte);
        r[32] = (char)kind;
        r[34] = (char)(more & 0xFF);
        r[35] = (char)(more >> 8);
        return r;
    }
};

TEST_F(LfilterFile, SlotsOneThreeAndTheScreenFilterMakeA112ByteFile) {
    fill(1, 0);
    fill(3, 1);
    fill(6, 2);
    st<u32>(c, at(L.lfiltermask), 0x4Au);
    std::vector<u8> before(R::SIZE * 7);
    for (u32 b = 0; b < before.size(); b++) before[b] = ld<u8>(c, row(0) + b);
    ASSERT_EQ(write(), 1);
    std::string f = read_file(file);
    ASSERT_EQ(f.size(), 112u);
    EXPECT_EQ(f.substr(0, 4), "LFL1");
    auto word = [&](u32 off) {
        u32 v;
        std::memcpy(&v, f.data() + off, 4);
        return v;
    };
    auto more = [&](u32 n) { return (u8)f[4 + 36 * n + 34] | ((u8)f[4 + 36 * n + 35] << 8); };
    EXPECT_EQ(more(0), 1);
    EXPECT_EQ(more(1), 1);
    EXPECT_EQ(more(2), 0);
    // Kind 0 (slot 1): +16 and +20 cleared; kind 1 (slot 3) kept whole; kind 2: +20..+31 cleared.
    EXPECT_EQ(word(4 + 16), 0u);
    EXPECT_EQ(word(4 + 20), 0u);
    EXPECT_EQ(word(4 + 12), ld<u32>(c, row(1) + 12));
    EXPECT_EQ(word(40 + 16), ld<u32>(c, row(3) + 16));
    EXPECT_EQ(word(76 + 16), ld<u32>(c, row(6) + 16));
    for (u32 off : {20u, 24u, 28u}) EXPECT_EQ(word(76 + off), 0u) << off;
    // The table itself is as it was.
    for (u32 b = 0; b < before.size(); b++) ASSERT_EQ(ld<u8>(c, row(0) + b), before[b]) << b;

    // Read back: the placed filters fill rows 0 and 1, the screen filter row 6.
    st<float>(c, at(L.lfviewdist), 3.0f);
    st<u32>(c, at(L.lfviewwords) + 8, 5u);
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(mask(), 0x43u);
    EXPECT_EQ(R::kind.get(c, row(0)), 0);
    EXPECT_EQ(R::kind.get(c, row(1)), 1);
    EXPECT_EQ(R::kind.get(c, row(6)), 2);
    EXPECT_EQ(ld<u32>(c, row(1) + 16), word(40 + 16));
    EXPECT_EQ(ld<u32>(c, row(3)), 0u);  // cleared, not read back
    EXPECT_EQ(ld<float>(c, at(L.lfviewdist)), 40.0f);
    EXPECT_EQ(ld<u32>(c, at(L.lfviewwords) + 8), 0u);
    // The seven filters made anew: slots 0-5 from one default, 6 from the other.
    std::vector<FakeCall> made = calls_to(MAKE);
    ASSERT_EQ(made.size(), 7u);
    for (u32 i = 0; i < 7; i++) EXPECT_EQ((u32)made[i].a[0], at(i == 6 ? L.lfdefaultscreen : L.lfdefault)) << i;
}

// The image's host-file call words bound as the loader binds the editor
// image's imports of them, by name: they lead to the program's own
// host-file calls at the addresses its table registers them at, with no
// fake on the way, and a file written through them reads back.
TEST_F(LfilterFile, TheHostCallsImportedByNameReachTheProgramsOwn) {
    const std::pair<const Off&, const char*> words[] = {{L.jal_sceOpen, "sceOpen"},   {L.jal_sceRead, "sceRead"},
                                                        {L.jal_sceWrite, "sceWrite"}, {L.jal_sceClose, "sceClose"},
                                                        {L.jal_sceRemove, "sceRemove"}};
    const GuestFn own[] = {sceOpen, sceRead, sceWrite, sceClose, sceRemove};
    for (size_t i = 0; i < std::size(words); i++) {
        const u32 to = sn_import_target(nullptr, words[i].second);
        ASSERT_NE(to, 0u) << words[i].second;
        ASSERT_TRUE(rt_holds(to, own[i])) << words[i].second;
        put_jal(at(words[i].first), to);
    }
    fill(6, 2);
    st<u32>(c, at(L.lfiltermask), 0x40u);
    ASSERT_EQ(write(), 1);
    std::string f = read_file(file);
    ASSERT_EQ(f.size(), 40u);
    EXPECT_EQ(f.substr(0, 4), "LFL1");
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(mask(), 0x40u);
    EXPECT_EQ(R::kind.get(c, row(6)), 2);
    st<u32>(c, at(L.lfiltermask), 0u);
    EXPECT_EQ(write(), 1);
    struct stat gone;
    EXPECT_NE(stat(file.c_str(), &gone), 0);
    EXPECT_TRUE(calls_to(OPEN).empty());
}

TEST_F(LfilterFile, FilesReadBack) {
    struct Case {
        const char* what;
        std::string body;
        u32 mask;
        std::vector<std::pair<u32, u8>> rows;  // table row, its fill byte
    };
    const std::string head = "LFL1";
    for (const Case& k : std::vector<Case>{
             {"the screen filter alone", head + rec(9, 2, 0), 0x40, {{6, 9}}},
             {"seven records whose last still says more",
              head + rec(1, 0, 1) + rec(2, 1, 1) + rec(3, 0, 1) + rec(4, 1, 1) + rec(5, 0, 1) + rec(6, 2, 1) +
                  rec(7, 1, 1) + rec(8, 0, 0),
              0x7F, {{0, 1}, {4, 5}, {6, 6}, {5, 7}}},
             {"a header alone", head, 0, {}},
             {"a second record cut short", head + rec(1, 0, 1) + rec(2, 1, 1).substr(0, 20), 0x01, {{0, 1}}},
             {"a record of an unknown kind", head + rec(1, 3, 1) + rec(2, 1, 0), 0x01, {{0, 2}}},
             // Longer than any write makes: read all the same, so that its
             // filters are not lost to the next write, which would remove it.
             {"a file of over 4 MiB", head + rec(9, 2, 0) + std::string(5u << 20, 'x'), 0x40, {{6, 9}}},
         }) {
        write_file(file, k.body);
        EXPECT_EQ(read(), 1) << k.what;
        EXPECT_EQ(mask(), k.mask) << k.what;
        for (auto [r, b] : k.rows) EXPECT_EQ(ld<u8>(c, row(r)), b) << k.what << " row " << r;
        if (k.mask == 0x01) EXPECT_EQ(ld<u8>(c, row(1)), 0) << k.what;
    }
}

TEST_F(LfilterFile, AnEmptyMaskRemovesTheFile) {
    write_file(file, "old");
    st<u32>(c, at(L.lfiltermask), 0u);
    EXPECT_EQ(write(), 1);
    struct stat st_;
    EXPECT_NE(stat(file.c_str(), &st_), 0);
    EXPECT_EQ(write(), 0);  // nothing left to remove
    EXPECT_TRUE(calls_to(OPEN).empty());
}

TEST_F(LfilterFile, FailuresAnswerZero) {
    fill(0, 1);
    st<u32>(c, at(L.lfiltermask), 0x01u);
    // A short write of the header, or of a record, and a failed close.
    fake(WRITE, [](EeCtx* c) { ret(c, arg<s32>(c, 2) == 4 ? 3 : 36); });
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(calls_to(CLOSE).size(), 1u);  // the file is closed all the same
    fake(WRITE, [](EeCtx* c) { ret(c, arg<s32>(c, 2) == 36 ? 35 : 4); });
    EXPECT_EQ(write(), 0);
    fake(WRITE, [](EeCtx* c) { ret(c, arg<s32>(c, 2)); });
    fake(CLOSE, [](EeCtx* c) { ret(c, -1); });
    EXPECT_EQ(write(), 0);
    fake(CLOSE, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(write(), 1);
}

TEST_F(LfilterFile, AMapWithoutANameHasNoFile) {
    put_words(NAMES, {0, 0});  // map 722 has no name row
    fill(0, 1);
    st<u32>(c, at(L.lfiltermask), 0x01u);
    EXPECT_EQ(write(), 0);
    st<u32>(c, at(L.lfiltermask), 0u);
    EXPECT_EQ(write(), 0);
    st<u32>(c, at(L.lfiltermask), 0x7Fu);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(mask(), 0u);  // reset all the same
    EXPECT_EQ(calls_to(MAKE).size(), 7u);
    EXPECT_TRUE(calls_to(OPEN).empty());
    EXPECT_TRUE(calls_to(REMOVE).empty());
}

TEST_F(LfilterFile, HostFilesOffLeaveTheDefaults) {
    unsetenv("QORVEL_HOSTFS");
    write_file(file, "LFL1" + rec(9, 2, 0));
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(mask(), 0u);
    fill(0, 1);
    st<u32>(c, at(L.lfiltermask), 0x01u);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(read_file(file), "LFL1" + rec(9, 2, 0));
}

}  // namespace
