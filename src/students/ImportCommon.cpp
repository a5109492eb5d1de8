#include "ImportCommon.h"

#include "data/MainShell.h"
#include "platform/HeapPolicy.h"
#include "platform/db/Connection.h"
#include "platform/log/Log.h"
#include "platform/ui/Guard.h"
#include "platform/ui/SelectorCombo.h"
#include "platform/workbook/WorkbookReader.h"

#include <QCoreApplication>
#include <QTimer>

#include <new>

namespace velmora::students {

ImportOutcome runImport(const QString& path, const std::function<bool()>& read,
                        const std::function<void(db::Connection&)>& store, const ImportConnection& connection) {
    using workbook::WorkbookError;
    // The rows of a workbook and the lists made of them run to megabytes:
    // kept by the heap once freed, the next import (and the rest of this
    // one) takes them back rather than faulting fresh pages in again.
    heap::keepLargeBuffers();
    // The reader of the next workbook starts once the program is idle
    // again, whatever this import comes to: not beside this one, whose
    // reading, lists and database it would slow, and long before the next.
    struct NextReader {
        ~NextReader() {
            QCoreApplication* app = QCoreApplication::instance();
            if (!app) return;
            try {
                QTimer::singleShot(0, app, ui::guard(lcStudents(), "starting the next workbook's reader", [] {
                                       workbook::WorkbookReader::startReaderAhead();
                                   }));
            } catch (...) {
                // The next workbook then starts its own reader.
                log::failure(lcStudents(), QStringLiteral("starting the next workbook's reader"), log::currentReason());
            }
        }
    } nextReader;
    ImportOutcome outcome;
    bool accepted = false;
    try {
        if (path.isEmpty()) throw WorkbookError(WorkbookError::Kind::NotFound, ImportTexts::NoPath);
        accepted = read();
    } catch (const std::bad_alloc&) {
        // Out of memory on a workbook too large for this machine: the
        // stored lists stay as they were.
        outcome.kind = ImportOutcome::Kind::Failed;
        outcome.error = WorkbookError::make(WorkbookError::Kind::TooLarge).message();
        log::failure(lcStudents(), QStringLiteral("reading the workbook %1").arg(path), outcome.error);
        return outcome;
    } catch (...) {
        outcome.kind = ImportOutcome::Kind::Failed;
        outcome.error = log::currentReason();
        log::failure(lcStudents(), QStringLiteral("reading the workbook %1").arg(path), outcome.error);
        return outcome;
    }
    if (!accepted) {
        outcome.kind = ImportOutcome::Kind::Rejected;
        return outcome;
    }
    try {
        store(connection());
    } catch (...) {
        outcome.kind = ImportOutcome::Kind::Failed;
        const QString reason = log::currentReason();
        log::failure(lcStudents(), QStringLiteral("storing the names of %1").arg(path), reason);
        outcome.error = ImportTexts::StoreFailed + QLatin1Char('\n') + reason;
        return outcome;
    }
    outcome.kind = ImportOutcome::Kind::Imported;
    return outcome;
}

void replaceRows(db::Connection& connection, const QString& table, const QString& insertSql, bool indexesAfter,
                 const std::function<void(db::Statement&)>& write) {
    db::Transaction tx(connection);
    connection.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(table));
    const db::Recordset indexes =
        indexesAfter ? connection.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                                       "AND tbl_name = ? AND sql IS NOT NULL"),
                                        {table})
                     : db::Recordset();
    for (int i = 0; i < indexes.recordCount(); ++i)
        connection.Execute(QStringLiteral("DROP INDEX \"%1\"").arg(indexes.valueAt(i, 0).toString()));
    {
        db::Statement insert(connection, insertSql);
        write(insert);
    }
    for (int i = 0; i < indexes.recordCount(); ++i) connection.Execute(indexes.valueAt(i, 1).toString());
    tx.commit();
}

QString importedMessage(const QString& sectionWord, int sections, int students) {
    const QString counts = QStringLiteral("عدد %1: %2 - عدد الطلاب: %3")
                               .arg(sectionWord, QString::number(sections), QString::number(students));
    return ImportTexts::ImportedFirst + QLatin1Char('\n') + counts + QLatin1Char('\n') + ImportTexts::ImportedLast;
}

QString rejectedMessage(const QString& firstLine) {
    return firstLine + QLatin1Char('\n') + ImportTexts::HowToExport;
}

QString failedMessage(const QString& error) {
    return ImportTexts::Sorry + QLatin1Char('\n') + error;
}

QString refreshSectionList() {
    data::MainShell* shell = data::mainShell();
    return shell ? shell->rebuildSectionList() : QString();
}

QString notRefreshedMessage(const QString& reason) {
    return ImportTexts::NotRefreshed + QLatin1Char('\n') + reason;
}

} // namespace velmora::students
