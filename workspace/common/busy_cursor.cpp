/*
 * Maps the begin and end of busy work onto Qt's stack of override cursors, so each beginBusy needs
 * its own endBusy.
 */
#include "workspace/common/busy_cursor.h"

#include <QApplication>

namespace zv::ws {

namespace {

class ApplicationBusyCursor : public doc::BusyIndicator {
public:
    void beginBusy() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void endBusy() override { QApplication::restoreOverrideCursor(); }
};

} // namespace

doc::BusyIndicator &applicationBusyCursor()
{
    static ApplicationBusyCursor cursor;
    return cursor;
}

} // namespace zv::ws
