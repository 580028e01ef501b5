# The telephone through the home screen: a dialled call and a call to a contact. A screen's scene
# event comes when its slide is over, after the sounds it starts on entering.
toyphone_e2e(dialer_call STATUS 0 FILES dialer.png ringing.png talking.png
  EVENTS "\"screen\":\"Game::HomeScene\"" "home/button_tap.mp3" "dialer/dialer_screen_loading_1.mp3\",\"loop\":false"
         "dialer/dialer_screen_default.mp3\",\"loop\":true" "\"screen\":\"Game::DialerScene\",\"depth\":2"
         "dialer/number_tapping_1.mp3" "dialer/number_tapping_2.mp3" "dialer/number_tapping_1.mp3"
         "dialer/number_tapping_2.mp3" "ringing/ringing.mp3\",\"loop\":true" "dialer/dial_button_tap.mp3"
         "\"stopEffect\".*dialer/dialer_screen_default.mp3" "\"screen\":\"Game::RingerScene\",\"depth\":3"
         "calling/character_entry_[0-9]+.mp3" "\"stopEffect\".*ringing/ringing.mp3"
         "\"screen\":\"Game::CallerScene\",\"depth\":3" "calling/character_sound_[0-9]+.mp3\",\"loop\":true"
         "\"stopEffect\".*calling/character_sound_" "dialer/dialer_screen_default.mp3\",\"loop\":true"
         "\"screen\":\"Game::DialerScene\",\"depth\":2" "\"stopEffect\".*dialer/dialer_screen_default.mp3"
         "\"screen\":\"Game::HomeScene\",\"depth\":1"
  ARGS ${COMMON} --script ${CMAKE_CURRENT_SOURCE_DIR}/dialer_call.script --event-log {DIR}/events.jsonl --seconds 20)
toyphone_e2e(contacts_call STATUS 0 FILES contacts.png calling_contact.png
  EVENTS "\"screen\":\"Game::HomeScene\"" "home/button_tap.mp3" "contact/contact_list_open.mp3\",\"loop\":false"
         "contact/contact_list_default.mp3\",\"loop\":true" "\"screen\":\"Game::ContactsListScene\",\"depth\":2"
         "ringing/ringing.mp3\",\"loop\":true" "\"stopEffect\".*contact/contact_list_default.mp3"
         "\"screen\":\"Game::RingerScene\",\"depth\":3" "calling/character_entry_5.mp3"
         "\"stopEffect\".*ringing/ringing.mp3" "\"screen\":\"Game::CallerScene\",\"depth\":3"
         "\"stopEffect\".*calling/character_sound_5.mp3" "contact/contact_list_default.mp3\",\"loop\":true"
         "\"screen\":\"Game::ContactsListScene\",\"depth\":2" "\"stopEffect\".*contact/contact_list_default.mp3"
         "\"screen\":\"Game::HomeScene\",\"depth\":1"
  ARGS ${COMMON} --script ${CMAKE_CURRENT_SOURCE_DIR}/contacts_call.script --event-log {DIR}/events.jsonl --seconds 20)
