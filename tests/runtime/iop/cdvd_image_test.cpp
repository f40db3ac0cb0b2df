// The disc drive on images made by the test writer of iso_image.h (no
// outside tool): files in the root and in subfolders found by path, the
// volume's size as the drive takes it, the path tables, and the names the
// writer refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

#include "runtime/iop/cdvd.h"
#include "support/tools/iso_image.h"
#include "support/tools/tools.h"

namespace {

std::string pattern(size_t n, unsigned seed) {
    std::string s(n, 0);
    for (size_t i = 0; i < n; i++) s[i] = (char)((i * 7 + i / 2048 * 13 + seed) & 0xFF);
    return s;
}

u32 be32(const u8* p) { return (u32)p[3] | (u32)p[2] << 8 | (u32)p[1] << 16 | (u32)p[0] << 24; }

// Enough files with long names that a folder's records fill more than one
// sector (the drive skips the unused end of each).
constexpr int MANY = 50;
std::string many_name(int i) {
    char name[40];
    std::snprintf(name, sizeof name, "FILE_%03d_OF_A_LONGER_NAME.DAT", i);
    return name;
}

class WrittenImage : public ::testing::Test {
protected:
    void SetUp() override {
        tree = dir / "tree";
        for (const char* d : {"", "/data", "/data/sub", "/many"}) std::filesystem::create_directory(tree + d);
        root_file = pattern(5000, 1);     // two whole sectors and part of a third
        deep_file = pattern(2 * 2048, 2);  // ends on a sector's end
        write_file(tree + "/ROOT.BIN", root_file);
        write_file(tree + "/lower.txt", "lower case on the host\n");
        write_file(tree + "/EMPTY.DAT", "");
        write_file(tree + "/data/sub/DEEP.BIN", deep_file);
        for (int i = 0; i < MANY; i++) write_file(tree + "/many/" + many_name(i), std::to_string(i));
        // A known time for one file: 2001-02-03 04:05:06 UTC.
        struct utimbuf t = {981173106, 981173106};
        utime((tree + "/ROOT.BIN").c_str(), &t);
        iso = dir / "disc.iso";
        std::string log;
        ASSERT_TRUE(write_iso(tree, iso, &log)) << log;
        ASSERT_EQ(cdvd_open(iso.c_str()), 0);
    }

    std::string read_by_path(const std::string& path) {
        u32 lsn = 0, size = 0;
        if (!cdvd_find(path.c_str(), &lsn, &size)) return "<not found>";
        std::vector<u8> buf(((size_t)size + 2047) / 2048 * 2048);
        if (cdvd_read(lsn, (u32)(buf.size() / 2048), buf.data()) != 0) return "<read failed>";
        return std::string((const char*)buf.data(), size);
    }

    TempDir dir;
    std::string tree, iso, root_file, deep_file;
};

TEST_F(WrittenImage, FilesAreFoundByPathWithTheirBytes) {
    EXPECT_EQ(read_by_path("\\ROOT.BIN;1"), root_file);
    EXPECT_EQ(read_by_path("\\DATA\\SUB\\DEEP.BIN;1"), deep_file);
    EXPECT_EQ(read_by_path("/data/sub/deep.bin"), deep_file);
    EXPECT_EQ(read_by_path("\\LOWER.TXT;1"), "lower case on the host\n");
    EXPECT_EQ(read_by_path("\\EMPTY.DAT;1"), "");
    EXPECT_EQ(read_by_path("\\MANY\\" + many_name(MANY - 1) + ";1"), std::to_string(MANY - 1));
    EXPECT_EQ(read_by_path("\\DATA\\DEEP.BIN;1"), "<not found>");

    // Every file starts on its own sector, after the last folder's records.
    u32 root_lsn, root_size, deep_lsn, deep_size, data_lsn, data_size;
    ASSERT_TRUE(cdvd_find("\\ROOT.BIN;1", &root_lsn, &root_size));
    ASSERT_TRUE(cdvd_find("\\DATA\\SUB\\DEEP.BIN;1", &deep_lsn, &deep_size));
    ASSERT_TRUE(cdvd_find("\\DATA", &data_lsn, &data_size));
    EXPECT_EQ(data_size, 2048u);
    EXPECT_GT(root_lsn, data_lsn);
    EXPECT_NE(root_lsn, deep_lsn);

    // The folder of many entries spans two sectors.
    u32 many_lsn, many_size;
    ASSERT_TRUE(cdvd_find("\\MANY", &many_lsn, &many_size));
    EXPECT_EQ(many_size, 2u * 2048);

    // The file's time as its record gives it.
    u32 lsn, size;
    u8 when[7];
    ASSERT_TRUE(iso_find("\\ROOT.BIN;1", &lsn, &size, when));
    const u8 expect[7] = {101, 2, 3, 4, 5, 6, 0};
    EXPECT_EQ(std::vector<u8>(when, when + 7), std::vector<u8>(expect, expect + 7));
}

TEST_F(WrittenImage, TheVolumeSizeIsTheImageAndACutImageIsSeenShort) {
    const u64 bytes = std::filesystem::file_size(iso);
    ASSERT_EQ(bytes % 2048, 0u);
    const u32 sectors = (u32)(bytes / 2048);
    u8 pvd[2048];
    ASSERT_EQ(cdvd_read(16, 1, pvd), 0);
    EXPECT_EQ(rt_le32(pvd + 80), sectors);
    EXPECT_EQ(be32(pvd + 84), sectors);
    EXPECT_EQ(cdvd_image_short(), 0u);
    EXPECT_EQ(cdvd_past_end(sectors - 1, 1), 0);
    EXPECT_EQ(cdvd_past_end(sectors, 1), 1);
    // The last sector is the last file's (DEEP.BIN, the last in folder order).
    u32 lsn, size;
    ASSERT_TRUE(cdvd_find("\\DATA\\SUB\\DEEP.BIN;1", &lsn, &size));
    EXPECT_EQ(lsn + size / 2048, sectors);
    // The terminator follows the volume descriptor.
    u8 term[2048];
    ASSERT_EQ(cdvd_read(17, 1, term), 0);
    EXPECT_EQ(term[0], 255);
    EXPECT_EQ(std::string((const char*)term + 1, 5), "CD001");

    std::filesystem::resize_file(iso, bytes - 2048);
    ASSERT_EQ(cdvd_open(iso.c_str()), 0);
    EXPECT_EQ(cdvd_image_short(), 2048u);
}

// Both path tables list the folders breadth first, each with its extent and
// its parent's number, in their own byte orders.
TEST_F(WrittenImage, PathTablesListTheFolders) {
    u8 pvd[2048];
    ASSERT_EQ(cdvd_read(16, 1, pvd), 0);
    const u32 table_bytes = rt_le32(pvd + 132);
    struct Row { std::string name; u32 lsn; u16 parent; };
    std::vector<Row> want = {{std::string(1, '\0'), rt_le32(pvd + 156 + 2), 1}};
    for (auto [name, parent] : std::vector<std::pair<const char*, u16>>{{"DATA", 1}, {"MANY", 1}, {"SUB", 2}}) {
        std::string path = std::string("\\") + (parent == 2 ? "DATA\\" : "") + name;
        u32 lsn, size;
        ASSERT_TRUE(cdvd_find(path.c_str(), &lsn, &size)) << path;
        want.push_back({name, lsn, parent});
    }
    for (bool big : {false, true}) {
        const u32 at = big ? be32(pvd + 148) : rt_le32(pvd + 140);
        std::vector<u8> t(((table_bytes + 2047) / 2048) * 2048);
        ASSERT_EQ(cdvd_read(at, (u32)(t.size() / 2048), t.data()), 0);
        std::vector<Row> got;
        for (u32 off = 0; off < table_bytes;) {
            const u8* r = &t[off];
            u32 lsn = big ? be32(r + 2) : rt_le32(r + 2);
            u16 parent = big ? (u16)(r[6] << 8 | r[7]) : (u16)(r[7] << 8 | r[6]);
            got.push_back({std::string((const char*)r + 8, r[0]), lsn, parent});
            off += 8 + r[0] + r[0] % 2;
        }
        ASSERT_EQ(got.size(), want.size()) << (big ? "M" : "L");
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(got[i].name, want[i].name) << i;
            EXPECT_EQ(got[i].lsn, want[i].lsn) << want[i].name;
            EXPECT_EQ(got[i].parent, want[i].parent) << want[i].name;
        }
    }
}

TEST(WrittenImageNames, NamesTheDiscCannotHoldFail) {
    for (const char* bad : {"has space.txt", "A_NAME_OF_THIRTY_ONE_CHARS_.BIN", "semi;colon"}) {
        TempDir dir;
        std::string tree = dir / "tree";
        std::filesystem::create_directory(tree);
        write_file(tree + "/" + bad, "x");
        std::string log;
        EXPECT_FALSE(write_iso(tree, dir / "disc.iso", &log)) << bad;
        EXPECT_NE(log.find(bad), std::string::npos) << log;
    }
#ifndef _WIN32
    // Names that differ only in case on the host are one on the disc (a
    // folder's too); Windows folders cannot hold both.
    TempDir dir;
    std::string tree = dir / "tree";
    std::filesystem::create_directories(tree + "/same");
    write_file(tree + "/SAME", "x");
    std::string log;
    EXPECT_FALSE(write_iso(tree, dir / "disc.iso", &log));
    EXPECT_NE(log.find("two names the same"), std::string::npos) << log;
#endif
}

}  // namespace
