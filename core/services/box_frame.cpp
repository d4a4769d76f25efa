/*
 * Builds and parses box frames: a 4-byte little-endian total length, a key (kind byte, then a
 * 4-byte integer or a length byte and UTF-8 text), the value encoding, possibly encrypted, and a
 * CRC-32 over all earlier bytes seeded per box. appendFrame writes the frame in place and patches
 * the length afterwards. FrameScanner::next checks length and CRC before parsing the key and stops
 * for good at the first frame that fails.
 */
#include "core/services/box_frame.h"

#include "box_cipher.h"
#include "box_codec.h"
#include "crc32.h"

#include <QtEndian>

#include <stdexcept>

namespace boxformat {

qsizetype appendFrame(QByteArray &out, const BoxKey &key, const engine::Value *value, const BoxCipher *cipher,
                      quint32 seed, QByteArray &scratch) {
    const qsizetype start = out.size();
    // Reserved so the CRC can cover the length field once the total is known.
    out.append(4, '\0');  // length, filled in below
    if (key.isInt()) {
        char b[4];
        // Assumes a valid key, which is in 0 to 0xFFFFFFFF, so the cast loses nothing.
        qToLittleEndian(quint32(key.toInt()), b);
        out.append(char(kIntKey));
        out.append(b, 4);
    } else {
        const QByteArray utf8 = key.toText().toUtf8();
        if (utf8.size() > BoxKey::kMaxTextKeyBytes) throw std::invalid_argument("A text key is too long.");
        out.append(char(kTextKey));
        // A single length byte is enough because valid text keys have at most 255 UTF-8 bytes.
        out.append(char(utf8.size()));
        out.append(utf8);
    }
    if (value) {
        if (cipher) {
            scratch.clear();
            // The plain encoding goes to `scratch` first; the cipher appends its output to `out`.
            encodeValue(*value, scratch);
            cipher->encrypt(scratch.constData(), scratch.size(), out);
        } else {
            encodeValue(*value, out);
        }
    }
    // Counts the length field, key and value already written plus the 4 CRC bytes still to come: a
    // deletion frame with an integer key has 4 + 1 + 4 + 4 = 13 bytes.
    const qsizetype length = out.size() - start + 4;
    if (length > qsizetype(0xFFFFFFFFu)) {
        // `out` is restored to its size on entry, leaving no partial frame.
        out.resize(start);
        throw std::length_error("A value is too long for the box format.");
    }
    qToLittleEndian(quint32(length), out.data() + start);
    // The CRC covers everything from the length field to the end of the value.
    const quint32 check = crc32(out.constData() + start, std::size_t(length - 4), seed);
    char b[4];
    qToLittleEndian(check, b);
    out.append(b, 4);
    return length;
}

std::optional<Frame> FrameScanner::next() {
    // Once stopped, the scanner stays stopped; stopOffset keeps pointing at the failing frame.
    if (m_stop != Stop::None) return std::nullopt;
    const qsizetype left = m_size - m_offset;
    if (left < 4) {
        // No bytes left is a clean end; 1 to 3 stray bytes cannot hold a length field.
        m_stop = left == 0 ? Stop::End : Stop::Incomplete;
        return std::nullopt;
    }
    const char *p = m_data + m_offset;
    const qsizetype length = qsizetype(qFromLittleEndian<quint32>(p));
    // Same as left < length: the frame would run past the data, or is too short to hold a length
    // field and CRC.
    if (length < kMinFrameLength || left - 4 < length - 4) {
        m_stop = Stop::Incomplete;
        return std::nullopt;
    }
    const quint32 stored = qFromLittleEndian<quint32>(p + length - 4);
    // The seed has to match the one given to appendFrame, or every frame fails here.
    if (crc32(p, std::size_t(length - 4), m_seed) != stored) {
        m_stop = Stop::BadCheck;
        return std::nullopt;
    }

    Frame f;
    f.offset = m_offset;
    f.length = length;
    const char *cur = p + 4;
    const char *end = p + length - 4;
    // A checked 8-byte frame has no key byte; bad keys throw, whereas bad checks only stop the
    // scan.
    if (cur >= end) throw DecodeError("A frame has no key.");
    const quint8 kind = quint8(*cur++);
    if (kind == kIntKey) {
        if (end - cur < 4) throw DecodeError("A frame's integer key is cut short.");
        f.key = BoxKey(qFromLittleEndian<quint32>(cur));
        cur += 4;
    } else if (kind == kTextKey) {
        if (end - cur < 1) throw DecodeError("A frame's text key is cut short.");
        const qsizetype n = quint8(*cur++);
        if (end - cur < n) throw DecodeError("A frame's text key is cut short.");
        f.key = BoxKey(textFromUtf8(cur, n));
        cur += n;
    } else {
        throw DecodeError("A frame has an unknown key kind.");
    }
    // valueSize 0 marks a deletion frame; m_offset moves past the frame only after its key parsed.
    f.value = cur;
    f.valueSize = end - cur;
    m_offset += length;
    return f;
}

}  // namespace boxformat
