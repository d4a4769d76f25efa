// Writes the seed corpora of the box loader and the value codec with the project's own writer:
// make_seeds OUT_FOLDER (creates OUT_FOLDER/box_loader and OUT_FOLDER/value_codec).
#include "core/services/box.h"
#include "core/services/box_cipher.h"
#include "core/services/box_codec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Nine values that cover null, bool, a large integer, a negative double, a non-ASCII string, lists
// of doubles, of bools and of mixed items, and a nested map with a null and a byte array; they
// fill both the box seeds and the codec seeds.
QList<Value> sampleValues() {
    ValueMap record{{QStringLiteral("id"), 27205}, {QStringLiteral("title"), QStringLiteral("Inception")},
                    {QStringLiteral("vote_average"), 8.4}, {QStringLiteral("adult"), false},
                    {QStringLiteral("genre_ids"), ValueList{28, 878}}, {QStringLiteral("poster_path"), Value()},
                    {QStringLiteral("names"), ValueList{QStringLiteral("a"), QStringLiteral("b")}},
                    {QStringLiteral("body"), QByteArray("{\"v\":1}")}};
    return {Value(), Value(true), Value(qint64(1) << 60), Value(-3.5), Value(QStringLiteral("zen \u00e9\u6f22")),
            Value(ValueList{1.5, 2.5}), Value(ValueList{true, false}), Value(ValueList{Value(1), Value("x"), Value()}),
            Value(record)};
}

// Any failure to open the file, or a short write, ends the process with status 1.
void write(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// Variant 0 puts the nine values under keys k0 to k8; variant 1 also appends one value with add;
// variant 2 also removes k1 and replaces k2, so the seeds cover additions, removals and
// overwrites.
QCoro::Task<void> fill(QString directory, std::shared_ptr<const BoxCipher> cipher, int variant) {
    BoxOpenOptions options;
    options.directory = directory;
    options.cipher = std::move(cipher);
    auto box = co_await Boxes::open(QStringLiteral("seed"), options);
    const QList<Value> values = sampleValues();
    for (int i = 0; i < values.size(); ++i) co_await box->put(QStringLiteral("k%1").arg(i), values[i]);
    if (variant > 0) co_await box->add(Value(QStringLiteral("automatic")));
    if (variant > 1) {
        co_await box->remove(QStringLiteral("k1"));
        co_await box->put(QStringLiteral("k2"), Value(7));
    }
    co_await Boxes::closeAll();
}

}  // namespace

// A wrong argument count returns 2, and an unreadable box file returns 1.
int main(int argc, char **argv) {
    if (argc != 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out + QStringLiteral("/box_loader"));
    QDir().mkpath(out + QStringLiteral("/value_codec"));
    const auto cipher = std::make_shared<const BoxCipher>(QByteArray(BoxCipher::kKeySize, '\x5a'));
    // Six box seeds result: plain and encrypted, each in variants 0 to 2.
    for (int encrypted = 0; encrypted < 2; ++encrypted) {
        for (int variant = 0; variant < 3; ++variant) {
            QTemporaryDir dir;
            fill(dir.path(), encrypted ? cipher : nullptr, variant);
            QFile box(dir.filePath(QStringLiteral("seed.hive")));
            if (!box.open(QIODevice::ReadOnly)) return 1;
            // The leading byte is 0 or 1, which the box loader target reads as its plain or
            // encrypted switch; the box_loader seed for encrypted=1 and variant=2 is named
            // encrypted-2 and starts with byte 1.
            write(QStringLiteral("%1/box_loader/%2-%3").arg(out, encrypted ? "encrypted" : "plain").arg(variant),
                  char(encrypted) + box.readAll());
        }
    }
    const QList<Value> values = sampleValues();
    // One file per sample value, value-0 through value-8, each holding that value's bare encoding.
    for (int i = 0; i < values.size(); ++i) {
        QByteArray bytes;
        boxformat::encodeValue(values[i], bytes);
        write(QStringLiteral("%1/value_codec/value-%2").arg(out).arg(i), bytes);
    }
    return 0;
}
