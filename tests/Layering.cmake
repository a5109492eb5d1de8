cmake_minimum_required(VERSION 3.25)
# The layers hold (see docs/ARCHITECTURE.md), judged from what the compiler
# read. Run by CTest after the build as
#   cmake -DROOT=<source folder> -DBUILD=<build folder> -P Layering.cmake
#
# The compiler writes, for every object it builds, the list of every file it
# read to build it (-MD: the `.o.d` file beside the object with the Makefile
# generator; Ninja keeps the same lists in its log, read with `ninja -t
# deps`). So every header an object really includes counts, whatever the
# form of the include that brought it: a path through "..", a macro, a
# comment or a line continuation inside the directive, #import, an .inl
# file, angle brackets, a plain name found beside the file. Each file of the
# tree the object read is judged by where it lies: the folder of the table
# below that holds it.
#
# Every folder of src/, tests/, bench/, tools/ and fuzz/ that holds C++ files
# belongs to one unit of the table, and the objects of a unit read only files
# of the units it may use. Since a header's own includes are read with it,
# a unit may use what the units it lists use in their turn (the table lists
# the direct edges). A folder missing from the table fails as surely as an
# include against the layers, so a new folder is placed in the layers when it
# is made. Files of the build folder (moc's and rcc's output) stand for the
# source folder they are made for.
#
# Two files of one unit that must not reach each other are kept apart too:
# each pair below talks through the composition root (app/Wiring.cpp), and
# neither one's object reads the other's header.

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

# What each unit may use. Inside platform the stand-ins build on one another
# from the log upwards; the shared headers at platform's top (platform/*.h)
# are open to all of them.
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

# Files (by path without extension) whose objects must not read each other's
# files.
set(apart
  "src/app/InfoMain   src/app/OpenFile"
)

# The extensions of the C++ files whose folders must be placed.
set(code_extensions h hh hpp hxx inl ipp tpp txx c cc cpp cxx)

if(NOT ROOT OR NOT BUILD)
  message(FATAL_ERROR "Layering.cmake needs -DROOT=<source folder> -DBUILD=<build folder>")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
get_filename_component(BUILD "${BUILD}" ABSOLUTE)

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

# What each unit may read: its own files, the units it lists and, through
# their headers, what those may read.
foreach(unit ${units})
  set(reach ${uses_${unit}})
  set(todo ${reach})
  while(todo)
    list(POP_FRONT todo next)
    foreach(further ${uses_${next}})
      if(NOT further IN_LIST reach AND NOT further STREQUAL unit)
        list(APPEND reach ${further})
        list(APPEND todo ${further})
      endif()
    endforeach()
  endwhile()
  set(reach_${unit} ${reach})
endforeach()

# The unit a file of the tree belongs to (by its path from ROOT): the deepest
# folder of the table that holds it (a flat folder only its own files).
function(unit_of rel out)
  set(best "")
  set(best_length -1)
  get_filename_component(dir "${rel}" DIRECTORY)
  foreach(unit ${units})
    set(folder "${folder_${unit}}")
    string(LENGTH "${folder}" length)
    set(holds FALSE)
    if(dir STREQUAL folder)
      set(holds TRUE)
    elseif(NOT flat_${unit})
      string(FIND "${dir}/" "${folder}/" at)
      if(at EQUAL 0)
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

# The path from ROOT of a file the compiler read (`path` as the list gives it,
# relative to the folder it compiled in, `cwd`); empty for a file outside
# the tree (the system's and Qt's headers). A file of the build folder
# stands for the source folder it is made for: build/src/app/velmora_app_autogen/
# moc_X.cpp for src/app/moc_X.cpp.
function(tree_path path cwd out)
  get_filename_component(full "${path}" ABSOLUTE BASE_DIR "${cwd}")
  set(rel "")
  string(FIND "${full}" "${BUILD}/" in_build)
  string(FIND "${full}" "${ROOT}/" in_root)
  if(in_build EQUAL 0)
    file(RELATIVE_PATH made "${BUILD}" "${full}")
    get_filename_component(name "${made}" NAME)
    if(made MATCHES "^(.*)/(CMakeFiles|[^/]*_autogen|\\.rcc)/")
      set(rel "${CMAKE_MATCH_1}/${name}")
    elseif(made MATCHES "^(CMakeFiles|[^/]*_autogen|\\.rcc)/")
      set(rel "${name}")
    endif()
  elseif(in_root EQUAL 0)
    file(RELATIVE_PATH rel "${ROOT}" "${full}")
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

# Where a file `bad` is named in the source of an object or in the headers of
# the tree it read: "file:line", or empty (named through a macro, say).
function(named_where source seen bad out)
  get_filename_component(name "${bad}" NAME)
  foreach(candidate ${source} ${seen})
    if(EXISTS "${ROOT}/${candidate}")
      file(READ "${ROOT}/${candidate}" text)
      string(FIND "${text}" "${name}" at)
      if(NOT at EQUAL -1)
        string(SUBSTRING "${text}" 0 ${at} before)
        string(REGEX MATCHALL "\n" breaks "${before}")
        list(LENGTH breaks line)
        math(EXPR line "${line} + 1")
        set(${out} "${candidate}:${line}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults "")

# Every folder with C++ files is placed.
set(patterns "")
foreach(top src tests bench tools fuzz)
  foreach(ext ${code_extensions})
    list(APPEND patterns "${ROOT}/${top}/*.${ext}")
  endforeach()
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${patterns})
set(unplaced "")
foreach(rel ${files})
  unit_of("${rel}" unit)
  if(unit STREQUAL "")
    get_filename_component(dir "${rel}" DIRECTORY)
    if(NOT dir IN_LIST unplaced)
      list(APPEND unplaced "${dir}")
    endif()
  endif()
endforeach()

# The compiler's lists: "object: source header header ...". With Ninja, its
# log holds them; otherwise the .o.d files beside the objects. A build
# folder inside this one (a configuration a test generates, a check's small
# project) is another build and is not read.
set(lists "")
if(EXISTS "${BUILD}/build.ninja")
  find_program(NINJA ninja REQUIRED)
  execute_process(COMMAND ${NINJA} -C "${BUILD}" -t deps OUTPUT_VARIABLE deps RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ninja -t deps failed in ${BUILD}")
  endif()
  # One "object: #deps ..." line, then one indented line per file read.
  string(REGEX REPLACE "\n([^ \n][^\n]*): #deps[^\n]*" "\n\\1:" deps "\n${deps}")
  string(REGEX REPLACE "\n    " " " deps "${deps}")
  string(REPLACE ";" "\\;" deps "${deps}")
  string(REPLACE "\n" ";" entries "${deps}")
  set(n 0)
  foreach(entry ${entries})
    if(entry MATCHES "^[^ ]+: ")
      math(EXPR n "${n} + 1")
      set(list_${n} "${entry}")
      set(cwd_${n} "${BUILD}")
      list(APPEND lists ${n})
    endif()
  endforeach()
else()
  file(GLOB_RECURSE caches "${BUILD}/*/CMakeCache.txt")
  set(others "")
  foreach(cache ${caches})
    get_filename_component(other "${cache}" DIRECTORY)
    list(APPEND others "${other}/")
  endforeach()
  file(GLOB_RECURSE depfiles "${BUILD}/*.o.d")
  set(n 0)
  foreach(depfile ${depfiles})
    set(inside_other FALSE)
    foreach(other ${others})
      string(FIND "${depfile}" "${other}" at)
      if(at EQUAL 0)
        set(inside_other TRUE)
      endif()
    endforeach()
    if(inside_other)
      continue()
    endif()
    math(EXPR n "${n} + 1")
    file(READ "${depfile}" list_${n})
    # The compiler ran in the folder of the target (the one that holds its
    # CMakeFiles/<target>.dir).
    string(REGEX REPLACE "/CMakeFiles/.*$" "" cwd_${n} "${depfile}")
    list(APPEND lists ${n})
  endforeach()
endif()
list(LENGTH lists objects)
if(objects EQUAL 0)
  message(FATAL_ERROR "no object of ${BUILD} has the compiler's list of the files it read: build first "
                      "(the check reads the .o.d files the compiler writes, or Ninja's log of them)")
endif()

set(judged 0)
foreach(n ${lists})
  set(text "${list_${n}}")
  # A space inside a path is written "\ "; a line ends with " \".
  string(REPLACE "\\ " "<space>" text "${text}")
  string(REGEX REPLACE "\\\\\n" " " text "${text}")
  string(REGEX REPLACE "^[^:]*: *" "" text "${text}")
  string(REGEX MATCHALL "[^ \t\r\n]+" paths "${text}")
  set(source "")
  set(unit "")
  set(seen "")
  set(faulty FALSE)
  set(first TRUE)
  foreach(path ${paths})
    string(REPLACE "<space>" " " path "${path}")
    if(NOT first AND path MATCHES "^/usr/")
      continue()
    endif()
    tree_path("${path}" "${cwd_${n}}" rel)
    if(first)
      set(first FALSE)
      # The first file is the one compiled; an object left over from a
      # source since deleted is no longer built.
      set(source "${rel}")
      get_filename_component(full "${path}" ABSOLUTE BASE_DIR "${cwd_${n}}")
      if(rel STREQUAL "" OR NOT EXISTS "${full}")
        break()
      endif()
      set(read_${rel} TRUE)
      unit_of("${rel}" unit)
      if(unit STREQUAL "")
        break() # its folder is reported as not placed
      endif()
      string(REGEX REPLACE "\\.[^./]*$" "" stem "${rel}")
      set(partner "")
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
      continue()
    endif()
    if(rel STREQUAL "" OR rel IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${rel}")
    set(read_${rel} TRUE)
    math(EXPR judged "${judged} + 1")
    if(NOT DEFINED unit_of_${rel})
      unit_of("${rel}" unit_of_${rel})
    endif()
    set(used "${unit_of_${rel}}")
    set(why "")
    if(partner AND rel MATCHES "^${partner}\\.[A-Za-z]+$")
      set(why "kept apart: they talk through the composition root")
    elseif(used STREQUAL "")
      set(why "it lies in no folder of the layers")
    elseif(NOT used STREQUAL unit AND NOT used IN_LIST reach_${unit})
      set(why "${unit} may not use ${used}")
    endif()
    if(why)
      set(fault_${source}_${rel} "${why}")
      list(APPEND faults "${source}|${rel}")
      set(faulty TRUE)
    endif()
  endforeach()
  if(faulty)
    set(seen_by_${source} ${seen})
  endif()
endforeach()
list(REMOVE_DUPLICATES faults)

set(report "")
foreach(dir ${unplaced})
  list(APPEND report "${dir}/: a folder the layers do not place (add it to the table in tests/Layering.cmake)")
endforeach()
foreach(fault ${faults})
  string(REPLACE "|" ";" parts "${fault}")
  list(GET parts 0 source)
  list(GET parts 1 rel)
  named_where("${source}" "${seen_by_${source}}" "${rel}" where)
  if(where)
    set(where ", named at ${where}")
  endif()
  list(APPEND report "${source}: reads ${rel} (${fault_${source}_${rel}}${where})")
endforeach()

# What no object of this build read (a target not built here, such as the
# fuzz targets without VELMORA_FUZZ) is not judged: said, not failed.
set(unread "")
foreach(rel ${files})
  if(NOT read_${rel})
    list(APPEND unread "${rel}")
  endif()
endforeach()
list(LENGTH unread unread_count)
list(JOIN unread ", " unread_text)
message("objects read: ${objects}, their reads of files of the tree judged: ${judged}; "
        "files no object of this build read (not judged): ${unread_count}: ${unread_text}")
if(report)
  list(JOIN report "\n  " text)
  message(FATAL_ERROR "against the layers:\n  ${text}")
endif()
