// Fuzz target: atlas text of any shape must parse without crashing, and every region it yields
// must be usable by a region attachment.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "skeleton/Atlas.h"
#include "skeleton/Attachments.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const auto atlas = skeleton::Atlas::parse(text, "pages", nullptr);
    for (const skeleton::AtlasRegion& region : atlas->regions()) {
        if (atlas->findRegion(region.name) == nullptr) __builtin_trap();
        skeleton::RegionAttachment attachment(region.name);
        attachment.setRegion(&region);
    }
    return 0;
}
