# Whole game runs of the host in this process: the game starts the Java VM, which handles SIGSEGV
# itself and under which leak checking aborts.
target_link_libraries(test_${name} PRIVATE toyphone_host_core)
add_dependencies(test_${name} toyphone_jar)
set(TOYPHONE_TEST_ENVIRONMENT "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
