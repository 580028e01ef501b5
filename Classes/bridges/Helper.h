#pragma once
// The native face of the app's Java helper class: phone services (web
// addresses, e-mail, sharing, clipboard, notifications, dialogs, device
// queries), one static Java method per operation.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vx {

class HelperObserver {
public:
    virtual ~HelperObserver() = default;
    virtual void onLocalNotificationPermissionGranted() {}
};

class Helper {
public:
    // Whatever the Java side passes for the pressed button, unchanged. The
    // desktop's Java side numbers the buttons from 0.
    enum DialogBoxButtons : int { FirstButton = 0, SecondButton = 1, ThirdButton = 2 };
    using DialogCallback = std::function<void(DialogBoxButtons)>;

    struct EmailInfo {
        std::string recipient;  // "" for none
        std::string subject;
        std::string body;  // may be an HTML document
        std::vector<std::string> extraRecipients;
    };

    static std::shared_ptr<Helper> shared();

    bool canSendEmail();
    void presentEmailComposer(EmailInfo info);
    void openUrl(std::string url);
    bool isDeviceTabled();
    bool hasNetworkConnection();
    void copyToClipboard(std::string text);
    void scheduleDailyNotificationWithText(std::string first, std::string second, int firstNumber, int secondNumber);
    void unscheduleDailyNotificaton();
    void nativeShareText(std::string text);
    bool isWhatsAppInstalled();
    void nativeShareWhatsApp(std::string text);

    // The shorter forms pass "" for the missing trailing strings.
    void showDialogBox(std::string s1, std::string s2, std::string s3, DialogCallback callback);
    void showDialogBox(std::string s1, std::string s2, std::string s3, std::string s4, DialogCallback callback);
    void showDialogBox(std::string s1, std::string s2, std::string s3, std::string s4, std::string s5,
                       DialogCallback callback);

    // Reports from the Java side.
    void onDialogBoxCallback(DialogBoxButtons button);
    void setLastLocalNotificationText(std::string text);
    const std::string& getLastLocalNotificationText() const { return lastLocalNotificationText; }

    void requestPermissionForLocalNotification();
    void onUserGavePermissionsForLocalNotificaion();

    void addObserver(HelperObserver* observer);
    void removeObserver(HelperObserver* observer);

private:
    DialogCallback dialogCallback;
    std::map<HelperObserver*, HelperObserver*> observers;
    std::string lastLocalNotificationText;
};

}  // namespace vx
