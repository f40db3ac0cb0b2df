// The presence service against a peer on a Unix socket (a named pipe on
// Windows): handshake, the exact activity, the state changes and their
// spacing, ping and pong, oversized frames, and a peer that goes away.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#endif
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "runtime/ee/platform.h"
#include "runtime/host/discord.h"
#include "support/tools/tools.h"

namespace {

struct Frame {
    int op = -1;
    std::string body;
};

// One frame as the service's peer sends it.
std::string frame(u32 op, const std::string& body, u32 len_override = 0) {
    u32 len = len_override ? len_override : (u32)body.size();
    unsigned char h[8];
    for (int i = 0; i < 4; i++) {
        h[i] = (unsigned char)(op >> (8 * i));
        h[4 + i] = (unsigned char)(len >> (8 * i));
    }
    return std::string((char*)h, 8) + body;
}

#ifdef _WIN32
// The chat client's side: a named pipe server, one instance at a time.
class Peer {
public:
    explicit Peer(const std::string& path) : name(path) { listen(); }
    ~Peer() { CloseHandle(pipe); }
    bool accept_one(int ms = 5000) {
        if (used) {
            CloseHandle(pipe);
            listen();
        }
        used = true;
        OVERLAPPED ov{};
        ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        bool ok = ConnectNamedPipe(pipe, &ov) != 0;
        DWORD err = GetLastError();
        if (!ok && err == ERROR_IO_PENDING) {
            DWORD n;
            ok = WaitForSingleObject(ov.hEvent, (DWORD)ms) == WAIT_OBJECT_0 && GetOverlappedResult(pipe, &ov, &n, FALSE);
            if (!ok) CancelIo(pipe);
        } else if (!ok) {
            ok = err == ERROR_PIPE_CONNECTED;  // the program was quicker
        }
        CloseHandle(ov.hEvent);
        return ok;
    }
    Frame read(int ms = 5000) {
        Frame f;
        unsigned char h[8];
        if (!read_all(h, 8, ms)) return f;
        u32 len = h[4] | h[5] << 8 | h[6] << 16 | (u32)h[7] << 24;
        f.body.resize(len);
        if (len && !read_all(f.body.data(), len, ms)) return f;
        f.op = h[0] | h[1] << 8 | h[2] << 16 | h[3] << 24;
        return f;
    }
    void write(u32 op, const std::string& body, u32 len_override = 0) {
        std::string all = frame(op, body, len_override);
        ASSERT_EQ(overlapped(true, all.data(), (DWORD)all.size(), 5000), (long)all.size());
    }
    // Accepts and answers the handshake; the handshake's payload.
    std::string greet() {
        if (!accept_one()) return "";
        Frame f = read();
        if (f.op != 0) return "";
        write(1, "{\"cmd\":\"DISPATCH\",\"evt\":\"READY\"}");
        return f.body;
    }
    void hang_up() { DisconnectNamedPipe(pipe); }

private:
    void listen() {
        pipe = CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0, nullptr);
        EXPECT_NE(pipe, INVALID_HANDLE_VALUE) << name;
        used = false;
    }
    // One read or write of up to n bytes within ms; the bytes moved, or -1.
    long overlapped(bool out, void* p, DWORD n, int ms) {
        OVERLAPPED ov{};
        ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        DWORD done = 0;
        BOOL ok = out ? WriteFile(pipe, p, n, &done, &ov) : ReadFile(pipe, p, n, &done, &ov);
        if (!ok && GetLastError() == ERROR_IO_PENDING) {
            if (WaitForSingleObject(ov.hEvent, (DWORD)ms) == WAIT_OBJECT_0)
                ok = GetOverlappedResult(pipe, &ov, &done, FALSE);
            else {
                CancelIo(pipe);
                GetOverlappedResult(pipe, &ov, &done, TRUE);
            }
        }
        CloseHandle(ov.hEvent);
        return ok ? (long)done : -1;
    }
    bool read_all(void* out, size_t n, int ms) {
        size_t done = 0;
        while (done < n) {
            long r = overlapped(false, (char*)out + done, (DWORD)(n - done), ms);
            if (r <= 0) return false;
            done += (size_t)r;
        }
        return true;
    }
    std::string name;
    HANDLE pipe = INVALID_HANDLE_VALUE;
    bool used = false;
};
#else
bool wait_in(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

bool read_all(int fd, void* out, size_t n, int ms) {
    size_t done = 0;
    while (done < n) {
        if (!wait_in(fd, ms)) return false;
        ssize_t r = recv(fd, (char*)out + done, n - done, 0);
        if (r <= 0) return false;
        done += (size_t)r;
    }
    return true;
}

// The chat client's side.
class Peer {
public:
    explicit Peer(const std::string& path) {
        lfd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        EXPECT_EQ(bind(lfd, (sockaddr*)&a, sizeof a), 0);
        EXPECT_EQ(listen(lfd, 4), 0);
    }
    ~Peer() {
        if (fd >= 0) close(fd);
        close(lfd);
    }
    bool accept_one(int ms = 5000) {
        if (fd >= 0) close(fd);
        fd = -1;
        if (!wait_in(lfd, ms)) return false;
        fd = accept(lfd, nullptr, nullptr);
        return fd >= 0;
    }
    Frame read(int ms = 5000) {
        Frame f;
        unsigned char h[8];
        if (!read_all(fd, h, 8, ms)) return f;
        u32 len = h[4] | h[5] << 8 | h[6] << 16 | (u32)h[7] << 24;
        f.body.resize(len);
        if (len && !read_all(fd, f.body.data(), len, ms)) return f;
        f.op = h[0] | h[1] << 8 | h[2] << 16 | h[3] << 24;
        return f;
    }
    void write(u32 op, const std::string& body, u32 len_override = 0) {
        std::string all = frame(op, body, len_override);
        ASSERT_EQ(send(fd, all.data(), all.size(), MSG_NOSIGNAL), (ssize_t)all.size());
    }
    // Accepts and answers the handshake; the handshake's payload.
    std::string greet() {
        if (!accept_one()) return "";
        Frame f = read();
        if (f.op != 0) return "";
        write(1, "{\"cmd\":\"DISPATCH\",\"evt\":\"READY\"}");
        return f.body;
    }
    void hang_up() {
        close(fd);
        fd = -1;
    }
    int lfd = -1, fd = -1;
};
#endif

std::string activity(const char* details, const char* image, long long start, unsigned nonce) {
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "{\"cmd\":\"SET_ACTIVITY\",\"args\":{\"pid\":%u,\"activity\":{\"details\":\"%s\",\"timestamps\":"
                  "{\"start\":%lld},\"assets\":{\"large_image\":\"%s\",\"large_text\":\"Qorvel\",\"small_image\":"
                  "\"small\",\"small_text\":\"Native PC port\"}}},\"nonce\":\"%u\"}",
                  (unsigned)getpid(), details, start, image, nonce);
    return buf;
}

class Presence : public ::testing::Test {
protected:
    void SetUp() override {
        discord_note_dll("title");
        peer = std::make_unique<Peer>(endpoint("discord-ipc-3"));
        cfg.paths = {endpoint("discord-ipc-0"), endpoint("discord-ipc-3")};  // the first is absent
        cfg.client_id = "123456789";
        cfg.retry_ms = 200;
        cfg.poll_ms = 20;
        cfg.min_gap_ms = 1000;
        cfg.read_timeout_ms = 2000;
        cfg.stop = &stop;
    }
    // A socket in the test's folder; on Windows a pipe of this test program's
    // own, as test programs run side by side.
    std::string endpoint(const std::string& name) {
#ifdef _WIN32
        return "\\\\.\\pipe\\qorvel-test-" + std::to_string(getpid()) + "-" + name;
#else
        return dir / name;
#endif
    }
    void start() {
        t0 = (long long)std::time(nullptr);
        runner = std::thread([this] { discord_run(cfg); });
    }
    void TearDown() override {
        stop.store(1);
        if (runner.joinable()) runner.join();
        discord_note_dll("title");
    }
    TempDir dir;
    std::unique_ptr<Peer> peer;
    DiscordConfig cfg;
    std::atomic<int> stop{0};
    std::thread runner;
    long long t0 = 0;
};

TEST_F(Presence, HandshakeAndTheStates) {
    start();
    EXPECT_EQ(peer->greet(), "{\"v\":1,\"client_id\":\"123456789\"}");
    Frame first = peer->read();
    EXPECT_EQ(first.op, 1);
    long long t1 = (long long)std::time(nullptr);
    bool exact = first.body == activity("At the title screen", "title", t0, 1) ||
                 first.body == activity("At the title screen", "title", t1, 1);
    EXPECT_TRUE(exact) << first.body;

    // Battle: sent once the spacing after the title has passed.
    discord_note_dll("sento");
    Frame battle = peer->read();
    u64 battle_at = platform_now_ns();
    EXPECT_NE(battle.body.find("\"details\":\"In battle\""), std::string::npos) << battle.body;
    EXPECT_NE(battle.body.find("\"large_image\":\"battle\""), std::string::npos);
    EXPECT_NE(battle.body.find("\"nonce\":\"2\""), std::string::npos);

    // Back on a map soon after: sent only once the spacing has passed; a
    // sub-menu overlay changes nothing.
    discord_note_dll("fmap");
    discord_note_dll("menu");
    Frame field = peer->read();
    u64 field_at = platform_now_ns();
    EXPECT_NE(field.body.find("\"details\":\"Exploring\""), std::string::npos) << field.body;
    EXPECT_NE(field.body.find("\"nonce\":\"3\""), std::string::npos);
    EXPECT_GE(field_at - battle_at, 600u * 1000000);  // the spacing, less scheduling slack
    EXPECT_EQ(game_on_map(), 1);
    EXPECT_EQ(game_in_battle(), 0);
}

TEST_F(Presence, PingIsAnsweredWithTheSameText) {
    start();
    ASSERT_FALSE(peer->greet().empty());
    ASSERT_EQ(peer->read().op, 1);
    peer->write(3, "{\"ping\":42}");
    Frame pong = peer->read();
    EXPECT_EQ(pong.op, 4);
    EXPECT_EQ(pong.body, "{\"ping\":42}");
}

TEST_F(Presence, RefusedHandshakesAndOversizedFrames) {
    start();
    // An answer that is not JSON, then one of the wrong opcode: refused.
    ASSERT_TRUE(peer->accept_one());
    ASSERT_EQ(peer->read().op, 0);
    peer->write(1, "READY, not json");
    ASSERT_TRUE(peer->accept_one());
    ASSERT_EQ(peer->read().op, 0);
    peer->write(2, "{}");
    // The next attempt is answered; then a frame of over 1 MB ends the link
    // before its payload is read, and the service connects again.
    ASSERT_FALSE(peer->greet().empty());
    ASSERT_EQ(peer->read().op, 1);
    peer->write(1, "", 0x100001);
    EXPECT_FALSE(peer->greet().empty());
    EXPECT_EQ(peer->read().op, 1);  // the state is sent again on the new link
}

TEST_F(Presence, PeerClosingLeavesTheProgramRunning) {
    start();
    ASSERT_FALSE(peer->greet().empty());
    ASSERT_EQ(peer->read().op, 1);
    peer->hang_up();
    discord_note_dll("sento");  // a send to a closed socket raises no signal
    EXPECT_FALSE(peer->greet().empty());
    Frame f = peer->read();
    EXPECT_NE(f.body.find("In battle"), std::string::npos) << f.body;
}

// Without anything listening the service keeps trying, quietly.
TEST_F(Presence, NoPeerLeavesPresenceOffWithoutAnError) {
    cfg.paths = {endpoint("discord-ipc-0")};
    ::testing::internal::CaptureStderr();
    start();
    platform_sleep_ns(300 * 1000000ull);
    stop.store(1);
    runner.join();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

#ifdef _WIN32
// The client's own pipes, and a server on the first one of them.
TEST_F(Presence, TheClientsFirstPipeGetsTheHandshake) {
    std::vector<std::string> pipes = discord_socket_paths();
    ASSERT_EQ(pipes.size(), 10u);
    EXPECT_EQ(pipes[0], "\\\\.\\pipe\\discord-ipc-0");
    EXPECT_EQ(pipes[9], "\\\\.\\pipe\\discord-ipc-9");
    peer = std::make_unique<Peer>(pipes[0]);
    cfg.paths = pipes;
    start();
    EXPECT_EQ(peer->greet(), "{\"v\":1,\"client_id\":\"123456789\"}");
    Frame first = peer->read();
    EXPECT_EQ(first.op, 1);
    EXPECT_NE(first.body.find("\"pid\":" + std::to_string(GetCurrentProcessId())), std::string::npos) << first.body;
}
#endif

TEST(PresenceSettings, WhenItRuns) {
    TempDir dir;
    setenv("QORVEL_DATA", dir.path.c_str(), 1);
    unsetenv("QORVEL_DISCORD");
    EXPECT_EQ(discord_wanted(0), 1);  // no file: on
    EXPECT_EQ(discord_wanted(1), 0);  // shot mode: off
    write_file(dir / "discord", "0\n");
    EXPECT_EQ(discord_wanted(0), 0);
    setenv("QORVEL_DISCORD", "1", 1);
    EXPECT_EQ(discord_wanted(1), 1);  // the variable wins over both
    setenv("QORVEL_DISCORD", "0", 1);
    write_file(dir / "discord", "1\n");
    EXPECT_EQ(discord_wanted(0), 0);
    unsetenv("QORVEL_DISCORD");

    EXPECT_EQ(discord_client_id(), "");  // none built in
    write_file(dir / "discord_id", "987654321\n");
    EXPECT_EQ(discord_client_id(), "987654321");
    write_file(dir / "discord_id", "12\",\"x\":\"1\n");  // never spliced into JSON
    EXPECT_EQ(discord_client_id(), "");
    unsetenv("QORVEL_DATA");
}

TEST(PresenceJson, Reader) {
    struct Case {
        const char* text;
        int ok;
    } cases[] = {
        {"{}", 1}, {" {\"a\":[1,-2.5e3,true,false,null,\"\\u00e9\\n\"]} ", 1}, {"{\"a\":{\"b\":{}}}", 1},
        {"", 0},   {"{", 0}, {"{\"a\":}", 0}, {"{\"a\":1,}", 0}, {"[1 2]", 0}, {"{} x", 0},
        {"\"\\x\"", 0}, {"01", 0}, {"{\"a\":\"\x01\"}", 0}, {"tru", 0}, {"-", 0},
    };
    for (const Case& k : cases) EXPECT_EQ(discord_json_valid(k.text, std::strlen(k.text)), k.ok) << k.text;
    std::string deep(100, '[');
    deep += std::string(100, ']');
    EXPECT_EQ(discord_json_valid(deep.data(), deep.size()), 0);
}

}  // namespace
