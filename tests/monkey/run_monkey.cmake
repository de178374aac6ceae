# One monkey run in a fresh work folder: SCENE (empty: the game from its start), PATIENT (optional),
# SEED, EVENTS.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/monkey.txt "monkey ${EVENTS}\n")
set(start "")
if(SCENE)
  set(start --scene ${SCENE})
endif()
if(PATIENT)
  list(APPEND start --patient ${PATIENT})
endif()
execute_process(COMMAND ${RUNNER} --headless --seed ${SEED} --data ${WORK}/data --out ${WORK} ${start}
                        --script ${WORK}/monkey.txt
                RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 240)
if(NOT "${status}" STREQUAL "0")
  message(FATAL_ERROR "exit status ${status} (seed ${SEED}, ${EVENTS} events"
                      "${SCENE}; repeat: ${RUNNER} --headless --seed ${SEED} ${start} --script ${WORK}/monkey.txt)"
                      "\n--- stderr\n${err}")
endif()
