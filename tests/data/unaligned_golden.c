/* Prints the results of the MIPS unaligned loads and stores at every offset,
 * for the runtime's golden table. Built with the MIPS cross compiler and run
 * under user-mode qemu (see tests/runtime/unaligned_test.cpp):
 *   mipsel-linux-gnu-gcc -O1 -march=mips32 -nostdlib -static -fno-pic -mno-abicalls unaligned_golden.c
 *   mipsel-linux-gnu-gcc -O1 -march=mips64 -mabi=64 -DWIDE -nostdlib -static -fno-pic -mno-abicalls unaligned_golden.c
 */
#ifdef WIDE
typedef unsigned long reg_t;
#define SYS_WRITE 5001
#define SYS_EXIT 5058
#define DIGITS 16
#else
typedef unsigned long reg_t;
#define SYS_WRITE 4004
#define SYS_EXIT 4001
#define DIGITS 8
#endif

static void sys_write(const char* p, long n) {
    register long v0 asm("$2") = SYS_WRITE;
    register long a0 asm("$4") = 1;
    register const char* a1 asm("$5") = p;
    register long a2 asm("$6") = n;
    asm volatile("syscall" : "+r"(v0) : "r"(a0), "r"(a1), "r"(a2) : "memory", "$7");
}

static void sys_exit(long code) {
    register long v0 asm("$2") = SYS_EXIT;
    register long a0 asm("$4") = code;
    asm volatile("syscall" : : "r"(v0), "r"(a0) : "memory");
    for (;;) {}
}

static char line[64];
static void put(const char* name, int off, reg_t v) {
    int n = 0;
    while (*name) line[n++] = *name++;
    line[n++] = ' ';
    line[n++] = (char)('0' + off);
    line[n++] = ' ';
    for (int i = DIGITS - 1; i >= 0; i--) line[n++] = "0123456789ABCDEF"[(v >> (4 * i)) & 15];
    line[n++] = '\n';
    sys_write(line, n);
}

static unsigned char mem[16] __attribute__((aligned(16)));
static void fill(void) { for (int i = 0; i < 16; i++) mem[i] = (unsigned char)(0xA0 + i); }

#ifdef WIDE
#define REG_INIT 0x8877665544332211ul
#define UNIT 8
#define LOAD_L "ldl"
#define LOAD_R "ldr"
#define STORE_L "sdl"
#define STORE_R "sdr"
static reg_t aligned(void) { return *(reg_t*)mem; }
#else
#define REG_INIT 0x44332211ul
#define UNIT 4
#define LOAD_L "lwl"
#define LOAD_R "lwr"
#define STORE_L "swl"
#define STORE_R "swr"
static reg_t aligned(void) { return *(unsigned int*)mem; }
#endif

void __start(void) {
    for (int off = 0; off < UNIT; off++) {
        unsigned char* p = mem + off;
        reg_t r;
        fill(); r = REG_INIT;
        asm volatile(LOAD_L " %0, 0(%1)" : "+r"(r) : "r"(p) : "memory");
        put(LOAD_L, off, r);
        fill(); r = REG_INIT;
        asm volatile(LOAD_R " %0, 0(%1)" : "+r"(r) : "r"(p) : "memory");
        put(LOAD_R, off, r);
        fill(); r = REG_INIT;
        asm volatile(STORE_L " %0, 0(%1)" : : "r"(r), "r"(p) : "memory");
        put(STORE_L, off, aligned());
        fill(); r = REG_INIT;
        asm volatile(STORE_R " %0, 0(%1)" : : "r"(r), "r"(p) : "memory");
        put(STORE_R, off, aligned());
    }
    sys_exit(0);
}
