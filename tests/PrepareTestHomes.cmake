# The tests' homes of one CTest run: SANDBOX-<the run's process id>/<name>/home,
# /flash and /tmp for each test entry (NAMES, comma-separated). CTest starts
# this script itself, so the run is its parent process, as it is of the test
# entries (tests/RunInSandbox.sh finds its homes the same way): two runs of
# one build at once never share or remove each other's homes.
#
# ACTION prepare: makes the run's homes, empty; removes the homes of runs of
# this build that no longer run (ended before their clean-up: interrupted).
# ACTION remove: removes the run's homes.

file(READ /proc/self/stat status)
# "pid (command) state parent ...": the command may hold spaces and brackets.
string(REGEX REPLACE "^.*\\) [A-Za-z] ([0-9]+) .*$" "\\1" run "${status}")
set(homes "${SANDBOX}-${run}")

if(ACTION STREQUAL "remove")
  file(REMOVE_RECURSE "${homes}")
  return()
endif()

file(GLOB runs LIST_DIRECTORIES true "${SANDBOX}-*")
foreach(other ${runs})
  string(LENGTH "${SANDBOX}-" prefix)
  string(SUBSTRING "${other}" ${prefix} -1 other_run)
  if(other_run MATCHES "^[0-9]+$" AND NOT EXISTS "/proc/${other_run}")
    file(REMOVE_RECURSE "${other}")
  endif()
endforeach()

file(REMOVE_RECURSE "${homes}")
string(REPLACE "," ";" names "${NAMES}")
foreach(name ${names})
  file(MAKE_DIRECTORY "${homes}/${name}/home" "${homes}/${name}/flash" "${homes}/${name}/tmp")
endforeach()
