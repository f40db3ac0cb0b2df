// The fixture of the text system and screen effects: a font file builder,
// fakes for the 3-D layer's texture and prim calls, the disc reads and the
// block memory, and the text system initialised.
#pragma once
#include <algorithm>
#include <vector>

#include "game/main/fsf/fsf.h"
#include "support/game/game_fixture.h"

// A font file as the text system reads it: header, code table, bearing
// tables and page images (each a 12-byte chunk header and a few bytes).
struct FontSpec {
    u16 pagesAS = 1, pagesSJ = 1;
    u16 pageW = 256, pageH = 256, pageWSJ = 256, pageHSJ = 256;
    u16 glyphWAS = 12, glyphHAS = 20, glyphWSJ = 24, glyphHSJ = 16;
    std::vector<u16> codes = {0x8140, 0x8260, 0x889F};
    std::vector<u8> bearAS;                  // one byte per single-byte glyph, or none
    std::vector<std::pair<u16, u8>> bearSJ;  // sorted codes and their bearings, or none
    u32 headerLenOverride = 0;               // a page-table first entry of its own
    // Each page's image, when not empty (an IMAGE chunk the texture maker
    // reads), placed one after another behind the header, 16-byte aligned;
    // else each page is a 64-byte stretch holding a 12-byte chunk header.
    std::vector<u8> page;
};

// The bytes of a font file of `f`; its header length in `header_len`.
inline std::vector<u8> fsf_font_bytes(const FontSpec& f, u32* header_len = nullptr) {
    u32 pages = (u32)f.pagesAS + f.pagesSJ;
    u32 off = 32 + 4 * pages;
    u32 codes_at = off;
    off += 2 * (u32)f.codes.size();
    u32 bas = 0, bsj = 0;
    if (!f.bearAS.empty()) bas = off, off += (u32)f.bearAS.size();
    if (!f.bearSJ.empty()) bsj = off, off += 2 + 3 * (u32)f.bearSJ.size();
    off = (off + 15) & ~15u;
    u32 len = f.headerLenOverride ? f.headerLenOverride : off;
    const u32 stride = f.page.empty() ? 0x40 : ((u32)f.page.size() + 15) & ~15u;
    std::vector<u8> b(std::max(off, len + stride * pages), 0);
    auto w16 = [&](u32 at, u16 v) { b.at(at) = (u8)v, b.at(at + 1) = (u8)(v >> 8); };
    auto w32 = [&](u32 at, u32 v) { w16(at, (u16)v), w16(at + 2, (u16)(v >> 16)); };
    const u16 words[16] = {0, (u16)f.codes.size(), f.pagesAS, f.pagesSJ, f.pageW, f.pageH, f.pageWSJ, f.pageHSJ,
                           f.glyphWAS, f.glyphHAS, f.glyphWSJ, f.glyphHSJ, 0, (u16)codes_at, (u16)bas, (u16)bsj};
    for (u32 i = 0; i < 16; i++) w16(2 * i, words[i]);
    for (u32 i = 0; i < f.codes.size(); i++) w16(codes_at + 2 * i, f.codes[i]);
    for (u32 i = 0; i < f.bearAS.size(); i++) b.at(bas + i) = f.bearAS[i];
    if (bsj) {
        u32 n = (u32)f.bearSJ.size();
        w16(bsj, (u16)n);
        for (u32 i = 0; i < n; i++) {
            w16(bsj + 2 + 2 * i, f.bearSJ[i].first);
            b.at(bsj + 2 + 2 * n + i) = f.bearSJ[i].second;
        }
    }
    for (u32 i = 0; i < pages; i++) {
        u32 img = len + stride * i;
        w32(32 + 4 * i, img);
        if (f.page.empty()) {
            w32(img, 0x18);
            w32(img + 4, 0x34);
        } else {
            std::copy(f.page.begin(), f.page.end(), b.begin() + img);
        }
    }
    if (header_len) *header_len = len;
    return b;
}

class FsfFixture : public GameFixture {
protected:
    static constexpr u32 FONT_AT = 0x600000, FONT2_AT = 0x640000;
    s32 regist_result = 4, endchk = 0;
    u32 fifo_block_addr = FONT2_AT;

    void SetUp() override {
        GameFixture::SetUp();
        fake(addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); });
        fake(addr_of::B3D_DelTexture, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::B3D_UnLink2DDrawPrim, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, regist_result); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, endchk); });
        fake(addr_of::DISC_ReadCancel, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, 7); });
        fake(addr_of::FIFO_GetAddress, [this](EeCtx* c) { ret(c, fifo_block_addr); });
        fake(addr_of::FIFO_OpenMemory, [](EeCtx* c) { ret(c, 0); });
        fake(addr_of::FIFO_FreeMemory, [](EeCtx* c) { ret(c, 1); });
        call(c, 0, FSF_Init);
    }

    // Writes a font file at `at` and returns its header length.
    u32 put_font(u32 at, const FontSpec& f) {
        u32 len = 0;
        const std::vector<u8> b = fsf_font_bytes(f, &len);
        for (u32 i = 0; i < b.size(); i++) wr8(c, at + i, b[i]);
        return len;
    }
    // Font `id` given from memory and selected.
    void mem_font(u8 id, const FontSpec& f = FontSpec{}, u32 at = FONT_AT) {
        put_font(at, f);
        ASSERT_EQ(call<u32>(c, 0, addr_of::FSF_AddMemFont, at, (u32)id, 1u), (u32)id);
    }
    u32 cur(u32 off = 0) { return FSF_CUR + off; }
};

// The text fixture: a pool of 1833 prims, linking that is logged, cameras
// with camera 3 open, and a font whose single-byte glyphs are 20 x 24 and
// whose Shift-JIS glyphs are 16 x 16.
class TextFixture : public FsfFixture {
protected:
    static constexpr u32 PRIMS = 0x740000, CAMS = 0x720000, TEXT = 0x780000;
    std::vector<s32> links;

    void SetUp() override {
        FsfFixture::SetUp();
        fake(addr_of::B3D_Get2DDrawPrim, [](EeCtx* c) {
            s32 n = arg<s32>(c, 0);
            ret(c, n >= 0 && n < 1833 ? PRIMS + 156u * (u32)n : 0u);
        });
        fake(addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) {
            links.push_back(arg<s32>(c, 0));
            ret(c, 1);
        });
        fake(addr_of::B3D_GetCamera, [](EeCtx* c) { ret(c, CAMS + 128 * arg<u32>(c, 0)); });
        open_camera(3);
        put_text(FSF_NUM_FORMAT, "%d");
        put(FSF_CL_TEMPLATE, {0x30, 0x30, 0x3E, 0});  // two digits and the end mark
        FontSpec f;
        f.glyphWAS = 20;
        f.glyphHAS = 24;
        f.glyphWSJ = 16;
        f.glyphHSJ = 16;
        mem_font(0, f);
        call(c, 0, addr_of::FSF_SetDispArea, 0u, 0u, 512u, 448u, 0u);
    }
    void open_camera(u32 slot, bool open = true) {
        wr16(c, CAMS + 128 * slot + 32, open ? 1 : 0);
        wr8(c, CAMS + 128 * slot + 16, (u8)slot);
    }
    u32 prim(s32 n) { return PRIMS + 156u * (u32)n; }
    float px(s32 n) { return ld<float>(c, prim(n) + 64); }
    float py(s32 n) { return ld<float>(c, prim(n) + 68); }
    float print(const std::string& s) {
        put_text(TEXT, s);
        return call<float>(c, 0, addr_of::FSF_Print, TEXT);
    }
    float fx() { return FSFCurrent::focusX.get(c, FSF_CUR); }
    float fy() { return FSFCurrent::focusY.get(c, FSF_CUR); }
    s32 used() { return FSFSystem::primsInUse.get(c, FSF_SYSTEM); }
};
