// Presence service. Frames on the socket, both ways, are little-endian
// {u32 opcode, u32 length, length bytes of JSON}: 0 handshake, 1 a command
// (and the answer to the handshake), 3 ping, 4 pong.
#include "runtime/host/discord.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "runtime/ee/cpu.h"
#include "runtime/ee/platform.h"
#include "runtime/host/menu.h"

namespace {

// The application id the program ships with; none has been issued, so the
// service stays off unless discord_id names one.
constexpr const char* DISCORD_CLIENT_ID = "";

constexpr u32 OP_HANDSHAKE = 0, OP_FRAME = 1, OP_PING = 3, OP_PONG = 4;
// The largest payload write_frame will send. It sizes that method's stack buffer and the JSON
// buffer in send_activity, so all three change together.
constexpr u32 SEND_MAX = 1024;
// The length field of a received header is checked against this 1 MiB limit before memory is
// reserved for the body.
constexpr u32 RECV_MAX = 0x100000;

// By game state: title, field, battle.
const char* const details[3] = {"At the title screen", "Exploring", "In battle"};
// Indexed by the same state number as details, so the two tables must keep the same order and
// length.
const char* const images[3] = {"title", "field", "battle"};

// A null stop pointer means nobody can end the loop, which is how discord_start runs it.
bool stopped(const DiscordConfig& cfg) { return cfg.stop && cfg.stop->load(); }

// Sleeps up to ms, waking early when asked to stop.
void nap(const DiscordConfig& cfg, int ms) {
    // Sleeping in slices of at most 20 ms bounds how late a stop is noticed: 50 ms becomes 20, 20
    // and 10. Zero or less returns at once.
    for (int left = ms; left > 0 && !stopped(cfg); left -= 20) platform_sleep_ns((u64)std::min(left, 20) * 1000000);
}

u64 now_ms() { return platform_now_ns() / 1000000; }

// One frame; payloads over 1024 bytes are not sent. Never raises SIGPIPE.
bool write_frame(PlatformIpc fd, u32 op, const char* payload, u32 len) {
    if (len > SEND_MAX) return false;
    u8 buf[8 + SEND_MAX];
    // The bytes are shifted out one by one, so the order on the wire doesn't depend on the host: a
    // length of 300 (0x12C) goes out as 2C 01 00 00.
    for (int i = 0; i < 4; i++) {
        buf[i] = (u8)(op >> (8 * i));
        buf[4 + i] = (u8)(len >> (8 * i));
    }
    std::memcpy(buf + 8, payload, len);
    size_t done = 0, total = 8 + len;
    while (done < total) {
        // A write may accept only part of the frame; the loop goes on from the first unsent byte,
        // since the peer would otherwise take the next header for payload.
        long n = platform_ipc_write(fd, buf + done, total - done);
        if (n <= 0) return false;
        done += (size_t)n;
    }
    return true;
}

// Reads exactly len bytes, waiting in 20 ms steps up to the timeout each
// time data is missing.
bool read_exact(PlatformIpc fd, u8* out, size_t len, int timeout_ms) {
    size_t done = 0;
    while (done < len) {
        // Reading comes before waiting, so data already in the socket costs no delay. Any progress
        // restarts the timeout, which therefore limits each gap in the data, not the whole read.
        long n = platform_ipc_read(fd, out + done, len - done);
        if (n > 0) {
            done += (size_t)n;
            continue;
        }
        if (n != PLATFORM_IPC_EMPTY) return false;  // closed by the peer, or failed
        bool ready = false;
        for (int waited = 0; waited < timeout_ms && !ready; waited += 20) {
            int r = platform_ipc_wait(fd, 20);
            if (r < 0) return false;
            ready = r > 0;
        }
        if (!ready) return false;
    }
    return true;
}

// The next frame's opcode (pings answered at once), or -1. The payload is
// kept in `payload` when given.
int read_frame(PlatformIpc fd, int timeout_ms, std::string* payload) {
    u8 head[8];
    if (!read_exact(fd, head, 8, timeout_ms)) return -1;
    // The top byte is widened to u32 before the shift, because a byte of 0x80 or more shifted by
    // 24 would not fit an int.
    u32 op = head[0] | head[1] << 8 | head[2] << 16 | (u32)head[3] << 24;
    u32 len = head[4] | head[5] << 8 | head[6] << 16 | (u32)head[7] << 24;
    if (len > RECV_MAX) return -1;
    std::string body(len, '\0');
    if (len && !read_exact(fd, (u8*)body.data(), len, timeout_ms)) return -1;
    // The pong returns the ping's own body. It is sent before the body is moved out into the
    // caller's string.
    if (op == OP_PING) write_frame(fd, OP_PONG, body.data(), len);
    if (payload) *payload = std::move(body);
    return (int)op;
}

// Sends the activity for state st, an index into details and images. `start` is a Unix time in
// seconds that stays the same between calls, so the elapsed time shown doesn't restart when the
// state changes.
bool send_activity(PlatformIpc fd, int st, long long start, u32 nonce) {
    char json[SEND_MAX + 1];
    int n = std::snprintf(json, sizeof json,
                          "{\"cmd\":\"SET_ACTIVITY\",\"args\":{\"pid\":%u,\"activity\":{\"details\":\"%s\","
                          "\"timestamps\":{\"start\":%lld},\"assets\":{\"large_image\":\"%s\",\"large_text\":"
                          "\"Qorvel\",\"small_image\":\"small\",\"small_text\":\"Native PC port\"}}},\"nonce\":\"%u\"}",
                          platform_process_id(), details[st], start, images[st], nonce);
    // snprintf returns the length it wanted to write, so a larger result means the text was cut.
    // The buffer has one byte more than SEND_MAX for the terminator, so exactly 1024 characters
    // still pass.
    if (n < 0 || n > (int)SEND_MAX) return false;
    return write_frame(fd, OP_FRAME, json, (u32)n);
}

// Introduces the program and waits for one frame back, which must have opcode 1 and hold
// well-formed JSON; what the JSON says isn't examined. A timeout or a closed socket gives -1 from
// read_frame and so fails too.
bool handshake(PlatformIpc fd, const DiscordConfig& cfg) {
    char json[128];
    int n = std::snprintf(json, sizeof json, "{\"v\":1,\"client_id\":\"%s\"}", cfg.client_id.c_str());
    if (n < 0 || n >= (int)sizeof json || !write_frame(fd, OP_HANDSHAKE, json, (u32)n)) return false;
    std::string answer;
    if (read_frame(fd, cfg.read_timeout_ms, &answer) != (int)OP_FRAME) return false;
    return discord_json_valid(answer.data(), answer.size());
}

// ---- A JSON reader: checks one value, nested at most 64 deep ----------------
struct JsonReader {
    // The read position. Each method moves it past what it accepted and tests it against `end`
    // before reading, since the text need not be zero-terminated. After a failure its position
    // means nothing.
    const char* p;
    const char* end;
    void space() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) p++;
    }
    bool lit(const char* word) {
        size_t n = std::strlen(word);
        if ((size_t)(end - p) < n || std::memcmp(p, word, n) != 0) return false;
        p += n;
        return true;
    }
    bool string() {
        if (p >= end || *p != '"') return false;
        p++;
        while (p < end) {
            unsigned char ch = (unsigned char)*p++;
            if (ch == '"') return true;
            // Raw control characters, such as a line break, are not allowed inside a JSON string;
            // they have to be escaped.
            if (ch < 0x20) return false;
            if (ch == '\\') {
                if (p >= end) return false;
                // strchr also finds the terminating zero of its list, so a zero byte after the
                // backslash needs its own test below.
                char e = *p++;
                if (e == 'u') {
                    for (int i = 0; i < 4; i++, p++)
                        if (p >= end || !std::isxdigit((unsigned char)*p)) return false;
                } else if (!std::strchr("\"\\/bfnrt", e) || e == 0) {
                    return false;
                }
            }
        }
        return false;
    }
    bool digits() {
        const char* s = p;
        while (p < end && *p >= '0' && *p <= '9') p++;
        return p > s;
    }
    // A leading zero ends the whole part. For "01" this accepts the 0 and leaves the 1, which the
    // caller then refuses as unexpected text.
    bool number() {
        if (p < end && *p == '-') p++;
        if (p < end && *p == '0') p++;
        else if (!digits()) return false;
        if (p < end && *p == '.') {
            p++;
            if (!digits()) return false;
        }
        if (p < end && (*p == 'e' || *p == 'E')) {
            p++;
            if (p < end && (*p == '+' || *p == '-')) p++;
            if (!digits()) return false;
        }
        return true;
    }
    bool value(int depth) {
        // Objects and arrays recurse through here, so the limit also bounds the stack used by a
        // deeply nested answer.
        if (depth > 64) return false;
        space();
        if (p >= end) return false;
        switch (*p) {
        case '{': {
            p++;
            space();
            // The empty object is settled before the loop, because each pass of the loop demands a
            // key. That is also why {"a":1,} fails: after the comma, string() meets the closing
            // brace.
            if (p < end && *p == '}') return ++p, true;
            for (;;) {
                space();
                if (!string()) return false;
                space();
                if (p >= end || *p++ != ':') return false;
                if (!value(depth + 1)) return false;
                space();
                if (p >= end) return false;
                if (*p == '}') return ++p, true;
                if (*p++ != ',') return false;
            }
        }
        case '[': {
            p++;
            space();
            if (p < end && *p == ']') return ++p, true;
            for (;;) {
                if (!value(depth + 1)) return false;
                space();
                if (p >= end) return false;
                if (*p == ']') return ++p, true;
                if (*p++ != ',') return false;
            }
        }
        case '"': return string();
        case 't': return lit("true");
        case 'f': return lit("false");
        case 'n': return lit("null");
        // Any other character lands here, and number() refuses it unless it is a minus sign or a
        // digit.
        default: return number();
        }
    }
};

// Takes the configuration by value, so the thread owns its copy after discord_start has returned.
void presence_thread(DiscordConfig cfg) { discord_run(cfg); }

}  // namespace

int discord_json_valid(const char* text, size_t len) {
    JsonReader r{text, text + len};
    if (!r.value(0)) return 0;
    r.space();
    return r.p == r.end ? 1 : 0;
}

int discord_wanted(int shot_mode) {
    const char* env = std::getenv("QORVEL_DISCORD");
    // A non-empty variable decides alone, even in shot mode: "0" switches presence off and any
    // other text switches it on.
    if (env && *env) return std::strcmp(env, "0") != 0;
    if (shot_mode) return 0;
    return discord_setting();
}

std::string discord_client_id() {
    std::string id = DISCORD_CLIENT_ID;
    char dir[1024], path[1100];
    platform_data_dir(dir, sizeof dir);
    std::snprintf(path, sizeof path, "%s/discord_id", dir);
    if (FILE* f = std::fopen(path, "r")) {
        char line[64];
        // An unreadable or empty file keeps the built-in id, but a blank first line replaces it
        // with an empty one.
        if (std::fgets(line, sizeof line, f)) {
            line[std::strcspn(line, "\r\n")] = 0;
            id = line;
        }
        std::fclose(f);
    }
    // Because only digits pass, handshake can put the id into its JSON without escaping.
    for (char ch : id)
        if (ch < '0' || ch > '9') return "";
    return id;
}

std::vector<std::string> discord_socket_paths() {
    std::vector<std::string> paths;
#ifdef _WIN32
    for (int i = 0; i < 10; i++) paths.push_back("\\\\.\\pipe\\discord-ipc-" + std::to_string(i));
    return paths;
#else
    std::vector<std::string> dirs;
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR", "TMP", "TEMP"})
        if (const char* v = std::getenv(var); v && *v) dirs.push_back(v);
    // /tmp comes last, so a socket in a directory named by the environment wins. Each directory
    // contributes ten paths in order.
    dirs.push_back("/tmp");
    for (const std::string& d : dirs)
        for (int i = 0; i < 10; i++) paths.push_back(d + "/discord-ipc-" + std::to_string(i));
    return paths;
#endif
}

void discord_run(const DiscordConfig& cfg) {
    // Taken once, outside the connection loop, so the elapsed time shown carries on after a
    // reconnect.
    const long long start = (long long)std::time(nullptr);
    u32 nonce = 0;
    while (!stopped(cfg)) {
        u64 attempt = now_ms();
        PlatformIpc fd = PLATFORM_IPC_NONE;
        for (const std::string& path : cfg.paths)
            if ((fd = platform_ipc_open(path.c_str())) != PLATFORM_IPC_NONE) break;
        if (fd == PLATFORM_IPC_NONE) {
            nap(cfg, cfg.poll_ms);
            // Waits for what is left of the retry period, counted from the start of the attempt.
            // With an attempt at 1000, a period of 15000 and the clock now at 1500, that is 14500
            // ms. The min keeps the unsigned subtraction from wrapping when the period is already
            // over.
            nap(cfg, (int)(attempt + (u64)cfg.retry_ms - std::min(now_ms(), attempt + (u64)cfg.retry_ms)));
            continue;
        }
        if (!handshake(fd, cfg)) {
            platform_ipc_close(fd);
            nap(cfg, cfg.retry_ms);
            continue;
        }
        rt_log("discord", "connected: the status follows the game");
        // No state equals -1, so each new connection sends an activity on its first pass, without
        // the minimum gap.
        int last = -1;
        u64 last_sent = 0;
        bool alive = true;
        while (alive && !stopped(cfg)) {
            int st = game_state();
            if (st != last) {
                // `last` stays unchanged while the gap runs, so later passes compare again. A
                // battle that begins and ends inside the gap is therefore never sent.
                if (last >= 0 && now_ms() - last_sent < (u64)cfg.min_gap_ms) {
                    // Sent on a later pass.
                } else if (!send_activity(fd, st, start, ++nonce)) {
                    alive = false;
                    break;
                } else {
                    last = st;
                    last_sent = now_ms();
                }
            }
            // Empties the socket without blocking before the next nap. The payloads are dropped,
            // but reading them is what answers pings and reveals a closed connection.
            for (;;) {
                int r = platform_ipc_wait(fd, 0);
                if (r == 0) break;
                if (r < 0 || read_frame(fd, cfg.read_timeout_ms, nullptr) < 0) {
                    alive = false;
                    break;
                }
            }
            if (alive) nap(cfg, cfg.poll_ms);
        }
        platform_ipc_close(fd);
        if (stopped(cfg)) break;
        rt_log("discord", "connection lost");
        nap(cfg, cfg.retry_ms);
    }
}

void discord_start(int shot_mode) {
    if (!discord_wanted(shot_mode)) return;
    DiscordConfig cfg;
    cfg.client_id = discord_client_id();
    if (cfg.client_id.empty()) {
        rt_log("discord", "no application id in discord_id: presence is off");
        return;
    }
    cfg.paths = discord_socket_paths();
    std::thread t(presence_thread, std::move(cfg));
    // The handle has to be read before detach, after which t no longer refers to the thread.
    platform_thread_name(t.native_handle(), "discord");
    t.detach();
}
