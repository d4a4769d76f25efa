/*
 * Removes blank lines and trailing white space from a text line by line, then joins what is left
 * with line feeds.
 */
#include "core/models/preview_text.h"

#include <QStringList>

namespace preview_text {

QString of(const QString &text) {
    QStringList kept;
    qsizetype start = 0;
    const qsizetype size = text.size();
    // Running to i == size with a virtual line feed flushes the last line. E.g. "a \r\n\r\nb"
    // gives "a\nb", because the empty pieces between CR and LF are dropped.
    for (qsizetype i = 0; i <= size; ++i) {
        const QChar c = i < size ? text.at(i) : QChar(QChar::LineFeed);
        const bool breaks = c == QChar::LineFeed || c == QChar::CarriageReturn || c == QChar::LineSeparator ||
                            c == QChar::ParagraphSeparator;
        if (!breaks) continue;
        qsizetype end = i;
        while (end > start && text.at(end - 1).isSpace()) --end;
        if (end > start) kept.append(text.mid(start, end - start));
        start = i + 1;
    }
    return kept.join(QChar::LineFeed);
}

}  // namespace preview_text
