/*
 * Applies one on-screen keyboard key to a query string and returns the result. QML reaches it
 * through a singleton that holds no state.
 */
#include "features/search/presentation/tv_search_keys.h"

TvSearchKeys::TvSearchKeys(QObject *parent) : QObject(parent) {}

TvSearchKeys *TvSearchKeys::create(QQmlEngine *, QJSEngine *) { return new TvSearchKeys(); }

QString TvSearchKeys::apply(const QString &query, const QString &label) {
    if (label == QLatin1String("BACKSPACE")) {
        if (query.isEmpty()) return query;
        // A surrogate pair goes as a whole.
        const qsizetype length = query.size();
        // Example: a query ending in a character stored as two UTF-16 units loses both, where
        // removing one unit would leave a lone high surrogate.
        const bool pair = length > 1 && query.at(length - 1).isLowSurrogate() && query.at(length - 2).isHighSurrogate();
        return query.left(length - (pair ? 2 : 1));
    }
    if (label == QLatin1String("CLEAR")) return QString();
    if (label == QLatin1String("SPACE")) return query + QLatin1Char(' ');
    // Example: "dun" and key "E" give "dune".
    return query + label.toLower();
}
