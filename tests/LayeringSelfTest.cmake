cmake_minimum_required(VERSION 3.25)
# The layering check finds what it must: run on a small tree made here, with
# one include of each kind it must refuse (in quotes and in angle brackets,
# and between two files kept apart), one folder it does not know and includes
# it must let pass (system and Qt headers among them), it fails naming
# exactly the faults.
#   cmake -DCHECK=<Layering.cmake> -DWORK=<empty folder> -P LayeringSelfTest.cmake
file(REMOVE_RECURSE "${WORK}")
set(tree
  "src/platform/db/Connection.cpp|#include \"platform/log/Log.h\"\n#include \"data/DataRoot.h\"\n"
  "src/platform/log/Log.cpp|#include \"platform/BidiText.h\"\n"
  "src/platform/desktop/Shell.cpp|#include <students/ImportServices.h>\n#include <QString>\n#include <sys/wait.h>\n#include <platform/log/Log.h>\n"
  "src/platform/ui/Twips.cpp|#include \"platform/report/Layout.h\"\n"
  "src/calendar/Clock.cpp|#include \"platform/ui/Twips.h\"\n#include \"data/DataRoot.h\"\n"
  "src/register/Store.cpp|#include \"calendar/Clock.h\"\n  #  include \"data/Rows.h\"\n"
  "src/printing/Sheet.cpp|#include \"exams/Committee.h\"\n#include \"Sheet.h\"\n"
  "src/main.cpp|#include \"app/Wiring.h\"\n"
  "src/app/InfoMain.cpp|#include \"app/InfoMain.h\"\n#include \"app/OpenFile.h\"\n"
  "src/app/Wiring.cpp|#include \"app/InfoMain.h\"\n#include \"app/OpenFile.h\"\n"
  "src/newfolder/Thing.cpp|#include \"platform/db/Connection.h\"\n"
  "bench/marks/main.cpp|#include \"support/TestSupport.h\"\n#include \"libreoffice/LibreOffice.h\"\n"
  "tests/app/MainTest.cpp|#include \"support/TestSupport.h\"\n#include \"app/MainForm.h\"\n"
  "fuzz/xlsx_fuzzer.cpp|#include \"students/CoursesImport.h\"\n"
  "tools/render/main.cpp|#include \"gadgets/Gadget.h\"\n"
)
foreach(entry ${tree})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 path)
  list(GET parts 1 text)
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE "${WORK}/${path}" "${text}")
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
                RESULT_VARIABLE rc ERROR_VARIABLE out OUTPUT_VARIABLE out2)
string(APPEND out "${out2}")
set(expected
  "src/platform/db/Connection.cpp: #include \"data/DataRoot.h\" (platform/db may not use data)"
  "src/platform/desktop/Shell.cpp: #include <students/ImportServices.h> (platform/desktop may not use students)"
  "src/platform/ui/Twips.cpp: #include \"platform/report/Layout.h\" (platform/ui may not use platform/report)"
  "src/app/InfoMain.cpp: #include \"app/OpenFile.h\" (kept apart: they talk through the composition root)"
  "src/calendar/Clock.cpp: #include \"data/DataRoot.h\" (calendar may not use data)"
  "src/printing/Sheet.cpp: #include \"exams/Committee.h\" (printing may not use exams)"
  "src/newfolder/: a folder the layers do not place"
  "bench/marks/main.cpp: #include \"support/TestSupport.h\" (bench may not use support)"
  "fuzz/xlsx_fuzzer.cpp: #include \"students/CoursesImport.h\" (fuzz may not use students)"
  "tools/render/main.cpp: #include \"gadgets/Gadget.h\" names no unit of the layers"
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
# Nothing else: the allowed includes pass.
string(REGEX MATCHALL "(may not use|names no unit|do not place|kept apart)" reported "${out}")
list(LENGTH reported n)
list(LENGTH expected m)
if(NOT n EQUAL m)
  list(APPEND problems "reported ${n} faults, expected ${m}:\n${out}")
endif()
if(problems)
  list(JOIN problems "\n" text)
  message(FATAL_ERROR "${text}")
endif()
file(REMOVE_RECURSE "${WORK}")
