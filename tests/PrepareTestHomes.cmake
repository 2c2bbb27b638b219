# Empties the tests' sandbox and gives each test entry (NAMES, comma-separated)
# its home, flash folder and temporary folder: SANDBOX/<name>/home, /flash and
# /tmp.
file(REMOVE_RECURSE "${SANDBOX}")
string(REPLACE "," ";" names "${NAMES}")
foreach(name ${names})
  file(MAKE_DIRECTORY "${SANDBOX}/${name}/home" "${SANDBOX}/${name}/flash" "${SANDBOX}/${name}/tmp")
endforeach()
