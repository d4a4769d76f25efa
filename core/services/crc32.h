#pragma once

#include <QtGlobal>

#include <cstddef>

namespace boxformat {

// CRC-32 (reflected polynomial 0xEDB88320). The register starts at seed ^ 0xFFFFFFFF and the result is the register
// ^ 0xFFFFFFFF, so crc32(b, crc32(a)) == crc32(a + b) and seed 0 gives the common CRC-32.
quint32 crc32(const void *data, std::size_t length, quint32 seed = 0);

}  // namespace boxformat
