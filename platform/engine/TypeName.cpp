/*
 * Turns a compiler's mangled type name into readable form, or returns it unchanged when it cannot
 * be demangled.
 */
#include "engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string demangleTypeName(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : mangled;
    // __cxa_demangle allocates with malloc; free accepts null.
    std::free(readable);
    return out;
}

}  // namespace engine
