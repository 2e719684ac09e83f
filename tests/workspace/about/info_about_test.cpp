// The lab's picture windows: the about box over its picture, closed by a click, its links opened
// only when they are web or mail addresses; the calibration window round its picture, its
// "show on startup" switch, and nothing shown without a picture.

#include "document/log.h"
#include "tests/support/test_env.h"
#include "workspace/about/info_about.h"
#include "workspace/common/dialog_service.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTest>

using namespace zv;

namespace {

QString editionPicture(const char *name)
{
    return QStringLiteral(ZV_BUILD_DIR) + "/edition/Images/" + name;
}

} // namespace

TEST(InfoAbout, ShowsThePictureFreezesTheCanvasAndAClickClosesIt)
{
    QList<bool> frozen;
    ws::TInfoAbout about([&](bool f) { frozen << f; });
    ASSERT_TRUE(about.ShowAbout(editionPicture("InfoAbout.png")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage picture(editionPicture("InfoAbout.png"));
    EXPECT_EQ(about.size(), picture.size());
    EXPECT_EQ(frozen, QList<bool>({true}));
    QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(frozen, QList<bool>({true, false}));

    // Without its picture the box does not open.
    const QString log = test::newTempFolder("log") + "about.log";
    doc::ErrorLog::open(log);
    EXPECT_FALSE(about.ShowAbout(test::newTempFolder("none") + "InfoAbout.png"));
    doc::ErrorLog::close();
    EXPECT_FALSE(about.isVisible());
}

TEST(InfoAbout, LinksOpenOnlyWebAndMailAddresses)
{
    QList<QString> opened;
    ws::DialogService::setResponder([&](const ws::DialogService::Request &r) {
        if (r.kind == ws::DialogService::Request::Kind::OpenUrl)
            opened << r.text;
        return ws::DialogService::Reply{};
    });
    ws::TInfoAbout about({});
    ASSERT_TRUE(about.ShowAbout(editionPicture("InfoAbout.png")));
    about.setLink(0, "Lab", "https://lab.example/");
    about.setLink(1, "Run", "file:///bin/sh");
    QTest::mouseClick(about.label(5), Qt::LeftButton);
    QTest::mouseClick(about.label(6), Qt::LeftButton);
    ws::DialogService::setResponder({});
    EXPECT_EQ(opened, QList<QString>({"https://lab.example/"}));
    about.close();
}

TEST(Calibration, TheWindowFitsThePictureAndTheSwitchChangesAtOnce)
{
    bool atStart = false;
    ws::TForm_Calibration calibration(atStart);
    // Off and not asked for: nothing is shown.
    EXPECT_FALSE(calibration.ShowCalibration(false, editionPicture("Calibration.png")));
    ASSERT_TRUE(calibration.prepare(editionPicture("Calibration.png")));
    const QImage picture(editionPicture("Calibration.png"));
    EXPECT_EQ(calibration.image()->size(), picture.size());
    EXPECT_FALSE(calibration.checkBox()->isChecked());
    calibration.checkBox()->click();
    EXPECT_TRUE(atStart);
    // Asked for, but no picture: nothing is shown either.
    EXPECT_FALSE(calibration.ShowCalibration(true, test::newTempFolder("none") + "Calibration.png"));
}
