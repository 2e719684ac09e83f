/*
 * Loads and saves small colour background files and applies one to a half of a sheet's PARAMS
 * text. Reading goes from checks on the path through a capped read and decoding to a lookup by
 * name. An empty ColorB line stays distinct from a missing one through reading and writing, but
 * applying either removes KolorB.
 */
#include "render/bgcolor_file.h"

#include "document/params_text.h"
#include "document/text_lines.h"
#include "platform/core/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace zv::render {

namespace {

constexpr qint64 kMaxFileBytes = 64 * 1024;

} // namespace

BgColorFile ReadBgColorFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw Exception(QStringLiteral("Cannot open file \"%1\". No such file.").arg(path), Exception::Kind::NotFound);
    // A library folder may hold anything: never block on a FIFO or read a huge file.
    if (!info.isFile() || info.size() > kMaxFileBytes)
        throw Exception(QStringLiteral("\"%1\" is no colour background file").arg(path), Exception::Kind::IO);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()), Exception::Kind::IO);
    // The read has its own cap, so a file that grows after the size check cannot bring in an
    // unbounded amount.
    const QByteArray bytes = f.read(kMaxFileBytes + 1);

    QString text;
    // Only a byte-order mark selects a Unicode encoding; without one each byte becomes one Latin-1
    // character.
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding, QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
        text = decoder(bytes);
        // ConvertInitialBom leaves the mark in the text. Left there, it would become part of the
        // first line's name and ColorA would not be found.
        if (!text.isEmpty() && text.front() == QChar::ByteOrderMark)
            text.remove(0, 1);
    } else {
        text = QString::fromLatin1(bytes);
    }
    const QStringList lines = doc::splitTextLines(text);
    BgColorFile file;
    file.ColorA = doc::paramValue(lines, QStringLiteral("ColorA"));
    if (doc::indexOfParamName(lines, QStringLiteral("ColorB")) >= 0)
        file.ColorB = doc::paramValue(lines, QStringLiteral("ColorB"));
    file.GradAngle = doc::paramValue(lines, QStringLiteral("GradAngle"));
    return file;
}

void WriteBgColorFile(const QString &path, const BgColorFile &file)
{
    QStringList lines{QStringLiteral("ColorA=") + file.ColorA};
    if (file.ColorB)
        lines.append(QStringLiteral("ColorB=") + *file.ColorB);
    lines.append(QStringLiteral("GradAngle=") + file.GradAngle);
    const QString text = doc::joinTextLines(lines);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toLatin1()) < 0 || !f.commit())
        throw Exception(QStringLiteral("Cannot write file \"%1\". %2").arg(path, f.errorString()), Exception::Kind::IO);
}

// SZYK is not touched; halves 0 and 1 write the same keys.
void ApplyBgColorFile(doc::ParamsText &params, int half, const BgColorFile &file)
{
    doc::ParamsText p = params;
    const QString n = half == 2 ? QStringLiteral("2") : QStringLiteral("1");
    p.setValue(QStringLiteral("Typ") + n, QStringLiteral("KOLOR"));
    p.setValue(QStringLiteral("KolorA") + n, file.ColorA);
    p.setValue(QStringLiteral("KolorB") + n, file.ColorB.value_or(QString()));
    p.setValue(QStringLiteral("GradKat") + n, file.GradAngle);
    for (const char *stem : {"Plik", "Kadr", "FotoSzer", "FotoWys"})
        p.setValue(QLatin1String(stem) + n, QString());
    params = std::move(p);
}

} // namespace zv::render
