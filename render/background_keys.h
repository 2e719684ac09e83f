#pragma once

#include "document/params_text.h"

#include <QString>

#include <functional>

namespace zv::render {

// The edits other operations make to the background keys of one sheet's PARAMS text. Each
// works on a copy and assigns it at the end, so a text that would outgrow its column
// (doc::ParamsTextError) leaves params as it was. half: 0 the whole sheet, 1 left, 2 right;
// n below is the key suffix of a half (2 for half 2, else 1).

// SZYK "CC", Typ1 "KOLOR", KolorA1 the default background colour.
void SetDefaultColorBackground(doc::ParamsText &params, const QString &defaultColor);

// Typ<n> "KOLOR" and KolorA<n> the default colour; SZYK becomes "CC" when it was empty or
// half is 0, else it stays.
void SetColorBackground(doc::ParamsText &params, int half, const QString &defaultColor);

// A photo half (crop already resolved). Half 0 makes a whole-sheet photo and drops the photo
// keys of half 2; halves 1 and 2 leave SZYK alone; any other half changes nothing.
void SetPhotoBackgroundKeys(doc::ParamsText &params, const QString &file, int width, int height, int half,
                            const QString &crop);

// The photo of a pouch window: Plik<n>, Kadr<n>, FotoSzer<n>, FotoWys<n>; Typ<n> is untouched.
void SetPouchWindowPhotoKeys(doc::ParamsText &params, const QString &file, int width, int height, int half,
                             const QString &crop);

// Splits a whole-sheet background before one half is replaced: SZYK "LR", and every key
// ending in "1" copied to the other half's suffix (2 when half is 1, else 1), the crops taking
// keepCrop, the default crop of the half that keeps the old picture. The picture columns are
// the caller's (BackgroundService::SplitSpreadBackground).
void SplitSpreadBackgroundKeys(doc::ParamsText &params, int half, const QString &keepCrop);

// Makes the background whole-sheet: SZYK "CC"; when SZYK began with "X" the right page's keys
// move to suffix 1 and true is returned (the caller moves the pictures), else false.
bool MergeToWholeSpreadKeys(doc::ParamsText &params);

// Fits SZYK and the half keys to the sheet's page layout code (uklad, the sheet's UKLAD).
void FitBackgroundToLayout(doc::ParamsText &params, const QString &uklad);

// Gives every photo half of the text its default crop again, from FotoSzer<n> and FotoWys<n>
// (missing sizes count 0), for a sheet of another geometry.
using CropFunction = std::function<QString(int width, int height, int half)>;
void RefitPhotoBackgrounds(doc::ParamsText &params, const CropFunction &defaultCrop);

// Every key ending in from is set, with the ending to, to the line's value.
void CopyBackgroundHalfKeys(doc::ParamsText &params, QChar from, QChar to);

// Removes every key ending in the digit n except Typ<n>, which becomes value (removed when
// value is empty). Keys of the other half and keys without a final digit stay.
void ResetBackgroundHalfKeys(doc::ParamsText &params, int n, const QString &value);

// The name of a PARAMS line: the text before its first "=", empty when there is none.
QString ParamsLineName(const QString &line);

} // namespace zv::render
