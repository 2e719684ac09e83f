/*
 * Carries one object between the album and the clipboard as a text of name=value lines plus six
 * files in the temporary folder. Copying gathers the object's row and image blobs from the current
 * datasets, writes the files, and sets the text last. Pasting checks the text, reads the files,
 * works out a position on the current sheet, and then adds an object row followed by its image
 * row. Both directions depend on the album's shared datasets standing on the right row, so the
 * order of the dataset calls matters.
 */
#include "document/object_clipboard.h"

#include "document/album.h"
#include "document/file_helpers.h"
#include "document/log.h"
#include "document/object_operations.h"
#include "document/operation_helpers.h"
#include "document/params_text.h"
#include "document/text_lines.h"
#include "platform/core/folders.h"
#include "platform/db/database.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace zv::doc {

namespace {
const QString kPasteTag = QStringLiteral("U1.PO.2512");
// The values of TYP that a paste accepts; the comparison is exact, so "fotka" in lower case is
// refused.
const QStringList kObjectKinds{QStringLiteral("FOTKA"), QStringLiteral("XFOTKA"), QStringLiteral("KLIPART"),
                               QStringLiteral("TEKST"), QStringLiteral("KALENDARZ")};
constexpr int kPlikLength = 255;
// A clipboard file larger than this is not an object of ours (a texture is 1 MiB; photos are
// stored re-encoded at their own size, which the album holds in memory anyway).
constexpr qint64 kMaxClipboardFile = qint64(512) * 1024 * 1024;

// A short write counts as a failure just like a file that cannot be opened, so Copy never
// announces a truncated file. Truncate drops what an earlier, longer copy left behind.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
}

// With mayBeMissing set, an absent file reads as empty bytes; without it the open fails and
// throws. The size is checked before readAll, so an oversized file is never loaded into memory.
QByteArray readFile(const QString &path, bool mayBeMissing)
{
    QFile file(path);
    if (!file.exists() && mayBeMissing)
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()), Exception::Kind::IO);
    if (file.size() > kMaxClipboardFile)
        throw Exception(QStringLiteral("%1 is too large for an object").arg(path), Exception::Kind::IO);
    return file.readAll();
}

// Empty bytes become NULL rather than a blob of zero length, so an image that was copied as an
// empty file comes back as no image.
void setBlobOrNull(db::DataSet &ds, const QString &field, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        ds.setNull(field);
    else
        ds.setBlob(field, bytes);
}
} // namespace

QString SystemClipboard::text() const
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void SystemClipboard::setText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

// Stops at the first bad value and gives the reason in error, which may be null. Lines with other
// names are ignored, so the marker line and further columns do no harm.
std::optional<ClipboardObject> ParseClipboardObject(const QStringList &lines, QString *error)
{
    ClipboardObject o;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::optional<ClipboardObject>();
    };
    struct Number {
        const char *name;
        std::optional<int> ClipboardObject::*field;
        int min;
        int max;
    };
    // Each entry ties a line's name to the member it fills and the range it must lie in.
    // KRYCIE=101 or SZER=-1 is refused, while POZX=-20 is accepted.
    const Number numbers[] = {
        {"ARKUSZ_ID", &ClipboardObject::ARKUSZ_ID, INT_MIN, INT_MAX}, {"KOLEJ", &ClipboardObject::KOLEJ, INT_MIN, INT_MAX},
        {"POZX", &ClipboardObject::POZX, INT_MIN, INT_MAX},           {"POZY", &ClipboardObject::POZY, INT_MIN, INT_MAX},
        {"SZER", &ClipboardObject::SZER, 0, INT_MAX},                 {"WYS", &ClipboardObject::WYS, 0, INT_MAX},
        {"OBROT", &ClipboardObject::OBROT, INT_MIN, INT_MAX},         {"KRYCIE", &ClipboardObject::KRYCIE, 0, 100},
    };
    // A name that is absent or has an empty value leaves its member unset, which Paste tells apart
    // from 0.
    for (const Number &n : numbers) {
        const QString name = QString::fromLatin1(n.name);
        if (indexOfParamName(lines, name) < 0)
            continue;
        const QString text = paramValue(lines, name);
        if (text.isEmpty())
            continue;
        // Parsed as 64 bits so that a number too big for int is caught by the range check instead
        // of wrapping: 3000000000 parses, exceeds INT_MAX and is refused. After the check the cast
        // to int loses nothing.
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        if (!ok || v < n.min || v > n.max)
            return fail(QStringLiteral("%1 is not a valid number: \"%2\"").arg(name, text.left(40)));
        o.*(n.field) = int(v);
    }
    // TYP is the one required line: without a known kind there is no object, whatever the numbers
    // say.
    o.TYP = paramValue(lines, QStringLiteral("TYP"));
    if (!kObjectKinds.contains(o.TYP))
        return fail(QStringLiteral("\"%1\" is not an object kind").arg(o.TYP.left(40)));
    o.PLIK = paramValue(lines, QStringLiteral("PLIK"));
    if (o.PLIK.size() > kPlikLength)
        return fail(QStringLiteral("The file name is longer than %1 characters").arg(kPlikLength));
    return o;
}

void ObjectClipboard::aCopyExecute(std::optional<int> selectedId)
{
    if (selectedId)
        copyOrTell(*selectedId);
    m_ctx.album.view().updateActions();
}

void ObjectClipboard::aCutExecute(std::optional<int> selectedId)
{
    // An object whose copy could not be written stays where it is.
    if (selectedId && copyOrTell(*selectedId))
        ObjectOperations(m_ctx).DeleteObject(*selectedId);
    m_ctx.album.view().updateActions();
}

// Catches zv's Exception, which Copy rethrows when a file cannot be written, and shows it to the
// user. Other exception types pass through.
bool ObjectClipboard::copyOrTell(int objectId)
{
    try {
        Copy(objectId);
        return true;
    } catch (const Exception &e) {
        LogError(QStringLiteral("U1.CO.2470"), QStringLiteral("The object was not copied.\n") + e.message(), true);
        return false;
    }
}

void ObjectClipboard::aPasteExecute()
{
    Paste();
    m_ctx.album.view().updateActions();
}

// Moves both datasets to the object's rows and reads everything from them. It changes no album
// data; a failed write throws after the files are removed.
void ObjectClipboard::Copy(int objectId)
{
    Album &album = m_ctx.album;
    ObjectStore store(m_ctx);
    if (!store.LocateObject(objectId) || !store.LocateObjectImages(objectId)) {
        LogError(QStringLiteral("U1.CO.2470"), QStringLiteral("Object %1 was not copied: it was not found").arg(objectId));
        return;
    }
    db::DataSet &objects = album.sqlObiekty();
    db::DataSet &images = album.sqlObiektyBin();

    QStringList lines{QString::fromLatin1(kClipboardMarkerName) + u'=' + QString::fromLatin1(kClipboardMarkerValue)};
    const QStringList fields = objects.fieldNames();
    for (const QString &field : fields) {
        // The ID belongs to the old row and the pasted row gets its own. PARAMS travels in a file
        // because its text has several lines, while the clipboard text has one line for each
        // field.
        if (field == u"ID" || field == u"PARAMS")
            continue;
        const QString value = objects.asString(field);
        // Empty fields get no line, so a NULL OBROT is unset after parsing and is stored as NULL
        // again by Paste.
        if (!value.isEmpty())
            lines << field + u'=' + value;
    }

    // The files first and the text that announces them last: a copy that cannot be written
    // leaves no object on the clipboard, rather than the text of this one over another's files.
    const QString params = joinTextLines(splitTextLines(objects.asString(QStringLiteral("PARAMS"))));
    // Everything is read into memory before the first file is written, so a dataset error leaves
    // the files of the previous copy intact.
    const std::pair<const char *, QByteArray> files[] = {
        {kClipboardParamsFile, params.toUtf8()},
        {kClipboardFullBinFile, images.asBlob(QStringLiteral("FULLBIN"))},
        {kClipboardViewBinFile, images.asBlob(QStringLiteral("VIEWBIN"))},
        {kClipboardTexturaFile, images.asBlob(QStringLiteral("TEXTURA"))},
        {kClipboardTexcienFile, images.asBlob(QStringLiteral("TEXCIEN"))},
        {kClipboardTrescFile, images.asBlob(QStringLiteral("TRESC"))},
    };
    try {
        ensureTempFolder(m_tempDir);
        for (const auto &[name, bytes] : files)
            writeFile(filePath(name), bytes);
    } catch (const Exception &) {
        // Removes all six names, not just those written so far, since the rest may still hold an
        // earlier object's data. Removing a file that does not exist merely returns false.
        for (const auto &file : files)
            QFile::remove(filePath(file.first));
        throw;
    }
    m_clipboard.setText(lines.join(QStringLiteral("\r\n")));
}

// Returns false for a clipboard without an object and for the refusals it logs. Errors from
// reading the files or from the datasets are thrown to the caller.
bool ObjectClipboard::Paste()
{
    Album &album = m_ctx.album;
    const QString text = m_clipboard.text();
    if (ClipboardObjectKind(text, m_tempDir) != u"Object")
        return false;
    // Earlier edits are committed before the text is parsed, so they stay committed even when the
    // paste is then refused.
    album.CommitAlbum();

    QStringList lines = splitTextLines(text);
    QString error;
    const std::optional<ClipboardObject> parsed = ParseClipboardObject(lines, &error);
    if (!parsed) {
        LogError(kPasteTag, QStringLiteral("The clipboard holds no object that can be pasted: ") + error);
        return false;
    }
    // Read before anything is written, so a bad file leaves the sheet as it was.
    ParamsText params;
    const QByteArray paramBytes = readFile(filePath(kClipboardParamsFile), false);
    try {
        params.setText(QString::fromUtf8(paramBytes));
    } catch (const ParamsTextError &e) {
        LogError(kPasteTag, QStringLiteral("The clipboard's parameters cannot be pasted: ") + e.message());
        return false;
    }
    // Copy writes these files even when the blob is empty, so a missing one means the set is
    // incomplete and readFile throws. The content file may be missing and then counts as empty.
    const QByteArray full = readFile(filePath(kClipboardFullBinFile), false);
    const QByteArray view = readFile(filePath(kClipboardViewBinFile), false);
    const QByteArray textura = readFile(filePath(kClipboardTexturaFile), false);
    const QByteArray texcien = readFile(filePath(kClipboardTexcienFile), false);
    const QByteArray tresc = readFile(filePath(kClipboardTrescFile), true);

    const int sheetId = album.currentSheetId();
    const int w = parsed->SZER.value_or(0);
    const int h = parsed->WYS.value_or(0);
    // 64 bits, because a position near INT_MAX plus the shift or the width would overflow an int.
    qint64 x = parsed->POZX.value_or(0);
    qint64 y = parsed->POZY.value_or(0);
    const Rect area = m_ctx.sheets.sheetContentRect(true);
    // Pasting onto the sheet the object came from moves it by a fiftieth of the page's width plus
    // height, so it does not hide the original: a 3000 by 2000 page gives (3000 + 2000) / 50 =
    // 100. On another sheet the position is kept.
    if (parsed->ARKUSZ_ID.value_or(0) == sheetId) {
        const std::optional<PageGeometry> g = m_ctx.sheets.currentGeometry();
        const int shift = g ? (g->Width + g->Height) / 50 : 0;
        x += shift;
        y += shift;
    }
    // An object that would stick out goes to the near edge, not flush with the far one: with an
    // area from 0 to 3000, x = 2600 and w = 500 reach 3100, so x becomes 0. An object wider than
    // the area also starts at its left edge.
    if (x < area.X || x + w > qint64(area.X) + area.Width)
        x = area.X;
    if (y < area.Y || y + h > qint64(area.Y) + area.Height)
        y = area.Y;

    db::DataSet &objects = album.sqlObiekty();
    // Counted before the append, so the new object comes after those already on the sheet.
    const int kolej = objects.recordCount() + 1;
    const auto setLine = [&lines](const QString &name, int value) {
        const int i = indexOfParamName(lines, name);
        const QString line = name + u'=' + QString::number(value);
        if (i >= 0)
            lines[i] = line;
        else
            lines << line;
    };
    // The clipboard now describes the pasted copy, so the next paste shifts from there: with a
    // shift of 100, pastes of an object at 200 land at 300, then 400. The remaining lines are kept
    // as they were.
    setLine(QStringLiteral("ARKUSZ_ID"), sheetId);
    setLine(QStringLiteral("KOLEJ"), kolej);
    setLine(QStringLiteral("POZX"), int(x));
    setLine(QStringLiteral("POZY"), int(y));
    m_clipboard.setText(lines.join(QStringLiteral("\r\n")));

    // Keeps an unset number as NULL in the new row instead of turning it into 0.
    const auto setOptional = [&objects](const QString &field, const std::optional<int> &v) {
        if (v)
            objects.setValue(field, *v);
        else
            objects.setNull(field);
    };
    objects.append();
    {
        const db::PendingRow pending(objects);
        objects.setValue(QStringLiteral("ARKUSZ_ID"), sheetId);
        objects.setValue(QStringLiteral("KOLEJ"), kolej);
        objects.setValue(QStringLiteral("TYP"), parsed->TYP);
        objects.setValue(QStringLiteral("POZX"), int(x));
        objects.setValue(QStringLiteral("POZY"), int(y));
        setOptional(QStringLiteral("SZER"), parsed->SZER);
        setOptional(QStringLiteral("WYS"), parsed->WYS);
        setOptional(QStringLiteral("OBROT"), parsed->OBROT);
        setOptional(QStringLiteral("KRYCIE"), parsed->KRYCIE);
        objects.setValue(QStringLiteral("PLIK"), parsed->PLIK);
        objects.setValue(QStringLiteral("PARAMS"), params.text());
        objects.post();
    }
    // Read after the post, while the dataset is still on the new row; the image row refers to the
    // object by this number.
    const int newId = objects.asInt(QStringLiteral("ID"));

    db::DataSet &images = album.sqlObiektyBin();
    const bool stored = writeSecondRow(objects, newId, [&] {
        images.append();
        const db::PendingRow pending(images);
        images.setValue(QStringLiteral("OBIEKTID"), newId);
        setBlobOrNull(images, QStringLiteral("FULLBIN"), full);
        setBlobOrNull(images, QStringLiteral("VIEWBIN"), view);
        setBlobOrNull(images, QStringLiteral("TEXTURA"), textura);
        setBlobOrNull(images, QStringLiteral("TEXCIEN"), texcien);
        images.setValue(QStringLiteral("TRESC"), QString::fromUtf8(tresc));
        images.post();
    }, kPasteTag);
    if (!stored)
        return false;

    // Works from the current row, so the datasets must not be moved between the posts above and
    // this call.
    album.view().addObjectFromCurrentRow(true);
    album.view().redrawScene();
    m_thumbnails.UpdateSheetThumbnail();
    album.Modified = true;
    return true;
}

} // namespace zv::doc
