#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace zv::doc {

// The language file of a program folder: "Lang/" + the application title without blanks + ".lang".
QString languageFilePath(const QString &programDir, const QString &applicationTitle);

// Loads the language file into the language table and applies its component texts to the given
// forms (top-level objects): a section named like a form (letter case ignored) sets the texts of
// that form's components and then the form's caption to the numbered text of its "Tag" property;
// a section named like a frame's class sets the texts of every frame of that class on the form.
// A missing file changes nothing. Returns whether a file was loaded.
bool ApplyLanguage(const QString &languageFile, const QList<QObject *> &forms);

// Sets one component text: parts are the name split at "."; the first names a component below
// root (letter case ignored), the second one of its properties (letter case ignored); a text
// property gets text, a string-list property with a fourth part gets its item at that index
// replaced. True when the component and the property exist, whatever was set.
bool TranslateComponent(QObject *root, const QStringList &parts, const QString &text);

} // namespace zv::doc
