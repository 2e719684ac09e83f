// The background editor's form over a stand-in host without an album: the feature switches of
// its photo tools, a kind it has no page for, an OK without changes, and a damaged photo column.
#include "editors/background_editor_host.h"
#include "editors/form_background.h"
#include "render/background.h"
#include "render/gen_arkusz.h"
#include "tests/render/sheet_render_album.h"
#include "wizard/product_catalogue.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSet>
#include <QTabWidget>

using namespace zv;

namespace {

// Answers the form from its fields and records in calls each request that would store or commit
// something or face the user. An empty calls list therefore means that the form asked, reported
// and saved nothing.
struct FakeHost : ed::BackgroundEditorHost {
    render::TGenArkusz geometry;
    // Built from geometry, so geometry has to stay declared above it: members are initialised in
    // declaration order.
    render::BackgroundService service{geometry};
    QString params;
    QMap<QString, QByteArray> pictures;
    // Action names listed here are reported as not visible; left empty, every action is allowed.
    QSet<QString> hidden;
    QStringList calls;

    QString sheetParams() override { return params; }
    QByteArray sheetPicture(const QString &column) override { return pictures.value(column); }
    const render::TGenArkusz &genArkusz() override { return geometry; }
    render::BackgroundService &backgrounds() override { return service; }
    QList<wizard::CoverMaterial> productMaterials() override { return {}; }
    QString albumParam(const QString &, const QString &, const QString &def) override { return def; }
    void setAlbumParam(const QString &, const QString &name, const QString &) override { calls << "param " + name; }
    QString imagesDir() override { return QStringLiteral(ZV_TEST_PROGRAM_DIR "/Images/"); }
    void CommitAlbum() override { calls << "commit"; }
    void SetSheetBackground(const QString &kind, const QString &, int half, const doc::ParamsText &,
                            const QImage *picture) override
    {
        // Kind, half and whether a picture came along, so a plain colour on half 0 reads "store
        // KOLOR 0 none".
        calls << QStringLiteral("store %1 %2 %3").arg(kind).arg(half).arg(picture ? "picture" : "none");
    }
    void UpdateActions() override {}
    bool actionVisible(const QString &name) override { return !hidden.contains(name); }
    QString text(int, const QString &fallback) override { return fallback; }
    Answer askYesNoCancel(const QString &, const QString &) override
    {
        calls << "ask";
        // A question would leave "ask" in the list and keep the form from going on as if the user
        // had agreed.
        return Answer::Cancel;
    }
    void showMessage(const QString &, const QString &text) override { calls << "message " + text; }
};

} // namespace

TEST(FormBackgroundTest, FeatureSwitchesHideTheColourFilterAndTheEffects)
{
    FakeHost host;
    host.params = QStringLiteral("SZYK=CC\r\nTyp1=FOTKA\r\nKadr1=0;0;40;30\r\nFotoSzer1=40\r\nFotoWys1=30");
    host.hidden = {QStringLiteral("aColorFilter"), QStringLiteral("aEffects")};
    ed::TForm_Background f(host);
    f.EditedHalf = 0;
    f.show();
    EXPECT_FALSE(f.action(QStringLiteral("aColorFilter"))->isVisible());
    EXPECT_FALSE(f.action(QStringLiteral("aEffects"))->isVisible());
    // The control case: this action is not in hidden, so the two above are invisible because of
    // their switches and not because the form hides all its tools.
    EXPECT_TRUE(f.action(QStringLiteral("aRedEyeCorrection"))->isVisible());
    // No photo file: nothing to reload from.
    EXPECT_FALSE(f.action(QStringLiteral("aReloadFromFile"))->isEnabled());
    f.reject();
}

TEST(FormBackgroundTest, OkWithoutAChangeStoresNothingAndAnUnknownKindShowsNoPage)
{
    FakeHost host;
    // The kind is the literal text NULL, which matches no page, so the whole page control stays
    // hidden.
    host.params = QStringLiteral("SZYK=CC\r\nTyp1=NULL");
    ed::TForm_Background f(host);
    f.EditedHalf = 0;
    f.show();
    EXPECT_FALSE(f.pages()->isVisible());
    f.aOKExecute();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(host.calls.isEmpty());
    // Closed unchanged with the close box: no question.
    f.show();
    // The close box takes another way out than OK; had the form seen a change here, "ask" would be
    // in the list.
    f.close();
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST(FormBackgroundTest, ADamagedPhotoColumnIsLoggedAndLeavesTheEditorWorking)
{
    // Created before the form, so that whatever is logged while the pictures load is caught.
    test::LogCapture log;
    FakeHost host;
    host.params = QStringLiteral("SZYK=CC\r\nTyp1=FOTKA\r\nKadr1=0;0;40;30\r\nFotoSzer1=40\r\nFotoWys1=30");
    host.pictures[QStringLiteral("VIEWBIN1")] = QByteArray("not a picture");
    // The length 9 counts two bytes, a space and six letters. The space is needed: a hex escape
    // takes in every hex digit that follows, so "\xD8b" would be read as one oversized escape.
    host.pictures[QStringLiteral("FULLBIN1")] = QByteArray("\xFF\xD8 broken", 9);
    ed::TForm_Background f(host);
    f.EditedHalf = 0;
    f.show();
    // The preview is white where the photo would be; no tool runs on a picture that is not there.
    ASSERT_FALSE(f.previewPicture().isNull());
    const QImage shown = f.previewPicture();
    EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2), 0xFFFFFFFFu);
    f.aColorFilterExecute();
    f.aEffectsExecute();
    f.aRedEyeCorrectionExecute();
    EXPECT_TRUE(f.workImage().isNull());
    EXPECT_FALSE(f.state().Modified);
    EXPECT_TRUE(log.text().contains(QStringLiteral("UBE.LPP.1"))) << log.text().toStdString();
    EXPECT_TRUE(log.text().contains(QStringLiteral("UBE.EWI.2")));
    // Choosing the colour page still works and stores a colour without a picture.
    f.pages()->setCurrentWidget(f.colorPage());
    f.aOKExecute();
    // The order matters as well: the album is committed before the background is stored. Unlike
    // the unchanged OK above, the page now differs from the FOTKA kind that was loaded.
    EXPECT_EQ(host.calls, QStringList({"commit", "store KOLOR 0 none"}));
}
