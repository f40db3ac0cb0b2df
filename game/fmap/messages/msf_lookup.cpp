// The message windows' lookups: a window by number, a message's text in
// the window's data blocks, and the letters left on the current page.
#include "game/fmap/messages/msf_text.h"
#include "game/main/fsf/fsf.h"

using W = MSF_MsgWnd;

// (window number) -> the window record, 0 for a number other than 0 and 1
// or a free record.
void MSF_MsgGetContext_body(EeCtx* c, const MsfLayout& L) {
    u32 n = arg(c, 0);
    // The number is read unsigned, so this one test also turns away negatives: -1 arrives as
    // 0xFFFFFFFF.
    if (n >= 2) return ret(c, 0);
    u32 w = L.at(c, L.windows) + n * W::SIZE;
    if (W::no.get(c, w) < 0) return ret(c, 0);
    ret(c, w);
}

// (w) -> the text of message msgNo in the first data block holding it, or 0.
void MSF_MsgFindText_body(EeCtx* c, const MsfLayout& L) {
    u32 w = arg(c, 0);
    u32 self = L.at(c, L.find_text);
    s32 count = W::textNum.get(c, w);
    u16 msg = (u16)W::msgNo.get(c, w);
    for (s32 i = 0; i < count; i++) {
        u32 blk = W::text.get(c, w + 4u * (u32)i);
        // The null test comes first so that address 0 is not read for a tag. An empty slot or a
        // block with another tag is passed over, and the search goes on to the next slot.
        if (blk == 0 || ld<u8>(c, blk) != 'M' || ld<u8>(c, blk + 1) != 'D' || ld<u8>(c, blk + 2) != '2' ||
            ld<u8>(c, blk + 3) != 0)
            continue;
        // The offsets start at byte 8 and the message numbers follow them in the same order. With
        // n = 3 and width = 2 the numbers start at blk + 14, and a match at index 1 takes its
        // offset from blk + 10.
        u32 n = ld<u16>(c, blk + 4), width = ld<u16>(c, blk + 6);
        s32 at = call<s32>(c, self, addr_of::FSF_BSearchSJ_asm, (u32)msg, blk + 8 + n * width, n);
        if (at < 0) continue;
        u32 e = blk + 8 + (u32)at * width;
        // Offsets count from the start of the block, not from the end of its tables.
        switch (width) {
        case 1: return ret(c, blk + ld<u8>(c, e));
        case 2: return ret(c, blk + ld<u16>(c, e));
        case 4: return ret(c, blk + ld<u32>(c, e));
        default: return ret(c, blk);
        }
    }
    ret(c, 0);
}

// (window number) -> the letters of the current page less letterNum, -1
// without the window.
void MSF_MsgGetLetterNum_body(EeCtx* c, const MsfLayout& L) {
    s32 n = arg<s32>(c, 0);
    u32 self = L.at(c, L.get_letter_num);
    u32 w = call<u32>(c, self, L.at(c, L.get_context), n);
    if (w == 0) return ret(c, -1);
    GuestFrame f(c, 0x10);
    u32 bytes = f.addr(0), word = f.addr(4), scratch = f.addr(8);
    u32 p = W::pageText.get(c, w);
    s32 count = 0, k = 0;
    bool counting = true;
    // Returns the bytes to advance, not the letter flag: the pair 0x81 0x40 adds 1 to the count
    // but moves 2 bytes. While counting is off the text is still stepped over.
    auto count_letter = [&](u32 q) -> u32 {
        s32 flag = call<s32>(c, self, L.at(c, L.copy_letter), w, q, scratch, 0u, bytes, 0u);
        if (counting) count += flag;
        return (u32)ld<s32>(c, bytes);
    };
    for (;;) {
        u8 b = ld<u8>(c, p);
        if (b < 0xE9) {
            p += count_letter(p);
        } else if (b == 0xFF || b == 0xFD) {
            return ret(c, sub32(count, W::letterNum.get(c, w)));
        } else {
            p++;
            // 0xE9 and 0xFE have no table entry and take just their own byte; 0xEA to 0xFC index
            // entries 0 to 18.
            if (b >= 0xEA && b <= 0xFC) {
                // The image's own jump table decides what a code does, and the label it leads to
                // gives the number of parameter bytes to skip.
                u32 to = jump_word(c, L.at(c, L.gl_table), b - 0xEAu);
                if (to == L.label(c, L.gl_skip12)) p += 12;
                else if (to == L.label(c, L.gl_skip5)) p += 5;
                else if (to == L.label(c, L.gl_skip4)) p += 4;
                else if (to == L.label(c, L.gl_skip2)) p += 2;
                else if (to == L.label(c, L.gl_skip1)) p += 1;
                else if (to == L.label(c, L.gl_count_off)) counting = false;
                else if (to == L.label(c, L.gl_count_on)) counting = true;
                else if (to == L.label(c, L.gl_nothing)) {
                } else if (to == L.label(c, L.gl_insert)) {
                    u32 cb = W::cbInsert.get(c, w);
                    if (cb != 0) {
                        // Cleared first, so a callback that returns 0 without storing an address
                        // inserts nothing. On 1 the word holds the address of a number, on 0 that
                        // of a string.
                        st<u32>(c, word, 0);
                        u32 param = ld<u8>(c, p) | (u32)ld<u8>(c, p + 1) << 8;
                        s32 r = call<s32>(c, self, cb, W::no.get(c, w), W::msgNo.get(c, w), param, k, word);
                        k++;
                        u32 s = 0;
                        if (r == 1) {
                            // The layout walk prints its inserted numbers into this same buffer,
                            // so the digits last only until the next one is printed.
                            s = L.at(c, L.num_buffer);
                            vcall<s32>(c, self, libc::sprintf, s, L.at(c, L.num_format),
                                       ld<s32>(c, ld<u32>(c, word)));
                        } else if (r == 0) {
                            s = ld<u32>(c, word);
                        }
                        if (s != 0)
                            while (ld<u8>(c, s) != 0) {
                                s += count_letter(s);
                                preempt(c);
                            }
                    }
                    // The two parameter bytes are skipped even when there is no callback or no
                    // string.
                    p += 2;
                } else return jump(c, to);
            }
        }
        preempt(c);
    }
}
