# The same seed plays the same game: two runs of one monkey line end in the same dump.
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run})
  file(WRITE ${WORK}/${run}/monkey.txt "monkey 400 11\ndump state.json\n")
  execute_process(COMMAND ${RUNNER} --headless --seed 4 --data ${WORK}/${run}/data --out ${WORK}/${run}
                          --script ${WORK}/${run}/monkey.txt
                  RESULT_VARIABLE status ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run}: exit status ${status}\n${err}")
  endif()
endforeach()
file(READ ${WORK}/a/state.json a)
file(READ ${WORK}/b/state.json b)
if(NOT a STREQUAL b)
  message(FATAL_ERROR "two runs with the same seeds ended differently: ${WORK}/a/state.json, ${WORK}/b/state.json")
endif()
