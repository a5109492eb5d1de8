#pragma once
// A print system for tests, set in place of CUPS (report::setPrintSystem):
// its default printer, its printers and its answer to a job are what the
// test says. A job it takes is kept as a copy of the PDF handed to it, with
// its name and options, so that a test reads back what the printer got.
//
//     auto printers = std::make_shared<test::FakePrintSystem>();   // no printer
//     printers->defaultFound = {report::DefaultPrinter::Found::Printer, "office", {}};
//     printers->answer.taken = true;
//     report::setPrintSystem(printers);
#include "platform/report/PrintSystem.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace velmora::test {

class FakePrintSystem : public report::PrintSystem {
public:
    struct Job {
        QString printer;
        QString name;
        report::JobOptions options;
        QString pdf; // the copy of what was handed over
    };

    report::DefaultPrinter defaultFound; // no printer unless the test says otherwise
    QStringList names;                   // the printers it offers
    report::JobAnswer answer;            // its answer to every job
    int lookups = 0;
    QList<Job> jobs;

    report::DefaultPrinter defaultPrinter() override {
        ++lookups;
        return defaultFound;
    }
    QStringList printers() override { return names; }
    report::JobAnswer submit(const QString& printer, const QString& jobName, const QString& pdf,
                             const report::JobOptions& options) override {
        const QString copy = kept_.filePath(QStringLiteral("job-%1.pdf").arg(jobs.size() + 1));
        QFile::copy(pdf, copy);
        jobs.append({printer, jobName, options, copy});
        return answer;
    }

    // A printer that takes every job.
    static std::shared_ptr<FakePrintSystem> printerTakingJobs(const QString& name = QStringLiteral("office")) {
        auto system = std::make_shared<FakePrintSystem>();
        system->defaultFound = {report::DefaultPrinter::Found::Printer, name, QString()};
        system->names = {name};
        system->answer.taken = true;
        system->answer.jobId = 1;
        system->answer.printer.known = true;
        return system;
    }

private:
    QTemporaryDir kept_;
};

} // namespace velmora::test
