# Launch to the home screen and out again through the back key.
toyphone_e2e(home_screen STATUS 0 FILES events.jsonl
  EVENTS "\"kind\":\"first-frame\",\"screen\":\"Game::SplashScene\",\"ms\":[0-9.]+"
         "\"kind\":\"scene\",\"screen\":\"Game::HomeScene\",\"depth\":1"
         "\"kind\":\"first-frame\",\"screen\":\"Game::HomeScene\""
         "\"op\":\"playEffect\",\"id\":[0-9]+,\"path\":\"[^\"]*/sound/home/home_screen_default.mp3\",\"loop\":true"
         "\"command\":\"tap-slot home_screen calling_icon\""
         "HomeScene: the dialer is not available yet"
         "\"command\":\"back\""
         "\"op\":\"stopEffect\",\"id\":[0-9]+,\"path\":\"[^\"]*/sound/home/home_screen_default.mp3\""
         "HomeScene: the more-apps window is not available yet"
         "\"command\":\"back\""
  ARGS ${COMMON} --script ${CMAKE_CURRENT_SOURCE_DIR}/home_screen.script --event-log {DIR}/events.jsonl)
