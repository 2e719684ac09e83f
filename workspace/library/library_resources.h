#pragma once

// The program folder's pictures the library panels use, found through one setting.

#include <QImage>
#include <QString>

namespace zv::library {

// The program folder, ending with '/' (the executable's folder unless set).
QString programDir();
void setProgramDir(const QString &dir);

// A picture of the program folder's "Images/" (e.g. "MiniBgError.png") through the checked
// loader; null when it is missing or unreadable.
QImage programPicture(const QString &name);
// "Images/MiniBgError.png", or a drawn stand-in of the given size when that is missing.
QImage errorPicture(QSize size = QSize(100, 100));

} // namespace zv::library
