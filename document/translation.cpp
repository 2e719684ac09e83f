/*
 * Loads a language file into an INI table and puts its texts on the components of the given forms.
 * ApplyLanguage matches sections to forms by object name, translateFrom walks the lines of a
 * section, and TranslateComponent resolves each dotted name to a component and a setter. Lines
 * applied to a form leave the table, while those of a frame's section stay in it.
 */
#include "document/translation.h"

#include "document/codecs.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"

#include <QFile>
#include <QMetaObject>
#include <QObject>
#include <QVariant>

namespace zv::doc {

namespace {

QObject *findComponent(QObject &root, const QString &name, const TextSetters &setters)
{
    // Objects without a name have an empty objectName, so an empty name would match the first of
    // them.
    if (name.isEmpty())
        return nullptr;
    for (QObject *o : ownedComponents(root, setters)) {
        if (o->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return o;
    }
    return nullptr;
}

const TextSetter *findSetter(const QObject &component, const QString &property, const TextSetters &setters)
{
    if (property.isEmpty())
        return nullptr;
    for (const TextSetter &s : setters.setters) {
        if (s.componentClass && component.metaObject()->inherits(s.componentClass)
            && s.property.compare(property, Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

void collectOwned(QObject &o, QObject &root, const TextSetters &setters, QList<QObject *> &out)
{
    for (QObject *child : o.children()) {
        // A frame or window is listed itself before the descent stops, so its own texts can still
        // be set from outside.
        out << child;
        // What a frame or a window of its own holds is theirs, not root's.
        if (isFrame(*child) || (setters.isWindow && setters.isWindow(*child)))
            continue;
        collectOwned(*child, root, setters, out);
    }
}

void translateFrom(QObject &root, TIniStrings &table, const QString &section, bool consume,
                   const TextSetters &setters)
{
    QStringList lines;
    // The lines are copied out first, so taking entries out of the table below does not disturb
    // the loop.
    table.ReadSectionLines(section, lines);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QString text = table.ReadString(section, name, QString());
        // Taken out once applied, so a later line of the same name is applied with its own text.
        if (TranslateComponent(&root, name.split(u'.'), text, setters) && consume)
            table.WriteString(section, name, QString());
    }
}

} // namespace

QString languageFilePath(const QString &programDir, const QString &applicationTitle)
{
    QString name = applicationTitle;
    name.remove(u' ');
    // The folder is joined as it stands, so programDir must end with a separator; the title "My
    // Lab" gives "Lang/MyLab.lang".
    return programDir + QStringLiteral("Lang/") + name + QStringLiteral(".lang");
}

QString plainClassName(const QObject &o)
{
    const QString full = QString::fromLatin1(o.metaObject()->className());
    const qsizetype at = full.lastIndexOf(QStringLiteral("::"));
    // "zv::doc::TFrame_A" becomes "TFrame_A"; a name without a namespace is returned whole.
    return at < 0 ? full : full.mid(at + 2);
}

bool isFrame(const QObject &o)
{
    return plainClassName(o).startsWith(QStringLiteral("TFrame_"));
}

QList<QObject *> ownedComponents(QObject &root, const TextSetters &setters)
{
    QList<QObject *> out;
    collectOwned(root, root, setters, out);
    return out;
}

bool TranslateComponent(QObject *root, const QStringList &parts, const QString &text, const TextSetters &setters)
{
    if (!root)
        return false;
    // value() gives an empty string for a missing part, which both lookups reject, so a name
    // without a dot returns false and its line stays in the table.
    QObject *component = findComponent(*root, parts.value(0), setters);
    if (!component)
        return false;
    const TextSetter *setter = findSetter(*component, parts.value(1), setters);
    if (!setter)
        return false;
    switch (setter->kind) {
    case TextSetter::Kind::Text:
        if (setter->setText)
            setter->setText(*component, text);
        break;
    case TextSetter::Kind::Items:
        // The third part is not looked at. With three items, "Tree1.Items.x.3" sets nothing
        // because the index must be below 3, yet the result is still true and a form's line is
        // taken out.
        if (parts.size() == 4 && setter->count && setter->setItem) {
            bool ok = false;
            const int index = parts[3].toInt(&ok, 10);
            if (ok && index >= 0 && index < setter->count(*component))
                setter->setItem(*component, index, text);
        }
        break;
    }
    return true;
}

bool ApplyLanguage(const QString &languageFile, const QList<QObject *> &forms, const TextSetters &setters)
{
    if (!QFile::exists(languageFile))
        return false;
    // Through the one text decoder: a lab's file in its 8-bit code page reads as well as UTF-8.
    TIniStrings table;
    table.setText(ReadTextFile(languageFile));

    QStringList sections;
    // The section names are gathered before any line is removed, so the loop runs over a fixed
    // list.
    table.ReadSections(sections);
    for (const QString &section : sections) {
        for (QObject *form : forms) {
            if (!form || form->objectName().compare(section, Qt::CaseInsensitive) != 0)
                continue;
            translateFrom(*form, table, section, true, setters);
            // The caption is the form's numbered text; the table must hold the file's texts first.
            setLanguageTable(table);
            // A form that carries no number keeps the caption it made for itself.
            const QVariant tag = form->property("Tag");
            // setProperty on an undeclared name would add a dynamic property, hence the check that
            // the form really has a windowTitle.
            if (tag.isValid() && form->metaObject()->indexOfProperty("windowTitle") >= 0)
                form->setProperty("windowTitle", LangText(tag.toInt()));
            for (QObject *component : ownedComponents(*form, setters)) {
                // The form's own pass stops at frames, so their inner texts come from the section
                // named by class. Lines are not consumed here, because several frames of one class
                // read the same section.
                if (isFrame(*component))
                    translateFrom(*component, table, plainClassName(*component), false, setters);
            }
        }
    }
    // Needed when no section matches a form, as the call inside the loop is then never reached.
    setLanguageTable(table);
    return true;
}

} // namespace zv::doc
