#pragma once
// Fails a Qt Quick Test program when one of our QML files warns: every warning or error that names one of the
// given places (App's module, the program's test files and test module) is kept, unless `allowed` takes it, and
// the run's status says so after every test has run.

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <functional>

namespace testsupport::qmlwarnings {

struct Watch {
    QtMessageHandler previous = nullptr;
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

// Starts watching; call it once the test logger's handler is in place (the set-up's qmlEngineAvailable, which
// runs for every test file: the handler is installed once).
inline void start(QStringList places, std::function<bool(const QString &)> allowed = {}) {
    Watch &w = watch();
    w.places = std::move(places);
    w.allowed = std::move(allowed);
    const QtMessageHandler previous = qInstallMessageHandler(handle);
    if (previous != handle) w.previous = previous;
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
