#pragma once
// The texts that leave the app when a grown-up shares it or writes to the
// makers, and the one way out of the app to a web address.
#include <string>

namespace Game {

// The share text with the link block "\n(" + link + ")\n" put where its last line feed was, so
// the link stands on its own line before the last line. A text without a line feed gets the
// link on a line of its own at the end; without a link the text goes as it is.
std::string shareMessage(const std::string& shareText, const std::string& link);

// The HTML body of the share e-mail: line feeds become <br>, every "Fun Tootleberry" becomes a
// link to `link` titled `title`, all inside a minimal HTML document.
std::string shareEmailBody(const std::string& mailText, const std::string& link, const std::string& title);

// The subject of the suggestion e-mail.
std::string suggestionSubject();

// Hands `url` to the helper bridge; an address that the build settings left empty opens
// nothing and gets one log line under `owner` (the address itself is never logged).
void openExternalUrl(const char* owner, const std::string& url);

// Ends the app from a grown-up window (`owner`) in exit mode: one log line, the store is written,
// the director ends.
void endAppFromWindow(const char* owner);

}  // namespace Game
