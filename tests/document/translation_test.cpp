/*
 * Applies language files to small trees of QObject components and checks which texts arrive where.
 * ApplyLanguage loads a file into a table shared by the whole process, then matches its sections
 * against the given forms and the frames inside them, and sets texts through a list of setters.
 * Lines that were applied leave the table; the rest stay there for LangText, which finds texts by
 * number. Since that table outlives a test, results can depend on what was loaded last. The final
 * test compares the numbers used in the program's sources with the language file.
 */
#include "document/lang_text.h"
#include "document/translation.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QObject>
#include <QStringList>
#include <QVariant>

using namespace zv::doc;

namespace {

// Q_OBJECT in a .cpp file needs the .moc include further down, which has to follow the last of
// these classes. The width is a property without a setter in controlSetters(), and items is no
// property at all and is reached only through its setter.
class Control : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(int width MEMBER width)
public:
    using QObject::QObject;
    QString caption = "design";
    QStringList items{"one", "two", "three"};
    int width = 5;
};

// No setter lists windowTitle. A form's title is filled from the text whose number stands in the
// form's Tag property.
class Form : public Control {
    Q_OBJECT
    Q_PROPERTY(QString windowTitle MEMBER windowTitle)
public:
    using Control::Control;
    QString windowTitle = "design title";
};

// Frames are named by class in the language file.
class TFrame_Files : public Control {
    Q_OBJECT
public:
    using Control::Control;
};

// A window of its own made over a form.
class Dialog : public Control {
    Q_OBJECT
public:
    using Control::Control;
};

// What the language file may set on these components: the caption and the items.
TextSetters controlSetters()
{
    TextSetter caption;
    caption.componentClass = &Control::staticMetaObject;
    caption.property = "Caption";
    // The static_cast relies on componentClass above: this function may be called only with a
    // Control or a class derived from it.
    caption.setText = [](QObject &o, const QString &t) { static_cast<Control &>(o).caption = t; };
    TextSetter items;
    items.componentClass = &Control::staticMetaObject;
    items.property = "Items";
    items.kind = TextSetter::Kind::Items;
    // Supplies the bound for setItem, which indexes the list without a check of its own. Indexes
    // such as 9 or -1 must be turned away before it is called.
    items.count = [](const QObject &o) { return int(static_cast<const Control &>(o).items.size()); };
    items.setItem = [](QObject &o, int i, const QString &t) { static_cast<Control &>(o).items[i] = t; };
    TextSetters s;
    s.setters = {caption, items};
    // True for Dialog alone. The lookup of components stops at such a window, so its children are
    // not found from the form it was made over.
    s.isWindow = [](const QObject &o) { return qobject_cast<const Dialog *>(&o) != nullptr; };
    return s;
}

// Writes the text as UTF-8 without a byte order mark. The file is closed when f goes out of scope,
// so its content is complete before a caller opens the returned path.
QString writeLang(const QString &text)
{
    const QString path = zv::test::newTempFolder("lang") + "Zorvintelle.lang";
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

} // namespace

TEST(Translation, AppliesComponentTextsCaptionsAndFrameTexts)
{
    Form main;
    main.setObjectName("FormAppZR8");
    // Ties the form to the line "1000=Main title" below.
    main.setProperty("Tag", QVariant(1000));
    // Children live on the stack after their parent, so they are destroyed first and leave its
    // child list. Declared the other way round, the parent would delete objects it does not own.
    Control button(&main);
    button.setObjectName("Button1");
    Control spaced(&main);
    spaced.setObjectName("Button2");
    Control panel(&main);
    Control combo(&panel); // on a panel of the form: still the form's component
    combo.setObjectName("ComboBox1");
    // The frames get no object name and are matched by class, so the one [TFrame_Files] section
    // serves both, wherever they sit in the form.
    TFrame_Files frameA(&main), frameB(&panel);
    Control inA(&frameA), inB(&frameB);
    inA.setObjectName("Label1");
    inB.setObjectName("Label1");
    Form other;
    other.setObjectName("Form_Other");

    // Names match without regard to case, as button1.CAPTION shows. Item indexes count from 0, so
    // x.2 is the third item; 9, -1 and 1a change nothing, nor does the key that has three parts
    // instead of four.
    const QString lang = writeLang("[FormAppZR8]\r\n"
                                   "1000=Main title\r\n"
                                   "button1.CAPTION=Open\r\n"
                                   "Button2.Caption = Spaced\r\n"
                                   "ComboBox1.Items.x.2=Third\r\n"
                                   "ComboBox1.Items.x.9=Nowhere\r\n"
                                   "ComboBox1.Items.x.-1=Before\r\n"
                                   "ComboBox1.Items.x.1a=Unreadable\r\n"
                                   "ComboBox1.Items.0=Three parts\r\n"
                                   "ComboBox1.Width=77\r\n"
                                   "Label1.Caption=Not the form's\r\n"
                                   "[TFrame_Files]\r\n"
                                   "Label1.Caption=Framed\r\n"
                                   "[Form_Missing]\r\n"
                                   "4242=still found\r\n");
    ASSERT_TRUE(ApplyLanguage(lang, {&main, &other}, controlSetters()));

    EXPECT_EQ(button.caption, "Open");
    EXPECT_EQ(spaced.caption, "design"); // a blank before "=" misses
    EXPECT_EQ(combo.items, (QStringList{"one", "two", "Third"}));
    EXPECT_EQ(combo.width, 5);           // no setter for it, though it is a property
    EXPECT_EQ(main.windowTitle, "Main title");
    EXPECT_EQ(inA.caption, "Framed");    // a frame's components are the frame's own
    EXPECT_EQ(inB.caption, "Framed");
    EXPECT_EQ(other.windowTitle, "design title"); // no section: the design caption stays
    // Texts are looked up by number whatever section they stand in, even one that belongs to no
    // form.
    EXPECT_EQ(LangText(4242), "still found");
}

TEST(Translation, ALineTakenOutOnceAppliedLetsALaterOneOfTheSameNameApply)
{
    Form main;
    main.setObjectName("Form1");
    main.setProperty("Tag", 1234);
    Control a(&main), b(&main);
    a.setObjectName("A");
    b.setObjectName("B");
    // The first line of a name is read for every line of that name until it is applied and
    // taken out; a line that misses stays for the lookups of numbered texts.
    ASSERT_TRUE(ApplyLanguage(writeLang("[Form1]\nA.Caption=first\nA.Caption=second\nNone.Caption=kept\n"),
                              {&main}, controlSetters()));
    // The first pass reads "first", applies it and takes that line out. The second pass looks the
    // same name up again and now finds "second", which is what stays.
    EXPECT_EQ(a.caption, "second");
    EXPECT_EQ(languageTable().ReadString("Form1", "None.Caption", ""), "kept");
    EXPECT_FALSE(languageTable().ValueExists("Form1", "A.Caption"));
    // A form without a text for its own number gets an empty caption once it has a section.
    EXPECT_EQ(main.windowTitle, "");
}

TEST(Translation, AWindowMadeOverAFormKeepsItsComponents)
{
    Form main;
    main.setObjectName("Form1");
    Dialog dialog(&main);
    dialog.setObjectName("Dialog1");
    Control inDialog(&dialog);
    inDialog.setObjectName("Inner");
    TFrame_Files frame(&main);
    Control inFrame(&frame);
    inFrame.setObjectName("InFrame");
    const TextSetters setters = controlSetters();
    // The result tells whether a component took the text. From the main form neither the dialog's
    // child nor the frame's is found, while the dialog itself is; its child answers only when the
    // search starts at the dialog.
    EXPECT_FALSE(TranslateComponent(&main, {"Inner", "Caption"}, "x", setters));
    EXPECT_FALSE(TranslateComponent(&main, {"InFrame", "Caption"}, "x", setters));
    EXPECT_TRUE(TranslateComponent(&main, {"Dialog1", "Caption"}, "the dialog itself", setters));
    EXPECT_EQ(inDialog.caption, "design");
    EXPECT_EQ(inFrame.caption, "design");
    EXPECT_EQ(dialog.caption, "the dialog itself");
    EXPECT_TRUE(TranslateComponent(&dialog, {"Inner", "Caption"}, "its own", setters));
    EXPECT_EQ(inDialog.caption, "its own");
}

TEST(Translation, ReadsAFileInTheLabsCodePageAndOneInUtf16)
{
    Form main;
    main.setObjectName("Form1");
    Control button(&main);
    button.setObjectName("Button1");
    // "Zdjęcie" in Windows-1250: ę is 0xEA.
    const QString cp1250 = zv::test::newTempFolder("lang") + "Zorvintelle.lang";
    {
        QFile f(cp1250);
        f.open(QIODevice::WriteOnly);
        // The literal is split after \xEA because c is a hex digit and would otherwise be read as
        // part of the escape.
        f.write("[Form1]\r\nButton1.Caption=Zdj\xEA" "cie\r\n");
    }
    ASSERT_TRUE(ApplyLanguage(cp1250, {&main}, controlSetters()));
    EXPECT_EQ(button.caption, QString::fromUtf8("Zdjęcie"));

    const QString utf16 = zv::test::newTempFolder("lang") + "Zorvintelle.lang";
    {
        QFile f(utf16);
        f.open(QIODevice::WriteOnly);
        // FF FE is the byte order mark of little-endian UTF-16. utf16() returns units in the byte
        // order of the host, so the mark fits the text on a little-endian machine; each unit takes
        // two bytes.
        QByteArray bytes("\xFF\xFE", 2);
        const QString text = QString::fromUtf8("[Form1]\r\nButton1.Caption=Łódź\r\n");
        bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        f.write(bytes);
    }
    ASSERT_TRUE(ApplyLanguage(utf16, {&main}, controlSetters()));
    EXPECT_EQ(button.caption, QString::fromUtf8("Łódź"));
}

TEST(Translation, AMissingFileKeepsTheLoadedTexts)
{
    Form main;
    main.setObjectName("FormAppZR8");
    ASSERT_TRUE(ApplyLanguage(writeLang("[X]\n1001=kept\n"), {&main}, controlSetters()));
    // A file that is not there gives false and must leave the table from the call before in place,
    // so 1001 is still found.
    EXPECT_FALSE(ApplyLanguage(zv::test::tempRoot() + "none.lang", {&main}, controlSetters()));
    EXPECT_EQ(LangText(1001), "kept");
}

TEST(Translation, LanguageFileIsNamedAfterTheTitleWithoutBlanks)
{
    EXPECT_EQ(languageFilePath("/opt/zv/", "Photo Album Designer"), "/opt/zv/Lang/PhotoAlbumDesigner.lang");
}

#include "translation_test.moc"

// Every numbered text the program asks for stands in the edition's language file, so none falls
// back to the text written in the code. The numbers are read from the calls in the sources.
TEST(LanguageFile, HoldsEveryNumberedTextTheCodeAsksFor)
{
    const QString source = QStringLiteral(ZV_SOURCE_DIR "/");
    // Matches only a literal of four or five digits right after the bracket: LangText(1050)
    // counts, a number passed in a variable does not. The pair pattern below picks up two numbers
    // that are kept in a constant instead.
    const QRegularExpression call(QStringLiteral(R"(\b(?:LangText|langOr|lang|text)\(\s*(\d{4,5})\b)"));
    const QRegularExpression pair(QStringLiteral(R"(shadowCaptionTexts\s*=\s*std::pair\{(\d+),\s*(\d+)\})"));
    QSet<int> numbers;
    for (const char *folder : {"app", "workspace", "document", "render", "calendar", "wizard", "order"}) {
        QDirIterator it(source + QString::fromLatin1(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            for (const QRegularExpressionMatch &m : call.globalMatch(text))
                numbers << m.captured(1).toInt();
            for (const QRegularExpressionMatch &m : pair.globalMatch(text))
                numbers << m.captured(1).toInt() << m.captured(2).toInt();
        }
    }
    // The search finds the calls it is meant to find.
    for (int n : {1000, 1050, 6001, 6009, 22002})
        ASSERT_TRUE(numbers.contains(n)) << n;

    // ApplyLanguage replaces the shared table, so the current one is kept and put back at the end
    // for the tests that follow.
    const TIniStrings before = languageTable();
    // No forms and no setters are passed: the call only loads the file, and with nothing applied
    // no line is taken out before the check.
    ASSERT_TRUE(ApplyLanguage(source + QStringLiteral("data/program/Lang/Zorvintelle.lang"), {}, {}));
    // A QSet has no fixed order; sorting makes the failures come out by rising number.
    QList<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    for (int n : sorted)
        EXPECT_FALSE(langTextFormat(n).isEmpty()) << "text " << n << " is not in the language file";
    setLanguageTable(before);
}
