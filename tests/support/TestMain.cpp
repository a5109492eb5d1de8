// Entry point of every test executable: a QApplication (offscreen unless the
// caller chose a platform), right-to-left as the program runs, and a fresh
// program folder for the whole run. After every test the one reset puts
// every process-wide state back to its start (platform/Seams.h: the desktop's
// services, empty slots, the program's own variables and caches, no window
// left), and the test main puts back the environment and Qt's default locale
// as the run began, so that what one test left never reaches the next, even
// when an assertion ended it early; then every seam, function-local ones
// too, is checked by its value, and one the reset could not put back fails
// that test, by name. Each test starts with the reader of this build (the
// program looks for its reader beside itself, and a test program is not the
// program) and on a computer without printers, whatever the machine has: a
// test that prints sets the print system it means (FakePrintSystem.h), and
// no test reaches the machine's own printers.
#include "platform/Seams.h"
#include "support/FakePrintSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

using Environment = QMap<QString, QString>;

Environment currentEnvironment() {
    Environment out;
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : env.keys()) out.insert(name, env.value(name));
    return out;
}

// The environment as `saved` holds it: variables added since go, changed
// ones take their saved value again.
void restoreEnvironment(const Environment& saved) {
    const Environment now = currentEnvironment();
    for (auto it = now.begin(); it != now.end(); ++it)
        if (!saved.contains(it.key())) qunsetenv(it.key().toLocal8Bit().constData());
    for (auto it = saved.begin(); it != saved.end(); ++it)
        if (now.value(it.key(), QString()) != it.value() || !now.contains(it.key()))
            qputenv(it.key().toLocal8Bit().constData(), it.value().toLocal8Bit());
}

class SeamsReset : public ::testing::EmptyTestEventListener {
public:
    SeamsReset() : environment_(currentEnvironment()) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        velmora::test::useTheBuildsReader();
        velmora::report::setPrintSystem(std::make_shared<velmora::test::FakePrintSystem>());
    }
    // Runs before the result printer's (test ends are told to the listeners
    // in reverse order), so that a failure here is printed with the test.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // What the test closed goes now, not inside the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        velmora::seams::resetAll();
        // A test that points HOME or XDG_CONFIG_HOME at a folder of its own,
        // or sets a locale, leaves them to this.
        restoreEnvironment(environment_);
        QLocale::setDefault(locale_);
        const QStringList left = velmora::seams::notAtStart();
        if (!left.isEmpty())
            ADD_FAILURE() << "not back at its start after the reset: " << left.join(QStringLiteral(", ")).toStdString();
    }

    const Environment environment_;
    const QLocale locale_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (velmora::test::startedForChildJob(argc, argv)) {
        // A test's work in a process of its own (TestSupport.h): the test's
        // program folder, the reader of this build, no tests.
        QApplication app(argc, argv);
        QApplication::setLayoutDirection(Qt::RightToLeft);
        velmora::test::useTheBuildsReader();
        return velmora::test::runChildJob(QCoreApplication::arguments());
    }
    QTemporaryDir home;
    qputenv("VELMORA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SeamsReset);
    return RUN_ALL_TESTS();
}
