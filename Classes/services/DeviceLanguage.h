#pragma once
#include <string>

namespace vx {

// The device's two-letter language code as the application reports it; "" without an application.
std::string deviceLanguageCode();

}  // namespace vx
