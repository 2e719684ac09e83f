/*
 * Applies the skin table to live Qt widgets. ApplySkin builds the skin document, fills the cached
 * fields and walks the given forms; SkinComponentTree makes a section key for an object and, where
 * that section exists, passes a target for the widget to doc::ApplySkinSection. The target
 * collects the values in a dynamic property of the widget, and lineApplied restyles the widget
 * from all values collected so far. Key, class name and target all depend on the one ordered list
 * in skinClasses(). SkinLateWindow reuses the document of the last ApplySkin and does nothing
 * before it.
 */
#include "workspace/skin/skin_engine.h"

#include "document/log.h"
#include "document/translation.h"
#include "platform/core/error.h"
#include "workspace/common/dialog_service.h"
#include "workspace/strip/thumb_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QTableView>
#include <QTreeView>
#include <QVariantMap>
#include <QWidget>

#include <algorithm>

namespace zv::ws {

namespace {

// What the skin set on a widget so far, kept on the widget so that the lines of a section (and a
// later application) add up.
constexpr const char *kSkinState = "zvSkinState";
// The widget's own style sheet, under the skin's rules.
constexpr const char *kOwnStyleSheet = "zvOwnStyleSheet";

// One property that the skin may set: its path, matched without regard to case, and the type name
// that propertyType reports for it.
struct Property {
    const char *path;
    const char *type;
};

// restyle gets the whole collected state, not the last value alone, and runs again after later
// lines, so it has to give the same result when repeated.
struct SkinClass {
    const char *name;
    bool (*matches)(const QObject &);
    QList<Property> properties;
    void (*restyle)(QWidget &, const QVariantMap &);
};

// Needs the format set to Qt::RichText; a label left on Qt::AutoText counts as TLabel even when
// its text is HTML.
bool isRichLabel(const QObject &o)
{
    const auto *l = qobject_cast<const QLabel *>(&o);
    return l && l->textFormat() == Qt::RichText;
}

// Keys are stored in lower case, so the name is lowered before the lookup. A missing entry and a
// stored clNone both give def; with the default def that is an invalid colour, which callers take
// as "leave this alone".
QColor stateColor(const QVariantMap &state, const char *name, const QColor &def = QColor())
{
    const QVariant v = state.value(QString::fromLatin1(name).toLower());
    return v.isValid() ? skinColor(doc::TColor(v.toUInt()), def) : def;
}

// The colour comes from the separate "font.color" entry that WidgetTarget::set writes with the
// font, as QFont holds none. The font goes straight to the widget, the colour only into pal, which
// the caller must set.
void applyFont(QWidget &w, const QVariantMap &state, QPalette &pal)
{
    const QVariant font = state.value(QStringLiteral("font"));
    if (!font.isValid())
        return;
    w.setFont(font.value<QFont>());
    const QColor c = stateColor(state, "font.color");
    if (c.isValid()) {
        pal.setColor(QPalette::WindowText, c);
        pal.setColor(QPalette::Text, c);
    }
}

void applyBackground(QWidget &w, const QVariantMap &state, QPalette &pal, QPalette::ColorRole role)
{
    const QColor c = stateColor(state, "Color");
    if (!c.isValid())
        return;
    pal.setColor(role, c);
    // A child widget does not paint its Window colour by itself. Item views paint Base on their
    // own and need no flag.
    if (role == QPalette::Window)
        w.setAutoFillBackground(true);
}

void restylePanel(QWidget &w, const QVariantMap &state)
{
    QPalette pal = w.palette();
    applyFont(w, state, pal);
    applyBackground(w, state, pal, QPalette::Window);
    w.setPalette(pal);
}

void restyleLabel(QWidget &w, const QVariantMap &state)
{
    QPalette pal = w.palette();
    applyFont(w, state, pal);
    applyBackground(w, state, pal, QPalette::Window);
    // Has to follow applyBackground, which turns the fill on for a valid colour; the other way
    // round a transparent label with a colour would still be filled.
    if (state.value(QStringLiteral("transparent")).toString() == QStringLiteral("True"))
        w.setAutoFillBackground(false);
    const QColor link = stateColor(state, "URLColor");
    if (link.isValid())
        pal.setColor(QPalette::Link, link);
    w.setPalette(pal);
}

QString colourName(const QColor &c)
{
    return c.name(QColor::HexRgb);
}

// The rules of the skin go under the widget's own style sheet.
void setSkinStyleSheet(QWidget &w, const QString &rules)
{
    // Saved at the first call only: from then on styleSheet() also holds the skin's rules, and
    // saving it again would pile them up. An empty sheet is saved as a valid variant too, so the
    // test works for it.
    if (!w.property(kOwnStyleSheet).isValid())
        w.setProperty(kOwnStyleSheet, w.styleSheet());
    const QString own = w.property(kOwnStyleSheet).toString();
    // The skin's rules come last, so they win over the widget's own rules of equal weight.
    w.setStyleSheet(own.isEmpty() ? rules : own + u'\n' + rules);
}

// The rules are rebuilt from the full state at each call, so replacing the earlier skin rules
// loses nothing. Selection rules, the unfocused pair included, are written only when
// SelectionColor is set.
void restyleGrid(QWidget &w, const QVariantMap &state)
{
    QPalette pal = w.palette();
    applyFont(w, state, pal);
    applyBackground(w, state, pal, QPalette::Base);
    w.setPalette(pal);
    QString rules;
    const QColor from = stateColor(state, "SelectionColor");
    if (from.isValid()) {
        // Without an end colour the gradient is flat: SelectionColor 0x0000FF alone gives #ff0000
        // at both stops.
        const QColor to = stateColor(state, "SelectionColorTo", from);
        rules += QStringLiteral("QTableView { selection-background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                "stop:0 %1, stop:1 %2); selection-color: palette(text); }\n")
                     .arg(colourName(from), colourName(to));
        // Without the focus, the grid's unfocused pair (grey by default).
        const QColor idleFrom = stateColor(state, "SelectionColorUnfocused", QColor(0xD0, 0xD0, 0xD0));
        const QColor idleTo = stateColor(state, "SelectionColorToUnfocused", QColor(0xBB, 0xBB, 0xBB));
        rules += QStringLiteral("QTableView:!focus { selection-background-color: qlineargradient(x1:0, y1:0, x2:0, "
                                "y2:1, stop:0 %1, stop:1 %2); }\n")
                     .arg(colourName(idleFrom), colourName(idleTo));
    }
    const QColor border = stateColor(state, "BorderColor");
    if (border.isValid())
        rules += QStringLiteral("QTableView { border: 1px solid %1; }\n").arg(colourName(border));
    const QColor lines = stateColor(state, "GridLineColor");
    if (lines.isValid())
        rules += QStringLiteral("QTableView { gridline-color: %1; }\n").arg(colourName(lines));
    // With no rules the style sheet is left as it is, so a section with just a font or a
    // background changes the palette and font alone.
    if (!rules.isEmpty())
        setSkinStyleSheet(w, rules.trimmed());
}

// Unlike the grid, the two selection colours are independent here: either one adds its own rule
// without the other.
void restyleTree(QWidget &w, const QVariantMap &state)
{
    QPalette pal = w.palette();
    applyFont(w, state, pal);
    applyBackground(w, state, pal, QPalette::Base);
    w.setPalette(pal);
    QString rules;
    const QColor focused = stateColor(state, "SelColorFocused");
    if (focused.isValid())
        rules += QStringLiteral("QTreeView::item:selected:active { background: %1; color: palette(text); }\n")
                     .arg(colourName(focused));
    const QColor unfocused = stateColor(state, "SelColorUnfocused");
    if (unfocused.isValid())
        rules += QStringLiteral("QTreeView::item:selected:!active { background: %1; color: palette(text); }\n")
                     .arg(colourName(unfocused));
    if (!rules.isEmpty())
        setSkinStyleSheet(w, rules.trimmed());
}

// The skinned classes, the more particular first.
const QList<SkinClass> &skinClasses()
{
    // The first match wins, so THTMLabel must stand before TLabel, and TPanel, which accepts any
    // widget, must stay last. The list is static because WidgetTarget keeps a reference to an
    // entry.
    static const QList<SkinClass> classes{
        {"THTMLabel", isRichLabel, {{"Font", "TFont"}, {"Color", "TColor"}, {"URLColor", "TColor"}}, restyleLabel},
        {"TLabel",
         [](const QObject &o) { return qobject_cast<const QLabel *>(&o) != nullptr; },
         {{"Font", "TFont"}, {"Color", "TColor"}, {"Transparent", "Boolean"}},
         restyleLabel},
        {"TAdvStringGrid",
         [](const QObject &o) { return qobject_cast<const QTableView *>(&o) != nullptr; },
         {{"Font", "TFont"},
          {"Color", "TColor"},
          {"SelectionColor", "TColor"},
          {"SelectionColorTo", "TColor"},
          {"SelectionMirrorColor", "TColor"},
          {"SelectionMirrorColorTo", "TColor"},
          {"SelectionColorUnfocused", "TColor"},
          {"SelectionColorToUnfocused", "TColor"},
          {"BorderColor", "TColor"},
          {"GridLineColor", "TColor"}},
         restyleGrid},
        {"TTreeView",
         [](const QObject &o) { return qobject_cast<const QTreeView *>(&o) != nullptr; },
         {{"Font", "TFont"}, {"Color", "TColor"}, {"SelColorFocused", "TColor"}, {"SelColorUnfocused", "TColor"}},
         restyleTree},
        {"TPanel", [](const QObject &o) { return o.isWidgetType(); }, {{"Font", "TFont"}, {"Color", "TColor"}},
         restylePanel},
    };
    return classes;
}

// Null comes back just for objects that are no widgets, such as actions, layouts and timers, since
// the last entry takes every widget.
const SkinClass *skinClassOf(const QObject &o)
{
    for (const SkinClass &c : skinClasses())
        if (c.matches(o))
            return &c;
    return nullptr;
}

// A widget seen through its skinned class. The component pack's object-valued properties have no
// counterpart on the widgets, so a path through them reaches an object without properties.
class WidgetTarget : public doc::SkinTarget {
public:
    // Holds references only, so the target must not outlive the widget.
    WidgetTarget(QWidget &w, const SkinClass &c) : m_widget(w), m_class(c) {}

    bool hasObject(const QStringList &) const override { return true; }
    QString propertyType(const QStringList &objectPath, const QString &name) const override
    {
        // The listed paths have no dots, so a nested one finds nothing: object path Font with name
        // Color becomes "Font.Color", which is not listed, and the empty type is returned.
        const QString path = objectPath.isEmpty() ? name : objectPath.join(u'.') + u'.' + name;
        for (const Property &p : m_class.properties)
            if (path.compare(QLatin1String(p.path), Qt::CaseInsensitive) == 0)
                return QLatin1String(p.type);
        return {};
    }
    QStringList enumIdentifiers(const QString &) const override { return {}; }
    void set(const QStringList &objectPath, const QString &name, const doc::SkinValue &v) override
    {
        const QString key = (objectPath.isEmpty() ? name : objectPath.join(u'.') + u'.' + name).toLower();
        // property() returns a copy, so the changed map has to be written back at the end or the
        // value is lost.
        QVariantMap state = m_widget.property(kSkinState).toMap();
        switch (v.kind) {
        case doc::SkinValue::Kind::Integer:
            state[key] = v.Integer;
            break;
        case doc::SkinValue::Kind::Color:
            state[key] = uint(v.Color);
            break;
        case doc::SkinValue::Kind::Font:
            state[key] = v.Font.toQFont();
            // One font value fills two entries, "font" and "font.color"; applyFont reads both.
            state[key + QStringLiteral(".color")] = uint(v.Font.Color);
            break;
        case doc::SkinValue::Kind::Enumeration:
        case doc::SkinValue::Kind::Text:
            state[key] = v.Text;
            break;
        }
        m_widget.setProperty(kSkinState, state);
    }
    void lineApplied() override { m_class.restyle(m_widget, m_widget.property(kSkinState).toMap()); }

private:
    QWidget &m_widget;
    const SkinClass &m_class;
};

} // namespace

// The lowest byte is red and the third is blue, the reverse of the #rrggbb order: 0xD77800 gives
// red 0x00, green 0x78, blue 0xD7, that is #0078d7. The fourth byte is ignored.
QColor skinColor(doc::TColor c, const QColor &def)
{
    if (c == doc::clNone)
        return def;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void PaintSkinFill(QPainter &p, const QRect &rect, const doc::SkinFill &f)
{
    QColor from = skinColor(f.Color, Qt::white);
    from.setAlpha(std::clamp(f.Opacity, 0, 255));
    // With no end colour this copies from together with its alpha, so the two are equal and the
    // fill below is flat. OpacityTo counts only for an end colour of its own.
    QColor to = skinColor(f.ColorTo, from);
    if (f.ColorTo != doc::clNone)
        to.setAlpha(std::clamp(f.OpacityTo, 0, 255));
    // The comparison includes alpha, so one colour with two opacities still makes a gradient. Any
    // type other than gtSolid and gtHorizontal runs from top to bottom.
    if (to != from && f.GradientType != QStringLiteral("gtSolid")) {
        QLinearGradient g(rect.topLeft(), f.GradientType == QStringLiteral("gtHorizontal") ? rect.topRight()
                                                                                           : rect.bottomLeft());
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.fillRect(rect, g);
    } else {
        p.fillRect(rect, from);
    }
    if (f.BorderColor != doc::clNone && f.BorderWidth > 0) {
        QColor border = skinColor(f.BorderColor);
        border.setAlpha(std::clamp(f.BorderOpacity, 0, 255));
        // A pen is centred on its line, so the outline moves in by half its width to stay inside
        // the rectangle: at width 2 the line lies 1 inside and covers 0 to 2 from the edge.
        const qreal half = f.BorderWidth / 2.0;
        p.save();
        p.setPen(QPen(border, f.BorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect).adjusted(half, half, -half, -half));
        p.restore();
    }
}

QString SkinClassName(const QObject &component)
{
    const SkinClass *c = skinClassOf(component);
    if (!c)
        return {};
    // Our forms and frames keep their own class names, so the table names them as it names them.
    if (c->restyle == restylePanel) {
        // The restyle function marks the catch-all entry, so a label, grid or tree subclass keeps
        // its table name whatever its own class is called. Other widgets that land here, a push
        // button for instance, stay "TPanel".
        const QString own = doc::plainClassName(component);
        if (own.startsWith(QStringLiteral("TForm")) || own.startsWith(QStringLiteral("TFrame")))
            return own;
    }
    return QString::fromLatin1(c->name);
}

QString SkinKeyOf(const QObject &component)
{
    // A hint of its own that the component does not show; a tooltip shows.
    QString hint = component.property("Hint").toString();
    bool showHint = false;
    if (hint.isEmpty() && component.isWidgetType()) {
        hint = static_cast<const QWidget &>(component).toolTip();
        showHint = true;
    }
    // A ShowHint property, when present, overrides both cases above. Without it a "Hint" counts as
    // not shown and a tooltip as shown.
    const QVariant shown = component.property("ShowHint");
    if (shown.isValid())
        showHint = shown.toBool();
    // A component without a "Tag" property gets tag 0, as an invalid variant converts to 0.
    return doc::SkinKey(SkinClassName(component), component.property("Tag").toInt(), showHint, hint);
}

// The widget test guards the static_cast below. The caller owns the target and must drop it before
// the widget goes.
std::unique_ptr<doc::SkinTarget> SkinTargetOf(QObject &component)
{
    const SkinClass *c = skinClassOf(component);
    if (!c || !component.isWidgetType())
        return nullptr;
    return std::make_unique<WidgetTarget>(static_cast<QWidget &>(component), *c);
}

// --- The engine -----------------------------------------------------------------------------------

TGUI::TGUI()
{
    // The design look of the thumbnail panels, under whatever the table sets.
    FillNormal.Color = doc::TextToTColor(QStringLiteral("FFFFFF"));
    FillNormal.BorderColor = doc::TextToTColor(QStringLiteral("C8C8C8"));
    FillHot.Color = doc::TextToTColor(QStringLiteral("E5F1FB"));
    FillHot.BorderColor = doc::TextToTColor(QStringLiteral("C8C8C8"));
    FillSelected.Color = doc::TextToTColor(QStringLiteral("CCE4F7"));
    FillSelected.BorderColor = doc::TextToTColor(QStringLiteral("0078D7"));
    FillSelected.BorderWidth = 2;
    // ApplySkin and SkinComponentTree pass this function on, so a replacement has to be set before
    // they run.
    showMessage = [](const QString &text) { DialogService::message(QString(), text); };
}

void TGUI::ApplySkin(db::Transaction &master, TFrame_ThumbBar *thumbBar, const QList<QObject *> &forms)
{
    // Reading comes before any field changes, so when it raises, the previous skin and m_applied
    // stay as they were.
    doc::TIniStrings skin = doc::BuildSkinDocument(doc::ReadSkinRows(master));
    QStringList gridLines = GridSkin.lines();
    QStringList section;
    // Taken before AddFixedSkinValues, so GridSkin gets the table's own lines without the fixed
    // values.
    doc::GridSkinOf(skin).ReadSectionLines(QStringLiteral("TAdvStringGrid0"), section);
    // Applying again adds the grid's lines once more, under the one header.
    if (gridLines.isEmpty())
        gridLines << QStringLiteral("[TAdvStringGrid0]");
    gridLines << section;
    GridSkin.setLines(gridLines);

    m_enumerations = doc::SkinEnumerationTypes();
    doc::AddFixedSkinValues(skin);
    // Assigns the base part alone: the cached fields are replaced, while GridSkin, m_skin and
    // showMessage are kept. The fills passed in are those held now, at the first run the
    // constructor's.
    static_cast<doc::SkinCache &>(*this) =
        doc::ReadSkinCache(skin, &m_enumerations, FillNormal, FillHot, FillSelected, showMessage);
    if (thumbBar)
        thumbBar->ApplyThumbBarSkin(skin);
    for (QObject *form : forms)
        if (form)
            SkinComponentTree(*form, skin, &m_enumerations);
    // Kept for the windows made later: ours are made at first use, not all at start.
    m_skin = skin;
    m_applied = true;
}

void TGUI::SkinComponentTree(QObject &component, const doc::TIniStrings &skin, const QStringList *enumerations)
{
    // Declared outside the try so that the log can name the component; it is still empty if
    // SkinKeyOf itself raised.
    QString key;
    try {
        key = SkinKeyOf(component);
        // A component without a section is no error, and its children are still visited.
        if (skin.SectionExists(key)) {
            if (std::unique_ptr<doc::SkinTarget> target = SkinTargetOf(component))
                doc::ApplySkinSection(*target, skin, key, enumerations, showMessage);
        }
    } catch (const Exception &e) {
        doc::LogError(QStringLiteral("UGUI.UI.800"), e.message() + QStringLiteral("\nOTyp: ") + key, false);
        return;
    }
    // This is the component's live child list, so nothing called in the loop may add or remove
    // children of this component.
    for (QObject *child : component.children()) {
        // A window made over this one is a form of its own.
        if (child->isWidgetType() && static_cast<QWidget *>(child)->isWindow())
            continue;
        SkinComponentTree(*child, skin, enumerations);
    }
}

// Can be repeated for the same window: the stored state is overwritten key by key and the skin's
// rules replace the earlier ones.
void TGUI::SkinLateWindow(QObject &window)
{
    if (m_applied)
        SkinComponentTree(window, m_skin, &m_enumerations);
}

TGUI &GUI()
{
    static TGUI gui;
    return gui;
}

} // namespace zv::ws
