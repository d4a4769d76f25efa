// The .env loader: any text loads or is refused, and every key it reads answers its value.
#include "core/constants/env.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QHash<QString, QString> parsed = Env::parse(text);
    try {
        Env::loadFromString(text);
    } catch (const std::runtime_error &) {
        Env::reset();
        return 0;
    }
    for (auto it = parsed.constBegin(); it != parsed.constEnd(); ++it)
        if (Env::get(it.key()) != it.value()) std::abort();
    Env::reset();
    return 0;
}
