#pragma once

// The lab's skin from the master table "INTERFEJS": the skin document built from its rows, the
// fixed values the program adds, the skin key of a component, the kinds of values and how one
// section is applied to a target, and the values other windows read once the skin is applied.
// The widgets themselves are reached through SkinTarget, which the windows' layer implements.

#include "document/codecs.h"
#include "document/ini_strings.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::db {
class Transaction;
}

namespace zv::doc {

struct SkinRow {
    int Id = 0;
    QString Klasa; // section
    QString Nazwa; // property path
    QString Wart;  // value; empty or blank removes an earlier one
};

// Every row of "INTERFEJS" in "ID" order, on the master transaction. Failures raise.
QList<SkinRow> ReadSkinRows(db::Transaction &master);
// One line a row, in row order: a later row of the same section and name replaces an earlier
// one, and one with an empty or blank value removes it.
TIniStrings BuildSkinDocument(const QList<SkinRow> &rows);
// What the program writes over the table: the tool selectors take the glow buttons' sections,
// the pager and tab pages their plain page look, the progress bars no glow.
void AddFixedSkinValues(TIniStrings &skin);
// The enumeration types whose values a skin line may name (one a line, as the program carries them).
QStringList SkinEnumerationTypes();
// The lines of section "TAdvStringGrid0" under their header, for grids made later.
TIniStrings GridSkinOf(const TIniStrings &skin);

// A component's key: its hint when it shows no hints and has one, else its class name and Tag.
QString SkinKey(const QString &className, int tag, bool showHint, const QString &hint);

// One value of a skin line, by the kind of the property it goes to.
struct SkinValue {
    enum class Kind { Integer, Color, Font, Enumeration, Text };
    Kind kind = Kind::Text;
    int Integer = 0;
    TColor Color = clNone;
    FontSpec Font;
    QString Text; // the identifier of an enumeration (as the type declares it), or the text
};
// The kind a property type takes; false for a type that is none of them. An enumeration type
// counts only when it is in the list (no list: none does).
bool SkinValueKindOf(const QString &typeName, const QStringList *enumerations, SkinValue::Kind &kind);
// Decimal integer, 0 when bad.
int SkinInteger(const QString &text);

// What a skin section is applied to: a component with the object-valued properties below it,
// each property named by its path (letter case ignored).
class SkinTarget {
public:
    virtual ~SkinTarget() = default;
    // Whether the parts name an object-valued property path below the component ({} is the
    // component itself).
    virtual bool hasObject(const QStringList &objectPath) const = 0;
    // The type name of a property of that object (as the value-kind table names types), empty
    // when it has none of that name.
    virtual QString propertyType(const QStringList &objectPath, const QString &name) const = 0;
    // The identifiers of an enumeration type this target has properties of.
    virtual QStringList enumIdentifiers(const QString &typeName) const = 0;
    virtual void set(const QStringList &objectPath, const QString &name, const SkinValue &value) = 0;
    // Runs after every line that set something.
    virtual void lineApplied() {}
};

// Applies each line of the section to the target in order, each in its own guard: a property
// that does not exist is skipped silently; one of a type outside the value kinds is logged
// under "UGUI.UO.161"; a bad value (an unknown identifier, a colour with alpha for a property
// without its opacity partner) under "UGUI.UO.166". A path through an object that does not exist
// is shown through showMessage ("[UI2.UOD.306]  ERR: ..."), and the line goes on at the object
// reached, which normally has no property of that name.
void ApplySkinSection(SkinTarget &target, const TIniStrings &skin, const QString &section,
                      const QStringList *enumerations, const std::function<void(const QString &)> &showMessage);

// A fill of the thumbnail and photo panels.
struct SkinFill {
    TColor Color = clNone;
    TColor ColorTo = clNone;
    TColor BorderColor = clNone;
    int Opacity = 255;
    int OpacityTo = 255;
    int BorderOpacity = 255;
    int BorderWidth = 1;
    int Rounding = 0;
    QString GradientType = QStringLiteral("gtVertical");
    bool operator==(const SkinFill &) const = default;
};
// The service's scratch panel: a section is applied to it and its fill read back. It has
// "Width", "Height" and the "Fill." properties of SkinFill.
class SkinFillPanel : public SkinTarget {
public:
    explicit SkinFillPanel(const SkinFill &design = {}, int width = 200, int height = 220);
    SkinFill Fill;
    int Width;
    int Height;

    bool hasObject(const QStringList &objectPath) const override;
    QString propertyType(const QStringList &objectPath, const QString &name) const override;
    QStringList enumIdentifiers(const QString &typeName) const override;
    void set(const QStringList &objectPath, const QString &name, const SkinValue &value) override;
};

// The values other windows read once the skin is applied; before that the defaults.
struct SkinCache {
    TColor GlassInnerBorder = TextToTColor(QStringLiteral("000000"));
    TColor GlassOuterBorder = TextToTColor(QStringLiteral("808080"));
    TColor GlassInnerBorderHot = TextToTColor(QStringLiteral("9B4E00"));
    TColor GlassOuterBorderHot = TextToTColor(QStringLiteral("9E7147"));
    SkinFill FillNormal;
    SkinFill FillHot;
    SkinFill FillSelected;
    int ThumbPanelWidth = 200;
    int ThumbPanelHeight = 220;
    TColor GridSelectionColor = TextToTColor(QStringLiteral("B6CAEA"));
    TColor GridSelectionColorTo = TextToTColor(QStringLiteral("96B1E0"));
    TColor GridSelectionMirrorColor = clNone;
    TColor GridSelectionMirrorColorTo = clNone;
    TColor GridSelectionColorUnfocused = TextToTColor(QStringLiteral("D0D0D0"));
    TColor GridSelectionColorToUnfocused = TextToTColor(QStringLiteral("BBBBBB"));
    TColor GridSelectionMirrorColorUnfocused = clNone;
    TColor GridSelectionMirrorColorToUnfocused = clNone;
    TColor GridBorderColor = TextToTColor(QStringLiteral("7F9DB9"));
    TColor TreeSelColorFocused = TextToTColor(QStringLiteral("A6CAF0"));
    TColor TreeSelColorUnfocused = TextToTColor(QStringLiteral("BBBBBB"));
    FontSpec Label1Font = TextToFont(QStringLiteral("Tahoma;8;0;000000;1"));
    FontSpec Label2Font = TextToFont(QStringLiteral("Tahoma;8;1;000000;1"));
    FontSpec HtmlLabelFont = TextToFont(QStringLiteral("Tahoma;8;0;000000;1"));
    TColor HtmlUrlColor = TextToTColor(QStringLiteral("0000FF"));
    // The application styler's style: "Basic" / "BasedOnStyleIdx".
    int StyleIndex = 0;
};
// Reads the cached values in their order; the fills through the scratch panel from the design
// fills given.
SkinCache ReadSkinCache(const TIniStrings &skin, const QStringList *enumerations, const SkinFill &normal,
                        const SkinFill &hot, const SkinFill &selected,
                        const std::function<void(const QString &)> &showMessage);

} // namespace zv::doc
