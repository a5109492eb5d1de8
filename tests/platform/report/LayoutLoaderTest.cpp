#include "platform/report/LayoutLoader.h"

#include <gtest/gtest.h>

using namespace velmora::report;

TEST(LayoutLoader, LoadsEveryStoredLayout) {
    const QStringList names = storedLayoutNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& n : names) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_NO_THROW(LayoutLoader::loadStored(n));
    }
}
