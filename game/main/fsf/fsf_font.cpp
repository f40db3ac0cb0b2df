// The text system record, the two font entries, adding fonts from the disc
// or from memory, the per-frame service, removing fonts, the Shift-JIS code
// search and the boot font loader.
#include "game/main/fsf/fsf.h"

namespace {
using F = FSFFont;
using H = FSFFontHeader;
using S = FSFSystem;
using C = FSFCurrent;

constexpr u32 SYS = FSF_SYSTEM;

u8 low_state(EeCtx* c, u32 e) { return F::state.get(c, e) & 0x0F; }

// The glyph lookup reads the code and bearing tables of the resident copy:
// each must lie inside the header slot. A code table that runs past it
// keeps the codes that fit; a bearing table that does not fit is dropped.
void keep_tables_in_slot(EeCtx* c, u32 slot) {
    const u64 end = FSF_HEADER_SLOT;
    u32 codes = ld<u16>(c, slot + 26), n = H::codeCount.get(c, slot);
    if (codes + 2 * (u64)n > end) H::codeCount.set(c, slot, (u16)(codes < end ? (end - codes) / 2 : 0));
    if (u32 bas = ld<u16>(c, slot + 28); bas + 160 > end) st<u16>(c, slot + 28, 0);
    if (u32 bsj = ld<u16>(c, slot + 30); bsj != 0 && (bsj + 2 > end || bsj + 2 + 3 * (u64)ld<u16>(c, slot + bsj) > end))
        st<u16>(c, slot + 30, 0);
}
void set_low_state(EeCtx* c, u32 e, u8 s) { F::state.set(c, e, (u8)((F::state.get(c, e) & 0xF0) | s)); }

// The current-state defaults of a fresh text system.
void write_defaults(EeCtx* c, u32 cur) {
    C::fontColor.set(c, cur, 0xFFFFFFFFu);
    C::areaW.set(c, cur, 512);
    C::areaH.set(c, cur, 448);
    C::fontId.set(c, cur, FONT_NONE);
    C::tabSize.set(c, cur, 4);
    C::priority.set(c, cur, 1);
    C::timing.set(c, cur, 3);
    C::flags.set(c, cur, 0x0800);
    C::scale.set(c, cur, 1.0f);
    C::color.set(c, cur, 0xFFFFFFFFu);
}
}  // namespace

GAME_FUNC(FSF_ClearFont, 0x1240B8, SIZE_UNKNOWN) {
    enter(c, 0x1240B8);
    u32 e = arg(c, 0);
    F::fileNo.set(c, e, 0xFFFF);
    F::fontId.set(c, e, FONT_NONE);
    F::data.set(c, e, 0);
    F::state.set(c, e, 0);
}

GAME_FUNC(FSF_Init, 0x1220A0, SIZE_UNKNOWN) {
    enter(c, 0x1220A0);
    call(c, addr_of::FSF_Init, addr_of::memset, SYS, 0u, FSF_SYSTEM_SIZE);
    call(c, addr_of::FSF_Init, FSF_ClearFont, fsf_font_entry(0));
    call(c, addr_of::FSF_Init, FSF_ClearFont, fsf_font_entry(1));
    write_defaults(c, FSF_CUR);
    S::headerArea.set(c, SYS, FSF_HEADER_AREA);
    call(c, addr_of::FSF_Init, addr_of::FSF_SaveCurrent, 0u);
    S::lineFirstPrim.set(c, SYS, -1);
    S::camera.set(c, SYS, 3);
    S::firstPrim.set(c, SYS, 0);
    S::lastPrim.set(c, SYS, 569);
    S::primsInUse.set(c, SYS, 0);
}

// () -> the number of text prims that were in use; unlinks them all.
GAME_FUNC(FSF_UnlinkPrims, 0x1240D8, SIZE_UNKNOWN) {
    enter(c, 0x1240D8);
    s32 used = S::primsInUse.get(c, SYS);
    if (used != 0) {
        s32 first = S::firstPrim.get(c, SYS);
        for (s32 i = 0; i < used; i++) {
            call(c, addr_of::FSF_UnlinkPrims, addr_of::B3D_UnLink2DDrawPrim, add32(first, i));
            preempt(c);
        }
        S::primsInUse.set(c, SYS, 0);
    }
    ret(c, used);
}

// (id) -> the entry holding the id, 0 for 255 or an id no entry holds.
GAME_FUNC(FSF_GetCurrentImage, 0x1225F8, SIZE_UNKNOWN) {
    enter(c, 0x1225F8);
    u8 id = arg<u8>(c, 0);
    if (id == FONT_NONE) return ret(c, 0);
    for (u32 i = 0; i < 2; i++)
        if (F::fontId.get(c, fsf_font_entry(i)) == id) return ret(c, fsf_font_entry(i));
    ret(c, 0);
}

// (font file, entry): copies the header into the font's slot and makes a
// texture of each page. At most 8192 header bytes and 15 pages are taken,
// so a bad file cannot write past the slot into the block memory's records.
GAME_FUNC(FSF_SetupFont, 0x124150, SIZE_UNKNOWN) {
    enter(c, 0x124150);
    u32 src = arg(c, 0), e = arg(c, 1);
    u8 id = F::fontId.get(c, e);
    u32 slot = S::headerArea.get(c, SYS) + (u32)id * FSF_HEADER_SLOT;
    F::data.set(c, e, slot);
    u32 len = H::pageTable.get(c, src);
    if (len > FSF_HEADER_SLOT) len = FSF_HEADER_SLOT;
    call(c, addr_of::FSF_SetupFont, addr_of::memcpy, slot, src, len);
    keep_tables_in_slot(c, slot);
    u32 pages = (u32)H::pagesAS.get(c, src) + H::pagesSJ.get(c, src);
    if (pages > FSF_MAX_PAGES) pages = FSF_MAX_PAGES;
    for (u32 i = 0; i < pages; i++) {
        // A page image lies behind the header part, inside RAM; any other
        // offset gets no texture.
        u32 off = H::pageTable.get(c, src, i);
        u64 image = (u64)src + off;
        s32 tex = -1;
        if (off >= len && image <= 0xFFFFFFFFu && rt_guest_range((u32)image, 12))
            tex = call<s32>(c, addr_of::FSF_SetupFont, addr_of::B3D_SetImageTexture, (u32)image, 0u, 1u, -1,
                            (u32)id * 15 + 1 + i);
        H::pageTable.set(c, slot, i, (u32)tex);
        preempt(c);
    }
}

// (id) -> entry index 0 or 1, 253 when no entry is free (or the id has no
// header slot), 255 when the id is already registered.
GAME_FUNC(FSF_AllocFont, 0x124298, SIZE_UNKNOWN) {
    enter(c, 0x124298);
    u8 id = arg<u8>(c, 0);
    if (id > 1 && id != FONT_NONE) return ret(c, 253);
    u32 mask = 0;
    s32 free_entry = -1;
    for (u32 i = 0; i < 2; i++) {
        u8 have = F::fontId.get(c, fsf_font_entry(i));
        if (have != FONT_NONE) {
            mask |= 1u << (have % 32);
            if (have == id) return ret(c, 255);
        } else if (free_entry < 0) {
            free_entry = (s32)i;
        }
    }
    if (free_entry < 0) return ret(c, 253);
    if (id == FONT_NONE) id = (mask & 1) ? 1 : 0;
    F::fontId.set(c, fsf_font_entry((u32)free_entry), id);
    ret(c, free_entry);
}

// (file number, id, select, destination or -1) -> the font id, 253 or 254.
GAME_FUNC(FSF_AddFont, 0x122370, SIZE_UNKNOWN) {
    enter(c, 0x122370);
    u16 file = arg<u16>(c, 0);
    u8 id = arg<u8>(c, 1);
    s32 select = arg<s32>(c, 2);
    u32 dest = arg(c, 3);
    u32 r = call<u32>(c, addr_of::FSF_AddFont, FSF_AllocFont, (u32)id);
    if (r == 255) return ret(c, (u32)id);
    if (r == 253) return ret(c, 253);
    u32 e = fsf_font_entry(r);
    if (dest == 0xFFFFFFFFu) F::state.set(c, e, F::state.get(c, e) | FONT_TO_FIFO);
    else F::data.set(c, e, dest);
    F::fileNo.set(c, e, file);
    s32 req = call<s32>(c, addr_of::FSF_AddFont, addr_of::_DISC_RegistReadFile, (u32)file, 4u, dest);
    F::readReq.set(c, e, (s16)req);
    if ((s16)req < 0) {
        call(c, addr_of::FSF_AddFont, FSF_ClearFont, e);
        return ret(c, 254);
    }
    set_low_state(c, e, FONT_LOADING);
    if (select == 1) F::state.set(c, e, F::state.get(c, e) | FONT_SELECT);
    ret(c, (u32)F::fontId.get(c, e));
}

// (font file address, id, select) -> the font id or 253.
GAME_FUNC(FSF_AddMemFont, 0x122468, SIZE_UNKNOWN) {
    enter(c, 0x122468);
    u32 src = arg(c, 0);
    u8 id = arg<u8>(c, 1);
    s32 select = arg<s32>(c, 2);
    u32 r = call<u32>(c, addr_of::FSF_AddMemFont, FSF_AllocFont, (u32)id);
    if (r == 255) return ret(c, (u32)id);
    if (r == 253) return ret(c, 253);
    u32 e = fsf_font_entry(r);
    call(c, addr_of::FSF_AddMemFont, FSF_SetupFont, src, e);
    set_low_state(c, e, FONT_READY);
    if (select == 1) call(c, addr_of::FSF_AddMemFont, addr_of::FSF_SetFont, (u32)F::fontId.get(c, e));
    ret(c, (u32)F::fontId.get(c, e));
}

// (file number) -> the guest address of the file's FIFO block, 0 when none.
GAME_FUNC(FSF_GetFileAddress, 0x125FE8, SIZE_UNKNOWN) {
    enter(c, 0x125FE8);
    u16 file = arg<u16>(c, 0);
    s32 key = call<s32>(c, addr_of::FSF_GetFileAddress, addr_of::DISC_GetFifoId, (u32)file);
    if (key < 0) return ret(c, 0);
    s32 block = call<s32>(c, addr_of::FSF_GetFileAddress, addr_of::FIFO_GetHandle, key);
    if (block == -1) return ret(c, 0);
    ret(c, call<u32>(c, addr_of::FSF_GetFileAddress, addr_of::FIFO_GetAddress, block));
}

// (file number) -> 1 when the file's block was freed, else 0.
GAME_FUNC(FSF_FreeFileMemory, 0x126038, SIZE_UNKNOWN) {
    enter(c, 0x126038);
    u16 file = arg<u16>(c, 0);
    s32 key = call<s32>(c, addr_of::FSF_FreeFileMemory, addr_of::DISC_GetFifoId, (u32)file);
    if (key < 0) return ret(c, 0);
    s32 block = call<s32>(c, addr_of::FSF_FreeFileMemory, addr_of::FIFO_GetHandle, key);
    if (block == -1) return ret(c, 0);
    if (call<s32>(c, addr_of::FSF_FreeFileMemory, addr_of::FIFO_OpenMemory, block) != 0) return ret(c, 0);
    ret(c, call<s32>(c, addr_of::FSF_FreeFileMemory, addr_of::FIFO_FreeMemory, block) == 1 ? 1 : 0);
}

GAME_FUNC(FSF_Man, 0x1221F8, SIZE_UNKNOWN) {
    enter(c, 0x1221F8);
    s32 used = call<s32>(c, addr_of::FSF_Man, FSF_UnlinkPrims);
    for (u32 i = 0; i < 2; i++) {
        u32 e = fsf_font_entry(i);
        if (low_state(c, e) != FONT_LOADING) continue;
        if (call<s32>(c, addr_of::FSF_Man, addr_of::DISC_ReadEndChk, (s32)(s8)F::readReq.get(c, e)) != 1) continue;
        bool fifo = F::state.get(c, e) & FONT_TO_FIFO;
        u32 src =
            fifo ? call<u32>(c, addr_of::FSF_Man, FSF_GetFileAddress, (u32)F::fileNo.get(c, e)) : F::data.get(c, e);
        call(c, addr_of::FSF_Man, FSF_SetupFont, src, e);
        if (fifo) call(c, addr_of::FSF_Man, FSF_FreeFileMemory, (u32)F::fileNo.get(c, e));
        set_low_state(c, e, FONT_READY);
        if (F::state.get(c, e) & FONT_SELECT) {
            F::state.set(c, e, F::state.get(c, e) & ~FONT_SELECT);
            call(c, addr_of::FSF_Man, addr_of::FSF_SetFont, (u32)F::fontId.get(c, e));
        }
    }
    if (used != 0) call(c, addr_of::FSF_Man, addr_of::FSF_ResetFocus);
}

// (id) -> the id, or 255 when no entry holds it. The text prims of the
// frame are taken down in any case.
GAME_FUNC(FSF_RemoveFont, 0x122510, SIZE_UNKNOWN) {
    enter(c, 0x122510);
    u8 id = arg<u8>(c, 0);
    call(c, addr_of::FSF_RemoveFont, FSF_UnlinkPrims);
    u32 e = call<u32>(c, addr_of::FSF_RemoveFont, FSF_GetCurrentImage, (u32)id);
    if (!e) return ret(c, 255);
    u8 st = low_state(c, e);
    if (st == FONT_READY) {
        u32 hdr = F::data.get(c, e);
        u32 pages = (u32)H::pagesAS.get(c, hdr) + H::pagesSJ.get(c, hdr);
        if (pages > FSF_MAX_PAGES) pages = FSF_MAX_PAGES;
        for (u32 i = 0; i < pages; i++)
            call(c, addr_of::FSF_RemoveFont, addr_of::B3D_DelTexture, H::pageTable.get(c, hdr, i));
    } else if (st == FONT_LOADING) {
        call(c, addr_of::FSF_RemoveFont, addr_of::DISC_ReadCancel, (s32)(s8)F::readReq.get(c, e));
    }
    call(c, addr_of::FSF_RemoveFont, FSF_ClearFont, e);
    if (C::fontId.get(c, FSF_CUR) == id) {
        S::curFont.set(c, SYS, 0);
        C::fontId.set(c, FSF_CUR, FONT_NONE);
    }
    ret(c, (u32)id);
}

GAME_FUNC(FSF_Exit, 0x1221A8, SIZE_UNKNOWN) {
    enter(c, 0x1221A8);
    call(c, addr_of::FSF_Exit, FSF_RemoveFont, (u32)F::fontId.get(c, fsf_font_entry(0)));
    call(c, addr_of::FSF_Exit, FSF_RemoveFont, (u32)F::fontId.get(c, fsf_font_entry(1)));
}

GAME_FUNC(FSF_QueryFont, 0x122650, SIZE_UNKNOWN) {
    enter(c, 0x122650);
    u32 e = call<u32>(c, addr_of::FSF_QueryFont, FSF_GetCurrentImage, (u32)arg<u8>(c, 0));
    ret(c, e && low_state(c, e) == FONT_READY ? 1 : 0);
}

GAME_FUNC(FSF_GetImageFontSize, 0x123058, SIZE_UNKNOWN) {
    enter(c, 0x123058);
    u32 e = call<u32>(c, addr_of::FSF_GetImageFontSize, FSF_GetCurrentImage, (u32)arg<u8>(c, 0));
    ret(c, e ? (u32)H::glyphHSJ.get(c, F::data.get(c, e)) : 0u);
}

namespace {
// (id, u16* width, u16* height) for one glyph kind.
void image_font_size(EeCtx* c, u32 at, Field<u16> pages, Field<u16> w, Field<u16> h) {
    u8 id = arg<u8>(c, 0);
    u32 pw = arg(c, 1), ph = arg(c, 2);
    u32 e = call<u32>(c, at, FSF_GetCurrentImage, (u32)id);
    if (!e) return ret(c, 0);
    u32 hdr = F::data.get(c, e);
    bool has = pages.get(c, hdr) != 0;
    if (pw) st<u16>(c, pw, has ? w.get(c, hdr) : 0);
    if (ph) st<u16>(c, ph, has ? h.get(c, hdr) : 0);
    ret(c, 1);
}
}  // namespace

GAME_FUNC(FSF_GetImageFontSizeAS, 0x123088, SIZE_UNKNOWN) {
    enter(c, 0x123088);
    image_font_size(c, addr_of::FSF_GetImageFontSizeAS, H::pagesAS, H::glyphWAS, H::glyphHAS);
}

GAME_FUNC(FSF_GetImageFontSizeSJ, 0x123110, SIZE_UNKNOWN) {
    enter(c, 0x123110);
    image_font_size(c, addr_of::FSF_GetImageFontSizeSJ, H::pagesSJ, H::glyphWSJ, H::glyphHSJ);
}

// (code, table, count) -> the index of the code in the ascending table, or -1.
GAME_FUNC(FSF_BSearchSJ_asm, 0x122020, SIZE_UNKNOWN) {
    enter(c, 0x122020);
    u16 code = arg<u16>(c, 0);
    u32 table = arg(c, 1);
    s32 count = arg<s32>(c, 2);
    s32 lo = 0, hi = sub32(count, 1);
    // A table wholly in RAM or the scratchpad is read from its host bytes,
    // taken again after any preemption point that runs other work.
    const u8* h = count > 0 ? rt_guest_range(table, 2 * (u32)count) : nullptr;
    while (lo <= hi) {
        s32 mid = (s32)(((u32)lo + (u32)hi) >> 1);  // lo and hi are never negative here
        u16 v = h ? rt_load_<u16>(h + 2 * (u32)mid) : ld<u16>(c, table + 2 * (u32)mid);
        if (v == code) return ret(c, mid);
        if (v > code) hi = mid - 1;
        else lo = mid + 1;
        if (__builtin_expect(rt_irq_pending.load(std::memory_order_relaxed), 0)) {
            rt_poll(c);
            if (h) h = rt_guest_range(table, 2 * (u32)count);
        }
    }
    ret(c, -1);
}

// ---- The boot font loader -------------------------------------------------------

GAME_FUNC(FONT_LoadStart, 0x100280, SIZE_UNKNOWN) {
    enter(c, 0x100280);
    u32 t = call<u32>(c, addr_of::FONT_LoadStart, addr_of::SYS_RgstTask, addr_of::FONT_LoadTask, 1u, 255u);
    FONT_LoadTaskRec.set(c, t);
    st<u8>(c, ld<u32>(c, t + 4), 0);
}

GAME_FUNC(FONT_IsEndLoad, 0x1002B8, SIZE_UNKNOWN) {
    enter(c, 0x1002B8);
    ret(c, FONT_LoadTaskRec.get(c) == 0 ? 1 : 0);
}

GAME_FUNC(FONT_Remove, 0x1002C8, SIZE_UNKNOWN) {
    enter(c, 0x1002C8);
    call(c, addr_of::FONT_Remove, FSF_RemoveFont, 0u);
    call(c, addr_of::FONT_Remove, FSF_RemoveFont, 1u);
}

// The boot font loader's task: font 0 from file 13, then font 1 from file 12.
GAME_FUNC(FONT_LoadTask, 0x1002F0, SIZE_UNKNOWN) {
    enter(c, 0x1002F0);
    u32 task = arg(c, 0);
    u32 w = ld<u32>(c, task + 4);
    switch (ld<u8>(c, w)) {
    case 0:
        if (call<u32>(c, addr_of::FONT_LoadTask, FSF_AddFont, (u32)FONT_FILE_0, 0u, 0u, 0xFFFFFFFFu) != 254)
            st<u8>(c, w, 1);
        break;
    case 1:
        if (call<s32>(c, addr_of::FONT_LoadTask, FSF_QueryFont, 0u) == 1) st<u8>(c, w, 2);
        break;
    case 2:
        if (call<u32>(c, addr_of::FONT_LoadTask, FSF_AddFont, (u32)FONT_FILE_1, 1u, 0u, 0xFFFFFFFFu) != 254)
            st<u8>(c, w, 3);
        break;
    case 3:
        if (call<s32>(c, addr_of::FONT_LoadTask, FSF_QueryFont, 1u) == 1) {
            call(c, addr_of::FONT_LoadTask, addr_of::SYS_DelTask, task);
            FONT_LoadTaskRec.set(c, 0);
        }
        break;
    default:
        break;
    }
}
