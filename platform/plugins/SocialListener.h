#pragma once
// Listener of the plug-in kit's social network module. On this platform the
// module does nothing, so no callback ever runs; the interface exists for
// code written against it.
#include <string>

namespace engine {

class SocialListener {
public:
    virtual ~SocialListener() = default;
    virtual void onLogin(bool /*loggedIn*/, const std::string& /*message*/) {}
    virtual void onShareSucceeded(const std::string& /*message*/) {}
    virtual void onShareFailed(const std::string& /*message*/) {}
    virtual void onShareCancelled() {}
    virtual void onPermissionGranted(bool /*granted*/, const std::string& /*permission*/) {}
};

}  // namespace engine
