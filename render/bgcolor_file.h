#pragma once

#include <QString>

#include <optional>

namespace zv::doc {
class ParamsText;
}

namespace zv::render {

// A colour background file (".bgcolor"): 8-bit text of name=value lines, ColorA (a colour
// text), ColorB (present for a gradient) and GradAngle (whole degrees).
struct BgColorFile {
    QString ColorA;
    std::optional<QString> ColorB;
    QString GradAngle;
    bool operator==(const BgColorFile &) const = default;
};

// Reads a file; a byte-order mark is accepted, names match without regard to letter case and
// the first line of a name wins. Only a regular file of at most 64 KiB is read. Throws
// zv::Exception when the file cannot be read.
BgColorFile ReadBgColorFile(const QString &path);
// Writes the three lines (ColorB only for a gradient) with CR LF. Throws zv::Exception.
void WriteBgColorFile(const QString &path, const BgColorFile &file);

// The keys a colour file gives a half (n = 2 for half 2, else 1): Typ<n> "KOLOR", KolorA<n>,
// KolorB<n> (removed without ColorB) and GradKat<n>; the photo keys Plik<n>, Kadr<n>,
// FotoSzer<n> and FotoWys<n> are removed.
void ApplyBgColorFile(doc::ParamsText &params, int half, const BgColorFile &file);

} // namespace zv::render
