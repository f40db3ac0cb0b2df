// Event variables: story flags, counters and small tables packed into the
// event-variable words and described by 6-byte definitions; the operand
// forms of event scripts; and the typed comparison of two values.
//
// A scalar variable is a field of 1 to 32 bits inside one word. An array's
// elements are packed back to back from bit 0 of its first word on and may
// straddle two words. Reading applies the variable's kind (signed,
// unsigned, or unsigned with the top one or two field values reading as -1
// and -2); writing stores the low bits of the value whatever the kind.
// Nothing is range-checked: numbers and indices reach whatever guest memory
// lies there, as on the console. Variable shift counts are taken modulo 32,
// as the MIPS shift instructions take them, so data whose position and
// width leave the word gives the console's bits and never a host shift of
// 32 or more.
#include "game/main/core/evt.h"

namespace {

// The MIPS variable shifts: only the low five bits of the count are used.
inline u32 sllv(u32 v, u32 s) { return v << (s & 31); }
inline u32 srav(u32 v, u32 s) { return (u32)((s32)v >> (s & 31)); }
// The low `w` bits set (w of 32 gives 0, as (1 << w) - 1 does on MIPS).
inline u32 low_mask(u32 w) { return sllv(1, w) - 1; }

// A definition as GetHaichiInfo decodes it.
struct Haichi {
    u32 word;   // word index
    u32 width;  // 1 to 32
    u32 pos;    // bit position (scalar) or element count as a byte (array)
    s8 kind;
};

u16 def_attr(EeCtx* c, u32 n) { return EVT_HensuDef::attr.get(c, EvtHensuDefTbl.get(c) + 6 * n); }

Haichi haichi(EeCtx* c, u32 n) {
    u32 def = EvtHensuDefTbl.get(c) + 6 * n;
    u16 attr = EVT_HensuDef::attr.get(c, def);
    u32 word = 0;
    for (u32 i = 0; i < 4; i++) word |= (u32)ld<u8>(c, def + EVT_HensuDef::word_ofs + i) << (8 * i);
    Haichi h;
    h.word = word;
    h.width = (attr & 31u) + 1;
    h.pos = (attr & 0x8000u) ? (u8)(((attr >> 5) & 0xFFu) + 1) : (attr >> 8) & 31u;
    h.kind = (s8)((attr >> 13) & 3u);
    return h;
}

u32 word_addr(EeCtx* c, u32 k) { return EvtHensuBuf.get(c) + 4 * k; }

// A field of w bits (2 to 31) read with its kind.
s32 apply_kind(u32 field, u32 w, s8 kind) {
    u32 all = low_mask(w);
    switch (kind) {
    case 0: return (s32)(field & sllv(1, w - 1) ? field | ~all : field);
    case 2: return field == all ? -1 : (s32)field;
    case 3: return field == all ? -1 : field == all - 1 ? -2 : (s32)field;
    default: return (s32)field;
    }
}

// Where array element i lies: the word index and the starting bit.
struct Element {
    u32 word;
    u32 bit;
};
Element element(const Haichi& h, s32 i) {
    u32 off = h.width * (u32)i;
    return {h.word + (u32)((s32)off >> 5), off & 31};
}

}  // namespace

// GetHaichiInfo(info, n): the decoded definition of variable n.
void GetHaichiInfo(EeCtx* c) {
    u32 info = arg(c, 0);
    u16 n = arg<u16>(c, 1);
    Haichi h = haichi(c, n);
    EVT_HaichiInfo::word.set(c, info, h.word);
    EVT_HaichiInfo::width.set(c, info, (u8)h.width);
    EVT_HaichiInfo::pos.set(c, info, (u8)h.pos);
    EVT_HaichiInfo::kind.set(c, info, h.kind);
}

// EvtGetHensu(n) -> the value of scalar variable n.
void EvtGetHensu(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    Haichi h = haichi(c, n);
    u32 v = srav(ld<u32>(c, word_addr(c, h.word)), h.pos);
    if (h.width == 1) return ret(c, v & 1);
    if (h.width == 32) return ret(c, v);
    ret(c, apply_kind(v & low_mask(h.width), h.width, h.kind));
}

// EvtSetHensu(n, value): the low bits of the value into scalar variable n.
void EvtSetHensu(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    u32 v = arg(c, 1);
    Haichi h = haichi(c, n);
    u32 at = word_addr(c, h.word);
    u32 w = ld<u32>(c, at);
    if (h.width == 1) w = v ? w | sllv(1, h.pos) : w & ~sllv(1, h.pos);
    else if (h.width == 32) w = v;
    else {
        u32 mask = sllv(low_mask(h.width), h.pos);
        w = (w & ~mask) | (sllv(v, h.pos) & mask);
    }
    st<u32>(c, at, w);
}

// EvtGetHairetsu(n, i) -> element i of array n.
void EvtGetHairetsu(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    s32 i = arg<s32>(c, 1);
    Haichi h = haichi(c, n);
    Element e = element(h, i);
    u32 w0 = ld<u32>(c, word_addr(c, e.word));
    if (h.width == 1) return ret(c, (w0 >> e.bit) & 1);
    if (h.width == 32) return ret(c, w0);
    u32 field;
    if (e.bit + h.width <= 32) {
        field = (w0 >> e.bit) & low_mask(h.width);
    } else {
        u32 lo_bits = 32 - e.bit;
        u32 w1 = ld<u32>(c, word_addr(c, e.word + 1));
        field = (w0 >> e.bit) | ((w1 & low_mask(h.width - lo_bits)) << lo_bits);
    }
    ret(c, apply_kind(field, h.width, h.kind));
}

// EvtSetHairetsu(n, i, value): the low bits of the value into element i of
// array n, split over two words when the element straddles them.
void EvtSetHairetsu(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    s32 i = arg<s32>(c, 1);
    u32 v = arg(c, 2);
    Haichi h = haichi(c, n);
    Element e = element(h, i);
    u32 at0 = word_addr(c, e.word);
    u32 w0 = ld<u32>(c, at0);
    if (h.width == 1) {
        st<u32>(c, at0, v ? w0 | (1u << e.bit) : w0 & ~(1u << e.bit));
    } else if (h.width == 32) {
        st<u32>(c, at0, v);
    } else if (e.bit + h.width <= 32) {
        u32 mask = low_mask(h.width) << e.bit;
        st<u32>(c, at0, (w0 & ~mask) | ((v << e.bit) & mask));
    } else {
        u32 lo_bits = 32 - e.bit, hi_mask = low_mask(h.width - lo_bits);
        u32 at1 = word_addr(c, e.word + 1);
        st<u32>(c, at0, (w0 & low_mask(e.bit)) | (v << e.bit));
        st<u32>(c, at1, (ld<u32>(c, at1) & ~hi_mask) | ((v >> lo_bits) & hi_mask));
    }
}

// GetKakucho(n) -> the kind of variable n, as a signed byte.
void GetKakucho(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    ret(c, (s32)haichi(c, n).kind);
}

// GetDataType(n) -> 2 for a number above 0xBFFF, else 1 for an array and 0
// for a scalar variable.
void GetDataType(EeCtx* c) {
    u32 n = arg(c, 0);
    if (n > 0xBFFF) return ret(c, EVT_T_IMM);
    ret(c, (u32)def_attr(c, n) >> 15);
}

// GetValue(offset, &raw, &type) -> the bytes of one operand value at the
// script offset: 1 byte below 0x80, 2 bytes for a variable number
// (10xxxxxx) or a small immediate (110xxxxx), 4 for a large immediate
// (1110xxxx) or a negative one (1111xxxx).
void GetValue(EeCtx* c) {
    s32 ofs = arg<s32>(c, 0);
    u32 raw_at = arg(c, 1), type_at = arg(c, 2);
    u32 at = EvtScriptTop.get(c) + (u32)ofs;
    u32 b = ld<u8>(c, at);
    u32 raw, type, len;
    if (b < 0x80) {
        raw = b;
        len = 1;
        type = call<u32>(c, 0, GetDataType, raw);
    } else if (b < 0xC0) {
        raw = ((b << 8) | ld<u8>(c, at + 1)) & 0x7FFF;
        len = 2;
        type = call<u32>(c, 0, GetDataType, raw);
    } else if (b < 0xE0) {
        raw = ((b << 8) | ld<u8>(c, at + 1)) & 0x3FFF;
        len = 2;
        type = EVT_T_IMM;
    } else {
        raw = b << 24 | (u32)ld<u8>(c, at + 1) << 16 | (u32)ld<u8>(c, at + 2) << 8 | ld<u8>(c, at + 3);
        if (b < 0xF0) raw &= 0x1FFFFFFF;
        len = 4;
        type = EVT_T_IMM;
    }
    st<u32>(c, raw_at, raw);
    st<u32>(c, type_at, type);
    ret(c, len);
}

// GetData(offset, &operand) -> the bytes of the whole operand: a value,
// and for an array element the index value after it.
void GetData(EeCtx* c) {
    s32 ofs = arg<s32>(c, 0);
    u32 op = arg(c, 1);
    using O = EVT_Operand;
    s32 len = call<s32>(c, 0, GetValue, ofs, O::number.at(op), O::type.at(op));
    u32 n = O::number.get(c, op);
    switch (O::type.get(c, op)) {
    case EVT_T_SCALAR:
        call(c, 0, GetRealData, ofs, n, O::value.at(op));
        break;
    case EVT_T_ARRAY: {
        len += call<s32>(c, 0, GetValue, add32(ofs, len), O::index.at(op), O::itype.at(op));
        if (O::itype.get(c, op) == EVT_T_SCALAR) call(c, 0, GetRealData, ofs, (u32)O::index.get(c, op), O::index.at(op));
        O::value.set(c, op, call<s32>(c, 0, EvtGetHairetsu, n, O::index.get(c, op)));
        break;
    }
    default:
        O::value.set(c, op, (s32)n);
        break;
    }
    ret(c, len);
}

// GetRealData(offset, n, &value): the value of scalar variable n.
void GetRealData(EeCtx* c) {
    u16 n = arg<u16>(c, 1);
    u32 out = arg(c, 2);
    st<s32>(c, out, call<s32>(c, 0, EvtGetHensu, n));
}

// SetValue(n, value): as EvtSetHensu.
void SetValue(EeCtx* c) {
    u16 n = arg<u16>(c, 0);
    u32 v = arg(c, 1);
    call(c, 0, EvtSetHensu, n, v);
}

// ExpValue(value, kind) -> the value widened to 64 bits for a comparison:
// kind 3 takes bit 15 as the sign, the others bit 31.
void ExpValue(EeCtx* c) {
    u64 v = arg<u64>(c, 0);
    s8 kind = arg<s8>(c, 1);
    bool neg = kind == 3 ? (v & 0x8000) != 0 : (s64)v < 0;
    ret(c, neg ? v | 0xFFFFFFFF00000000ull : v & 0xFFFFFFFFull);
}

// DaishoHikaku(value 1, kind 1, value 2, kind 2) -> 0 equal, 1 value 1
// greater, 2 value 1 less. Kind 1 is unsigned: two unsigned values compare
// unsigned; an unsigned value is greater than any negative one and compares
// unsigned with the others; every other pair compares signed.
void DaishoHikaku(EeCtx* c) {
    u64 a = arg<u64>(c, 0), b = arg<u64>(c, 2);
    s8 ka = arg<s8>(c, 1), kb = arg<s8>(c, 3);
    auto order = [](auto x, auto y) { return x == y ? 0 : x > y ? 1 : 2; };
    s32 r;
    if (ka == kb) r = ka == 1 ? order(a, b) : order((s64)a, (s64)b);
    else if (ka == 1) r = (s64)b < 0 ? 1 : order(a, b);
    else if (kb == 1) r = (s64)a < 0 ? 2 : order(a, b);
    else r = order((s64)a, (s64)b);
    ret(c, r);
}
