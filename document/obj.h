#pragma once

#include "document/params_text.h"

#include <QString>
#include <QStringList>

namespace zv::db {
class DataSet;
}

namespace zv::doc {

// What an object's image is graded against: the album resolution and the two low-resolution
// thresholds in dots per inch, as the sheet geometry computes them from the album and master
// parameters.
struct QualityThresholds {
    int Dpi = 0;
    int LowRes1 = 0;
    int LowRes2 = 0;
};

// One page object: a copy of one OBIEKTY row with its parameters, its content lines (texts and
// calendars only) and the values derived from them, plus the fields by which the canvas ties
// it to its textures. A plain value: copies are independent.
class TObj {
public:
    // An empty record; the caller fills every field (a new object's initialiser does).
    TObj() = default;
    // A record filled at once from the current rows (LoadFromCurrentRow).
    TObj(const db::DataSet &objects, const db::DataSet &objectImages, const QualityThresholds &album);

    // Fills the record from the current row of the object dataset (or the row it is editing)
    // and, for "TEKST" and "KALENDARZ", TRESC from the current row of the object image dataset,
    // which the caller has put on this object's row; other kinds keep their TRESC. Then the
    // aspect, UpdateQuality and the display list number. Dataset errors propagate.
    void LoadFromCurrentRow(const db::DataSet &objects, const db::DataSet &objectImages,
                            const QualityThresholds &album);
    // Recomputes the effective resolution and the quality class from TYP, SZER, WYS and PARAMS.
    void UpdateQuality(const QualityThresholds &album);

    // SZER / (SZER + WYS) in floating point; 0.5 (a square) when both are 0.
    static float aspectOf(int width, int height);

    qint32 ID = 0;
    qint32 KOLEJ = 0;
    QString TYP;
    qint32 POZX = 0;
    qint32 POZY = 0;
    qint32 SZER = 0;
    qint32 WYS = 0;
    qint32 OBROT = 0;
    qint32 KRYCIE = 0;
    QString PLIK;
    ParamsText PARAMS;
    QStringList TRESC;

    float Aspect = 0;
    qint32 Dpi = 0;       // effective resolution of the object's image; 0 for kinds without one
    qint32 Quality = 0;   // 0 good, 1 low, 2 very low
    // Canvas fields: display list (ID + 1000; the shadow's list is this + 1000), the texture
    // names and whether the texture came from a stored top-down texture blob.
    qint32 ListId = 0;
    quint32 Texture = 0;
    quint32 ShadowTexture = 0;
    bool BlobTexture = false;
};

} // namespace zv::doc
