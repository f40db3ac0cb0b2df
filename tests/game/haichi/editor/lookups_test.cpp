// The editor lookup tables over the editor image's fixture: labels and their
// numbers, map-list indexes, map numbers and name parts, the eight
// directions, the power and the list positions of setlistcursor.
#include "support/game/haichi/haichi_fixture.h"

#include <cmath>

namespace {

constexpr u32 TEXTS = 0x1A00000;

class Lookups : public HaichiFixture {
protected:
    u32 next_text = TEXTS;
    u32 text_at(const std::string& s) {
        u32 a = next_text;
        put_text(a, s);
        next_text += ((u32)s.size() + 16) & ~7u;
        return a;
    }
    // 8-byte rows {text, s16 number} at `tbl`, then the end row.
    void rows(u32 tbl, std::initializer_list<std::pair<const char*, s16>> r) {
        u32 i = 0;
        for (auto& [t, n] : r) {
            st<u32>(c, tbl + 8 * i, text_at(t));
            st<s16>(c, tbl + 8 * i + 4, n);
            i++;
        }
        st<u32>(c, tbl + 8 * i, 0u);
    }
    void map_list(std::initializer_list<s16> maps) {
        u32 i = 0;
        for (s16 m : maps) st<s16>(c, at(L.maplist) + 2 * i++, m);
        st<s16>(c, at(L.maplist) + 2 * i, -1);
    }
    void SetUp() override {
        HaichiFixture::SetUp();
        put_text(at(L.defaultlabel), "----");
        put_text(at(L.labelnumfmt), "%hd");
    }
    std::string label(s16 n) { return text(call<u32>(c, 0, at(L.getnum2label), (s32)n)); }
    s16 number(const std::string& s) { return call<s16>(c, 0, at(L.getlabel2num), text_at(s)); }
};

TEST_F(Lookups, LabelsAndNumbers) {
    rows(at(L.labeltbl), {{"door", 5}, {"12", 7}, {"chest", -3}});
    EXPECT_EQ(label(5), "door");
    EXPECT_EQ(label(-3), "chest");
    EXPECT_EQ(label(9), "----");
    EXPECT_EQ(number("chest"), -3);
    EXPECT_EQ(number("12"), 7);   // a label before the number it reads as
    EXPECT_EQ(number("44"), 44);  // no label: read as a number
    EXPECT_EQ(number("abc"), 0);
    st<u32>(c, at(L.labeltbl), 0u);  // an empty table
    EXPECT_EQ(label(5), "----");
}

TEST_F(Lookups, LabelWalksStopAtTheTablesSixtiethRow) {
    // A table whose 60 rows all carry text (no end row inside it): row 60,
    // past the table, is not read.
    u32 t = at(L.labeltbl);
    u32 any = text_at("x"), past = text_at("past");
    for (u32 i = 0; i < 60; i++) {
        st<u32>(c, t + 8 * i, any);
        st<s16>(c, t + 8 * i + 4, 100);
    }
    st<u32>(c, t + 8 * 60, past);
    st<s16>(c, t + 8 * 60 + 4, 61);
    EXPECT_EQ(label(61), "----");
    EXPECT_EQ(number("past"), 0);
}

TEST_F(Lookups, MapListIndexesNumbersAndNames) {
    map_list({300, 301, 722});
    u32 names = 0x1A80000;
    st<u32>(c, at(L.nametblptr), names);
    rows(names, {{"town01", 722}, {"field02", 300}});
    struct Case {
        s16 idx;
        const char* name;
    };
    st<s16>(c, at(L.maplist) - 2, 722);  // a word before the list is no map of it
    for (Case k : {Case{0, "field02"}, Case{2, "town01"}, Case{1, nullptr}, Case{-1, nullptr}, Case{3, nullptr}}) {
        u32 got = call<u32>(c, 0, at(L.getnum2fname), (s32)k.idx);
        if (k.name) EXPECT_EQ(text(got), k.name) << k.idx;
        else EXPECT_EQ(got, 0u) << k.idx;
    }
    EXPECT_EQ(call<s16>(c, 0, at(L.getnum2idx), 722), 2);
    EXPECT_EQ(call<s16>(c, 0, at(L.getnum2idx), 999), -1);
    for (auto [i, want] : {std::pair<s16, s16>{0, 300}, {2, 722}, {3, -1}, {-1, -1}, {100, -1}})
        EXPECT_EQ(call<s16>(c, 0, at(L.getidx2num), (s32)i), want) << i;
}

TEST_F(Lookups, DirectionsOwnTheirSectors) {
    const float dirs[8] = {0.0f, 0.7853982f, 1.5707964f, 2.3561945f, 3.1415927f, -2.3561945f, -1.5707964f,
                           -0.7853982f};
    for (u32 i = 0; i < 8; i++) st<float>(c, at(L.dirangles) + 4 * i, dirs[i]);
    u32 labels = 0x1A90000;
    st<u32>(c, at(L.dirlabelptr), labels);
    for (u32 i = 0; i < 9; i++) st<u32>(c, labels + 8 * i, text_at("dir" + std::to_string(i)));
    struct Case {
        float a;
        s16 want;
    };
    for (Case k : {Case{0.1f, 0}, Case{0.5f, 1}, Case{1.5707964f, 2}, Case{-0.5f, 7}, Case{3.0f, 4},
                   Case{-2.4f, 5},
                   Case{10.0f, 0}}) {  // 10.0 lies in no sector
        EXPECT_EQ(call<s16>(c, 0, at(L.getflt2index), k.a), k.want) << k.a;
        EXPECT_EQ(text(call<u32>(c, 0, at(L.getflt2label), k.a)), "dir" + std::to_string(k.want + 1)) << k.a;
    }
}

TEST_F(Lookups, Powers) {
    struct Case {
        s32 b, e, want;
    };
    for (Case k : {Case{3, 4, 81}, Case{5, 0, 1}, Case{5, -2, 1}, Case{-2, 3, -8}, Case{2, 32, 0}, Case{3, 21, (s32)10460353203ll}})
        EXPECT_EQ(call<s32>(c, 0, at(L.ipow), k.b, k.e), k.want) << k.b << "^" << k.e;
}

TEST_F(Lookups, ListCursorsOnTheEntrysChoice) {
    rows(at(L.labellistrows), {{"title", 0}, {"a", 10}, {"b", 11}, {"c", 12}});
    rows(at(L.charlistrows), {{"first", 40}, {"x", 41}, {"y", 42}});
    u32 chars = at(L.charlisttbl);
    put_words(chars, {(u32)(u16)600 | (41u << 16), (u32)(u16)601 | (42u << 16), 0xFFFFu});
    auto pos = [&] {
        return std::array<s16, 4>{ld<s16>(c, at(L.labellisttop)), ld<s16>(c, at(L.labellistcursor)),
                                  ld<s16>(c, at(L.charlisttop)), ld<s16>(c, at(L.charlistcursor))};
    };
    auto reset = [&] {
        for (const Off* o : {&L.labellisttop, &L.labellistcursor, &L.charlisttop, &L.charlistcursor})
            st<s16>(c, at(*o), 99);
    };
    reset();
    call(c, 0, at(L.setlistcursor), 601, 12);  // label row 3: top and cursor 2
    EXPECT_EQ(pos(), (std::array<s16, 4>{2, 2, 99, 99}));
    reset();
    call(c, 0, at(L.setlistcursor), 601, 0);  // the matching row is row 0: top 0, cursor -1
    EXPECT_EQ(pos(), (std::array<s16, 4>{0, -1, 99, 99}));
    reset();
    call(c, 0, at(L.setlistcursor), 601, -1);  // no label: character 601's list number 42 is row 2
    EXPECT_EQ(pos(), (std::array<s16, 4>{99, 99, 1, 1}));
    reset();
    call(c, 0, at(L.setlistcursor), 600, 77);  // label 77 missing: character 600, row 1
    EXPECT_EQ(pos(), (std::array<s16, 4>{99, 99, 0, 0}));
    reset();
    call(c, 0, at(L.setlistcursor), 602, -1);  // an unknown character sets nothing
    EXPECT_EQ(pos(), (std::array<s16, 4>{99, 99, 99, 99}));
}

}  // namespace
