/*
 * Builds, once per process, a table of libmpv function pointers looked up by name in the media
 * engine. get() guards the build with a mutex and a ready flag. Until the engine is initialized,
 * or while any name fails to resolve, it returns nullptr and tries again on the next call. After
 * one complete build it always returns the same table.
 */
#include "core/playback/mpv_api.h"

#include "core/platform/media_engine.h"

#include <mutex>

namespace {

// Casts the looked-up symbol to the slot's own pointer type, and answers false when the name is
// not found.
template<typename F>
bool resolve(F &slot, const char *name) {
    slot = reinterpret_cast<F>(MediaEngine::symbol(name));
    return slot != nullptr;
}

}  // namespace

const MpvApi *MpvApi::get() {
    static std::mutex mutex;
    static MpvApi api;
    static bool ready = false;
    std::lock_guard lock(mutex);
    if (ready) return &api;
    if (!MediaEngine::isInitialized()) return nullptr;
    MpvApi a;
    // The && chain stops at the first missing name and the partial table in a is then dropped. The
    // shared table is therefore only ever written with every pointer set.
    const bool all = resolve(a.create, "mpv_create") && resolve(a.initialize, "mpv_initialize") &&
                     resolve(a.terminateDestroy, "mpv_terminate_destroy") && resolve(a.setOption, "mpv_set_option") &&
                     resolve(a.setOptionString, "mpv_set_option_string") &&
                     resolve(a.setPropertyAsync, "mpv_set_property_async") &&
                     resolve(a.commandNodeAsync, "mpv_command_node_async") &&
                     resolve(a.observeProperty, "mpv_observe_property") &&
                     resolve(a.requestLogMessages, "mpv_request_log_messages") &&
                     resolve(a.setWakeupCallback, "mpv_set_wakeup_callback") && resolve(a.waitEvent, "mpv_wait_event") &&
                     resolve(a.errorString, "mpv_error_string") && resolve(a.free, "mpv_free") &&
                     resolve(a.renderContextCreate, "mpv_render_context_create") &&
                     resolve(a.renderContextSetUpdateCallback, "mpv_render_context_set_update_callback") &&
                     resolve(a.renderContextUpdate, "mpv_render_context_update") &&
                     resolve(a.renderContextRender, "mpv_render_context_render") &&
                     resolve(a.renderContextReportSwap, "mpv_render_context_report_swap") &&
                     resolve(a.renderContextFree, "mpv_render_context_free");
    if (!all) return nullptr;
    api = a;
    ready = true;
    return &api;
}
