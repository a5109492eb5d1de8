/*
 * Converts column letters to numbers and back, splits cell addresses into row and column, and
 * writes numbers as text. Address parsing leaves the letters to the column conversion, whose 0
 * means failure. Nothing is kept between calls.
 */
#include "CellText.h"

#include <cmath>

namespace velmora::workbook {

namespace {
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
}

int columnNumber(QStringView letters) {
    // Three letters reach at most 18278 (ZZZ), so n cannot overflow; the check at the end turns
    // XFE and beyond into 0.
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.unicode();
        int v;
        if (u >= u'A' && u <= u'Z') v = u - u'A' + 1;
        else if (u >= u'a' && u <= u'z') v = u - u'a' + 1;
        else return 0;
        n = n * 26 + v;
    }
    return n <= kMaxColumns ? n : 0;
}

QString columnLetters(int column) {
    QString out;
    while (column > 0) {
        // No letter stands for zero, hence the minus 1: 52 gives Z (25), then A from the remaining
        // 1, so "AZ".
        const int rem = (column - 1) % 26;
        out.prepend(QChar(u'A' + rem));
        column = (column - 1) / 26;
    }
    return out;
}

bool parseAddress(QStringView a1, int* row, int* column) {
    int i = 0;
    while (i < a1.size() && a1[i].isLetter() && a1[i].unicode() < 128) ++i;
    const int col = columnNumber(a1.left(i));
    if (col == 0) return false;
    const QStringView digits = a1.mid(i);
    // Seven digits hold the last row, 1048576, and keep r well inside int.
    if (digits.isEmpty() || digits.size() > 7) return false;
    int r = 0;
    for (QChar ch : digits) {
        if (ch < u'0' || ch > u'9') return false;
        r = r * 10 + (ch.unicode() - u'0');
    }
    if (r < 1 || r > kMaxRows) return false;
    *row = r;
    *column = col;
    return true;
}

QString numberText(double value) {
    if (std::isnan(value) || std::isinf(value)) return QString();
    if (value == 0) return QStringLiteral("0");
    // Below 1e15 the cast is exact; 1e15 itself goes on to 15 significant digits and becomes
    // "1E+15".
    if (std::fabs(value) < 1e15 && std::trunc(value) == value)
        return QString::number(static_cast<qlonglong>(value));
    QString text = QString::number(value, 'g', 15);
    // Exponent form as spreadsheets show it: "1E+20", "1.5E-07".
    const int e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        QString mantissa = text.left(e);
        QString exponent = text.mid(e + 1);
        QChar sign = QLatin1Char('+');
        if (exponent.startsWith(QLatin1Char('-')) || exponent.startsWith(QLatin1Char('+'))) {
            sign = exponent[0];
            exponent = exponent.mid(1);
        }
        while (exponent.size() < 2) exponent.prepend(QLatin1Char('0'));
        text = mantissa + QLatin1Char('E') + sign + exponent;
    }
    return text;
}

} // namespace velmora::workbook
