// The name-entry keyboard: a full-screen window in which the player types a
// name with the pad. One task loads the keyboard graphics and the picture
// behind a held fade, fades in, lets the player edit the name on a grid of
// three character pages and a command column (the three pages, delete,
// end), and leaves its result (10 decided, 2 cancelled) for the caller,
// who takes the name, fades out and closes it; the task then releases its
// prims, textures and disc read and deletes itself. From the fade-in on it
// draws itself every frame through the window frame service and the text
// layer.
#include "game/dll_main_calls.h"
#include "game/fmap/fmap.h"
#include "game/tmap/town/input_name_layout.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_error.h"
#include "game/main/core/sys_task.h"
#include "game/tmap/town/town_records.h"
#include "game/guest_memory.h"

namespace {
using W = INPUTNAME_Work;
using Q = B3D2DQuad;

// The order of the numbers matters: Reset and after_case take a state of ST_FADE_IN or more to
// mean that the 90 prims exist, so a new loading state has to stay below it.
constexpr s32 ST_SETUP = 0, ST_READ_KEYS = 1, ST_KEYS = 2, ST_READ_PICTURE = 3, ST_PICTURE = 4, ST_FADE_IN = 5,
              ST_EDIT = 6, ST_DONE = 7, ST_CLOSE = 8, ST_RELEASE = 9, STATES = 10;
// The caller polls these through GetInfo. NO_RESULT stands from Open until the player ends or
// cancels, and SuspendOFF puts it back.
constexpr s32 DECIDED = 10, CANCELLED = 2, NO_RESULT = -1;
// The keyboard's prims take the global numbers 1019 to 1108; the P_ constants are offsets from the
// first of them.
constexpr u32 KEYS_FILE = 450, PRIMS = 90, FIRST_PRIM = 1019;
constexpr u16 PAD_L2 = 0x0001, PAD_R2 = 0x0002, PAD_L1 = 0x0004, PAD_R1 = 0x0008, PAD_CIRCLE = 0x0020,
              PAD_CROSS = 0x0040, PAD_SQUARE = 0x0080, PAD_START = 0x0800, PAD_UP = 0x1000, PAD_RIGHT = 0x2000,
              PAD_DOWN = 0x4000, PAD_LEFT = 0x8000;
constexpr u32 SND_MOVE = 252, SND_OK = 253, SND_CANCEL = 254, SND_REFUSED = 255;
// The command column's rows.
constexpr s32 CMD_ROWS = 5, CMD_DELETE = 3, CMD_END = 4;
// Prims of the frame the pass adjusts, from the first.
constexpr u32 P_KEYS = 0, P_END_BACK = 60, P_PAGE = 61, P_GRID_CURSOR = 62, P_KIND1_FIRST = 83, P_KIND1_LAST = 86,
              P_NAME_CURSOR = 87, P_NAME_MARK = 88, P_PICTURE = 89;

// The methods are const because they change guest memory and not the struct. Nothing is cached, so
// a value taken from a getter goes stale once a setter or another function writes the field.
struct Kb {
    EeCtx* c;
    const InputNameLayout& L;
    // Guest address of INPUTNAME_Task, handed along with each call made through this struct.
    u32 self;
    u32 w;

    s32 state() const { return W::state.get(c, w); }
    void to(s32 s) const { W::state.set(c, w, (u8)s); }
    u8 kind() const { return W::kind.get(c, w); }
    u8 page() const { return W::page.get(c, w); }
    // Tables hold two-byte entries, so index 2 reads at table + 4.
    s16 s16_of(u32 table, u32 i) const { return ld<s16>(c, table + 2 * i); }
    // Counts the character columns alone. A cursor column equal to this count means the command
    // column, which stands just right of the grid.
    s32 columns(u32 p) const { return s16_of(L.pair(c, L.INPUTNAME_Columns_hi_51eec, L.INPUTNAME_Columns_lo_51ef4), p); }
    s32 rows(u32 p) const { return s16_of(L.pair(c, L.INPUTNAME_Rows_hi_51f30, L.INPUTNAME_Rows_lo_51f34), p); }
    // The length goes by the kind of name, not by the page shown, so changing page never moves the
    // end of the field.
    s32 max_len() const { return s16_of(L.pair(c, L.INPUTNAME_MaxLen_hi_521d4, L.INPUTNAME_MaxLen_lo_521d8), kind()); }
    // An address and not a character: it is the source for one-byte copies and comparisons.
    u32 blank_char() const { return L.pair(c, L.INPUTNAME_BlankChar_hi_522f8, L.INPUTNAME_BlankChar_lo_52320); }
    u32 blank_name() const { return L.pair(c, L.INPUTNAME_BlankName_hi_522b8, L.INPUTNAME_BlankName_lo_522c0); }
    // One byte to a character, so character i of the name lies i bytes in.
    u32 pos(s32 i) const { return W::name.at(w) + (u32)i; }
    // Buttons newly pressed this frame. edit sets it beside repeat() to tell a fresh press from a
    // held direction.
    u32 trigger() const { return ld<u16>(c, L.pair(c, L.PadTrigger_hi_51f5c, L.PadTrigger_lo_51f60)); }
    u32 repeat() const { return ld<u16>(c, L.pair(c, L.PadRepeat_INPUTNAME_Task_hi, L.PadRepeat_INPUTNAME_Task_lo)); }
    void sound(u32 n) const { call(c, self, addr_of::SNDDRV_StartSound, n); }
    s32 ncmp(u32 a, u32 b, s32 n) const { return call<s32>(c, self, addr_of::strncmp, a, b, n); }
    // With n = 1 this writes one byte and adds no terminator, so edits inside the name leave its
    // end where it was.
    void ncpy(u32 to, u32 from, s32 n) const { call(c, self, addr_of::strncpy, to, from, n); }
    // Takes an offset from the first prim and gives the prim's address: with firstPrim at 1019,
    // prim(61) fetches number 1080.
    u32 prim(u32 i) const { return call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, (u32)W::firstPrim.get(c, w) + i); }
};

// Gives the address of the cell that holds the running task's record, not the record itself;
// callers load or store through it.
u32 task_word(EeCtx* c, const InputNameLayout& L, const Off& hi, const Off& lo) { return L.pair(c, hi, lo); }
// The running keyboard's work, through a function's own pair.
u32 open_work(EeCtx* c, const InputNameLayout& L, const Off& hi, const Off& lo) {
    // A zero cell is not tested for here, so SuspendON, SuspendOFF, Close, GetInfo and GetName
    // need a keyboard that is open.
    return SYS_TaskRec::work.get(c, ld<u32>(c, task_word(c, L, hi, lo)));
}

// A zero cell means that no keyboard runs: IsEnd then answers 1 and Reset returns at once. A
// running task is not deleted here.
void INPUTNAME_Init_body(EeCtx* c, const InputNameLayout& L) {
    st<u32>(c, task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Init_hi, L.INPUTNAME_TaskRec_INPUTNAME_Init_lo), 0);
}

// Registers the task and fills its work; loading starts when the task first runs. For kind 0 the
// subject is added to a picture base, for other kinds it picks the record whose name is to be
// edited.
void INPUTNAME_Open_body(EeCtx* c, const InputNameLayout& L) {
    u32 self = L.at(c, L.INPUTNAME_Open);
    u8 kind = (u8)arg(c, 0);
    s32 subject = (s32)arg(c, 1);
    u32 entry = L.pair(c, L.INPUTNAME_TaskEntry_INPUTNAME_Open_hi, L.INPUTNAME_TaskEntry_INPUTNAME_Open_lo);
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, entry, W::SIZE, 254u);
    st<u32>(c, task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Open_hi, L.INPUTNAME_TaskRec_INPUTNAME_Open_lo), rec);
    rec = ld<u32>(c, task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Open_hi, L.INPUTNAME_TaskRec_INPUTNAME_Open_read_lo));
    if (rec == 0)
        sys_error2(c, self, L.pair(c, L.INPUTNAME_ErrorMsg_INPUTNAME_Open_hi, L.INPUTNAME_ErrorMsg_INPUTNAME_Open_lo));
    u32 w = SYS_TaskRec::work.get(c, rec);
    W::result.set(c, w, NO_RESULT);
    W::state.set(c, w, ST_SETUP);
    W::kind.set(c, w, kind);
    u32 name = W::name.at(w);
    if (kind == 0) {
        // The order of the two copies matters: the second overwrites the start of the first, so
        // bytes 0 to 7 come from text B and bytes 8 to 12 from text A.
        copy_bytes(c, name, L.pair(c, L.INPUTNAME_DefaultTextA_INPUTNAME_Open_hi, L.INPUTNAME_DefaultTextA_INPUTNAME_Open_lo), 13);
        copy_bytes(c, name, L.pair(c, L.INPUTNAME_DefaultTextB_INPUTNAME_Open_hi, L.INPUTNAME_DefaultTextB_INPUTNAME_Open_lo), 8);
        u32 base = ld<u32>(c, L.pair(c, L.INPUTNAME_PictureBase0_INPUTNAME_Open_hi, L.INPUTNAME_PictureBase0_INPUTNAME_Open_lo));
        W::picture.set(c, w, base + (u32)subject);
    } else {
        // The template goes in first so that the places after a short stored name keep the
        // template's bytes.
        copy_bytes(c, name, L.pair(c, L.INPUTNAME_NameTemplate_INPUTNAME_Open_hi, L.INPUTNAME_NameTemplate_INPUTNAME_Open_lo), 17);
        // A negative subject picks a stock record by its complement: -1 is stock record 0, -2 is
        // stock record 1. Zero and up index the ordinary records directly.
        bool stock = subject < 0;
        u32 unit = stock ? GlbStockVrekRec::at((u32)~subject) : GlbVrekRec::at((u32)subject);
        u16 first_part = stock ? GlbStockVrekRec::parts.get(c, unit) : GlbVrekRec::parts.get(c, unit);
        // The stored name's characters over the template, its terminator
        // not copied; the buffer holds sixteen, so a longer name is cut.
        if (ld<u8>(c, unit) != 0)
            for (u32 i = 0; i < W::NAME_CHARS && ld<u8>(c, unit + i) != 0; i++) st<u8>(c, name + i, ld<u8>(c, unit + i));
        // One four-byte base for each kind, so kind 1 reads at table + 4. The base plus the
        // record's first part is the number of the picture file to read.
        u32 table = stock ? L.pair(c, L.INPUTNAME_PictureTable_Open_stock_hi, L.INPUTNAME_PictureTable_Open_lo)
                          : L.pair(c, L.INPUTNAME_PictureTable_Open_hi, L.INPUTNAME_PictureTable_Open_lo);
        W::picture.set(c, w, ld<u32>(c, table + 4u * kind) + first_part);
    }
    // In request, keyTexture and picTexture, -1 means nothing is held. Reset goes by this to
    // release just what was taken, so all three must be set before the task can be ended.
    W::request.set(c, w, -1);
    W::priority.set(c, w, 128);
    W::brightStep.set(c, w, 4);
    W::firstPrim.set(c, w, (s32)FIRST_PRIM);
    W::camera.set(c, w, 3);
    W::keyTexture.set(c, w, -1);
    W::picTexture.set(c, w, -1);
    W::suspend.set(c, w, 0);
}

// The flag acts on the drawing alone: draw dims the screen step by step and stops the cursor's
// phase. State and result stay as they are.
void INPUTNAME_SuspendON_body(EeCtx* c, const InputNameLayout& L) {
    W::suspend.set(c, open_work(c, L, L.INPUTNAME_TaskRec_INPUTNAME_SuspendON_hi, L.INPUTNAME_TaskRec_INPUTNAME_SuspendON_lo), 1);
}

// Sends the player back to editing, with the name and cursor places kept and the old result wiped
// so that the caller does not see it again. The frame must already be set up, because ST_EDIT
// makes the task draw.
void INPUTNAME_SuspendOFF_body(EeCtx* c, const InputNameLayout& L) {
    u32 w = open_work(c, L, L.INPUTNAME_TaskRec_INPUTNAME_SuspendOFF_hi, L.INPUTNAME_TaskRec_INPUTNAME_SuspendOFF_lo);
    W::state.set(c, w, ST_EDIT);
    W::result.set(c, w, NO_RESULT);
    W::suspend.set(c, w, 0);
}

// Nothing is released here; that happens when the task next runs its closing case. The caller must
// take the name before this, since the work goes with the task, and can then wait on IsEnd.
void INPUTNAME_Close_body(EeCtx* c, const InputNameLayout& L) {
    W::state.set(c, open_work(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Close_hi, L.INPUTNAME_TaskRec_INPUTNAME_Close_lo), ST_CLOSE);
}

// Answers 1 both before a keyboard is opened and after Reset has cleared the cell.
void INPUTNAME_IsEnd_body(EeCtx* c, const InputNameLayout& L) {
    u32 cell = task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_IsEnd_hi, L.INPUTNAME_TaskRec_INPUTNAME_IsEnd_lo);
    ret(c, ld<u32>(c, cell) == 0 ? 1 : 0);
}

// The result goes out twice, through the caller's pointer and as the return value; it is -1 while
// the player is still editing.
void INPUTNAME_GetInfo_body(EeCtx* c, const InputNameLayout& L) {
    u32 w = open_work(c, L, L.INPUTNAME_TaskRec_INPUTNAME_GetInfo_hi, L.INPUTNAME_TaskRec_INPUTNAME_GetInfo_lo);
    s32 result = W::result.get(c, w);
    st<s32>(c, arg(c, 0), result);
    ret(c, result);
}

// Copies up to the terminator, so blanks at the end of the name come along. The caller's buffer
// must have room for the full field and the terminator.
void INPUTNAME_GetName_body(EeCtx* c, const InputNameLayout& L) {
    u32 self = L.at(c, L.INPUTNAME_GetName);
    u32 to = arg(c, 0);
    u32 w = open_work(c, L, L.INPUTNAME_TaskRec_INPUTNAME_GetName_hi, L.INPUTNAME_TaskRec_INPUTNAME_GetName_lo);
    call(c, self, addr_of::strcpy, to, W::name.at(w));
}

// The task calls this itself in ST_RELEASE, but the tests below also cover an end in the middle of
// loading or fading. With no keyboard open it does nothing.
void INPUTNAME_Reset_body(EeCtx* c, const InputNameLayout& L) {
    u32 self = L.at(c, L.INPUTNAME_Reset);
    u32 cell = task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Reset_hi, L.INPUTNAME_TaskRec_INPUTNAME_Reset_lo);
    u32 rec = ld<u32>(c, cell);
    if (rec == 0) return;
    u32 w = SYS_TaskRec::work.get(c, rec);
    s32 state = W::state.get(c, w);
    // In ST_FADE_IN the task has not yet come to its own FADE_Reset, so it is made up for here.
    // The usual end arrives in ST_RELEASE and skips this call.
    if (state == ST_CLOSE || state == ST_FADE_IN) call(c, self, L.call_target(c, L.INPUTNAME_Reset_FADE_Reset_jal));
    // frame_setup makes the prims just before the state becomes ST_FADE_IN, so in an earlier state
    // there are none to unlink.
    if (state >= ST_FADE_IN)
        for (u32 i = 0; i < PRIMS; i++) call(c, self, addr_of::B3D_UnLink2DDrawPrim, (u32)W::firstPrim.get(c, w) + i);
    if (W::keyTexture.get(c, w) != -1) call(c, self, addr_of::B3D_DelTexture, W::keyTexture.get(c, w));
    if (W::picTexture.get(c, w) != -1) call(c, self, addr_of::B3D_DelTexture, W::picTexture.get(c, w));
    // take_texture sets the request back to -1 once a read is done, so this cancels a read still
    // under way.
    if (W::request.get(c, w) != -1) call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)W::request.get(c, w));
    // Deleting comes after the last use of w, since the work is reached through the task's record,
    // and before the cell is cleared, since the record is loaded from it.
    call(c, self, addr_of::SYS_DelTask,
         ld<u32>(c,
                 task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Reset_hi, L.INPUTNAME_TaskRec_INPUTNAME_Reset_del_lo)));
    // Clearing the cell is what makes IsEnd answer 1 and what turns a second Reset into a plain
    // return.
    st<u32>(c, task_word(c, L, L.INPUTNAME_TaskRec_INPUTNAME_Reset_hi, L.INPUTNAME_TaskRec_INPUTNAME_Reset_clr_lo), 0);
}

// ---- Loading ----------------------------------------------------------------

void request_read(const Kb& k, u32 file, s32 next) {
    // The number is kept even when it is -1, which is also the mark for no request, so a refused
    // read leaves nothing for Reset to cancel.
    s32 req = call<s32>(k.c, k.self, addr_of::_DISC_RegistReadFile, file, 4u, -1);
    W::request.set(k.c, k.w, req);
    // A refused request leaves the state alone, and the same case asks again on the task's next
    // run.
    if (req != -1) k.to(next);
}

// A finished read made a texture: the image the file's block holds (for a
// merged file, its first entry) set in `slot`; 0 while the read runs.
bool take_texture(const Kb& k, u32 file, bool merged, u32 slot, const Field<s32>& into) {
    EeCtx* c = k.c;
    // An answer other than 1 leaves everything as it was, and the caller's state tries again on
    // the next run.
    if (call<s32>(c, k.self, addr_of::DISC_ReadEndChk, (s32)(s8)W::request.get(c, k.w)) != 1) return false;
    u32 block = call<u32>(c, k.self, addr_of::FIFO_GetHandle, call<u32>(c, k.self, addr_of::DISC_GetFifoId, file));
    // The address is fetched and used between lock and unlock, so the block is held still while
    // the texture is made from it.
    call(c, k.self, dll_main_calls.FIFO_LockMemory, block);
    u32 image = call<u32>(c, k.self, addr_of::FIFO_GetAddress, block);
    if (merged) image = call<u32>(c, k.self, k.L.call_target(c, k.L.INPUTNAME_Task_WINCMN_GetMergeFileAdr_jal), image, 0u);
    into.set(c, k.w, call<s32>(c, k.self, addr_of::B3D_SetImageTexture, image, 1u, 0u, -1, slot));
    call(c, k.self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, k.self, addr_of::FIFO_OpenMemory, block);
    // The read is used up; without this Reset would cancel a request that is already over.
    W::request.set(c, k.w, -1);
    return true;
}

// The window frame of 90 parts, once both textures exist, and the two
// textures set in the prims that show them.
void frame_setup(const Kb& k) {
    // Builds a block of eleven words for WIN_DrawInit. It lives in a guest stack frame, so it is
    // gone once this function returns.
    EeCtx* c = k.c;
    const InputNameLayout& L = k.L;
    GuestFrame f(c, 44);
    u32 a = f.addr();
    st<s32>(c, a + 0, W::camera.get(c, k.w));
    st<s32>(c, a + 4, W::firstPrim.get(c, k.w));
    st<s32>(c, a + 8, 512), st<s32>(c, a + 12, 448), st<s32>(c, a + 16, (s32)PRIMS);
    st<u32>(c, a + 20, L.pair(c, L.INPUTNAME_PartTypes_INPUTNAME_Task_init_hi, L.INPUTNAME_PartTypes_INPUTNAME_Task_init_lo));
    st<u32>(c, a + 24, L.pair(c, L.INPUTNAME_TexRects_INPUTNAME_Task_init_hi, L.INPUTNAME_TexRects_INPUTNAME_Task_init_lo));
    st<u32>(c, a + 28, L.pair(c, L.INPUTNAME_FlatParts_INPUTNAME_Task_init_hi, L.INPUTNAME_FlatParts_INPUTNAME_Task_init_lo));
    st<u32>(c, a + 32,
         L.pair(c, L.INPUTNAME_GouraudParts_INPUTNAME_Task_init_hi, L.INPUTNAME_GouraudParts_INPUTNAME_Task_init_lo));
    // Kind n starts 16 * n bytes into this table. draw adds the same offset, and the two must
    // agree or the frame would be drawn from other parts than it was set up with.
    st<u32>(c, a + 36,
         L.pair(c, L.INPUTNAME_FlatTexParts_INPUTNAME_Task_init_hi, L.INPUTNAME_FlatTexParts_INPUTNAME_Task_init_lo) +
             16u * k.kind());
    st<u32>(c, a + 40,
         L.pair(c, L.INPUTNAME_GouraudTexParts_INPUTNAME_Task_init_hi, L.INPUTNAME_GouraudTexParts_INPUTNAME_Task_init_lo));
    call(c, k.self, L.call_target(c, L.INPUTNAME_Task_WIN_DrawInit_jal), a);
    // The texture numbers go in after WIN_DrawInit, because the prims they are written to are set
    // up by that call.
    st<u16>(c, k.prim(P_PICTURE) + 40, (u16)W::picTexture.get(c, k.w));
    st<u16>(c, k.prim(P_KEYS) + 152, (u16)W::keyTexture.get(c, k.w));
}

// ---- Editing ----------------------------------------------------------------

// The row kept inside the column the cursor stands in.
void row_rule(const Kb& k, s32 col, s32 wdt, s32 h) {
    // Needed after a sideways move, as the command column has five rows and the grid h. With h =
    // 3, going from command row 4 into the grid lands on row 2.
    s16 r = W::row.get(k.c, k.w);
    if (col == wdt) {
        if (r >= CMD_ROWS) W::row.set(k.c, k.w, CMD_ROWS - 1);
    } else if (r >= h) {
        W::row.set(k.c, k.w, (s16)(h - 1));
    }
}
void page_rule(const Kb& k) {
    // Looks at the row alone and leaves the command column be, since its five rows do not change
    // with the page. The column carries over unchanged; draw lays out fifteen columns on each
    // page.
    s32 p = k.page();
    s32 col = W::column.get(k.c, k.w), wdt = k.columns((u32)p), h = k.rows((u32)p);
    if (col != wdt && W::row.get(k.c, k.w) >= h) W::row.set(k.c, k.w, (s16)(h - 1));
}
void set_page(const Kb& k, s32 p) {
    // Stored before the rule runs, because page_rule reads the page back from the work to find the
    // new page's size.
    W::page.set(k.c, k.w, (u8)p);
    page_rule(k);
}

// The character at the cursor taken out (the rest closing up and a blank
// coming in at the end), or, when the cursor and all after it are blank,
// the cursor one back and the character there blanked.
void delete_char(const Kb& k, s32 len) {
    // With five places and "ABC" in them, the cursor on B gives "AC", cursor unmoved. With the
    // cursor on the first blank after C, nothing is found, so it steps back to C and blanks it,
    // leaving "AB".
    s32 n = W::cursor.get(k.c, k.w);
    u32 blank = k.blank_char();
    bool found = false;
    for (s32 i = n; i < len && !found; i++) found = k.ncmp(k.pos(i), blank, 1) != 0;
    if (found) {
        // Runs upward so that each character is read before it is overwritten. On the last place
        // the loop does nothing and the blank alone goes in.
        for (s32 i = n; i < len - 1; i++) k.ncpy(k.pos(i), k.pos(i + 1), 1);
        k.ncpy(k.pos(len - 1), blank, 1);
        return;
    }
    // At place 0 there is nowhere to go back to, so the cursor stays and a blank is written over a
    // blank.
    if (n > 0) W::cursor.set(k.c, k.w, (s16)--n);
    k.ncpy(k.pos(n), blank, 1);
}

// Ending is refused while the field holds nothing but blanks.
void end_entry(const Kb& k, s32 len) {
    if (k.ncmp(k.pos(0), k.blank_name(), len) == 0) return k.sound(SND_REFUSED);
    // The name stays in the work for GetName. ST_DONE takes the keyboard out of editing, though it
    // is still drawn, until the caller closes it or resumes it with SuspendOFF.
    W::result.set(k.c, k.w, DECIDED);
    k.to(ST_DONE);
    k.sound(SND_OK);
}

// Writes over the character at the name cursor; nothing is pushed along. col must be a grid
// column, which edit checks before calling.
void enter_char(const Kb& k, s32 len, s32 col, s32 row, s32 wdt) {
    const InputNameLayout& L = k.L;
    EeCtx* c = k.c;
    u32 table = 0;
    switch (k.page()) {
    case 0: table = L.pair(c, L.INPUTNAME_CharTable0_INPUTNAME_Task_hi, L.INPUTNAME_CharTable0_INPUTNAME_Task_lo); break;
    case 1: table = L.pair(c, L.INPUTNAME_CharTable1_INPUTNAME_Task_hi, L.INPUTNAME_CharTable1_INPUTNAME_Task_lo); break;
    default: table = L.pair(c, L.INPUTNAME_CharTable2_INPUTNAME_Task_hi, L.INPUTNAME_CharTable2_INPUTNAME_Task_lo); break;
    }
    s32 n = W::cursor.get(c, k.w);
    // The table is row by row, one byte a cell: with fifteen columns, row 1 and column 2 give byte
    // 17.
    k.ncpy(k.pos(n), table + (u32)(row * wdt + col), 1);
    // The cursor stops on the last place, so typing on in a full field keeps replacing the last
    // character.
    if (n < len - 1) W::cursor.set(c, k.w, (s16)(n + 1));
}

// A direction moves the cursor one cell, wrapping round only on a fresh
// press: held, it stops at the edge.
void edit(const Kb& k) {
    // One action a frame: up and down come first, then left and right, then the buttons. A frame
    // in which a direction repeats ignores the buttons.
    EeCtx* c = k.c;
    s32 p = k.page(), len = k.max_len();
    s32 wdt = k.columns((u32)p), h = k.rows((u32)p);
    s32 col = W::column.get(c, k.w), row = W::row.get(c, k.w), n = W::cursor.get(c, k.w);
    u32 rep = k.repeat(), trig = k.trigger();
    if (rep & (PAD_UP | PAD_DOWN)) {
        bool up = rep & PAD_UP;
        s32 span = col == wdt ? CMD_ROWS : h;
        // Adding span - 1 steps back one without going below zero: in the command column, up from
        // row 0 gives 4 % 5 = 4, and down from row 4 gives 5 % 5 = 0.
        s32 r = (row + (up ? span - 1 : 1)) % span;
        // Going up should lower the row and going down raise it, so a move the other way shows
        // that it went round the edge.
        bool wrapped = up ? r > row : r < row;
        if (!(trig & (up ? PAD_UP : PAD_DOWN)) && wrapped) r = row;
        W::row.set(c, k.w, (s16)r);
        if (r != row) k.sound(SND_MOVE);
        return;
    }
    if (rep & (PAD_LEFT | PAD_RIGHT)) {
        bool left = rep & PAD_LEFT;
        // The command column counts as one more, hence wdt + 1. With fifteen grid columns, left
        // from column 0 gives 15 % 16 = 15, the command column, and right from there gives 0.
        s32 nc = (col + (left ? wdt : 1)) % (wdt + 1);
        bool wrapped = left ? nc > col : nc < col;
        if (!(trig & (left ? PAD_LEFT : PAD_RIGHT)) && wrapped) nc = col;
        W::column.set(c, k.w, (s16)nc);
        // Has to follow the column change, because the number of rows allowed depends on the
        // column just entered.
        row_rule(k, nc, wdt, h);
        if (nc != col) k.sound(SND_MOVE);
        return;
    }
    // The name cursor moves on fresh presses alone and does not wrap; at either end the press does
    // nothing and makes no sound.
    if (trig & PAD_L1) {
        if (n > 0) W::cursor.set(c, k.w, (s16)(n - 1)), k.sound(SND_MOVE);
    } else if (trig & PAD_R1) {
        if (n < len - 1) W::cursor.set(c, k.w, (s16)(n + 1)), k.sound(SND_MOVE);
    } else if (trig & PAD_R2) {
        set_page(k, (p + 1) % 3);
        k.sound(SND_MOVE);
    } else if (trig & PAD_L2) {
        // Two forward is one back among three pages: from page 0 this gives page 2.
        set_page(k, (p + 2) % 3);
        k.sound(SND_MOVE);
    } else if (trig & PAD_START) {
        end_entry(k, len);
    } else if (trig & PAD_SQUARE) {
        delete_char(k, len);
        k.sound(SND_CANCEL);
    } else if (trig & PAD_CIRCLE) {
        // The edited text is not put back; the result alone tells the caller that the name is to
        // be dropped.
        W::result.set(c, k.w, CANCELLED);
        k.to(ST_DONE);
        k.sound(SND_CANCEL);
    } else if (trig & PAD_CROSS) {
        if (col != wdt) {
            k.sound(SND_OK);
            enter_char(k, len, col, row, wdt);
        } else if (row == CMD_DELETE) {
            delete_char(k, len);
            k.sound(SND_OK);
        } else if (row == CMD_END) {
            end_entry(k, len);
        } else {
            // Command rows 0 to 2 line up with the page numbers, so the row is used as the page.
            // Reordering that column would break this.
            W::page.set(c, k.w, (u8)row);
            k.sound(SND_OK);
            page_rule(k);
        }
    }
}

// ---- Drawing ----------------------------------------------------------------

void rect(EeCtx* c, u32 prim, float x0, float y0, float x1, float y1) {
    // Corners run round the rectangle: 0 top left, 1 top right, 2 bottom right, 3 bottom left. The
    // cursor and page highlight code below relies on the same order.
    Q::px.set(c, prim, 0, x0), Q::px.set(c, prim, 3, x0);
    Q::px.set(c, prim, 1, x1), Q::px.set(c, prim, 2, x1);
    Q::py.set(c, prim, 0, y0), Q::py.set(c, prim, 1, y0);
    Q::py.set(c, prim, 2, y1), Q::py.set(c, prim, 3, y1);
}

// WIN_Draw comes first, then single prims are shifted by adding to the coordinates found in them.
// That needs the layout's own positions to be back in place each frame; otherwise the cursors
// would drift.
void draw(const Kb& k) {
    EeCtx* c = k.c;
    const InputNameLayout& L = k.L;
    u32 w = k.w;
    // The brightness of this frame, and the step toward the next one.
    s32 step = W::brightStep.get(c, w);
    // Steps 0 to 4 give 128, 159, 191, 223 and 255. The step is changed after this is worked out,
    // so a suspend or resume shows from the following frame.
    s32 b = 128 + (127 * step) / 4;
    if (W::suspend.get(c, w) == 0) {
        if (step < 4) W::brightStep.set(c, w, (s16)(step + 1));
        // The cursor animation's place in a cycle of 64 frames, 0 to 63; while suspended it is
        // pinned at 32.
        W::phase.set(c, w, (s16)((W::phase.get(c, w) + 1) % 64));
    } else {
        if (step > 0) W::brightStep.set(c, w, (s16)(step - 1));
        W::phase.set(c, w, 32);
    }
    u8 kind = k.kind();
    {
        // Fifteen words for WIN_Draw. Its order differs from the block frame_setup fills, so the
        // two cannot share one.
        GuestFrame f(c, 60);
        u32 a = f.addr();
        st<s32>(c, a + 0, W::firstPrim.get(c, w));
        st<s32>(c, a + 4, (s32)PRIMS);
        st<s32>(c, a + 8, 0), st<s32>(c, a + 12, 0), st<s32>(c, a + 16, 512), st<s32>(c, a + 20, 448);
        st<s32>(c, a + 24, b), st<s32>(c, a + 28, 255), st<s32>(c, a + 32, W::priority.get(c, w));
        st<u32>(c, a + 36, L.pair(c, L.INPUTNAME_FlatParts_INPUTNAME_Task_draw_hi, L.INPUTNAME_FlatParts_INPUTNAME_Task_draw_lo));
        st<u32>(c, a + 40,
             L.pair(c, L.INPUTNAME_GouraudParts_INPUTNAME_Task_draw_hi, L.INPUTNAME_GouraudParts_INPUTNAME_Task_draw_lo));
        st<u32>(c, a + 44,
             L.pair(c, L.INPUTNAME_FlatTexParts_INPUTNAME_Task_draw_hi, L.INPUTNAME_FlatTexParts_INPUTNAME_Task_draw_lo) +
                 16u * kind);
        st<u32>(c, a + 48,
             L.pair(c, L.INPUTNAME_GouraudTexParts_INPUTNAME_Task_draw_hi, L.INPUTNAME_GouraudTexParts_INPUTNAME_Task_draw_lo));
        st<u32>(c, a + 52, L.pair(c, L.INPUTNAME_TexRects_INPUTNAME_Task_draw_hi, L.INPUTNAME_TexRects_INPUTNAME_Task_draw_lo));
        st<u32>(c, a + 56, L.pair(c, L.INPUTNAME_PartTypes_INPUTNAME_Task_draw_hi, L.INPUTNAME_PartTypes_INPUTNAME_Task_draw_lo));
        call(c, k.self, L.call_target(c, L.INPUTNAME_Task_WIN_Draw_jal), a);
    }
    // The flag bit is cleared after WIN_Draw and again each frame, so that these four prims stay
    // out of kind 0 whatever the frame service did to them.
    if (kind == 0)
        for (u32 i = P_KIND1_FIRST; i <= P_KIND1_LAST; i++) {
            u32 p = k.prim(i);
            B3D2DPrim::flags.set(c, p, (u16)(B3D2DPrim::flags.get(c, p) & ~1u));
        }

    s32 page = k.page(), col = W::column.get(c, w), row = W::row.get(c, w), n = W::cursor.get(c, w);
    u32 columns = L.pair(c, L.INPUTNAME_Columns_INPUTNAME_Task_draw_hi, L.INPUTNAME_Columns_INPUTNAME_Task_draw_lo);
    u32 grid = k.prim(P_GRID_CURSOR);
    float gx = Q::px.get(c, grid, 0), gy = Q::py.get(c, grid, 0);
    if (col == k.s16_of(columns, (u32)page)) {
        // Command rows are 32 apart and start 32 below the prim's own place: row 0 is 32 down and
        // row 4 is 160 down.
        float x0 = fpu_add(gx, 391.0f), y0 = fpu_add(gy, fpu_cvt_s(32 * row + 32));
        rect(c, grid, x0, y0, fpu_add(x0, 72.0f), fpu_add(y0, 24.0f));
    } else {
        // Columns are 24 apart with 8 more after every fifth: column 7 is 7 * 24 + 8 = 176 across.
        // The characters printed below use the same spacing, so a change here needs one there.
        float x0 = fpu_add(gx, fpu_cvt_s(24 * col + 8 * (col / 5))), y0 = fpu_add(gy, fpu_cvt_s(28 * row + 28));
        rect(c, grid, x0, y0, fpu_add(x0, 22.0f), fpu_add(y0, 22.0f));
    }
    u32 first = (u32)W::firstPrim.get(c, w);
    // This call takes the prim's global number, unlike the code after it, which works on the
    // prim's address.
    call(c, k.self, L.call_target(c, L.INPUTNAME_Task_WIN_CursorAnim_jal), first + P_NAME_CURSOR,
         L.pair(c, L.INPUTNAME_CursorColours_INPUTNAME_Task_hi, L.INPUTNAME_CursorColours_INPUTNAME_Task_lo),
         (s32)W::phase.get(c, w), b);
    u32 name_cursor = k.prim(P_NAME_CURSOR);
    // Twelve to a character, the same pitch at which the name is printed below.
    float shift = fpu_cvt_s(12 * n);
    float nx0 = fpu_add(Q::px.get(c, name_cursor, 0), shift), nx1 = fpu_add(Q::px.get(c, name_cursor, 1), shift);
    Q::px.set(c, name_cursor, 0, nx0), Q::px.set(c, name_cursor, 3, nx0);
    Q::px.set(c, name_cursor, 1, nx1), Q::px.set(c, name_cursor, 2, nx1);
    B3D2DPrim::pivotX.set(c, k.prim(P_NAME_MARK), (s16)(71 - 12 * n));
    u32 hl = k.prim(P_PAGE);
    // Moves the highlight down to the shown page's label: 32 for page 0, 64 for page 1 and 96 for
    // page 2.
    float lift = fpu_cvt_s(32 * page + 32);
    float hy0 = fpu_add(Q::py.get(c, hl, 0), lift), hy1 = fpu_add(Q::py.get(c, hl, 2), lift);
    Q::py.set(c, hl, 0, hy0), Q::py.set(c, hl, 1, hy0);
    Q::py.set(c, hl, 2, hy1), Q::py.set(c, hl, 3, hy1);

    call(c, k.self, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    call(c, k.self, addr_of::FSF_SetFont, 0u);
    call(c, k.self, addr_of::FSF_SetCanning, -1);
    // Text is placed six from the frame's own priority, 134 with the 128 that Open sets, so the
    // two keep their order if the priority changes.
    call(c, k.self, addr_of::FSF_SetPriority, (u32)(u16)W::priority.get(c, w) + 6);
    call(c, k.self, addr_of::FSF_SetFontColor, b, b, b, 255);
    // The answer is kept and handed back at the end, so that text drawn by others does not stay on
    // the keyboard's camera.
    u32 camera = call<u32>(c, k.self, addr_of::FSF_ChangeCamera, W::camera.get(c, w));
    call(c, k.self, addr_of::FSF_SetFontColor, b, b, b, 255);
    const u32 labels[] = {
        L.pair(c, L.INPUTNAME_CommandLabel0_INPUTNAME_Task_hi, L.INPUTNAME_CommandLabel0_INPUTNAME_Task_lo),
        L.pair(c, L.INPUTNAME_CommandLabel1_INPUTNAME_Task_hi, L.INPUTNAME_CommandLabel1_INPUTNAME_Task_lo),
        L.pair(c, L.INPUTNAME_CommandLabel2_INPUTNAME_Task_hi, L.INPUTNAME_CommandLabel2_INPUTNAME_Task_lo),
        L.pair(c, L.INPUTNAME_CommandLabel3_INPUTNAME_Task_hi, L.INPUTNAME_CommandLabel3_INPUTNAME_Task_lo)};
    // The three page labels and delete, at heights 175, 207, 239 and 271. The end label follows at
    // 303 on its own, since its colour can differ.
    for (u32 i = 0; i < 4; i++) {
        call(c, k.self, addr_of::FSF_MoveFocus, 1u, 418.0f, fpu_cvt_s(175 + 32 * (s32)i));
        vcall(c, k.self, addr_of::FSF_Print, labels[i]);
    }
    // The end label is half bright while there is no name to end with.
    s32 len = k.s16_of(L.pair(c, L.INPUTNAME_MaxLen_INPUTNAME_Task_draw_hi, L.INPUTNAME_MaxLen_INPUTNAME_Task_draw_lo), kind);
    u32 blank = L.pair(c, L.INPUTNAME_BlankName_INPUTNAME_Task_draw_hi, L.INPUTNAME_BlankName_INPUTNAME_Task_draw_lo);
    // The same test by which end_entry refuses, so the dimmed label and the refusal go together.
    if (k.ncmp(k.pos(0), blank, len) == 0) {
        u32 back = k.prim(P_END_BACK);
        for (u32 v = 0; v < 4; v++)
            for (u32 ch = 0; ch < 3; ch++) {
                // Four bytes a corner, of which the first three are halved and the fourth is left:
                // corner 2, channel 1 is byte 9. The halving works on this frame's colours, so
                // WIN_Draw must have written them afresh.
                u32 a = back + B3D2DPrim::rgba + 4 * v + ch;
                st<u8>(c, a, (u8)(ld<u8>(c, a) >> 1));
            }
        call(c, k.self, addr_of::FSF_SetFontColor, b / 2, b / 2, b / 2, 255);
    }
    call(c, k.self, addr_of::FSF_MoveFocus, 1u, 418.0f, 303.0f);
    vcall(c, k.self, addr_of::FSF_Print,
          L.pair(c, L.INPUTNAME_EndLabel_INPUTNAME_Task_hi, L.INPUTNAME_EndLabel_INPUTNAME_Task_lo));
    // Undoes the half brightness before the name and the grid are printed.
    call(c, k.self, addr_of::FSF_SetFontColor, b, b, b, 255);

    {
        GuestFrame f(c, 2);
        u32 buf = f.addr();
        // The copy below fills the first byte alone; this zero ends the one-character string and
        // holds for the whole loop.
        st<u8>(c, buf + 1, 0);
        u32 format = L.pair(c, L.INPUTNAME_NameFormat_INPUTNAME_Task_hi, L.INPUTNAME_NameFormat_INPUTNAME_Task_lo);
        for (s32 i = 0; i < len; i++) {
            k.ncpy(buf, k.pos(i), 1);
            // Each character gets its own place, so the pitch is a fixed 12 whatever the font's
            // widths: character 3 stands at 221.
            call(c, k.self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(185 + 12 * i), 87.0f);
            vcall(c, k.self, addr_of::FSF_Print, format, buf);
        }
    }

    u32 format = 0, cells = 0, cells1 = 0;
    switch (page) {
    case 0:
        format = L.pair(c, L.INPUTNAME_GridFormat0_INPUTNAME_Task_hi, L.INPUTNAME_GridFormat0_INPUTNAME_Task_lo);
        cells = L.pair(c, L.INPUTNAME_GridTable0_INPUTNAME_Task_g02_hi, L.INPUTNAME_GridTable0_INPUTNAME_Task_g02_lo);
        cells1 = L.pair(c, L.INPUTNAME_GridTable0_INPUTNAME_Task_g1_hi, L.INPUTNAME_GridTable0_INPUTNAME_Task_g1_lo);
        break;
    case 1:
        format = L.pair(c, L.INPUTNAME_GridFormat1_INPUTNAME_Task_hi, L.INPUTNAME_GridFormat1_INPUTNAME_Task_lo);
        cells = L.pair(c, L.INPUTNAME_GridTable1_INPUTNAME_Task_g02_hi, L.INPUTNAME_GridTable1_INPUTNAME_Task_g02_lo);
        cells1 = L.pair(c, L.INPUTNAME_GridTable1_INPUTNAME_Task_g1_hi, L.INPUTNAME_GridTable1_INPUTNAME_Task_g1_lo);
        break;
    default:
        format = L.pair(c, L.INPUTNAME_GridFormat1_INPUTNAME_Task_hi, L.INPUTNAME_GridFormat2_INPUTNAME_Task_lo);
        cells = L.pair(c, L.INPUTNAME_GridTable2_INPUTNAME_Task_g02_hi, L.INPUTNAME_GridTable2_INPUTNAME_Task_g02_lo);
        cells1 = L.pair(c, L.INPUTNAME_GridTable2_INPUTNAME_Task_g1_hi, L.INPUTNAME_GridTable2_INPUTNAME_Task_g1_lo);
        break;
    }
    // Three rows of three groups of five. A cell is three bytes here, against one in the tables
    // enter_char types from, so the two sets must list the characters in the same order.
    for (s32 r = 0; r < 3; r++) {
        float y = fpu_cvt_s(143 + 28 * (r + 1));
        for (s32 i = 0; i < 5; i++)
            for (s32 g = 0; g < 3; g++) {
                // Group 1, place 2 is column 7 and stands at 27 + 128 + 48 = 203, which is 176
                // from the first column, as the grid cursor has it.
                call(c, k.self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(27 + 128 * g + 24 * i), y);
                vcall(c, k.self, addr_of::FSF_Print, format,
                      (g == 1 ? cells1 : cells) + 3u * (u32)(15 * r + 5 * g + i));
            }
    }

    call(c, k.self, addr_of::FSF_SetFont, 1u);
    call(c, k.self, addr_of::FSF_SetCanning, -1);
    struct Guide {
        float x, y;  // x < 0: the text follows on
        s32 r, g, bl;
        const Off &hi, &lo;
    };
    // The order counts: an entry with a negative x is printed straight after the one before it.
    const Guide guide[] = {
        {32.0f, 386.0f, 64, 64, 224, L.INPUTNAME_Guide1_INPUTNAME_Task_hi, L.INPUTNAME_Guide1_INPUTNAME_Task_lo},
        {-1.0f, 0.0f, 255, 255, 255, L.INPUTNAME_Guide2_INPUTNAME_Task_hi, L.INPUTNAME_Guide2_INPUTNAME_Task_lo},
        {32.0f, 410.0f, 194, 131, 203, L.INPUTNAME_Guide3_INPUTNAME_Task_hi, L.INPUTNAME_Guide3_INPUTNAME_Task_lo},
        {-1.0f, 0.0f, 255, 255, 255, L.INPUTNAME_Guide4_INPUTNAME_Task_hi, L.INPUTNAME_Guide4_INPUTNAME_Task_lo},
        {159.0f, 386.0f, 255, 255, 255, L.INPUTNAME_Guide5_INPUTNAME_Task_hi, L.INPUTNAME_Guide5_INPUTNAME_Task_lo},
        {159.0f, 410.0f, 255, 255, 255, L.INPUTNAME_Guide6_INPUTNAME_Task_hi, L.INPUTNAME_Guide6_INPUTNAME_Task_lo},
        {370.0f, 410.0f, 255, 255, 255, L.INPUTNAME_Guide7_INPUTNAME_Task_hi, L.INPUTNAME_Guide7_INPUTNAME_Task_lo},
    };
    for (const Guide& g : guide) {
        if (g.x >= 0) call(c, k.self, addr_of::FSF_MoveFocus, 1u, g.x, g.y);
        // The guide's colours are scaled to the frame's brightness: a channel of 64 stays 64 at
        // 255 and becomes 32 at 128.
        call(c, k.self, addr_of::FSF_SetFontColor, (u32)(u8)(g.r * b / 255), (u32)(u8)(g.g * b / 255),
             (u32)(u8)(g.bl * b / 255), 255u);
        vcall(c, k.self, addr_of::FSF_Print, L.pair(c, g.hi, g.lo));
    }
    call(c, k.self, addr_of::FSF_ChangeCamera, camera);
}

// ---- The task ----------------------------------------------------------------

enum class Case { Setup, ReadKeys, Keys, ReadPicture, Picture, FadeIn, Edit, Close, Idle };

// Runs one state's work and may change the state; drawing and release are left to after_case,
// which must follow it.
void run_case(const Kb& k, Case cs) {
    EeCtx* c = k.c;
    const InputNameLayout& L = k.L;
    u32 w = k.w;
    switch (cs) {
    case Case::Setup:
        W::suspend.set(c, w, 0), W::phase.set(c, w, 0), W::page.set(c, w, 0), W::cursor.set(c, w, 0);
        W::column.set(c, w, 0), W::row.set(c, w, 0), W::brightStep.set(c, w, 4);
        // Set before falling through, so if the read is refused the next run takes up at
        // ST_READ_KEYS and does not start the fade again.
        k.to(ST_READ_KEYS);
        call(c, k.self, L.call_target(c, L.INPUTNAME_Task_FADEIN_Start_jal), 6u);
        // Flag 0 holds the fade just started; the picture case sets it to 1 once there is
        // something to show.
        call(c, k.self, L.call_target(c, L.INPUTNAME_Task_FADE_SetFlag_jal), 0u);
        [[fallthrough]];
    case Case::ReadKeys: return request_read(k, KEYS_FILE, ST_KEYS);
    case Case::Keys: {
        u32 base = ld<u32>(c, L.pair(c, L.INPUTNAME_TexSlotBase_INPUTNAME_Task_hi, L.INPUTNAME_TexSlotBase_INPUTNAME_Task_lo));
        // The key graphics go in slot base + 79 and the picture in base + 80, so the second does
        // not replace the first.
        if (take_texture(k, KEYS_FILE, false, base + 79, W::keyTexture)) k.to(ST_READ_PICTURE);
        return;
    }
    case Case::ReadPicture: return request_read(k, (u16)W::picture.get(c, w), ST_PICTURE);
    case Case::Picture: {
        bool kind0 = k.kind() == 0;
        u32 base = ld<u32>(c, kind0 ? L.pair(c, L.INPUTNAME_TexSlotBase_Task_kind0_hi, L.INPUTNAME_TexSlotBase_Task_picture_lo)
                                 : L.pair(c, L.INPUTNAME_TexSlotBase_Task_kind1_hi, L.INPUTNAME_TexSlotBase_Task_picture_lo));
        // For kind 0 the picture lies inside a merged file and its first entry is taken; for other
        // kinds the block is the image itself.
        if (!take_texture(k, (u16)W::picture.get(c, w), kind0, base + 80, W::picTexture)) return;
        // Both textures are loaded by now, which frame_setup needs to put their numbers in the
        // prims. The fade is let go after it, so it does not uncover an unfinished frame.
        frame_setup(k);
        call(c, k.self, L.call_target(c, L.INPUTNAME_Task_FADE_SetFlag_2_jal), 1u);
        return k.to(ST_FADE_IN);
    }
    case Case::FadeIn:
        if (call<s32>(c, k.self, L.call_target(c, L.INPUTNAME_Task_FADEIN_IsEnd_jal)) == 1) {
            call(c, k.self, L.call_target(c, L.INPUTNAME_Task_FADE_Reset_jal));
            k.to(ST_EDIT);
        }
        return;
    case Case::Edit: return edit(k);
    // after_case sees the new state in this same run and calls Reset, so closing takes no further
    // frame.
    case Case::Close: return k.to(ST_RELEASE);
    case Case::Idle: return;
    }
}

// After the case: release once closing, draw from the fade-in on.
void after_case(const Kb& k) {
    // Read again after the case, so a change of state counts at once: the run that finishes the
    // picture also draws the first frame.
    s32 s = k.state();
    // Release and drawing exclude each other, because Reset deletes the task and its work must not
    // be used after that.
    if (s == ST_RELEASE) call(k.c, k.self, k.L.at(k.c, k.L.INPUTNAME_Reset));
    else if (s >= ST_FADE_IN) draw(k);
}

void INPUTNAME_Task_body(EeCtx* c, const InputNameLayout& L) {
    u32 self = L.at(c, L.INPUTNAME_Task);
    // The argument here is the task's record, from which the work is fetched; the case entries
    // below receive the work itself.
    Kb k{c, L, self, SYS_TaskRec::work.get(c, arg(c, 0))};
    s32 s = k.state();
    // A state beyond the table skips the lookup but still goes on to after_case.
    if (s < STATES) {
        // The case is chosen by the address in the guest's state table and not by the state
        // number, so what the table holds decides which case a state runs.
        u32 to = jump_word(c, L.pair(c, L.INPUTNAME_StateTable_INPUTNAME_Task_hi, L.INPUTNAME_StateTable_INPUTNAME_Task_lo),
                           (u32)s);
        const std::pair<const Off*, Case> cases[] = {
            {&L.INPUTNAME_Task_68, Case::Setup},       {&L.INPUTNAME_Task_a0, Case::ReadKeys},
            {&L.INPUTNAME_Task_c8, Case::Keys},        {&L.INPUTNAME_Task_144, Case::ReadPicture},
            {&L.INPUTNAME_Task_16c, Case::Picture},    {&L.INPUTNAME_Task_2c8, Case::FadeIn},
            {&L.INPUTNAME_Task_2ec, Case::Edit},       {&L.INPUTNAME_Task_b28, Case::Close},
            {&L.INPUTNAME_Task_b30, Case::Idle},
        };
        bool known = false;
        for (auto [label, cs] : cases)
            if (to == L.label(c, *label)) {
                run_case(k, cs);
                known = true;
                break;
            }
        if (!known) {
            // Code of no case here runs on with the work record in a0.
            c->r[R_A0].d[0] = sext32(k.w);
            // Returns without after_case, since the code jumped to carries on from there by
            // itself.
            return jump(c, to);
        }
    }
    after_case(k);
}

// A state's case entered from the state table with the work record in a0.
template <Case C>
void INPUTNAME_Task_case_body(EeCtx* c, const InputNameLayout& L) {
    // Builds the same view of the work as the task's own entry does, so a case behaves alike
    // whichever way it is reached.
    Kb k{c, L, L.at(c, L.INPUTNAME_Task), arg(c, 0)};
    run_case(k, C);
    after_case(k);
}

// One table for each layout, with the same bodies behind both. The case entries carry 0 where the
// functions carry a length, being labels inside INPUTNAME_Task; a new case has to be added here
// and in the task's own list.
template <const InputNameLayout& L>
constexpr LayoutFunc input_name_funcs[] = {
    {&L.INPUTNAME_Init, 12, layout_entry<L, INPUTNAME_Init_body>},
    {&L.INPUTNAME_Open, 596, layout_entry<L, INPUTNAME_Open_body>},
    {&L.INPUTNAME_SuspendON, 24, layout_entry<L, INPUTNAME_SuspendON_body>},
    {&L.INPUTNAME_SuspendOFF, 36, layout_entry<L, INPUTNAME_SuspendOFF_body>},
    {&L.INPUTNAME_Close, 24, layout_entry<L, INPUTNAME_Close_body>},
    {&L.INPUTNAME_IsEnd, 16, layout_entry<L, INPUTNAME_IsEnd_body>},
    {&L.INPUTNAME_GetInfo, 24, layout_entry<L, INPUTNAME_GetInfo_body>},
    {&L.INPUTNAME_GetName, 40, layout_entry<L, INPUTNAME_GetName_body>},
    {&L.INPUTNAME_Reset, 220, layout_entry<L, INPUTNAME_Reset_body>},
    {&L.INPUTNAME_Task, 5952, layout_entry<L, INPUTNAME_Task_body>},
    {&L.INPUTNAME_Task_68, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::Setup>>},
    {&L.INPUTNAME_Task_a0, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::ReadKeys>>},
    {&L.INPUTNAME_Task_c8, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::Keys>>},
    {&L.INPUTNAME_Task_144, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::ReadPicture>>},
    {&L.INPUTNAME_Task_16c, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::Picture>>},
    {&L.INPUTNAME_Task_2c8, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::FadeIn>>},
    {&L.INPUTNAME_Task_2ec, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::Edit>>},
    {&L.INPUTNAME_Task_b28, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::Close>>},
    {&L.INPUTNAME_Task_b30, 0, layout_entry<L, INPUTNAME_Task_case_body<Case::Idle>>},
};
}  // namespace

// The town image's keyboard, and the title image's for the hero's name.
static DllLayoutRegistration input_name_regs[] = {
    {&tmap_registry, "the name-entry keyboard", tmap_input_name, input_name_funcs<tmap_input_name>},
    {&title_registry, "the name-entry keyboard", title_input_name, input_name_funcs<title_input_name>},
};
