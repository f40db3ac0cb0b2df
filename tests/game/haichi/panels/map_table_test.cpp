// The per-map table and its text file over the editor image's fixture: the
// two name look-ups, the lines written for the records in front of the end
// record, what reads back of them, lines that fill no record, a table
// without a file, tables and files that would leave the table without
// an end record, a file longer than any write, and the environment page's
// store and delete when the file does not take them.
#include "text_files_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using R = MapTblRecord;
const std::string FILE_NAME = "maptbl.txt";

class MapTable : public TextFiles {
protected:
    void SetUp() override {
        TextFiles::SetUp();
        rows(at(L.mapnametbl), {{"north", 10}, {"south", 12}, {"west", 11}, {"east", 300}});
        put_text(at(L.defaultmapname), "????");
        put_text(at(L.mapnamenumfmt), "%hd");
        put_text(at(L.mtnamefmt), "host0:maptbl.txt");
        put_text(at(L.mtheaderfmt), "NAME,L1R,L1G,L1B,L1X,L2R,L2G,L2B,L2X,MODE,FACTOR,FOG,FR,FG,FB,FX,A1,A2\n");
        put_text(at(L.mtlinefmt), "%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\n");
        put_text(at(L.mtnamereadfmt), "%s");
        put_text(at(L.mtnumfmt), "%d");
        // A table of rubbish: every test sets what it uses.
        for (u32 b = 0; b < R::SIZE * R::CAPACITY; b += 2) st<u16>(c, MAPTBL + b, 0x5A5A);
        end_at(0);
    }
    static u32 rec(u32 i) { return R::at(MAPTBL, i); }
    s16 key(u32 i) { return R::key.get(c, rec(i)); }
    // Record i for map `m`: bytes +2.. from `first`, +18 and +20 given.
    void put_rec(u32 i, s16 m, u8 first, s16 a1 = 100, s16 a2 = -5) {
        R::key.set(c, rec(i), m);
        for (u32 b = 2; b < 18; b++) st<u8>(c, rec(i) + b, (u8)(first + b));
        R::area1.set(c, rec(i), a1);
        R::area2.set(c, rec(i), a2);
    }
    // An end record at i, its other bytes 1..21.
    void end_at(u32 i) {
        R::key.set(c, rec(i), -1);
        for (u32 b = 2; b < R::SIZE; b++) st<u8>(c, rec(i) + b, (u8)b);
    }
    bool is_end_copy(u32 i) {
        if (key(i) != -1) return false;
        for (u32 b = 2; b < R::SIZE; b++)
            if (ld<u8>(c, rec(i) + b) != b) return false;
        return true;
    }
    void write() { call(c, 0, at(L.writemaptbltxt)); }
    void read() { call(c, 0, at(L.readmaptbltxt)); }
    std::string file() { return read_file(host(FILE_NAME)); }
    std::string header() { return text(at(L.mtheaderfmt)); }
    std::string name_of(s16 n) { return text(call<u32>(c, 0, at(L.getnum2mapname), (s32)n)); }
    s16 number_of(const std::string& s) { return call<s16>(c, 0, at(L.getmapname2num), text_at(s)); }
};

TEST_F(MapTable, NamesAndNumbers) {
    EXPECT_EQ(name_of(12), "south");
    EXPECT_EQ(name_of(300), "east");
    EXPECT_EQ(name_of(99), "????");
    EXPECT_EQ(number_of("west"), 11);
    EXPECT_EQ(number_of("33"), 33);   // no such name: read as a number
    EXPECT_EQ(number_of("????"), 0);  // neither
    rows(at(L.mapnametbl), {{"12", 7}});
    EXPECT_EQ(number_of("12"), 7);  // a name before the number it reads as
}

TEST_F(MapTable, RecordsWriteAndReadBackPacked) {
    // Record 0 the end record: the header alone.
    write();
    EXPECT_EQ(file(), header());

    // Maps 10, 11 (deleted) and 12; map 12's bytes at +10, +11 are 0xFF.
    put_rec(0, 10, 0);
    put_rec(1, -2, 20);
    put_rec(2, 12, 40, -1, 32767);
    st<u8>(c, rec(2) + 10, 0xFF);
    st<u8>(c, rec(2) + 11, 0xFF);
    end_at(3);
    put_rec(4, 300, 60);  // behind the end record: not written
    write();
    EXPECT_EQ(file(), header() +
                          "north,2,3,4,5,6,7,8,9,10,11,3340,14,15,16,17,100,-5\n"
                          "south,42,43,44,45,46,47,48,49,-1,-1,13620,54,55,56,57,-1,32767\n");

    std::vector<u8> want0(R::SIZE), want2(R::SIZE);
    for (u32 b = 0; b < R::SIZE; b++) want0[b] = ld<u8>(c, rec(0) + b), want2[b] = ld<u8>(c, rec(2) + b);
    read();
    for (u32 b = 0; b < R::SIZE; b++) {
        EXPECT_EQ(ld<u8>(c, rec(0) + b), want0[b]) << b;
        EXPECT_EQ(ld<u8>(c, rec(1) + b), want2[b]) << b;  // 0xFF and 32767 too
    }
    for (u32 i = 2; i < R::CAPACITY; i++) ASSERT_TRUE(is_end_copy(i)) << i;
    std::vector<FakeCall> opens = calls_to(OPEN);
    ASSERT_EQ(opens.size(), 3u);
    EXPECT_EQ(text((u32)opens[1].a[0]), "host0:maptbl.txt");
    EXPECT_EQ(opens[1].a[1], 0x602u);
    EXPECT_EQ(opens[2].a[1], 1u);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
}

TEST_F(MapTable, LinesReadBack) {
    const std::string head = "NAME\n";
    struct Case {
        const char* what;
        std::string body;
        std::vector<s16> keys;  // records in front of the end record
        s16 a1, a2;             // record 0's +18 and +20
    };
    for (const Case& k : std::vector<Case>{
             {"no field 16", head + "south,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15\n", {12}, -1, -1},
             {"field 16 empty, field 17 given", head + "south,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,,9\n", {12}, -1, -1},
             {"no field 17", head + "south,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,6\n", {12}, 6, -1},
             {"a number that does not read", head + "south,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,x,-7\n", {12}, -1, -7},
             {"blank and one-field lines fill no record",
              head + "\nsouth,1\n\nnowhere\nnorth,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,3,4\n", {12, 10}, 0, 0},
             {"names not in the table", head + "33,1\nzzz,1\n", {33, 0}, 0, 0},
             {"a header without a newline", "south,1,2", {}, 0, 0},
             {"a line of 300 bytes", head + "south,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,1,2" + std::string(260, ' ') +
                                         ",north\nwest,1\n",
              {12, 11}, 1, 2},
         }) {
        write_file(host(FILE_NAME), k.body);
        read();
        for (u32 i = 0; i < k.keys.size(); i++) EXPECT_EQ(key(i), k.keys[i]) << k.what << " record " << i;
        EXPECT_TRUE(is_end_copy((u32)k.keys.size())) << k.what;
        EXPECT_TRUE(is_end_copy(R::CAPACITY - 1)) << k.what;
        if (k.keys.size() && k.a1 != 0) {
            EXPECT_EQ(R::area1.get(c, rec(0)), k.a1) << k.what;
            EXPECT_EQ(R::area2.get(c, rec(0)), k.a2) << k.what;
            EXPECT_EQ(R::bytes1.get(c, rec(0), 9), 10) << k.what;
            EXPECT_EQ(R::fogdist.get(c, rec(0)), 11) << k.what;
            EXPECT_EQ(R::bytes2.get(c, rec(0), 3), 15) << k.what;
        }
        end_at(0);
    }
}

TEST_F(MapTable, WithoutAFileTheRecordsInFrontOfTheEndStay) {
    for (u32 i = 0; i < 5; i++) put_rec(i, (s16)(10 + i), (u8)(10 * i));
    end_at(5);
    std::vector<u8> before(R::SIZE * 5);
    for (u32 b = 0; b < before.size(); b++) before[b] = ld<u8>(c, MAPTBL + b);
    read();
    for (u32 b = 0; b < before.size(); b++) ASSERT_EQ(ld<u8>(c, MAPTBL + b), before[b]) << b;
    for (u32 i = 5; i < R::CAPACITY; i++) ASSERT_TRUE(is_end_copy(i)) << i;
    EXPECT_TRUE(calls_to(READ).empty());
    EXPECT_TRUE(fifo_calls().empty());
}

TEST_F(MapTable, TheTableKeepsItsLastRecordAnEndRecord) {
    // No end record in the table: the export stops at the table's end, the
    // import without a file makes the last record the end.
    for (u32 i = 0; i < R::CAPACITY; i++) put_rec(i, 10, 0);
    write();
    std::string f = file();
    EXPECT_EQ((u32)std::count(f.begin(), f.end(), '\n'), 1u + R::CAPACITY);
    std::remove(host(FILE_NAME).c_str());
    read();
    EXPECT_EQ(key(R::CAPACITY - 2), 10);
    EXPECT_EQ(key(R::CAPACITY - 1), -1);

    // A file of 1,100 lines fills the records in front of the last one.
    std::string body = "NAME\n";
    for (u32 i = 0; i < 1100; i++) body += std::to_string(i) + ",1\n";
    write_file(host(FILE_NAME), body);
    end_at(0);
    read();
    EXPECT_EQ(key(0), 0);
    EXPECT_EQ(key(R::CAPACITY - 2), (s16)(R::CAPACITY - 2));
    EXPECT_TRUE(is_end_copy(R::CAPACITY - 1));
}

// A file longer than any write makes is read for its first mebibyte.
TEST_F(MapTable, AFileOfOverFourMebibytesIsReadForItsFirstPart) {
    std::string body = "NAME\nsouth,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,6,7\n" + std::string(5u << 20, ' ') +
                       "\nnorth,1\n";
    write_file(host(FILE_NAME), body);
    read();
    EXPECT_EQ(key(0), 12);
    EXPECT_EQ(R::area2.get(c, rec(0)), 7);
    EXPECT_TRUE(is_end_copy(1));  // the line past the first mebibyte is not read
    EXPECT_TRUE(file() == body);
}

// The page's store and delete when the file does not take the table: the
// open, a write or the close fails. The host file keeps the old table, the
// table in memory keeps the change (it is not read back from the old file),
// and the log says so; the next write that goes through takes the change.
TEST_F(MapTable, AStoreOrDeleteThatDoesNotReachTheFileStaysInTheTable) {
    const u32 WORKREC = WORK;  // the editor's work: its map-list index
    put_rec(0, 10, 0);
    put_rec(1, 12, 20);
    end_at(2);
    write();
    const std::string old = file();
    read();
    ASSERT_EQ(key(1), 12);
    const auto failures = write_failures(FILE_NAME, false);
    const u32 rows = at(L.envrows);
    for (const WriteFailure& k : failures) {
        for (bool store : {true, false}) {
            write_file(host(FILE_NAME), old);
            read();
            // Store map 11 (no record yet: the end record's place) or delete map 12.
            HaichiWork::curmapno.set(c, WORKREC, store ? 11 : 12);
            for (u32 n = 1; n <= 14; n++) set_row_value(c, rows, n, (s16)(30 + n));
            k.on();
            size_t from = calls.size();
            ::testing::internal::CaptureStderr();
            HaichiStep step = store ? haichi_env_store(c, L, at(L.haichitask), WORKREC)
                                    : haichi_env_delete(c, L, at(L.haichitask), WORKREC);
            std::string log = ::testing::internal::GetCapturedStderr();
            k.off();
            std::string what = std::string(k.what) + (store ? " store" : " delete");
            EXPECT_EQ(step, HaichiStep::return_now) << what;
            EXPECT_TRUE(file() == old) << what;
            EXPECT_EQ(key(0), 10) << what;
            if (store) {
                EXPECT_EQ(key(1), 12) << what;
                EXPECT_EQ(key(2), 11) << what;
                EXPECT_EQ(R::light1.get(c, rec(2), 0), 31) << what;
                EXPECT_EQ(R::area2.get(c, rec(2)), 44) << what;
                EXPECT_EQ(key(3), R::END) << what;  // still followed by an end record
            } else {
                EXPECT_EQ(key(1), R::DELETED) << what;
                EXPECT_EQ(key(2), R::END) << what;
            }
            // Not read back: no open to read follows the write's.
            std::vector<u32> flags;
            for (size_t i = from; i < calls.size(); i++)
                if (calls[i].addr == OPEN) flags.push_back((u32)calls[i].a[1]);
            EXPECT_EQ(flags, std::vector<u32>{0x602u}) << what;
            EXPECT_NE(log.find("maptbl.txt: not written (" + std::string(k.why) + ")"), std::string::npos)
                << what << ": " << log;
            EXPECT_NE(log.find("the editor keeps the change"), std::string::npos) << what << ": " << log;
            EXPECT_EQ(HaichiWork::mode.get(c, WORKREC), 23) << what;
        }
    }
    // The deleted record kept in the table goes with the next write that
    // goes through, and the table is read back packed.
    HaichiWork::curmapno.set(c, WORKREC, 11);
    haichi_env_store(c, L, at(L.haichitask), WORKREC);
    EXPECT_EQ(file(), header() + "north,2,3,4,5,6,7,8,9,10,11,3340,14,15,16,17,100,-5\n"
                                 "west,31,32,33,5,34,35,36,9,37,39,38,40,41,42,17,43,44\n");
    EXPECT_EQ(key(1), 11);
    EXPECT_TRUE(is_end_copy(2));
}

// With host files off the store stays in the table, and the log says once
// how to turn them on.
TEST_F(MapTable, WithHostFilesOffAStoreStaysInTheTable) {
    put_rec(0, 10, 0);
    end_at(1);
    read();  // no file: end records behind the first
    unsetenv("QORVEL_HOSTFS");
    HaichiWork::curmapno.set(c, WORK, 12);
    ::testing::internal::CaptureStderr();
    for (int k = 0; k < 2; k++) haichi_env_store(c, L, at(L.haichitask), WORK);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(key(0), 10);
    EXPECT_EQ(key(1), 12);
    EXPECT_EQ(key(2), R::END);
    EXPECT_FALSE(exists(FILE_NAME));
    size_t off = log.find("host files are off");
    ASSERT_NE(off, std::string::npos) << log;
    EXPECT_EQ(log.find("host files are off", off + 1), std::string::npos) << log;  // once
    EXPECT_NE(log.find("QORVEL_HOSTFS=1"), std::string::npos) << log;
    EXPECT_NE(log.find("the editor keeps the change"), std::string::npos) << log;
}

}  // namespace
