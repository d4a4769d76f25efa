// The box loader: any file opens (cutting off a damaged end) or is refused with BoxError. The first byte picks a
// plain box (even) or one encrypted with a fixed key (odd); the rest is the file.
#include "core/services/box.h"
#include "core/services/box_cipher.h"
#include "core/services/box_error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QCoro::Task<void> openAndRead(QString directory, std::shared_ptr<const BoxCipher> cipher, bool *opened) {
    BoxOpenOptions options;
    options.directory = directory;
    options.cipher = std::move(cipher);
    try {
        std::shared_ptr<Box> box = co_await Boxes::open(QStringLiteral("fuzzed"), options);
        *opened = true;
        for (const BoxKey &key : box->keys()) (void)box->get(key);
        // A box that opened takes writes and compacts like any other.
        co_await box->put(QStringLiteral("after"), engine::Value(1));
        co_await box->compact();
    } catch (const BoxError &) {
    }
    co_await Boxes::closeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zen-fuzz-box-XXXXXX"));
    static const auto cipher = std::make_shared<const BoxCipher>(QByteArray(BoxCipher::kKeySize, '\x5a'));
    if (size == 0) return 0;
    const bool encrypted = data[0] & 1;
    QFile file(dir.filePath(QStringLiteral("fuzzed.hive")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    file.close();
    bool opened = false;
    openAndRead(dir.path(), encrypted ? cipher : nullptr, &opened);
    return 0;
}
