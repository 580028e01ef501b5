# The grown-ups' corner on the real executable, in a left-to-right language, a right-to-left one and
# one without spaces: the play time chosen on the Grown-ups page, the sleep when it is up, a tap and
# back that leave it asleep, the long press that wakes it.
foreach(lang en ar ja)
  toyphone_e2e(grownups_sleep_${lang} STATUS 0
    FILES data/UserDefault.json grownups.png grownups_10min.png sleep.png
    EVENTS "\"screen\":\"Game::HomeScene\""
           "\"key\":\"playTimeLimitMinutes\",\"type\":\"int\",\"value\":10"
           "\"screen\":\"Game::SleepScene\""
           "\"command\":\"hold 225 450 3.2\""
           "\"screen\":\"Game::HomeScene\""
    ARGS ${COMMON} --device-language ${lang} --script ${CMAKE_CURRENT_SOURCE_DIR}/grownups_sleep.script
         --event-log {DIR}/events.jsonl)
endforeach()
