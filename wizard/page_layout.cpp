/*
 * Applies a layout to the current sheet and rebuilds the pictures of its objects. Each object
 * section takes over the first unclaimed object of its kind, or a new row when none is left;
 * m_used carries the claimed ids to the last step, which removes the other objects. Background
 * sections go through BackgroundOperations, with colours handed over in a temporary file. The
 * object cursor's hook is off during these edits and must be back on before the textures are
 * rebuilt, because that pass moves through objects and image rows together. Saving and previewing
 * a layout are passed on to their own helpers.
 */
#include "wizard/page_layout.h"

#include "document/album.h"
#include "document/background_operations.h"
#include "document/codecs.h"
#include "document/image_blob.h"
#include "document/ini_strings.h"
#include "document/lang_text.h"
#include "document/log.h"
#include "document/obj.h"
#include "document/operation_helpers.h"
#include "document/params_text.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zv::wizard {

namespace {

const QString kFotka = QStringLiteral("FOTKA");
// fillRow treats XFOTKA like FOTKA, but applyObject compares kinds exactly, so a FOTKA section
// does not claim an XFOTKA row.
const QString kXFotka = QStringLiteral("XFOTKA");
const QString kTekst = QStringLiteral("TEKST");
const QString kKlipart = QStringLiteral("KLIPART");
const QString kKalendarz = QStringLiteral("KALENDARZ");

// The names are the same in the layout section and in PARAMS. fillRow copies the whole list, and a
// key the section lacks is set to an empty string, so a reused text object does not keep parts of
// its former style.
const char *const kTextKeys[] = {"Font",     "Align",    "FontKolorA", "FontKolorB", "FontGradKat",
                                 "ObwSzer",  "ObwKolor", "TloKolorA",  "TloKolorB",  "TloGradKat",
                                 "TRamka",   "TRSzer",   "TRKolor"};

// The object cursor's hook is off while the layout edits rows, and back on afterwards whatever
// happens (a failing row must not leave the image rows unfollowed for the rest of the session).
class ObjectHookOff {
public:
    explicit ObjectHookOff(doc::Album &album) : m_album(album) { m_album.detachObjectHook(); }
    ~ObjectHookOff() { attach(); }
    ObjectHookOff(const ObjectHookOff &) = delete;
    ObjectHookOff &operator=(const ObjectHookOff &) = delete;
    // May be called before the scope ends; the flag then turns the destructor's call into a no-op,
    // so the hook is attached once.
    void attach()
    {
        if (!m_attached) {
            m_attached = true;
            m_album.attachObjectHook();
        }
    }

private:
    doc::Album &m_album;
    bool m_attached = false;
};

// A temporary file removed when the scope ends.
class RemoveOnExit {
public:
    // The file need not exist yet: QFile::remove just returns false for a missing one, so the
    // guard can be set up before the file is written.
    explicit RemoveOnExit(QString path) : m_path(std::move(path)) {}
    ~RemoveOnExit() { QFile::remove(m_path); }
    RemoveOnExit(const RemoveOnExit &) = delete;
    RemoveOnExit &operator=(const RemoveOnExit &) = delete;

private:
    QString m_path;
};

// Replaces the file with the lines in the local 8-bit encoding, each ended by CR LF, the last one
// included. The single line "ColorA=FFFFFF" gives 13 + 2 = 15 bytes. A failed open or a short
// write throws, so the caller does not go on with a partial file.
void writeTextFile(const QString &path, const QStringList &lines)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot write %1").arg(path), Exception::Kind::IO);
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toLocal8Bit() + "\r\n";
    if (f.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write %1").arg(path), Exception::Kind::IO);
}

} // namespace

TForm_PageLayout::TForm_PageLayout(doc::Album &album, doc::ObjectRenderer &renderer, doc::SheetServices &sheets,
                                   doc::Folders folders, render::PhotoRenderer *photos)
    : m_album(album), m_renderer(renderer), m_sheets(sheets), m_folders(std::move(folders)), m_photos(photos)
{
}

void TForm_PageLayout::setFolders(const doc::Folders &folders)
{
    m_folders = folders;
    // The preview was built with the former folders; dropping it makes the next DrawLayoutPreview
    // build one with the new ones.
    m_preview.reset();
}

SaveLayoutResult TForm_PageLayout::SavePageLayout(const SaveLayoutOptions &options, const QString &uklad,
                                                  const QString &path)
{
    return wizard::SavePageLayout(m_album, m_sheets, m_folders, options, uklad, path);
}

void TForm_PageLayout::DrawLayoutPreview(QImage &target, const QString &path)
{
    // Without a photo renderer there is no preview and the target stays untouched.
    if (!m_photos)
        return;
    if (!m_preview)
        m_preview = std::make_unique<LayoutPreview>(*m_photos, m_folders);
    const std::optional<doc::PageGeometry> g = m_sheets.currentGeometry();
    m_preview->DrawLayoutPreview(target, path, g ? g->Width : 0, g ? g->Height : 0);
}

void TForm_PageLayout::ApplyPageLayout(const doc::TIniStrings &layout, bool rebuildTextures)
{
    // The window's progress bar shows each section as it is applied.
    ApplyPageLayout(layout, [this](void *, const QString &text) { m_album.view().stepProgress(text); }, nullptr,
                    QString(), rebuildTextures);
}

// Runs the sections in file order, then removes what none of them claimed, then rebuilds the
// textures if asked. The prefix is put before each progress text, joined by a comma.
void TForm_PageLayout::ApplyPageLayout(const doc::TIniStrings &layout, ProgressFunction progress, void *userData,
                                       const QString &prefix, bool rebuildTextures)
{
    m_onProgress = std::move(progress);
    m_onProgressData = userData;
    m_used.clear();
    // Clears the per-run state on each way out, the early return and exceptions included, so that
    // neither the callback with its user data nor the claimed ids reach the next run.
    struct Forget {
        TForm_PageLayout &self;
        ~Forget()
        {
            self.m_onProgress = {};
            self.m_onProgressData = nullptr;
            self.m_used.clear();
        }
    } forget{*this};

    db::DataSet &objects = m_album.sqlObiekty();
    const db::DataSet &sheet = m_album.sqlArkusze();
    const std::optional<doc::PageGeometry> g = m_sheets.currentGeometry();
    const PageArea area = PageAreaFor(g ? g->Width : 0, g ? g->Height : 0, sheet.asString(QStringLiteral("UKLAD")));

    QStringList sections;
    layout.ReadSections(sections);
    // Checked before the first edit, so a refused layout leaves the sheet's objects and background
    // as they were.
    if (const std::optional<QString> refusal = TooManyLayoutObjects(sections)) {
        doc::LogError(QStringLiteral("U1.ALF.2552"), *refusal + QStringLiteral("; it is not applied."), true);
        return;
    }

    ObjectHookOff hookOff(m_album);
    // Counts each section, the background included: with the background first, the first object is
    // announced as number 2.
    int i = 0;
    for (const QString &section : sections) {
        ++i;
        if (m_onProgress) {
            const QString text = section == kLayoutBackground ? doc::LangText(16002) : doc::LangText(16003, i);
            m_onProgress(m_onProgressData, prefix.isEmpty() ? text : prefix + QStringLiteral(", ") + text);
        }
        // A section that is neither the background nor starts with the object prefix changes
        // nothing, though it has taken a progress step.
        if (section == kLayoutBackground)
            applyBackground(layout);
        else if (section.left(6) == kLayoutObjectPrefix)
            applyObject(layout, section, area);
    }

    // The sheet's objects that no section claimed.
    int r = 1;
    // r moves on past claimed rows; after a removal the following row has taken the same number.
    // With rows 1 to 3 and row 2 unclaimed, row 2 goes, the former row 3 is tested as row 2, and r
    // = 3 then exceeds the count of 2. A layout without object sections empties the sheet.
    while (r <= objects.recordCount()) {
        objects.setRecNoSilently(r);
        if (m_used.contains(QString::number(objects.asInt(QStringLiteral("ID")))))
            ++r;
        else
            objects.remove();
    }

    // Attached here rather than at the end of the scope, because RegeneratePageTextures needs the
    // image rows to follow the object cursor again. With rebuildTextures false the stored textures
    // still show the state before the layout.
    hookOff.attach();
    if (rebuildTextures)
        RegeneratePageTextures();
}

// Reuses objects in dataset order, so the photos already on the sheet move into the layout's
// places. With three photos and two FOTKA sections, the first two are taken and the third is
// removed later; with one photo and two sections, the second section appends an empty place.
void TForm_PageLayout::applyObject(const doc::TIniStrings &layout, const QString &section, const PageArea &area)
{
    db::DataSet &objects = m_album.sqlObiekty();
    const QString kind = layout.ReadString(section, QStringLiteral("Type"), QString());
    const int n = objects.recordCount();
    for (int r = 1; r <= n; ++r) {
        objects.setRecNoSilently(r);
        const QString id = QString::number(objects.asInt(QStringLiteral("ID")));
        if (objects.asString(QStringLiteral("TYP")) == kind && !m_used.contains(id)) {
            objects.edit();
            {
                const db::PendingRow pending(objects);
                fillRow(layout, section, area);
                objects.post();
            }
            // Once noted, the row is neither offered to a later section of the same kind nor
            // removed at the end.
            m_used << id;
            return;
        }
    }

    objects.append();
    {
        const db::PendingRow pending(objects);
        objects.setValue(QStringLiteral("ARKUSZ_ID"), m_album.currentSheetId());
        // TYP has to be set before fillRow, which reads the kind back from the row to choose the
        // keys to apply.
        objects.setValue(QStringLiteral("TYP"), kind);
        fillRow(layout, section, area);
        objects.post();
    }
    // Read after the post, when the new row has its ID; the image row below is tied to the object
    // by this number.
    const int newId = objects.asInt(QStringLiteral("ID"));
    db::DataSet &bin = m_album.sqlObiektyBin();
    // A new object needs its own image row: regenerateCurrent looks it up by OBIEKTID and skips an
    // object that has none.
    bin.append();
    {
        const db::PendingRow pending(bin);
        bin.setValue(QStringLiteral("OBIEKTID"), newId);
        bin.post();
    }
    m_used << QString::number(newId);
}

// Fills the object row that the caller has put into edit or append mode, with TYP already set; the
// caller posts it. Place, size, order, rotation and opacity are overwritten, with 0 and 100 as
// defaults for the last two. PARAMS is changed in a copy and stored once at the end.
void TForm_PageLayout::fillRow(const doc::TIniStrings &layout, const QString &section, const PageArea &area)
{
    db::DataSet &objects = m_album.sqlObiekty();
    const doc::RectF percent = doc::TextToRectF(layout.ReadString(section, QStringLiteral("Rect"), QString()));
    const doc::Rect px = PercentToPixels(percent, area);
    objects.setValue(QStringLiteral("KOLEJ"), LayoutSectionOrder(section));
    objects.setValue(QStringLiteral("POZX"), px.X);
    objects.setValue(QStringLiteral("POZY"), px.Y);
    objects.setValue(QStringLiteral("SZER"), px.Width);
    objects.setValue(QStringLiteral("WYS"), px.Height);
    objects.setValue(QStringLiteral("OBROT"), layout.ReadInteger(section, QStringLiteral("Rotare"), 0));
    objects.setValue(QStringLiteral("KRYCIE"), layout.ReadInteger(section, QStringLiteral("Opacity"), 100));

    // Starts from the row's own parameters, so a reused photo keeps its frame, mask or effect when
    // the section has no such key.
    doc::ParamsText params(objects.asString(QStringLiteral("PARAMS")));
    const QString kind = objects.asString(QStringLiteral("TYP"));
    const auto value = [&](const char *key) { return layout.ReadString(section, QLatin1String(key), QString()); };
    const auto has = [&](const char *key) { return layout.ValueExists(section, QLatin1String(key)); };
    // A path the layout gives, resolved in its library; a refused one changes nothing.
    const auto resolve = [&](const QString &folder, const QString &relative) {
        return ResolveLibraryPath(folder, relative, QStringLiteral("UPL.ZDO2.750"));
    };

    if (kind == kFotka || kind == kXFotka) {
        const QString plik = objects.asString(QStringLiteral("PLIK"));
        // The crop is refitted because the frame may have new proportions, so this has to come
        // after SZER and WYS are set. A place without an existing photo file has nothing to fit.
        // Kadr is the one value taken back from the temporary object.
        if (!plik.isEmpty() && QFileInfo::exists(plik)) {
            doc::TObj obj(objects, m_album.sqlObiektyBin(), m_sheets.qualityThresholds());
            obj.PARAMS = params;
            m_renderer.FitCropToFrame(obj);
            params.setValue(QStringLiteral("Kadr"), obj.PARAMS.value(QStringLiteral("Kadr")));
        }
        if (has("Ramka")) {
            const QString ramka = value("Ramka");
            // A value that begins with "Standard" is stored as it stands; other frames are files
            // and are resolved in the frames folder.
            if (ramka.left(8) == u"Standard")
                params.setValue(QStringLiteral("Ramka"), ramka);
            else if (const auto p = resolve(m_folders.FramesDir(), ramka))
                params.setValue(QStringLiteral("Ramka"), *p);
        }
        if (has("Maska")) {
            const QString maska = value("Maska");
            // Files with the suffix "mask" are looked up among the frames, others among the masks:
            // "a.mask" goes to FramesDir, "a.png" to MasksDir. The comparison is case-sensitive.
            const QString &folder = QFileInfo(maska).suffix() == u"mask" ? m_folders.FramesDir() : m_folders.MasksDir();
            if (const auto p = resolve(folder, maska))
                params.setValue(QStringLiteral("Maska"), *p);
        }
        if (has("Efekt")) {
            if (const auto p = resolve(m_folders.EffectsDir(), value("Efekt")))
                params.setValue(QStringLiteral("Efekt"), *p);
        }
    } else if (kind == kTekst) {
        for (const char *key : kTextKeys)
            params.setValue(QLatin1String(key), value(key));
    } else if (kind == kKlipart) {
        // When the path is refused, the row keeps the PLIK it had.
        if (const auto p = resolve(m_folders.ClipartsDir(), value("File")))
            objects.setValue(QStringLiteral("PLIK"), *p);
    } else if (kind == kKalendarz) {
        if (const auto p = resolve(m_folders.CalendarsDir(), value("File")))
            objects.setValue(QStringLiteral("PLIK"), *p);
        // A reused calendar keeps its date; one without a date starts at today's.
        if (!params.contains(QStringLiteral("Data")))
            params.setValue(QStringLiteral("Data"), doc::DateToText(QDate::currentDate()));
        params.setValue(QStringLiteral("CalendarType"), value("CalendarType"));
    } else {
        // An unknown kind is logged, but its place, its shadow and its parameters are still
        // stored.
        doc::LogError(QStringLiteral("UPL.ZDO2.744"), u'\'' + kind + QStringLiteral("'?"));
    }
    if (has("Cien"))
        params.setValue(QStringLiteral("Cien"), value("Cien"));
    objects.setValue(QStringLiteral("PARAMS"), params.text());
}

// SZYK selects which keys are read. "CC" is one background for side 0, from the keys ending in
// "1". An empty value means a single page: the keys have no suffix and go to side 1 or 2 by the
// sheet's UKLAD, and with another UKLAD the background stays as it is. Other values fill both
// halves, side 1 from "1" and side 2 from "2".
void TForm_PageLayout::applyBackground(const doc::TIniStrings &layout)
{
    const QString szyk = layout.ReadString(kLayoutBackground, QStringLiteral("SZYK"), QString());
    if (szyk == u"CC") {
        applySide(layout, 0, QStringLiteral("1"));
    } else if (szyk.isEmpty()) {
        const QString uklad = m_album.sqlArkusze().asString(QStringLiteral("UKLAD")).trimmed();
        if (uklad == u"LX")
            applySide(layout, 1, QString());
        else if (uklad == u"XR")
            applySide(layout, 2, QString());
    } else {
        applySide(layout, 1, QStringLiteral("1"));
        applySide(layout, 2, QStringLiteral("2"));
    }
}

// Applies one side of the background. The suffix is added to each key name, so with "2" the type
// is read from "Typ2" and the colour from "KolorA2".
void TForm_PageLayout::applySide(const doc::TIniStrings &layout, int side, const QString &suffix)
{
    const auto value = [&](const char *key, const QString &def) {
        return layout.ReadString(kLayoutBackground, QLatin1String(key) + suffix, def);
    };
    doc::OperationContext ctx{m_album, m_renderer, m_sheets, *this};
    doc::BackgroundOperations backgrounds(ctx);

    // A section without a type counts as a colour, and without KolorA that colour is FFFFFF.
    QString kind = value("Typ", QStringLiteral("KOLOR"));
    // A pouch cover's halves keep what the cover made of them unless the layout brings a photo
    // for the window: a colour in their place would hide the pouch.
    if (kind == u"OPouchNULL" || (kind == u"OPouchFOTO" && value("Plik", QString()).isEmpty()))
        return;
    if (kind == u"FOTKA" || kind == u"OPouchFOTO") {
        const QString relative = value("Plik", QString());
        const std::optional<QString> path =
            ResolveLibraryPath(m_folders.ThemesDir(), relative, QStringLiteral("UPL.ZDT2.795"));
        // A photo that is refused or missing is logged and replaced by a colour: changing kind
        // here leads into the KOLOR branch below. A pouch half returns instead and keeps what it
        // has.
        if (path && QFileInfo(*path).isFile()) {
            backgrounds.SetSheetBackgroundFromFile(*path, side, value("Kadr", QString()));
        } else {
            doc::LogError(QStringLiteral("UPL.ZDT2.796"), QStringLiteral("No File: ") + m_folders.ThemesDir() + relative);
            if (kind == u"OPouchFOTO")
                return;
            kind = QStringLiteral("KOLOR");
        }
    }
    if (kind == u"KOLOR") {
        QStringList lines;
        // Empty values get no line. With KolorA1 = 102030 and neither KolorB1 nor GradKat1, the
        // file for suffix "1" holds just "ColorA=102030".
        const auto line = [&](const char *name, const QString &v) {
            if (!v.isEmpty())
                lines << QLatin1String(name) + u'=' + v;
        };
        line("ColorA", value("KolorA", QStringLiteral("FFFFFF")));
        line("ColorB", value("KolorB", QString()));
        line("GradAngle", value("GradKat", QString()));
        const QString path = zv::tempFilePath(m_folders.TempDir, QStringLiteral("PageLayout.bgcolor"));
        // Set up before the write, so the file is also removed when writing it or setting the
        // background throws. It exists until this block ends, which is after
        // SetSheetBackgroundFromFile has returned.
        RemoveOnExit remove(path);
        writeTextFile(path, lines);
        backgrounds.SetSheetBackgroundFromFile(path, side, QString());
    }
}

// Rebuilds the stored pictures of the sheet's objects from the first row on, and leaves the object
// cursor where the walk ended. The object hook must be attached. An unchanged record number after
// next() ends the loop, as eof does.
void TForm_PageLayout::RegeneratePageTextures()
{
    db::DataSet &objects = m_album.sqlObiekty();
    if (objects.isEmpty())
        return;
    objects.first();
    while (true) {
        regenerateCurrent();
        const int before = objects.recNo();
        objects.next();
        if (objects.eof() || objects.recNo() == before)
            break;
    }
}

// Rebuilds the pictures of the object under the cursor: first the source content of a clipart or
// calendar, then the texture, then the shadow made from that texture. The image row is edited once
// and posted at the end.
void TForm_PageLayout::regenerateCurrent()
{
    db::DataSet &objects = m_album.sqlObiekty();
    db::DataSet &bin = m_album.sqlObiektyBin();
    const int id = objects.asInt(QStringLiteral("ID"));
    // The image row is found by the object's id: a row the hook could not place must not be
    // written over another object's pictures.
    if (bin.isEmpty() || bin.asInt(QStringLiteral("OBIEKTID")) != id) {
        if (!bin.locate(QStringLiteral("OBIEKTID"), id)) {
            doc::LogError(QStringLiteral("UPL.AB2.1050"), QStringLiteral("No image row of object %1").arg(id));
            return;
        }
    }
    doc::TObj obj(objects, bin, m_sheets.qualityThresholds());
    bin.edit();
    {
        const db::PendingRow pending(bin);
        // Declared outside the clipart branch because the renderer gets a pointer to it further
        // down; for other kinds, or a clipart that did not load, it stays empty and the renderer
        // gets nullptr.
        std::optional<QImage> preview;
        if (obj.TYP == kKlipart) {
            if (QFileInfo::exists(obj.PLIK)) {
                std::optional<QImage> picture;
                try {
                    picture = doc::LoadBitmapIfExists(obj.PLIK);
                } catch (const Exception &) {
                    // A decoding error is treated like an unreadable file: it is logged, the
                    // stored FULLBIN and VIEWBIN stay, and rendering still goes on.
                    picture.reset();
                }
                if (!picture || picture->isNull()) {
                    doc::LogError(QStringLiteral("UPL.AB2Klip.1066"), QStringLiteral("Error File: ") + obj.PLIK);
                } else {
                    const bool png = QFileInfo(obj.PLIK).suffix().toLower() == u"png";
                    preview = doc::ScaleImage(*picture, 0.3f);
                    doc::StoreImageBlob(*picture, bin, QStringLiteral("FULLBIN"), png);
                    doc::StoreImageBlob(*preview, bin, QStringLiteral("VIEWBIN"), png);
                    // The size recorded is that of the full picture, not of the copy scaled by
                    // 0.3.
                    obj.PARAMS.setValue(QStringLiteral("PngSzer"), QString::number(picture->width()));
                    obj.PARAMS.setValue(QStringLiteral("PngWys"), QString::number(picture->height()));
                    objects.edit();
                    objects.setValue(QStringLiteral("PARAMS"), obj.PARAMS.text());
                    objects.post();
                }
            } else {
                doc::LogError(QStringLiteral("UPL.AB2Klip.1071"), QStringLiteral("No File: ") + obj.PLIK);
            }
        } else if (obj.TYP == kKalendarz) {
            // The calendar's text is read from its file while the image row has none; text already
            // stored is left alone.
            if (bin.isNull(QStringLiteral("TRESC"))) {
                QFile f(obj.PLIK);
                if (QFileInfo(obj.PLIK).isFile() && f.open(QIODevice::ReadOnly)) {
                    bin.setValue(QStringLiteral("TRESC"), QString::fromUtf8(f.readAll()));
                    // obj was loaded before TRESC was filled, so it is loaded again for the
                    // renderer to see the new text.
                    obj.LoadFromCurrentRow(objects, bin, m_sheets.qualityThresholds());
                } else {
                    doc::LogError(QStringLiteral("UPL.AB2Kal.1088"), QStringLiteral("No File: ") + obj.PLIK);
                }
            }
        }

        const QImage texture = m_renderer.RenderObjectBitmap(obj, 1, preview ? &*preview : nullptr);
        // When rendering gives nothing, the former TEXTURA stays in the row.
        if (!texture.isNull())
            doc::StoreTextureLogged(texture, bin, QStringLiteral("TEXTURA"), QStringLiteral("UPL.AB2.1100"));
        std::optional<QImage> shadow;
        // A shadow needs both a Cien value and a texture to be made from. Otherwise TEXCIEN is set
        // to null, so that an object whose shadow was taken away does not keep the old one.
        if (!obj.PARAMS.value(QStringLiteral("Cien")).isEmpty() && !texture.isNull())
            shadow = m_renderer.RenderObjectShadow(texture, obj);
        if (shadow && !shadow->isNull())
            doc::StoreTextureLogged(*shadow, bin, QStringLiteral("TEXCIEN"), QStringLiteral("UPL.AB2.1106"));
        else
            bin.setNull(QStringLiteral("TEXCIEN"));
        bin.post();
    }
}

} // namespace zv::wizard
