// The game's fatal stops: PS2_SysError, PS2_SysError2 (a format and its
// values), PS2_SysError3 (a format and four values) and the assertion stop
// of the game's consistency checks. None of them returns.
#pragma once
#include <string>

#include "game/guest.h"

void PS2_SysError(EeCtx* c);
// (format, ...): a printf-style guest format and its values.
void PS2_SysError2(EeCtx* c);
// (format, first, second, third, fourth).
void PS2_SysError3(EeCtx* c);

// The assertion stop: PS2_SysError2 with the format at `fmt` (the game's
// "%s line %d" kind of text), the source name at `file` and the line.
[[noreturn]] void sys_assert_stop(EeCtx* c, u32 from, u32 fmt, u32 file, s32 line);

// A stop for a misuse that the game itself does not check: `what` is a host
// text (already formatted). Logged and then answered like the game's stops.
[[noreturn]] void sys_host_stop(EeCtx* c, const std::string& what, std::initializer_list<u32> values = {});

// A disc read its caller cannot wait out (a file the read queue refuses for
// good, a read that ends in an error; waiting would hang the game): the stop
// names what the file is for, its number, the step ("read request" or
// "read") and the answer, with the file and the answer as its values.
[[noreturn]] void sys_disc_read_stop(EeCtx* c, const std::string& what, u32 file, const char* step, s32 answer);

// Calls of the fatal stops from translated code: they never come back.
template <class... A>
[[noreturn]] void sys_error2(EeCtx* c, u32 from, A... args) {
    call(c, from, PS2_SysError2, args...);
    rt_fatal(c, "PS2_SysError2 returned");
}
template <class... A>
[[noreturn]] void sys_error3(EeCtx* c, u32 from, A... args) {
    call(c, from, PS2_SysError3, args...);
    rt_fatal(c, "PS2_SysError3 returned");
}

// Shift-JIS (the console's code page 932) bytes as UTF-8 for the log. Bytes
// that are no valid character show as \xNN, control bytes too (except tab
// and line feed).
std::string sys_sjis_to_utf8(const std::string& sjis);

// How many values a printf-style guest format takes (a '*' width or
// precision counts as one), at most `max`.
int sys_format_values(EeCtx* c, u32 fmt, int max = 8);
