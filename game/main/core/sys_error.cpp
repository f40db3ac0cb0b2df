// The game's fatal stops. Every module calls one when it meets a condition
// it cannot continue from. The message is formatted by the game's own
// formatter from the guest format and values, converted from Shift-JIS and
// written to the log, so that a stop is never silent. Then the stop is
// answered: a hook other than the runtime's default (the test fixture's)
// takes it; otherwise the program ends as a fatal stop of the runtime does:
// the window shows the message in a message box and the process ends with
// exit code 1 when it is closed; without a window (the shot mode, a test)
// the line on standard error is all, and the process ends with exit code 1.
#include "game/main/core/sys_error.h"

#ifndef _WIN32
#include <iconv.h>
#endif

#include <cstdio>

#include "runtime/ee/platform.h"

namespace {

// Writes the stop's line to standard error (and so to the log): the kind of
// stop, the caller's address and name, and the message. Returns the text the
// player is shown: the message and where to find the log, which holds that
// line. The caller's address means nothing to a player (and for a host stop
// it is only what the return register last held), so it stays in the log.
std::string stop_log(EeCtx* c, const char* kind, const std::string& text) {
    u32 from = c->r[R_RA].w[0] - 8;
    const char* name = rt_name_of(from);
    std::fprintf(stderr, "\n*** GAME STOP (thread %d) %s from %08X (%s): %s\n", (int)c->thread_id, kind, from,
                 name, text.c_str());
    std::fflush(stderr);
    char log[1200];
    platform_log_path(log, sizeof log);
    return "The game has stopped:\n" + text +
           "\n\nWhere it stopped is written in the log file:\n" + log +
           "\nPlease keep that file if you report the problem. Closing this message ends the program.";
}

[[noreturn]] void stop(EeCtx* c, const std::string& shown, u32 msg, const u32* values, int count) {
    if (game_fatal_hook != game_fatal_default) game_fatal_hook(c, msg, values, count);
    rt_fatal_end(shown.c_str());
}

bool sjis_lead(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool sjis_trail(u8 b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

void put_escape(std::string& out, u8 b) {
    char esc[8];
    std::snprintf(esc, sizeof esc, "\\x%02X", b);
    out += esc;
}

// One character (1 or 2 bytes) through iconv; false when it is not valid.
bool convert_char(iconv_t cd, const char* in, size_t len, std::string& out) {
    char buf[16];
    char* src = const_cast<char*>(in);
    char* dst = buf;
    size_t left = len, room = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &left, &dst, &room) == (size_t)-1 || left != 0) return false;
    out.append(buf, (size_t)(dst - buf));
    return true;
}

}  // namespace

std::string sys_sjis_to_utf8(const std::string& s) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == (iconv_t)-1) cd = iconv_open("UTF-8", "SHIFT_JIS");
    std::string out;
    for (size_t i = 0; i < s.size();) {
        u8 b = (u8)s[i];
        if (b < 0x80) {
            if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7F) put_escape(out, b);
            else out += (char)b;
            i++;
            continue;
        }
        size_t len = sjis_lead(b) && i + 1 < s.size() && sjis_trail((u8)s[i + 1]) ? 2 : 1;
        if (cd != (iconv_t)-1 && convert_char(cd, s.data() + i, len, out)) {
            i += len;
            continue;
        }
        put_escape(out, b);
        i++;
    }
    if (cd != (iconv_t)-1) iconv_close(cd);
    return out;
}

int sys_format_values(EeCtx* c, u32 fmt, int max) {
    int n = 0;
    for (u32 i = 0; i < 4096 && n < max;) {
        u32 ch = ld<u8>(c, fmt + i++);
        if (ch == 0) break;
        if (ch != '%') continue;
        while (i < 4096) {
            ch = ld<u8>(c, fmt + i);
            if (ch == '*') n++;
            if (ch == 0 || std::string_view("-+ #0123456789.*hlLqjzt").find((char)ch) == std::string_view::npos) break;
            i++;
        }
        if (ch == 0) break;
        i++;
        if (ch != '%') n++;
    }
    return n < max ? n : max;
}

// PS2_SysError(): the stop without a message.
void PS2_SysError(EeCtx* c) {
    stop(c, stop_log(c, "PS2_SysError", "(no message)"), 0, nullptr, 0);
}

// PS2_SysError2(format, ...): the message is the format with its values.
void PS2_SysError2(EeCtx* c) {
    u32 fmt = arg(c, 0);
    VarArgs va(c);
    u32 ap = va.list(1);
    int count = sys_format_values(c, fmt);
    u32 values[8];
    for (int i = 0; i < count; i++) values[i] = (u32)ld<u64>(c, ap + 8u * (u32)i);
    stop(c, stop_log(c, "PS2_SysError2", sys_sjis_to_utf8(libc_format(c, fmt, ap))), fmt, values, count);
}

// PS2_SysError3(format, first, second, third, fourth).
void PS2_SysError3(EeCtx* c) {
    u32 fmt = arg(c, 0);
    u32 values[4] = {arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4)};
    GuestFrame list(c, 32);
    for (u32 i = 0; i < 4; i++) st<u64>(c, list.addr(8 * i), sext32(values[i]));
    stop(c, stop_log(c, "PS2_SysError3", sys_sjis_to_utf8(libc_format(c, fmt, list.addr()))), fmt, values, 4);
}

void sys_assert_stop(EeCtx* c, u32 from, u32 fmt, u32 file, s32 line) { sys_error2(c, from, fmt, file, line); }

void sys_host_stop(EeCtx* c, const std::string& what, std::initializer_list<u32> values) {
    stop(c, stop_log(c, "(misuse)", what), 0, values.begin(), (int)values.size());
}

void sys_disc_read_stop(EeCtx* c, const std::string& what, u32 file, const char* step, s32 answer) {
    sys_host_stop(c, what + " " + std::to_string(file) + ": the " + step + " answered " + std::to_string(answer),
                  {file, (u32)answer});
}
