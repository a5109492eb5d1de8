#include "ImportCommon.h"

#include "data/MainShell.h"
#include "data/SectionList.h"
#include "platform/db/Connection.h"
#include "platform/ui/SelectorCombo.h"

namespace velmora::students {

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

QStringList sectionEntriesAfterImport(db::Connection& connection) {
    return data::buildSectionEntries(connection, /*skipDash=*/false);
}

void rebuildSectionSelector(db::Connection& connection) {
    data::MainShell* shell = data::mainShell();
    if (!shell || !shell->sectionSelector()) return;
    QStringList entries;
    try {
        entries = sectionEntriesAfterImport(connection);
    } catch (const std::exception&) {
        return;
    }
    ui::SelectorCombo* selector = shell->sectionSelector();
    selector->clearEntries();
    for (const QString& entry : entries) selector->addEntry(entry);
}

} // namespace velmora::students
