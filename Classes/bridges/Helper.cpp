/*
 * Phone services are reached through a JniCall on the Java helper class, with one small function
 * for operations that take a single text and one for yes-or-no queries. A dialog's answer comes
 * back through an exported function and goes to the one stored callback. Permission for local
 * notifications involves no Java call: the request itself tells the observers that it was granted.
 */
#include "bridges/Helper.h"

#include "jni/JniCall.h"

namespace vx {
namespace {

constexpr const char* kHelperClass = "com/velmora/vxhelper/Helper";
constexpr const char* kStringArg = "(Ljava/lang/String;)V";

void callWithText(const char* method, const std::string& text) {
    engine::JniCall call(kHelperClass, method, kStringArg);
    call.callVoid(call.string(text));
}

// Nothing is cached, so each query asks Java anew and follows changes such as a lost connection.
bool query(const char* method) {
    engine::JniCall call(kHelperClass, method, "()Z");
    return call.callBoolean(false);
}

}  // namespace

// The dialog callback, the observers and the last notification text live in this one instance,
// which the exported functions use too.
std::shared_ptr<Helper> Helper::shared() {
    static std::shared_ptr<Helper> instance = std::make_shared<Helper>();
    return instance;
}

bool Helper::canSendEmail() { return query("sharedCanSendEmail"); }

void Helper::presentEmailComposer(EmailInfo info) {
    engine::JniCall call(kHelperClass, "sharedPresentEmailComposer",
                         "(Ljava/lang/String;[Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V");
    if (!call) return;
    // Arguments are made in Java order; each is deleted with the call.
    jstring recipient = call.string(info.recipient);
    // The last field of EmailInfo but the second argument in Java, as the array type in the
    // signature shows.
    jobjectArray extra = call.stringArray(info.extraRecipients);
    jstring subject = call.string(info.subject);
    jstring body = call.string(info.body);
    call.callVoid(recipient, extra, subject, body);
}

void Helper::openUrl(std::string url) { callWithText("sharedOpenUrl", url); }

// Java is found by the string alone, so the C++ name may be spelled differently from it.
bool Helper::isDeviceTabled() { return query("sharedIsDeviceTablet"); }

bool Helper::hasNetworkConnection() { return query("sharedHasNetworkConnection"); }

void Helper::copyToClipboard(std::string text) { callWithText("sharedCopyToClipboard", text); }

// The two numbers are the II of the signature and go to Java as they come, without a range check.
void Helper::scheduleDailyNotificationWithText(std::string first, std::string second, int firstNumber,
                                               int secondNumber) {
    engine::JniCall call(kHelperClass, "sharedScheduleDailyNotificationWithText",
                         "(Ljava/lang/String;Ljava/lang/String;II)V");
    if (!call) return;
    jstring a = call.string(first);
    jstring b = call.string(second);
    call.callVoid(a, b, static_cast<jint>(firstNumber), static_cast<jint>(secondNumber));
}

void Helper::unscheduleDailyNotificaton() {
    engine::JniCall call(kHelperClass, "sharedUnscheduleDailyNotification", "()V");
    call.callVoid();
}

void Helper::nativeShareText(std::string text) { callWithText("sharedNativeShareText", text); }

bool Helper::isWhatsAppInstalled() { return query("sharedIsWhatsAppInstalled"); }

void Helper::nativeShareWhatsApp(std::string text) { callWithText("sharedNativeShareWhatsApp", text); }

void Helper::showDialogBox(std::string s1, std::string s2, std::string s3, DialogCallback callback) {
    showDialogBox(std::move(s1), std::move(s2), std::move(s3), "", "", std::move(callback));
}

void Helper::showDialogBox(std::string s1, std::string s2, std::string s3, std::string s4, DialogCallback callback) {
    showDialogBox(std::move(s1), std::move(s2), std::move(s3), std::move(s4), "", std::move(callback));
}

// Both shorter forms end here. One callback is stored at a time, so an answer goes to the callback
// of the dialog shown last.
void Helper::showDialogBox(std::string s1, std::string s2, std::string s3, std::string s4, std::string s5,
                           DialogCallback callback) {
    // Replaced first: the Java side may report the button before it returns.
    dialogCallback = std::move(callback);
    engine::JniCall call(kHelperClass, "sharedShowDialogBox",
                         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                         "Ljava/lang/String;)V");
    if (!call) return;
    jstring a = call.string(s1);
    jstring b = call.string(s2);
    jstring c = call.string(s3);
    jstring d = call.string(s4);
    jstring e = call.string(s5);
    call.callVoid(a, b, c, d, e);
}

void Helper::onDialogBoxCallback(DialogBoxButtons button) {
    // Calling an empty std::function would throw, so a dialog shown without a callback, or a
    // report before the first dialog, ends here. An answer does not clear the stored callback; the
    // next showDialogBox replaces it.
    if (!dialogCallback) return;
    // A copy: the callback may show the next dialog, which replaces the stored one.
    DialogCallback callback = dialogCallback;
    callback(button);
}

void Helper::setLastLocalNotificationText(std::string text) { lastLocalNotificationText = std::move(text); }

// The observers are told before this returns, so one that wants the answer has to be registered
// beforehand.
void Helper::requestPermissionForLocalNotification() { onUserGavePermissionsForLocalNotificaion(); }

// Loops over a copy, so that a handler may remove itself or add others while the round runs.
void Helper::onUserGavePermissionsForLocalNotificaion() {
    const auto snapshot = observers;
    for (const auto& entry : snapshot) entry.second->onLocalNotificationPermissionGranted();
}

// A second add of the same observer changes nothing. The pointer is not owned, so the observer has
// to be removed before it is destroyed.
void Helper::addObserver(HelperObserver* observer) { observers.emplace(observer, observer); }

void Helper::removeObserver(HelperObserver* observer) { observers.erase(observer); }

}  // namespace vx

extern "C" {

// The number is cast without a check, so the callback can receive values other than the three
// named buttons.
JNIEXPORT void JNICALL Java_com_velmora_vxhelper_Helper_sharedOnDialogBoxCallback(JNIEnv*, jclass, jint button) {
    vx::Helper::shared()->onDialogBoxCallback(static_cast<vx::Helper::DialogBoxButtons>(button));
}

JNIEXPORT void JNICALL Java_com_velmora_vxhelper_Helper_sharedSetLastLocalNotificationText(JNIEnv* env, jclass,
                                                                                           jstring text) {
    vx::Helper::shared()->setLastLocalNotificationText(engine::JniHelper::jstring2string(env, text));
}

}  // extern "C"
