cmake_minimum_required(VERSION 3.25)
# The layers hold (see docs/ARCHITECTURE.md). Run by CTest as
#   cmake -DROOT=<source folder> -P Layering.cmake
#
# Every folder of src/, tests/, bench/, tools/ and fuzz/ that holds C++ files
# belongs to one unit of the table below, and a unit's files include only the
# units it lists: #include "<unit>/..." and #include <<unit>/...> alike. An
# include whose first folder is no folder of the project (<QString>,
# <sys/wait.h>, <gtest/gtest.h>) or that names no folder at all (a file of
# the same unit or of a library the target links) is not looked at. A folder
# missing from the table fails as surely as an include against the layers, so
# a new folder is placed in the layers when it is made.
#
# Two files of one unit that must not reach each other are kept apart too:
# each pair below talks through the composition root (app/Wiring.cpp), and
# neither includes the other's header.

# unit  folder  [flat]: the folder's own files only (its subfolders are units
# of their own); otherwise the folder and everything below it.
set(table
  "platform           src/platform           flat"
  "platform/log       src/platform/log"
  "platform/desktop   src/platform/desktop"
  "platform/ui        src/platform/ui"
  "platform/db        src/platform/db"
  "platform/workbook  src/platform/workbook"
  "platform/reader    src/platform/reader"
  "platform/document  src/platform/document"
  "platform/report    src/platform/report"
  "layouts            src/layouts"
  "data               src/data"
  "calendar           src/calendar"
  "students           src/students"
  "printing           src/printing"
  "register           src/register"
  "exams              src/exams"
  "app                src/app"
  "main               src                    flat"
  "libreoffice        tools/libreoffice"
  "render             tools/render"
  "floor              bench/floor"
  "bench              bench"
  "fuzz               fuzz"
  "support            tests/support"
  "tests              tests"
)

# What each unit may include. Inside platform the stand-ins build on one
# another from the log upwards; the shared headers at platform's top
# (platform/*.h) are open to all of them.
set(platform_all platform platform/log platform/desktop platform/ui platform/db platform/workbook
    platform/document platform/report)
set(src_all ${platform_all} layouts data calendar students printing register exams app)

set(uses_platform "")
set(uses_platform/log platform)
set(uses_platform/desktop platform platform/log)
set(uses_platform/ui platform platform/log platform/desktop)
set(uses_platform/db platform platform/log)
set(uses_platform/workbook platform platform/log)
# The reading of workbooks and the reader program: no folder of the program
# includes it (the program starts the reader); the tests, the fuzz targets
# and the import bench do.
set(uses_platform/reader platform platform/log platform/workbook)
set(uses_platform/document platform platform/log)
set(uses_platform/report platform platform/log platform/desktop platform/ui platform/db)
set(uses_layouts "")
set(uses_data ${platform_all} layouts)
set(uses_calendar ${platform_all})
set(uses_students ${platform_all} layouts data)
set(uses_printing ${platform_all} layouts data)
set(uses_exams ${platform_all} layouts data)
set(uses_register ${platform_all} layouts data calendar)
set(uses_app ${src_all})
set(uses_main ${src_all})
set(uses_libreoffice "")
set(uses_render ${platform_all} layouts)
set(uses_floor "")
set(uses_bench ${src_all} platform/reader libreoffice floor)
set(uses_fuzz platform platform/workbook platform/reader)
set(uses_support ${src_all} libreoffice)
set(uses_tests ${src_all} platform/reader support libreoffice render)

# Files (by path without extension) that must not include each other.
set(apart
  "src/app/InfoMain   src/app/OpenFile"
)

if(NOT ROOT)
  message(FATAL_ERROR "Layering.cmake needs -DROOT=<source folder>")
endif()

set(units "")
foreach(row ${table})
  string(REGEX MATCHALL "[^ ]+" fields "${row}")
  list(GET fields 0 unit)
  list(GET fields 1 folder)
  list(LENGTH fields n)
  list(APPEND units ${unit})
  set(folder_${unit} "${folder}")
  set(flat_${unit} FALSE)
  if(n GREATER 2)
    set(flat_${unit} TRUE)
  endif()
  if(NOT DEFINED uses_${unit})
    message(FATAL_ERROR "the table has no uses_ line for ${unit}")
  endif()
endforeach()

# The unit a file of the tree belongs to: the deepest folder of the table
# that holds it (a flat folder only its own files).
function(unit_of rel out)
  set(best "")
  set(best_length -1)
  get_filename_component(dir "${rel}" DIRECTORY)
  foreach(unit ${units})
    set(folder "${folder_${unit}}")
    string(LENGTH "${folder}" length)
    if(flat_${unit})
      set(holds FALSE)
      if(dir STREQUAL folder)
        set(holds TRUE)
      endif()
    else()
      set(holds FALSE)
      if(dir STREQUAL folder OR dir MATCHES "^${folder}/")
        set(holds TRUE)
      endif()
    endif()
    if(holds AND length GREATER best_length)
      set(best ${unit})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The project's folder names, which an include in angle brackets may start
# with too: the first folder of every unit, and every folder directly under
# the tree's top folders.
set(project_folders "")
foreach(unit ${units})
  string(REGEX REPLACE "/.*" "" first "${unit}")
  list(APPEND project_folders "${first}")
endforeach()
foreach(top src tests bench tools fuzz)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${ROOT}/${top}" "${ROOT}/${top}/*")
  foreach(child ${children})
    if(IS_DIRECTORY "${ROOT}/${top}/${child}")
      list(APPEND project_folders "${child}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES project_folders)

# The other file of an apart pair, by the path of a file of the tree.
function(apart_partner rel out)
  set(partner "")
  string(REGEX REPLACE "\\.[^./]*$" "" stem "${rel}")
  foreach(pair ${apart})
    string(REGEX MATCHALL "[^ ]+" both "${pair}")
    list(GET both 0 a)
    list(GET both 1 b)
    if(stem STREQUAL a)
      set(partner "${b}")
    elseif(stem STREQUAL b)
      set(partner "${a}")
    endif()
  endforeach()
  set(${out} "${partner}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE "${ROOT}"
     "${ROOT}/src/*.h" "${ROOT}/src/*.cpp" "${ROOT}/tests/*.h" "${ROOT}/tests/*.cpp"
     "${ROOT}/bench/*.h" "${ROOT}/bench/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp"
     "${ROOT}/fuzz/*.h" "${ROOT}/fuzz/*.cpp")
list(SORT files)
set(unplaced "")
foreach(rel ${files})
  unit_of("${rel}" unit)
  if(unit STREQUAL "")
    get_filename_component(dir "${rel}" DIRECTORY)
    if(NOT dir IN_LIST unplaced)
      list(APPEND unplaced "${dir}")
      list(APPEND faults "${dir}/: a folder the layers do not place")
    endif()
    continue()
  endif()
  apart_partner("${rel}" partner)
  file(STRINGS "${ROOT}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][A-Za-z]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1" open "${line}")
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\2" path "${line}")
    if(open STREQUAL "<")
      string(REGEX REPLACE "/.*" "" first "${path}")
      if(NOT first IN_LIST project_folders)
        continue()
      endif()
      set(shown "<${path}>")
    else()
      set(shown "\"${path}\"")
    endif()
    if(partner AND "src/${path}" MATCHES "^${partner}\\.[A-Za-z]+$")
      list(APPEND faults "${rel}: #include ${shown} (kept apart: they talk through the composition root)")
      continue()
    endif()
    # platform/<folder>/... names a stand-in; platform/<file> a shared header.
    if(path MATCHES "^platform/([A-Za-z]+)/")
      set(used "platform/${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE "^([A-Za-z]+)/.*" "\\1" used "${path}")
    endif()
    if(NOT used IN_LIST units)
      list(APPEND faults "${rel}: #include ${shown} names no unit of the layers")
    elseif(NOT used STREQUAL unit AND NOT used IN_LIST uses_${unit})
      list(APPEND faults "${rel}: #include ${shown} (${unit} may not use ${used})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes against the layers:\n  ${text}")
endif()
