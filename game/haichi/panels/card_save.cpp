// The memory-card save and load of the placement table. A start routine
// names the card file and its folder from a number and registers a task;
// the task carries the access out one step a frame, through the image's
// second card library (a socket, then one request a step, polled to its
// end in the next), shows the outcome in a result panel, waits until the
// panel is closed, closes the socket and ends in 5 (save) or 23 (load),
// which mcaccessendchk reports to the editor.
//
// Beyond the game's own code:
// - one access runs at a time: a start while one runs is refused and
//   logged (the game's would reset the running access's globals under its
//   task and leave two tasks stepping one state);
// - a task deletes itself once its access has ended, so that every access
//   gives its task record back to the pool of 46;
// - a load reads into mcsavebuf and only a whole read goes into the
//   table, with its header reset, so a short or failed read leaves the
//   table as it was;
// - the result panel is closed by the task on Circle or Cross in the
//   panel's input word (nothing else closes it);
// - a name format whose result does not fit its buffer refuses the start.
//
// Each task's states dispatch through a jump table of the image; its step
// entries are entered with the task's 16-byte frame: the command and
// result words of the completion poll, and the task record.
#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/haichi/panels/card_funcs.h"
#include "game/haichi/panels/card_records.h"
#include "runtime/iop/memcard.h"

#include <string>

namespace {

constexpr u32 FILE_BYTES = HaichiTable::SIZE;  // 44,084
constexpr u32 TASK_PRIO = 26;
constexpr u8 SAVE_FIRST = 6, SAVE_STEPS = 17, SAVE_FAIL = 19, SAVE_END = 5;
constexpr u8 LOAD_FIRST = 24, LOAD_STEPS = 9, LOAD_FAIL = 29, LOAD_END = 23;
constexpr u8 SAVE_FAILED = 1, LOAD_FAILED = 3;
constexpr s32 INFO_CHANGED = 0x9003;
constexpr u32 PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
constexpr u32 FRAME = 16, CMD_AT = 0, RESULT_AT = 4, REC_AT = 8;

// One access direction: its states and its rows.
struct Dir {
    u8 first, steps, fail, end, failed;
    Off HaichiLayout::*task;
    Off HaichiLayout::*table;
    const Off HaichiLayout::*labels[SAVE_STEPS];
};
constexpr Dir SAVE{SAVE_FIRST, SAVE_STEPS, SAVE_FAIL, SAVE_END, SAVE_FAILED, &HaichiLayout::mcsavetask,
                   &HaichiLayout::mcsavesteps,
                   {&HaichiLayout::mcsave6, &HaichiLayout::mcsave7, &HaichiLayout::mcsave8, &HaichiLayout::mcsave9,
                    &HaichiLayout::mcsave10, &HaichiLayout::mcsave11, &HaichiLayout::mcsave12,
                    &HaichiLayout::mcsave13, &HaichiLayout::mcsave14, &HaichiLayout::mcsave15,
                    &HaichiLayout::mcsave16, &HaichiLayout::mcsave17, &HaichiLayout::mcsave18,
                    &HaichiLayout::mcsave19, &HaichiLayout::mcsave20, &HaichiLayout::mcsave21,
                    &HaichiLayout::mcsave22}};
constexpr Dir LOAD{LOAD_FIRST, LOAD_STEPS, LOAD_FAIL, LOAD_END, LOAD_FAILED, &HaichiLayout::mcloadtask,
                   &HaichiLayout::mcloadsteps,
                   {&HaichiLayout::mcload24, &HaichiLayout::mcload25, &HaichiLayout::mcload26,
                    &HaichiLayout::mcload27, &HaichiLayout::mcload28, &HaichiLayout::mcload29,
                    &HaichiLayout::mcload30, &HaichiLayout::mcload31, &HaichiLayout::mcload32}};

// One call of a task: the layout, the task's own address and its frame.
struct Step {
    EeCtx* c;
    const HaichiLayout& L;
    const Dir& d;
    u32 self, sp;

    u32 at(const Off& row) const { return L.at(c, row); }
    u8 state() const { return ld<u8>(c, at(L.mcaccessstate)); }
    void to(u8 s) const { st<u8>(c, at(L.mcaccessstate), s); }
    void next() const { to((u8)(state() + 1)); }
    void fail() const {
        st<u8>(c, at(L.mcaccessresult), d.failed);
        to(d.fail);
    }
    s32 socket() const { return ld<s16>(c, at(L.mcsocketno)); }
    template <class... A>
    s32 lib(const Off& row, A... args) const {
        return call<s32>(c, self, at(row), args...);
    }
    // A request step: on to the next state when it is accepted.
    void request(s32 accepted) const {
        if (accepted == 0) next();
        else fail();
    }
    u32 panel() const {
        s8 r = ld<s8>(c, at(L.mcaccessresult));
        return ld<u32>(c, at(L.mcresultpanel) + 4u * (u32)(s32)r);
    }
};

enum class Poll { wait, failed, done, absent };

// The completion poll of a request with command `cmd`. `absent` is the
// save's search, whose result 2 (no such file) is an answer of its own.
Poll complete(const Step& k, s32 cmd, bool absent = false) {
    EeCtx* c = k.c;
    s32 p = k.lib(k.L.sceMc2CheckAsync, k.sp + CMD_AT, k.sp + RESULT_AT);
    if (p == 0) return Poll::wait;
    if (p == -1 || ld<s32>(c, k.sp + CMD_AT) != cmd) return k.fail(), Poll::failed;
    s32 r = ld<s32>(c, k.sp + RESULT_AT);
    if (r == 0) return Poll::done;
    if (r == 2 && absent) return Poll::absent;
    if (r == 2 || r == 19 || r == 22 || r == 111) return k.fail(), Poll::failed;
    return Poll::wait;  // polled again next frame, where nothing is pending any more
}

// The first step of either direction past the save's copy: the socket and
// the information request.
void open_socket(const Step& k) {
    EeCtx* c = k.c;
    const HaichiLayout& L = k.L;
    u32 prm = k.at(L.mcsocketprm);
    const u32 words[4] = {2, 2, 0, 0};
    for (u32 i = 0; i < 4; i++) McSocketPrm::words.set(c, prm, i, words[i]);
    McSocketPrm::flag.set(c, prm, 0);
    s32 s = k.lib(L.sceMc2CreateSocket, prm, k.at(L.mcsocketwork));
    st<s16>(c, k.at(L.mcsocketno), (s16)s);
    u16 low = (u16)s;
    if (low == 22 || low == 23) {
        st<s16>(c, k.at(L.mcsocketno), -1);
        return k.fail();
    }
    k.request(k.lib(L.sceMc2GetInfoAsync, k.socket(), k.at(L.mcinfo)));
}

// The information poll, the card checks and the search request.
void info_poll(const Step& k) {
    EeCtx* c = k.c;
    const HaichiLayout& L = k.L;
    s32 p = k.lib(L.sceMc2CheckAsync, k.sp + CMD_AT, k.sp + RESULT_AT);
    if (p == 0) return;
    if (p != 1 || ld<s32>(c, k.sp + CMD_AT) != MC2_CMD_GETINFO) return k.fail();
    s32 r = ld<s32>(c, k.sp + RESULT_AT);
    if (r != 0 && r != INFO_CHANGED) return k.fail();
    u32 info = k.at(L.mcinfo);
    u32 type = McInfo::type.get(c, info);
    if ((type != 1 && type != 2) || McInfo::formatted.get(c, info) != 1) return k.fail();
    k.request(k.lib(L.sceMc2SearchFileAsync, k.socket(), k.at(L.mcfilepath), k.at(L.mcsearchinfo)));
}

// The result panel, its wait and the socket's close (states 19-22 and
// 29-32, by their distance from the failure state).
void finish(const Step& k, u8 n) {
    EeCtx* c = k.c;
    const HaichiLayout& L = k.L;
    u32 panel = k.panel();
    switch (n) {
    case 0:
        call(c, k.self, k.at(L.openpanel), panel);
        return k.next();
    case 1:
        call(c, k.self, k.at(L.freepanelprim), panel);
        return k.next();
    case 2:
        if (EditPanel::padtrg.get(c, panel) & (PAD_CIRCLE | PAD_CROSS)) call(c, k.self, k.at(L.closepanel), panel);
        if (k.lib(L.ispanelclosed, panel) != 0) k.next();
        return;
    default: {
        if (k.socket() == -1) return k.to(k.d.end);
        u32 r = (u32)k.lib(L.sceMc2DeleteSocket, k.socket());
        if (r == 0x8001 || r == 0x8002) {
            st<s16>(c, k.at(L.mcsocketno), -1);
            return k.fail();
        }
        return k.to(k.d.end);
    }
    }
}

void copy_table(const Step& k, u32 to, u32 from) { call(k.c, k.self, libc::memcpy, to, from, FILE_BYTES); }

void save_step(const Step& k, u8 s) {
    EeCtx* c = k.c;
    const HaichiLayout& L = k.L;
    u32 path = k.at(L.mcfilepath), dir = k.at(L.mcdirname);
    switch (s) {
    case 6:
        copy_table(k, k.at(L.mcsavebuf), k.at(L.haichitbl));
        call(c, k.self, k.at(L.clrhaichihdr), k.at(L.mcsavebuf));
        return open_socket(k);
    case 7: return info_poll(k);
    case 8:
        switch (complete(k, MC2_CMD_SEARCHFILE, true)) {
        case Poll::done: return k.to(9);
        case Poll::absent: {
            // A new file needs room for itself: the free units times 1,024
            // in 32 bits, as the game computes it.
            u32 room = McInfo::free.get(c, k.at(L.mcinfo)) * 1024u;
            if (room > FILE_BYTES - 1) return k.to(13);
            return k.fail();
        }
        default: return;
        }
    case 9: return k.request(k.lib(L.sceMc2DeleteAsync, k.socket(), path));
    case 11: return k.request(k.lib(L.sceMc2DeleteAsync, k.socket(), dir));
    case 10:
    case 12:
        if (complete(k, MC2_CMD_DELETE) == Poll::done) k.next();
        return;
    case 13: return k.request(k.lib(L.sceMc2MkdirAsync, k.socket(), dir));
    case 14:
        if (complete(k, MC2_CMD_MKDIR) == Poll::done) k.next();
        return;
    case 15: return k.request(k.lib(L.sceMc2CreateFileAsync, k.socket(), path));
    case 16:
        if (complete(k, MC2_CMD_CREATEFILE) == Poll::done) k.next();
        return;
    case 17: return k.request(k.lib(L.sceMc2WriteFileAsync, k.socket(), path, k.at(L.mcsavebuf), 0, FILE_BYTES));
    case 18:
        if (complete(k, MC2_CMD_WRITEFILE) == Poll::done) {
            st<u8>(c, k.at(L.mcaccessresult), 0);
            k.next();
        }
        return;
    default: return finish(k, (u8)(s - SAVE_FAIL));
    }
}

void load_step(const Step& k, u8 s) {
    EeCtx* c = k.c;
    const HaichiLayout& L = k.L;
    switch (s) {
    case 24: return open_socket(k);
    case 25: return info_poll(k);
    case 26:
        if (complete(k, MC2_CMD_SEARCHFILE) == Poll::done) k.next();
        return;
    case 27:
        return k.request(
            k.lib(L.sceMc2ReadFileAsync, k.socket(), k.at(L.mcfilepath), k.at(L.mcsavebuf), 0, FILE_BYTES));
    case 28:
        if (complete(k, MC2_CMD_READFILE) == Poll::done) {
            // Only a whole read reaches the table; its header is the
            // editor's own again, so the table keeps its 256 entries.
            copy_table(k, k.at(L.haichitbl), k.at(L.mcsavebuf));
            call(c, k.self, k.at(L.clrhaichihdr), k.at(L.haichitbl));
            st<u8>(c, k.at(L.mcaccessresult), 0);
            k.next();
        }
        return;
    default: return finish(k, (u8)(s - LOAD_FAIL));
    }
}

// One call of a task. `entry` 0 is the task's start: it opens the frame
// and dispatches on the state through the image's table; a state entered
// by a jump runs on the frame the dispatch left. Either way the call ends
// in the one epilogue, which deletes the task once its access has ended.
void run_task(EeCtx* c, const HaichiLayout& L, const Dir& d, u8 entry) {
    u32 self = L.at(c, L.*d.task);
    if (entry == 0) {
        u32 rec = arg(c, 0);
        sp_lower(c, FRAME);
        st<u32>(c, c->r[R_SP].w[0] + REC_AT, rec);
        u8 idx = (u8)(ld<u8>(c, L.at(c, L.mcaccessstate)) - d.first);
        if (idx < d.steps) {
            u32 to = jump_word(c, L.at(c, L.*d.table), idx);
            u8 n = 0;
            while (n < d.steps && to != L.label(c, L.*d.labels[n])) n++;
            if (n == d.steps) return jump(c, to);
            entry = (u8)(d.first + n);
        }
    }
    u32 sp = c->r[R_SP].w[0];
    if (entry != 0) {
        Step k{c, L, d, self, sp};
        if (&d == &SAVE) save_step(k, entry);
        else load_step(k, entry);
    }
    if (ld<u8>(c, L.at(c, L.mcaccessstate)) == d.end) {
        u32 rec = ld<u32>(c, sp + REC_AT);
        if (rec) call(c, self, addr_of::SYS_DelTask, rec);
    }
    c->r[R_SP].d[0] = sext32(sp + FRAME);
}

// Formats a card name with the image's format into `buf`, at most `bytes`
// bytes with its end; false when it does not fit. The guest formatter
// makes the text on the host, so no format can write past anything.
bool card_name(EeCtx* c, const HaichiLayout& L, const Off& buf, const Off& bytes, const Off& fmt, s32 no) {
    GuestFrame args(c, 16);  // the va_list: the number, twice for the path
    st<u64>(c, args.addr(0), sext32((u32)no));
    st<u64>(c, args.addr(8), sext32((u32)no));
    std::string name = libc_format(c, L.at(c, fmt), args.addr(0));
    if ((u64)name.size() + 1 > L.off(c, bytes)) return false;
    for (u32 i = 0; i < (u32)name.size(); i++) st<u8>(c, L.at(c, buf) + i, (u8)name[i]);
    st<u8>(c, L.at(c, buf) + (u32)name.size(), 0);
    return true;
}

void start(EeCtx* c, const HaichiLayout& L, const Off& self_row, const Dir& d, const char* what) {
    u32 self = L.at(c, self_row);
    s32 no = arg<s32>(c, 0);
    u8 s = ld<u8>(c, L.at(c, L.mcaccessstate));
    if (s != 0 && s != SAVE_END && s != LOAD_END) {
        rt_log("haichi", "card %s %d: an access is running (state %u); not started", what, no, (unsigned)s);
        return;
    }
    // Both names are made before anything changes: a name that does not
    // fit starts nothing.
    if (!card_name(c, L, L.mcfilepath, L.mcfilepath_bytes, L.mcpathfmt, no) ||
        !card_name(c, L, L.mcdirname, L.mcdirname_bytes, L.mcdirfmt, no)) {
        rt_log("haichi", "card %s %d: the card names do not fit their buffers; not started", what, no);
        return;
    }
    st<u8>(c, L.at(c, L.mcaccessstate), d.first);
    st<u8>(c, L.at(c, L.mcaccessresult), 0);
    st<u16>(c, L.at(c, L.mcfileno), (u16)no);
    st<s16>(c, L.at(c, L.mcsocketno), -1);
    call(c, self, addr_of::SYS_RgstTask, L.at(c, L.*d.task), 0u, TASK_PRIO);
}

}  // namespace

// (no): starts a save of the placement table to card file `no`.
void mcsavestart_body(EeCtx* c, const HaichiLayout& L) { start(c, L, L.mcsavestart, SAVE, "save"); }

// (no): starts a load of card file `no` into the placement table.
void mcloadstart_body(EeCtx* c, const HaichiLayout& L) { start(c, L, L.mcloadstart, LOAD, "load"); }

// () -> 0 while an access runs (or none has run), 1 once it has ended
// well, 2 once it has failed.
void mcaccessendchk_body(EeCtx* c, const HaichiLayout& L) {
    s8 s = ld<s8>(c, L.at(c, L.mcaccessstate));
    if (s != SAVE_END && s != LOAD_END) return ret(c, 0);
    s8 r = ld<s8>(c, L.at(c, L.mcaccessresult));
    ret(c, r == 0 || r == 2 ? 1 : 2);
}

// (task record): one step of the save.
void mcsavetask_body(EeCtx* c, const HaichiLayout& L) { run_task(c, L, SAVE, 0); }
// (task record): one step of the load.
void mcloadtask_body(EeCtx* c, const HaichiLayout& L) { run_task(c, L, LOAD, 0); }

template <u8 State>
void mcsavetask_state_body(EeCtx* c, const HaichiLayout& L) {
    run_task(c, L, SAVE, State);
}
template <u8 State>
void mcloadtask_state_body(EeCtx* c, const HaichiLayout& L) {
    run_task(c, L, LOAD, State);
}
template void mcsavetask_state_body<6>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<7>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<8>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<9>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<10>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<11>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<12>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<13>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<14>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<15>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<16>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<17>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<18>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<19>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<20>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<21>(EeCtx*, const HaichiLayout&);
template void mcsavetask_state_body<22>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<24>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<25>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<26>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<27>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<28>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<29>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<30>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<31>(EeCtx*, const HaichiLayout&);
template void mcloadtask_state_body<32>(EeCtx*, const HaichiLayout&);

// The image's card library: the host card's calls, with the arguments as
// the guest passed them.
void sceMc2CreateSocket_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2CreateSocket(c); }
void sceMc2DeleteSocket_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2DeleteSocket(c); }
void sceMc2GetInfoAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2GetInfoAsync(c); }
void sceMc2SearchFileAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2SearchFileAsync(c); }
void sceMc2DeleteAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2DeleteAsync(c); }
void sceMc2MkdirAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2MkdirAsync(c); }
void sceMc2CreateFileAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2CreateFileAsync(c); }
void sceMc2WriteFileAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2WriteFileAsync(c); }
void sceMc2ReadFileAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2ReadFileAsync(c); }
void sceMc2CheckAsync_body(EeCtx* c, const HaichiLayout&) { hle_sceMc2CheckAsync(c); }

HAICHI_REGISTER(card_save, "the memory-card save and load", card_funcs);
