#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// What a key of the television's on-screen keyboard does to the query: "BACKSPACE" removes the last character
// (a whole code point; nothing on an empty query), "CLEAR" empties it, "SPACE" appends a blank, and any other
// label is appended in lower case (letters show in capitals on the keys; symbols and digits go as shown).
class TvSearchKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static TvSearchKeys *create(QQmlEngine *, QJSEngine *);

    // The query after the key `label`.
    Q_INVOKABLE static QString apply(const QString &query, const QString &label);

private:
    explicit TvSearchKeys(QObject *parent = nullptr);
};
