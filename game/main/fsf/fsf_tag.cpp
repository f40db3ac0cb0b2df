// In-text tags: '<' and two capital letters set one setting of the current
// text state and remember the old value, the closing form gives it back.
#include "game/main/fsf/fsf.h"

namespace {
using T = FSFTagStack;
using C = FSFCurrent;
constexpr u32 CUR = FSF_CUR;
constexpr u32 VALUE_MAX = 63;  // the parser's value buffer is 64 bytes

// The first character lands in the lowest byte, so the word equals a little-endian 32-bit load
// from the text at '<'. For "<FS=" the '=' sits in the top byte, which is what the parser tests
// before it reads a value.
constexpr u32 tag_word(const char (&s)[5]) {
    return (u32)(u8)s[0] | (u32)(u8)s[1] << 8 | (u32)(u8)s[2] << 16 | (u32)(u8)s[3] << 24;
}

enum Kind { FS, SC, CL, AL, FN, CN, SA, SS, TB, BL, PR };
struct TagForm {
    u32 open, close;
    Kind kind;
    u32 stack;  // the index of its depth byte
    s32 result;
};
// FS and SC share stack 0, so one depth byte and one save array serve both, and either closing
// form gives back the scale saved by the latest opening of either. Closing forms are matched on
// four characters, without their '>'.
constexpr TagForm TAGS[11] = {
    {tag_word("<FS="), tag_word("</FS"), FS, 0, 1}, {tag_word("<SC="), tag_word("</SC"), SC, 0, 1},
    {tag_word("<CL="), tag_word("</CL"), CL, 1, 2}, {tag_word("<AL="), tag_word("</AL"), AL, 2, 2},
    {tag_word("<FN="), tag_word("</FN"), FN, 3, 0}, {tag_word("<CN="), tag_word("</CN"), CN, 4, 0},
    {tag_word("<SA="), tag_word("</SA"), SA, 5, 0}, {tag_word("<SS="), tag_word("</SS"), SS, 6, 0},
    {tag_word("<TB="), tag_word("</TB"), TB, 7, 0}, {tag_word("<BL="), tag_word("</BL"), BL, 8, 0},
    {tag_word("<PR="), tag_word("</PR"), PR, 9, 0},
};

// A byte field of the current state and its save array, by tag kind.
struct ByteField {
    Field<u8> cur, save;
};
// The default stands for BL, so a new byte-sized kind needs its own case or it would change the
// base line. CN is viewed as a raw byte: a value of -2 is kept as 0xFE and restored bit for bit.
ByteField byte_field(Kind k) {
    switch (k) {
    case FN: return {C::fontId, T::fontIdSave};
    case CN: return {Field<u8>{C::canning.off}, T::canningSave};
    case SA: return {C::spaceSizeAS, T::spaceASSave};
    case SS: return {C::spaceSizeSJ, T::spaceSJSave};
    case TB: return {C::tabSize, T::tabSave};
    default: return {C::baseLine, T::baseLineSave};
    }
}
}  // namespace

// (hex text ending with '>', out): the value as decimal text; nothing when
// eight digits come without a '>'.
GAME_FUNC(FSF_HexToDec, 0x125468, SIZE_UNKNOWN) {
    enter(c, 0x125468);
    u32 text = arg(c, 0), out = arg(c, 1);
    u32 value = 0, n = 0;
    for (;; n++) {
        // The count is tested before the next byte is read, so seven digits is the longest value
        // accepted; with eight, out stays untouched even if a '>' follows.
        if (n == 8) return;
        u8 ch = ld<u8>(c, text + n);
        if (ch == '>') break;
        if (ch >= 'a' && ch <= 'f') ch = (u8)(ch - 32);
        // "1F" gives 1, then 'F' - 55 = 15, so 1 * 16 + 15 = 31 is written as "31".
        u32 digit = ch <= 0x40 ? (u32)ch - 48 : (u32)ch - 55;
        value = value * 16 + digit;
    }
    call(c, addr_of::FSF_HexToDec, libc::itoa, value, out, 10u);
}

// (tag word, value text, out): the value as text for atoi/atof.
GAME_FUNC(FSF_GetTagValue, 0x125368, SIZE_UNKNOWN) {
    enter(c, 0x125368);
    u32 tag = arg(c, 0), value = arg(c, 1), out = arg(c, 2);
    // Emptied first because the hex conversion can return without writing, and the caller's atoi
    // then reads an empty text.
    st<u8>(c, out, 0);
    if (ld<u8>(c, value) == '$') {
        if (tag == tag_word("<CL=")) {
            GuestFrame f(c, 0x10);
            u32 work = f.addr(0);
            // Only the first two bytes of this word are replaced in each round. The conversion
            // reads on until a '>', so that end mark has to come from the template's remaining
            // bytes.
            st<u32>(c, work, ld<u32>(c, FSF_CL_TEMPLATE));
            u32 p = value + 1;
            for (u32 k = 0; k < 3; k++) {
                st<u8>(c, work, ld<u8>(c, p));
                st<u8>(c, work + 1, ld<u8>(c, p + 1));
                p += 2;
                // Each component gets a four-byte cell: "$FF8000" becomes "255", "128" and "0" at
                // offsets 0, 4 and 8, where the parser picks them up.
                call(c, addr_of::FSF_GetTagValue, FSF_HexToDec, work, out + 4 * k);
                st<u8>(c, out + 4 * k + 3, 0);
            }
        } else {
            call(c, addr_of::FSF_GetTagValue, FSF_HexToDec, value + 1, out);
        }
        return;
    }
    u32 n = 0;
    for (; n < VALUE_MAX; n++) {
        u8 ch = ld<u8>(c, value + n);
        if (ch == 0 || ch == '>') break;
        st<u8>(c, out + n, ch);
    }
    st<u8>(c, out + n, 0);
}

// (text at '<', tag stack) -> the text after the tag's '>', or the text
// given when it is no tag. An opening tag with its stack full, or a closing
// tag with nothing saved, is consumed without effect; the '>' scan stops at
// the terminator.
GAME_FUNC(FSF_ParseTag, 0x124CC8, SIZE_UNKNOWN) {
    enter(c, 0x124CC8);
    u32 text = arg(c, 0), stack = arg(c, 1);
    GuestFrame f(c, 0x40);
    u32 buf = f.addr(0);
    st<u8>(c, buf, 0);
    u32 word = ld<u32>(c, text);
    // An empty value such as "<FS=>" skips this and leaves the buffer empty, as do closing forms,
    // whose fourth byte is a letter.
    if ((word >> 24) == '=' && ld<u8>(c, text + 4) != '>')
        call(c, addr_of::FSF_ParseTag, FSF_GetTagValue, word, text + 4, buf);
    // Cleared before the lookup, so a result left by an earlier tag can't be taken for this one's
    // when the text is no tag or the tag has no effect.
    T::tagResult.set(c, stack, 0);
    const TagForm* tag = nullptr;
    bool open = false;
    for (const TagForm& t : TAGS)
        if (word == t.open || word == t.close) {
            tag = &t;
            open = word == t.open;
            break;
        }
    if (!tag) return ret(c, text);
    u8 d = T::depth.get(c, stack, tag->stack);
    // An opening saves into entry d and a closing reads entry d - 1: at depth 1 a closing tag uses
    // entry 0 and leaves depth 0.
    bool act = open ? d < FSF_TAG_ENTRIES : d > 0 && d <= FSF_TAG_ENTRIES;
    if (act) {
        u32 e = open ? d : d - 1u;
        T::depth.set(c, stack, tag->stack, (u8)(open ? d + 1 : d - 1));
        u32 cur_font = FSFSystem::curFont.get(c, FSF_SYSTEM);
        switch (tag->kind) {
        case FS:
        case SC:
            if (open) {
                T::scaleSave.set(c, stack, e, C::fontScale.get(c, CUR));
                float v = dp_round(call<double>(c, addr_of::FSF_ParseTag, libc::atof, buf));
                // FS gives a height rather than a factor: 24 with a glyph height of 16 sets the
                // scale to 1.5. SC sets the scale directly.
                if (tag->kind == FS) {
                    u16 h = FSFFontHeader::glyphHSJ.get(c, FSFFont::data.get(c, cur_font));
                    v = fpu_div(v, fpu_cvt_s(h));
                }
                C::fontScale.set(c, CUR, v);
            } else {
                C::fontScale.set(c, CUR, T::scaleSave.get(c, stack, e));
            }
            break;
        case CL: {
            u32 save = stack + T::rgbSave + 3 * e;
            if (open) {
                for (u32 i = 0; i < 3; i++) st<u8>(c, save + i, ld<u8>(c, C::fontColor.at(CUR) + i));
                // The components are read at fixed steps of four bytes, so a decimal value needs
                // three digits and one separator each, as in "255,128,064".
                for (u32 i = 0; i < 3; i++)
                    st<u8>(c, C::fontColor.at(CUR) + i,
                           (u8)call<s32>(c, addr_of::FSF_ParseTag, libc::atoi, buf + 4 * i));
            } else {
                for (u32 i = 0; i < 3; i++) st<u8>(c, C::fontColor.at(CUR) + i, ld<u8>(c, save + i));
            }
            break;
        }
        case AL:
            if (open) {
                T::alphaSave.set(c, stack, e, ld<u8>(c, C::fontColor.at(CUR) + 3));
                st<u8>(c, C::fontColor.at(CUR) + 3, (u8)call<s32>(c, addr_of::FSF_ParseTag, libc::atoi, buf));
            } else {
                st<u8>(c, C::fontColor.at(CUR) + 3, T::alphaSave.get(c, stack, e));
            }
            break;
        case PR:
            if (open) {
                T::prioritySave.set(c, stack, e, C::priority.get(c, CUR));
                C::priority.set(c, CUR, (u16)call<s32>(c, addr_of::FSF_ParseTag, libc::atoi, buf));
            } else {
                C::priority.set(c, CUR, T::prioritySave.get(c, stack, e));
            }
            break;
        default: {
            ByteField b = byte_field(tag->kind);
            if (open) {
                b.save.set(c, stack, e, b.cur.get(c, CUR));
                b.cur.set(c, CUR, (u8)call<s32>(c, addr_of::FSF_ParseTag, libc::atoi, buf));
            } else {
                b.cur.set(c, CUR, b.save.get(c, stack, e));
            }
            break;
        }
        }
        T::tagResult.set(c, stack, tag->result);
    }
    u32 p = text + 4;
    for (;;) {
        u8 ch = ld<u8>(c, p);
        if (ch == 0) return ret(c, p);
        p++;
        if (ch == '>') return ret(c, p);
        preempt(c);
    }
}
