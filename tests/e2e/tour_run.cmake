# The tour: runs the host PRELAUNCH times for a moment on one data folder (earlier launches), then
# once with the script; every screenshot named in FILES must be written. Pictures stay in DIR. With
# CHECK_SIZE, CHECKER then looks over every picture for black bands and the window's size.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" FILES "${FILES}")
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
string(REPLACE "{DIR}" "${DIR}" args "${ARGS}")
foreach(i RANGE 1 ${PRELAUNCH})
  if(PRELAUNCH EQUAL 0)
    break()
  endif()
  execute_process(COMMAND ${HOST} --headless --assets ${ASSETS} --seconds 0.2 --data-dir ${DIR}/data
    WORKING_DIRECTORY ${DIR} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "earlier launch ${i}: exit status ${status}\nstderr:\n${err}")
  endif()
endforeach()
execute_process(COMMAND ${HOST} ${args} --data-dir ${DIR}/data WORKING_DIRECTORY ${DIR} RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}\nstderr:\n${err}")
endif()
foreach(f ${FILES})
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "${f} was not written\nstderr:\n${err}")
  endif()
endforeach()
if(CHECK_SIZE)
  # A window over a backdrop darkened on purpose is checked for its size only.
  execute_process(COMMAND /usr/bin/python3 ${CHECKER} ${CHECK_SIZE} ${DIR} 11_languages.png 11a_grownups.png
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the pictures at ${CHECK_SIZE}:\n${out}${err}")
  endif()
endif()
