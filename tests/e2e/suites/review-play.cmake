# Animal fun under the incoming call: its idle loop stops while the call rings and comes back once.
set(rp_idle "sound/game/elephant/default\\.mp3\"")
toyphone_e2e(animal_under_call STATUS 0 FILES elephant.png events.jsonl
  EVENTS "\"playEffect\".*${rp_idle},\"loop\":true" "\"screen\":\"Game::AnimalFunScene\""
         "\"playEffect\".*sound/incoming/incoming_call_ring_[0-9]+\\.mp3\",\"loop\":true"
         "\"stopEffect\".*${rp_idle}" "\"screen\":\"Game::RingerScene\""
         "\"playEffect\".*${rp_idle},\"loop\":true" "\"screen\":\"Game::AnimalFunScene\""
  ARGS ${COMMON} --size 240x480 --script ${CMAKE_CURRENT_SOURCE_DIR}/animal_under_call.script
       --event-log {DIR}/events.jsonl)
