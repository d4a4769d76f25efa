// The value-tree codec of the boxes, and the channels' conversion of values to and from QVariant: bytes decode
// or raise DecodeError; a decoded tree encodes and decodes to the same tree and crosses to QVariant and back
// (compared as variants; trees holding a null, which may stand for a NaN double, only cross).
#include "core/services/box_codec.h"
#include "engine/json.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    engine::Value value;
    try {
        boxformat::ValueDecoder decoder;
        value = decoder.decode(reinterpret_cast<const char *>(data), qsizetype(size));
    } catch (const boxformat::DecodeError &) {
        return 0;
    }
    QByteArray encoded;
    boxformat::encodeValue(value, encoded);
    boxformat::ValueDecoder again;
    const engine::Value reread = again.decode(encoded.constData(), encoded.size());
    const QByteArray text = engine::json::serialize(value);
    if (engine::json::serialize(reread) != text) std::abort();
    // QVariantMap sorts its keys, so the crossing is compared as variants.
    const QVariant crossed = value.toVariant();
    if (text.contains("NaN") || text.contains("null")) return 0;  // a NaN double never equals itself
    if (engine::Value::fromVariant(crossed).toVariant() != crossed) std::abort();
    return 0;
}
