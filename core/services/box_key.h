#pragma once

#include "engine/value.h"

#include <QString>

#include <compare>
#include <concepts>
#include <cstdint>

// The key of a box entry: an unsigned 32-bit integer or a text of at most 255 UTF-8 bytes.
// A key outside these limits can be built (so a write can reject it with an error) but is never stored.
class BoxKey {
public:
    static constexpr std::int64_t kMaxIntKey = 0xFFFFFFFFLL;
    static constexpr int kMaxTextKeyBytes = 255;

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    BoxKey(T key) : m_int(std::int64_t(key)) {
        // An unsigned 64-bit key above the 63-bit range turns negative here, which is outside the layout too.
    }
    BoxKey(const QString &key) : m_text(key), m_isText(true) {}
    BoxKey(const char *key) : m_text(QString::fromUtf8(key)), m_isText(true) {}

    bool isInt() const { return !m_isText; }
    bool isText() const { return m_isText; }
    std::int64_t toInt() const { return m_int; }
    const QString &toText() const { return m_text; }

    // Within the layout's limits.
    bool isValid() const;
    // The key as a value: an integer or a text.
    engine::Value toValue() const;
    // For messages and logs.
    QString describe() const;

    // Box order: integer keys ascending, before text keys; text keys by UTF-16 code units (a prefix first).
    std::strong_ordering operator<=>(const BoxKey &other) const;
    bool operator==(const BoxKey &other) const { return (*this <=> other) == 0; }

private:
    std::int64_t m_int = 0;
    QString m_text;
    bool m_isText = false;
};
