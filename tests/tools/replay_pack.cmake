# Plays every stage of a stage file with the keys the solver found for it, through
# `quandor-stages play`, and fails unless each play clears its stage: the solver and the game's
# play keep to the same rules key for key.
#   cmake -DTOOL=quandor-stages -DPACK=quandor.sdt -P replay_pack.cmake
execute_process(COMMAND ${TOOL} solve ${PACK} OUTPUT_VARIABLE solved RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "solve failed:\n${solved}")
endif()

# "stage N: ..." begins a stage; each of its moves is "  SOLUTION LINE  KEYS", the keys as runs of
# arrows and "Space" apart by single spaces.
string(REPLACE "\n" ";" lines "${solved}")
set(stages "")
foreach(line IN LISTS lines)
  if(line MATCHES "^stage ([0-9]+): ")
    set(stage ${CMAKE_MATCH_1})
    list(APPEND stages ${stage})
    set(keys_${stage} "")
  elseif(line MATCHES "^  [^ ]+  (.+)$")
    string(REPLACE " " ";" keys "${CMAKE_MATCH_1}")
    list(APPEND keys_${stage} ${keys})
  endif()
endforeach()
if(NOT stages)
  message(FATAL_ERROR "no stages solved:\n${solved}")
endif()

foreach(stage IN LISTS stages)
  execute_process(COMMAND ${TOOL} play ${PACK} --stage ${stage} ${keys_${stage}}
                  OUTPUT_VARIABLE played ERROR_VARIABLE complaint RESULT_VARIABLE failed)
  if(failed OR NOT played MATCHES "cleared in [0-9]+ moves\n$")
    string(REPLACE ";" " " keys "${keys_${stage}}")
    message(FATAL_ERROR "stage ${stage} with the keys ${keys}:\n${played}${complaint}")
  endif()
endforeach()
list(LENGTH stages count)
message(STATUS "${count} stages cleared with the solver's keys")
