// The socket card library over the host card folder: sockets and the one
// waiting result, the command numbers and results of each request, the
// path rules, and the files a rewrite replaces, kept until the new file is
// written whole.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "card_fixture.h"

namespace {

constexpr u32 CMD_AT = 0x100, RESULT_AT = 0x104, BUF = 0x40000, INFO = 0x200;

struct Done {
    s64 v0;      // the request's own answer
    s32 check;   // sceMc2CheckAsync's answer
    u32 cmd;
    s32 result;
};

class Mc2Test : public CardTest {
protected:
    s64 call_(void (*fn)(EeCtx*), std::initializer_list<u64> args) {
        static const int regs[] = {R_A0, R_A1, R_A2, R_A3, R_T0};
        int i = 0;
        for (u64 a : args) c->r[regs[i++]].d[0] = a;
        fn(c);
        return (s64)c->r[R_V0].d[0];
    }
    s32 check() {
        wr32(c, CMD_AT, 0xDEAD);
        wr32(c, RESULT_AT, 0xDEAD);
        return (s32)call_(hle_sceMc2CheckAsync, {CMD_AT, RESULT_AT});
    }
    // One request, then its completion.
    Done run(void (*fn)(EeCtx*), std::initializer_list<u64> args) {
        Done d;
        d.v0 = call_(fn, args);
        d.check = check();
        d.cmd = rd32(c, CMD_AT);
        d.result = (s32)rd32(c, RESULT_AT);
        return d;
    }
    s32 socket() { return (s32)call_(hle_sceMc2CreateSocket, {0x300, 0x400}); }
    s32 close_socket(s32 s) { return (s32)call_(hle_sceMc2DeleteSocket, {(u64)(s64)s}); }
    s32 search(s32 s, const std::string& p) { return run(hle_sceMc2SearchFileAsync, {(u64)s, str(p), 0x500}).result; }
    s32 del(s32 s, const std::string& p) { return run(hle_sceMc2DeleteAsync, {(u64)s, str(p)}).result; }
    s32 mkdir_(s32 s, const std::string& p) { return run(hle_sceMc2MkdirAsync, {(u64)s, str(p)}).result; }
    s32 create(s32 s, const std::string& p) { return run(hle_sceMc2CreateFileAsync, {(u64)s, str(p)}).result; }
    s32 write(s32 s, const std::string& p, const std::string& data, u32 offset = 0) {
        rt_copy_to_guest(BUF, data.data(), (u32)data.size());
        return run(hle_sceMc2WriteFileAsync, {(u64)s, str(p), BUF, offset, data.size()}).result;
    }
    bool exists(const std::string& p) {
        struct stat st;
        return ::lstat(p.c_str(), &st) == 0;
    }
};

TEST_F(Mc2Test, SocketsAndTheOneWaitingResult) {
    for (s32 s = 0; s < MC2_SOCKETS; s++) EXPECT_EQ(socket(), s);
    EXPECT_EQ((u32)socket(), MC2_SOCKET_NONE_FREE);
    EXPECT_EQ((u16)MC2_SOCKET_NONE_FREE, 22);
    EXPECT_EQ(check(), -1);                  // nothing waits
    EXPECT_EQ(rd32(c, CMD_AT), 0xDEADu);     // and nothing is stored
    EXPECT_EQ(call_(hle_sceMc2GetInfoAsync, {0, INFO}), 0);
    EXPECT_EQ((u32)call_(hle_sceMc2GetInfoAsync, {1, INFO}), MC2_BUSY);  // the first one's result waits
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(check(), -1);                  // delivered once
    for (s64 bad : {-1LL, 4LL, 0xFFFFLL})
        EXPECT_EQ((u32)call_(hle_sceMc2GetInfoAsync, {(u64)bad, INFO}), MC2_BAD_SOCKET) << bad;
    EXPECT_EQ(close_socket(2), 0);
    EXPECT_EQ((u32)close_socket(2), MC2_BAD_SOCKET);
    EXPECT_EQ((u32)call_(hle_sceMc2SearchFileAsync, {2, str("/A"), 0x500}), MC2_BAD_SOCKET);
    EXPECT_EQ(socket(), 2);                  // the closed one is free again

    // A card folder that cannot be set up: no socket, low half 23.
    setenv("QORVEL_MEMCARD", (tmp.path + "/" + std::string(300, 'x')).c_str(), 1);
    mc_reset();
    EXPECT_EQ((u32)socket(), MC2_SOCKET_NO_CARD);
    EXPECT_EQ((u16)MC2_SOCKET_NO_CARD, 23);
}

TEST_F(Mc2Test, InformationIsANewCardOnceThenPlain) {
    s32 s = socket();
    Done d = run(hle_sceMc2GetInfoAsync, {(u64)s, INFO});
    EXPECT_EQ(d.v0, 0);
    EXPECT_EQ(d.check, 1);
    EXPECT_EQ(d.cmd, (u32)MC2_CMD_GETINFO);
    EXPECT_EQ(d.result, MC2_INFO_NEW_CARD);
    EXPECT_EQ(rd32(c, INFO + MC2_INFO_TYPE), 2u);
    EXPECT_EQ(rd32(c, INFO + MC2_INFO_FORMATTED), 1u);
    EXPECT_EQ(rd32(c, INFO + MC2_INFO_FREE), MC2_FREE_UNITS);
    EXPECT_EQ(run(hle_sceMc2GetInfoAsync, {(u64)s, INFO}).result, 0);
    EXPECT_EQ(run(hle_sceMc2GetInfoAsync, {(u64)s, 0x01FFFFFC}).result, MC2_REFUSED);  // the record runs out of memory
}

// Each request's command number and results, and the whole-file read.
TEST_F(Mc2Test, RequestsAndTheirResults) {
    s32 s = socket();
    struct Case {
        const char* what;
        Done d;
        int cmd;
        s32 result;
    };
    rt_copy_to_guest(BUF, "0123456789", 10);
    Case cases[] = {
        {"search absent", run(hle_sceMc2SearchFileAsync, {(u64)s, str("/ED/F.BIN"), 0x500}), MC2_CMD_SEARCHFILE, MC2_NO_ENTRY},
        {"create without folder", run(hle_sceMc2CreateFileAsync, {(u64)s, str("/ED/F.BIN")}), MC2_CMD_CREATEFILE, MC2_NO_ENTRY},
        {"mkdir", run(hle_sceMc2MkdirAsync, {(u64)s, str("ED")}), MC2_CMD_MKDIR, 0},  // relative: from the root
        {"mkdir again", run(hle_sceMc2MkdirAsync, {(u64)s, str("/ED")}), MC2_CMD_MKDIR, MC2_EXISTS},
        {"search folder", run(hle_sceMc2SearchFileAsync, {(u64)s, str("/ED"), 0x500}), MC2_CMD_SEARCHFILE, MC2_NO_ENTRY},
        {"write before create", run(hle_sceMc2WriteFileAsync, {(u64)s, str("/ED/F.BIN"), BUF, 0, 10}), MC2_CMD_WRITEFILE, MC2_NO_ENTRY},
        {"create", run(hle_sceMc2CreateFileAsync, {(u64)s, str("/ED/F.BIN")}), MC2_CMD_CREATEFILE, 0},
        {"create again", run(hle_sceMc2CreateFileAsync, {(u64)s, str("/ED/F.BIN")}), MC2_CMD_CREATEFILE, MC2_EXISTS},
        {"write", run(hle_sceMc2WriteFileAsync, {(u64)s, str("/ED/F.BIN"), BUF, 0, 10}), MC2_CMD_WRITEFILE, 0},
        {"write past memory", run(hle_sceMc2WriteFileAsync, {(u64)s, str("/ED/F.BIN"), 0x01FFFFF0, 0, 64}), MC2_CMD_WRITEFILE, MC2_REFUSED},
        {"write negative offset", run(hle_sceMc2WriteFileAsync, {(u64)s, str("/ED/F.BIN"), BUF, (u64)-1, 10}), MC2_CMD_WRITEFILE, MC2_REFUSED},
        {"search", run(hle_sceMc2SearchFileAsync, {(u64)s, str("/ED/F.BIN"), 0x500}), MC2_CMD_SEARCHFILE, 0},
        {"read", run(hle_sceMc2ReadFileAsync, {(u64)s, str("/ED/F.BIN"), BUF + 0x100, 2, 8}), MC2_CMD_READFILE, 0},
        {"read past the end", run(hle_sceMc2ReadFileAsync, {(u64)s, str("/ED/F.BIN"), BUF + 0x200, 0, 11}), MC2_CMD_READFILE, MC2_IO},
        {"read absent", run(hle_sceMc2ReadFileAsync, {(u64)s, str("/ED/G.BIN"), BUF + 0x200, 0, 1}), MC2_CMD_READFILE, MC2_NO_ENTRY},
        {"delete busy folder", run(hle_sceMc2DeleteAsync, {(u64)s, str("/ED")}), MC2_CMD_DELETE, MC2_NOT_EMPTY},
        {"delete absent", run(hle_sceMc2DeleteAsync, {(u64)s, str("/NONE")}), MC2_CMD_DELETE, MC2_NO_ENTRY},
        {"climb out", run(hle_sceMc2CreateFileAsync, {(u64)s, str("/../OUT")}), MC2_CMD_CREATEFILE, 0},
        {"backslash", run(hle_sceMc2MkdirAsync, {(u64)s, str("/A\\B")}), MC2_CMD_MKDIR, MC2_REFUSED},
        {"the root", run(hle_sceMc2DeleteAsync, {(u64)s, str("/")}), MC2_CMD_DELETE, MC2_REFUSED},
        {"long name", run(hle_sceMc2MkdirAsync, {(u64)s, str("/" + std::string(64, 'n'))}), MC2_CMD_MKDIR, MC2_REFUSED},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.d.v0, 0);
        EXPECT_EQ(k.d.check, 1);
        EXPECT_EQ(k.d.cmd, (u32)k.cmd);
        EXPECT_EQ(k.d.result, k.result);
    }
    EXPECT_EQ(read_file(card + "/ED/F.BIN"), "0123456789");
    char got[9] = {};
    rt_copy_from_guest(got, BUF + 0x100, 8);
    EXPECT_STREQ(got, "23456789");
    EXPECT_EQ(rd8(c, BUF + 0x200), 0u);      // a short read leaves the buffer alone
    EXPECT_TRUE(exists(card + "/OUT"));      // ".." stops at the card root
    EXPECT_FALSE(exists(tmp / "OUT"));
}

// A rewrite as the editor's save does it: the file, then its folder, go;
// the folder and the file are made again and written. Until the write the
// old file is kept aside; a socket closed before it brings it back.
TEST_F(Mc2Test, AReplacedFileIsKeptUntilItsNewWriteCompletes) {
    ASSERT_EQ(::mkdir(card.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((card + "/ED").c_str(), 0755), 0);
    write_file(card + "/ED/F.BIN", "old save");
    s32 s = socket();
    ASSERT_EQ(del(s, "/ED/F.BIN"), 0);
    ASSERT_EQ(del(s, "/ED"), 0);
    EXPECT_FALSE(exists(card + "/ED"));
    EXPECT_EQ(read_file(card + ".kept/ED/F.BIN"), "old save");
    ASSERT_EQ(mkdir_(s, "/ED"), 0);
    ASSERT_EQ(create(s, "/ED/F.BIN"), 0);
    EXPECT_EQ(close_socket(s), 0);           // the access ends short of its write
    EXPECT_EQ(read_file(card + "/ED/F.BIN"), "old save");
    EXPECT_FALSE(exists(card + ".kept"));

    s = socket();
    ASSERT_EQ(del(s, "/ED/F.BIN"), 0);
    ASSERT_EQ(del(s, "/ED"), 0);
    ASSERT_EQ(mkdir_(s, "/ED"), 0);
    ASSERT_EQ(create(s, "/ED/F.BIN"), 0);
    ASSERT_EQ(write(s, "/ED/F.BIN", "new save"), 0);
    EXPECT_FALSE(exists(card + ".kept"));    // written whole: the old one goes for good
    EXPECT_EQ(close_socket(s), 0);
    EXPECT_EQ(read_file(card + "/ED/F.BIN"), "new save");

    // A stop before the write: the next set-up of the card puts it back.
    s = socket();
    ASSERT_EQ(del(s, "/ED/F.BIN"), 0);
    mc_reset();
    s = socket();
    EXPECT_EQ(read_file(card + "/ED/F.BIN"), "new save");
}

// A folder that holds other files under the save's folder name is not
// deleted, and the save's own file comes back when the access gives up.
TEST_F(Mc2Test, AFolderHoldingOtherFilesSurvives) {
    ASSERT_EQ(::mkdir(card.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((card + "/ED").c_str(), 0755), 0);
    write_file(card + "/ED/F.BIN", "old save");
    write_file(card + "/ED/GAME.DAT", "a game's save");
    s32 s = socket();
    ASSERT_EQ(del(s, "/ED/F.BIN"), 0);
    EXPECT_EQ(del(s, "/ED"), MC2_NOT_EMPTY);
    EXPECT_EQ(read_file(card + "/ED/GAME.DAT"), "a game's save");
    EXPECT_EQ(close_socket(s), 0);
    EXPECT_EQ(read_file(card + "/ED/F.BIN"), "old save");
    EXPECT_FALSE(exists(card + ".kept"));
}

// A write the host cuts short (a file size limit here, a full disk alike)
// fails, and the file it was to replace is back at once.
TEST_F(Mc2Test, AFailedWriteKeepsTheOldFile) {
    ASSERT_EQ(::mkdir(card.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((card + "/ED").c_str(), 0755), 0);
    write_file(card + "/ED/F.BIN", "old save");
    s32 s = socket();
    ASSERT_EQ(del(s, "/ED/F.BIN"), 0);
    ASSERT_EQ(create(s, "/ED/F.BIN"), 0);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = 4;
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
            if (write(s, "/ED/F.BIN", "new save") != MC2_IO) _exit(4);
            if (read_file(card + "/ED/F.BIN") != "old save") _exit(5);
            if (exists(card + ".kept")) _exit(6);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
