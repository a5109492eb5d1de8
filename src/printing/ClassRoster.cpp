#include "platform/Seams.h"
#include "ClassRoster.h"

#include "data/SectionList.h"
#include "data/SharedState.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace velmora::printing {

namespace {

const QString SectionTeachersSql =
    QStringLiteral("select * from T1 Where d7 = ? and d2 ='1' order by d3, d6, rowid");
const QString TeacherSql =
    QStringLiteral("select * from T1 Where d6 = ? and d7 = ? and d2 ='1' order by d3 ");
const QString StudentsSql =
    QStringLiteral("select * from T1 Where d6 = ? and d7 = ? and d2 ='0' order by d3 ");
const QString TrackSql = QStringLiteral("select d0, d1,d3,d7 from masarat Where d7 = ? order by d0 ");

ExportRunner& exportRunner() {
    static seams::Seam<ExportRunner> slot("printing: export runner", {}, seams::Kind::Slot);
    return slot.get();
}

} // namespace

const db::Recordset& sectionTeachers(db::Connection& connection, const QString& section) {
    // One section for each of the last two connections asked (the main
    // window's, and another that loads rosters beside it), so that two
    // connections taking turns do not read the rows again each time.
    struct Kept {
        db::Connection::WriteStamp stamp;
        QString section;
        db::Recordset rows;
        quint64 used = 0; // when last asked for, counted in asks
    };
    struct Cache {
        Kept one, other;
        quint64 asks = 0;
    };
    static seams::Seam<Cache> keptSeam("printing: a section's teachers", Cache(), seams::Kind::State);
    Cache& cache = keptSeam.get();
    const db::Connection::WriteStamp stamp = connection.writeStamp();
    Kept* slot = nullptr;
    for (Kept* k : {&cache.one, &cache.other})
        if (k->used > 0 && k->stamp.opening == stamp.opening) slot = k;
    if (!slot) slot = cache.one.used <= cache.other.used ? &cache.one : &cache.other;
    slot->used = ++cache.asks;
    if (!(slot->stamp == stamp) || slot->section != section) {
        // Forgotten first: a failed read keeps no other section's rows.
        *slot = Kept();
        slot->rows = connection.query(SectionTeachersSql, {section});
        slot->stamp = stamp;
        slot->section = section;
        slot->used = cache.asks;
    }
    return slot->rows;
}

void ClassRoster::clear() {
    rows_ = db::Recordset();
    kind_ = Kind::None;
    section_.clear();
    subject_.clear();
}

void ClassRoster::load(db::Connection& connection, const QString& section, const QString& subject) {
    try {
        if (section.isEmpty()) throw RosterError(QStringLiteral("لم يتم اختيار الفصل"));
        if (data::classifySection(section) == data::SectionKind::Course) {
            // The first teacher row of the subject, in the order of the
            // record numbers (then as written).
            QString name;
            try {
                const db::Recordset& teachers = sectionTeachers(connection, section);
                for (int i = 0; i < teachers.recordCount(); ++i) {
                    const QVariant course = teachers.valueAt(i, QStringLiteral("d6"));
                    if (course.isNull() || course.toString() != subject) continue;
                    name = teachers.valueAt(i, 1).toString();
                    break;
                }
            } catch (const db::DbError&) {
                // A teacher row that cannot be read fails the roster of its
                // own subject only: the subject's rows are read alone.
                const db::Recordset rows = connection.query(TeacherSql, {subject, section});
                if (rows.recordCount() > 0) name = rows.valueAt(0, 1).toString();
            }
            const QString teacher = name.length() > 10 ? name : TeacherPlaceholder;
            rows_ = connection.query(StudentsSql, {subject, section});
            kind_ = Kind::Course;
            teacher_ = teacher;
        } else {
            rows_ = connection.query(TrackSql, {section});
            kind_ = Kind::Track;
            teacher_ = TeacherPlaceholder;
        }
        section_ = section;
        subject_ = subject;
        rows_.MoveFirst();
    } catch (...) {
        clear();
        teacher_ = TeacherPlaceholder;
        throw;
    }
}

ClassRoster& classRoster() {
    static seams::Seam<ClassRoster> roster("printing: the class roster", ClassRoster(), seams::Kind::State);
    return roster.get();
}

void setExportRunner(ExportRunner runner) { exportRunner() = std::move(runner); }

void Header_Click(db::Connection& mainConnection, const QString& sho3bah1, const QString& sho3bah2) {
    // The requests are taken first: whatever fails below, they are gone.
    const bool excel = data::ExportToExcel;
    const bool word = data::ExportToWord;
    data::ExportToExcel = false;
    data::ExportToWord = false;

    ClassRoster& roster = classRoster();
    try {
        roster.load(mainConnection, sho3bah1, sho3bah2);
    } catch (...) {
        data::CurrentTeacherName = roster.teacherName();
        throw;
    }
    data::CurrentTeacherName = roster.teacherName();

    if (!exportRunner()) return;
    if (excel) exportRunner()(ExportKind::Excel);
    else if (word) exportRunner()(ExportKind::Word);
}

} // namespace velmora::printing
