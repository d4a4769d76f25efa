#include "core/services/crc32.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZEN_CRC32_CLMUL 1
#endif

namespace boxformat {

namespace {

constexpr quint32 kPolynomial = 0xEDB88320u;

// Slice-by-8 tables: kTables[0] is the byte-wise table, kTables[t][b] the register after byte b and t zero bytes.
using Tables = std::array<std::array<quint32, 256>, 8>;

constexpr Tables makeTables() {
    Tables t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t s = 1; s < 8; ++s)
        for (std::size_t i = 0; i < 256; ++i) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu];
    return t;
}

constexpr Tables kTables = makeTables();

quint32 load32(const unsigned char *p) {
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// Advances the register over `length` bytes, eight at a time.
quint32 updateTables(quint32 reg, const unsigned char *p, std::size_t length) {
    for (; length >= 8; p += 8, length -= 8) {
        const quint32 lo = reg ^ load32(p);
        const quint32 hi = load32(p + 4);
        reg = kTables[7][lo & 0xFFu] ^ kTables[6][(lo >> 8) & 0xFFu] ^ kTables[5][(lo >> 16) & 0xFFu] ^
              kTables[4][lo >> 24] ^ kTables[3][hi & 0xFFu] ^ kTables[2][(hi >> 8) & 0xFFu] ^
              kTables[1][(hi >> 16) & 0xFFu] ^ kTables[0][hi >> 24];
    }
    for (; length > 0; ++p, --length) reg = (reg >> 8) ^ kTables[0][(reg ^ *p) & 0xFFu];
    return reg;
}

#ifdef ZEN_CRC32_CLMUL

constexpr std::size_t kClmulMinimum = 64;

#define ZEN_CLMUL_TARGET __attribute__((target("pclmul,sse4.1")))

ZEN_CLMUL_TARGET inline __m128i load128(const unsigned char *at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
}

// x * (k's high and low halves), added to `next`: moves a lane forward by the distance k stands for.
ZEN_CLMUL_TARGET inline __m128i fold(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Carry-less multiplication folding: four 128-bit lanes folded 64 bytes at a time, then into one lane, then
// reduced to 32 bits (Barrett). The constants are powers of x modulo the bit-reflected polynomial. `length` is
// a multiple of 16 and at least 64.
ZEN_CLMUL_TARGET quint32 updateClmul(quint32 reg, const unsigned char *p, std::size_t length) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);
    const __m128i low32 = _mm_setr_epi32(-1, 0, -1, 0);

    __m128i x1 = _mm_xor_si128(load128(p), _mm_cvtsi32_si128(int(reg)));
    __m128i x2 = load128(p + 16);
    __m128i x3 = load128(p + 32);
    __m128i x4 = load128(p + 48);
    p += 64;
    length -= 64;
    for (; length >= 64; p += 64, length -= 64) {
        x1 = fold(x1, k1k2, load128(p));
        x2 = fold(x2, k1k2, load128(p + 16));
        x3 = fold(x3, k1k2, load128(p + 32));
        x4 = fold(x4, k1k2, load128(p + 48));
    }
    x1 = fold(x1, k3k4, x2);
    x1 = fold(x1, k3k4, x3);
    x1 = fold(x1, k3k4, x4);
    for (; length >= 16; p += 16, length -= 16) x1 = fold(x1, k3k4, load128(p));

    // 128 bits to 64.
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, low32), k5, 0x00), _mm_srli_si128(x, 4));
    // Barrett reduction to 32 bits.
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return quint32(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool hasClmul() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return has;
}

#endif

}  // namespace

quint32 crc32(const void *data, std::size_t length, quint32 seed) {
    auto *p = static_cast<const unsigned char *>(data);
    quint32 reg = ~seed;
#ifdef ZEN_CRC32_CLMUL
    if (length >= kClmulMinimum && hasClmul()) {
        const std::size_t body = length & ~std::size_t(15);
        reg = updateClmul(reg, p, body);
        p += body;
        length -= body;
    }
#endif
    return ~updateTables(reg, p, length);
}

}  // namespace boxformat
