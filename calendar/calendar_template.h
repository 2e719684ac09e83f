#pragma once

// The calendar template: an XML document below the element "Calendar" whose elements without a
// "type" attribute are groups and those with one typed parameters, read and written by
// ";"-joined paths.

#include "document/codecs.h"

#include <QDomDocument>
#include <QString>
#include <QStringList>

namespace zv::cal {

class CalendarTemplate {
public:
    // Loads the text through the one reader of outside XML (document/xml_reader.h); malformed or
    // refused XML (a document type, nesting or counts past its limits) is logged ("UOC.WK.1277",
    // not shown) and leaves the document inactive, so that every reader yields the empty value.
    bool LoadCalendarTemplate(const QString &text);
    bool LoadCalendarTemplate(const QStringList &lines) { return LoadCalendarTemplate(lines.join(u'\n')); }
    bool isActive() const { return m_active; }
    void deactivate();

    // The value at the path: the last child of each name, compared exactly. The first letter is
    // upper-cased and the value cut to 65 characters, and after a "/" the next letter too,
    // so that keywords may be written in lower case; "FILE" and "STRING" values are returned as
    // they stand, so paths and long texts survive. Empty when inactive or not found.
    QString GetCalendarParam(const QString &path) const;
    // Sets the text of an existing element unchanged; creates nothing.
    void SetCalendarParam(const QString &path, const QString &value);
    // The document as XML text.
    QString SaveXml() const;
    // The document element, for an editor that walks the groups; null when inactive.
    QDomElement documentElement() const { return m_active ? m_doc.documentElement() : QDomElement(); }

    // Typed readers with the key table's defaults for a missing or unreadable value.
    bool GetBool(const QString &path) const { return GetCalendarParam(path) == u"Yes"; }
    // A real with the user's decimal separator (a point is read too).
    double GetReal(const QString &path, double def) const;
    int GetInt(const QString &path, int def) const;
    // The colour codec of the parameters: a missing colour is opaque black.
    doc::ARGB GetColor(const QString &path) const { return doc::TextToARGB(GetCalendarParam(path)); }
    // A "STRING" value without its first and last character (its quotes).
    QString GetString(const QString &path) const;
    // 1 bold, 2 italic, 4 underline from the prefix's Bold, Italic and Underline.
    int ReadFontStyle(const QString &prefix) const;

private:
    QDomElement find(const QString &path) const;

    QDomDocument m_doc;
    bool m_active = false;
};

// What validation reads into the working state of one render.
struct CalendarSettings {
    QString CalendarType;
    double Width = 500;
    double Height = 400;
    QString Orientation;
    QString Structure;
    bool HeadlineShown = false;
    bool WeekNumbersShown = false;
    QString WeekFontName;
    double WeekFontSize = 20;
    int WeekFontStyle = 0;
    double WeekPosX = 0;
    double WeekPosY = 0;
    doc::ARGB WeekColor = 0xFF000000;
    QString WeekAdjustX;
    QString WeekAdjustY;
    QString WeekDirection; // "Vertical" or "Horizontal"
};

// Reads the settings; an empty kind, orientation or structure is logged and shown
// ("UOC.WPP.1295", text 17002) and gives false. Other words pass.
bool ValidateCalendarTemplate(const CalendarTemplate &tpl, CalendarSettings &settings);

// Fits Width and Height to an aspect (width / (width + height)); 0 leaves them.
void FitTemplateToAspect(CalendarTemplate &tpl, const CalendarSettings &settings, float aspect);

} // namespace zv::cal
