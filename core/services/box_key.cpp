#include "core/services/box_key.h"

bool BoxKey::isValid() const {
    if (!m_isText) return m_int >= 0 && m_int <= kMaxIntKey;
    // UTF-8 needs at most 3 bytes per UTF-16 code unit, so short keys need no conversion.
    if (m_text.size() * 3 <= kMaxTextKeyBytes) return true;
    return m_text.toUtf8().size() <= kMaxTextKeyBytes;
}

engine::Value BoxKey::toValue() const { return m_isText ? engine::Value(m_text) : engine::Value(m_int); }

QString BoxKey::describe() const { return m_isText ? QLatin1Char('"') + m_text + QLatin1Char('"') : QString::number(m_int); }

std::strong_ordering BoxKey::operator<=>(const BoxKey &other) const {
    if (m_isText != other.m_isText) return m_isText ? std::strong_ordering::greater : std::strong_ordering::less;
    if (!m_isText) return m_int <=> other.m_int;
    // QString compares by UTF-16 code units.
    const int c = QString::compare(m_text, other.m_text, Qt::CaseSensitive);
    return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
}
