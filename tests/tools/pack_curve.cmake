# Checks the curve of a stage pack: every stage cleared by the solver with one or two moves to
# spare (`quandor-stages check --solve`), and inside each chapter of its source no stage rated
# easier than the one before it (`quandor-stages rate`). A chapter begins at a source line
# "; ====", so the stages are counted from the source in the order `build` writes them.
#   cmake -DTOOL=quandor-stages -DPACK=quandor.sdt -DSOURCE=quandor.stages -P pack_curve.cmake
execute_process(COMMAND ${TOOL} check --solve ${PACK} OUTPUT_VARIABLE checked RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "check --solve failed:\n${checked}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${checked}")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^stage [0-9]+: ok, cleared in [0-9]+ of [0-9]+ moves \\([12] to spare\\)$")
    message(FATAL_ERROR "not cleared with one or two moves to spare: ${line}")
  endif()
endforeach()

# The chapter of each stage, from the source.
file(STRINGS ${SOURCE} source ENCODING UTF-8)
set(chapter 0)
set(chapters "")
foreach(line IN LISTS source)
  if(line MATCHES "^; ====")
    math(EXPR chapter "${chapter} + 1")
    set(title_${chapter} "${line}")
  elseif(line MATCHES "^stage \"")
    list(APPEND chapters ${chapter})
  endif()
endforeach()

execute_process(COMMAND ${TOOL} rate ${PACK} OUTPUT_VARIABLE rated RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "rate failed:\n${rated}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${rated}")
list(LENGTH lines count)
list(LENGTH chapters expected)
if(NOT count EQUAL expected OR count EQUAL 0)
  message(FATAL_ERROR "${count} stages rated, ${expected} in the source")
endif()
# Tenths of a bit as whole numbers, since CMake compares only integers.
set(previous_chapter -1)
set(stage 0)
foreach(line IN LISTS lines)
  list(GET chapters ${stage} chapter)
  math(EXPR stage "${stage} + 1")
  if(NOT line MATCHES "^stage ${stage}: difficulty ([0-9]+)\\.([0-9]):")
    message(FATAL_ERROR "stage ${stage} not rated: ${line}")
  endif()
  set(figure "${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
  if(chapter EQUAL previous_chapter AND figure LESS previous_figure)
    message(FATAL_ERROR "stage ${stage} rates easier than the stage before it in its chapter "
                        "(${title_${chapter}}): ${line}")
  endif()
  set(previous_chapter ${chapter})
  set(previous_figure ${figure})
endforeach()
message(STATUS "${count} stages in ${chapter} chapters: each cleared with one or two to spare, "
               "none easier than the one before it in its chapter")
