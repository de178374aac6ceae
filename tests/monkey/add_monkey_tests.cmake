# Runs inside ctest: one test per registered screen, and whole games from the splash with a few seeds.
if(NOT EXISTS "${runner}")
  add_test(monkey.NOT_BUILT "${runner}")
  return()
endif()
execute_process(COMMAND "${runner}" --list-scenes OUTPUT_VARIABLE names RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR names STREQUAL "")
  add_test(monkey.cannot_list_screens "${runner}" --list-scenes)
  set_tests_properties(monkey.cannot_list_screens PROPERTIES WILL_FAIL TRUE)
  return()
endif()
string(STRIP "${names}" names)
string(REPLACE "\n" ";" names "${names}")
# Screens shared by every patient show a different one in each test, in turn.
set(patient 0)
foreach(name IN LISTS names)
  math(EXPR patient "${patient} % 7 + 1")
  add_test(monkey.${name} "${cmake}" -DRUNNER=${runner} -DSCENE=${name} -DPATIENT=${patient} -DSEED=1
           -DEVENTS=${events} -DWORK=${work}/${name} -P "${driver}")
  set_tests_properties(monkey.${name} PROPERTIES ENVIRONMENT "SNUGGLO_QUIET=1" LABELS monkey)
endforeach()
foreach(seed 1 2 3)
  add_test(monkey.whole_game.${seed} "${cmake}" -DRUNNER=${runner} -DSEED=${seed} -DEVENTS=${events}
           -DWORK=${work}/whole_game.${seed} -P "${driver}")
  set_tests_properties(monkey.whole_game.${seed} PROPERTIES ENVIRONMENT "SNUGGLO_QUIET=1" LABELS monkey)
endforeach()
add_test(monkey.repeats_from_its_seed "${cmake}" -DRUNNER=${runner} -DWORK=${work}/repeat
         -P "${CMAKE_CURRENT_LIST_DIR}/repeat_monkey.cmake")
set_tests_properties(monkey.repeats_from_its_seed PROPERTIES ENVIRONMENT "SNUGGLO_QUIET=1" LABELS monkey)
