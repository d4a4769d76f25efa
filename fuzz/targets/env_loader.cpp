// The .env loader: any text loads or is refused, and every key the program reads answers its parsed value.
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
    for (int k = 0; k <= int(EnvKey::HiveKey); ++k) {
        const EnvKey key = EnvKey(k);
        const auto found = parsed.constFind(Env::name(key));
        const std::optional<QString> expected =
            found == parsed.constEnd() ? std::nullopt : std::optional<QString>(found.value());
        if (Env::maybeGet(key) != expected) std::abort();
    }
    Env::reset();
    return 0;
}
