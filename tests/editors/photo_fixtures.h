#pragma once

// Photos for the adjustment dialogs' tests: written as JPEG files and read back through the
// checked loader, as the editors get them.

#include "platform/imaging/codec.h"
#include "tests/support/test_env.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

namespace zv::test {

// A landscape with a sky gradient, a sun and a hill: smooth areas and edges like a real photo.
inline QString writeLandscapePhoto(const QString &folder, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0x2B, 0x5A, 0x97));
    sky.setColorAt(1, QColor(0xF4, 0xC2, 0x91));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xE8, 0xB0));
    p.drawEllipse(QPointF(size.width() * 0.7, size.height() * 0.3), size.height() * 0.1, size.height() * 0.1);
    p.setBrush(QColor(0x3D, 0x7A, 0x3A));
    p.drawRect(0, size.height() * 2 / 3, size.width(), size.height() / 3);
    p.end();
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(image.save(path, "JPEG", 92));
    return path;
}

// A face-like photo: skin-coloured background with two saturated red disks (the eyes) of the
// radius at the centres.
inline QString writeRedEyePhoto(const QString &folder, const QString &name, QSize size, QPoint eye1, QPoint eye2,
                                int radius)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xE0, 0xB0, 0x90));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0x18, 0x20));
    p.drawEllipse(eye1, radius, radius);
    p.drawEllipse(eye2, radius, radius);
    p.end();
    const QString path = folder + u'/' + name;
    EXPECT_TRUE(image.save(path, "JPEG", 95));
    return path;
}

inline QImage loadPhoto(const QString &path)
{
    return imaging::loadImageFile(path);
}

} // namespace zv::test
