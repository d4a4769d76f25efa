#pragma once

namespace engine {
class Registrar;
}

namespace host {
// Process-wide set-up that must run before the application object exists.
void prepareWebViewProcess();
void registerWebView(engine::Registrar *registrar);
}
