#pragma once
// Cell addresses and the text form of cell values, shared by the .xls and
// .xlsx readers so that both give the same text for the same cell.
#include <QString>
#include <QStringView>

namespace velmora::workbook {

// Column letters to number, without regard to case: "A" -> 1, "z" -> 26,
// "AA" -> 27. 0 when the text is not a column (empty, not letters, past XFD).
int columnNumber(QStringView letters);
// Column number to upper-case letters: 1 -> "A"; empty for 0 or less.
QString columnLetters(int column);

// "C12" -> row 12, column 3 (both from 1). False when the text is not an
// A1 address within the sheet limits (1,048,576 rows, 16,384 columns).
bool parseAddress(QStringView a1, int* row, int* column);

// A number as its value's text: an integral number as its digits without a
// decimal part ("1100000001", "-7", "0"); any other number with up to 15
// significant digits ("2.5", "0.1"), in exponent form when very large or
// small ("1E+20"). Latin digits, "." as decimal point.
QString numberText(double value);

} // namespace velmora::workbook
