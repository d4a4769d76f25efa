#pragma once

#include <QString>

namespace downloads {

// Cuts `text` to at most `bytes` bytes of UTF-8 without splitting a character.
inline QString cutUtf8(const QString &text, int bytes) {
    QString out;
    int used = 0;
    for (int i = 0; i < text.size();) {
        const int len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString piece = text.mid(i, len);
        const int size = int(piece.toUtf8().size());
        if (used + size > bytes) break;
        out += piece;
        used += size;
        i += len;
    }
    return out;
}

}  // namespace downloads
