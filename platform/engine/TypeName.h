#pragma once
// Readable class names of objects, for logs, traces and tests.
#include <string>
#include <typeinfo>

namespace engine {

std::string demangleTypeName(const char* mangled);

template <class T>
std::string typeNameOf(const T& object) {
    return demangleTypeName(typeid(object).name());
}

}  // namespace engine
