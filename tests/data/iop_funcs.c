/* MIPS I functions whose results the IOP interpreter must reproduce: each
 * runs on a few inputs and prints one line of hex results. The same image
 * runs under user-mode qemu (from __start, printing through the write system
 * call) and in the interpreter (__start returns the text's address; the two
 * system calls are logged and skipped there). Linked at the cross linker's
 * usual 0x400000, inside IOP memory. Built (and iop_funcs.elf recorded) with
 *   mipsel-linux-gnu-gcc -O2 -march=mips1 -msoft-float -mno-abicalls -fno-pic -G0
 *     -mno-check-zero-division -ffreestanding -fno-builtin -nostdlib -static
 *     -Wl,-e,__start -Wl,--build-id=none
 * and iop_funcs_golden.txt is what it prints under qemu-mipsel.
 */
#include "iop_crc32.h"

static char out[32768];
static int len;

static void put_hex(unsigned v) {
    for (int i = 7; i >= 0; i--) out[len++] = "0123456789ABCDEF"[(v >> (4 * i)) & 15];
    out[len++] = ' ';
}
static void put_name(const char* s) {
    while (*s) out[len++] = *s++;
    out[len++] = ' ';
}
static void end_line(void) { out[len - 1] = '\n'; }

static const unsigned inputs[] = {0, 1, 2, 3, 7, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE,
                                  0x12345678, 0x9ABCDEF0, 0x8000, 0xFFFF8000, 100, 0xFFFFFF9C};
#define NIN (sizeof inputs / sizeof inputs[0])

/* Signed and unsigned division and remainder with non-zero divisors. */
static void t_div(void) {
    put_name("div");
    for (unsigned i = 0; i < NIN; i++)
        for (unsigned j = 0; j < NIN; j++) {
            int a = (int)inputs[i], b = (int)inputs[j];
            if (b == 0 || (a == (int)0x80000000 && b == -1)) continue;
            put_hex((unsigned)(a / b) ^ (unsigned)(a % b) * 3u);
            put_hex(inputs[i] / inputs[j] + (inputs[i] % inputs[j]) * 5u);
        }
    end_line();
}

/* 64-bit products through MULT and MULTU. */
static void t_mul(void) {
    put_name("mul");
    for (unsigned i = 0; i < NIN; i++)
        for (unsigned j = i; j < NIN; j++) {
            long long s = (long long)(int)inputs[i] * (int)inputs[j];
            unsigned long long u = (unsigned long long)inputs[i] * inputs[j];
            put_hex((unsigned)(s >> 32));
            put_hex((unsigned)s);
            put_hex((unsigned)(u >> 32));
        }
    end_line();
}

/* Shifts by constants and by registers (the amount taken mod 32). */
static void t_shift(void) {
    put_name("shift");
    for (unsigned i = 0; i < NIN; i++) {
        unsigned v = inputs[i];
        for (unsigned s = 0; s < 40; s += 7) {
            volatile unsigned amount = s;
            put_hex((v << (amount & 31)) ^ (v >> (amount & 31)) ^ (unsigned)((int)v >> (amount & 31)));
        }
        put_hex((v << 3) + (v >> 29) + (unsigned)((int)v >> 17));
    }
    end_line();
}

/* Comparisons, signed and unsigned, with registers and immediates. */
static void t_compare(void) {
    put_name("compare");
    for (unsigned i = 0; i < NIN; i++) {
        unsigned bits = 0;
        for (unsigned j = 0; j < NIN; j++)
            bits = bits * 4 + ((int)inputs[i] < (int)inputs[j]) * 2 + (inputs[i] < inputs[j]);
        bits += ((int)inputs[i] < -5) + (inputs[i] < 0xFFFFFFF0u) * 2 + ((int)inputs[i] < 300) * 4;
        put_hex(bits);
    }
    end_line();
}

/* Byte and halfword loads with sign and zero extension, stores. */
static unsigned char bytes[64];
static void t_memory(void) {
    put_name("memory");
    for (int i = 0; i < 64; i++) bytes[i] = (unsigned char)(i * 37 + 0x81);
    unsigned acc = 0;
    for (int i = 0; i < 62; i += 2) {
        signed char sb = (signed char)bytes[i];
        short sh = *(short*)(bytes + i);
        unsigned short uh = *(unsigned short*)(bytes + i);
        acc = acc * 33 + (unsigned)sb + (unsigned)sh * 7 + uh;
        *(short*)(bytes + (i ^ 6)) = (short)acc;
        bytes[i + 1] = (unsigned char)(acc >> 9);
    }
    put_hex(acc);
    for (int i = 0; i < 64; i += 4) put_hex(*(unsigned*)(bytes + i));
    end_line();
}

/* Unaligned word copies (the compiler's LWL/LWR and SWL/SWR pairs). */
struct __attribute__((packed)) Packed { char c; unsigned w; short h; unsigned w2; };
static struct Packed packs[5];
static void t_unaligned(void) {
    put_name("unaligned");
    for (int i = 0; i < 5; i++) {
        packs[i].c = (char)i;
        packs[i].w = 0x11223344u * (unsigned)(i + 1);
        packs[i].h = (short)(0x8001 + i);
        packs[i].w2 = packs[i].w ^ 0xA5A5A5A5u;
    }
    unsigned acc = 0;
    for (int i = 0; i < 5; i++) {
        acc = acc * 3 + packs[i].w + (unsigned)packs[i].h + packs[(i + 2) % 5].w2;
        packs[(i + 1) % 5].w2 = acc;
    }
    put_hex(acc);
    const unsigned char* raw = (const unsigned char*)packs;
    for (unsigned k = 0; k + 4 <= sizeof packs; k += 4)
        put_hex((unsigned)raw[k] | (unsigned)raw[k + 1] << 8 | (unsigned)raw[k + 2] << 16 | (unsigned)raw[k + 3] << 24);
    end_line();
}

/* A jump table, calls through pointers and recursion. */
static unsigned pick(unsigned k, unsigned v) {
    switch (k) {
    case 0: return v + 1;
    case 1: return v * 3;
    case 2: return v ^ 0x55;
    case 3: return v >> 2;
    case 4: return v - 9;
    case 5: return ~v;
    case 6: return v << 5;
    default: return v;
    }
}
static unsigned fib(unsigned n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }
static unsigned twice(unsigned (*f)(unsigned, unsigned), unsigned k, unsigned v) { return f(k, f(k, v)); }
static void t_control(void) {
    put_name("control");
    unsigned v = 7;
    for (unsigned k = 0; k < 20; k++) {
        v = twice(pick, k % 9, v);
        put_hex(v);
    }
    put_hex(fib(18));
    end_line();
}

/* Sorting and searching. */
static int arr[40];
static void t_sort(void) {
    put_name("sort");
    unsigned seed = 12345;
    for (int i = 0; i < 40; i++) {
        seed = seed * 1103515245u + 12345u;
        arr[i] = (int)seed >> 7;
    }
    for (int i = 1; i < 40; i++) {
        int x = arr[i], j = i - 1;
        while (j >= 0 && arr[j] > x) {
            arr[j + 1] = arr[j];
            j--;
        }
        arr[j + 1] = x;
    }
    for (int i = 0; i < 40; i += 3) put_hex((unsigned)arr[i]);
    end_line();
}

static void t_crc(void) {
    put_name("crc32");
    static unsigned char data[256];
    for (int i = 0; i < 256; i++) data[i] = (unsigned char)(i * 7 + 3);
    put_hex(iop_crc32(data, 0, 0));
    put_hex(iop_crc32(data, 1, 0));
    put_hex(iop_crc32(data, 256, 0));
    put_hex(iop_crc32((const unsigned char*)"123456789", 9, 0));
    end_line();
}

/* The benchmark's entry: CRC-32 of n bytes at p. */
unsigned crc32_entry(const unsigned char* p, unsigned n) { return iop_crc32(p, n, 0); }

char* __start(void) {
    len = 0;
    t_div();
    t_mul();
    t_shift();
    t_compare();
    t_memory();
    t_unaligned();
    t_control();
    t_sort();
    t_crc();
    out[len] = 0;
    register long v0 asm("$2") = 4004; /* write(1, out, len) */
    register long a0 asm("$4") = 1;
    register const char* a1 asm("$5") = out;
    register long a2 asm("$6") = len;
    asm volatile("syscall" : "+r"(v0) : "r"(a0), "r"(a1), "r"(a2) : "memory", "$7");
    register long e0 asm("$2") = 4001; /* exit(0) */
    register long e1 asm("$4") = 0;
    asm volatile("syscall" : "+r"(e0) : "r"(e1) : "memory", "$7");
    return out;
}
