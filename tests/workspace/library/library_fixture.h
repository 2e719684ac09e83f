/*
 * Builds a known picture folder on disk for tests: the constructor makes the sub-folders first,
 * then fills them through the two write helpers, and tests take their paths from root and
 * summer(). Paths are joined by plain concatenation, so root has to end in a slash.
 */
#pragma once

// A temporary library folder with real pictures, a damaged one and sub-folders.

#include "tests/support/test_env.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace zv::test {

inline void writePicture(const QString &path, QSize size, QColor colour, const char *format = "JPG")
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    QPainter p(&img);
    // The white quarter makes position visible: a probe at the bottom right sees the colour, one
    // at the top left sees white.
    p.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), Qt::white);
    p.end();
    img.save(path, format);
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// root/ with Summer/ (three photos, a damaged one, a text file), Winter/Deep/ (one photo),
// .hidden/ and Empty/.
struct LibraryFolder {
    QString root;
    explicit LibraryFolder(const QString &name)
    {
        root = newTempFolder(name);
        QDir d(root);
        for (const char *sub : {"Summer", "Winter/Deep", ".hidden", "Empty"})
            d.mkpath(QString::fromLatin1(sub));
        writePicture(root + QStringLiteral("Summer/b_beach.jpg"), QSize(640, 480), QColor(30, 120, 200));
        writePicture(root + QStringLiteral("Summer/A_sun.JPG"), QSize(480, 640), QColor(220, 160, 30));
        // PNG keeps the alpha of 128, which JPEG would drop; the white quarter stays opaque.
        writePicture(root + QStringLiteral("Summer/c_sea.png"), QSize(300, 200), QColor(0, 128, 128, 128), "PNG");
        writeBytes(root + QStringLiteral("Summer/d_broken.jpg"), QByteArray("\xff\xd8\xff\xe0 not really a jpeg", 24));
        writeBytes(root + QStringLiteral("Summer/notes.txt"), "notes");
        writePicture(root + QStringLiteral("Winter/Deep/snow.jpg"), QSize(200, 100), QColor(240, 240, 250));
    }
    QString summer() const { return root + QStringLiteral("Summer/"); }
};

} // namespace zv::test
