// Full-width number text: a number as Shift-JIS full-width digits in a
// field of up to nine places, its leading zeros shown as full-width spaces.
#include "game/haichi/panels/table_funcs.h"

namespace {
constexpr u8 DIGIT_LEAD = 0x82, DIGIT_ZERO = 0x4F;  // 0x824F to 0x8258: the digits 0 to 9
constexpr u8 SPACE_LEAD = 0x81, SPACE = 0x40;       // 0x8140: the full-width space
constexpr s32 PLACES = 9;
}

// (value, buffer, digits): writes min(digits, 9) digit pairs (none for 0 or
// fewer) and a zero byte. Each place's digit is (value rem 10^p) / 10^(p-1),
// truncated, so a negative value gives negative digits (0x4F + d, in 8
// bits). The leading zero digits but the last place become spaces.
void num2zenkaku_body(EeCtx* c, const HaichiLayout&) {
    s32 value = arg<s32>(c, 0);
    u32 buf = arg(c, 1);
    s8 digits = arg<s8>(c, 2);
    s16 pos = 0;
    s32 upper = 1000000000;  // 10^place
    for (s32 place = PLACES; place >= 1; place--) {
        s32 lower = upper / 10;  // 10^(place - 1)
        if (digits >= place) {
            s32 d = div_q(c, div_r(c, value, upper), lower);
            st<u8>(c, buf + (u32)pos, DIGIT_LEAD);
            st<u8>(c, buf + (u32)pos + 1, (u8)(DIGIT_ZERO + d));
            pos = (s16)(pos + 2);
        }
        upper = lower;
    }
    st<u8>(c, buf + (u32)pos, 0);
    for (s16 i = 0; i < (s16)(pos - 2); i = (s16)(i + 2)) {
        if (ld<u8>(c, buf + (u32)i + 1) != DIGIT_ZERO) break;
        st<u8>(c, buf + (u32)i, SPACE_LEAD);
        st<u8>(c, buf + (u32)i + 1, SPACE);
    }
}
