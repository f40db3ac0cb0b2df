// The save files on the memory card: one directory per save, named with
// the slot number, holding the icon system file, the icon file, the data
// file (the save image) and the header file, written in that order by a
// step machine that the save task calls once a frame.
#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/guest_memory.h"
#include "game/main/core/glb_data.h"
#include "runtime/iop/memcard.h"

namespace {

constexpr s32 STEPS = 21;
constexpr u32 ICON_SYS_SIZE = 964, ICON_SIZE = 0x6A96, IMAGE_SIZE = 0xF200, HEADER_SIZE = 1024;
constexpr u32 ICON_FILE = 0x648A, IMAGE_KEY = 0xD837;
// The steps that write the four files: a listing of the file, its delete
// when it is there, and its write.
constexpr s32 FIRST_FILE_STEP = 9;

// The icon system file's fields.
constexpr u32 IS_MAGIC = 0, IS_LINE2 = 6, IS_ALPHA = 12, IS_COLOURS = 16, IS_LIGHTS = 80, LIGHTS_SIZE = 112;
constexpr u32 IS_TITLE = 192, IS_LIST_ICON = 260, IS_COPY_ICON = 324, IS_DELETE_ICON = 388;
constexpr u32 TITLE_LINE2 = 14, ALPHA = 96;
constexpr u32 CORNERS[4][4] = {{128, 0, 0, 0}, {0, 128, 0, 0}, {0, 0, 128, 0}, {128, 128, 128, 0}};

struct Writer {
    EeCtx* c;
    const SaveLayout& L;
    u32 self;

    u32 at(const Off& row) const { return L.at(c, row); }
    s32 step() const { return (s32)ld<u32>(c, at(L.SL_WriteStep)); }
    void go(s32 n) const { st<u32>(c, at(L.SL_WriteStep), (u32)n); }
    void strcpy(u32 dst, u32 src) const { call(c, self, addr_of::strcpy, dst, src); }
    void strcat(u32 dst, u32 src) const { call(c, self, addr_of::strcat, dst, src); }
    u32 dir() const { return at(L.SL_SaveDirPath); }
    u32 path() const { return at(L.SL_SaveFilePath); }

    // The directory path followed by a file's two strings.
    void file_path(const Off& first, const Off& second) const {
        strcpy(path(), dir());
        strcat(path(), at(first));
        strcat(path(), at(second));
    }
    // The data file bears the directory's name inside it.
    void data_path() const {
        strcpy(path(), dir());
        strcat(path(), dir());
    }

    // After a delete, make or write that did not answer 1: -2 (the card is
    // gone) and every other failure end the write; 0 asks again.
    s32 rule_a(s32 r) const {
        if (r == 0) return 0;
        go(0);
        return r == -2 ? -2 : -1;
    }
    // After a listing: its failures end the write; any answer the step
    // does not take asks again.
    s32 rule_b(s32 r) const {
        if (r == -1 || r == -2) {
            go(0);
            return r;
        }
        return 0;
    }

    s32 get_dir(u32 pattern, u32 max) const {
        return call<s32>(c, self, dll_main_calls.MC_GetDir, pattern, max, at(L.SL_SaveFileTable));
    }
    s32 remove(u32 p) const { return call<s32>(c, self, dll_main_calls.MC_Delete, p); }
    s32 write(u32 p, u32 data, u32 size) const { return call<s32>(c, self, dll_main_calls.MC_Write, p, data, size); }

    u32 fifo_address(u32 key) const {
        u32 handle = call<u32>(c, self, addr_of::FIFO_GetHandle, key);
        return call<u32>(c, self, addr_of::FIFO_GetAddress, handle);
    }

    void begin(s32 mode) const;
    void build_icon_sys() const;
    void build_header(s16 place1, s16 place2) const;
    s32 remove_old(s32 n) const;
    s32 file_step(s32 n, s32 mode, s16 place1, s16 place2) const;
};

// Step 0: the slot number and the directory's path.
void Writer::begin(s32 mode) const {
    u32 n;
    if (mode == 0) {
        n = call<u32>(c, self, at(L.SL_GetSlotWindowNo)) & 0xFF;
        st<u8>(c, at(L.SL_NewSaveNo), (u8)n);
    } else {
        u32 cursor = call<u32>(c, self, at(L.SL_GetSlotWindowNo));
        n = SL_SlotDirRecF::slot.get(c, at(L.SL_SlotDirRec) + SL_SlotDirRecF::SIZE * cursor);
    }
    st<u8>(c, at(L.SL_SaveNo), (u8)n);
    {
        GuestFrame f(c, 16);
        u32 text = f.addr(0);
        vcall(c, self, addr_of::sprintf, text, at(L.SL_DirNoFormat), n);
        strcpy(dir(), at(L.SL_DirPrefix));
        strcat(dir(), at(L.SL_DirStem));
        strcat(dir(), text);
    }
    if (mode == 0) return go(7);
    strcpy(at(L.SL_SaveListPath), dir());
    strcat(at(L.SL_SaveListPath), at(L.SL_ListSuffix));
    go(1);
}

// Appends the digit string of `d` (0..9) to the title.
void append_digit(const Writer& w, u32 title, u32 d) {
    w.strcat(title, ld<u32>(w.c, w.at(w.L.SL_TitleDigits) + 4 * d));
}

void Writer::build_icon_sys() const {
    u32 is = at(L.SL_IconSys);
    call(c, self, addr_of::memset, is, 0u, ICON_SYS_SIZE);
    strcpy(is + IS_MAGIC, at(L.SL_IconMagic));
    st<u16>(c, is + IS_LINE2, (u16)TITLE_LINE2);
    st<u32>(c, is + IS_ALPHA, ALPHA);
    for (u32 k = 0; k < 4; k++)
        for (u32 j = 0; j < 4; j++) st<u32>(c, is + IS_COLOURS + 16 * k + 4 * j, CORNERS[k][j]);
    copy_words(c, is + IS_LIGHTS, at(L.SL_IconLights), LIGHTS_SIZE);

    // "<line 1><slot text>NN<time text>H[H]<colon text>MM". The game's
    // clock stops at 99:59, so only restored data shows more: the title
    // stops there too (the header keeps the bytes as they are).
    u32 title = is + IS_TITLE;
    u32 slot = (u32)ld<u8>(c, at(L.SL_SaveNo)) + 1;
    u32 hours = GlbPlayHour.get(c), minutes = GlbPlayMin.get(c);
    if (hours > 99) hours = 99, minutes = 59;
    if (minutes > 59) minutes = 59;
    strcpy(title, at(L.SL_TitleLine1));
    strcat(title, at(L.SL_TitleSlotText));
    append_digit(*this, title, slot / 10 % 10);
    append_digit(*this, title, slot % 10);
    strcat(title, at(L.SL_TitleTimeText));
    if (hours >= 10) append_digit(*this, title, hours / 10);
    append_digit(*this, title, hours % 10);
    strcat(title, at(L.SL_TitleColonText));
    append_digit(*this, title, minutes / 10);
    append_digit(*this, title, minutes % 10);

    strcpy(is + IS_LIST_ICON, at(L.SL_IconListName));
    strcpy(is + IS_COPY_ICON, at(L.SL_IconCopyName));
    strcpy(is + IS_DELETE_ICON, at(L.SL_IconDeleteName));
}

// Copies a name up to its terminator, but never more than the field holds
// (a name that fills its field is kept without one).
void copy_name(EeCtx* c, u32 dst, u32 src, u32 room) {
    for (u32 i = 0; i < room; i++) {
        u8 b = ld<u8>(c, src + i);
        st<u8>(c, dst + i, b);
        if (b == 0) return;
    }
}

// The header record's summary: the first pilot, the first unit, the play
// time, where the game was saved and when. Its other bytes stay as they are.
void Writer::build_header(s16 place1, s16 place2) const {
    using H = SL_SlotInfoF;
    u32 h = at(L.SL_SaveHeader);
    H::level.set(c, h, GlbPilotRec::level.get(c, GlbPilotRec::at(0)));
    copy_name(c, h + H::pilot, GlbPilotRec::at(0), H::PILOT_BYTES);
    copy_name(c, h + H::vrek, GlbVrekRec::at(0), H::VREK_BYTES);
    H::hours.set(c, h, GlbPlayHour.get(c));
    H::minutes.set(c, h, GlbPlayMin.get(c));
    H::seconds.set(c, h, GlbPlaySec.get(c));
    H::place1.set(c, h, (u8)place1);
    H::place2.set(c, h, (u16)place2);
    GuestFrame f(c, 8);
    u32 clock = f.addr(0);
    call(c, self, dll_main_calls.sceCdReadClock, clock);
    H::year.set(c, h, ld<u8>(c, clock + 7));
    H::month.set(c, h, ld<u8>(c, clock + 6));
    H::day.set(c, h, ld<u8>(c, clock + 5));
    H::hour.set(c, h, ld<u8>(c, clock + 3));
    H::minute.set(c, h, ld<u8>(c, clock + 2));
    H::second.set(c, h, ld<u8>(c, clock + 1));
}

// Steps 2 to 5: the old save's four files go, whatever the card answers
// but the card's absence and "still running"; step 6 takes the directory.
s32 Writer::remove_old(s32 n) const {
    if (n == 6) {
        s32 r = remove(dir());
        if (r != 1) return rule_a(r);
        go(7);
        return 0;
    }
    s32 r = remove(path());
    if (r == 0) return 0;
    if (r == -2) {
        go(0);
        return -2;
    }
    if (n == 2) file_path(L.SL_IconPath1, L.SL_IconPath2);
    if (n == 3) data_path();
    if (n == 4) file_path(L.SL_HeaderPath1, L.SL_HeaderPath2);
    go(n + 1);
    return 0;
}

// Steps 9 to 20, three for each file: is it there, delete it, write it.
s32 Writer::file_step(s32 n, s32 mode, s16 place1, s16 place2) const {
    s32 file = (n - FIRST_FILE_STEP) / 3, phase = (n - FIRST_FILE_STEP) % 3;
    if (phase == 0) {
        s32 r = get_dir(path(), 1);
        if (r == 1) {
            // A new save goes into a slot the scan showed empty: a file
            // there is a save the listing did not show, never replaced.
            if (mode == 0) {
                rt_log("save", "slot %u holds files the card listing did not show: nothing is replaced",
                       (u32)ld<u8>(c, at(L.SL_SaveNo)));
                go(0);
                return -1;
            }
            go(n + 1);
            return 0;
        }
        if (r == -3 || r == -4) {
            go(n + 2);
            return 0;
        }
        return rule_b(r);
    }
    if (phase == 1) {
        s32 r = remove(path());
        if (r != 1) return rule_a(r);
        go(n + 1);
        return 0;
    }
    u32 data = 0, size = 0;
    switch (file) {
    case 0: data = at(L.SL_IconSys), size = ICON_SYS_SIZE; break;
    case 1:
        data = fifo_address(call<u32>(c, self, addr_of::DISC_GetFifoId, ICON_FILE)), size = ICON_SIZE;
        break;
    case 2: data = fifo_address(IMAGE_KEY), size = IMAGE_SIZE; break;
    default: data = at(L.SL_SaveHeader), size = HEADER_SIZE; break;
    }
    s32 r = write(path(), data, size);
    if (r != 1) return rule_a(r);
    switch (file) {
    case 0: file_path(L.SL_IconPath1, L.SL_IconPath2); break;
    case 1: data_path(); break;
    case 2:
        build_header(place1, place2);
        file_path(L.SL_HeaderPath1, L.SL_HeaderPath2);
        break;
    default:
        // The header, written last, is closed: the card layer learns that
        // the folder holds a whole save, so that a stop from now on keeps
        // it (before, a stop takes a first save's folder away again and
        // puts an overwritten save's old files back).
        mc_save_written(dir());
        go(0);
        return 1;
    }
    go(n + 1);
    return 0;
}

// SL_WriteSaveFiles(mode, place1, place2): one step a call; 0 working, 1
// written, -1 or -2 failed (-2 the card is gone).
void SL_WriteSaveFiles_body(EeCtx* c, const SaveLayout& L) {
    s32 mode = arg<s32>(c, 0);
    s16 place1 = arg<s16>(c, 1), place2 = arg<s16>(c, 2);
    Writer w{c, L, L.at(c, L.SL_WriteSaveFiles)};
    s32 n = w.step();
    if (n < 0 || n >= STEPS) return ret(c, 0);
    switch (n) {
    case 0: w.begin(mode); return ret(c, 0);
    case 1: {
        s32 r = w.get_dir(w.at(L.SL_SaveListPath), 6);
        if (r > 0) w.go(8);
        else if (r == -3) w.go(7);
        else if (r == -4) w.file_path(L.SL_IconSysPath1, L.SL_IconSysPath2), w.go(2);
        else return ret(c, w.rule_b(r));
        return ret(c, 0);
    }
    case 7: {
        s32 r = call<s32>(c, w.self, dll_main_calls.MC_MkDir, w.dir());
        if (r != 1) return ret(c, w.rule_a(r));
        w.go(8);
        return ret(c, 0);
    }
    case 8:
        w.build_icon_sys();
        w.file_path(L.SL_IconSysPath1, L.SL_IconSysPath2);
        w.go(9);
        return ret(c, 0);
    default: break;
    }
    if (n <= 6) return ret(c, w.remove_old(n));
    ret(c, w.file_step(n, mode, place1, place2));
}

template <const SaveLayout& L>
constexpr LayoutFunc save_files_funcs[] = {
    {&L.SL_WriteSaveFiles, SIZE_UNKNOWN, layout_entry<L, SL_WriteSaveFiles_body>},
};
}  // namespace

SAVE_REGISTER(save_files, "the save files", save_files_funcs);
