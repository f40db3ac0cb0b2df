// The disc drive on real ISO 9660 images made by xorriso, in every stored
// sector layout, and the disc library replacements on guest memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

#include "runtime/iop/cdvd.h"
#include "runtime/ee/cpu.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/iso_image.h"
#include "support/tools/tools.h"

namespace {

constexpr u32 BIG_SECTORS = 150;  // three guest runs: 64 + 64 + 22
constexpr int MANY_FILES = 90;    // enough records for several directory sectors

// The i * 7 part repeats after 256 bytes and so would make all sectors alike. The i / 2048 * 13
// part shifts each sector by 13 more, so a sector read from the wrong place shows: with seed 1,
// sector 0 starts with 1 and sector 1 with 14.
std::string pattern(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = (char)((i * 7 + i / 2048 * 13 + seed) & 0xFF);
    return s;
}

// The name has 31 characters, so its directory record takes at least 33 + 31 = 64 bytes. A sector
// then holds 32 of them at most, and 90 files need a third sector.
std::string many_name(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "ENTRY_%04d_WITH_A_LONG_NAME.TXT", i);
    return name;
}

// One set of images for the whole program: the same tree in four layouts.
struct Images {
    TempDir dir;
    std::string big, small, many_last;
    std::string iso2048, iso2448, iso2352_16, iso2352_24;
};
// Stays null when the tools are missing, which is what SetUp tests to skip. Once set, it is shared
// by the tests of this suite, which must leave its image files as they are.
Images* images = nullptr;

// Runs the drive's host functions and the guest library calls against the shared images. The open
// image is state of the drive and not of the fixture, so a test may open another one and the next
// SetUp puts the plain image back.
class Disc : public GuestTest {
protected:
    static void SetUpTestSuite() {
        // Building the images is slow and needs outside tools, so it is done once and left out
        // when they are missing.
        if (images || !have_iso_tools()) return;
        images = new Images;
        Images& m = *images;
        std::string tree = m.dir / "tree";
        mkdir(tree.c_str(), 0755);
        mkdir((tree + "/DATA").c_str(), 0755);
        mkdir((tree + "/MANY").c_str(), 0755);
        // 100 bytes short of 150 sectors, or 307100 bytes, so the last sector is partly filled and
        // a reader has to cut the data at the file's size.
        m.big = pattern(BIG_SECTORS * 2048 - 100, 1);
        m.small = "a small file\n";
        write_file(tree + "/DATA/BIG.BIN", m.big);
        write_file(tree + "/DATA/SMALL.TXT", m.small);
        write_file(tree + "/DATA/NAME_OF_SIXTEEN_PLUS.BIN", "x");
        // A known recording time: 2001-02-03 04:05:06 UTC.
        struct utimbuf t = {981173106, 981173106};
        utime((tree + "/DATA/SMALL.TXT").c_str(), &t);
        for (int i = 0; i < MANY_FILES; i++) write_file(tree + "/MANY/" + many_name(i), std::to_string(i));
        // Set before make_iso runs, so that the recorded time does not depend on the host's time
        // zone. SearchFileFillsTheGuestFileRecord compares that time field by field.
        setenv("TZ", "UTC", 1);
        std::string log;
        m.iso2048 = m.dir / "disc.iso";
        ASSERT_TRUE(make_iso(tree, m.iso2048, &log)) << log;
        m.iso2448 = m.dir / "disc_2448.bin";
        m.iso2352_16 = m.dir / "disc_2352_16.bin";
        m.iso2352_24 = m.dir / "disc_2352_24.bin";
        // The last two arguments are the size of a stored sector and where its 2048 data bytes
        // begin. The files differ in this framing and hold the same sectors.
        ASSERT_TRUE(convert_sectors(m.iso2048, m.iso2448, 2448, 0));
        ASSERT_TRUE(convert_sectors(m.iso2048, m.iso2352_16, 2352, 16));
        ASSERT_TRUE(convert_sectors(m.iso2048, m.iso2352_24, 2352, 24));
    }
    void SetUp() override {
        if (!images) GTEST_SKIP() << "xorriso or the MIPS cross compiler is missing";
        GuestTest::SetUp();
        ASSERT_EQ(cdvd_open(images->iso2048.c_str()), 0);
    }
    // Puts the arguments in the guest's argument registers. v0 gets 0xDEAD, a value no test
    // expects, so a call that forgets to store its result cannot pass with one left from the call
    // before.
    void set_args(u32 a0, u32 a1 = 0, u32 a2 = 0, u32 a3 = 0) {
        c->r[R_A0].d[0] = a0;
        c->r[R_A1].d[0] = a1;
        c->r[R_A2].d[0] = a2;
        c->r[R_A3].d[0] = a3;
        c->r[R_V0].d[0] = 0xDEAD;
    }
    u64 v0() const { return c->r[R_V0].d[0]; }
    // Asks through a context of its own, so v0 in the test's context still holds the result of the
    // call under test.
    u64 last_error() {
        EeCtx e{};
        hle_sceCdGetError(&e);
        return e.r[R_V0].d[0];
    }
    // The drive reads whole sectors, so the size is rounded up for the buffer and the text cut
    // back to it: 13 bytes take (13 + 2047) / 2048 = 1 sector. A failed lookup or read gives a
    // marker text, which then shows up in the comparison.
    std::string read_file_sectors(const char* path) {
        u32 lsn = 0, size = 0;
        if (!cdvd_find(path, &lsn, &size)) return "<not found>";
        std::vector<u8> buf(((size_t)size + 2047) / 2048 * 2048);
        if (cdvd_read(lsn, (u32)(buf.size() / 2048), buf.data()) != 0) return "<read failed>";
        return std::string((const char*)buf.data(), size);
    }
};

TEST_F(Disc, EachLayoutIsFoundInOrderAndReadsTheSameFiles) {
    struct Case { const std::string* path; const char* suffix; } cases[] = {
        {&images->iso2048, ""},
        {&images->iso2448, " (2448-byte sectors)"},
        {&images->iso2352_16, " (raw sectors)"},
        // The 16-byte probe of this image meets the mode 2 subheader and
        // fails; only the 24-byte one finds the volume.
        {&images->iso2352_24, " (raw sectors)"},
    };
    for (const Case& k : cases) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(cdvd_open(k.path->c_str()), 0) << *k.path;
        std::string log = testing::internal::GetCapturedStderr();
        // The line end is part of the searched text, so for the plain image, with its empty
        // suffix, nothing may follow the path.
        EXPECT_NE(log.find("disc image " + *k.path + k.suffix + "\n"), std::string::npos) << log;
        EXPECT_EQ(read_file_sectors("\\DATA\\BIG.BIN;1"), images->big) << *k.path;
        EXPECT_EQ(read_file_sectors("\\DATA\\SMALL.TXT;1"), images->small) << *k.path;
    }
}

TEST_F(Disc, OpenFailuresLeaveNoImage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cdvd_open((images->dir / "missing.iso").c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing logged

    std::string junk = images->dir / "junk.bin";
    // 40 sectors of 2448 bytes reach past sector 16 in each of the layouts, so the open fails for
    // want of a volume descriptor and not because the file is too short to hold one.
    write_file(junk, std::string(40 * 2448, '\0'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(cdvd_open(junk.c_str()), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(junk + ": no ISO 9660 volume in it"), std::string::npos);

    u8 buf[2048];
    // SetUp had opened a good image, so these calls show that a failed open also drops the one
    // before it. Even a read of zero sectors fails now, while it succeeds with an image open.
    EXPECT_EQ(cdvd_read(16, 1, buf), -1);
    EXPECT_EQ(cdvd_read(16, 0, buf), -1);
    u32 lsn, size;
    EXPECT_EQ(cdvd_find("\\DATA\\BIG.BIN", &lsn, &size), 0);
}

TEST_F(Disc, ReadsStopAtTheEndOfTheImage) {
    struct stat st;
    ASSERT_EQ(stat(images->iso2048.c_str(), &st), 0);
    u32 total = (u32)(st.st_size / 2048);
    std::vector<u8> buf(2 * 2048);
    EXPECT_EQ(cdvd_read(total - 1, 1, buf.data()), 0);
    EXPECT_EQ(cdvd_read(total - 1, 2, buf.data()), -1);
    EXPECT_EQ(cdvd_read(total, 1, buf.data()), -1);
    // In 32 bits 0xFFFFFFFF + 1 wraps to 0, which would look like a read that ends inside the
    // image.
    EXPECT_EQ(cdvd_read(0xFFFFFFFFu, 1, buf.data()), -1);
    EXPECT_EQ(cdvd_read(total + 5, 0, buf.data()), 0);  // nothing to read
    // The same sector count holds in the raw layout, though its file is larger: the limit follows
    // from the stored sector size, not from the file size divided by 2048.
    ASSERT_EQ(cdvd_open(images->iso2352_24.c_str()), 0);
    EXPECT_EQ(cdvd_read(total - 1, 1, buf.data()), 0);
    EXPECT_EQ(cdvd_read(total - 1, 2, buf.data()), -1);
}

// An image file cut short of its volume: named at the open with the bytes it
// lacks, its sectors up to the cut read as before, a read past the cut fails
// (the guest's read with error 50 and the sector) instead of waiting.
TEST_F(Disc, ATruncatedImageIsNamedAndReadsPastItsEndFail) {
    std::string whole = read_file(images->iso2048);
    u32 volume = 0;
    // The volume descriptor is sector 16, and its byte 80 starts the little-endian count of
    // sectors in the volume.
    std::memcpy(&volume, &whole[16 * 2048 + 80], 4);
    ASSERT_GE((u64)volume * 2048, whole.size());
    struct Case {
        const std::string* path;
        u32 stride;
    } cases[] = {{&images->iso2048, 2048}, {&images->iso2352_24, 2352}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stride);
        std::string full = read_file(*k.path);
        // Cut inside a sector, 20 sectors before the end of the file.
        size_t cut = full.size() - 20 * (size_t)k.stride - 100;
        std::string cut_path = images->dir / ("cut_" + std::to_string(k.stride) + ".bin");
        write_file(cut_path, full.substr(0, cut));
        // The missing bytes are counted in stored sectors, so the raw image lacks more bytes than
        // the plain one for the same number of sectors.
        u64 want = (u64)volume * k.stride - cut;
        testing::internal::CaptureStderr();
        ASSERT_EQ(cdvd_open(cut_path.c_str()), 0);
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("the disc image is " + std::to_string(want) +
                           " bytes shorter than its volume: is it truncated?\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(cdvd_image_short(), want);
        EXPECT_EQ(read_file_sectors("\\DATA\\SMALL.TXT;1"), images->small);
        // The last sector whose 2048 data bytes all lie before the cut. With N stored sectors the
        // plain image gives N - 22, as the cut takes 100 data bytes from sector N - 21. In the raw
        // image that sector ends with 2352 - 24 - 2048 = 280 bytes after its data, so losing 100
        // of them leaves it readable, and the result is N - 21.
        u32 last_whole = (u32)((cut - (k.stride == 2048 ? 0 : 24) - 2048) / k.stride);
        std::vector<u8> buf(2 * 2048);
        EXPECT_EQ(cdvd_read(last_whole, 1, buf.data()), 0);
        EXPECT_EQ(cdvd_past_end(last_whole, 1), 0);
        // One sector too many fails the whole read; cdvd_past_end then tells that the range, and
        // not the host file, was the cause.
        EXPECT_EQ(cdvd_read(last_whole, 2, buf.data()), -1);
        EXPECT_EQ(cdvd_past_end(last_whole, 2), 1);
        set_args(last_whole + 3, 1, 0x00400000, 0);
        testing::internal::CaptureStderr();
        hle_sceCdRead(c);
        log = testing::internal::GetCapturedStderr();
        // The call still returns 1, since that only says the command was taken. The guest learns
        // of the failure from sceCdGetError.
        EXPECT_EQ(v0(), 1u);
        EXPECT_EQ(last_error(), 50u);
        EXPECT_NE(log.find("read error at sector " + std::to_string(last_whole + 3) +
                           ", past the end of the disc image"),
                  std::string::npos)
            << log;
    }
    // The whole image lacks nothing and says nothing of it.
    testing::internal::CaptureStderr();
    ASSERT_EQ(cdvd_open(images->iso2048.c_str()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("shorter"), std::string::npos);
    EXPECT_EQ(cdvd_image_short(), 0u);
}

TEST_F(Disc, PathsInAnyCaseSlashOrVersionFindTheSameFile) {
    u32 lsn0 = 0, size0 = 0;
    ASSERT_EQ(cdvd_find("\\DATA\\BIG.BIN", &lsn0, &size0), 1);
    EXPECT_EQ(size0, images->big.size());
    // Repeated, mixed and trailing separators count as one or none, and the version is not
    // compared: ";5" finds the file stored as version 1.
    for (const char* p : {"\\DATA\\BIG.BIN;1", "/data/big.bin", "data/Big.Bin;1", "\\\\DATA//BIG.BIN;5", "DATA\\BIG.BIN\\"}) {
        u32 lsn = 0, size = 0;
        EXPECT_EQ(cdvd_find(p, &lsn, &size), 1) << p;
        EXPECT_EQ(lsn, lsn0) << p;
        EXPECT_EQ(size, size0) << p;
    }
    u32 lsn = 0, size = 0;
    // A name must match in full, so "BIG" and "BIG.BI" do not find BIG.BIN, and a file cannot
    // stand where the path needs a folder.
    for (const char* p : {"\\DATA\\NOPE.BIN", "\\DATA\\BIG", "\\DATA\\BIG.BI", "\\NOPE\\BIG.BIN", "\\DATA\\BIG.BIN\\X"})
        EXPECT_EQ(cdvd_find(p, &lsn, &size), 0) << p;
}

TEST_F(Disc, RootAndTheFirstSemicolonEndThePath) {
    u8 pvd[2048];
    ASSERT_EQ(cdvd_read(16, 1, pvd), 0);
    // The root's directory record lies at byte 156 of the volume descriptor. Its extent is at 156
    // + 2 and its size at 156 + 10, little-endian first.
    u32 root_lsn = rt_load_<u32>(pvd + 158), root_size = rt_load_<u32>(pvd + 166);
    // In the last path the semicolon comes before any name, so nothing is left to look up and DATA
    // is ignored.
    for (const char* p : {"\\", "", "/", ";1\\DATA"}) {
        u32 lsn = 0, size = 0;
        EXPECT_EQ(cdvd_find(p, &lsn, &size), 1) << p;
        EXPECT_EQ(lsn, root_lsn) << p;
        EXPECT_EQ(size, root_size) << p;
    }
    // A ";" in a middle component drops the rest: the lookup ends at DATA.
    u32 dir_lsn, dir_size, lsn, size;
    ASSERT_EQ(cdvd_find("\\DATA", &dir_lsn, &dir_size), 1);
    EXPECT_EQ(cdvd_find("\\DATA;1\\BIG.BIN", &lsn, &size), 1);
    EXPECT_EQ(lsn, dir_lsn);
    EXPECT_EQ(size, dir_size);
}

TEST_F(Disc, DirectoryRecordsContinueAtTheNextSector) {
    u32 dir_lsn, dir_size;
    ASSERT_EQ(cdvd_find("\\MANY", &dir_lsn, &dir_size), 1);
    // More than two sectors means the lookup has to step over at least two sector ends to reach
    // the last names.
    ASSERT_GT(dir_size, 2048u * 2);
    // The fixture must show the case: the first sector ends with a zero
    // length byte before its last bytes.
    u8 sector[2048];
    ASSERT_EQ(cdvd_read(dir_lsn, 1, sector), 0);
    u32 off = 0;
    while (off < 2048 && sector[off]) off += sector[off];
    // Each record starts with its own length, so the loop above hops from record to record.
    // Stopping below 2048 means it met a zero length, the sign that the rest of the sector is
    // unused.
    ASSERT_LT(off, 2048u);
    // Looking up all the files covers the records on both sides of each sector end; a lookup that
    // took the zero length for the end of the folder would lose those in later sectors.
    for (int i = 0; i < MANY_FILES; i++) {
        std::string path = "\\MANY\\" + many_name(i);
        EXPECT_EQ(read_file_sectors(path.c_str()), std::to_string(i)) << path;
    }
}

TEST_F(Disc, GuestReadFillsRamAndScratchpadInRuns) {
    u32 lsn, size;
    ASSERT_EQ(cdvd_find("\\DATA\\BIG.BIN", &lsn, &size), 1);
    // 150 sectors make the read go through all three runs, and the comparison of the whole file
    // shows that each run lands right after the one before it.
    set_args(lsn, BIG_SECTORS, 0x00200000, 0);
    hle_sceCdRead(c);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(last_error(), 0u);
    // Compared over the file's size, since the last 100 bytes of the final sector are not part of
    // the file.
    EXPECT_EQ(std::memcmp(rt_ram + 0x200000, images->big.data(), images->big.size()), 0);

    // The uncached and accelerated RAM segments reach the same memory.
    set_args(lsn + 1, 1, 0x30100000, 0);
    hle_sceCdRead(c);
    EXPECT_EQ(std::memcmp(rt_ram + 0x100000, images->big.data() + 2048, 2048), 0);

    // At verbosity 2 each read is logged.
    rt_verbose = 2;
    testing::internal::CaptureStderr();
    set_args(lsn, 2, 0x70001000, 0);
    hle_sceCdRead(c);
    std::string log = testing::internal::GetCapturedStderr();
    // Put back at once, as the level is global and would make later tests log their reads too.
    rt_verbose = 1;
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(std::memcmp(rt_spr + 0x1000, images->big.data(), 4096), 0);
    EXPECT_NE(log.find("sceCdRead(" + std::to_string(lsn) + ", 2, 70001000)"), std::string::npos) << log;
}

TEST_F(Disc, GuestReadStoresNothingPastTheEndOfMemory) {
    u32 lsn, size;
    ASSERT_EQ(cdvd_find("\\DATA\\BIG.BIN", &lsn, &size), 1);
    // Two sectors with room for one: the first is stored, nothing after it.
    set_args(lsn, 2, 0x70003800, 0);
    hle_sceCdRead(c);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(std::memcmp(rt_spr + 0x3800, images->big.data(), 2048), 0);
    // The slack after the guest memory is host memory that a sector copied without a bounds check
    // would reach; it must still be zero.
    for (u32 i = 0; i < RT_MEM_SLACK; i++) EXPECT_EQ(rt_spr[RT_SPR_SIZE + i], 0) << i;

    // The same case at the end of RAM: 0x01FFF800 is 2048 bytes below 32 MiB.
    set_args(lsn, 2, 0x01FFF800, 0);
    hle_sceCdRead(c);
    EXPECT_EQ(std::memcmp(rt_ram + 0x1FFF800, images->big.data(), 2048), 0);
    for (u32 i = 0; i < RT_MEM_SLACK; i++) EXPECT_EQ(rt_ram[RT_RAM_SIZE + i], 0) << i;

    // Outside RAM and the scratchpad nothing is stored and nothing stops.
    for (u32 addr : {0x10000000u, 0x12000000u, 0x02000000u, 0xBFC00000u, 0x70004000u}) {
        set_args(lsn, 2, addr, 0);
        hle_sceCdRead(c);
        EXPECT_EQ(v0(), 1u) << std::hex << addr;
        EXPECT_EQ(last_error(), 0u);
    }
}

TEST_F(Disc, GuestReadPastTheEndKeepsEarlierRunsAndReportsError50) {
    struct stat st;
    ASSERT_EQ(stat(images->iso2048.c_str(), &st), 0);
    u32 total = (u32)(st.st_size / 2048);
    // A filler that shows which part of the destination the read has written.
    std::memset(rt_ram + 0x400000, 0xAA, 100 * 2048);
    std::vector<u8> want(64 * 2048);
    ASSERT_EQ(cdvd_read(total - 70, 64, want.data()), 0);

    // 70 sectors are left and 100 are asked for. The first run takes 64 of them; the second starts
    // at total - 6 with 6 sectors left but 36 wanted, so it fails as a whole and the log names
    // total - 6.
    set_args(total - 70, 100, 0x00400000, 0);
    testing::internal::CaptureStderr();
    hle_sceCdRead(c);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(v0(), 1u);
    EXPECT_NE(log.find("read error at sector " + std::to_string(total - 6)), std::string::npos) << log;
    EXPECT_EQ(last_error(), 50u);
    EXPECT_EQ(last_error(), 50u);  // it stays until the next read
    EXPECT_EQ(std::memcmp(rt_ram + 0x400000, want.data(), want.size()), 0);
    EXPECT_EQ(rt_ram[0x400000 + 64 * 2048], 0xAA);  // the failed run stored nothing

    // A read of nothing succeeds and clears the error.
    set_args(total - 70, 0, 0x00400000, 0);
    hle_sceCdRead(c);
    EXPECT_EQ(v0(), 1u);
    EXPECT_EQ(last_error(), 0u);
}

TEST_F(Disc, SearchFileFillsTheGuestFileRecord) {
    const u32 rec = 0x300000, path = 0x300100;
    // Fills the 32-byte record with 0xAA before each call, so bytes the call leaves alone can be
    // told from zeros it stores. The path is copied into guest RAM, as the call takes guest
    // addresses for both.
    auto search = [&](const char* p) {
        std::memset(rt_ram + rec, 0xAA, 32);
        std::strcpy((char*)rt_ram + path, p);
        set_args(rec, path);
        hle_sceCdSearchFile(c);
        return v0();
    };
    u32 lsn, size;
    ASSERT_EQ(cdvd_find("\\DATA\\SMALL.TXT", &lsn, &size), 1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(search("\\DATA\\SMALL.TXT;1"), 1u);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("sceCdSearchFile(\"\\DATA\\SMALL.TXT;1\") -> found lsn " + std::to_string(lsn) + " size " +
                       std::to_string(size)),
              std::string::npos)
        << log;
    EXPECT_EQ(rd32(c, rec + 0), lsn);
    EXPECT_EQ(rd32(c, rec + 4), size);
    // The name field is 16 bytes from offset 8. It takes the part of the path after the last
    // backslash, with the version, and is padded with zeros.
    EXPECT_EQ(std::memcmp(rt_ram + rec + 8, "SMALL.TXT;1\0\0\0\0\0", 16), 0);
    // 2001-02-03 04:05:06: second, minute, hour, 0, day, month, year.
    const u8 date[6] = {6, 5, 4, 0, 3, 2};
    EXPECT_EQ(std::memcmp(rt_ram + rec + 24, date, 6), 0);
    // The year is a full 16-bit number after the six date bytes, unlike the disc's own record,
    // which counts years from 1900 in one byte.
    EXPECT_EQ(rd16(c, rec + 30), 2001u);

    // Forward slashes are no separators for the name field: the whole text.
    EXPECT_EQ(search("data/small.txt;1"), 1u);
    EXPECT_EQ(rd32(c, rec + 0), lsn);
    EXPECT_EQ(std::memcmp(rt_ram + rec + 8, "data/small.txt;1", 16), 0);

    // A name of 16 or more characters fills the field without a terminator.
    EXPECT_EQ(search("\\DATA\\NAME_OF_SIXTEEN_PLUS.BIN;1"), 1u);
    EXPECT_EQ(std::memcmp(rt_ram + rec + 8, "NAME_OF_SIXTEEN_", 16), 0);
    EXPECT_NE(rt_ram[rec + 24], 0xAA);  // the date follows directly

    // The root.
    u8 pvd[2048];
    ASSERT_EQ(cdvd_read(16, 1, pvd), 0);
    EXPECT_EQ(search("\\"), 1u);
    EXPECT_EQ(rd32(c, rec + 0), rt_load_<u32>(pvd + 158));
    EXPECT_EQ(rd32(c, rec + 4), rt_load_<u32>(pvd + 166));
    // Nothing follows the backslash, so the name field is all zeros instead of keeping the filler.
    for (int i = 0; i < 16; i++) EXPECT_EQ(rt_ram[rec + 8 + i], 0) << i;

    // Not found: logged, the record untouched.
    testing::internal::CaptureStderr();
    EXPECT_EQ(search("\\DATA\\NOPE.BIN;1"), 0u);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("sceCdSearchFile(\"\\DATA\\NOPE.BIN;1\") -> NOT FOUND lsn 0 size 0"), std::string::npos) << log;
    // A game may keep an earlier result in this record, so a failed search must not store even
    // part of one.
    for (int i = 0; i < 32; i++) EXPECT_EQ(rt_ram[rec + i], 0xAA) << i;
}

TEST_F(Disc, SearchFileReadsThePathFromTheScratchpadAndCutsItAt255) {
    std::strcpy((char*)rt_spr + 0x100, "\\DATA\\SMALL.TXT;1");
    // The record goes to the scratchpad as well, so both addresses of the call are tried outside
    // RAM.
    set_args(0x70000000, 0x70000100);
    hle_sceCdSearchFile(c);
    EXPECT_EQ(v0(), 1u);
    u32 lsn, size;
    ASSERT_EQ(cdvd_find("\\DATA\\SMALL.TXT", &lsn, &size), 1);
    EXPECT_EQ(rd32(c, 0x70000000), lsn);

    // A path of 259 characters is read as its first 255.
    std::string p = std::string(255, '\\') + "DATA";
    std::memcpy(rt_ram + 0x500000, p.data(), p.size());
    set_args(0x300000, 0x500000);
    hle_sceCdSearchFile(c);
    EXPECT_EQ(v0(), 1u);  // only backslashes: the root
}

TEST_F(Disc, LibraryCallsCompleteAtOnce) {
    testing::internal::CaptureStderr();
    set_args(2);
    hle_sceCdInit(c);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sceCdInit(2)"), std::string::npos);
    EXPECT_EQ(v0(), 1u);
    // Each call's expected result. As set_args puts 0xDEAD in v0 first, the 0 of sceCdSync has to
    // be stored by the call itself.
    struct Case { void (*fn)(EeCtx*); u64 v0; } cases[] = {
        {hle_sceCdMmode, 1}, {hle_sceCdDiskReady, 2}, {hle_sceCdGetDiskType, 20},
        {hle_sceCdBreak, 1}, {hle_sceCdSync, 0},      {hle_sceCdSeek, 1},
    };
    for (const Case& k : cases) {
        set_args(1);
        k.fn(c);
        EXPECT_EQ(v0(), k.v0);
    }
}

// ---- A hand-made image larger than 4 GiB (sparse on the host) ---------------

void put_le32(u8* p, u32 v) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; i++) p[i] = (u8)(v >> (8 * i));
}

// A directory record; returns its length.
size_t dir_record(u8* p, u32 extent, u32 size, const std::string& id, u8 flags) {
    size_t idlen = id.size();
    // The fixed part is 33 bytes, and a name of even length gets one padding byte so that records
    // have even lengths: "HUGE" gives 33 + 4 + 1 = 38 and "FAR.BIN;1" gives 33 + 9 = 42.
    size_t len = 33 + idlen + (idlen % 2 == 0);
    std::memset(p, 0, len);
    p[0] = (u8)len;
    // Extent and size are stored in their little-endian halves alone; the big-endian copies that
    // ISO 9660 puts after them stay zero, so the drive must read the first half of each.
    put_le32(p + 2, extent);
    put_le32(p + 10, size);
    p[18] = 124;  // 2024
    p[19] = 12;
    p[20] = 24;
    // Bit 1, the value 2, marks a folder.
    p[25] = flags;
    p[32] = (u8)idlen;
    std::memcpy(p + 33, id.data(), idlen);
    return len;
}

struct FarImage {
    // 2200000 * 2048 is 4505600000, above 4294967296, so a byte offset kept in 32 bits would wrap
    // and read the wrong place.
    static constexpr u32 ROOT = 2200000;  // beyond 4 GiB in every layout
    static constexpr u32 DATA = ROOT + 1;
    int fd;
    u32 stride, skip;
    // Writes one sector's 2048 data bytes at its stored place. The product is made in 64 bits
    // before it becomes a file offset. The bytes around the data in a raw sector are never written
    // and read as zeros.
    void put(u32 lsn, const u8* sector) {
        ASSERT_EQ(pwrite(fd, sector, 2048, (off_t)((u64)lsn * stride + skip)), 2048);
    }
};

TEST_F(Disc, OffsetsBeyond4GiBAndDirectorySizesFromTheImage) {
    // The first pass uses plain sectors, the second raw ones with the data at byte 24.
    for (u32 layout : {0u, 1u}) {
        FarImage img{-1, layout ? 2352u : 2048u, layout ? 24u : 0u};
        std::string path = images->dir / "far.bin";
        img.fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(img.fd, 0);
        u8 s[2048] = {};
        // Type 1 and the text "CD001" make sector 16 a primary volume descriptor; with the root
        // record at byte 156 that is what the lookup needs here.
        s[0] = 1;
        std::memcpy(s + 1, "CD001", 5);
        dir_record(s + 156, FarImage::ROOT, 2048, std::string(1, 0), 2);
        img.put(16, s);
        std::memset(s, 0, sizeof s);
        // The folder begins with its own entry, named by a single zero byte. Each further record
        // goes right behind the one before, so off has to grow by the length that dir_record
        // returns.
        size_t off = dir_record(s, FarImage::ROOT, 2048, std::string(1, 0), 2);
        off += dir_record(s + off, FarImage::DATA, 4096, "FAR.BIN;1", 0);
        // A directory that claims 4 GiB - 1 bytes: its size must neither wrap
        // nor make the lookup read past the image.
        off += dir_record(s + off, FarImage::DATA, 0xFFFFFFFFu, "HUGE", 2);
        // Its 0x10000 bytes are 32 sectors, and from 0xFFFFFFF0 the sector number passes 32 bits
        // after 16 of them. A wrapped number would lead the lookup back to the start of the image.
        dir_record(s + off, 0xFFFFFFF0u, 0x10000, "FARAWAY", 2);
        img.put(FarImage::ROOT, s);
        std::string data = pattern(4096, 3);
        img.put(FarImage::DATA, (const u8*)data.data());
        img.put(FarImage::DATA + 1, (const u8*)data.data() + 2048);
        close(img.fd);

        ASSERT_EQ(cdvd_open(path.c_str()), 0);
        u32 lsn = 0, size = 0;
        ASSERT_EQ(cdvd_find("\\FAR.BIN", &lsn, &size), 1);
        EXPECT_EQ(lsn, FarImage::DATA);
        EXPECT_EQ(read_file_sectors("\\FAR.BIN"), data) << layout;
        // Rounding 0xFFFFFFFF up to whole sectors in 32 bits would wrap to a tiny size. The lookup
        // has to end with "not found" both here and for the folder that lies outside the image.
        EXPECT_EQ(cdvd_find("\\HUGE\\FAR.BIN", &lsn, &size), 0);
        EXPECT_EQ(cdvd_find("\\FARAWAY\\FAR.BIN", &lsn, &size), 0);
        EXPECT_EQ(cdvd_find("\\HUGE", &lsn, &size), 1);  // the record itself is found
        EXPECT_EQ(size, 0xFFFFFFFFu);
        unlink(path.c_str());
    }
}

}  // namespace
