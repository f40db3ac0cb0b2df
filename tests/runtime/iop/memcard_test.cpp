// Memory card in a host folder: commands, results, listings and the rules
// that keep every guest name inside the card folder.
#include <dirent.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stddef.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "card_fixture.h"

namespace {

struct Done {
    s64 v0;      // the command call's own v0
    s32 sync;    // sceMcSync's v0
    u32 cmd;     // command number it delivered
    s32 result;  // result it delivered
};

constexpr u32 CMD_AT = 0x100, RESULT_AT = 0x104, TABLE_AT = 0x20000;

class McTest : public CardTest {
protected:
    // Calls one replacement with a0.. t1, then sceMcSync.
    Done run(void (*fn)(EeCtx*), std::initializer_list<u64> args) {
        static const int regs[] = {R_A0, R_A1, R_A2, R_A3, R_T0, R_T1};
        int i = 0;
        for (u64 a : args) c->r[regs[i++]].d[0] = a;
        fn(c);
        Done d;
        d.v0 = (s64)c->r[R_V0].d[0];
        wr32(c, CMD_AT, 0xDEAD);
        wr32(c, RESULT_AT, 0xDEAD);
        c->r[R_A0].d[0] = 1;
        c->r[R_A1].d[0] = CMD_AT;
        c->r[R_A2].d[0] = RESULT_AT;
        hle_sceMcSync(c);
        d.sync = (s32)c->r[R_V0].d[0];
        d.cmd = rd32(c, CMD_AT);
        d.result = (s32)rd32(c, RESULT_AT);
        return d;
    }
    s32 open(const std::string& path, u32 mode) { return run(hle_sceMcOpen, {0, 0, str(path), mode}).result; }
    s32 close(s32 fd) { return run(hle_sceMcClose, {(u32)fd}).result; }
    s32 write(s32 fd, const std::string& data) {
        rt_copy_to_guest(0x40000, data.data(), (u32)data.size());
        return run(hle_sceMcWrite, {(u32)fd, 0x40000, data.size()}).result;
    }
    std::string read(s32 fd, u32 size) {
        s32 n = run(hle_sceMcRead, {(u32)fd, 0x40000, size}).result;
        if (n < 0) return "<" + std::to_string(n) + ">";
        std::string s(n, '\0');
        rt_copy_from_guest(s.data(), 0x40000, n);
        return s;
    }
    s32 mkdir_(const std::string& path) { return run(hle_sceMcMkdir, {0, 0, str(path)}).result; }
    // sceMcGetDir; the names of the records written.
    std::vector<std::string> list(const std::string& pattern, int more, int max) {
        Done d = run(hle_sceMcGetDir, {0, 0, str(pattern), (u32)more, (u32)max, TABLE_AT});
        std::vector<std::string> names;
        for (s32 i = 0; i < d.result; i++) names.push_back(entry_name(i));
        return names;
    }
    std::string entry_name(int i) {
        char name[33] = {};
        rt_copy_from_guest(name, TABLE_AT + 64 * i + 32, 32);
        return name;
    }
};

// Makes every later fsync of this process fail with EIO, as it does when the
// host could not write the data back; for a child process only.
bool fail_fsync() {
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fsync, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog prog = {(unsigned short)(sizeof filter / sizeof filter[0]), filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &prog) == 0;
}

bool exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Every entry below `dir` (relative path -> contents, "<dir>" for folders).
void snapshot(const std::string& dir, const std::string& rel, std::map<std::string, std::string>* out) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string full = dir + "/" + n;
        struct stat st;
        lstat(full.c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            (*out)[rel + n] = "<dir>";
            snapshot(full, rel + n + "/", out);
        } else {
            (*out)[rel + n] = read_file(full);
        }
    }
    closedir(d);
}

// The contents of the kept copy of a card file below the kept folder `kept`
// (in whatever folder of the runtime's own it lies: those have names no
// card entry can have), or "<none>".
std::string kept_file(const std::string& kept, const std::string& card_path) {
    std::map<std::string, std::string> all;
    snapshot(kept, "/", &all);
    for (const auto& [rel, data] : all) {
        std::string plain;
        for (size_t i = 1; i <= rel.size();) {
            size_t j = rel.find('/', i);
            if (j == std::string::npos) j = rel.size();
            if (j - i <= 63) plain += "/" + rel.substr(i, j - i);
            i = j + 1;
        }
        if (plain == card_path && data != "<dir>") return data;
    }
    return "<none>";
}

TEST_F(McTest, InitCreatesTheCardFolder) {
    EXPECT_FALSE(exists(card));
    hle_sceMcInit(c);
    EXPECT_EQ(c->r[R_V0].d[0], 0u);
    EXPECT_TRUE(exists(card));
    EXPECT_EQ(std::string(mc_root()), card);
    // Init leaves nothing pending.
    Done d = run(hle_sceMcEnd, {});
    EXPECT_EQ(d.sync, -1);
    EXPECT_EQ(d.cmd, 0xDEADu);
}

TEST_F(McTest, CardFolderDefaultsToTheSettingsFolder) {
    unsetenv("QORVEL_MEMCARD");
    setenv("QORVEL_DATA", tmp.path.c_str(), 1);
    hle_sceMcInit(c);
    unsetenv("QORVEL_DATA");
    EXPECT_EQ(std::string(mc_root()), tmp / "memcard1");
    EXPECT_TRUE(exists(tmp / "memcard1"));
}

TEST_F(McTest, GetInfoFirstQueryIsANewCardAndPortOneHasNone) {
    const u32 T = 0x200, F = 0x204, M = 0x208;
    Done d = run(hle_sceMcGetInfo, {0, 0, T, F, M});
    EXPECT_EQ(d.v0, 0);
    EXPECT_EQ(d.sync, 1);
    EXPECT_EQ(d.cmd, (u32)MC_CMD_GETINFO);
    EXPECT_EQ(d.result, MC_NEW_CARD);
    EXPECT_EQ(rd32(c, T), 2u);
    EXPECT_EQ(rd32(c, F), 8000u);
    EXPECT_EQ(rd32(c, M), 1u);
    EXPECT_EQ(run(hle_sceMcGetInfo, {0, 0, T, F, M}).result, 0);
    EXPECT_EQ(run(hle_sceMcGetInfo, {0, 0, 0, 0, 0}).result, 0);  // addresses of 0 are not written
    wr32(c, T, 7);
    wr32(c, F, 7);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(run(hle_sceMcGetInfo, {1, 0, T, F, M}).result, MC_NO_CARD);
        EXPECT_EQ(rd32(c, T), 0u);
        EXPECT_EQ(rd32(c, F), 7u);
    }
}

TEST_F(McTest, SyncDeliversEachResultOnce) {
    Done d = run(hle_sceMcGetEntSpace, {0, 0, str("/")});
    EXPECT_EQ(d.sync, 1);
    EXPECT_EQ(d.cmd, (u32)MC_CMD_GETENTSPACE);
    EXPECT_EQ(d.result, 32);
    // A second sync: -1, and the addresses keep what they held.
    wr32(c, CMD_AT, 0x1111);
    wr32(c, RESULT_AT, 0x2222);
    c->r[R_A1].d[0] = CMD_AT;
    c->r[R_A2].d[0] = RESULT_AT;
    hle_sceMcSync(c);
    EXPECT_EQ((s64)c->r[R_V0].d[0], -1);
    EXPECT_EQ(rd32(c, CMD_AT), 0x1111u);
    EXPECT_EQ(rd32(c, RESULT_AT), 0x2222u);
    // Sync with zero addresses still takes the result.
    c->r[R_A0].d[0] = 0;
    hle_sceMcFormat(c);
    c->r[R_A1].d[0] = 0;
    c->r[R_A2].d[0] = 0;
    hle_sceMcSync(c);
    EXPECT_EQ((s64)c->r[R_V0].d[0], 1);
    hle_sceMcSync(c);
    EXPECT_EQ((s64)c->r[R_V0].d[0], -1);
}

TEST_F(McTest, EveryPortCommandRefusesPortOne) {
    hle_sceMcInit(c);
    write_file(card + "/SAVE", "x");
    struct Case {
        void (*fn)(EeCtx*);
        int cmd;
    } cases[] = {
        {hle_sceMcOpen, MC_CMD_OPEN},         {hle_sceMcMkdir, MC_CMD_MKDIR},
        {hle_sceMcChdir, MC_CMD_CHDIR},       {hle_sceMcGetDir, MC_CMD_GETDIR},
        {hle_sceMcSetFileInfo, MC_CMD_SETFILEINFO}, {hle_sceMcDelete, MC_CMD_DELETE},
        {hle_sceMcFormat, MC_CMD_FORMAT},     {hle_sceMcUnformat, MC_CMD_UNFORMAT},
        {hle_sceMcGetEntSpace, MC_CMD_GETENTSPACE}, {hle_sceMcRename, MC_CMD_RENAME},
    };
    for (const Case& k : cases) {
        for (u32 port : {1u, 2u, 0xFFFFFFFFu}) {
            Done d = run(k.fn, {port, 0, str("SAVE"), str("NEW"), 10, TABLE_AT});
            EXPECT_EQ(d.v0, 0);
            EXPECT_EQ(d.cmd, (u32)k.cmd);
            EXPECT_EQ(d.result, MC_NO_CARD) << "command " << k.cmd << " port " << port;
        }
    }
    EXPECT_EQ(read_file(card + "/SAVE"), "x");
    EXPECT_FALSE(exists(card + "/NEW"));
}

TEST_F(McTest, OpenModesAndFileRoundTrip) {
    hle_sceMcInit(c);
    // Missing without the create bit: -4 and nothing created.
    EXPECT_EQ(open("/SAVE", MC_RDWR), MC_NO_FILE);
    EXPECT_FALSE(exists(card + "/SAVE"));
    s32 fd = open("/SAVE", MC_CREATE | MC_RDWR);
    ASSERT_EQ(fd, 0);
    EXPECT_EQ(write(fd, "hello world"), 11);
    EXPECT_EQ(run(hle_sceMcSeek, {(u32)fd, 6, 0}).result, 6);
    EXPECT_EQ(read(fd, 100), "world");
    EXPECT_EQ(run(hle_sceMcSeek, {(u32)fd, (u64)(s64)-5, 2}).result, 6);
    EXPECT_EQ(run(hle_sceMcSeek, {(u32)fd, 2, 1}).result, 8);
    EXPECT_EQ(run(hle_sceMcSeek, {(u32)fd, 3, 7}).result, 3);  // any other origin: from the start
    EXPECT_EQ(run(hle_sceMcFlush, {(u32)fd}).result, 0);
    EXPECT_EQ(close(fd), 0);
    // Read-only open: reads work, writes fail.
    fd = open("SAVE", 0);
    ASSERT_EQ(fd, 0);
    EXPECT_EQ(read(fd, 5), "hello");
    EXPECT_EQ(write(fd, "x"), MC_NO_FILE);
    EXPECT_EQ(close(fd), 0);
    // Without truncation the content stays; with it the file empties.
    fd = open("SAVE", MC_RDWR);
    EXPECT_EQ(write(fd, "J"), 1);
    close(fd);
    EXPECT_EQ(read_file(card + "/SAVE"), "Jello world");
    fd = open("SAVE", MC_TRUNC);
    EXPECT_EQ(read(fd, 10), "");
    EXPECT_EQ(write(fd, "new"), 3);
    close(fd);
    EXPECT_EQ(read_file(card + "/SAVE"), "new");
    // Truncate with read-write (and with create, as a save rewrites its
    // file): a shorter rewrite leaves none of the old bytes at the end.
    for (u32 mode : {(u32)(MC_TRUNC | MC_RDWR), (u32)(MC_CREATE | MC_TRUNC | MC_RDWR)}) {
        SCOPED_TRACE(mode);
        write_file(card + "/SAVE", "a much longer old save");
        fd = open("SAVE", mode);
        ASSERT_EQ(fd, 0);
        EXPECT_EQ(write(fd, "short"), 5);
        EXPECT_EQ(run(hle_sceMcSeek, {(u32)fd, 0, 0}).result, 0);
        EXPECT_EQ(read(fd, 100), "short");
        EXPECT_EQ(close(fd), 0);
        EXPECT_EQ(read_file(card + "/SAVE"), "short");
    }
}

TEST_F(McTest, WritesReachTheHostFileBeforeClose) {
    // A fatal stop between write and close must not lose the save.
    hle_sceMcInit(c);
    s32 fd = open("/SAVE", MC_CREATE | MC_RDWR);
    ASSERT_EQ(write(fd, "payload"), 7);
    EXPECT_EQ(read_file(card + "/SAVE"), "payload");
    EXPECT_EXIT(
        {
            write(fd, "+more");
            rt_fatal(nullptr, "stop");
        },
        ::testing::ExitedWithCode(1), "stop");
    EXPECT_EQ(read_file(card + "/SAVE"), "payload+more");
}

TEST_F(McTest, AFailedSyncIsReportedNotTakenForASave) {
    // When the host cannot write a save back, flush and close say so (the
    // slot is freed all the same) instead of reporting a save that is lost.
    pid_t probe = fork();
    ASSERT_GE(probe, 0);
    if (probe == 0) _exit(fail_fsync() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(waitpid(probe, &status, 0), probe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) GTEST_SKIP() << "no system-call filter here";
    hle_sceMcInit(c);
    s32 fd = open("/SAVE", MC_CREATE | MC_RDWR);
    ASSERT_EQ(fd, 0);
    ASSERT_EQ(write(fd, "payload"), 7);
    EXPECT_EXIT(
        {
            if (!fail_fsync()) _exit(3);
            if (run(hle_sceMcFlush, {(u32)fd}).result != MC_NO_FILE) _exit(4);
            if (close(fd) != MC_NO_FILE) _exit(5);
            if (close(fd) != MC_NO_FILE) _exit(6);  // already closed
            if (open("/SAVE", 0) != 0) _exit(7);     // the slot is free again
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // With the sync working both report success.
    EXPECT_EQ(run(hle_sceMcFlush, {(u32)fd}).result, 0);
    EXPECT_EQ(close(fd), 0);
}

TEST_F(McTest, OpenFolderSlotsAndBadDescriptors) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("DIR"), 0);
    EXPECT_EQ(open("DIR", MC_RDWR), MC_IS_FOLDER);
    write_file(card + "/F", "f");
    for (int i = 0; i < 8; i++) EXPECT_EQ(open("F", 0), i);
    // The ninth open fails for want of a slot even for a missing file.
    EXPECT_EQ(open("MISSING", 0), MC_NO_SLOT);
    EXPECT_EQ(open("MISSING", MC_CREATE), MC_NO_SLOT);
    EXPECT_FALSE(exists(card + "/MISSING"));
    EXPECT_EQ(close(3), 0);
    EXPECT_EQ(open("F", 0), 3);  // the lowest empty slot
    close(5);
    struct Case {
        void (*fn)(EeCtx*);
        int cmd;
    } cases[] = {{hle_sceMcClose, MC_CMD_CLOSE}, {hle_sceMcSeek, MC_CMD_SEEK},
                 {hle_sceMcRead, MC_CMD_READ},   {hle_sceMcWrite, MC_CMD_WRITE},
                 {hle_sceMcFlush, MC_CMD_FLUSH}};
    for (const Case& k : cases) {
        for (u32 fd : {5u, 8u, 0xFFFFFFFFu, 0x80000000u}) {
            Done d = run(k.fn, {fd, 0x40000, 4});
            EXPECT_EQ(d.cmd, (u32)k.cmd);
            EXPECT_EQ(d.result, MC_NO_FILE) << "command " << k.cmd << " fd " << fd;
        }
    }
}

TEST_F(McTest, GuestBuffersOutsideMemoryAreRefused) {
    hle_sceMcInit(c);
    s32 fd = open("SAVE", MC_CREATE | MC_RDWR);
    ASSERT_EQ(write(fd, "abc"), 3);
    run(hle_sceMcSeek, {(u32)fd, 0, 0});
    struct Case {
        u32 buf, size;
    } cases[] = {
        {0x01FFFFFE, 4},            // runs off the end of RAM
        {0x10000000, 3},            // a hardware-register address
        {0x40000, 0xFFFFFFFF},      // a size as large as guest memory
        {0x70003FFF, 2},            // off the end of the scratchpad
    };
    for (const Case& k : cases) {
        EXPECT_EQ(run(hle_sceMcRead, {(u32)fd, k.buf, k.size}).result, MC_NO_FILE) << std::hex << k.buf;
        EXPECT_EQ(run(hle_sceMcWrite, {(u32)fd, k.buf, k.size}).result, MC_NO_FILE) << std::hex << k.buf;
    }
    EXPECT_EQ(run(hle_sceMcSeek, {(u32)fd, 0, 1}).result, 0);  // nothing moved
    close(fd);
    EXPECT_EQ(read_file(card + "/SAVE"), "abc");
    // A path string outside guest memory names nothing.
    EXPECT_EQ(run(hle_sceMcOpen, {0, 0, 0x10000000, MC_CREATE}).result, MC_NO_FILE);
    // Reads into the scratchpad work.
    fd = open("SAVE", 0);
    EXPECT_EQ(run(hle_sceMcRead, {(u32)fd, 0x70000010, 3}).result, 3);
    EXPECT_EQ(rd8(c, 0x70000012), (u32)'c');
}

TEST_F(McTest, ChdirNormalisesAndKeepsTheOldDirectoryOnFailure) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/A"), 0);
    ASSERT_EQ(mkdir_("/A/B"), 0);
    const u32 PREV = 0x300;
    struct Case {
        const char* path;
        s32 result;
        const char* cwd;
    } cases[] = {
        {"A", 0, "/A"},
        {"B", 0, "/A/B"},
        {"..", 0, "/A"},
        {"./B/.", 0, "/A/B"},
        {"/A//B/../../..", 0, "/"},
        {"..", 0, "/"},
        {"/../../..", 0, "/"},
        {"/A/MISSING", MC_NO_FILE, "/"},
        {"A/B", 0, "/A/B"},
        {"/NOPE", MC_NO_FILE, "/A/B"},
        {"A\\B", MC_NO_FILE, "/A/B"},
    };
    std::string before = "/";
    for (const Case& k : cases) {
        rt_fill_guest(PREV, 0x55, 64);
        Done d = run(hle_sceMcChdir, {0, 0, str(k.path), PREV});
        EXPECT_EQ(d.cmd, (u32)MC_CMD_CHDIR);
        EXPECT_EQ(d.result, k.result) << k.path;
        char prev[64];
        rt_copy_from_guest(prev, PREV, 64);
        EXPECT_EQ(std::string(prev), before) << k.path;  // copied before any change
        run(hle_sceMcChdir, {0, 0, str("."), PREV});
        rt_copy_from_guest(prev, PREV, 64);
        EXPECT_EQ(std::string(prev), k.cwd) << k.path;
        before = k.cwd;
    }
    // Relative names resolve in the current directory.
    run(hle_sceMcChdir, {0, 0, str("/A"), 0});
    ASSERT_GE(open("FILE", MC_CREATE), 0);
    EXPECT_TRUE(exists(card + "/A/FILE"));
}

TEST_F(McTest, PathsThatDoNotFitAreRefusedNotCut) {
    // Cutting a name or dropping components would make two guest names one
    // host file, so such paths are refused instead.
    hle_sceMcInit(c);
    std::string path;
    for (int i = 0; i < 64; i++) {
        path += "/d";
        ASSERT_EQ(mkdir_(path), 0) << i;
    }
    EXPECT_EQ(run(hle_sceMcChdir, {0, 0, str(path + "/../d"), 0}).result, 0);
    EXPECT_EQ(run(hle_sceMcChdir, {0, 0, str(path + "/d/.."), 0}).result, MC_NO_FILE);
    EXPECT_EQ(mkdir_(path + "/d"), MC_NO_FILE);
    const u32 PREV = 0x300;
    run(hle_sceMcChdir, {0, 0, str("."), PREV});
    char prev[256] = {};
    rt_copy_from_guest(prev, PREV, 200);
    EXPECT_EQ(std::string(prev), path);
    run(hle_sceMcChdir, {0, 0, str("/"), 0});
    EXPECT_EQ(open(std::string(63, 'n'), MC_CREATE), 0);
    EXPECT_EQ(open(std::string(64, 'n'), MC_CREATE), MC_NO_FILE);
    EXPECT_EQ(open(std::string(63, 'n') + "x", 0), MC_NO_FILE);
    EXPECT_TRUE(exists(card + "/" + std::string(63, 'n')));
    EXPECT_FALSE(exists(card + "/" + std::string(64, 'n')));
}

TEST_F(McTest, GuestStringsLongerThanTheLimitAreRefusedNotCut) {
    // Cut at its 255th character, this path would name /SAVE/DATA instead
    // of /SAVE/KEEP: another save emptied or deleted.
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/SAVE"), 0);
    write_file(card + "/SAVE/DATA", "save");
    std::string fits = "/SAVE/DATA" + std::string(245, '/');
    ASSERT_EQ(fits.size(), 255u);
    std::string longer = fits + "/../KEEP";
    EXPECT_EQ(open(longer, MC_TRUNC | MC_RDWR), MC_NO_FILE);
    EXPECT_EQ(open(longer, MC_CREATE | MC_RDWR), MC_NO_FILE);
    EXPECT_EQ(run(hle_sceMcDelete, {0, 0, str(longer)}).result, MC_NO_FILE);
    EXPECT_EQ(run(hle_sceMcRename, {0, 0, str(longer), str("X")}).result, MC_NO_FILE);
    EXPECT_EQ(mkdir_(longer), MC_NO_FILE);
    EXPECT_EQ(run(hle_sceMcChdir, {0, 0, str(longer), 0}).result, MC_NO_FILE);
    EXPECT_EQ(read_file(card + "/SAVE/DATA"), "save");
    EXPECT_FALSE(exists(card + "/SAVE/KEEP"));
    EXPECT_FALSE(exists(card + "/SAVE/X"));
    // 255 characters are still read whole.
    s32 fd = open(fits, 0);
    EXPECT_EQ(fd, 0);
    EXPECT_EQ(read(fd, 10), "save");
}

TEST_F(McTest, ListingContinuesAndRestarts) {
    hle_sceMcInit(c);
    for (const char* n : {"S1", "S2", "S3", "S4", "S5", "OTHER"}) write_file(card + "/" + n, n);
    std::set<std::string> got;
    for (const std::string& n : list("/S*", 0, 2)) got.insert(n);
    EXPECT_EQ(got.size(), 2u);
    auto next = list("/S*", 1, 2);
    EXPECT_EQ(next.size(), 2u);
    got.insert(next.begin(), next.end());
    next = list("/S*", 1, 2);
    EXPECT_EQ(next.size(), 1u);
    got.insert(next.begin(), next.end());
    EXPECT_EQ(got, (std::set<std::string>{"S1", "S2", "S3", "S4", "S5"}));
    EXPECT_EQ(list("/S*", 1, 2).size(), 0u);
    // The flag clear starts again from the first.
    EXPECT_EQ(list("/S*", 0, 10).size(), 5u);
    EXPECT_EQ(list("/S*", 0, 0).size(), 0u);
    EXPECT_EQ(list("/S*", 0, -3).size(), 0u);
}

TEST_F(McTest, ListingWildcardsAsSets) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/BISLPS"), 0);
    for (const char* n : {"BISLPS/icon.sys", "BISLPS/DATA0", "BISLPS/DATA1", "BISLPS/DATA10", "BISLPS/data2"})
        write_file(card + "/" + n, "x");
    auto as_set = [](const std::vector<std::string>& v) { return std::set<std::string>(v.begin(), v.end()); };
    using S = std::set<std::string>;
    struct Case {
        const char* pattern;
        S names;
    } cases[] = {
        {"/BISLPS/*", {".", "..", "icon.sys", "DATA0", "DATA1", "DATA10", "data2"}},
        {"/BISLPS/DATA?", {"DATA0", "DATA1"}},
        {"/BISLPS/DATA*", {"DATA0", "DATA1", "DATA10"}},
        {"/BISLPS/*.sys", {"icon.sys"}},
        {"/BISLPS/NONE*", {}},
        {"/*", {".", "..", "BISLPS"}},
        {"/MISSING/*", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(as_set(list(k.pattern, 0, 64)), k.names) << k.pattern;
    // A pattern without "/" lists the current directory.
    run(hle_sceMcChdir, {0, 0, str("BISLPS"), 0});
    EXPECT_EQ(as_set(list("DATA1*", 0, 64)), (S{"DATA1", "DATA10"}));
}

TEST_F(McTest, ListingRecords) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/FOLDER"), 0);
    std::string longname(40, 'L');
    write_file(card + "/" + longname, std::string(1234, 'z'));
    // A known modification time, in local time.
    struct tm tm = {};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 6;
    tm.tm_min = 7;
    tm.tm_sec = 8;
    tm.tm_isdst = -1;
    time_t t = mktime(&tm);
    struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (card + "/" + longname).c_str(), times, 0), 0);
    rt_fill_guest(TABLE_AT, 0xAA, 64 * 4);
    Done d = run(hle_sceMcGetDir, {0, 0, str("/L*"), 0, 4, TABLE_AT});
    ASSERT_EQ(d.cmd, (u32)MC_CMD_GETDIR);
    ASSERT_EQ(d.result, 1);
    u8 rec[64];
    rt_copy_from_guest(rec, TABLE_AT, 64);
    const u8 mtime[8] = {0, 8, 7, 6, 5, 3, 2024 & 0xFF, 2024 >> 8};
    EXPECT_EQ(0, std::memcmp(rec + 8, mtime, 8));
    EXPECT_EQ(rec[0], 0);
    EXPECT_GE(rec[6] | rec[7] << 8, 2024);  // created now (or at the last status change)
    EXPECT_EQ(rt_load_<u32>(rec + 16), 1234u);
    EXPECT_EQ(rt_load_<u16>(rec + 20), 0x8497u);
    for (int i = 22; i < 32; i++) EXPECT_EQ(rec[i], 0) << i;
    EXPECT_EQ(std::string((char*)rec + 32), std::string(31, 'L'));
    EXPECT_EQ(rd8(c, TABLE_AT + 64), 0xAAu);  // nothing past the record
    d = run(hle_sceMcGetDir, {0, 0, str("/FOLDER"), 0, 4, TABLE_AT});
    ASSERT_EQ(d.result, 1);
    rt_copy_from_guest(rec, TABLE_AT, 64);
    EXPECT_EQ(rt_load_<u32>(rec + 16), 0u);
    EXPECT_EQ(rt_load_<u16>(rec + 20), 0x8427u);
    EXPECT_EQ(std::string((char*)rec + 32), "FOLDER");
    // A table that leaves guest memory ends the listing at its edge.
    write_file(card + "/L2", "x");
    d = run(hle_sceMcGetDir, {0, 0, str("/L*"), 0, 4, 0x01FFFFC0});
    EXPECT_EQ(d.result, 1);
}

TEST_F(McTest, MkdirDeleteFormat) {
    hle_sceMcInit(c);
    EXPECT_EQ(mkdir_("/SAVE"), 0);
    EXPECT_EQ(mkdir_("/SAVE"), MC_NO_FILE);
    EXPECT_EQ(mkdir_("/MISSING/SUB"), MC_NO_FILE);
    write_file(card + "/SAVE/DATA", "d");
    std::map<std::string, std::string> before, after;
    snapshot(card, "", &before);
    for (auto fn : {hle_sceMcFormat, hle_sceMcUnformat, hle_sceMcSetFileInfo}) {
        Done d = run(fn, {0});
        EXPECT_EQ(d.result, 0);
    }
    snapshot(card, "", &after);
    EXPECT_EQ(before, after);
    EXPECT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE")}).result, MC_NO_FILE);  // not empty
    EXPECT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE/DATA")}).result, 0);
    EXPECT_FALSE(exists(card + "/SAVE/DATA"));
    EXPECT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE/DATA")}).result, MC_NO_FILE);
    Done d = run(hle_sceMcDelete, {0, 0, str("/SAVE")});
    EXPECT_EQ(d.cmd, (u32)MC_CMD_DELETE);
    EXPECT_EQ(d.result, 0);
    EXPECT_FALSE(exists(card + "/SAVE"));
    EXPECT_EQ(run(hle_sceMcGetSlotMax, {0}).v0, 1);
}

// A deleted file waits beside the card folder with the rest of its
// folder's files, until every one of them has been written again and
// closed; a failed or unfinished write gets the whole old set back.
TEST_F(McTest, ADeletedFileKeepsItsFoldersSetUntilAllOfItIsWrittenAgain) {
    hle_sceMcInit(c);
    const std::string kept = card + ".kept";
    ASSERT_EQ(mkdir_("/SAVE"), 0);
    write_file(card + "/SAVE/DATA", "old data");
    write_file(card + "/SAVE/HEAD", "old head");
    auto del = [&](const char* p) { return run(hle_sceMcDelete, {0, 0, str(p)}).result; };
    auto rewrite = [&](const char* p, const std::string& data) {
        s32 fd = open(p, MC_CREATE | MC_RDWR);
        EXPECT_EQ(write(fd, data), (s32)data.size());
        return close(fd);
    };

    // Written complete, file by file: the set stays until both are.
    ASSERT_EQ(del("/SAVE/DATA"), 0);
    EXPECT_FALSE(exists(card + "/SAVE/DATA"));
    EXPECT_EQ(kept_file(kept, "/SAVE/DATA"), "old data");
    EXPECT_EQ(kept_file(kept, "/SAVE/HEAD"), "old head");
    EXPECT_EQ(list("/SAVE/*", 0, 8).size(), 3u);  // ".", "..", HEAD
    EXPECT_EQ(rewrite("/SAVE/DATA", "new data"), 0);
    EXPECT_EQ(read_file(card + "/SAVE/DATA"), "new data");
    EXPECT_EQ(kept_file(kept, "/SAVE/DATA"), "old data");
    ASSERT_EQ(del("/SAVE/HEAD"), 0);
    EXPECT_EQ(rewrite("/SAVE/HEAD", "new head"), 0);
    EXPECT_FALSE(exists(kept));

    // A write that fails puts the whole set back at its close, the file
    // written complete before it too.
    ASSERT_EQ(del("/SAVE/HEAD"), 0);
    EXPECT_EQ(rewrite("/SAVE/HEAD", "head 3"), 0);
    ASSERT_EQ(del("/SAVE/DATA"), 0);
    s32 fd = open("/SAVE/DATA", MC_CREATE | MC_RDWR);
    ASSERT_EQ(write(fd, "par"), 3);
    EXPECT_EQ(run(hle_sceMcWrite, {(u32)fd, 0x01FFFFF0, 64}).result, MC_NO_FILE);
    close(fd);
    EXPECT_EQ(read_file(card + "/SAVE/DATA"), "new data");
    EXPECT_EQ(read_file(card + "/SAVE/HEAD"), "new head");
    EXPECT_FALSE(exists(kept));

    // A write cut short by a stop, its folder deleted and made again: the
    // next set-up puts back the whole set, folders and all, and removes a
    // file the rewrite made that the set did not have. A second delete of a
    // path keeps the first, complete file.
    ASSERT_EQ(del("/SAVE/DATA"), 0);
    ASSERT_EQ(del("/SAVE/HEAD"), 0);
    ASSERT_EQ(del("/SAVE"), 0);
    ASSERT_EQ(mkdir_("/SAVE"), 0);
    EXPECT_EQ(rewrite("/SAVE/EXTRA", "extra"), 0);
    fd = open("/SAVE/DATA", MC_CREATE | MC_RDWR);
    ASSERT_EQ(write(fd, "partial"), 7);
    ASSERT_EQ(del("/SAVE/DATA"), 0);
    EXPECT_EQ(kept_file(kept, "/SAVE/DATA"), "new data");
    fd = open("/SAVE/DATA", MC_CREATE | MC_RDWR);
    ASSERT_EQ(write(fd, "partial"), 7);
    mc_reset();
    hle_sceMcInit(c);
    std::map<std::string, std::string> folder;
    snapshot(card, "", &folder);
    EXPECT_EQ(folder, (std::map<std::string, std::string>{
                          {"SAVE", "<dir>"}, {"SAVE/DATA", "new data"}, {"SAVE/HEAD", "new head"}}));
    EXPECT_FALSE(exists(kept));
    ASSERT_EQ(del("/SAVE/DATA"), 0);
    ASSERT_EQ(del("/SAVE/HEAD"), 0);
    ASSERT_EQ(del("/SAVE"), 0);
    mc_reset();
    hle_sceMcInit(c);
    EXPECT_EQ(read_file(card + "/SAVE/DATA"), "new data");
    EXPECT_EQ(read_file(card + "/SAVE/HEAD"), "new head");
    // Folders are deleted as before.
    ASSERT_EQ(mkdir_("/EMPTY"), 0);
    EXPECT_EQ(del("/EMPTY"), 0);
    EXPECT_FALSE(exists(card + "/EMPTY"));
    EXPECT_FALSE(exists(kept));
}

// The kept files lie beside the card folder however its path is written,
// never inside it, where the card would list them.
TEST_F(McTest, TheKeptFolderLiesBesideTheCardFolderForAnyWayOfNamingIt) {
    ASSERT_EQ(::mkdir(card.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((card + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(card.c_str(), (tmp / "link").c_str()), 0);
    for (const std::string& root : {card + "/", card + "/.", card + "/sub/..", tmp / "link"}) {
        SCOPED_TRACE(root);
        setenv("QORVEL_MEMCARD", root.c_str(), 1);
        mc_reset();
        hle_sceMcInit(c);
        ASSERT_EQ(mkdir_("/SAVE"), 0);
        write_file(card + "/SAVE/DATA", "old data");
        ASSERT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE/DATA")}).result, 0);
        EXPECT_EQ(kept_file(card + ".kept", "/SAVE/DATA"), "old data");
        std::map<std::string, std::string> inside;
        snapshot(card, "", &inside);
        EXPECT_EQ(inside, (std::map<std::string, std::string>{{"SAVE", "<dir>"}, {"sub", "<dir>"}}));
        // An unfinished rewrite: the next set-up puts the file back.
        mc_reset();
        hle_sceMcInit(c);
        EXPECT_EQ(read_file(card + "/SAVE/DATA"), "old data");
        EXPECT_FALSE(exists(card + ".kept"));
        ASSERT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE/DATA")}).result, 0);
        ASSERT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE")}).result, 0);
        mc_reset();
        hle_sceMcInit(c);
        EXPECT_EQ(read_file(card + "/SAVE/DATA"), "old data");
        ::unlink((card + "/SAVE/DATA").c_str());
        ::rmdir((card + "/SAVE").c_str());
    }
}

// A write the host cut short (here by a file size limit, on a full disk
// alike) in the last part of a file is not closed as a whole file: the close
// fails and the file it replaced is back.
TEST_F(McTest, AShortWriteFailsItsCloseAndBringsBackTheKeptFile) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/SAVE"), 0);
    write_file(card + "/SAVE/DATA", "old data");
    ASSERT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE/DATA")}).result, 0);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = 4;
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            s32 fd = open("/SAVE/DATA", MC_CREATE | MC_RDWR);
            if (fd != 0) _exit(4);
            if (write(fd, "new data") != 4) _exit(5);
            if (close(fd) != MC_NO_FILE) _exit(6);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(card + "/SAVE/DATA"), "old data");
    EXPECT_FALSE(exists(card + ".kept"));
}

// A rewrite that cannot even open its file (here no descriptor is left)
// fails like one whose write fails: the kept file is back at once.
TEST_F(McTest, ARewriteThatCannotOpenBringsBackTheKeptFile) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/SAVE"), 0);
    write_file(card + "/SAVE/DATA", "old data");
    ASSERT_EQ(run(hle_sceMcDelete, {0, 0, str("/SAVE/DATA")}).result, 0);
    // The lowest free descriptor becomes the limit: no open can succeed.
    int lowest = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)lowest;
    EXPECT_EXIT(
        {
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(3);
            if (open("/SAVE/DATA", MC_CREATE | MC_RDWR) != MC_NO_FILE) _exit(4);
            struct stat st;
            if (::stat((card + "/SAVE/DATA").c_str(), &st) != 0 || st.st_size != 8) _exit(5);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(card + "/SAVE/DATA"), "old data");
    EXPECT_FALSE(exists(card + ".kept"));
}

// A save as the game writes it over an old one: one folder of four files
// rewritten one after the other, each deleted and written again in parts
// (or, where the folder does not list, all four and the folder deleted and
// the folder made again first), and then the save writer's word that the
// save is whole. A child process is killed after every step; at the next
// set-up the folder holds the whole old set or the whole new one, byte for
// byte, and nothing else is left kept.
class McSaveTest : public McTest {
protected:
    static constexpr const char* DIR = "/BSAVE07";
    const std::vector<std::string> names = {"icon.sys", "list.ico", "BSAVE07", "head.bin"};
    using Files = std::map<std::string, std::string>;

    Files files(char fill, size_t grow) {
        Files f;
        for (size_t i = 0; i < names.size(); i++) f[names[i]] = std::string(20 * (i + 1) + grow, (char)(fill + i));
        return f;
    }
    std::string path(const std::string& name) { return std::string(DIR) + "/" + name; }
    // The folder's files (a folder inside it shows as "<dir>").
    Files folder() {
        Files f;
        snapshot(card + DIR, "", &f);
        return f;
    }
    void put(const Files& f) {
        ::mkdir(card.c_str(), 0755);
        ::mkdir((card + DIR).c_str(), 0755);
        for (const auto& [n, data] : f) write_file(card + DIR + "/" + n, data);
    }

    // The save's card steps in order; `stop` is called after each and ends
    // the child when it says so. `whole` ends it with the writer's word.
    template <class Stop>
    void save(const Files& next, bool remade, bool fresh, Stop stop, bool whole = true) {
        auto del = [&](const std::string& p) { return run(hle_sceMcDelete, {0, 0, str(p)}).result; };
        if (remade) {
            for (const std::string& n : names) {
                del(path(n));
                stop();
            }
            if (del(DIR) != 0) _exit(10);
            stop();
        }
        if (remade || fresh) {
            if (mkdir_(DIR) != 0) _exit(11);
            stop();
        }
        for (const auto& n : names) {
            if (!remade && !fresh && exists(card + DIR + "/" + n)) {
                if (del(path(n)) != 0) _exit(12);
                stop();
            }
            s32 fd = open(path(n), 0x203);
            if (fd < 0) _exit(13);
            stop();
            const std::string& data = next.at(n);
            size_t half = data.size() / 2;
            if (write(fd, data.substr(0, half)) != (s32)half) _exit(14);
            stop();
            if (write(fd, data.substr(half)) != (s32)(data.size() - half)) _exit(15);
            stop();
            if (close(fd) != 0) _exit(16);
            stop();
        }
        if (whole) mc_save_written(str(DIR));
    }
    // Runs the save in a child killed after step `kill` (counting from 1);
    // false when the save has fewer steps.
    bool killed_at(const Files& next, bool remade, bool fresh, int kill) {
        pid_t child = fork();
        if (child == 0) {
            int steps = 0;
            save(next, remade, fresh, [&] {
                if (++steps == kill) ::kill(getpid(), SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        mc_reset();
        hle_sceMcInit(c);
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            return false;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return true;
    }
};

TEST_F(McSaveTest, AKillAtAnyStepOfAnOverwriteLeavesTheOldSetOrTheNewOne) {
    const Files old_set = files('a', 0), new_set = files('n', 7);
    // An old save that lacks its icon file: the new one made in its place
    // goes again when the old set comes back.
    Files lacking = old_set;
    lacking.erase("list.ico");
    struct Case {
        const char* what;
        const Files* old;
        bool remade;
    } cases[] = {{"listed files", &old_set, false},
                 {"a remade folder", &old_set, true},
                 {"an old save without its icon file", &lacking, false}};
    for (const Case& k : cases) {
        bool saw_old = false, saw_new = false;
        int kill = 1;
        for (;; kill++) {
            SCOPED_TRACE(std::string(k.what) + ", killed after step " + std::to_string(kill));
            std::filesystem::remove_all(card);
            std::filesystem::remove_all(card + ".kept");
            mc_reset();
            put(*k.old);
            if (!killed_at(new_set, k.remade, false, kill)) break;
            Files now = folder();
            EXPECT_TRUE(now == *k.old || now == new_set);
            saw_old = saw_old || now == *k.old;
            saw_new = saw_new || now == new_set;
            EXPECT_FALSE(exists(card + ".kept"));
        }
        SCOPED_TRACE(k.what);
        EXPECT_GE(kill, 20);
        EXPECT_TRUE(saw_old);
        EXPECT_TRUE(saw_new);  // killed after the last close
        EXPECT_EQ(folder(), new_set);  // and run to its end
    }
}

// A first save into an empty slot has no old set: a kill leaves the new
// save whole, or no save at all (not even its folder); nothing is left
// kept. Killed after its last close, before the writer's word, it is no
// save yet.
TEST_F(McSaveTest, AKillAtAnyStepOfAFirstSaveLeavesTheNewSaveOrNone) {
    const Files new_set = files('n', 7);
    bool saw_none = false;
    int kill = 1;
    for (;; kill++) {
        SCOPED_TRACE("killed after step " + std::to_string(kill));
        std::filesystem::remove_all(card);
        mc_reset();
        hle_sceMcInit(c);
        mc_reset();
        if (!killed_at(new_set, false, true, kill)) break;
        if (exists(card + DIR)) EXPECT_EQ(folder(), new_set);
        saw_none = saw_none || !exists(card + DIR);
        EXPECT_FALSE(exists(card + ".kept"));
    }
    EXPECT_EQ(kill, 18);  // the folder made, then four steps for each file
    EXPECT_TRUE(saw_none);
    EXPECT_EQ(folder(), new_set);
    EXPECT_FALSE(exists(card + ".kept"));
}

// A set is never put back over a complete new save, and nothing of the
// user's goes: a file of the folder the new save does not write stays,
// its old set comes back at a set-up after the kill as long as nothing
// told it apart from a rewrite cut short, and goes for good once the save
// writer says the save is whole or the game keeps a set in another folder.
TEST_F(McSaveTest, ASaveThatLeavesAnOldFileAloneIsCompleteOnceTheGameMovesOn) {
    const Files new_set = files('n', 7);
    Files old_set = files('a', 0), with_other = new_set;
    old_set["notes.txt"] = "the user's own";
    with_other["notes.txt"] = "the user's own";
    enum { AT_ONCE, MOVED_ON, WHOLE };
    for (int how : {AT_ONCE, MOVED_ON, WHOLE}) {
        const bool moved_on = how == MOVED_ON;
        SCOPED_TRACE(how == AT_ONCE ? "killed at once" : moved_on ? "moved on" : "said whole");
        std::filesystem::remove_all(card);
        std::filesystem::remove_all(card + ".kept");
        mc_reset();
        put(old_set);
        ::mkdir((card + "/OTHER").c_str(), 0755);
        write_file(card + "/OTHER/FILE", "other");
        pid_t child = fork();
        if (child == 0) {
            save(new_set, false, false, [] {}, how == WHOLE);
            if (moved_on && run(hle_sceMcDelete, {0, 0, str("/OTHER/FILE")}).result != 0) _exit(3);
            ::kill(getpid(), SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        mc_reset();
        hle_sceMcInit(c);
        EXPECT_EQ(folder(), how == AT_ONCE ? old_set : with_other);
        EXPECT_EQ(read_file(card + "/OTHER/FILE"), "other");
        EXPECT_FALSE(exists(card + ".kept"));
    }
}

TEST_F(McTest, RenameMovesWithinItsFolderAndNeverReplaces) {
    hle_sceMcInit(c);
    ASSERT_EQ(mkdir_("/DIR"), 0);
    write_file(card + "/DIR/OLD", "old save");
    write_file(card + "/DIR/KEEP", "other save");
    Done d = run(hle_sceMcRename, {0, 0, str("/DIR/OLD"), str("KEEP")});
    EXPECT_EQ(d.cmd, (u32)MC_CMD_RENAME);
    EXPECT_EQ(d.result, MC_NO_FILE);
    EXPECT_EQ(read_file(card + "/DIR/OLD"), "old save");
    EXPECT_EQ(read_file(card + "/DIR/KEEP"), "other save");
    EXPECT_EQ(run(hle_sceMcRename, {0, 0, str("/DIR/OLD"), str("OLD")}).result, MC_NO_FILE);
    EXPECT_EQ(run(hle_sceMcRename, {0, 0, str("/DIR/OLD"), str("NEW")}).result, 0);
    EXPECT_FALSE(exists(card + "/DIR/OLD"));
    EXPECT_EQ(read_file(card + "/DIR/NEW"), "old save");
    EXPECT_EQ(run(hle_sceMcRename, {0, 0, str("/DIR"), str("DIR2")}).result, 0);  // folders too
    EXPECT_EQ(read_file(card + "/DIR2/NEW"), "old save");
    EXPECT_EQ(run(hle_sceMcRename, {0, 0, str("/MISSING"), str("X")}).result, MC_NO_FILE);
}

TEST_F(McTest, RenameFallbackWithoutExclusiveRenameNeverReplaces) {
    write_file(tmp / "a", "save a");
    write_file(tmp / "b", "save b");
    ASSERT_EQ(::mkdir((tmp / "d").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((tmp / "e").c_str(), 0755), 0);
    EXPECT_EQ(mc_rename_by_link((tmp / "a").c_str(), (tmp / "b").c_str()), -1);
    EXPECT_EQ(read_file(tmp / "a"), "save a");
    EXPECT_EQ(read_file(tmp / "b"), "save b");
    EXPECT_EQ(mc_rename_by_link((tmp / "d").c_str(), (tmp / "e").c_str()), -1);  // empty folder kept too
    EXPECT_EQ(mc_rename_by_link((tmp / "a").c_str(), (tmp / "d").c_str()), -1);
    EXPECT_EQ(mc_rename_by_link((tmp / "a").c_str(), (tmp / "c").c_str()), 0);
    EXPECT_FALSE(exists(tmp / "a"));
    EXPECT_EQ(read_file(tmp / "c"), "save a");
    EXPECT_EQ(mc_rename_by_link((tmp / "d").c_str(), (tmp / "f").c_str()), 0);
    EXPECT_TRUE(exists(tmp / "f"));
    EXPECT_EQ(mc_rename_by_link((tmp / "missing").c_str(), (tmp / "g").c_str()), -1);
}

TEST_F(McTest, NoGuestNameReachesOutsideTheCard) {
    hle_sceMcInit(c);
    write_file(tmp / "outside", "host file");
    ASSERT_EQ(mkdir_("/SAVE"), 0);
    write_file(card + "/SAVE/DATA", "save");
    std::map<std::string, std::string> before;
    snapshot(tmp.path, "", &before);
    std::string p300(300, 'p');
    struct Rename {
        const char* from;
        std::string to;
    } renames[] = {
        {"/SAVE/DATA", "../x"}, {"/SAVE/DATA", "a/b"}, {"/SAVE/DATA", ".."},
        {"/SAVE/DATA", "."},    {"/SAVE/DATA", "/"},   {"/SAVE/DATA", "\\"},
        {"/SAVE/DATA", "..\\..\\x"}, {"/SAVE/DATA", p300}, {"/SAVE/DATA", ""},
        {"/SAVE/DATA", "../../outside"}, {"/SAVE", "../moved"}, {"..", "x"},
        {"/", "x"},             {".", "x"},            {"/SAVE/..", "x"},
        {"/SAVE/.", "x"},       {"/../..", "x"},
    };
    for (const Rename& r : renames)
        EXPECT_EQ(run(hle_sceMcRename, {0, 0, str(r.from), str(r.to)}).result, MC_NO_FILE)
            << r.from << " -> " << r.to.substr(0, 20);
    // Opens, folders and deletes aimed outside stay inside or fail.
    EXPECT_EQ(open("../../etc/passwd", 0), MC_NO_FILE);
    EXPECT_EQ(open("../../etc/passwd", MC_CREATE | MC_RDWR), MC_NO_FILE);
    EXPECT_EQ(open("../outside", MC_RDWR), MC_NO_FILE);
    EXPECT_EQ(open("..", MC_RDWR), MC_IS_FOLDER);
    EXPECT_EQ(open("/" + std::string(64, 'n'), MC_CREATE), MC_NO_FILE);
    EXPECT_EQ(open("SAVE\\DATA", MC_CREATE), MC_NO_FILE);
    for (const char* p : {"..", "/", ".", "../outside", "../card", "/SAVE/..", "SAVE\\..\\.."})
        EXPECT_EQ(run(hle_sceMcDelete, {0, 0, str(p)}).result, MC_NO_FILE) << p;
    for (const char* p : {"..", "/", ".", "/SAVE/..", "a\\b"})
        EXPECT_EQ(mkdir_(p), MC_NO_FILE) << p;
    // "../outside" normalises to "/outside" inside the card.
    EXPECT_EQ(mkdir_("../outside2"), 0);
    EXPECT_TRUE(exists(card + "/outside2"));
    EXPECT_FALSE(exists(tmp / "outside2"));
    // A path longer than the host allows is refused, never cut short.
    std::string deep = "/SAVE";
    while (deep.size() < 400) deep += "/" + std::string(60, 'q');
    EXPECT_EQ(mkdir_(deep), MC_NO_FILE);
    std::map<std::string, std::string> after;
    snapshot(tmp.path, "", &after);
    after.erase("card/outside2");
    // and its mark as a folder made for a new save, beside the card
    for (auto it = after.begin(); it != after.end();)
        it = it->first.rfind("card.kept/outside2", 0) == 0 ? after.erase(it) : std::next(it);
    EXPECT_EQ(before, after);
}

}  // namespace
