#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
struct QMetaObject;

namespace zv::doc {

// The language file of a program folder: "Lang/" + the application title without blanks + ".lang".
QString languageFilePath(const QString &programDir, const QString &applicationTitle);

// What the language file may set on a component: one visible text of one class of components,
// named as the file names it (letter case ignored). The file reaches nothing else: no object
// name, style sheet, input mask or other property, and no component of a class not listed.
struct TextSetter {
    enum class Kind {
        Text,  // Component.Property=text
        Items, // Component.Property.x.Index=text: an item of a list, a tree node or a step
    };
    const QMetaObject *componentClass = nullptr; // this class and the classes derived from it
    QString property;
    Kind kind = Kind::Text;
    std::function<void(QObject &, const QString &)> setText;             // Text
    std::function<int(const QObject &)> count;                           // Items
    std::function<void(QObject &, int index, const QString &)> setItem; // Items, index < count
};
struct TextSetters {
    // The first setter that fits a component and a property wins, so the list names the more
    // particular classes first.
    QList<TextSetter> setters;
    // A window made over a form (a dialog with the form as its parent) owns its own components.
    std::function<bool(const QObject &)> isWindow;
};

// A frame is named by its class, "TFrame_...", without the namespace.
QString plainClassName(const QObject &o);
bool isFrame(const QObject &o);
// The components a form or a frame owns: everything below it except what belongs to a frame or
// to a window of its own below it (the frame or window itself is one of root's components).
QList<QObject *> ownedComponents(QObject &root, const TextSetters &setters);

// Sets one component text: parts are the name split at "."; the first names a component owned by
// root (letter case ignored), the second one of the texts the setters give its class. A text gets
// the text; a list entry needs exactly four parts, the fourth a decimal index within the list.
// True when the component and its text exist, whatever was set.
bool TranslateComponent(QObject *root, const QStringList &parts, const QString &text, const TextSetters &setters);

// Loads the language file into the language table and applies its component texts to the given
// forms: a section named like a form (letter case ignored) sets the texts of that form's
// components, each line applied once taken out of the table, and then the form's caption to the
// numbered text of its "Tag" property; a section named like a frame's class sets the texts of
// every frame of that class on the form. A missing file changes nothing. Returns whether a file
// was loaded.
bool ApplyLanguage(const QString &languageFile, const QList<QObject *> &forms, const TextSetters &setters);

} // namespace zv::doc
