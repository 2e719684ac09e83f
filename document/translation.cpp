#include "document/translation.h"

#include "document/ini_strings.h"
#include "document/lang_text.h"

#include <QFile>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

namespace zv::doc {

namespace {

QObject *findComponent(QObject *root, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    for (QObject *child : root->findChildren<QObject *>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

int findProperty(const QObject *o, const QString &name)
{
    const QMetaObject *mo = o->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        if (QString::fromLatin1(mo->property(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The class name without its namespace: frames are named by class in the language file.
QString plainClassName(const QObject *o)
{
    const QString full = QString::fromLatin1(o->metaObject()->className());
    const qsizetype at = full.lastIndexOf(QStringLiteral("::"));
    return at < 0 ? full : full.mid(at + 2);
}

bool isFrame(const QObject *o)
{
    return plainClassName(o).startsWith(QStringLiteral("TFrame_"));
}

void translateFrom(QObject *root, TIniStrings &table, const QString &section, bool consume)
{
    QStringList lines;
    table.ReadSectionLines(section, lines);
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QString text = table.ReadString(section, name, QString());
        if (TranslateComponent(root, name.split(u'.'), text) && consume)
            table.WriteString(section, name, QString());
    }
}

} // namespace

QString languageFilePath(const QString &programDir, const QString &applicationTitle)
{
    QString name = applicationTitle;
    name.remove(u' ');
    return programDir + QStringLiteral("Lang/") + name + QStringLiteral(".lang");
}

bool TranslateComponent(QObject *root, const QStringList &parts, const QString &text)
{
    QObject *component = findComponent(root, parts.value(0));
    if (!component)
        return false;
    const int index = findProperty(component, parts.value(1));
    if (index < 0)
        return false;
    QMetaProperty property = component->metaObject()->property(index);
    switch (property.metaType().id()) {
    case QMetaType::QString:
        property.write(component, text);
        break;
    case QMetaType::QStringList:
        if (parts.size() == 4) {
            bool ok = false;
            const int item = parts[3].toInt(&ok);
            QStringList list = property.read(component).toStringList();
            if (ok && item >= 0 && item < list.size()) {
                list[item] = text;
                property.write(component, list);
            }
        }
        break;
    default:
        break;
    }
    return true;
}

bool ApplyLanguage(const QString &languageFile, const QList<QObject *> &forms)
{
    if (!QFile::exists(languageFile))
        return false;
    TIniStrings table;
    table.loadFromFile(languageFile);

    QStringList sections;
    table.ReadSections(sections);
    for (const QString &section : sections) {
        for (QObject *form : forms) {
            if (form->objectName().compare(section, Qt::CaseInsensitive) != 0)
                continue;
            translateFrom(form, table, section, true);
            // The caption is the form's numbered text; the table must hold the file's texts first.
            setLanguageTable(table);
            const QVariant tag = form->property("Tag");
            if (tag.isValid() && form->metaObject()->indexOfProperty("windowTitle") >= 0)
                form->setProperty("windowTitle", LangText(tag.toInt()));
            for (QObject *child : form->findChildren<QObject *>()) {
                if (isFrame(child))
                    translateFrom(child, table, plainClassName(child), false);
            }
        }
    }
    setLanguageTable(table);
    return true;
}

} // namespace zv::doc
