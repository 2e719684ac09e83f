#pragma once

// The main window on the demo edition with a real album open: a cover (10) and two spreads (11,
// 12) of the renderer tests' geometry; on sheet 11 a framed photo with a shadow (200) and a
// plain photo (201).

#include "app/form_app_zr8.h"
#include "app/placeholder_canvas.h"
#include "document/object_clipboard.h"
#include "document/object_store.h"
#include "platform/db/database.h"
#include "tests/app/window_fixture.h"
#include "tests/support/window_album.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace zv::test {

class FakeClipboard : public doc::ClipboardText {
public:
    QString value;
    QString text() const override { return value; }
    void setText(const QString &text) override { value = text; }
};

struct OperationsTest : MainWindowTest {
    std::unique_ptr<app::TFormAppZR8> window;
    FakeClipboard clipboard;
    QString path;
    QString files;

    static QString buildAlbum()
    {
        RenderAlbumBuilder b;
        const QString white = QStringLiteral("SZYK=CC\r\nTyp1=KOLOR\r\nKolorA1=FFFFFF");
        b.sheet({10, 0, "CC", white, textureOf(0xFFFFFFFF), textureOf(0xFFFFFFFF)});
        b.sheet({11, 1, "LR", white, textureOf(0xFFFFFFFF), textureOf(0xFFFFFFFF)});
        b.sheet({12, 2, "LR", white, textureOf(0xFFFFFFFF), textureOf(0xFFFFFFFF)});
        b.object(framedPhotoRow(200, 11, 1, {100, 100, 300, 200}));
        b.object(photoRow(201, 11, 2, {600, 100, 300, 200}, QStringLiteral("/photos/b.jpg")));
        return b.finish();
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        files = newTempFolder(QStringLiteral("files"));
        path = buildAlbum();
        window = std::make_unique<app::TFormAppZR8>();
        window->setClipboard(&clipboard);
        ASSERT_NO_FATAL_FAILURE(startWindow(*window));
        window->OpenAlbum(path);
        ASSERT_TRUE(window->album().AlbumOpen);
        goToSheet(11);
        dialogs.clear();
    }
    void TearDown() override
    {
        if (window) {
            window->setClipboard(nullptr);
            window->close();
            window.reset();
        }
        MainWindowTest::TearDown();
    }

    doc::Album &album() { return window->album(); }
    void goToSheet(int id) { album().sqlArkusze().locate(QStringLiteral("ID"), id); }

    // What the album's own transaction sees.
    QVariant scalar(const QString &sql, const QVariantMap &binds = {})
    {
        return db::selectValue(album().IBTransactionAlbum(), sql, binds);
    }
    int objectCount(int sheet)
    {
        return scalar(QStringLiteral("select count(*) from OBIEKTY where ARKUSZ_ID = :s"), {{"s", sheet}}).toInt();
    }
    // The object added to sheet 11 (the album's own ids come from its generator).
    int newObjectId()
    {
        return scalar(QStringLiteral("select max(ID) from OBIEKTY where ARKUSZ_ID = 11 and ID not in (200, 201)")).toInt();
    }
    int imageRowCount(int object)
    {
        return scalar(QStringLiteral("select count(*) from OBIEKTYBIN where OBIEKTID = :o"), {{"o", object}}).toInt();
    }

    // The selection the canvas makes with the mouse, on the work panel that has the focus.
    void select(int objectId)
    {
        if (app::PlaceholderCanvas *placeholder = window->placeholderCanvas()) {
            doc::ObjectStore(window->operationContext()).LocateObject(objectId);
            placeholder->selectObject(doc::TObj(album().sqlObiekty(), album().sqlObiektyBin(),
                                                window->sheetServices().qualityThresholds()));
        } else {
            static_cast<doc::AlbumView &>(*window).selectObjectById(objectId, true);
        }
        ASSERT_NE(window->canvas().selectedObject(), nullptr);
        ASSERT_EQ(window->canvas().selectedObject()->ID, objectId);
        QApplication::setActiveWindow(window.get());
        window->workPanel()->setFocus();
        ASSERT_TRUE(waitFor([&] {
            QApplication::setActiveWindow(window.get());
            return window->workPanel()->hasFocus();
        }));
        window->UpdateActions();
    }
    // An action as the toolbar or its key runs it: only while the rules enable it.
    bool run(const char *name)
    {
        QAction *a = window->action(QString::fromLatin1(name));
        if (!a || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    QString writeJpeg(const QString &name, int w, int h, QRgb colour)
    {
        const QString p = files + name;
        solidImage(w, h, colour).save(p, "JPEG", 95);
        return p;
    }
};

} // namespace zv::test
