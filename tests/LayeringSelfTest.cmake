cmake_minimum_required(VERSION 3.25)
# The layering check finds what it must: a small tree is made and built here
# (by the same generator and compiler as the project), with one object for
# each form of include that reaches a file the object's folder may not use,
# one that reads a file kept apart from it, one folder the table does not
# place, and objects that read only what they may (system headers, their own
# folder's, a lower folder's and, through it, the folder below that). The
# check fails naming exactly the faults.
#   cmake -DCHECK=<Layering.cmake> -DWORK=<empty folder> -DGENERATOR=<generator>
#         -DCOMPILER=<C++ compiler> -P LayeringSelfTest.cmake
file(REMOVE_RECURSE "${WORK}")
set(tree "${WORK}/tree")
set(build "${WORK}/build")

# "path|text": \n is a line break.
set(files
  "src/students/Import.h|#pragma once\n#include \"platform/db/Connection.h\"\nint importRows()~\n"
  "src/students/Import.inl|inline int importedRows() { return 1~ }\n"
  "src/students/Import.cpp|#include \"Import.h\"\n#include <string>\nint importRows() { return query()~ }\n"
  "src/platform/log/Log.h|#pragma once\ninline int logged() { return 0~ }\n"
  "src/platform/db/Connection.h|#pragma once\n#include \"platform/log/Log.h\"\ninline int query() { return logged()~ }\n"
  "src/platform/db/Rows.inl|#include \"students/Import.inl\"\n"
  # The forms, one object each.
  "src/platform/db/Dots.cpp|#include \"../../students/Import.h\"\n"
  "src/platform/db/Inside.cpp|#include \"platform/../students/Import.h\"\n"
  "src/platform/db/Macro.cpp|#define WHERE \"students/Import.h\"\n#include WHERE\n"
  "src/platform/db/Comment.cpp|#include /* the rows */ \"students/Import.h\"\n"
  "src/platform/db/Continued.cpp|#include \\\n  \"students/Import.h\"\n"
  "src/platform/db/Imported.cpp|#import \"students/Import.h\"\n"
  "src/platform/db/Inline.cpp|#include \"Rows.inl\"\n"
  "src/platform/db/Angle.cpp|#include <students/Import.h>\n"
  "src/app/OpenFile.h|#pragma once\nstruct OpenFile {}~\n"
  "src/app/InfoMain.h|#pragma once\nstruct InfoMain {}~\n"
  "src/app/InfoMain.cpp|#include \"InfoMain.h\"\n#include \"OpenFile.h\"\n"
  # What may pass: the composition root reads both windows; a register
  # store reads the database (and, through it, the log).
  "src/app/Wiring.cpp|#include \"app/InfoMain.h\"\n#include \"app/OpenFile.h\"\n#include <vector>\n"
  "src/register/Store.cpp|#include \"platform/db/Connection.h\"\nint stored() { return query()~ }\n"
  "src/newfolder/Thing.cpp|#include \"platform/log/Log.h\"\n"
)
string(ASCII 59 semicolon)
set(sources "")
foreach(entry ${files})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 text)
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "~" "${semicolon}" text "${text}")
  file(WRITE "${tree}/${path}" "${text}")
  if(path MATCHES "\\.cpp$")
    list(APPEND sources "${path}")
  endif()
endforeach()
list(JOIN sources " " sources)
file(WRITE "${tree}/CMakeLists.txt"
  "cmake_minimum_required(VERSION 3.25)\nproject(layers CXX)\n"
  "add_library(objects OBJECT ${sources})\n"
  "target_include_directories(objects PRIVATE src)\n"
  "target_compile_options(objects PRIVATE -Wno-deprecated)\n")

execute_process(COMMAND ${CMAKE_COMMAND} -S "${tree}" -B "${build}" -G "${GENERATOR}"
                        -DCMAKE_CXX_COMPILER=${COMPILER}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the small tree did not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the small tree did not build:\n${out}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DBUILD=${build} -P ${CHECK}
                RESULT_VARIABLE rc ERROR_VARIABLE out OUTPUT_VARIABLE out2)
string(APPEND out "${out2}")
set(expected
  "src/platform/db/Dots.cpp: reads src/students/Import.h (platform/db may not use students"
  "src/platform/db/Inside.cpp: reads src/students/Import.h (platform/db may not use students"
  "src/platform/db/Macro.cpp: reads src/students/Import.h (platform/db may not use students"
  "src/platform/db/Comment.cpp: reads src/students/Import.h (platform/db may not use students"
  "src/platform/db/Continued.cpp: reads src/students/Import.h (platform/db may not use students"
  "src/platform/db/Imported.cpp: reads src/students/Import.h (platform/db may not use students"
  "src/platform/db/Inline.cpp: reads src/students/Import.inl (platform/db may not use students, named at src/platform/db/Rows.inl:1)"
  "src/platform/db/Angle.cpp: reads src/students/Import.h (platform/db may not use students, named at src/platform/db/Angle.cpp:1)"
  "src/app/InfoMain.cpp: reads src/app/OpenFile.h (kept apart: they talk through the composition root, named at src/app/InfoMain.cpp:2)"
  "src/newfolder/: a folder the layers do not place"
)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with faults:\n${out}")
endif()
set(problems "")
foreach(line ${expected})
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    list(APPEND problems "not reported: ${line}")
  endif()
endforeach()
# Nothing else: what may pass passes.
string(REGEX MATCHALL "(: reads |do not place)" reported "${out}")
list(LENGTH reported n)
list(LENGTH expected m)
if(NOT n EQUAL m)
  list(APPEND problems "reported ${n} faults, expected ${m}")
endif()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
