# Writes the program's completion script for one shell: cmake -DPROGRAM=... -DSHELL=bash|zsh
# -DOUT=file -P completion.cmake
execute_process(COMMAND ${PROGRAM} --completion ${SHELL} OUTPUT_FILE ${OUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --completion ${SHELL} failed: ${status}")
endif()
file(RENAME ${OUT}.new ${OUT})
