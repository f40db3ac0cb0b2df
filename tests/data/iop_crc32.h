/* CRC-32 (reflected, polynomial 0xEDB88320) bit by bit: the IOP interpreter's
 * benchmark loop, compiled for the IOP and for the host from this one text. */
static unsigned iop_crc32(const unsigned char* p, unsigned n, unsigned crc) {
    crc = ~crc;
    while (n--) {
        crc ^= *p++;
        for (int k = 0; k < 8; k++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}
