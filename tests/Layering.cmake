cmake_minimum_required(VERSION 3.25)
# The layers hold (see docs/ARCHITECTURE.md). Run by CTest as
#   cmake -DROOT=<source folder> -P Layering.cmake
#
# Every folder of src/, tests/, bench/, tools/ and fuzz/ that holds C++ files
# belongs to one unit of the table below, and a unit's files include only the
# units it lists ("#include "<unit>/..."; an include without a folder names a
# file of the same unit or of a library the target links, and is not looked
# at). A folder missing from the table fails as surely as an include against
# the layers, so a new folder is placed in the layers when it is made.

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
  file(STRINGS "${ROOT}/${rel}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
    # platform/<folder>/... names a stand-in; platform/<file> a shared header.
    if(path MATCHES "^platform/([A-Za-z]+)/")
      set(used "platform/${CMAKE_MATCH_1}")
    else()
      string(REGEX REPLACE "^([A-Za-z]+)/.*" "\\1" used "${path}")
    endif()
    if(NOT used IN_LIST units)
      list(APPEND faults "${rel}: #include \"${path}\" names no unit of the layers")
    elseif(NOT used STREQUAL unit AND NOT used IN_LIST uses_${unit})
      list(APPEND faults "${rel}: #include \"${path}\" (${unit} may not use ${used})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes against the layers:\n  ${text}")
endif()
