// The information window's data in both fixture images: a message table
// whose entries default to "msg <n>" (image 1's to "sub <n>"), the tag
// marker "@@@@TAG:" and terminator "@@", the keywords NAME, ITEM, CHRG, TECH
// and ITM2, a name table, the damage prefixes "DMG0" and "AVG1" with the
// suffix "!END", a five-part gouraud frame and the "%s" print formats. The
// text measure counts one pixel a byte and records what it measured.
#pragma once
#include <string>
#include <vector>

#include "game/common/info_window/info_ext.h"
#include "support/game/sento/windows/battle_win_fixture.h"

class InfoWindowFixture : public BattleWinFixture {
protected:
    static constexpr u32 TEXTS = PARTS + 0x10000;  // 0x10000 of texts per image

    struct Measured {
        std::string format, text;
        u32 arg;
    };
    std::vector<Measured> measured;
    u32 next_text[2] = {0, 0};

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        for (int img = 0; img < 2; img++) fill(img);
        fake(
            addr_of::FSF_CalDispSize,
            [this](EeCtx* c) {
                u32 wa = arg(c, 0), fmt = arg(c, 3), a = arg(c, 4);
                Measured m{text(fmt), "", a};
                m.text = m.format == "%s" ? text(a) : m.format;
                measured.push_back(m);
                fsf.push_back(FsfCall{"FSF_CalDispSize", {}, {}, m.text});
                if (wa) st<float>(c, wa, (float)m.text.size());
            },
            "FSF_CalDispSize");
    }

    const InfoWinLayout& R(int img) const { return I(img); }
    u32 row(const Off& r, int img = 0) const { return iw(r, img); }
    // A text of the image's text area; its guest address.
    u32 text_at(int img, const std::string& s) {
        u32 a = TEXTS + 0x10000 * (u32)img + next_text[img];
        put_text(a, s);
        next_text[img] += ((u32)s.size() + 16) & ~15u;
        return a;
    }
    void message(u32 n, const std::string& s, int img = 0) {
        wr32(c, row(R(img).INFOW_MsgTbl, img) + 4 * n, text_at(img, s));
    }
    // The window's work in image img, 0 when none.
    u32 work(int img = 0) {
        u32 t = rd32(c, row(R(img).INFOW_TaskHandle, img));
        return t ? rd32(c, t + 4) : 0;
    }
    std::string copy(int k, int img = 0) { return text(row(R(img).INFOW_MsgBuff, img) + 512 * (u32)k); }

    // Calls of the window's functions.
    void open(s32 n, u32 list = 0, int img = 0) { call(c, 0, iw(R(img).INFOW_Open, img), (u32)n, list); }
    void change(s32 n, u32 list = 0, int img = 0) { call(c, 0, iw(R(img).INFOW_ChangeMessage, img), (u32)n, list); }
    void damage(u32 kind, s32 amount, int img = 0) { call(c, 0, iw(R(img).INFOW_SetDamageMessage, img), kind, (u32)amount); }
    void close(int img = 0) { call(c, 0, iw(R(img).INFOW_Close, img)); }
    s32 is_end(int img = 0) { return call<s32>(c, 0, iw(R(img).INFOW_IsEnd, img)); }

private:
    void fill(int img) {
        const InfoWinLayout& L = R(img);
        const char* prefix = img ? "sub " : "msg ";
        for (u32 n = 0; n < 853; n++) message(n, prefix + std::to_string(n), img);
        put_text(row(L.INFOW_TagMarker, img), "@@@@TAG:");
        put_text(row(L.INFOW_TagEnd, img), "@@");
        put_text(row(L.INFOW_Keyword1, img), "NAME");
        put_text(row(L.INFOW_Keyword2, img), "ITEM");
        put_text(row(L.INFOW_Keyword3, img), "CHRG");
        put_text(row(L.INFOW_Keyword4, img), "TECH");
        put_text(row(L.INFOW_Keyword5, img), "ITM2");
        for (u32 i = 0; i < 4; i++)
            wr32(c, row(L.INFOW_NameTbl, img) + 4 * i, text_at(img, "name" + std::to_string(i)));
        u32 pre = row(L.INFOW_DamagePrefix, img);
        for (u32 i = 0; i < 18; i++) wr8(c, pre + i, 0);
        put_text(pre, "DMG0");
        put_text(pre + 9, "AVG1");
        put_text(row(L.INFOW_DamageSuffix, img), "!END");
        put(row(L.INFOW_PartKinds, img), {1, 1, 1, 1, 1});
        u32 g4 = row(L.INFOW_G4Parts, img);
        for (u32 p = 0; p < 5; p++) {
            u32 a = g4 + 30 * p;
            for (u32 k = 0; k < 16; k++) wr8(c, a + k, 200);
            wr16(c, a + 16, (u16)(100 * p)), wr16(c, a + 18, 0), wr16(c, a + 20, 100), wr16(c, a + 22, 34);
            wr8(c, a + 24, (u8)p);
            wr16(c, a + 26, 0x4904);
            wr8(c, a + 28, 1), wr8(c, a + 29, 3);
        }
        put_text(row(L.INFOW_LineFormat, img), "%s");
        put_text(row(L.INFOW_RegionFormat, img), "%s");
    }
};
