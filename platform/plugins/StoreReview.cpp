/*
 * Records in an atomic flag that init() was called and emits a trace event for each call.
 */
#include "plugins/StoreReview.h"

#include <atomic>

#include "engine/Trace.h"

namespace engine {
namespace {
std::atomic<bool> initialized{false};
}

void StoreReview::init() {
    initialized = true;
    Trace::emit("plugin", "{\"name\":\"StoreReview\",\"call\":\"init\"}");
}

bool StoreReview::isInitialized() { return initialized; }

}  // namespace engine
