/*
 * Works out splitter sizes, whether the library panel is kept, and layout file masks from plain
 * values, without touching a widget.
 */
#include "app/window_layout.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zv::app {

int thumbSplitterSize(int proposed)
{
    // Below its minimum the strip snaps shut.
    if (proposed < kThumbBarMinSize)
        return 0;
    return std::min(proposed, kThumbBarMaxSize);
}

NavBarResize navSplitterResize(int proposed, int windowWidth)
{
    // The cap at half the window comes first, so in a narrow window even a large proposal can end
    // at the collapsed width.
    const int size = std::min(proposed, windowWidth / 2);
    if (size > kNavBarCollapseWidth)
        return {size, true};
    return {kNavBarCollapseWidth, false};
}

int navBarWidth(int rightPanelSize)
{
    return rightPanelSize == 0 ? kNavBarDefaultWidth : rightPanelSize;
}

bool libraryPanelKept(bool switchOn, const QString &rootFolder)
{
    // An empty root folder passes; a named one must exist as a directory.
    return switchOn && (rootFolder.isEmpty() || QFileInfo(rootFolder).isDir());
}

QString LayoutFileMask(const LayoutMaskInput &in)
{
    QChar kind = u'I';
    if (in.kolej == 0) {
        if (in.coverKind.contains(QStringLiteral("SKORA")))
            kind = u'S';
        else if (in.coverKind == QStringLiteral("OPOUCH"))
            kind = u'O';
        else
            kind = u'C';
    }
    // A one-sided sheet counts as single.
    const bool oneSided = in.szyk.contains(u'X');
    const bool dbl = in.dubel && !oneSided;
    const QChar join = dbl && (in.bind != 0 || in.spine != 0) ? u'D' : u'S';
    // With dubel set and an X in szyk, width 420 and height 297 become 210 and 297; 100 * 210 /
    // 507 is 41.4, cut to 41. If kolej is not 0, the mask is "*.IS41.layout".
    double w = in.width;
    if (in.dubel && oneSided)
        w /= 2;
    const double h = in.height;
    const int percent = w + h > 0 ? static_cast<int>(100.0 * w / (w + h)) : 0;
    return QStringLiteral("*.%1%2%3.layout").arg(kind).arg(join).arg(percent, 2, 10, QChar(u'0'));
}

} // namespace zv::app
