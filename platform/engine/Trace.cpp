/*
 * Passes events to one installable sink and builds the quoted strings for their JSON bodies. A
 * mutex serialises sink changes and deliveries.
 */
#include "engine/Trace.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex traceMutex;
Trace::Sink traceSink;
bool traceOn = false;
}  // namespace

void Trace::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(traceMutex);
    traceSink = std::move(sink);
    traceOn = static_cast<bool>(traceSink);
}

bool Trace::enabled() { return traceOn; }

void Trace::emit(const std::string& kind, const std::string& fieldsJson) {
    if (!traceOn) return;
    std::lock_guard<std::mutex> lock(traceMutex);
    // Checked again under the lock, as the sink may have been removed since the first test. The
    // mutex is not recursive, so a sink must not call emit or setSink.
    if (traceSink) traceSink(kind, fieldsJson);
}

std::string Trace::quote(const std::string& text) {
    std::string out = "\"";
    // Unsigned, so UTF-8 bytes from 0x80 up pass through instead of comparing below 0x20.
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace engine
