# The grown-up windows on the real executable: the language window through a long press changes
# the language and the home screen's texts; back shows the exit window and back again ends the app.
toyphone_e2e(languages_and_exit STATUS 0
  FILES data/UserDefault.json languages_en.png languages_es.png warning_es.png exit_window.png
  EVENTS "\"screen\":\"Game::HomeScene\""
         "\"command\":\"hold 407 188 3.3\""
         "\"key\":\"frf34345654366\",\"type\":\"int\",\"value\":5"
         "\"op\":\"flush\""
         "\"command\":\"back\""
         "\"command\":\"back\""
         "\"line\":\"MoreAppsLayer: closed in exit mode, the app ends\""
  ARGS ${COMMON} --script ${CMAKE_CURRENT_SOURCE_DIR}/languages_layer.script --event-log {DIR}/events.jsonl)
