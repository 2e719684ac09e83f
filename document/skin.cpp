/*
 * Loads the interface skin from a database table and applies it to controls. The rows become a
 * document of sections with name=value lines; fixed values are then added to it, and a section is
 * applied line by line to a target, which tells the type of each property and receives the
 * converted value. A line that fails is logged and the next one follows. The small fill panel is
 * such a target without a window, used to turn three sections into fills for the cache of ready
 * values, whose other entries are read straight from the document with defaults.
 */
#include "document/skin.h"

#include "document/log.h"
#include "platform/core/error.h"
#include "platform/db/database.h"

namespace zv::doc {

namespace {

const QString kGridSection = QStringLiteral("TAdvStringGrid0");

// A failure of one skin line: logged with the line, the next line follows.
struct SkinLineError {
    // Goes into the log below the name and value of the line that failed.
    QString message;
};

// Reads two hexadecimal digits: "FFFFFF80" at 6 gives 128. Text that is no number gives 0.
int hexByte(const QString &text, int at)
{
    bool ok = false;
    const int v = text.mid(at, 2).toInt(&ok, 16);
    return ok ? v : 0;
}

SkinValue parseValue(SkinValue::Kind kind, const QString &type, const QString &text, const SkinTarget &target)
{
    SkinValue v;
    v.kind = kind;
    switch (kind) {
    case SkinValue::Kind::Integer:
        v.Integer = SkinInteger(text);
        break;
    case SkinValue::Kind::Color:
        v.Color = TextToTColor(text);
        break;
    case SkinValue::Kind::Font:
        v.Font = TextToFont(text);
        break;
    case SkinValue::Kind::Enumeration: {
        // The two Boolean names are fixed here; the names of other types come from the target, and
        // a type for which it returns none has its values refused below.
        const QStringList ids = type.compare(QStringLiteral("Boolean"), Qt::CaseInsensitive) == 0
                                    ? QStringList{QStringLiteral("False"), QStringLiteral("True")}
                                    : target.enumIdentifiers(type);
        for (const QString &id : ids) {
            if (id.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
                // The result is the target's own spelling, not the skin's: " GTSOLID" gives
                // "gtSolid". Code that stores the text can rely on that form.
                v.Text = id;
                return v;
            }
        }
        throw SkinLineError{QStringLiteral("Invalid enumeration value '%1' of %2").arg(text, type)};
    }
    case SkinValue::Kind::Text:
        // Text is taken as written, blanks included, unlike numbers and enumeration names.
        v.Text = text;
        break;
    }
    return v;
}

void applyLine(SkinTarget &target, const QString &name, const QString &value,
               const QStringList *enumerations, const std::function<void(const QString &)> &showMessage)
{
    // "Fill.Color" becomes the object path "Fill" and the property "Color". A name without a dot
    // skips the loop and addresses the target itself.
    const QStringList parts = name.split(u'.');
    QStringList objectPath;
    QString property = parts.last();
    for (int i = 0; i + 1 < parts.size(); ++i) {
        QStringList next = objectPath;
        next << parts[i];
        if (!target.hasObject(next)) {
            if (showMessage)
                showMessage(QStringLiteral("[UI2.UOD.306]  ERR: No object property '%1'\nName: '%2', PropName: '%3'")
                                .arg(parts[i], name, parts[i]));
            // Goes on with the object reached and the failing part, which names no property.
            property = parts[i];
            break;
        }
        objectPath = next;
    }
    const QString type = target.propertyType(objectPath, property);
    // A property the target does not have is passed over without a log entry, so one section can
    // serve controls that lack some of its names.
    if (type.isEmpty())
        return;
    SkinValue::Kind kind;
    if (!SkinValueKindOf(type, enumerations, kind)) {
        // Without the list (a window skinning a control it made later) no other type is known.
        if (!enumerations)
            throw SkinLineError{QStringLiteral("No enumeration list for the type '%1'").arg(type)};
        // With a list at hand an unknown type is logged here and the line ends normally, without
        // going through the error path of ApplySkinSection.
        LogError(QStringLiteral("UGUI.UO.161"), QStringLiteral("Unknown type: '") + type + u'\'', false);
        return;
    }
    // The value is parsed before set() is called, so a value that is refused leaves the property
    // as it was.
    target.set(objectPath, property, parseValue(kind, type, value, target));
    target.lineApplied();
    // A colour with alpha also sets its opacity partner: the first "Color" of the name becomes
    // "Opacity".
    if (kind == SkinValue::Kind::Color && value.size() == 8) {
        // For "BorderColor" with the value "9E714780" the partner is "BorderOpacity" and gets 0x80
        // = 128; "ColorTo" leads to "OpacityTo". Six-digit colours and "null" do not come here.
        QString partner = property;
        const qsizetype at = partner.indexOf(QStringLiteral("Color"), 0, Qt::CaseInsensitive);
        if (at >= 0)
            partner.replace(at, 5, QStringLiteral("Opacity"));
        // A property without "Color" in its name has no partner and ends in the error below. The
        // colour set above stays set in that case.
        const QString partnerType = at < 0 ? QString() : target.propertyType(objectPath, partner);
        SkinValue::Kind partnerKind;
        // partnerKind is read only after SkinValueKindOf has returned true, since on false it is
        // left unset.
        if (partnerType.isEmpty() || !SkinValueKindOf(partnerType, enumerations, partnerKind)
            || partnerKind != SkinValue::Kind::Integer)
            throw SkinLineError{QStringLiteral("No property '%1'").arg(partner)};
        SkinValue opacity;
        opacity.kind = SkinValue::Kind::Integer;
        opacity.Integer = hexByte(value, 6);
        target.set(objectPath, partner, opacity);
        target.lineApplied();
    }
}

} // namespace

QList<SkinRow> ReadSkinRows(db::Transaction &master)
{
    db::Query q(master);
    // SQL promises no row order without "order by", so sorting by ID keeps the document the same
    // from one run to the next.
    q.setSql(QStringList{QStringLiteral("select *"), QStringLiteral("from INTERFEJS"), QStringLiteral("order by ID")});
    q.exec();
    QList<SkinRow> rows;
    while (q.next())
        rows << SkinRow{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("KLASA")),
                        q.asString(QStringLiteral("NAZWA")), q.asString(QStringLiteral("WART"))};
    q.close();
    return rows;
}

// Each row becomes one line: Klasa names the section, Nazwa the property and Wart is the value.
TIniStrings BuildSkinDocument(const QList<SkinRow> &rows)
{
    TIniStrings skin;
    for (const SkinRow &r : rows)
        skin.WriteString(r.Klasa, r.Nazwa, r.Wart);
    return skin;
}

// Works on the finished document, since it copies from sections that the rows have filled and
// writes over some of their values. It must therefore run after BuildSkinDocument and before the
// sections are applied.
void AddFixedSkinValues(TIniStrings &skin)
{
    // The tool selectors look like the glow buttons of their size.
    for (const char *size : {"0", "16"}) {
        // Size "16" copies TAdvGlowButton16 to TAdvOfficeToolSelector16. A source section without
        // lines copies nothing.
        const QString from = QStringLiteral("TAdvGlowButton") + QLatin1String(size);
        const QString to = QStringLiteral("TAdvOfficeToolSelector") + QLatin1String(size);
        QStringList lines;
        skin.ReadSectionLines(from, lines);
        for (const QString &line : lines) {
            const qsizetype eq = line.indexOf(u'=');
            // The line is cut at its first "=", so the value may hold more of them; a line without
            // a name is left out.
            if (eq > 0)
                skin.WriteString(to, line.left(eq), line.mid(eq + 1));
        }
    }
    const QString pager = QStringLiteral("TAdvOfficePagerOfficeStyler1");
    skin.WriteString(pager, QStringLiteral("PageAppearance.Color"), QStringLiteral("FFFFFF"));
    skin.WriteString(pager, QStringLiteral("PageAppearance.ColorTo"), QStringLiteral("null"));
    skin.WriteString(pager, QStringLiteral("PageAppearance.ColorMirror"), QStringLiteral("null"));
    skin.WriteString(pager, QStringLiteral("PageAppearance.ColorMirrorTo"), QStringLiteral("null"));
    // The page border follows the border of the selected tab, so the two join in one colour; black
    // is used when the skin names none.
    skin.WriteString(pager, QStringLiteral("PageAppearance.BorderColor"),
                     skin.ReadString(pager, QStringLiteral("TabAppearance.BorderColorSelected"), QStringLiteral("000000")));
    const QString page = QStringLiteral("TAdvSmoothTabPage0");
    skin.WriteString(page, QStringLiteral("PageAppearance.BorderWidth"), QStringLiteral("0"));
    for (const char *name : {"PageAppearance.Color", "PageAppearance.ColorTo", "PageAppearance.ColorMirror",
                             "PageAppearance.ColorMirrorTo"})
        skin.WriteString(page, QLatin1String(name), QStringLiteral("null"));
    skin.WriteString(page, QStringLiteral("PageAppearance.Glow"), QStringLiteral("gmNone"));
    skin.WriteString(page, QStringLiteral("PageAppearance.RoundingType"), QStringLiteral("rtNone"));
    skin.WriteString(QStringLiteral("TAdvSmoothProgressBar0"), QStringLiteral("GlowAnimation"), QStringLiteral("false"));
    // Written after the copying above, so it wins over a ParentFont taken from the glow button's
    // section.
    skin.WriteString(QStringLiteral("TAdvOfficeToolSelector0"), QStringLiteral("ParentFont"), QStringLiteral("true"));
}

// The types whose values are written as identifiers. A type missing here is reported as unknown by
// applyLine, and this goes for "Boolean" too, which is recognised through this list alone.
QStringList SkinEnumerationTypes()
{
    return {QStringLiteral("Boolean"),          QStringLiteral("TBorderStyle"),       QStringLiteral("TBevelCut"),
            QStringLiteral("TGradientDirection"), QStringLiteral("TGDIPGradient"),    QStringLiteral("TAdvGradientType"),
            QStringLiteral("TGlowMode"),        QStringLiteral("TSplitterGripStyle"), QStringLiteral("TFillRoundingType"),
            QStringLiteral("TAdvTabShape"),     QStringLiteral("TSelectionGradient"), QStringLiteral("TCaptionPosition"),
            QStringLiteral("TStepActionsLayout"), QStringLiteral("TStepActionsShape")};
}

TIniStrings GridSkinOf(const TIniStrings &skin)
{
    QStringList lines;
    skin.ReadSectionLines(kGridSection, lines);
    // The section's lines come without their header, so it is put back; otherwise the new document
    // would have lines that belong to no section.
    lines.prepend(u'[' + kGridSection + u']');
    TIniStrings grid;
    grid.setLines(lines);
    return grid;
}

QString SkinKey(const QString &className, int tag, bool showHint, const QString &hint)
{
    // The hint of a control that does not show it serves as the name of its skin section.
    // Otherwise class and tag are joined: "TLabel" with tag 1 gives "TLabel1".
    if (!showHint && !hint.isEmpty())
        return hint;
    return className + QString::number(tag);
}

// Type names are compared with regard to case, unlike property names. When the result is false,
// kind is left untouched, so callers must check the result before they use it.
bool SkinValueKindOf(const QString &typeName, const QStringList *enumerations, SkinValue::Kind &kind)
{
    static const QStringList integers{QStringLiteral("Integer"), QStringLiteral("Byte"), QStringLiteral("TBorderWidth"),
                                      QStringLiteral("TTabRounding")};
    if (integers.contains(typeName))
        kind = SkinValue::Kind::Integer;
    else if (typeName == QStringLiteral("TColor"))
        kind = SkinValue::Kind::Color;
    else if (typeName == QStringLiteral("TFont"))
        kind = SkinValue::Kind::Font;
    else if (enumerations && enumerations->contains(typeName))
        kind = SkinValue::Kind::Enumeration;
    else if (typeName == QStringLiteral("TCaption") || typeName == QStringLiteral("string"))
        kind = SkinValue::Kind::Text;
    else
        return false;
    return true;
}

// Decimal only, with blanks allowed around the number: " 12 " gives 12, while "0x1F", an empty
// text or a number too large for an int gives 0.
int SkinInteger(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

void ApplySkinSection(SkinTarget &target, const TIniStrings &skin, const QString &section,
                      const QStringList *enumerations, const std::function<void(const QString &)> &showMessage)
{
    QStringList lines;
    skin.ReadSectionLines(section, lines);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" as well as those that begin with it, which have no name.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        // The try block stands inside the loop, so a failure costs one line. Exceptions of other
        // kinds than the two caught here leave the function and end the section.
        try {
            applyLine(target, name, value, enumerations, showMessage);
        } catch (const SkinLineError &e) {
            LogError(QStringLiteral("UGUI.UO.166"),
                     QStringLiteral("Name: '") + name + QStringLiteral("', Value: '") + value + QStringLiteral("'\n")
                         + e.message,
                     false);
        } catch (const Exception &e) {
            LogError(QStringLiteral("UGUI.UO.166"),
                     QStringLiteral("Name: '") + name + QStringLiteral("', Value: '") + value + QStringLiteral("'\n")
                         + e.message(),
                     false);
        }
    }
}

// --- The scratch panel ---------------------------------------------------------------------------

namespace {

// One property of the fill: its name in the skin and the type name that SkinValueKindOf turns into
// a kind.
struct FillProperty {
    const char *name;
    const char *type;
};
// Must be kept in step with SkinFillPanel::set: a name found only here is accepted and then
// dropped, and a name found only there is never reached from applyLine. Each of the three colours
// has its opacity partner in the table, so a colour with alpha can be applied in full.
const FillProperty kFillProperties[] = {
    {"Color", "TColor"},        {"ColorTo", "TColor"},       {"BorderColor", "TColor"},
    {"Opacity", "Byte"},        {"OpacityTo", "Byte"},       {"BorderOpacity", "Byte"},
    {"BorderWidth", "Integer"}, {"Rounding", "Integer"},     {"GradientType", "TGDIPGradient"},
};

// True for the path with the single step "Fill", in any letter case; the fill has no objects of
// its own below it.
bool isFill(const QStringList &path)
{
    return path.size() == 1 && path[0].compare(QStringLiteral("Fill"), Qt::CaseInsensitive) == 0;
}

bool same(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// Starts from the design's fill, so a section changes only the properties it names and the others
// keep their design values.
SkinFillPanel::SkinFillPanel(const SkinFill &design, int width, int height) : Fill(design), Width(width), Height(height)
{
}

bool SkinFillPanel::hasObject(const QStringList &objectPath) const
{
    // The empty path stands for the panel itself, which has the one object "Fill".
    return objectPath.isEmpty() || isFill(objectPath);
}

QString SkinFillPanel::propertyType(const QStringList &objectPath, const QString &name) const
{
    // The panel itself knows only its two sizes. Other names give an empty type, which makes
    // applyLine pass over the line.
    if (objectPath.isEmpty())
        return same(name, "Width") || same(name, "Height") ? QStringLiteral("Integer") : QString();
    if (!isFill(objectPath))
        return {};
    for (const FillProperty &p : kFillProperties)
        if (same(name, p.name))
            return QLatin1String(p.type);
    return {};
}

// The gradient is the only enumeration among the fill's properties, so other types get an empty
// list.
QStringList SkinFillPanel::enumIdentifiers(const QString &typeName) const
{
    if (typeName == QStringLiteral("TGDIPGradient"))
        return {QStringLiteral("gtSolid"), QStringLiteral("gtVertical"), QStringLiteral("gtHorizontal"),
                QStringLiteral("gtForwardDiagonal"), QStringLiteral("gtBackwardDiagonal"), QStringLiteral("gtAngle"),
                QStringLiteral("gtRadial"), QStringLiteral("gtNone")};
    return {};
}

void SkinFillPanel::set(const QStringList &objectPath, const QString &name, const SkinValue &v)
{
    if (objectPath.isEmpty()) {
        if (same(name, "Width"))
            Width = v.Integer;
        else if (same(name, "Height"))
            Height = v.Integer;
        return;
    }
    // The path is not checked again: applyLine calls set() only after propertyType has given a
    // type, and for a path that is not empty this means "Fill".
    if (same(name, "Color"))
        Fill.Color = v.Color;
    else if (same(name, "ColorTo"))
        Fill.ColorTo = v.Color;
    else if (same(name, "BorderColor"))
        Fill.BorderColor = v.Color;
    else if (same(name, "Opacity"))
        Fill.Opacity = v.Integer;
    else if (same(name, "OpacityTo"))
        Fill.OpacityTo = v.Integer;
    else if (same(name, "BorderOpacity"))
        Fill.BorderOpacity = v.Integer;
    else if (same(name, "BorderWidth"))
        Fill.BorderWidth = v.Integer;
    else if (same(name, "Rounding"))
        Fill.Rounding = v.Integer;
    else if (same(name, "GradientType"))
        Fill.GradientType = v.Text;
}

// --- The cached values ---------------------------------------------------------------------------

SkinCache ReadSkinCache(const TIniStrings &skin, const QStringList *enumerations, const SkinFill &normal,
                        const SkinFill &hot, const SkinFill &selected,
                        const std::function<void(const QString &)> &showMessage)
{
    SkinCache c;
    // The default goes through the same conversion as a value from the skin, so it is written in
    // the skin's text form, "null" included.
    const auto colour = [&](const QString &section, const char *name, const char *def) {
        return TextToTColor(skin.ReadString(section, QLatin1String(name), QLatin1String(def)));
    };
    const auto font = [&](const QString &section, const char *def) {
        return TextToFont(skin.ReadString(section, QStringLiteral("Font"), QLatin1String(def)));
    };
    const QString glass = QStringLiteral("TAdvGlassButton0");
    c.GlassInnerBorder = colour(glass, "InnerBorderColor", "000000");
    c.GlassOuterBorder = colour(glass, "OuterBorderColor", "808080");
    c.GlassInnerBorderHot = colour(glass, "InnerBorderColorHot", "9B4E00");
    c.GlassOuterBorderHot = colour(glass, "OuterBorderColorHot", "9E7147");

    const auto fill = [&](const char *section, const SkinFill &design) {
        // A new panel for each section, so nothing set by one state's section carries over to the
        // next.
        SkinFillPanel panel(design);
        ApplySkinSection(panel, skin, QLatin1String(section), enumerations, showMessage);
        return panel.Fill;
    };
    c.FillNormal = fill("TThumbPanelFillNORM", normal);
    c.FillHot = fill("TThumbPanelFillHOT", hot);
    c.FillSelected = fill("TThumbPanelFillSEL", selected);
    // The lambda above returns only the fill, so the size is read directly. It comes from the
    // normal state alone; sizes given in the other two sections have no effect here.
    c.ThumbPanelWidth = skin.ReadInteger(QStringLiteral("TThumbPanelFillNORM"), QStringLiteral("Width"), 200);
    c.ThumbPanelHeight = skin.ReadInteger(QStringLiteral("TThumbPanelFillNORM"), QStringLiteral("Height"), 220);

    // The grid's colours are read from the whole skin under the section name that GridSkinOf also
    // uses, so both see the same lines.
    c.GridSelectionColor = colour(kGridSection, "SelectionColor", "B6CAEA");
    c.GridSelectionColorTo = colour(kGridSection, "SelectionColorTo", "96B1E0");
    c.GridSelectionMirrorColor = colour(kGridSection, "SelectionMirrorColor", "null");
    c.GridSelectionMirrorColorTo = colour(kGridSection, "SelectionMirrorColorTo", "null");
    // The grids without the focus have names of their own in the grid's section.
    c.GridSelectionColorUnfocused = colour(kGridSection, "SelectionColorUnfocused", "D0D0D0");
    c.GridSelectionColorToUnfocused = colour(kGridSection, "SelectionColorToUnfocused", "BBBBBB");
    c.GridSelectionMirrorColorUnfocused = colour(kGridSection, "SelectionMirrorColorUnfocused", "null");
    c.GridSelectionMirrorColorToUnfocused = colour(kGridSection, "SelectionMirrorColorToUnfocused", "null");
    c.GridBorderColor = colour(kGridSection, "BorderColor", "7F9DB9");
    c.TreeSelColorFocused = colour(QStringLiteral("TTreeView0"), "SelColorFocused", "A6CAF0");
    c.TreeSelColorUnfocused = colour(QStringLiteral("TTreeView0"), "SelColorUnfocused", "BBBBBB");
    c.Label1Font = font(QStringLiteral("TLabel1"), "Tahoma;8;0;000000;1");
    c.Label2Font = font(QStringLiteral("TLabel2"), "Tahoma;8;1;000000;1");
    c.HtmlLabelFont = font(QStringLiteral("THTMLabel0"), "Tahoma;8;0;000000;1");
    c.HtmlUrlColor = colour(QStringLiteral("THTMLabel0"), "URLColor", "0000FF");
    // An absent entry gives 0, as does a skin without the section "Basic".
    c.StyleIndex = skin.ReadInteger(QStringLiteral("Basic"), QStringLiteral("BasedOnStyleIdx"), 0);
    return c;
}

} // namespace zv::doc
