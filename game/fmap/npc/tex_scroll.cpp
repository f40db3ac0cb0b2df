// Texture scrolling and pulsing of many field maps (flowing water, moving
// lights): for the current map number a fixed table names models whose
// node textures scroll by a fixed step every frame, and on some maps a
// model's colour or alpha pulses in a 140-frame cycle. Only the first
// model record of each listed id is affected.
#include "game/fmap/npc/effect_walk.h"

namespace {

constexpr s8 NO_NODE = 0, NO_PULSE = -2, ALL_ATOMICS = -1;
constexpr u32 PULSE_FRAMES = 140;

// One row: scroll node (and a second node) by (du, dv), as float bits,
// and/or pulse the model (colour on node 4, or alpha on a node or on
// every atomic).
struct ScrollRow {
    s16 map, model;
    s8 node, node2;
    u32 du, dv;
    s8 pulse;
};
constexpr u32 Z = 0, N2500 = 0xBB23D70A, P2500 = 0x3B23D70A, N120 = 0xBC088889, P600 = 0x3ADA740E,
              N600 = 0xBADA740E, P10000 = 0x38D1B717, P900 = 0x3A91A2B4, N180 = 0xBBB60B61, P240 = 0x3B888889,
              N6000 = 0xB92EC33E, N3000 = 0xB9AEC33E, P3000 = 0x39AEC33E, N2000 = 0xBA03126F, P5800 = 0x3934C9FA;

constexpr ScrollRow COLOUR_ROWS[] = {
    {4, 12291, 2, 0, Z, N2500, NO_PULSE},
    {25, 12292, 1, 0, Z, N120, NO_PULSE},
    {25, 12293, 2, 5, P600, Z, NO_PULSE},
    {25, 12387, 3, 0, P10000, Z, NO_PULSE},
    {25, 12388, NO_NODE, 0, Z, Z, 4},
    {26, 12294, 1, 0, Z, N120, NO_PULSE},
    {26, 12295, 2, 5, Z, N600, NO_PULSE},
    {26, 12393, 3, 0, P10000, Z, NO_PULSE},
    {26, 12394, NO_NODE, 0, Z, Z, 4},
    {27, 12296, 1, 2, P900, Z, NO_PULSE},
    {27, 12397, 3, 0, P10000, Z, NO_PULSE},
    {27, 12451, NO_NODE, 0, Z, Z, 4},
    {28, 12297, 1, 3, P600, Z, NO_PULSE},
    {28, 12400, 2, 0, P10000, Z, NO_PULSE},
    {47, 12298, 2, 0, Z, N180, NO_PULSE},
    {53, 12405, 1, 0, Z, P240, NO_PULSE},
    {53, 12406, 2, 0, P240, Z, NO_PULSE},
    {54, 12407, 1, 0, Z, P240, NO_PULSE},
    {54, 12408, 2, 0, P240, Z, NO_PULSE},
    {147, 12299, 1, 0, Z, N6000, NO_PULSE},
    {148, 12300, 1, 0, Z, N6000, NO_PULSE},
    {149, 12301, 1, 0, Z, N6000, NO_PULSE},
    {150, 12302, 1, 0, Z, N6000, NO_PULSE},
    {178, 12303, 1, 0, Z, N3000, NO_PULSE},
    {179, 12304, 1, 0, Z, P3000, NO_PULSE},
    {231, 12452, 1, 0, Z, N2000, NO_PULSE},
    {231, 12453, 2, 0, P5800, Z, NO_PULSE},
};

constexpr ScrollRow ALPHA_ROWS[] = {
    {271, 12340, 1, 0, P5800, Z, NO_PULSE},
    {272, 12341, 1, 0, P5800, Z, NO_PULSE},
    {273, 12342, 1, 0, P5800, Z, NO_PULSE},
    {274, 12343, 1, 0, Z, N3000, NO_PULSE},
    {274, 12344, NO_NODE, 0, Z, Z, ALL_ATOMICS},
    {274, 12345, 3, 0, P5800, Z, NO_PULSE},
    {275, 12346, 1, 0, Z, N3000, NO_PULSE},
    {275, 12347, NO_NODE, 0, Z, Z, 2},
    {275, 12348, 3, 0, P5800, Z, NO_PULSE},
    {276, 12349, 1, 0, Z, N3000, NO_PULSE},
    {276, 12350, 2, 0, Z, N2500, ALL_ATOMICS},
    {276, 12351, NO_NODE, 0, Z, Z, ALL_ATOMICS},
    {276, 12352, 4, 0, P5800, Z, NO_PULSE},
    {277, 12353, 1, 0, P5800, Z, NO_PULSE},
    {278, 12354, 1, 0, Z, N3000, NO_PULSE},
    {278, 12355, NO_NODE, 0, Z, Z, ALL_ATOMICS},
    {278, 12356, 3, 0, P5800, Z, NO_PULSE},
    {317, 12454, 1, 0, Z, P2500, NO_PULSE},
    {338, 12455, 1, 0, Z, P2500, NO_PULSE},
    {339, 12456, 1, 0, Z, P2500, NO_PULSE},
    {343, 12457, 1, 0, Z, P2500, NO_PULSE},
    {350, 12458, 1, 0, Z, P2500, NO_PULSE},
    {358, 12459, 1, 0, P5800, Z, NO_PULSE},
    {359, 12460, 1, 0, P5800, Z, NO_PULSE},
    {360, 12461, 1, 0, P5800, Z, NO_PULSE},
    {361, 12462, 1, 0, P5800, Z, NO_PULSE},
    {362, 12463, 1, 0, P5800, Z, NO_PULSE},
    {465, 12464, 1, 0, Z, N2500, NO_PULSE},
    {465, 12465, 2, 0, Z, P2500, NO_PULSE},
    {576, 12466, 1, 0, Z, N2500, NO_PULSE},
    {577, 12467, 1, 0, Z, N2500, NO_PULSE},
    {578, 12468, 1, 0, Z, N2500, NO_PULSE},
    {578, 12469, 2, 0, Z, P2500, NO_PULSE},
    {579, 12470, 1, 0, Z, N2500, NO_PULSE},
    {582, 12471, 1, 0, Z, N2500, NO_PULSE},
    {582, 12472, 2, 0, Z, P2500, NO_PULSE},
    {587, 12473, 1, 0, Z, N2500, NO_PULSE},
    {587, 12474, 5, 0, Z, P2500, NO_PULSE},
    {588, 12475, 1, 0, Z, N2500, NO_PULSE},
    {592, 12476, 1, 0, Z, N2500, NO_PULSE},
    {592, 12477, 5, 0, Z, P2500, NO_PULSE},
};

// The pulse byte of a counter 0..140: 128 rising to 255 at 70 and back.
u8 pulse_byte(EeCtx* c, u32 n) {
    s32 v = n < 70 ? div_q(c, (s32)n * 127, 70) : div_q(c, (s32)(PULSE_FRAMES - n) * 127, 70);
    return (u8)(v + 128);
}

// The scroll of a row on the first model record of its id; that record, 0
// when there is none.
u32 scroll_row(EeCtx* c, const NpcLayout& L, u32 self, u32 head, const ScrollRow& r) {
    u32 rec = effect_first_in(c, L, self, head, r.model);
    if (rec == 0 || r.node == NO_NODE) return rec;
    s32 slot = effect_slot(c, rec);
    effect_scroll_uv(c, self, slot, r.node, bits_float(r.du), bits_float(r.dv));
    if (r.node2 != NO_NODE) effect_scroll_uv(c, self, slot, r.node2, bits_float(r.du), bits_float(r.dv));
    return rec;
}

void FMAP_effect_scrollColorExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_scrollColorExec);
    u32 head = effect_model_head(c, L, self);
    s16 m = effect_map_no(c, L);
    for (const ScrollRow& r : COLOUR_ROWS) {
        if (r.map != m) continue;
        u32 rec = scroll_row(c, L, self, head, r);
        if (rec == 0 || r.pulse == NO_PULSE) continue;
        // The colour counter only advances in frames that find its model.
        u32 count_at = L.at(c, L.FMAP_effect_ColorPulseCount);
        u16 n = ld<u16>(c, count_at);
        while (n > PULSE_FRAMES) {
            n = (u16)(n - PULSE_FRAMES);
            st<u16>(c, count_at, n);
        }
        u8 p = pulse_byte(c, n);
        GuestFrame f(c, 16);
        for (u32 k = 0; k < 4; k++) st<u8>(c, f.addr(k), p);
        call(c, self, addr_of::B3D_ModelSetMaterialColorInFrame, f.addr(0), 0x0F, effect_slot(c, rec), (s32)r.pulse);
        st<u16>(c, count_at, (u16)(n + 1));
    }
}

void FMAP_effect_scrollAlphaExec_body(EeCtx* c, const NpcLayout& L) {
    u32 self = L.at(c, L.FMAP_effect_scrollAlphaExec);
    u32 head = effect_model_head(c, L, self);
    u32 count_at = L.at(c, L.FMAP_effect_AlphaPulseCount);
    u8 n = (u8)(ld<u8>(c, count_at) + 1);
    if (n >= PULSE_FRAMES) n = 0;
    st<u8>(c, count_at, n);
    u8 a = pulse_byte(c, n);
    s16 m = effect_map_no(c, L);
    for (const ScrollRow& r : ALPHA_ROWS) {
        if (r.map != m) continue;
        u32 rec = scroll_row(c, L, self, head, r);
        if (rec != 0 && r.pulse != NO_PULSE) effect_set_alpha(c, self, a, effect_slot(c, rec), r.pulse);
    }
}

template <const NpcLayout& L>
constexpr LayoutFunc tex_scroll_funcs[] = {
    {&L.FMAP_effect_scrollColorExec, 2436, layout_entry<L, FMAP_effect_scrollColorExec_body>},
    {&L.FMAP_effect_scrollAlphaExec, 2648, layout_entry<L, FMAP_effect_scrollAlphaExec_body>},
};

}  // namespace

MAP_IMAGES_REGISTER(tex_scroll, "the maps' texture scrolling", tex_scroll_funcs, npc);
