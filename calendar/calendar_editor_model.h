#pragma once

// The calendar editor's model: one template edited with a live preview. The group tree, the
// typed rows of a group, storing an edited value with the redraw steps it needs, the date, the
// preview's scale and its areas. The dialog (editors/form_obj_calendar.h) only wires it.

#include "calendar/calendar_render.h"
#include "calendar/calendar_template.h"

#include <QDate>
#include <QDomElement>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace zv::doc {
class SettingsFile;
}

namespace zv::cal {

class CalendarNames;

// What a caller hands the editor and reads back after OK.
struct CalendarEditValues {
    QString Content;      // the template text
    float Aspect = 0;     // in: width / (width + height) to fit to, 0 keeps the template's; out: the template's
    QDate Date;
    QString CalendarType; // out: as last validated
};

// The editor's label file ("CalendarEditor.txt"): captions in section "Params", shown values in
// the section of their type (of their name for word lists). A missing label is the key itself.
class CalendarEditorLabels {
public:
    CalendarEditorLabels();
    ~CalendarEditorLabels();
    void open(const QString &path);
    void close();
    QString label(const QString &section, const QString &key) const;

private:
    std::unique_ptr<doc::SettingsFile> m_file;
};

// One group element of the template (an element without a "type" attribute) and the groups below.
struct CalendarGroup {
    QDomElement element;
    QString name;
    QStringList path; // element names from the document element down to this group
    int icon = -1;
    std::vector<CalendarGroup> children;
};
// The icon of a group name, -1 for a name without one.
int CalendarGroupIcon(const QString &name);
CalendarGroup BuildCalendarGroups(const QDomElement &documentElement);

// One parameter row: the caption and the value shown, and the hidden type, name and range.
struct CalendarParamRow {
    QString caption;
    QString value; // the stored text ("STRING" without its quotes)
    QString type;
    QString name;
    QString range; // "STRINGS": the word list; "INT": "min;max"
};
std::vector<CalendarParamRow> CalendarParamRows(const QDomElement &group, const CalendarEditorLabels &labels);
// The shown form of a value: its translation through its type's section (its name's for "STRINGS").
QString CalendarShownValue(const CalendarParamRow &row, const QString &value, const CalendarEditorLabels &labels);

// The redraw steps of CalendarPainter, in their order.
using CalendarRedraw = std::array<bool, CalendarPainter::StepCount>;
// What storing a parameter of the group at groupPath marks for redraw.
CalendarRedraw StoreParamRowFlags(const QStringList &groupPath, const QString &paramName);
// The area (CalendarPainter::Area) of the nearest group at or above the path among "Calendar"
// (the whole calendar), "Headline", "WeekNumbers", "WeekDays" and "Dates"; -1 for none.
int CalendarAreaOfGroup(const QStringList &groupPath);
// The group that a click on an area selects: the area's name, the document element's for the rest.
QString CalendarGroupOfArea(int area);

// The spin range of an "INT" row: the parts of "min;max", 0 for an absent or unreadable one.
int CalendarRangeMin(const QString &range);
int CalendarRangeMax(const QString &range);
// The range check when an "INT" edit ends: only with a maximum other than 0, a value below the
// minimum becomes the minimum and one above the maximum the maximum (unreadable text counts 0).
QString ClampCalendarInt(const QString &text, const QString &range);
// A typed colour as eight hexadecimal digits "RRGGBBAA" (six digits gain the alpha "FF").
QString NormalizeCalendarColor(const QString &text);
// A chosen picture: relative to the background folder when inside it, else the full path.
QString CalendarPictureValue(const QString &chosen, const QString &backgroundFolder);
// The picture file dialog's filters, the first selected.
QStringList CalendarPictureFilters();

class CalendarEditorModel {
public:
    CalendarEditorModel(const CalendarNames &names, const CalendarFolders &folders);
    ~CalendarEditorModel();

    // Loads the text, validates it (an invalid template is shown as text 17002 and gives false)
    // and fits it to the aspect (0 keeps it); all areas are marked for redraw.
    bool Load(const QString &text, float aspect, const QDate &date);
    // Lets go of the document and the area images.
    void Close();
    bool loaded() const { return m_painter != nullptr; }

    const CalendarTemplate &calendarTemplate() const { return m_tpl; }
    const CalendarSettings &settings() const { return m_settings; }
    QDomElement documentElement() const;
    const CalendarFolders &folders() const { return m_folders; }

    enum class Stored { NotWritten, Written, Rebuilt };
    // Writes the value (the stored form; a "STRING" gets its quotes) into the last child of the
    // group named as the row, the one every reader takes, reads the settings again and marks
    // what needs a redraw; a changed design size rebuilds the layout (Rebuilt: the preview must
    // be refitted).
    Stored StoreParamRow(const CalendarGroup &group, const CalendarParamRow &row, const QString &value);
    // Validates again and, when that passes, forgets the area images and marks everything.
    bool RebuildLayout();
    // A different date becomes the current one and marks the headline, week numbers, weekday
    // names and dates; false when it is the same date.
    bool ApplyDate(const QDate &date);
    const QDate &date() const { return m_date; }

    // The template's Width / (Width + Height) (defaults 500 and 400).
    float TemplateAspect() const;
    // The preview image's size and the scale factors it gives.
    void SetPreviewSize(QSize size);
    QSize previewSize() const { return m_previewSize; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    // The flagged areas drawn and all composed over the transparency checkerboard; every flag
    // is cleared.
    QImage RenderPreview();
    CalendarRedraw &redraw();
    void MarkRedraw(const CalendarRedraw &flags);

    // The area under a preview point (image pixels): the first of headline, week numbers,
    // weekday names and dates that contains it, else the whole calendar.
    int AreaAt(QPoint previewPoint) const;
    // An area's rectangle on the preview panel, the image's top-left corner given; empty when
    // the area has no width or no height.
    QRect AreaFrame(int area, QPoint imageTopLeft) const;

    CalendarEditValues Outputs() const;

private:
    CalendarTemplate m_tpl;
    CalendarSettings m_settings;
    const CalendarNames &m_names;
    CalendarFolders m_folders;
    std::unique_ptr<CalendarPainter> m_painter;
    QDate m_date;
    QSize m_previewSize;
    double m_scaleX = 1;
    double m_scaleY = 1;
};

} // namespace zv::cal
