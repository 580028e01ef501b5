# Runs against recording doubles of the Java classes, on a real VM.
file(GLOB_RECURSE doubles CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/java/*.java)
toyphone_add_jar(toyphone_recording_jar toyphone-recording ${doubles})
add_dependencies(test_${name} toyphone_recording_jar)
target_compile_definitions(test_${name} PRIVATE TOYPHONE_TEST_JAR="${CMAKE_BINARY_DIR}/java/toyphone-recording.jar")
# The VM handles SIGSEGV itself, and leak checking aborts under it.
set(TOYPHONE_TEST_ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
# A VM that crashes or finds its signal handlers changed after the last test fails the run, even
# when the process still ends with status 0.
set(TOYPHONE_TEST_FAIL_OUTPUT "A fatal error has been detected by the Java Runtime|handler modified!")
