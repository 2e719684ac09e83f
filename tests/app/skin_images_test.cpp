// Picture skins from real files: the buttons' normal and disabled pictures by action image index
// and size, image-list entries replaced exactly where a file exists, separators taking the
// picture's width, the logo, and damaged pictures (thrown from the buttons, logged by the guarded
// loaders).
#include "app/skin_images.h"
#include "document/log.h"
#include "platform/imaging/bitmap.h"
#include "tests/support/test_env.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using namespace zv;

namespace {

// Runs the skin loaders over real PNG files in temporary program and data folders and reads back
// the colour, size or log text that results. The fixture creates both Images folders and opens the
// error log before a test body starts, so tests can write pictures at once. Each picture has a
// single colour, so one centre pixel tells which file a button took. Tests check the good files
// first and then add a damaged one, so the order of steps inside a test matters.
struct SkinImagesTest : ::testing::Test {
    QString program = test::newTempFolder("skinprogram") + u'/';
    QString data = test::newTempFolder("skindata") + u'/';
    // Built from program, and logPath from data, so those two must stay declared above: members
    // are initialised in declaration order.
    QString images = program + QStringLiteral("Images/");
    QString logPath = data + QStringLiteral("skin.log");

    SkinImagesTest()
    {
        // QImage::save and QFile do not create folders, so both must exist before a helper writes
        // into them.
        QDir().mkpath(images);
        QDir().mkpath(data + QStringLiteral("Images"));
        doc::ErrorLog::open(logPath);
    }
    ~SkinImagesTest() override { doc::ErrorLog::close(); }

    static void png(const QString &path, QSize size, QRgb color)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
    }
    static void damaged(const QString &path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The correct eight-byte PNG signature followed by text: the file looks like a picture by
        // its first bytes, yet holds no image.
        f.write("\x89PNG\r\n\x1a\nnot really");
    }
    QString log()
    {
        QFile f(logPath);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    static QToolButton *button(QWidget *parent, int imageIndex, int tag, int imageSize = 0)
    {
        auto *a = new QAction(QStringLiteral("a%1").arg(imageIndex), parent);
        a->setProperty(app::kImageIndexProperty, imageIndex);
        // Without a size the property stays unset, and the picture size comes from the button's
        // Tag.
        if (imageSize)
            a->setProperty(app::kImageSizeProperty, imageSize);
        auto *b = new QToolButton(parent);
        b->setDefaultAction(a);
        b->setProperty("Tag", tag);
        return b;
    }
    static QRgb centre(const QIcon &icon, QIcon::Mode mode)
    {
        // QIcon does not enlarge a smaller picture, so the middle is taken from the size that came
        // back, (8, 8) for a 16 by 16 file. A missing icon gives 0, which no test colour equals.
        const QImage image = icon.pixmap(QSize(32, 32), mode).toImage();
        return image.isNull() ? 0 : image.pixel(image.width() / 2, image.height() / 2);
    }
};

} // namespace

TEST_F(SkinImagesTest, ButtonsTakeTheirNormalAndDisabledPicturesByImageIndexAndSize)
{
    // The size takes two digits and the index three, both filled with zeros: size 8 and index 123
    // give 08123.
    EXPECT_EQ(app::ButtonPictureFile("/p/Images/", 32, 5, true), "/p/Images/Icon32005_activ.png");
    EXPECT_EQ(app::ButtonPictureFile("/p/Images/", 8, 123, false), "/p/Images/Icon08123_noactiv.png");
    png(images + "Icon32005_activ.png", {32, 32}, 0xFFFF0000);
    png(images + "Icon32005_noactiv.png", {32, 32}, 0xFF808080);
    png(images + "Icon16002_activ.png", {16, 16}, 0xFF00FF00);

    QWidget window;
    QToolButton *sized = button(&window, 5, 32);
    QToolButton *fromList = button(&window, 2, 32, 16); // the list's picture height wins over Tag
    QToolButton *none = button(&window, -1, 32);
    auto *inner = new QFrame(&window);
    QToolButton *nested = button(inner, 5, 32);
    // Has no file in the first pass; the damaged Icon32007_activ.png written later makes this same
    // button the one that throws.
    QToolButton *missing = button(&window, 7, 32);
    app::SkinComponentImages(window, images);

    EXPECT_EQ(centre(sized->defaultAction()->icon(), QIcon::Normal), 0xFFFF0000);
    EXPECT_EQ(centre(sized->defaultAction()->icon(), QIcon::Disabled), 0xFF808080);
    EXPECT_EQ(centre(nested->icon(), QIcon::Normal), 0xFFFF0000);
    EXPECT_EQ(qGreen(centre(fromList->defaultAction()->icon(), QIcon::Normal)), 255);
    EXPECT_TRUE(none->defaultAction()->icon().isNull());
    EXPECT_TRUE(missing->defaultAction()->icon().isNull());
    // The button follows its action when the action changes.
    sized->defaultAction()->setEnabled(false);
    EXPECT_EQ(centre(sized->icon(), QIcon::Disabled), 0xFF808080);

    damaged(images + "Icon32007_activ.png");
    EXPECT_THROW(app::SkinComponentImages(window, images), imaging::ImageError);
}

TEST_F(SkinImagesTest, AnImageListReplacesExactlyTheEntriesWithFilesAndADamagedOneEndsIt)
{
    png(images + "IconRP32000.png", {32, 32}, 0xFF0000FF);
    png(images + "IconRP32011.png", {32, 32}, 0xFFFFFF00);
    // Twelve null images; files exist for the first and last index, 0 and 11, which tests both
    // ends of the list.
    QList<QImage> list(12);
    // Only the size of this entry is checked, as its pixels are never initialised.
    list[3] = QImage(4, 4, QImage::Format_ARGB32);
    app::LoadImageListPngs(list, program, "IconRP32");
    EXPECT_EQ(list[0].pixel(1, 1), 0xFF0000FF);
    EXPECT_EQ(list[11].pixel(1, 1), 0xFFFFFF00);
    EXPECT_EQ(list[3].size(), QSize(4, 4)); // the built-in entry stays
    for (int i : {1, 2, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_TRUE(list[i].isNull()) << i;
    // Ten entries have no file, and that is not an error: nothing is logged.
    EXPECT_EQ(log(), QString());

    damaged(images + "IconRP16004.png");
    // Good, but numbered after the damaged 004: entry 9 staying null shows that loading stopped
    // there and did not merely skip one entry.
    png(images + "IconRP16009.png", {16, 16}, 0xFF0000FF);
    QList<QImage> small(12);
    app::LoadImageListPngs(small, program, "IconRP16");
    EXPECT_TRUE(small[9].isNull()); // the failure ended the loading
    EXPECT_TRUE(log().contains("[U1.WGDIL.496]"));
}

TEST_F(SkinImagesTest, SeparatorsTakeThePicturesWidthAndTheLogoItsPicture)
{
    png(images + "Separator50.png", {6, 50}, 0xFF404040);
    png(data + "Images/Logo.png", {80, 40}, 0xFF112233);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *s1 = new QFrame(&window);
    s1->setObjectName("aoiSeparator50px01");
    auto *s2 = new QFrame(&window);
    s2->setObjectName("aoiSeparator50px02");
    auto *other = new QFrame(&window);
    other->setObjectName("aoiSeparator10px01");
    auto *logo = new QLabel(&window);
    for (QWidget *w : {static_cast<QWidget *>(s1), static_cast<QWidget *>(s2), static_cast<QWidget *>(other),
                       static_cast<QWidget *>(logo)})
        layout->addWidget(w);
    app::LoadSkinImages(window, logo, {program, data});
    EXPECT_EQ(s1->maximumWidth(), 6);
    EXPECT_EQ(s2->minimumWidth(), 6);
    EXPECT_NE(other->maximumWidth(), 6);
    EXPECT_EQ(logo->pixmap().size(), QSize(80, 40));
    EXPECT_EQ(log(), QString());

    // A damaged separator ends the block before the logo, logged.
    damaged(images + "Separator50.png");
    // A new label, because the first one still holds the logo from the earlier call.
    QLabel fresh;
    app::LoadSkinImages(window, &fresh, {program, data});
    EXPECT_TRUE(fresh.pixmap().isNull());
    EXPECT_TRUE(log().contains("[U1.WG.1036]"));
}
