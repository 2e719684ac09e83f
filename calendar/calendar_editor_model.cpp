/*
 * Keeps one calendar template open as an XML document and turns it into a group tree, parameter
 * rows and preview images. Load has to succeed first: it validates the text, fits it to an aspect
 * and creates the painter, without which storing a row, marking redraws and rendering do nothing.
 * StoreParamRow writes an edit straight into the document, reads the settings again and gathers
 * redraw flags, which stay set until RenderPreview has drawn. Document, settings, painter and
 * preview size depend on each other, so a change of the design size has to renew the layout and
 * the scales too.
 */
#include "calendar/calendar_editor_model.h"

#include "document/codecs.h"
#include "document/lang_text.h"
#include "document/settings_file.h"
#include "document/swatch.h"
#include "platform/imaging/bitmap.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace zv::cal {

namespace {

const QString kCalendar = QStringLiteral("Calendar");
const QString kHeadline = QStringLiteral("Headline");
const QString kWeekNumbers = QStringLiteral("WeekNumbers");
const QString kWeekDays = QStringLiteral("WeekDays");
const QString kDates = QStringLiteral("Dates");

// Rounds toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and infinities give 0, and the clamp
// keeps the conversion to int within range.
int truncated(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::trunc(std::clamp(v, -1e9, 1e9)));
}

// Removes every child first, since an element may hold several text nodes. An empty value leaves
// the element in place with no children.
void setElementText(QDomElement &e, const QString &value)
{
    while (!e.firstChild().isNull())
        e.removeChild(e.firstChild());
    if (!value.isEmpty())
        e.appendChild(e.ownerDocument().createTextNode(value));
}

// Reads one part of a "min;max" text: "1;31" gives 1 for index 0 and 31 for index 1. A missing or
// unreadable part gives 0.
int rangePart(const QString &range, int index)
{
    const QStringList parts = range.split(u';');
    bool ok = false;
    const int v = parts.value(index).trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// --- Labels ---------------------------------------------------------------------------------------

CalendarEditorLabels::CalendarEditorLabels() = default;
// Defined where doc::SettingsFile is a complete type, which deleting it through the unique_ptr
// requires.
CalendarEditorLabels::~CalendarEditorLabels() = default;

// A path that is no file drops any labels opened before, and label() then falls back to the keys.
void CalendarEditorLabels::open(const QString &path)
{
    m_file = QFileInfo(path).isFile() ? std::make_unique<doc::SettingsFile>(path) : nullptr;
}

void CalendarEditorLabels::close()
{
    m_file.reset();
}

// Never gives an empty caption for a non-empty key: with no file, no entry or an empty entry the
// key itself is shown.
QString CalendarEditorLabels::label(const QString &section, const QString &key) const
{
    if (!m_file || key.isEmpty())
        return key;
    const QString text = m_file->readString(section, key, key);
    return text.isEmpty() ? key : text;
}

// --- Groups and rows ------------------------------------------------------------------------------

int CalendarGroupIcon(const QString &name)
{
    // The position is the icon number (Calendar 0, Headline 4, NameDays 18), so reordering this
    // list changes the icons. An unlisted name gives -1.
    static const QStringList names{
        QStringLiteral("Calendar"),        QStringLiteral("Background"),  QStringLiteral("Margin"),
        QStringLiteral("Frame"),           QStringLiteral("Headline"),    QStringLiteral("YearLabel"),
        QStringLiteral("MonthLabel"),      QStringLiteral("WeekLabel"),   QStringLiteral("WeekNumbers"),
        QStringLiteral("Cells"),           QStringLiteral("WeekDays"),    QStringLiteral("Dates"),
        QStringLiteral("RowsA"),           QStringLiteral("RowsB"),       QStringLiteral("ColsA"),
        QStringLiteral("ColsB"),           QStringLiteral("NamesOfHolidays"), QStringLiteral("NamesOfDays"),
        QStringLiteral("NameDays")};
    return int(names.indexOf(name));
}

namespace {
// A child element with a "type" attribute is a parameter and is left to CalendarParamRows; one
// without it is a group, even when it has no children.
void addGroups(CalendarGroup &group)
{
    for (QDomElement child = group.element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.hasAttribute(QStringLiteral("type")))
            continue;
        CalendarGroup sub;
        sub.element = child;
        sub.name = child.tagName();
        sub.path = group.path;
        sub.path << sub.name;
        sub.icon = CalendarGroupIcon(sub.name);
        // Filled before the move below, so the whole subtree goes into the parent together.
        addGroups(sub);
        group.children.push_back(std::move(sub));
    }
}
} // namespace

// A null element gives a group whose own element is null, which StoreParamRow refuses. Otherwise
// each path starts with the root's tag, and the redraw rules count on that.
CalendarGroup BuildCalendarGroups(const QDomElement &documentElement)
{
    CalendarGroup root;
    if (documentElement.isNull())
        return root;
    root.element = documentElement;
    root.name = documentElement.tagName();
    root.path = QStringList{root.name};
    root.icon = CalendarGroupIcon(root.name);
    addGroups(root);
    return root;
}

// Lists only the direct parameters of the group, in document order; nested groups have rows of
// their own.
std::vector<CalendarParamRow> CalendarParamRows(const QDomElement &group, const CalendarEditorLabels &labels)
{
    std::vector<CalendarParamRow> rows;
    for (QDomElement e = group.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (!e.hasAttribute(QStringLiteral("type")))
            continue;
        CalendarParamRow r;
        r.name = e.tagName();
        r.caption = labels.label(QStringLiteral("Params"), r.name);
        r.type = e.attribute(QStringLiteral("type"));
        r.value = e.text();
        // STRING values are stored between quotes, so the first and last characters come off:
        // 'Arial' is shown as Arial. A text under two characters cannot hold both quotes and
        // becomes empty. StoreParamRow puts them back.
        if (r.type == u"STRING")
            r.value = r.value.size() >= 2 ? r.value.mid(1, r.value.size() - 2) : QString();
        // The range column depends on the type: the "list" attribute for STRINGS, "min;max" for
        // INT, as rangePart reads it, and empty for other types.
        if (r.type == u"STRINGS")
            r.range = e.attribute(QStringLiteral("list"));
        else if (r.type == u"INT")
            r.range = e.attribute(QStringLiteral("min")) + u';' + e.attribute(QStringLiteral("max"));
        rows.push_back(std::move(r));
    }
    return rows;
}

// The choices of a STRINGS parameter are looked up in a section named after the parameter; other
// values use a section named after their type. A value without a label is shown as it is.
QString CalendarShownValue(const CalendarParamRow &row, const QString &value, const CalendarEditorLabels &labels)
{
    return labels.label(row.type == u"STRINGS" ? row.name : row.type, value);
}

// --- What an edit redraws -------------------------------------------------------------------------

namespace {
// The nearest group at or above the end of the path among the five that own an area.
QString nearestAreaGroup(const QStringList &path)
{
    // Searched from the end so that the innermost area wins: Calendar/Dates/Cells gives Dates,
    // while Calendar/Background falls back to Calendar.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QString &n = path[i];
        if (n == kCalendar || n == kHeadline || n == kWeekNumbers || n == kWeekDays || n == kDates)
            return n;
    }
    return {};
}
} // namespace

// Chooses what to draw again from where the parameter sits. A parameter in Calendar/Background
// flags the background alone, while one directly in Calendar or in Calendar/Margin also flags the
// layout and all the texts.
CalendarRedraw StoreParamRowFlags(const QStringList &groupPath, const QString &paramName)
{
    using P = CalendarPainter;
    CalendarRedraw f{};
    const auto layoutAndTexts = [&f] {
        f[P::LayoutStep] = f[P::HeadlineStep] = f[P::WeekNumberStep] = f[P::WeekDayStep] = f[P::DatesStep] = true;
    };
    const QString area = nearestAreaGroup(groupPath);
    if (area == kCalendar) {
        f[P::BackgroundStep] = true;
        if (groupPath.size() == 1 || (groupPath.size() == 2 && groupPath[1] == u"Margin"))
            layoutAndTexts();
    } else if (area == kHeadline) {
        f[P::HeadlineStep] = true;
    } else if (area == kWeekNumbers || area == kDates) {
        // Week numbers and dates are always redrawn together, whichever of the two groups was
        // edited.
        f[P::WeekNumberStep] = f[P::DatesStep] = true;
    } else if (area == kWeekDays) {
        f[P::WeekDayStep] = true;
    }
    // These names add the layout and all texts in any group. The last test matches part of a name,
    // so any parameter with "Location" in it counts.
    if (paramName == u"Size" || paramName == u"Show" || paramName.contains(u"Location"))
        layoutAndTexts();
    return f;
}

// Gives -1 for a path outside the five area groups, which AreaFrame answers with an empty
// rectangle.
int CalendarAreaOfGroup(const QStringList &groupPath)
{
    const QString area = nearestAreaGroup(groupPath);
    if (area == kCalendar)
        return CalendarPainter::Background;
    if (area == kHeadline)
        return CalendarPainter::Headline;
    if (area == kWeekNumbers)
        return CalendarPainter::WeekNumbers;
    if (area == kWeekDays)
        return CalendarPainter::WeekDays;
    if (area == kDates)
        return CalendarPainter::Dates;
    return -1;
}

// Not a full inverse of CalendarAreaOfGroup: the background gives an empty name, just like an
// unknown area.
QString CalendarGroupOfArea(int area)
{
    switch (area) {
    case CalendarPainter::Headline: return kHeadline;
    case CalendarPainter::WeekNumbers: return kWeekNumbers;
    case CalendarPainter::WeekDays: return kWeekDays;
    case CalendarPainter::Dates: return kDates;
    default: return {};
    }
}

// --- Values ---------------------------------------------------------------------------------------

int CalendarRangeMin(const QString &range)
{
    return rangePart(range, 0);
}

int CalendarRangeMax(const QString &range)
{
    return rangePart(range, 1);
}

// With "1;31", "45" becomes "31" and "abc", read as 0, becomes "1". A number within the range
// comes back exactly as typed.
QString ClampCalendarInt(const QString &text, const QString &range)
{
    const int max = CalendarRangeMax(range);
    // A maximum of 0, which a missing range also gives, means there is no limit.
    if (max == 0)
        return text;
    const int min = CalendarRangeMin(range);
    bool ok = false;
    int v = text.trimmed().toInt(&ok);
    if (!ok)
        v = 0;
    if (v < min)
        return QString::number(min);
    if (v > max)
        return QString::number(max);
    return text;
}

// Parses the colour and writes it out again, so the result has the form ARGBToText produces,
// however it was typed.
QString NormalizeCalendarColor(const QString &text)
{
    return doc::ARGBToText(doc::TextToARGB(text.trimmed()), true);
}

// A picture below the background folder is kept relative to it: with "/bg/", "/bg/a.png" becomes
// "a.png". The match is on plain text, so a folder given without its closing slash leaves that
// slash at the front of the result. The folder itself and other paths stay whole.
QString CalendarPictureValue(const QString &chosen, const QString &backgroundFolder)
{
    if (!backgroundFolder.isEmpty() && chosen.startsWith(backgroundFolder) && chosen.size() > backgroundFolder.size())
        return chosen.mid(backgroundFolder.size());
    return chosen;
}

QStringList CalendarPictureFilters()
{
    // Both letter cases: the file dialog's masks match case on Linux.
    const auto masks = [](std::initializer_list<const char *> exts) {
        // Lower-case masks come first, then the upper-case ones: "png" gives " (*.png *.PNG)".
        QStringList lower, upper;
        for (const char *e : exts) {
            lower << QStringLiteral("*.") + QLatin1String(e);
            upper << QStringLiteral("*.") + QString::fromLatin1(e).toUpper();
        }
        return QStringLiteral(" (") + (lower + upper).join(u' ') + u')';
    };
    return {doc::LangTextOr(1005, QStringLiteral("All pictures")) + masks({"jpeg", "jpg", "png", "gif", "tiff", "tif", "bmp"}),
            doc::LangTextOr(1006, QStringLiteral("JPEG pictures")) + masks({"jpeg", "jpg"}),
            doc::LangTextOr(1007, QStringLiteral("PNG pictures")) + masks({"png"}),
            doc::LangTextOr(1008, QStringLiteral("GIF pictures")) + masks({"gif"}),
            doc::LangTextOr(1009, QStringLiteral("TIFF pictures")) + masks({"tiff", "tif"}),
            doc::LangTextOr(1010, QStringLiteral("Bitmap pictures")) + masks({"bmp"}),
            doc::LangTextOr(1004, QStringLiteral("All files")) + QStringLiteral(" (*)")};
}

// --- The model ------------------------------------------------------------------------------------

CalendarEditorModel::CalendarEditorModel(const CalendarNames &names, const CalendarFolders &folders)
    : m_names(names), m_folders(folders)
{
}

CalendarEditorModel::~CalendarEditorModel() = default;

// On failure the model stays closed, with no painter and an inactive document, but the new date is
// already set.
bool CalendarEditorModel::Load(const QString &text, float aspect, const QDate &date)
{
    Close();
    m_date = date;
    // A text that is no XML leaves the document inactive, and validation then reports it.
    m_tpl.LoadCalendarTemplate(text);
    CalendarSettings s;
    if (!ValidateCalendarTemplate(m_tpl, s)) {
        m_tpl.deactivate();
        return false;
    }
    m_settings = s;
    // Fitting comes after validation, because it needs the settings, and before the painter is
    // made, so that the first layout uses the fitted size.
    FitTemplateToAspect(m_tpl, m_settings, aspect);
    // The preview and the layout follow the fitted design size at once.
    m_settings.Width = m_tpl.GetInt(QStringLiteral("Width"), 500);
    m_settings.Height = m_tpl.GetInt(QStringLiteral("Height"), 400);
    m_painter = std::make_unique<CalendarPainter>(m_tpl, m_settings, m_names, m_folders);
    m_painter->ResetCalendarAreas();
    return true;
}

void CalendarEditorModel::Close()
{
    // The painter was built on the template, so it goes before the document is deactivated.
    m_painter.reset();
    m_tpl.deactivate();
}

QDomElement CalendarEditorModel::documentElement() const
{
    return m_tpl.documentElement();
}

// NotWritten means the document is unchanged. Rebuilt means the design size changed and the layout
// was renewed; Written covers every other stored value, including one that validation does not
// accept.
CalendarEditorModel::Stored CalendarEditorModel::StoreParamRow(const CalendarGroup &group, const CalendarParamRow &row,
                                                               const QString &value)
{
    if (!m_painter || group.element.isNull())
        return Stored::NotWritten;
    // The last sibling of the name: the one every reader of the template takes.
    QDomElement target = group.element.lastChildElement(row.name);
    if (target.isNull())
        return Stored::NotWritten;
    // Puts the quotes back that CalendarParamRows took off; other types are stored bare.
    setElementText(target, row.type == u"STRING" ? u'\'' + value + u'\'' : value);

    const int w = m_tpl.GetInt(QStringLiteral("Width"), 500);
    const int h = m_tpl.GetInt(QStringLiteral("Height"), 400);
    // A new design size affects all areas and the preview scale, so flagging single areas would
    // not be enough.
    if (w != m_settings.Width || h != m_settings.Height)
        return RebuildLayout() ? Stored::Rebuilt : Stored::Written;
    // The layout and the week numbers draw from the validated settings (kind, orientation,
    // structure, what is shown, the week numbers' font), so they are read again; the area
    // images stay and only the flagged areas are drawn anew.
    CalendarSettings s;
    // Validated into a local copy, so a value the validation refuses leaves the last good settings
    // in use, although the document keeps it.
    if (ValidateCalendarTemplate(m_tpl, s))
        m_settings = s;
    MarkRedraw(StoreParamRowFlags(group.path, row.name));
    return Stored::Written;
}

bool CalendarEditorModel::RebuildLayout()
{
    if (!m_painter)
        return false;
    CalendarSettings s;
    if (!ValidateCalendarTemplate(m_tpl, s))
        return false;
    m_settings = s;
    m_painter->ResetCalendarAreas();
    // The scales are worked out from the design size, which may just have changed, so they are
    // computed again for the same preview size.
    SetPreviewSize(m_previewSize);
    return true;
}

// Returns true only when the date really changed, even with no template loaded. Only the headline,
// week numbers, week days and dates are flagged, as a date does not alter the background or the
// layout.
bool CalendarEditorModel::ApplyDate(const QDate &date)
{
    if (!date.isValid() || date == m_date)
        return false;
    m_date = date;
    if (m_painter) {
        using P = CalendarPainter;
        for (int step : {P::HeadlineStep, P::WeekNumberStep, P::WeekDayStep, P::DatesStep})
            m_painter->Redraw[step] = true;
    }
    return true;
}

// This is width over width plus height, not width over height: 500 by 400 gives about 0.556, and a
// square gives 0.5. A zero sum gives 0 instead of dividing by it.
float CalendarEditorModel::TemplateAspect() const
{
    const int w = m_tpl.GetInt(QStringLiteral("Width"), 500);
    const int h = m_tpl.GetInt(QStringLiteral("Height"), 400);
    return w + h != 0 ? float(w) / float(w + h) : 0.0f;
}

// AreaAt and AreaFrame convert between preview pixels and design units with these scales. A design
// size that is not positive leaves the scale at 1.
void CalendarEditorModel::SetPreviewSize(QSize size)
{
    m_previewSize = size;
    m_scaleX = m_settings.Width > 0 ? size.width() / m_settings.Width : 1;
    m_scaleY = m_settings.Height > 0 ? size.height() / m_settings.Height : 1;
}

// Refers to the painter's own flags, so a change made through it counts at the next render. The
// reference must not be kept across Close or Load, which destroy that painter.
CalendarRedraw &CalendarEditorModel::redraw()
{
    static CalendarRedraw none{};
    return m_painter ? m_painter->Redraw : none;
}

void CalendarEditorModel::MarkRedraw(const CalendarRedraw &flags)
{
    if (!m_painter)
        return;
    // Merged with "or", so flags from earlier edits that have not been drawn yet are not lost.
    for (size_t i = 0; i < flags.size(); ++i)
        m_painter->Redraw[i] = m_painter->Redraw[i] || flags[i];
}

// Gives a null image when nothing is loaded or the preview size is unusable, and the flags then
// stay set for a later call.
QImage CalendarEditorModel::RenderPreview()
{
    if (!m_painter || !imaging::isSaneSize(m_previewSize))
        return QImage();
    QImage image = imaging::newBitmap(m_previewSize.width(), m_previewSize.height());
    doc::FillCheckerboard(image);
    m_painter->RenderCalendarAreas(image, m_date);
    // Cleared only after drawing, since the painter needs them to know which areas to renew.
    m_painter->Redraw.fill(false);
    return image;
}

// Takes a point relative to the preview's corner and converts it to design units. Where areas
// overlap, the first in this order wins; a point in none of them counts as background.
int CalendarEditorModel::AreaAt(QPoint p) const
{
    if (!m_painter || m_scaleX <= 0 || m_scaleY <= 0)
        return CalendarPainter::Background;
    const QPointF t(truncated(p.x() / m_scaleX), truncated(p.y() / m_scaleY));
    for (int a : {CalendarPainter::Headline, CalendarPainter::WeekNumbers, CalendarPainter::WeekDays,
                  CalendarPainter::Dates}) {
        if (m_painter->rect(a).contains(t))
            return a;
    }
    return CalendarPainter::Background;
}

// The reverse of AreaAt, moved by the preview's corner and two pixels larger each way: at scale 2
// with the corner at 5, an area at x 10 and 100 wide gives x 25 and width 202. An area without
// width or height has no frame.
QRect CalendarEditorModel::AreaFrame(int area, QPoint topLeft) const
{
    if (!m_painter || area < 0 || area >= CalendarPainter::AreaCount)
        return {};
    const QRectF r = m_painter->rect(area);
    if (r.width() == 0 || r.height() == 0)
        return {};
    return QRect(truncated(r.x() * m_scaleX + topLeft.x()), truncated(r.y() * m_scaleY + topLeft.y()),
                 truncated(r.width() * m_scaleX + 2), truncated(r.height() * m_scaleY + 2));
}

// Edits are already in the document, so saving it is enough to include them; the aspect is read
// from the same document, and the calendar type comes from the last accepted settings.
CalendarEditValues CalendarEditorModel::Outputs() const
{
    CalendarEditValues v;
    v.Content = m_tpl.SaveXml();
    v.Aspect = TemplateAspect();
    v.Date = m_date;
    v.CalendarType = m_settings.CalendarType;
    return v;
}

} // namespace zv::cal
