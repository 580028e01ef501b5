# Runs the app's own Java side (build/java/toyphone.jar) on a real VM.
add_dependencies(test_${name} toyphone_jar)
target_compile_definitions(test_${name} PRIVATE TOYPHONE_APP_JAR="${CMAKE_BINARY_DIR}/java/toyphone.jar")
# The VM handles SIGSEGV itself, and leak checking aborts under it.
set(TOYPHONE_TEST_ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
# A VM that crashes or finds its signal handlers changed after the last test fails the run, even
# when the process still ends with status 0.
set(TOYPHONE_TEST_FAIL_OUTPUT "A fatal error has been detected by the Java Runtime|handler modified!")
