#include "exams/Committee.h"

#include "platform/Seams.h"
#include "platform/db/Connection.h"
#include "platform/report/Layout.h"

namespace velmora::exams {

namespace {

const QString CourseTrack = QStringLiteral("مقررات");

// One row per record number (a row without one stands for itself) among the class's student rows (the teacher row
// d2 = '1' and the editor's copies are not students); instr() keeps "%" and
// "_" in a part from acting as wildcards.
const QString SeatWhere = QStringLiteral(
    "FROM T1 WHERE rowid IN (SELECT min(rowid) FROM T1 WHERE d2 = '0' AND instr(d6, ?) > 0 "
    "AND instr(d5, ?) > 0 AND d7 = ? GROUP BY CASE WHEN ifnull(d3, '') = '' THEN -rowid ELSE d3 END)");

QVariantList seatValues(const std::array<QString, 3>& parts) { return {parts[1], parts[0], parts[2]}; }

} // namespace

QString seatPrefix(const QString& classText) {
    QString prefix;
    if (classText.contains(QStringLiteral("الأول")) || classText.contains(QStringLiteral("أول")))
        prefix = QStringLiteral("1");
    if (classText.contains(QStringLiteral("الثاني")) || classText.contains(QStringLiteral("ثاني")))
        prefix = QStringLiteral("2");
    if (classText.contains(QStringLiteral("الثالث")) || classText.contains(QStringLiteral("ثالث")))
        prefix = QStringLiteral("3");
    return prefix;
}

QString seatNumber(const QString& prefix, int counter) {
    return prefix + QStringLiteral("%1").arg(counter, 2, 10, QLatin1Char('0'));
}

bool seatEntryParts(const QString& entry, std::array<QString, 3>* parts) {
    const QStringList pieces = entry.split(QLatin1Char('-'));
    if (pieces.size() < 3) return false;
    if (parts)
        for (int i = 0; i < 3; ++i) (*parts)[size_t(i)] = pieces[i].trimmed();
    return true;
}

QVector<SeatStudent> readSeatStudents(db::Connection& connection, const std::array<QString, 3>& parts) {
    const QString order = parts[0] == CourseTrack ? QStringLiteral(" ORDER BY d3, rowid") : QStringLiteral(" ORDER BY d1, rowid");
    const db::Recordset rs = connection.query(QStringLiteral("SELECT d1, d3 ") + SeatWhere + order, seatValues(parts));
    QVector<SeatStudent> out;
    out.reserve(rs.recordCount());
    for (int row = 0; row < rs.recordCount(); ++row)
        out.append({rs.valueAt(row, 0).toString(), rs.valueAt(row, 1).toString()});
    return out;
}

int countSeatStudents(db::Connection& connection, const std::array<QString, 3>& parts) {
    return connection.scalar(QStringLiteral("SELECT count(*) ") + SeatWhere, seatValues(parts)).toInt();
}

void SeatRows::rebuild() {
    clear();
    fields_.clear();
    for (int i = 0; i < 7; ++i) appendField(QStringLiteral("d%1").arg(i));
    open();
}

void SeatRows::fill(const QVector<SeatStudent>& students, const QString& prefix, int counter, const QString& committee,
                    const QString& secondLine) {
    rebuild();
    for (int i = 0; i < students.size(); ++i) {
        ++counter;
        if (i % 2 == 0) {
            AddNew();
            setValue(1, students[i].name);
            setValue(3, seatNumber(prefix, counter));
            setValue(4, secondLine);
            setValue(6, committee);
        } else {
            setValue(2, students[i].name);
            setValue(5, seatNumber(prefix, counter));
        }
    }
    MoveFirst();
}

SeatRows& seatRows() {
    static seams::Seam<SeatRows> rows("exams: seat rows", SeatRows(), seams::Kind::State);
    return rows.get();
}

int seatCounterStart(const CommitteeSettings& settings, const QStringList& entries, int index,
                     const std::function<int(const std::array<QString, 3>&)>& count) {
    int counter = settings.allSeries ? settings.start - 1 : 0;
    if (!settings.classSeries || index <= 0 || index >= entries.size()) return counter;
    // The group: the first entry that holds the class's first two pieces as
    // they are written.
    const QStringList pieces = entries[index].split(QLatin1Char('-'));
    const QString key = pieces.mid(0, 2).join(QLatin1Char('-'));
    int first = index;
    for (int k = 0; k <= index; ++k)
        if (entries[k].contains(key)) {
            first = k;
            break;
        }
    int sum = 0;
    for (int k = first; k < index; ++k) {
        std::array<QString, 3> parts;
        if (seatEntryParts(entries[k], &parts)) sum += count(parts);
    }
    return sum;
}

QString receiptCaption(const QString& entry, bool showSection, std::array<QString, 3>& entryParts) {
    const QStringList pieces = entry.split(QLatin1Char('-'));
    if (pieces.size() < 3) entryParts = {};
    for (int i = 0; i < 3 && i < pieces.size(); ++i) entryParts[size_t(i)] = pieces[i];
    if (!entryParts[0].isEmpty()) entryParts[1] = entryParts[0] + QLatin1Char(' ') + entryParts[1];
    if (showSection) entryParts[1] = entryParts[0] + QLatin1Char('-') + entryParts[1];
    return entryParts[0] + QLatin1Char('-') + entryParts[1] + QStringLiteral("   [  ") + entryParts[2] + QStringLiteral("  ]");
}

QString committeeGradeClass(const QString& classText) {
    const QStringList pieces = classText.split(QLatin1Char('-'));
    if (classText.isEmpty() || pieces.size() < 2) return {};
    return gradeClassText(pieces[0].trimmed(), pieces[1].trimmed());
}

void setReceiptHeads(report::ReportLayout& layout, const QStringList& subjects) {
    report::Section& head = layout.Sections(QStringLiteral("Section2"));
    for (int k = 0; k < ReceiptSubjectHeads; ++k)
        head.Controls(QStringLiteral("Label%1").arg(k + 5)).setCaption(k < subjects.size() ? subjects[k] : QStringLiteral("-"));
}

} // namespace velmora::exams
