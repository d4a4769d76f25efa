#pragma once

#include <QString>

class QObject;

namespace engine {
class Registrar;
}

namespace host {
// Process-wide set-up that must run before the application object exists.
void prepareWebViewProcess();
void registerWebView(engine::Registrar *registrar);

// Gives a WebEngineView of the host the defences every web view of the program shares (libAppWebEngine.so beside
// the program, opened on first use): the request rule on its profile and the answers to its page's requests. False,
// with the reason in `failure`, when they cannot be given; the view is then not to load anything.
bool guardWebView(QObject *view, QString *failure);
}
