# Puts the debug file DEBUG where debuggers look for it by the program's build ID:
# ROOT/.build-id/NN/NNNNNN....debug, the only file under ROOT.
# cmake -DREADELF=... -DPROGRAM=... -DDEBUG=... -DROOT=... -P debug_by_build_id.cmake
execute_process(COMMAND ${READELF} -n ${PROGRAM} OUTPUT_VARIABLE notes RESULT_VARIABLE status)
string(REGEX MATCH "Build ID: ([0-9a-f]+)" found "${notes}")
if(NOT status EQUAL 0 OR NOT found)
  message(FATAL_ERROR "${PROGRAM} has no build ID")
endif()
set(id ${CMAKE_MATCH_1})
string(SUBSTRING ${id} 0 2 head)
string(SUBSTRING ${id} 2 -1 rest)
file(REMOVE_RECURSE ${ROOT})
file(MAKE_DIRECTORY ${ROOT}/.build-id/${head})
configure_file(${DEBUG} ${ROOT}/.build-id/${head}/${rest}.debug COPYONLY)
