/*
 * Composes the outgoing share and mail texts and holds the shared exits to a web address and out
 * of the app. The text functions work on copies and keep no state, so they can be called in any
 * order.
 */
#include "overlays/ShareTexts.h"

#include "bridges/Helper.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"

namespace Game {

namespace {
const char* const kLinkedName = "Fun Tootleberry";
const char* const kSuggestionSubject = "Suggestion: Tootleberry, games and more - ";
const char* const kPlatformName = "Android";

// The search resumes behind the inserted text, so a replacement that contains the searched words
// is not replaced again. `from` must not be empty, or the loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
}  // namespace

std::string shareMessage(const std::string& shareText, const std::string& link) {
    if (link.empty()) return shareText;
    const std::size_t lastFeed = shareText.rfind('\n');
    if (lastFeed == std::string::npos) return shareText + "\n(" + link + ")";
    std::string message = shareText;
    // The old line feed stays behind the block: "a\nb" with link L becomes "a\n(L)\n\nb".
    message.insert(lastFeed, "\n(" + link + ")\n");
    return message;
}

std::string shareEmailBody(const std::string& mailText, const std::string& link, const std::string& title) {
    std::string body = mailText;
    replaceAll(body, "\n", "<br>");
    replaceAll(body, kLinkedName, "<strong><a href=\"" + link + "\">" + title + "</a></strong>");
    return "<!DOCTYPE html><html><body>" + body + "</body></html>";
}

std::string suggestionSubject() {
    return std::string(kSuggestionSubject) + kPlatformName;
}

void openExternalUrl(const char* owner, const std::string& url) {
    if (url.empty()) {
        engine::log("%s: no address configured, nothing opened", owner);
        return;
    }
    vx::Helper::shared()->openUrl(url);
}

void endAppFromWindow(const char* owner) {
    engine::log("%s: closed in exit mode, the app ends", owner);
    // Written before the director ends, so values still in memory reach the store.
    engine::UserDefault::getInstance()->flush();
    engine::Director::getInstance()->end();
}

}  // namespace Game
