#pragma once

// Scenario files (".scenar"): XML that tells the album generator which page layouts the
// opening, middle and closing sheets get and how many photos each holds, with a name, a
// description and the look of its preview. This file reads them; the wizard shows them.

#include "document/codecs.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::doc {
class TIniStrings;
}

namespace zv::wizard {

// "*." + model + ".scenar".
QString ScenarioFileMask(const QString &model);
// The scenario files of a model in a folder and its subfolders (directory links not followed):
// names ending in "." + model + ".scenar", letter case ignored, sorted by path ignoring case.
QStringList ListScenarioFiles(const QString &folder, const QString &model);
// The preview picture: the full file name with ".png" appended.
QString ScenarioPreviewPath(const QString &scenarioPath);

// The value readers: a null element gives the default; a child's (attribute's) value is taken
// only when it is text; integers are decimal with the default on failure.
QString ScenarioInfoText(const QDomElement &element, const QString &name, const QString &def);
int ScenarioInfoInt(const QDomElement &element, const QString &name, int def);
QString ScenarioAttrText(const QDomElement &element, const QString &name, const QString &def);
int ScenarioAttrInt(const QDomElement &element, const QString &name, int def);

// The Info element as the preview uses it.
struct ScenarioInfo {
    QString Name;
    int NameAlign = 0;
    QString NameFont;
    QStringList Desc;
    int DescAlign = 4;
    QString DescFont;
    QString IPColor = QStringLiteral("0000002B");
    QString BgColor = QStringLiteral("FFFFFF");
    int IPMargX = 10;
    int IPMargY = 10;
    int IPWidth = 200;
    int IPHeight = 200;
    int IPPosition = 6;
    int IPPadding = 4;
};
ScenarioInfo ReadScenarioInfo(const QDomElement &info);

// The paragraph alignment of a position 0..8: "left", "center", "right"; empty otherwise.
QString ScenarioAlignWord(int position);
// Each description line as one paragraph "<P align="word">line </P>".
QString ScenarioDescriptionHtml(const QStringList &lines, int descAlign);
// The info box in a preview panel of that size, by IPPosition, margins and size.
QRect PlaceScenarioInfoPanel(int panelWidth, int panelHeight, const ScenarioInfo &info);

// The layout counts of the Group element.
struct ScenarioGroup {
    int CountA = 0;
    int CountC = 0;
    int EdgePhotoCount = 0;
    QStringList MiddlePhotoCounts;
    int MinMiddlePhotos = 100;
    int MaxMiddlePhotos = 0;
    bool operator==(const ScenarioGroup &) const = default;
};
// Layouts are numbered among the Layout elements; a layout is closing when its number is
// above the count of all child nodes of Group less CountC, so a comment among them shifts it.
ScenarioGroup ReadScenarioGroup(const QDomElement &group);

// A loaded scenario document.
class ScenarioDocument {
public:
    // Reads the file: the bytes decoded by doc::DecodeText, then parsed by the one reader of
    // outside XML (document/xml_reader.h: no document type, nesting, attributes and elements
    // bounded). Text nodes of blanks only are no children; comments are. Throws zv::Exception
    // for a file that cannot be read, is refused or is no well-formed XML.
    void Load(const QString &path);
    void LoadText(const QString &text);
    void Clear();
    bool active() const { return !m_root.isNull(); }

    const QDomElement &root() const { return m_root; }
    QDomElement info() const { return m_root.firstChildElement(QStringLiteral("Info")); }
    QDomElement group() const { return m_root.firstChildElement(QStringLiteral("Group")); }
    // The Layout elements of Group in order.
    QList<QDomElement> layouts() const;

private:
    QDomDocument m_doc;
    QDomElement m_root;
};

// The default background of a generated sheet by its layout code: one colour across an "LR" or
// "CC" sheet, the colour on the one page of an "LX" or "XR" sheet and nothing on the other.
void DefaultBackground(doc::TIniStrings &document, const QString &layoutCode, const QString &defBgColor);

// Converts one scenario layout into page-layout sections: each child element is a section
// (an "Object" child is "Object" + its 1-based position among the layout's child nodes), each
// of its children a key with its text. On a one-sided sheet ("LX", "XR") the Background keys
// but SZYK get the half digit ("1" for "LX", "2" otherwise) appended unless they end in it. A
// Background child is skipped when withBackground is off. A blank value removes the key.
// running is asked after each section; when it answers false the conversion stops there.
void LayoutXmlToIni(doc::TIniStrings &document, const QDomElement &layout, const QString &layoutCode,
                    bool withBackground, const std::function<bool()> &running = {});

} // namespace zv::wizard
