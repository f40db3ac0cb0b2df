// The host file calls over a temporary settings folder: which names reach
// hostfs/, links that lead out of it, removal of what is no regular file,
// the read and file limits, files written anew replacing the old one only at
// a complete close, and the calls off without QORVEL_HOSTFS=1, which say so.
#include "support/game/game_fixture.h"
#include "support/tools/tools.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "game/main/lib/sce.h"
#include "runtime/iop/hostfs.h"

namespace {

constexpr u32 NAME = 0x100000, BUF = 0x200000;

TEST(HostfsNames, TheNameTable) {
    struct Case {
        std::string name;
        const char* rel;  // null: refused
    };
    const std::string long_ok(255, 'a'), too_long(256, 'a');
    for (const Case& k : std::vector<Case>{
             {"host:a.lfl", "a.lfl"},
             {"host0:maps\\m722.txt", "maps/m722.txt"},
             {"host12:x/y/z.bin", "x/y/z.bin"},
             {"host:" + long_ok, long_ok.c_str()},
             {"cdrom0:a.txt", nullptr},
             {"hostx:a.txt", nullptr},
             {"host", nullptr},
             {"host:", nullptr},
             {"host:/etc/passwd", nullptr},
             {"host:\\abs", nullptr},
             {"host:c:/x", nullptr},
             {"host:a/../b", nullptr},
             {"host:..", nullptr},
             {"host:./a", nullptr},
             {"host:a//b", nullptr},
             {"host:a/", nullptr},
             {"host:a\x01" "b", nullptr},
             {"host:a\x7f", nullptr},
             {"host:CON", nullptr},
             {"host:nul.txt", nullptr},
             {"host:d/com1", nullptr},
             {"host:lpt9.x", nullptr},
             {"host:a.", nullptr},
             {"host:a ", nullptr},
             {"host:a?b", nullptr},
             {"host:" + too_long, nullptr},
         }) {
        std::string rel;
        bool ok = hostfs_path(k.name.c_str(), &rel);
        EXPECT_EQ(ok, k.rel != nullptr) << k.name;
        if (ok && k.rel) EXPECT_EQ(rel, k.rel) << k.name;
    }
}

class Hostfs : public GameFixture {
protected:
    TempDir dir;
    std::string root = dir / "hostfs";

    void SetUp() override {
        GameFixture::SetUp();
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
        setenv("QORVEL_HOSTFS", "1", 1);
        mkdir(root.c_str(), 0755);
    }
    void TearDown() override {
        hostfs_reset();
        unsetenv("QORVEL_HOSTFS");
        unsetenv("QORVEL_DATA");
        GameFixture::TearDown();
    }
    s32 open(const std::string& name, u32 flags) {
        put_text(NAME, name);
        return call<s32>(c, 0, sceOpen, NAME, flags);
    }
    s32 remove(const std::string& name) {
        put_text(NAME, name);
        return call<s32>(c, 0, sceRemove, NAME);
    }
    s32 write(s32 fd, const std::string& data) {
        for (u32 i = 0; i < data.size(); i++) st<u8>(c, BUF + i, (u8)data[i]);
        return call<s32>(c, 0, sceWrite, fd, BUF, (u32)data.size());
    }
    s32 close(s32 fd) { return call<s32>(c, 0, sceClose, fd); }
    std::string read(s32 fd, u32 n) {
        s32 got = call<s32>(c, 0, sceRead, fd, BUF, n);
        std::string s;
        for (s32 i = 0; i < got; i++) s.push_back((char)ld<u8>(c, BUF + (u32)i));
        return got < 0 ? "<failed>" : s;
    }
    std::vector<std::string> entries() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(root)) out.push_back(e.path().filename().string());
        return out;
    }
    bool exists(const std::string& p) {
        struct stat st;
        return lstat(p.c_str(), &st) == 0;
    }
};

#ifdef __linux__

TEST_F(Hostfs, AFileWrittenAnewReplacesTheOldOneAtItsClose) {
    write_file(root + "/m.lfl", "old");
    s32 fd = open("host0:m.lfl", 0x602);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "new data"), 8);
    EXPECT_EQ(read_file(root + "/m.lfl"), "old");  // not before the close
    EXPECT_EQ(close(fd), 0);
    EXPECT_EQ(read_file(root + "/m.lfl"), "new data");
    struct stat st;
    ASSERT_EQ(stat((root + "/m.lfl").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    fd = open("host:m.lfl", 1);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "x"), -1);  // read only
    EXPECT_EQ(read(fd, 4), "new ");
    EXPECT_EQ(read(fd, 100), "data");
    EXPECT_EQ(read(fd, 100), "");
    EXPECT_EQ(close(fd), 0);
    EXPECT_EQ(close(fd), -1);  // no longer open
    EXPECT_EQ(read(fd, 1), "<failed>");
    // Two writes of one file at once: the one closed last is the file.
    s32 a = open("host:m.lfl", 0x602), b = open("host:m.lfl", 0x602);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    write(a, "first");
    write(b, "second");
    EXPECT_EQ(close(a), 0);
    EXPECT_EQ(close(b), 0);
    EXPECT_EQ(read_file(root + "/m.lfl"), "second");
}

TEST_F(Hostfs, AKilledOrFailedWriteKeepsTheOldFile) {
    write_file(root + "/m.lfl", "old");
    s32 fd = open("host:m.lfl", 0x602);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(write(fd, "half"), 4);
    hostfs_reset();  // the program ends with the file open
    EXPECT_EQ(read_file(root + "/m.lfl"), "old");
    EXPECT_EQ(entries(), (std::vector<std::string>{"m.lfl"}));  // no temporary file left
    // A write past 4 MiB fails, and the close then keeps the old file.
    fd = open("host:m.lfl", 0x602);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 4; i++) ASSERT_EQ(call<s32>(c, 0, sceWrite, fd, BUF, 1u << 20), 1 << 20) << i;
    EXPECT_EQ(call<s32>(c, 0, sceWrite, fd, BUF, 1u), -1);
    EXPECT_EQ(close(fd), -1);
    EXPECT_EQ(read_file(root + "/m.lfl"), "old");
    // So does a write of more than 1 MiB at once, or from outside guest memory.
    fd = open("host:m.lfl", 0x602);
    EXPECT_EQ(call<s32>(c, 0, sceWrite, fd, BUF, (1u << 20) + 1), -1);
    EXPECT_EQ(close(fd), -1);
    fd = open("host:m.lfl", 0x602);
    EXPECT_EQ(call<s32>(c, 0, sceWrite, fd, 0x01FFFFF0u, 0x20u), -1);
    EXPECT_EQ(close(fd), -1);
    EXPECT_EQ(read_file(root + "/m.lfl"), "old");
}

TEST_F(Hostfs, ReadsGiveAtMostOneMebibyteAndALongFileItsFirstPart) {
    write_file(root + "/big", std::string(3u << 20, 'b'));
    s32 fd = open("host:big", 1);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(call<s32>(c, 0, sceRead, fd, BUF, 2u << 20), 1 << 20);
    EXPECT_EQ(call<s32>(c, 0, sceRead, fd, BUF, (u32)-1), -1);  // a negative count
    close(fd);
    // A file longer than any write may make opens all the same: the reader
    // takes its first part. Refused, its reader would have had nothing of it
    // and the next write of the name would have replaced it unread.
    std::string huge = std::string(1u << 20, 'a') + std::string((4u << 20) + 1, 'h');
    write_file(root + "/huge", huge);
    fd = open("host:huge", 1);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(call<s32>(c, 0, sceRead, fd, BUF, 1u << 20), 1 << 20);
    EXPECT_EQ(ld<u8>(c, BUF), 'a');
    EXPECT_EQ(ld<u8>(c, BUF + (1u << 20) - 1), 'a');
    EXPECT_EQ(read(fd, 2), "hh");
    EXPECT_EQ(close(fd), 0);
    EXPECT_TRUE(read_file(root + "/huge") == huge);  // read, not changed
}

TEST_F(Hostfs, LinksOutOfTheFolderAndWhatIsNoRegularFileAreRefused) {
    write_file(dir / "outside.txt", "secret");
    ASSERT_EQ(symlink((dir.path).c_str(), (root + "/out").c_str()), 0);
    ASSERT_EQ(symlink((dir / "outside.txt").c_str(), (root + "/l.txt").c_str()), 0);
    mkdir((root + "/sub").c_str(), 0755);
    ASSERT_EQ(mkfifo((root + "/pipe").c_str(), 0644), 0);
    EXPECT_EQ(open("host:out/outside.txt", 1), -1);
    EXPECT_EQ(open("host:out/new.txt", 0x602), -1);
    EXPECT_EQ(open("host:l.txt", 1), -1);
    EXPECT_EQ(open("host:l.txt", 0x602), -1);
    EXPECT_EQ(open("host:sub", 1), -1);
    EXPECT_EQ(open("host:sub", 0x602), -1);
    EXPECT_EQ(open("host:pipe", 1), -1);  // refused, not waited on
    EXPECT_EQ(open("host:../outside.txt", 1), -1);
    EXPECT_EQ(open("host:a.txt", 0x202), -1);  // flags other than 1 and 0x602
    // Removal takes regular files beneath the folder only.
    EXPECT_EQ(remove("host:l.txt"), -1);
    EXPECT_EQ(remove("host:out/outside.txt"), -1);
    EXPECT_EQ(remove("host:../outside.txt"), -1);
    EXPECT_EQ(remove("host:sub"), -1);
    EXPECT_EQ(remove("host:missing"), -1);
    EXPECT_EQ(read_file(dir / "outside.txt"), "secret");
    EXPECT_TRUE(exists(root + "/l.txt"));
    EXPECT_TRUE(exists(root + "/sub"));
    write_file(root + "/sub/gone.txt", "x");
    EXPECT_EQ(remove("host1:sub\\gone.txt"), 0);
    EXPECT_FALSE(exists(root + "/sub/gone.txt"));
    // A file in a sub-folder is written there.
    s32 fd = open("host:sub/n.txt", 0x602);
    ASSERT_GE(fd, 0);
    write(fd, "n");
    EXPECT_EQ(close(fd), 0);
    EXPECT_EQ(read_file(root + "/sub/n.txt"), "n");
}

#endif

// Off, every call fails; the first one says once that host files are off
// and how to turn them on, and a new run says it again.
TEST_F(Hostfs, OffWithoutTheSetting) {
    write_file(root + "/m.lfl", "old");
    auto told = [](const std::string& log) {
        size_t n = 0;
        for (size_t at = log.find("host files are off"); at != std::string::npos;
             at = log.find("host files are off", at + 1))
            n++;
        return n;
    };
    ::testing::internal::CaptureStderr();
    for (const char* v : {(const char*)nullptr, "0", "yes"}) {
        if (v) setenv("QORVEL_HOSTFS", v, 1);
        else unsetenv("QORVEL_HOSTFS");
        EXPECT_EQ(open("host:m.lfl", 1), -1) << (v ? v : "unset");
        EXPECT_EQ(open("host:m.lfl", 0x602), -1);
        EXPECT_EQ(remove("host:m.lfl"), -1);
    }
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told(log), 1u) << log;
    EXPECT_NE(log.find("QORVEL_HOSTFS=1"), std::string::npos) << log;
    EXPECT_NE(log.find(root), std::string::npos) << log;  // where the files would be
    EXPECT_EQ(read_file(root + "/m.lfl"), "old");
    hostfs_reset();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(remove("host:m.lfl"), -1);
    EXPECT_EQ(told(::testing::internal::GetCapturedStderr()), 1u);
}

}  // namespace
