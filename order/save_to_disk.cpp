/*
 * Copies the export files of ticked rows into one folder and reports the result through the view
 * and a SaveOutcome. SaveToDisk asks for the folder and remembers it; SaveExportsToFolder then
 * looks for name clashes over the whole selection before it copies anything, so one clash refuses
 * the run before the first file is written. A copy that fails is noted and does not stop the rows
 * after it.
 */
#include "order/save_to_disk.h"

#include "document/lang_text.h"
#include "document/log.h"
#include "platform/core/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zv::order {

// Applying it twice changes nothing: "/out" and "/out/" both give "/out/", so the functions below
// can each call it on a folder that has already been through it.
QString ExportFolder(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

namespace {

bool exportExists(const SaveRow &r)
{
    return !r.path.isEmpty() && QFileInfo(r.path).isFile();
}

} // namespace

QStringList FindExistingExports(const std::vector<SaveRow> &rows, const QString &folder)
{
    const QString dir = ExportFolder(folder);
    QStringList names;
    for (const SaveRow &r : rows) {
        if (!r.ticked || !exportExists(r))
            continue;
        // Only the bare file name is compared, since exports from different folders land side by
        // side in the target.
        const QString name = QFileInfo(r.path).fileName();
        if (QFileInfo::exists(dir + name))
            names << name;
    }
    return names;
}

QString ExistingExportsMessage(const QString &folder, const QStringList &names)
{
    return doc::LangText(19021) + QStringLiteral("\n  ") + folder + QStringLiteral("\n\n") + doc::LangText(19022)
           + QLatin1Char('\n') + names.join(QLatin1Char('\n')).trimmed();
}

SaveOutcome SaveExportsToFolder(const std::vector<SaveRow> &rows, const QString &folder, SaveToDiskView &view)
{
    SaveOutcome out;
    view.SetBusy(true);
    const QString dir = ExportFolder(folder);
    out.clashes = FindExistingExports(rows, dir);
    if (!out.clashes.isEmpty()) {
        out.refused = true;
        view.ShowMessage(ExistingExportsMessage(dir, out.clashes));
        view.SetBusy(false);
        return out;
    }
    for (const SaveRow &r : rows) {
        if (!r.ticked)
            continue;
        if (!exportExists(r)) {
            // A vanished file goes into resetRows, not into failed, and the loop carries on.
            view.ResetRow(r.row);
            out.resetRows.push_back(r.row);
            continue;
        }
        const QString name = QFileInfo(r.path).fileName();
        const QString target = dir + name;
        QFile source(r.path);
        // QFile::copy refuses to overwrite, so a target present by now has to go first.
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (source.copy(target)) {
            out.copied << name;
        } else {
            out.failed << name;
            doc::LogError(QStringLiteral("USO.SAVE.1"),
                          QStringLiteral("Cannot copy %1 to %2: %3").arg(r.path, target, source.errorString()), false);
        }
    }
    view.SetBusy(false);
    if (out.failed.isEmpty())
        view.ShowMessage(doc::LangText(19042));
    else
        view.ShowMessage(doc::LangText(19044) + QLatin1Char('\n') + out.failed.join(QLatin1Char('\n')));
    return out;
}

SaveOutcome SaveToDisk(const std::vector<SaveRow> &rows, QString &lastExportDir, SaveToDiskView &view)
{
    // No folder kept yet: the documents folder, as every other folder starts.
    const QString chosen = view.ChooseFolder(lastExportDir.isEmpty() ? documentsDir() : lastExportDir);
    if (chosen.isEmpty()) {
        SaveOutcome out;
        out.cancelled = true;
        return out;
    }
    // Stored before copying starts, so the next question opens here even if this run is refused.
    lastExportDir = ExportFolder(chosen);
    return SaveExportsToFolder(rows, lastExportDir, view);
}

} // namespace zv::order
