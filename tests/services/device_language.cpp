#include <cstdlib>
#include <string>

void setDeviceLanguage(const std::string& code) {
    setenv("STUB_DEVICE_LANG", code.c_str(), 1);
}
