# The host on a machine without a display: one line saying how to run instead, status 2.
toyphone_e2e(no_display STATUS 2
  STDERR "^toyphone: no display found[^\n]*--headless --seconds[^\n]*xvfb-run[^\n]*\n$"
  ARGS --assets ${TOYPHONE_ASSET_DIR} --view-skeleton animations/home_screen)
set_tests_properties(e2e.no_display PROPERTIES ENVIRONMENT_MODIFICATION
  "SDL_VIDEODRIVER=unset:;DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
