# The build's copy of data/ (data/CMakeLists.txt with
# tools/SyncProgramData.cmake), built twice in a scratch project: the program
# folder holds exactly the data folder's files; at the next build a file gone
# from the data folder, a whole folder gone and a file the data never had (a
# branch switch leaves such) are gone from the copy too, a changed or new file
# is copied, and what the build itself puts in the program folder stays.
#
#   cmake -DSOURCE_DIR=<source root> -DGENERATOR=<generator> [-DMAKE_PROGRAM=<make>]
#         -P CheckProgramDataCopy.cmake
#
# The scratch project lies in TMPDIR (the entry's own, RunInSandbox.sh).

set(SCRATCH $ENV{TMPDIR}/program-data-copy)
set(project ${SCRATCH}/project)
set(build ${SCRATCH}/build)
set(data ${project}/data)
set(program ${build}/bin)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${data}/bin ${data}/Language ${project}/tools)
file(COPY ${SOURCE_DIR}/data/CMakeLists.txt DESTINATION ${data})
file(COPY ${SOURCE_DIR}/tools/SyncProgramData.cmake DESTINATION ${project}/tools)
file(WRITE ${project}/CMakeLists.txt "cmake_minimum_required(VERSION 3.16)
project(DataCopy NONE)
set(VELTRANE_PROGRAM_DIR \${CMAKE_BINARY_DIR}/bin)
add_subdirectory(data)
")
file(WRITE ${data}/README.md "what the folder holds\n")
file(WRITE ${data}/driver_sensor.h "sensor table\n")
file(WRITE ${data}/bin/V1_MOUSE.bin "mouse image\n")
file(WRITE ${data}/bin/V1_RX4K.bin "receiver image\n")
file(WRITE ${data}/Language/en.json "{}\n")

set(failures)

function(build_scratch step)
  set(make)
  if(MAKE_PROGRAM)
    set(make -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
  endif()
  if(NOT EXISTS ${build}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${build} -G ${GENERATOR} ${make}
      RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(status)
      message(FATAL_ERROR "${step}: configuring the scratch project failed:\n${output}")
    endif()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(status)
    message(FATAL_ERROR "${step}: building the scratch project failed:\n${output}")
  endif()
endfunction()

# The program folder's files (relative), against those expected.
function(expect_program_folder step)
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${program} ${program}/*)
  list(SORT present)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT present STREQUAL expected)
    set(failures ${failures} "${step}: the program folder holds [${present}], not [${expected}]" PARENT_SCOPE)
  endif()
endfunction()

build_scratch("first build")
expect_program_folder("first build" Language/en.json bin/V1_MOUSE.bin bin/V1_RX4K.bin driver_sensor.h)

# What the build makes itself, and a file a build of another branch copied.
file(WRITE ${program}/Veltrane "the executable\n")
file(WRITE ${program}/Picture/Sensor/Arrow.png "a drawn picture\n")
file(WRITE ${program}/bin/V0_RX8K.bin "another branch's image\n")
file(REMOVE ${data}/bin/V1_RX4K.bin ${data}/driver_sensor.h)
file(REMOVE_RECURSE ${data}/Language)
file(WRITE ${data}/bin/V1_MOUSE.bin "mouse image, next version\n")
file(WRITE ${data}/bin/V2_MOUSE.bin "new mouse image\n")
build_scratch("next build")
expect_program_folder("next build" Picture/Sensor/Arrow.png Veltrane bin/V1_MOUSE.bin bin/V2_MOUSE.bin)
if(IS_DIRECTORY ${program}/Language)
  list(APPEND failures "next build: the Language folder the data lost is still there")
endif()
file(READ ${program}/bin/V1_MOUSE.bin copied)
if(NOT copied STREQUAL "mouse image, next version\n")
  list(APPEND failures "next build: the changed image was not copied again")
endif()

if(failures)
  string(REPLACE ";" "\n" failure_text "${failures}")
  message(FATAL_ERROR "${failure_text}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
