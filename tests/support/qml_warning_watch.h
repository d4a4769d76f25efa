#pragma once
// Fails a Qt Quick Test program when one of our QML files warns: every warning or error that names one of the
// given places (App's module, the program's test files and test module) is kept, unless `allowed` takes it, and
// the run's status says so after every test has run.

#include <QMessageLogContext>
#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <functional>
#include <memory>

namespace testsupport::qmlwarnings {

struct Watch {
    QtMessageHandler previous = nullptr;
    bool installed = false;
    QStringList places;
    std::function<bool(const QString &)> allowed;
    QStringList warnings;
};

inline Watch &watch() {
    static Watch w;
    return w;
}

inline bool namesOurFile(const QString &text) {
    for (const QString &place : watch().places)
        if (text.contains(place)) return true;
    return false;
}

inline void handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    Watch &w = watch();
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        (namesOurFile(text) || namesOurFile(QString::fromUtf8(context.file ? context.file : ""))) &&
        !(w.allowed && w.allowed(text)))
        w.warnings.append(text);
    if (w.previous) w.previous(type, context, text);
}

// Starts watching from the set-up's qmlEngineAvailable, which runs for every test file (the handler is installed
// once). Qt Quick Test starts its logger, whose handler passes no message on, when the first file's first test
// case runs, after this: so the logger is started here first (its TestResult's startLogging, which later test
// cases find done), and the watch wraps its handler from the first file on.
inline void start(QQmlEngine *engine, QStringList places, std::function<bool(const QString &)> allowed = {}) {
    Watch &w = watch();
    w.places = std::move(places);
    w.allowed = std::move(allowed);
    if (w.installed) return;
    QQmlComponent component(engine);
    component.setData("import QtTest\nTestResult {}\n", QUrl());
    const std::unique_ptr<QObject> result(component.create());
    if (!result || !QMetaObject::invokeMethod(result.get(), "startLogging")) {
        w.warnings.append(QStringLiteral("The test logger could not be started before the watch: ") +
                          component.errorString());
        return;
    }
    w.previous = qInstallMessageHandler(handle);
    w.installed = true;
}

// The program's exit status: the tests' own, or 1 when our QML warned (the warnings are printed).
inline int verdict(int failed) {
    const QStringList &warnings = watch().warnings;
    if (warnings.isEmpty()) return failed;
    std::fprintf(stderr, "FAIL: %d warning(s) from our QML files:\n", int(warnings.size()));
    for (const QString &warning : warnings) std::fprintf(stderr, "  %s\n", qPrintable(warning));
    return failed ? failed : 1;
}

}  // namespace testsupport::qmlwarnings
