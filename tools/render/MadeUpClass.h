#pragma once
// A made-up class for looking at layouts and checking them: Arabic names of
// every length up to the longest realistic four-part ones, two-digit serials,
// ten-digit record numbers, and a small number in every other field a layout
// prints. Used by the render tool and by the sheet check of the test suite.
#include "platform/db/Recordset.h"

#include <QString>
#include <memory>

namespace velmora::report { class ReportLayout; }

namespace velmora::tools {

// Student i (from 0): three to five parts; every seventh is one of the
// longest four-part names a class list meets.
QString studentName(int i);
// Student i's ten-digit record number.
QString recordNumber(int i);
// The rows: d0 serial, d1 name, d2 a small number, d3 record number; every
// other field an element of the layout prints holds a small number.
std::shared_ptr<db::RowSet> madeUpClass(const report::ReportLayout& layout, int count);
// The header block as the header step fills it, where the layout has it.
void fillHeader(report::ReportLayout& layout);

} // namespace velmora::tools
