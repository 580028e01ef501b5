/*
 * Each share method hands its text and link to the Java activity's method of the same name through
 * one common function.
 */
#include "bridges/SocialUtl.h"

#include "jni/JniCall.h"

namespace {

// The signature is fixed here, so a Java method called this way has to take exactly two strings,
// the text before the link.
void share(const char* method, const std::string& text, const std::string& link) {
    engine::JniCall call("com/orvin/vudivividu/tootleberry/AppActivity", method,
                         "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!call) return;
    jstring javaText = call.string(text);
    jstring javaLink = call.string(link);
    call.callVoid(javaText, javaLink);
}

}  // namespace

SocialUtl* SocialUtl::getInstance() {
    static SocialUtl* instance = new SocialUtl();  // never destroyed
    return instance;
}

void SocialUtl::shareFacebook(const std::string& text, const std::string& link, const std::string&) {
    share("shareFacebook", text, link);
}

void SocialUtl::shareTwitter(const std::string& text, const std::string& link) { share("shareTwitter", text, link); }

void SocialUtl::shareGP(const std::string& text, const std::string& link) { share("shareGP", text, link); }
