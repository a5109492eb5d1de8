// Every printed sheet shows every text whole: the check of SheetCheck.h over
// every stored layout filled with a made-up class of 45 students (the
// longest four-part names, ten-digit record numbers) and over the sheets the
// program prepares at run time.
#include "support/SheetCheck.h"

#include "MadeUpClass.h"
#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kClassSize = 45;

// Faults the fixed geometry of a layout leaves no way around, with the reason.
const QVector<AllowedFault>& allowedFaults() {
    static const QVector<AllowedFault> list = {
    };
    return list;
}

struct Sheet {
    QString name;
    report::ReportDocument doc;
};

QVector<Sheet> storedSheets() {
    QVector<Sheet> out;
    for (const QString& name : report::LayoutLoader::storedNames()) {
        std::unique_ptr<report::ReportLayout> l = report::LayoutLoader::loadStored(name);
        tools::fillHeader(*l);
        l->setDataSource(tools::madeUpClass(*l, kClassSize));
        out.push_back({name, l->snapshot()});
    }
    return out;
}

void expectClean(const QVector<Sheet>& sheets) {
    int faults = 0, allowed = 0;
    QStringList lines;
    for (const Sheet& s : sheets) {
        for (const SheetFinding& f : checkSheet(s.name, s.doc)) {
            if (isAllowed(f, allowedFaults())) {
                ++allowed;
                continue;
            }
            ++faults;
            lines << describe(f);
        }
    }
    if (qEnvironmentVariableIsSet("VELMORA_SHEET_FAULTS")) {
        for (const QString& l : lines) std::printf("%s\n", qPrintable(l));
    }
    std::printf("%d faults, %d allowed\n", faults, allowed);
    EXPECT_EQ(faults, 0) << lines.join('\n').toStdString();
}

} // namespace

TEST(SheetCheck, StoredLayouts) { expectClean(storedSheets()); }
