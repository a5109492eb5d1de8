#pragma once
// The list sheets of the lists panel: each one's preparation for the chosen
// class (slots, caption, header, roster, orientation), ready to be produced.
// The routine that picks a sheet by the panel's choice belongs here too.
#include "ReportHeader.h"

namespace velmora::printing {

// The class name list of the chosen class: slots " ", section, subject; the
// list caption; the teacher in Label1; the logo; the roster bound; portrait.
// The caller then produces it.
report::ReportLayout& prepareStudentsNames(const QString& section, const QString& subject);

} // namespace velmora::printing
