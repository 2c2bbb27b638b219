# Empties the tests' sandbox and gives each test (NAMES, comma-separated)
# its home and flash folder: SANDBOX/<name>/home and SANDBOX/<name>/flash.
file(REMOVE_RECURSE "${SANDBOX}")
string(REPLACE "," ";" names "${NAMES}")
foreach(name ${names})
  file(MAKE_DIRECTORY "${SANDBOX}/${name}/home" "${SANDBOX}/${name}/flash")
endforeach()
