#include "workspace/common/busy_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <stdexcept>

using namespace zv;

// The hourglass of the windows without an album view is Qt's override cursor, up for the scope
// of each guard (nested ones stack) and gone however the scope is left, a throw included.
TEST(ApplicationBusyCursor, IsUpForEachScopeAndGoneAfterAThrow)
{
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        const doc::BusyCursor outer(ws::applicationBusyCursor());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const doc::BusyCursor inner(ws::applicationBusyCursor());
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the inner guard took the outer one's cursor";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_THROW(
        {
            const doc::BusyCursor busy(ws::applicationBusyCursor());
            throw std::runtime_error("a failing step");
        },
        std::runtime_error);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
