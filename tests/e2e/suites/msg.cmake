# The chat and the charger, reached from the home screen of the real game.
# A small window: every frame of the ten minutes is drawn.
toyphone_e2e(message_charger STATUS 0 FILES chat.png charger_low.png charger_charging.png events.jsonl
  EVENTS "\"kind\":\"scene\".*\"screen\":\"Game::MessageScene\""
         "\"op\":\"playEffect\".*sound/message/message_sent.mp3"
         "\"op\":\"playEffect\".*sound/message/message_entry.mp3"
         "\"op\":\"playEffect\".*sound/message/message_sent.mp3"
         "\"kind\":\"scene\".*\"screen\":\"Game::ChargerScene\""
         "\"op\":\"playEffect\".*sound/low_battery/battery_charging.mp3"
         "\"op\":\"playEffect\".*sound/low_battery/battery_charged.mp3"
         "\"kind\":\"scene\".*\"screen\":\"Game::MessageScene\""
         "\"kind\":\"scene\".*\"screen\":\"Game::HomeScene\""
  ARGS ${COMMON} --size 200x400 --seconds 700 --script ${CMAKE_CURRENT_SOURCE_DIR}/message_charger.script
       --event-log {DIR}/events.jsonl)
