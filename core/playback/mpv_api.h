#pragma once

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

// The libmpv functions the players use, resolved from the opened media engine (MediaEngine::symbol).
struct MpvApi {
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option) setOption = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
    decltype(&mpv_command_node_async) commandNodeAsync = nullptr;
    decltype(&mpv_observe_property) observeProperty = nullptr;
    decltype(&mpv_request_log_messages) requestLogMessages = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_free) free = nullptr;
    decltype(&mpv_render_context_create) renderContextCreate = nullptr;
    decltype(&mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
    decltype(&mpv_render_context_update) renderContextUpdate = nullptr;
    decltype(&mpv_render_context_render) renderContextRender = nullptr;
    decltype(&mpv_render_context_report_swap) renderContextReportSwap = nullptr;
    decltype(&mpv_render_context_free) renderContextFree = nullptr;

    // The table of the opened engine; nullptr before MediaEngine::ensureInitialized() or when a function is
    // missing.
    static const MpvApi *get();
};
