#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class NetworkImageCache;
class QQmlEngine;

// The loopback image server of the QML tests and the picture cache that trusts it. start() runs once before
// the first test file; installOn() gives an engine the "netimage" provider over that cache. In QML (import
// ZentaphorTest) the singleton names addresses on the server and tells what it received.
class ImageFake : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString origin READ origin CONSTANT)

public:
    using QObject::QObject;
    static ImageFake *create(QQmlEngine *, QJSEngine *);

    static void start();
    static void installOn(QQmlEngine *engine);

    QString origin() const;
    // The server's address of a picture path ("/t/p/w500/fx_p_5001.png").
    Q_INVOKABLE QString url(const QString &path) const;
    // An address the server answers with 404.
    Q_INVOKABLE QString missingUrl() const;
    // Requests the server received for `path`, and in all.
    Q_INVOKABLE int requestsTo(const QString &path) const;
    Q_INVOKABLE int requestCount() const;
    // Fetches the tests' picture cache sent to the network.
    Q_INVOKABLE int fetchCount() const;
    // The colour the server paints the picture at `path` with (its upper left part).
    Q_INVOKABLE QColor colourOf(const QString &path) const;
    // The next warning that contains `text` is expected (a picture that fails on purpose): it does not fail the
    // run.
    Q_INVOKABLE void expectWarning(const QString &text);
    // Whether `warning` was expected; an expectation is used up by the warning it matches.
    static bool takeExpected(const QString &warning);
};
