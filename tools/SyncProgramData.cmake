# Makes the program folder hold exactly the data files listed: run at every
# build by the veltrane_data target (data/CMakeLists.txt).
#
#   cmake -DSOURCE=<data folder> -DLIST=<list file> -DPROGRAM_DIR=<program folder>
#         -DRECORD=<record file> -P SyncProgramData.cmake
#
# LIST names the files of SOURCE to copy, one path relative to it a line. Each
# is copied to the same path under PROGRAM_DIR when it differs. A file there
# that the list no longer names is removed, with the folders that removal
# empties: every file under a top folder the list's paths lie in (bin/,
# Language/, usersetting/: the data's alone), and every file the previous run
# copied (RECORD, rewritten here), which also reaches files at the top, beside
# what the build itself puts there (the executables, the libraries, Picture/).

cmake_minimum_required(VERSION 3.16)

foreach(variable SOURCE LIST PROGRAM_DIR RECORD)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "SyncProgramData.cmake: ${variable} is not set")
  endif()
endforeach()

file(STRINGS "${LIST}" listed)
set(data_folders)
foreach(path ${listed})
  string(FIND "${path}" "/" slash)
  if(slash GREATER 0)
    string(SUBSTRING "${path}" 0 ${slash} folder)
    list(APPEND data_folders "${folder}")
  endif()
endforeach()
list(REMOVE_DUPLICATES data_folders)

# What is there that the list does not name.
set(candidates)
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" candidates)
endif()
foreach(folder ${data_folders})
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE "${PROGRAM_DIR}" "${PROGRAM_DIR}/${folder}/*")
  list(APPEND candidates ${present})
endforeach()
list(REMOVE_DUPLICATES candidates)
foreach(path ${candidates})
  if(path IN_LIST listed OR NOT EXISTS "${PROGRAM_DIR}/${path}")
    continue()
  endif()
  file(REMOVE "${PROGRAM_DIR}/${path}")
  # The folders the removal emptied, up to the program folder.
  get_filename_component(folder "${path}" DIRECTORY)
  while(folder)
    file(GLOB left "${PROGRAM_DIR}/${folder}/*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${PROGRAM_DIR}/${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()

foreach(path ${listed})
  # Copies only what differs: an unchanged file keeps its time.
  configure_file("${SOURCE}/${path}" "${PROGRAM_DIR}/${path}" COPYONLY)
endforeach()
string(REPLACE ";" "\n" record_text "${listed}")
file(WRITE "${RECORD}" "${record_text}\n")
