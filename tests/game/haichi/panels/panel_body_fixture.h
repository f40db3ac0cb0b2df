// The panel bodies on the placement editor fixture: a prim pool in guest
// memory behind B3D_Get2DDrawPrim, the text layer as fakes that keep a log
// of what each body asks of it (each print rendered with the guest
// formatter) and a panel record with its row table.
#pragma once
#include <string>
#include <vector>

#include "game/haichi/panels/bodies_funcs.h"
#include "support/game/haichi/haichi_fixture.h"

class PanelBodyFixture : public HaichiFixture {
protected:
    static constexpr u32 PRIMS = 0x200000, PRIM_SIZE = 156, POOL = 1833;
    static constexpr u32 PANEL = 0x260000, ROWS = 0x261000, TEXTS = 0x262000;
    static constexpr u32 WORK = 0x263000;
    using Prim = panel_body::Prim;

    struct Print {
        std::string text;  // the format rendered with its arguments
        u32 format;
    };
    std::vector<Print> prints;
    std::vector<std::string> text_calls;  // the text layer's calls in order, by name

    void SetUp() override {
        HaichiFixture::SetUp();
        fake(
            addr_of::B3D_Get2DDrawPrim,
            [](EeCtx* c) {
                s32 n = (s32)arg(c, 0);
                ret(c, n >= 0 && (u32)n < POOL ? PRIMS + PRIM_SIZE * (u32)n : 0u);
            },
            "B3D_Get2DDrawPrim");
        auto logged = [this](u32 addr, const char* name) {
            fake(addr, [this, name](EeCtx*) { text_calls.push_back(name); }, name);
        };
        logged(addr_of::FSF_SaveCurrent, "save");
        logged(addr_of::FSF_LoadCurrent, "load");
        logged(addr_of::FSF_SetDispArea, "area");
        logged(addr_of::FSF_SetPriority, "priority");
        logged(addr_of::FSF_SetTiming, "timing");
        logged(addr_of::FSF_SetFont, "font");
        logged(addr_of::FSF_MoveFocus, "focus");
        logged(addr_of::FSF_SetFontColor, "colour");
        fake(
            addr_of::FSF_Print,
            [this](EeCtx* c) {
                text_calls.push_back("print");
                u32 fmt = arg(c, 0);
                VarArgs va(c);
                prints.push_back({libc_format(c, fmt, va.list(1)), fmt});
            },
            "FSF_Print");
        st<u32>(c, at(L.haichiwork), WORK);
        HaichiWork::curmapno.set(c, WORK, 7);
    }

    // A text of the image's data at TEXTS + 0x100 k.
    u32 text_at(u32 k, const std::string& s) {
        put_text(TEXTS + 0x100 * k, s);
        return TEXTS + 0x100 * k;
    }
    // Row n of the panel's row table.
    void row(u32 n, u32 text, s16 number, u32 table = ROWS) {
        PanelRow::text.set(c, table + 8 * n, text);
        PanelRow::number.set(c, table + 8 * n, number);
    }
    void panel(s16 x, s16 y, s16 width, s16 first, s16 count, s16 top = 0, s16 cursor = 0, s8 inactive = 0) {
        EditPanel::posx.set(c, PANEL, x);
        EditPanel::posy.set(c, PANEL, y);
        EditPanel::width.set(c, PANEL, width);
        EditPanel::primfirst.set(c, PANEL, first);
        EditPanel::primcount.set(c, PANEL, count);
        EditPanel::top.set(c, PANEL, top);
        EditPanel::cursor.set(c, PANEL, cursor);
        EditPanel::inactive.set(c, PANEL, inactive);
        EditPanel::rowtable.set(c, PANEL, ROWS);
    }
    void draw(const Off& body) { call(c, 0, at(body), PANEL); }

    static u32 prim(u32 n) { return PRIMS + PRIM_SIZE * n; }
    // A prim's rectangle: left, top, right, bottom from its corners.
    std::vector<float> rect(u32 n) {
        return {B3D2DQuad::px.get(c, prim(n), 0), B3D2DQuad::py.get(c, prim(n), 0), B3D2DQuad::px.get(c, prim(n), 2),
                B3D2DQuad::py.get(c, prim(n), 2)};
    }
    // Corner v's colour as 0xRRGGBBAA.
    u32 corner(u32 n, u32 v) {
        u32 a = prim(n) + Prim::rgba + 4 * v;
        return (u32)ld<u8>(c, a) << 24 | (u32)ld<u8>(c, a + 1) << 16 | (u32)ld<u8>(c, a + 2) << 8 | ld<u8>(c, a + 3);
    }
    std::vector<u32> corners(u32 n) { return {corner(n, 0), corner(n, 1), corner(n, 2), corner(n, 3)}; }
    std::vector<std::string> printed() {
        std::vector<std::string> out;
        for (auto& p : prints) out.push_back(p.text);
        return out;
    }
    // Checks the settings every panel quad shares.
    void expect_quad(u32 n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Prim::flags.get(c, prim(n)), 0x4405);
        EXPECT_EQ(Prim::camera.get(c, prim(n)), 3);
        EXPECT_EQ(Prim::blend.get(c, prim(n)), 1);
        EXPECT_EQ(Prim::priority.get(c, prim(n)), 253);
        EXPECT_EQ(Prim::layer.get(c, prim(n)), 3);
        EXPECT_EQ(B3D2DQuad::texture.get(c, prim(n)), -1);
        for (u32 k = 0; k < 4; k++) EXPECT_EQ(B3D2DQuad::pz.get(c, prim(n), k), 65534.0f);
        EXPECT_EQ(B3D2DQuad::px.get(c, prim(n), 0), B3D2DQuad::px.get(c, prim(n), 3));
        EXPECT_EQ(B3D2DQuad::px.get(c, prim(n), 1), B3D2DQuad::px.get(c, prim(n), 2));
        EXPECT_EQ(B3D2DQuad::py.get(c, prim(n), 0), B3D2DQuad::py.get(c, prim(n), 1));
        EXPECT_EQ(B3D2DQuad::py.get(c, prim(n), 2), B3D2DQuad::py.get(c, prim(n), 3));
    }
};

// The colour sets as 0xRRGGBBAA, corners top-left, top-right, bottom-right, bottom-left.
inline const std::vector<u32> TITLE_ON{0x00FFFFFF, 0x0000FFFF, 0x0000FFFF, 0x00FFFFFF},
    TITLE_DIM{0x00BFBFBF, 0x0000BFBF, 0x0000BFBF, 0x00BFBFBF},
    CURSOR_ON{0xFFFF00FF, 0xFFFF00FF, 0x7F7F00FF, 0x7F7F00FF}, CURSOR_DIM{0xBFBF00BF, 0xBFBF00BF, 0x5F5F00BF, 0x5F5F00BF},
    PLAIN_ON{0xFFFFFFFF, 0xFFFFFFFF, 0x7F7F7FFF, 0x7F7F7FFF}, PLAIN_DIM{0xBFBFBFBF, 0xBFBFBFBF, 0x5F5F5FBF, 0x5F5F5FBF};
