#include "support/game/main/boot/results_shot.h"

#include "support/game/sento/results_screen.h"

namespace {

namespace R = results_screen;

constexpr int NEAR = 12;

template <class F>
double share_where(const Shot& s, const R::Box& b, F pred) {
    const long n = shot_count(s, b.x, b.y, b.x + b.w, b.y + b.h, pred);
    return n < 0 ? -1.0 : (double)n / ((double)b.w * b.h);
}
double share_of(const Shot& s, const R::Box& b, u32 rgb) {
    return share_where(s, b, [rgb](u8 r, u8 g, u8 bl) { return colour_near(r, g, bl, rgb, NEAR); });
}
// The texts' letters: the labels yellow, the party's money label and the
// names pale yellow to white (the text layer's blend brightens them).
bool yellow(u8 r, u8 g, u8 b) { return r > 200 && g > 190 && b < 120; }
bool pale(u8 r, u8 g, u8 b) { return r > 200 && g > 200 && b > 100; }

}  // namespace

std::vector<ResultsElement> results_screen_elements(const Shot& s, unsigned rows) {
    std::vector<ResultsElement> out;
    auto add = [&](const std::string& what, const R::Box& b, u32 rgb, double want) {
        out.push_back({what, share_of(s, b, rgb), want});
    };
    // The frame: its lines and corner marks whole; the boxes under the
    // labels' texts mostly in their colour; the body where nothing lies
    // over it (the empty rows' left half).
    for (unsigned p = 1; p < 24; p++) {
        const R::FramePart& f = R::FRAME[p];
        add("frame part " + std::to_string(p), f.box, f.rgb, f.rgb == R::BOX_RGB ? 0.5 : 0.95);
    }
    add("the body", {20, R::row_y(rows) + 4, 240, 20}, R::BODY_RGB, 0.95);
    // The texts the window prints over its boxes: the labels in yellow, the
    // party's money label in pale yellow.
    auto text = [&](const std::string& what, const R::Box& b, bool (*pred)(u8, u8, u8), double want) {
        out.push_back({what, share_where(s, b, pred), want});
    };
    text("the experience label", {24, 64, 140, 24}, yellow, 0.05);
    text("the money label", {24, 122, 140, 24}, yellow, 0.05);
    text("the items heading", {180, 64, 316, 24}, yellow, 0.05);
    text("the party money label", {312, 388, 184, 28}, pale, 0.05);
    // The numbers, each right-aligned in its region: the experience and
    // money won under their labels, the party's money in its box.
    text("the experience won", {100, 95, 36, 24}, pale, 0.3);
    text("the money won", {100, 153, 36, 24}, pale, 0.3);
    text("the party's money", {400, 390, 56, 24}, pale, 0.3);
    for (unsigned i = 0; i < 6; i++) {
        const std::string row = "row " + std::to_string(i);
        const bool shown = i < rows;
        add(row + "'s face", R::face(i), R::FACE_RGB, shown ? 0.95 : 0.0);
        add(row + "'s picture", R::picture(i), R::PICTURE_RGB, shown ? 0.95 : 0.0);
        for (unsigned k = 0; k < 5; k++) add(row + "'s label " + std::to_string(k), R::label(i, k), R::LABEL_RGB, 0.0);
        // The band's halves are hidden: the row's line under them shows
        // through nowhere else, so the band's colour is nowhere in the row.
        for (unsigned h = 0; h < 2; h++) add(row + "'s band half " + std::to_string(h), R::band(i, h), R::BAND_RGB, 0.0);
        if (!shown) continue;
        text(row + "'s name", {173, R::row_y(i) + 5, 40, 16}, pale, 0.3);
        text(row + "'s level", {56, R::row_y(i) + 5, 20, 15}, pale, 0.5);
        text(row + "'s experience to the next level", {400, R::row_y(i) + 3, 56, 22}, pale, 0.3);
    }
    return out;
}
