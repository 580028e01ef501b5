# The tour of the whole game: every screen and window reached from the launch by real input, a
# picture of each kept in build/asan/tests/e2e/out/tour*/ (see README). The soak: a child at play.
# toyphone_tour(NAME PRELAUNCH SCRIPT [LEAKS] [SIZE WxH] FILES...): LEAKS runs it without the Java VM
# (which the leak checker cannot run beside) and with leaks checked at the end. SIZE plays it in a
# window of that shape, and then every picture is checked (check_shots.py: no black bands, the
# window's size); a part the script taps off the window fails the run itself.
function(toyphone_tour name prelaunch script)
  cmake_parse_arguments(T "LEAKS" "SIZE" "" ${ARGN})
  set(dir ${E2E_OUT}/${name})
  string(REPLACE ";" "|" files "${T_UNPARSED_ARGUMENTS}")
  set(args ${COMMON} --script ${CMAKE_CURRENT_SOURCE_DIR}/${script} --event-log {DIR}/events.jsonl)
  set(check "")
  if(T_SIZE)
    list(APPEND args --size ${T_SIZE})
    set(check ${T_SIZE})
  endif()
  set(leaks 0)
  if(T_LEAKS)
    list(APPEND args --no-java)
    set(leaks 1)
  endif()
  string(REPLACE ";" "|" args "${args}")
  add_test(NAME e2e.${name}
    COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:toyphone_host> -DDIR=${dir} -DASSETS=${TOYPHONE_ASSET_DIR}
      -DPRELAUNCH=${prelaunch} "-DARGS=${args}" "-DFILES=${files}" "-DCHECK_SIZE=${check}"
      -DCHECKER=${CMAKE_CURRENT_SOURCE_DIR}/check_shots.py -P ${CMAKE_CURRENT_SOURCE_DIR}/tour_run.cmake
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  set_tests_properties(e2e.${name} PROPERTIES ENVIRONMENT
    "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;ASAN_OPTIONS=detect_leaks=${leaks}")
endfunction()

set(TOUR_PICTURES
  01_splash.png 02_home.png 03_dialer.png 04_calling_number.png 05_call.png 06_contacts.png
  07_calling_contact.png 08_chat.png 09_music.png 10_game_corner.png 10a_balloons.png 10b_bubbles.png
  10c_animal.png 11_languages.png 11a_grownups.png
  12_long_press_warning.png 13_incoming_call.png 14_incoming_call_talking.png 15_charger.png
  16_exit_more_apps.png)
toyphone_tour(tour 0 tour.script SIZE 450x900 ${TOUR_PICTURES})
toyphone_tour(tour_grownups 12 tour_grownups.script SIZE 450x900 17_missed_call.png 18_exit_review.png)
# The shapes of real devices: a 3:4 and a 10:16 tablet, a 16:9 and a 9:20 phone, a tablet turned
# sideways. Pictures in build/asan/tests/e2e/out/tour_WxH*/, to lay beside those of 450x900.
foreach(size 768x1024 800x1280 450x800 450x1000 1024x768)
  toyphone_tour(tour_${size} 0 tour.script SIZE ${size} ${TOUR_PICTURES})
  toyphone_tour(tour_grownups_${size} 12 tour_grownups.script SIZE ${size} 17_missed_call.png 18_exit_review.png)
endforeach()
toyphone_tour(tour_leaks 0 tour.script LEAKS 16_exit_more_apps.png)

# A few minutes of a child's play under the sanitizers (make soak plays an hour in the release build).
toyphone_e2e(soak STATUS 0
  ARGS ${COMMON} --soak 17 --seconds 720)
# A short one without the Java VM, with leaks checked at the end.
toyphone_e2e(soak_leaks STATUS 0
  ARGS ${COMMON} --no-java --soak 5 --seconds 480)
set_tests_properties(e2e.soak_leaks PROPERTIES ENVIRONMENT
  "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=dummy;ASAN_OPTIONS=detect_leaks=1")
