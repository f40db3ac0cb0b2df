// The placement text file over the editor image's fixture, written and read
// through the host files in a temporary settings folder: the lines of the
// entries in use and what reads back of them, the three layouts of a line's
// second group, lines that use no entry, hostile lines, the takeover of the
// map data's placements, and a map without a name or a file.
#include "text_files_fixture.h"

#include <unistd.h>

#include <cstring>
#include <functional>

namespace {

using E = HaichiEntry;
constexpr u32 RECPTR = 0x1D00000, REC = 0x1D00010, FWORK = 0x1D00100, AREA = 0x1D00400, MAPTABLES = 0x1D01000;
const std::string FILE_NAME = "m722.txt";

class PlacementFile : public TextFiles {
protected:
    void SetUp() override {
        TextFiles::SetUp();
        // The map being edited: index 0 of the map list, map 722, name part "m722".
        HaichiWork::curmapno.set(c, WORK, 0);
        put_words(at(L.maplist), {722u | (0xFFFFu << 16)});
        st<u32>(c, at(L.nametblptr), NAMES);
        rows(NAMES, {{"m722", 722}});
        put_text(at(L.htnamefmt), "host0:%s.txt");
        put_text(at(L.htheaderfmt), "MAP,%s\n");
        put_text(at(L.htpart1fmt), "NPC,%d,%s,%s,%s,%d,%s,%d,%s,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f");
        put_text(at(L.htpart2fmt), ",X,%.3f,%.3f,%.3f,%.3f,%d\n");
        put_text(at(L.htcondset), "1");
        put_text(at(L.htcondclear), "0");
        put_text(at(L.htstatusset), "1");
        put_text(at(L.htstatusclear), "0");
        put_text(at(L.htnumfmt), "%d");
        put_text(at(L.htfloatfmt), "%f");
        put_text(at(L.htlabelfmt), "%s");
        put_text(at(L.labelnumfmt), "%hd");
        put_text(at(L.defaultlabel), "----");
        rows(at(L.labeltbl), {{"door", 5}, {"L4000", 4000}, {"L6000", 6000}, {"none", -1}});
        clear();
    }
    static u32 entry(u32 i) { return HaichiTable::entry(TABLE, i); }
    // Every entry empty, its other bytes a pattern a fill must not need.
    void clear() {
        for (u32 b = 0; b < HaichiTable::SIZE; b += 4) st<u32>(c, TABLE + b, 0x41100000u);  // 9.0
        for (u32 i = 0; i < 256; i++) {
            E::status.set(c, entry(i), 0x8000);
            E::kind.set(c, entry(i), 0);
        }
    }
    void place(u32 i, u16 kind, s16 label, s16 label2, u16 cond, u16 status, std::initializer_list<float> floats) {
        u32 e = entry(i);
        E::kind.set(c, e, kind);
        E::labelno.set(c, e, label);
        E::labelno2.set(c, e, label2);
        E::cond.set(c, e, cond);
        E::status.set(c, e, status);
        // radius1, radius2, pos, rot, extra, posofs
        const u32 offs[12] = {12, 20, 24, 28, 32, 36, 40, 44, 16, 48, 52, 56};
        u32 k = 0;
        for (float v : floats) st<float>(c, e + offs[k++], v);
    }
    void write() { call(c, 0, at(L.writehaichitxt)); }
    void read() { call(c, 0, at(L.readhaichitxt)); }
    std::string file() { return read_file(host(FILE_NAME)); }
    void put_file(const std::string& s) { write_file(host(FILE_NAME), s); }
    float fl(u32 i, u32 off) { return ld<float>(c, entry(i) + off); }
    u32 used() {
        u32 n = 0;
        for (u32 i = 0; i < 256; i++) n += !(E::status.get(c, entry(i)) & 0x8000);
        return n;
    }
};

// A line of sixteen values: kind 1, label "door" (5), the second label, cond 3, status 7, floats 1-8.
std::string line16(const std::string& label2 = "none", const std::string& cflag = "0", const std::string& sflag = "0") {
    return "NPC,1,door,door," + label2 + ",3," + cflag + ",7," + sflag + ",1,2,3,4,5,6,7,8";
}

TEST_F(PlacementFile, EntriesInUseWriteAndReadBackInOrder) {
    // An empty table: the header alone, which reads back as no entry.
    write();
    EXPECT_EQ(file(), "MAP,m722\n");
    read();
    EXPECT_EQ(used(), 0u);

    place(3, 1, 5, -1, 0x8003, 0x0007, {0.3f, 0.6f, 1.5f, -2.25f, 100.125f, 0.0f, 0.5f, 0.0f, 2.5f, 0.125f, 1.0f, -1.0f});
    place(7, 2, 4000, 4000, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    place(200, 1, 7, 6000, 0x7FFF, 0x7FFF, {});
    place(201, 1, 5, 6000, 0, 0x8005, {});  // empty: not written
    write();
    const std::string want =
        "MAP,m722\n"
        "NPC,1,door,door,none,3,1,7,0,0.300,0.600,1.500,-2.250,100.125,0.000,0.500,0.000,X,2.500,0.125,1.000,-1.000,3\n"
        "NPC,2,L4000,L4000,L4000,0,0,0,0,1.000,2.000,3.000,4.000,5.000,6.000,7.000,8.000,X,9.000,10.000,11.000,12.000,7\n"
        "NPC,1,----,----,L6000,32767,0,32767,0,9.000,9.000,9.000,9.000,9.000,9.000,9.000,9.000,X,9.000,9.000,9.000,"
        "9.000,200\n";
    EXPECT_EQ(file(), want);

    clear();
    read();
    EXPECT_EQ(used(), 3u);
    struct Want {
        s16 label, label2;
        u16 cond, status;
        float r1, x, extra, ofsz;
    };
    const Want w[3] = {{5, -1, 0x8003, 7, 0.3f, 1.5f, 2.5f, -1.0f},
                       {4000, -1, 0, 0, 1.0f, 3.0f, 9.0f, 12.0f},  // labelno2 4000: none
                       {0, 6000, 0x7FFF, 0x7FFF, 9.0f, 9.0f, 9.0f, 9.0f}};  // "----" reads as 0
    for (u32 i = 0; i < 3; i++) {
        u32 e = entry(i);
        EXPECT_EQ(E::kind.get(c, e), 1) << i;  // kind 2 too
        EXPECT_EQ(E::subid.get(c, e), 2) << i;
        EXPECT_EQ(E::labelno.get(c, e), w[i].label) << i;
        EXPECT_EQ(E::labelno2.get(c, e), w[i].label2) << i;
        EXPECT_EQ(E::cond.get(c, e), w[i].cond) << i;
        EXPECT_EQ(E::status.get(c, e), w[i].status) << i;
        EXPECT_EQ(fl(i, 12), w[i].r1) << i;
        EXPECT_EQ(fl(i, 24), w[i].x) << i;
        EXPECT_EQ(fl(i, 16), w[i].extra) << i;
        EXPECT_EQ(fl(i, 56), w[i].ofsz) << i;
    }
    EXPECT_EQ(fl(0, 28), -2.25f);
    EXPECT_EQ(fl(0, 32), 100.125f);
    EXPECT_EQ(fl(0, 40), 0.5f);
    EXPECT_EQ(fl(0, 48), 0.125f);
    EXPECT_EQ(ld<u32>(c, entry(0) + 60), 0x41100000u);  // npcflags and on: not the file's
    EXPECT_EQ(E::status.get(c, entry(3)), 0x8000);
    std::vector<FakeCall> opens = calls_to(OPEN);
    ASSERT_EQ(opens.size(), 4u);  // write, read, write, read
    EXPECT_EQ(opens[2].a[1], 0x602u);
    EXPECT_EQ(opens[3].a[1], 1u);
    EXPECT_EQ(text((u32)opens[3].a[0]), "host0:m722.txt");
}

TEST_F(PlacementFile, TheFifoBlockIsHeldWhileTheFileIsRead) {
    put_file("MAP\n" + line16() + "\n");
    read();
    using P = std::pair<std::string, u32>;
    EXPECT_EQ(fifo_calls(), (std::vector<P>{{"get", 0xD6E3}, {"handle", 0xD6E3}, {"hold", BLOCK_ID},
                                            {"address", BLOCK_ID}, {"release", BLOCK_ID}}));
    std::vector<FakeCall> reads = calls_to(READ);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].a[1], BLOCK);
    EXPECT_EQ(reads[0].a[2], 0x100000u);
    EXPECT_EQ(calls_to(FIFO_GET)[0].a[1], 0x100000u);
    EXPECT_EQ(calls_to(CLOSE).size(), 1u);
}

TEST_F(PlacementFile, LinesReadBack) {
    struct Case {
        const char* what;
        std::string body;
        u32 used;  // entries in use after the read
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"no second group: extra and posofs 0.0", "MAP\n" + line16() + "\n", 1,
         [&] {
             for (u32 off : {16u, 48u, 52u, 56u}) EXPECT_EQ(fl(0, off), 0.0f) << off;
             EXPECT_EQ(fl(0, 44), 8.0f);
         }},
        {"field 18 empty, index in field 20", "MAP\n" + line16() + ",,,5\n", 1,
         [&] { EXPECT_EQ(fl(0, 16), 0.0f); }},
        {"second group at 17-20", "MAP\n" + line16() + ",21,22,23,24\n", 1,
         [&] {
             EXPECT_EQ(fl(0, 16), 21.0f);
             EXPECT_EQ(fl(0, 56), 24.0f);
         }},
        {"second group at 18-21", "MAP\n" + line16() + ",X,31,32,33,34,,,,0\n", 1,
         [&] {
             EXPECT_EQ(fl(0, 16), 31.0f);
             EXPECT_EQ(fl(0, 48), 32.0f);
             EXPECT_EQ(fl(0, 56), 34.0f);
         }},
        {"flags: cond bit 15, an empty entry that uses its index",
         "MAP\n" + line16("none", "1", "1") + "\n" + line16("L6000") + "\n", 1,
         [&] {
             EXPECT_EQ(E::cond.get(c, entry(0)), 0x8003);
             EXPECT_EQ(E::status.get(c, entry(0)), 0x8007);
             EXPECT_EQ(E::labelno2.get(c, entry(1)), 6000);
         }},
        {"blank lines and a one-field line use no entry",
         "MAP\n\n" + line16() + "\n\n\njunk\n" + line16("L6000") + "\n", 2,
         [&] { EXPECT_EQ(E::labelno2.get(c, entry(1)), 6000); }},
        {"a header without a newline", line16(), 0, [] {}},
        {"numbers that do not read: 0; a float that does not read: kept",
         "MAP\nNPC,1,door,door,none,x,x,y,y,z,2,3,4,5,6,7,8\n", 1,
         [&] {
             EXPECT_EQ(E::cond.get(c, entry(0)), 0);
             EXPECT_EQ(E::status.get(c, entry(0)), 0);
             EXPECT_EQ(fl(0, 12), 9.0f);
             EXPECT_EQ(fl(0, 20), 2.0f);
         }},
        {"the last line without a newline", "MAP\n" + line16() + "\n" + line16("L6000"), 2,
         [&] { EXPECT_EQ(E::labelno2.get(c, entry(1)), 6000); }},
    };
    for (const Case& k : cases) {
        clear();
        put_file(k.body);
        read();
        EXPECT_EQ(used(), k.used) << k.what;
        if (k.used) {
            EXPECT_EQ(E::labelno.get(c, entry(0)), 5) << k.what;
            EXPECT_EQ(fl(0, 24), 3.0f) << k.what;
        }
        SCOPED_TRACE(k.what);
        k.check();
    }
}

TEST_F(PlacementFile, HostileLinesStayInTheirBuffers) {
    // A label of 80 bytes is cut to the 63 its buffer holds; the table
    // carries the cut text.
    const std::string word(80, 'w');
    rows(at(L.labeltbl), {{word.substr(0, 63), 77}, {"door", 5}, {"none", -1}, {"L6000", 6000}});
    // A line of 300 bytes: its first 255 bytes read, the rest (more fields)
    // passed over to its newline.
    std::string longline = line16() + ",X,1,2,3,4,0";
    while (longline.size() < 300) longline += ",9";
    // A line of 40 fields: the second group at 18-21, fields past 31 not looked at.
    std::string forty = "NPC,1,door," + word + ",none,3,0,7,0,1,2,3,4,5,6,7,8,X,41,42,43,44";
    for (u32 k = 22; k < 40; k++) forty += "," + std::to_string(k);
    put_file("MAP\n" + longline + "\n" + forty + "\n" + line16("L6000") + "\n");
    read();
    EXPECT_EQ(used(), 3u);
    EXPECT_EQ(fl(0, 16), 1.0f);
    EXPECT_EQ(E::labelno.get(c, entry(1)), 77);
    EXPECT_EQ(fl(1, 16), 41.0f);
    EXPECT_EQ(fl(1, 56), 44.0f);
    EXPECT_EQ(E::labelno2.get(c, entry(2)), 6000);

    // A label text longer than a line: the first part is cut to 255 bytes.
    rows(at(L.labeltbl), {{std::string(300, 'q'), 5}});
    clear();
    place(0, 1, 5, 5, 0, 0, {});
    write();
    std::string f = file();
    EXPECT_EQ(f.size(), std::string("MAP,m722\n").size() + 255 + std::string(",X,9.000,9.000,9.000,9.000,0\n").size());
    EXPECT_EQ(f.substr(9, 10), "NPC,1," + std::string(4, 'q'));
}

class PlacementTakeover : public PlacementFile {
protected:
    void SetUp() override {
        PlacementFile::SetUp();
        put_pair(at(L.FMAP_taskRecPtr_hi), at(L.FMAP_taskRecPtr_lo), RECPTR);
        st<u32>(c, RECPTR, REC);
        st<u32>(c, REC + 4, FWORK);
        FMAP_TaskWork::areaHandle.set(c, FWORK, (s32)AREA);
        answer(L.maddr2ptr, [](EeCtx* c) { ret(c, arg(c, 0) > 0xFFFFF ? arg(c, 0) : 0u); });
        answer(L.isnullref, [](EeCtx* c) { ret(c, arg(c, 0) == 0 ? 1 : 0); });
        answer(L.nextmref, [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0) + 8)); });
    }
    // A map placement table at `t` with records of the given kinds (status 0
    // unless given), linked after `prev` (0: the area's first).
    u32 table(u32 t, u32 prev, std::initializer_list<std::pair<u16, u16>> recs) {
        st<u32>(c, prev ? prev + 8 : AREA + 136, t);
        st<u32>(c, t + 8, 0u);
        st<s16>(c, t + 48, (s16)recs.size());
        u32 p = t + 52;
        s16 n = 0;
        for (auto [kind, status] : recs) {
            E::kind.set(c, p, kind);
            if (kind == 3) {
                p += 8;
                continue;
            }
            for (u32 b = 2; b < 172; b += 2) st<u16>(c, p + b, (u16)(b + 100 * n));
            E::status.set(c, p, status);
            E::labelno.set(c, p, (s16)(10 + n));
            n++;
            p += 172;
        }
        return t;
    }
};

TEST_F(PlacementTakeover, MapPlacementsAreTakenOverAndMarkedEmpty) {
    u32 a = table(MAPTABLES, 0, {{0, 0}, {1, 0x0004}, {3, 0}, {1, 0x8002}, {2, 0}});
    u32 b = table(MAPTABLES + 0x1000, a, {{1, 0}});
    read();  // no file
    EXPECT_FALSE(exists(FILE_NAME));
    // Records 1, 3 and 4 of the first table (kinds 1, 1 already marked, 2), then the second's.
    const u32 from[4] = {a + 52 + 172, a + 52 + 2 * 172 + 8, a + 52 + 3 * 172 + 8, b + 52};
    const u16 status[4] = {0x0004, 0x8002, 0, 0};
    for (u32 i = 0; i < 4; i++) {
        u32 e = entry(i), p = from[i];
        EXPECT_EQ(E::kind.get(c, e), E::kind.get(c, p)) << i;
        EXPECT_EQ(E::status.get(c, e), status[i]) << i;
        EXPECT_EQ(E::status.get(c, p), status[i] | 0x8000) << i;  // marked in the map data
        EXPECT_EQ(E::cond.get(c, e), E::cond.get(c, p)) << i;
        EXPECT_EQ(E::labelno.get(c, e), E::labelno.get(c, p)) << i;
        EXPECT_EQ(E::subid.get(c, e), (u16)E::labelno.get(c, p)) << i;
        for (u32 off = 12; off <= 64; off += 2) {
            if (off == 62) continue;
            EXPECT_EQ(ld<u16>(c, e + off), ld<u16>(c, p + off)) << i << " +" << off;
        }
        EXPECT_EQ(ld<u16>(c, e + 62), 0x4110u) << i;  // not copied
        EXPECT_EQ(ld<u16>(c, e + 10), 0x4110u) << i;
    }
    EXPECT_EQ(E::kind.get(c, entry(1)), 1);
    EXPECT_EQ(E::kind.get(c, entry(2)), 2);
    EXPECT_EQ(E::status.get(c, a + 52), 0);  // kind 0 passed over
    EXPECT_EQ(E::status.get(c, entry(4)), 0x8000);
}

TEST_F(PlacementTakeover, TheTakeoverStopsWhenTheTableIsFull) {
    // 300 placed characters over two tables: 256 are taken, the rest stay
    // in the map data unmarked.
    std::vector<std::pair<u16, u16>> first(200, {1, 0}), second(100, {1, 0});
    u32 a = MAPTABLES, b = MAPTABLES + 0x10000;
    st<u32>(c, AREA + 136, a);
    auto fill = [&](u32 t, const std::vector<std::pair<u16, u16>>& r, s16 label0) {
        st<u32>(c, t + 8, 0u);
        st<s16>(c, t + 48, (s16)r.size());
        for (u32 j = 0; j < r.size(); j++) {
            u32 p = t + 52 + 172 * j;
            E::kind.set(c, p, 1);
            E::status.set(c, p, 0);
            E::labelno.set(c, p, (s16)(label0 + j));
        }
    };
    fill(a, first, 0);
    fill(b, second, 200);
    st<u32>(c, a + 8, b);
    read();
    EXPECT_EQ(used(), 256u);
    EXPECT_EQ(E::labelno.get(c, entry(255)), 255);
    EXPECT_EQ(E::status.get(c, b + 52 + 172 * 55), 0x8000);
    EXPECT_EQ(E::status.get(c, b + 52 + 172 * 56), 0);
    EXPECT_EQ(E::status.get(c, b + 52 + 172 * 99), 0);
}

TEST_F(PlacementTakeover, WithoutANameOrAFieldTaskOrHostFiles) {
    table(MAPTABLES, 0, {{1, 0}});
    put_file("MAP\n" + line16("L6000") + "\n");
    // Host files off: the file does not open, the map data is taken over,
    // and the export writes nothing.
    unsetenv("QORVEL_HOSTFS");
    read();
    EXPECT_EQ(E::labelno.get(c, entry(0)), 10);
    write();
    EXPECT_EQ(file(), "MAP\n" + line16("L6000") + "\n");
    setenv("QORVEL_HOSTFS", "1", 1);
    // No name part: no file is formed, the map data taken over again.
    clear();
    rows(NAMES, {{"m999", 999}});
    E::status.set(c, MAPTABLES + 52, 0);
    read();
    write();
    EXPECT_EQ(E::labelno.get(c, entry(0)), 10);
    EXPECT_TRUE(calls_to(OPEN).size() == 2u);  // only the two with host files off
    // No field task: nothing to take.
    clear();
    E::status.set(c, MAPTABLES + 52, 0);
    st<u32>(c, RECPTR, 0u);
    read();
    EXPECT_EQ(used(), 0u);
}

// The save choice's write when the file does not take the table: the
// open, a write or the close fails, or host files are off. The host file
// keeps the old placements, the editor stays on its map with the table as
// edited (a map change would fill it anew from the old file), and the log
// says why; a write that goes through goes on to the map choice.
TEST_F(PlacementFile, APlacementFileNotWrittenKeepsTheEditorOnItsMap) {
    const std::string old = "MAP,m722\n" + line16() + "\n";
    place(4, 1, 5, -1, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    std::vector<u8> edited(HaichiTable::SIZE);
    for (u32 b = 0; b < edited.size(); b++) edited[b] = ld<u8>(c, TABLE + b);
    const auto failures = write_failures(FILE_NAME, true);
    HaichiWork::mapchange.set(c, WORK, 1);
    for (const WriteFailure& k : failures) {
        put_file(old);
        HaichiWork::mode.set(c, WORK, 40);
        k.on();
        ::testing::internal::CaptureStderr();
        haichi_mode_40(c, L, at(L.haichitask), WORK);
        std::string log = ::testing::internal::GetCapturedStderr();
        k.off();
        EXPECT_TRUE(file() == old) << k.what;
        EXPECT_EQ(HaichiWork::mode.get(c, WORK), 19) << k.what;  // the top menu, not the map choice
        for (u32 b = 0; b < edited.size(); b++) ASSERT_EQ(ld<u8>(c, TABLE + b), edited[b]) << k.what << " " << b;
        EXPECT_NE(log.find("m722.txt: not written (" + std::string(k.why) + ")"), std::string::npos)
            << k.what << ": " << log;
        EXPECT_NE(log.find("the map is not changed"), std::string::npos) << k.what << ": " << log;
        if (std::string(k.what) == "host files off") EXPECT_NE(log.find("QORVEL_HOSTFS=1"), std::string::npos) << log;
    }
    HaichiWork::mode.set(c, WORK, 40);
    haichi_mode_40(c, L, at(L.haichitask), WORK);
    EXPECT_EQ(HaichiWork::mode.get(c, WORK), 42);
    const std::string tail = ",X,9.000,10.000,11.000,12.000,4\n";  // entry 4's line
    std::string f = file();
    ASSERT_GE(f.size(), tail.size());
    EXPECT_EQ(f.substr(f.size() - tail.size()), tail);
}

}  // namespace
