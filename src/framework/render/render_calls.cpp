/*
 * Serves the installed call table, kept by pointer so it must stay alive, or the engine's when
 * null.
 */
#include "render_calls.h"

namespace {
const render_calls* installed = nullptr;
} // namespace

const render_calls& render_api() { return installed ? *installed : render_calls_engine(); }

const render_calls* render_set_calls(const render_calls* calls) {
    const render_calls* previous = installed;
    installed = calls;
    return previous;
}
