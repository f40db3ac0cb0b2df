// The placement text file (placement_file.cpp) and the per-map table with
// its text file (map_table.cpp): their bodies, their function rows, and the
// reading and formatting that the two files share.
#pragma once
#include <bit>
#include <initializer_list>

#include "game/haichi/editor/haichi_layout.h"

void writehaichitxt_body(EeCtx* c, const HaichiLayout& L);
void readhaichitxt_body(EeCtx* c, const HaichiLayout& L);
void getnum2mapname_body(EeCtx* c, const HaichiLayout& L);
void getmapname2num_body(EeCtx* c, const HaichiLayout& L);
void writemaptbltxt_body(EeCtx* c, const HaichiLayout& L);
void readmaptbltxt_body(EeCtx* c, const HaichiLayout& L);
template <const HaichiLayout& L>
constexpr LayoutFunc text_files_funcs[] = {
    {&L.writehaichitxt, SIZE_UNKNOWN, layout_entry<L, writehaichitxt_body>},
    {&L.readhaichitxt, SIZE_UNKNOWN, layout_entry<L, readhaichitxt_body>},
    {&L.getnum2mapname, SIZE_UNKNOWN, layout_entry<L, getnum2mapname_body>},
    {&L.getmapname2num, SIZE_UNKNOWN, layout_entry<L, getmapname2num_body>},
    {&L.writemaptbltxt, SIZE_UNKNOWN, layout_entry<L, writemaptbltxt_body>},
    {&L.readmaptbltxt, SIZE_UNKNOWN, layout_entry<L, readmaptbltxt_body>},
};

// What both text files share: a file is read whole into the FIFO block
// under one key, its header line skipped, and then taken line by line into
// a 256-byte line buffer and split at its commas into at most 31 fields.
namespace haichi_text {

constexpr u32 FIFO_KEY = 0xD6E3, FIFO_BYTES = 0x100000;
constexpr u32 OPEN_WRITE = 0x602, OPEN_READ = 1;  // write only, create, truncate; read only
constexpr u32 NAME_BYTES = 128, LINE_BYTES = 256, WORD_BYTES = 64;
constexpr u32 FIELD_SLOTS = 32, FIELDS_MAX = 31;

// One value of a formatted text: an integer or address (its slot holds it
// sign-extended, as a register would) or a double (its bits).
struct FmtArg {
    u64 bits;
    FmtArg(s32 v) : bits((u64)(s64)v) {}
    FmtArg(u32 v) : bits((u64)(s64)(s32)v) {}
    FmtArg(double d) : bits(std::bit_cast<u64>(d)) {}
};
// sprintf of the guest format `fmt` into `buf`, cut to `cap` - 1 bytes and
// its end byte, so that no text, however long its values, writes past the
// buffer. The guest's own formatter reads the format.
void format(EeCtx* c, u32 buf, u32 cap, u32 fmt, std::initializer_list<FmtArg> args);

// A file opened for reading, its bytes in the FIFO block.
struct Reader {
    s32 fd = -1;
    u32 block = 0;  // the FIFO block's id
    u32 at = 0;     // the next byte in the block
    u32 left = 0;   // the bytes not yet taken
};
// Writes the text at `text` (its strlen bytes) to the opened file `fd`:
// true when the host took every byte.
bool write_text(EeCtx* c, const HaichiLayout& L, u32 self, s32 fd, u32 text);
// Logs that the file named at `name` was not written and why; the host file
// keeps what it held.
void log_unwritten(EeCtx* c, u32 name, const char* why);

// Takes the FIFO block (holding it in place), reads the opened file `fd`
// into it and skips the header line: all of it when the header has no
// newline. A negative count reads as no bytes.
Reader open_read(EeCtx* c, const HaichiLayout& L, u32 self, s32 fd);
// Closes the file and lets the block go (still cached under its key).
void close_read(EeCtx* c, const HaichiLayout& L, u32 self, const Reader& r);

// The fields of one line in the line buffer.
struct Fields {
    u32 at[FIELD_SLOTS];   // guest addresses; slots past `count` hold an empty text
    u16 len[FIELD_SLOTS];  // the bytes of each
    u32 count = 0;
    bool empty(u32 i) const { return len[i] == 0; }
};
// Copies the next line into the 256-byte buffer at `line`: up to its
// newline (taken, not copied) or the end of the bytes; a line of more than
// 255 bytes keeps its first 255 and the rest up to its newline is passed
// over. Then splits it in place at its commas, each made a zero byte.
// `blank` is a guest address holding an empty text.
void next_line(EeCtx* c, Reader& r, u32 line, u32 blank, Fields& f);
// Cuts field i to the 63 bytes a 64-byte word buffer holds, before it is
// scanned into one.
void cut_word(EeCtx* c, const Fields& f, u32 i);
// sscanf of field i with the number format `fmt` into the 32-bit word at
// `tmp`, preset to `preset`: the value, the preset when none reads.
s32 read_number(EeCtx* c, u32 self, const Fields& f, u32 i, u32 fmt, u32 tmp, s32 preset);

}  // namespace haichi_text
