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

class Control : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QStringList items MEMBER items)
    Q_PROPERTY(int width MEMBER width)
public:
    using QObject::QObject;
    QString caption = "design";
    QStringList items{"one", "two", "three"};
    int width = 5;
};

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
    main.setProperty("Tag", QVariant(1000));
    Control button(&main);
    button.setObjectName("Button1");
    Control spaced(&main);
    spaced.setObjectName("Button2");
    Control combo(&main);
    combo.setObjectName("ComboBox1");
    TFrame_Files frameA(&main), frameB(&main);
    Control inA(&frameA), inB(&frameB);
    inA.setObjectName("Label1");
    inB.setObjectName("Label1");
    Form other;
    other.setObjectName("Form_Other");

    const QString lang = writeLang("[FormAppZR8]\r\n"
                                   "1000=Main title\r\n"
                                   "button1.CAPTION=Open\r\n"
                                   "Button2.Caption = Spaced\r\n"
                                   "ComboBox1.Items.x.2=Third\r\n"
                                   "ComboBox1.Items.x.9=Nowhere\r\n"
                                   "ComboBox1.Width=77\r\n"
                                   "[TFrame_Files]\r\n"
                                   "Label1.Caption=Framed\r\n"
                                   "[Form_Missing]\r\n"
                                   "4242=still found\r\n");
    ASSERT_TRUE(ApplyLanguage(lang, {&main, &other}));

    EXPECT_EQ(button.caption, "Open");
    EXPECT_EQ(spaced.caption, "design"); // a blank before "=" misses
    EXPECT_EQ(combo.items, (QStringList{"one", "two", "Third"}));
    EXPECT_EQ(combo.width, 5);           // only text properties are set
    EXPECT_EQ(main.windowTitle, "Main title");
    EXPECT_EQ(inA.caption, "Framed");
    EXPECT_EQ(inB.caption, "Framed");
    EXPECT_EQ(other.windowTitle, "design title"); // no section: the design caption stays
    EXPECT_EQ(LangText(4242), "still found");
}

TEST(Translation, AMissingFileKeepsTheLoadedTexts)
{
    Form main;
    main.setObjectName("FormAppZR8");
    ASSERT_TRUE(ApplyLanguage(writeLang("[X]\n1001=kept\n"), {&main}));
    EXPECT_FALSE(ApplyLanguage(zv::test::tempRoot() + "none.lang", {&main}));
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

    const TIniStrings before = languageTable();
    ASSERT_TRUE(ApplyLanguage(source + QStringLiteral("data/program/Lang/Zorvintelle.lang"), {}));
    QList<int> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    for (int n : sorted)
        EXPECT_FALSE(langTextFormat(n).isEmpty()) << "text " << n << " is not in the language file";
    setLanguageTable(before);
}
