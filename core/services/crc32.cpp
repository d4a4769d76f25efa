#include "crc32.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace boxformat {

quint32 crc32(const void *data, std::size_t length, quint32 seed) {
    // zlib's crc32 uses the same register convention; feed it in chunks its uInt length can hold.
    auto crc = uLong(seed);
    auto *bytes = static_cast<const Bytef *>(data);
    while (length > 0) {
        const auto chunk = uInt(std::min<std::size_t>(length, UINT_MAX));
        crc = ::crc32(crc, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return quint32(crc);
}

}  // namespace boxformat
