#pragma once

#include "box_key.h"
#include "engine/value.h"

#include <QByteArray>

#include <optional>

class BoxCipher;

namespace boxformat {

constexpr qsizetype kMinFrameLength = 8;  // length field and check value
constexpr quint8 kIntKey = 0;
constexpr quint8 kTextKey = 1;

// Appends one frame to `out`: length, key, value (encrypted when a cipher is given; none for a deletion frame,
// `value` null) and the check value seeded with `seed`. Returns the frame's length. The key must be valid.
// `scratch` is a reusable buffer for the plain encoding of an encrypted value.
qsizetype appendFrame(QByteArray &out, const BoxKey &key, const engine::Value *value, const BoxCipher *cipher,
                      quint32 seed, QByteArray &scratch);

// One frame found in a box file. `value` points into the file's bytes; empty for a deletion frame.
struct Frame {
    qsizetype offset = 0;
    qsizetype length = 0;
    BoxKey key = BoxKey(0);
    const char *value = nullptr;
    qsizetype valueSize = 0;
    bool isDeletion() const { return valueSize == 0; }
};

// Walks the frames of a box file's bytes from offset 0.
class FrameScanner {
public:
    enum class Stop {
        None,        // still reading
        End,         // every byte belonged to a frame
        Incomplete,  // fewer bytes than a frame's length, or a length below 8
        BadCheck,    // a complete frame whose check value is wrong
    };

    FrameScanner(const char *data, qsizetype size, quint32 seed) : m_data(data), m_size(size), m_seed(seed) {}

    // The next frame, or nothing when scanning stopped (see stop() and stopOffset()). A frame with a good check
    // value whose key cannot be read raises DecodeError.
    std::optional<Frame> next();
    Stop stop() const { return m_stop; }
    qsizetype stopOffset() const { return m_offset; }

private:
    const char *m_data;
    qsizetype m_size;
    quint32 m_seed;
    qsizetype m_offset = 0;
    Stop m_stop = Stop::None;
};

}  // namespace boxformat
