// Loading a TObj from the album datasets; apart from the record itself so that code using only
// the record needs no database layer.
#include "document/obj.h"

#include "document/text_lines.h"
#include "platform/db/database.h"

namespace zv::doc {

TObj::TObj(const db::DataSet &objects, const db::DataSet &objectImages, const QualityThresholds &album)
{
    LoadFromCurrentRow(objects, objectImages, album);
}

void TObj::LoadFromCurrentRow(const db::DataSet &objects, const db::DataSet &objectImages,
                              const QualityThresholds &album)
{
    ID = objects.asInt(QStringLiteral("ID"));
    KOLEJ = objects.asInt(QStringLiteral("KOLEJ"));
    TYP = objects.asString(QStringLiteral("TYP"));
    POZX = objects.asInt(QStringLiteral("POZX"));
    POZY = objects.asInt(QStringLiteral("POZY"));
    SZER = objects.asInt(QStringLiteral("SZER"));
    WYS = objects.asInt(QStringLiteral("WYS"));
    OBROT = objects.asInt(QStringLiteral("OBROT"));
    KRYCIE = objects.asInt(QStringLiteral("KRYCIE"));
    PLIK = objects.asString(QStringLiteral("PLIK"));
    PARAMS.setText(objects.asString(QStringLiteral("PARAMS")));
    if (TYP == u"TEKST" || TYP == u"KALENDARZ")
        TRESC = splitTextLines(QString::fromUtf8(objectImages.asBlob(QStringLiteral("TRESC"))));
    Aspect = aspectOf(SZER, WYS);
    UpdateQuality(album);
    ListId = ID + 1000;
}

} // namespace zv::doc
