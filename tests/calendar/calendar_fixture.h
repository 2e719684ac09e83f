/*
 * Gives the calendar tests their input and their means of checking. Template lines become XML text
 * for the loader, the log object catches what loading and rendering report, and the colour helpers
 * read the rendered image back. The log uses the process-wide error log, so one such object should
 * live at a time.
 */
#pragma once

// Small calendar templates written in the tests, a log read back, and pixel counting.

#include "document/log.h"
#include "tests/support/test_env.h"

#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <utility>
#include <vector>

namespace zv::test {

// A template from "path=value" lines; a value written "FILE:x" or "STRING:x" gets that type,
// every other value the type "STRINGS".
inline QString makeTemplate(const QStringList &params)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Calendar"));
    doc.appendChild(root);
    for (const QString &line : params) {
        const qsizetype eq = line.indexOf(u'=');
        const QStringList names = line.left(eq).split(u';');
        QString value = line.mid(eq + 1);
        QString type = QStringLiteral("STRINGS");
        for (const char *t : {"FILE:", "STRING:"}) {
            if (value.startsWith(QLatin1String(t))) {
                type = QLatin1String(t).chopped(1);
                value = value.mid(int(strlen(t)));
            }
        }
        QDomElement at = root;
        for (int i = 0; i < names.size(); ++i) {
            QDomElement child = at.firstChildElement(names[i]);
            // Groups on the way are reused, but the last name always gets a new element. A
            // repeated path therefore adds a later sibling, and readers take the last one; this is
            // how a test overrides a line of its base list.
            if (child.isNull() || i == names.size() - 1) {
                child = doc.createElement(names[i]);
                at.appendChild(child);
            }
            at = child;
        }
        at.setAttribute(QStringLiteral("type"), type);
        if (!value.isEmpty())
            at.appendChild(doc.createTextNode(value));
    }
    return doc.toString(1);
}

// Points the error log at a fresh file and collects warning captions in place of showing boxes.
struct CalendarLog {
    QString path;
    QStringList boxes;
    CalendarLog() : path(newTempFolder(QStringLiteral("log")) + QStringLiteral("/calendar.log"))
    {
        doc::ErrorLog::open(path);
        doc::ErrorLog::setWarningBox([this](const QString &caption, const QString &) { boxes << caption; });
    }
    ~CalendarLog()
    {
        // The responder holds this object's address, so it must be removed before the object goes.
        doc::ErrorLog::setWarningBox({});
        doc::ErrorLog::close();
    }
    QString text() const
    {
        // Read anew on each call, so entries written since the last call are included.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    int count(const QString &tag) const { return int(text().count(QLatin1Char('[') + tag + QLatin1Char(']'))); }
};

inline QRgb straight(const QImage &image, int x, int y)
{
    // A premultiplied image hands out its stored values, which would make half-transparent colours
    // look too dark.
    const QRgb p = image.pixel(x, y);
    return image.format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
}

inline bool nearColor(QRgb a, QRgb b, int tol = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
           std::abs(qBlue(a) - qBlue(b)) <= tol && std::abs(qAlpha(a) - qAlpha(b)) <= tol;
}

// How many pixels of the rectangle are within tol of the colour.
inline int countNear(const QImage &image, const QRect &r, QRgb color, int tol = 40)
{
    int n = 0;
    // Cut to the image, so a rectangle reaching outside is counted in part and one wholly outside
    // gives 0.
    const QRect clipped = r.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (nearColor(straight(image, x, y), color, tol))
                ++n;
    return n;
}

} // namespace zv::test
