# The stand-in's script folder after a build: a sample edited there keeps its edit, a script
# of the user's own stays, and only a missing sample is copied again.
set(from "${SCRATCH}/examples")
set(to "${SCRATCH}/QZLuaScripts")
file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${from}/edited.lua" "-- the sample\n")
file(WRITE "${from}/missing.lua" "-- the sample\n")
file(WRITE "${to}/edited.lua" "-- edited\n")
file(WRITE "${to}/mine.lua" "-- the user's own\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -D "FROM=${from}" -D "TO=${to}" -P "${SCRIPT}"
                RESULT_VARIABLE status)
foreach(check "edited.lua;-- edited\n" "mine.lua;-- the user's own\n" "missing.lua;-- the sample\n")
  list(GET check 0 name)
  list(GET check 1 expected)
  file(READ "${to}/${name}" text)
  if(NOT status EQUAL 0 OR NOT text STREQUAL expected)
    message(FATAL_ERROR "${name}: \"${text}\", not \"${expected}\" (status ${status})")
  endif()
endforeach()
