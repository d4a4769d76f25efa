// The engine's JSON reader: any bytes either parse or answer an error; what parses writes back to text that
// parses to the same tree.
#include "engine/json.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const engine::Value value = engine::json::parse(text, &error);
    if (!error.isEmpty()) return 0;
    const QByteArray written = engine::json::serialize(value);
    QString again;
    const engine::Value reread = engine::json::parse(written, &again);
    if (!again.isEmpty() || engine::json::serialize(reread) != written) std::abort();
    // The other reader of JSON text in the value tree.
    bool ok = false;
    (void)engine::Value::fromJsonText(text, &ok);
    return 0;
}
