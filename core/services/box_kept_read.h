#pragma once

#include "core/services/box.h"

#include <exception>
#include <optional>
#include <utility>

// What a reader decoded from a box, kept for as long as the box is unchanged (its revision). The owner's own
// writes move the kept value on by the records they wrote instead of forgetting it, so reading again after a
// change decodes no record twice; a write by anyone else makes the next read decode the box anew.
template<typename T>
class BoxKeptRead {
public:
    // The kept value, or `read(box)` kept anew when the box has changed since. Raises what `read` raises, and then
    // keeps nothing.
    template<typename Read>
    const T &get(const Box &box, Read read) {
        if (!m_kept || m_revision != box.revision()) {
            m_kept.reset();
            m_kept = read(box);
            m_revision = box.revision();
        }
        return *m_kept;
    }

    // Whether the kept value is what the box holds now: asked before an own write, handed to afterWrite.
    bool isCurrent(const Box &box) const { return m_kept && m_revision == box.revision(); }

    // After an own write: when the kept value was current before it, `update(value, box)` moves the value on to
    // the box as it is now; otherwise, or when `update` raises, the value is forgotten.
    template<typename Update>
    void afterWrite(const Box &box, bool wasCurrent, Update update) {
        if (!wasCurrent) {
            m_kept.reset();
            return;
        }
        try {
            update(*m_kept, box);
            m_revision = box.revision();
        } catch (const std::exception &) {
            m_kept.reset();
        }
    }

    // Keeps `value` as what the box now holds.
    void keep(const Box &box, T value) {
        m_kept = std::move(value);
        m_revision = box.revision();
    }

private:
    std::optional<T> m_kept;
    quint64 m_revision = 0;
};
