// The battle test image with the text printer's calls faked, each printed
// line read back with the focus and colour it was printed at, and every
// text the selection lists and row drawers print given a name of its own.
#pragma once
#include <string>
#include <vector>

#include "game/common/window_kit/win_common.h"
#include "game/main/core/game_pad.h"
#include "game/main/core/glb_data.h"
#include "support/game/stest/stest_image_fixture.h"

class ListPrintFixture : public StestImageFixture {
protected:
    // One FSF_Print: the focus (x, y) it was printed at, the colour set
    // last, the format and its first two arguments.
    struct Line {
        float x, y;
        u32 rgba;  // red in the high byte
        u32 text;
        u32 a1, a2;
    };

    void SetUp() override {
        StestImageFixture::SetUp();
        fake(addr_of::FSF_SetFont, {}, "FSF_SetFont");
        fake(addr_of::FSF_SetDispArea, {}, "FSF_SetDispArea");
        fake(addr_of::FSF_SetPriority, {}, "FSF_SetPriority");
        fake(addr_of::FSF_SetFontColor, {}, "FSF_SetFontColor");
        fake(addr_of::FSF_MoveFocus, {}, "FSF_MoveFocus");
        fake(addr_of::FSF_Print, {}, "FSF_Print");
        for (const Off* t : texts()) put_text(at(*t), t->name);
    }

    // The lines printed since call `from`.
    std::vector<Line> lines(size_t from = 0) const {
        std::vector<Line> out;
        float x = -1, y = -1;
        u32 rgba = 0;
        for (size_t i = from; i < calls.size(); i++) {
            const FakeCall& k = calls[i];
            if (k.addr == addr_of::FSF_MoveFocus) x = k.f[0], y = k.f[1];
            else if (k.addr == addr_of::FSF_SetFontColor)
                rgba = (u32)(k.a[0] & 0xFF) << 24 | (u32)(k.a[1] & 0xFF) << 16 | (u32)(k.a[2] & 0xFF) << 8 | (u32)(k.a[3] & 0xFF);
            else if (k.addr == addr_of::FSF_Print) out.push_back({x, y, rgba, (u32)k.a[0], (u32)k.a[1], (u32)k.a[2]});
        }
        return out;
    }
    // The first line printed with `text`, or a line of text 0.
    Line line_of(const Off& text, size_t from = 0) const {
        for (const Line& l : lines(from))
            if (l.text == at(text)) return l;
        return {};
    }
    size_t count_of(const Off& text, size_t from = 0) const {
        size_t n = 0;
        for (const Line& l : lines(from)) n += l.text == at(text);
        return n;
    }
    // An empty name printed with `text`: that text's terminating zero.
    u32 empty_of(const Off& text) const { return at(text) + (u32)std::string(text.name).size(); }

    void pad(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
    }
    static constexpr u32 WHITE = 0xFFFFFFFF, CYAN = 0x00FFFFFF;

private:
    std::vector<const Off*> texts() const {
        std::vector<const Off*> t = {&L.StstPartsListCursor, &L.StstPartsListFormat, &L.StstSobiListCursor,
                                     &L.StstSobiListFormat, &L.StstStageListTitle, &L.StstStageListCurrent,
                                     &L.StstStageListFixed, &L.StstStageListCursor, &L.StstStageListFormat,
                                     &L.StstTekiListCursor, &L.StstTekiListFormat, &L.StstOptionListTitle,
                                     &L.StstOptionListCurrent, &L.StstOptionListFixed, &L.StstOptionListCursor,
                                     &L.StstOptionListFormat, &L.StstPartsTitle, &L.StstPartsTitleLine,
                                     &L.StstSobiTitle, &L.StstSobiTitleLine, &L.StstPartsRowLast,
                                     &L.StstSobiRowLast, &L.StstTekiRowLast};
        for (const Off& o : L.StstPartsListHelp) t.push_back(&o);
        for (const Off& o : L.StstSobiListHelp) t.push_back(&o);
        for (const Off& o : L.StstStageListHelp) t.push_back(&o);
        for (const Off& o : L.StstTekiListHelp) t.push_back(&o);
        for (const Off& o : L.StstOptionListHelp) t.push_back(&o);
        for (const Off& o : L.StstPartsRowFormat) t.push_back(&o);
        for (const Off& o : L.StstPartsRowEmpty) t.push_back(&o);
        for (const Off& o : L.StstSobiRowFormat) t.push_back(&o);
        for (const Off& o : L.StstSobiRowEmpty) t.push_back(&o);
        for (const Off& o : L.StstTekiRowFormat) t.push_back(&o);
        for (const Off& o : L.StstTekiRowEmpty) t.push_back(&o);
        return t;
    }
};
