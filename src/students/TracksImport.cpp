#include "TracksImport.h"

#include "platform/db/Collation.h"
#include "platform/db/Connection.h"
#include "platform/workbook/WorkbookReader.h"

#include <algorithm>
#include <numeric>

namespace velmora::students {

using workbook::WorkbookReader;

const QString TracksImport::SheetName = QStringLiteral("Sheet3");
const QString TracksImport::SectionWord = QStringLiteral("الفصول");

QString TracksImport::classNumber(int n) {
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

namespace {
// Text order of the database: Arabic collation, ties broken by the exact text.
int compareText(const QString& a, const QString& b) {
    const int c = db::compareArabic(a, b);
    if (c != 0) return c;
    return a.compare(b);
}
} // namespace

int TracksImport::numberClasses(QVector<data::ClassListRow>& rows) {
    std::vector<int> order(size_t(rows.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int byClass = compareText(rows[a].d7, rows[b].d7);
        if (byClass != 0) return byClass < 0;
        return compareText(rows[a].d1, rows[b].d1) < 0;
    });
    int n = 0, classes = 0;
    QString previous;
    for (size_t i = 0; i < order.size(); ++i) {
        data::ClassListRow& row = rows[order[i]];
        const QString& label = row.d7;
        if (i == 0 || label != previous) {
            n = 1;
            ++classes;
        } else {
            ++n;
        }
        previous = label;
        row.d0 = classNumber(n);
    }
    return classes;
}

TracksImport::Workbook TracksImport::read(WorkbookReader& reader, const ImportStatus& status) {
    Workbook book;
    reader.selectSheet(SheetName);
    if (reader.cell(QStringLiteral("D5")).isEmpty()) {
        book.rejected = true;
        return book;
    }
    if (status) status(QStringLiteral(" تجهيز ") + QLatin1Char(' '));

    const auto cell = [&](const char* column, int row) { return reader.cell(QLatin1String(column), row); };
    // The list is read from one sheet: room for as many rows as it can
    // give, made once.
    book.rows.reserve(std::max(0, std::min(reader.rowCount(), LastRow) - FirstRow + 1));
    QString previousLabel;
    int count = 0;
    for (int r = FirstRow; r <= LastRow; ++r) {
        if (cell("B", r).isEmpty()) break;
        const QString record = cell("C", r);
        const QString name = cell("D", r) + QLatin1Char(' ') + cell("E", r) + QLatin1Char(' ') + cell("F", r) +
                             QLatin1Char(' ') + cell("G", r);
        const QString label = cell("I", r) + QStringLiteral(" -") + cell("J", r);
        book.rows << data::ClassListRow{QStringLiteral("0"), name, record, label};
        count = (r == FirstRow || label != previousLabel) ? 1 : count + 1;
        previousLabel = label;
        if (status)
            status(label + QStringLiteral(" - ") + QStringLiteral("] ") + QString::number(count) + QLatin1Char(' ') +
                   name + QLatin1Char(']'));
    }
    book.classes = numberClasses(book.rows);
    return book;
}

TracksImport::Workbook TracksImport::read(const QString& path, const ImportStatus& status) {
    WorkbookReader reader;
    reader.open(path);
    return read(reader, status);
}

void TracksImport::store(db::Connection& connection, const QVector<data::ClassListRow>& rows) {
    replaceRows(connection, QStringLiteral("masarat"), data::InsertClassRowSql, false, [&rows](db::Statement& insert) {
        for (const data::ClassListRow& r : rows) insert.run(r.d0, r.d1, r.d3, r.d7);
    });
}

ImportOutcome TracksImport::run(const QString& path, db::Connection& connection, const ImportStatus& status) {
    return run(path, [&connection]() -> db::Connection& { return connection; }, status);
}

ImportOutcome TracksImport::run(const QString& path, const ImportConnection& connection, const ImportStatus& status) {
    Workbook book;
    ImportOutcome outcome = runImport(
        path,
        [&] {
            book = read(path, status);
            return !book.rejected;
        },
        [&](db::Connection& database) { store(database, book.rows); }, connection);
    if (outcome.kind == ImportOutcome::Kind::Rejected) outcome.sheetLayouts = QStringLiteral("NO Names");
    if (outcome.imported()) {
        outcome.sections = book.classes;
        outcome.students = book.rows.size();
    }
    return outcome;
}

} // namespace velmora::students
