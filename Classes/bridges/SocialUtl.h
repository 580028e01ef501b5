#pragma once
// Posts a text with a link to a social network through the app's Java
// activity. Nothing comes back from the sharing.
#include <string>

#include "plugins/SocialListener.h"

class SocialUtl : public engine::SocialListener {
public:
    static SocialUtl* getInstance();

    // The image is accepted for callers that have one; the activity takes none.
    void shareFacebook(const std::string& text, const std::string& link, const std::string& image);
    void shareTwitter(const std::string& text, const std::string& link);
    void shareGP(const std::string& text, const std::string& link);

private:
    SocialUtl() = default;

    // Held for the social module; nothing fills them.
    std::string userName;
    std::string userId;
    std::string accessToken;
};
