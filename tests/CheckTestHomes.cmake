# Two CTest runs of one build at once. A second run's set-up, one entry of it
# and its clean-up are played by a shell this check starts, which is to them
# what CTest is to a run (the process that starts them), beside this entry of
# the run under way: the second run's entry gets homes of its own, its
# clean-up removes them, and neither touches this run's homes; the set-up also
# removes the homes of a run that ended without its clean-up.
#
#   cmake -DTESTS_DIR=<this folder> -DSANDBOX=<the sandbox's stem> -P CheckTestHomes.cmake
#
# Run as a test entry, in its homes (RunInSandbox.sh).

set(failures)
set(kept "$ENV{HOME}/this-run")
file(WRITE "${kept}" "this run's file\n")

# A run that ended without its clean-up: a process that has ended.
execute_process(COMMAND /bin/sh -c "echo $$" OUTPUT_VARIABLE ended OUTPUT_STRIP_TRAILING_WHITESPACE)
file(MAKE_DIRECTORY "${SANDBOX}-${ended}/check_test_homes/home")

set(second_run [[
cmake="$1"; tests="$2"; sandbox="$3"
echo "second run: $$"
"$cmake" -DACTION=prepare -DSANDBOX="$sandbox" -DNAMES=check_test_homes -P "$tests/PrepareTestHomes.cmake" || exit 1
VELTRANE_TEST_SANDBOX="$sandbox" VELTRANE_TEST_ENTRY=check_test_homes \
    /bin/sh "$tests/RunInSandbox.sh" /bin/sh -c 'echo "second run home: $HOME" && touch "$HOME/second-run"' || exit 1
"$cmake" -DACTION=remove -DSANDBOX="$sandbox" -P "$tests/PrepareTestHomes.cmake"
]])
execute_process(COMMAND /bin/sh -c "${second_run}" sh ${CMAKE_COMMAND} ${TESTS_DIR} ${SANDBOX}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCH "second run: ([0-9]+)" matched "${output}")
set(second_homes "${SANDBOX}-${CMAKE_MATCH_1}")
string(REGEX MATCH "second run home: ([^\n]*)" matched "${output}")
set(second_home "${CMAKE_MATCH_1}")

if(status)
  list(APPEND failures "the second run failed:\n${output}")
endif()
if(NOT second_home STREQUAL "${second_homes}/check_test_homes/home")
  list(APPEND failures "the second run's entry had its home in \"${second_home}\", not in its run's homes ${second_homes}")
endif()
if(EXISTS "${second_homes}")
  list(APPEND failures "the second run's homes ${second_homes} are still there after its clean-up")
endif()
if(NOT EXISTS "${kept}")
  list(APPEND failures "the second run removed this run's home $ENV{HOME}")
endif()
if(EXISTS "${SANDBOX}-${ended}")
  list(APPEND failures "the homes of a run that has ended (${SANDBOX}-${ended}) are still there")
endif()
if(failures)
  string(REPLACE ";" "\n" failure_text "${failures}")
  message(FATAL_ERROR "${failure_text}")
endif()
