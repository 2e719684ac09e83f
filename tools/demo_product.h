#pragma once

// The album parameters the album wizard writes for the demo catalogue's "Classic photo book
// 30x30" (ALBUMY 1 of the demo master database: 300 x 300 mm pages at 300 dpi, double pages,
// indented fold, 3 mm bleed, no wrap; a photo cover of 303 x 306 mm with a 10 mm spine and a
// 15 mm wrap), in the wizard's order. The rows that come from the customer's session (company,
// price, currency) are left out. Shared by the demo album tool and the render benchmark.

namespace zv::tools {

// Pages of the sample album (spreads without the cover): the demo price list (CENNIK of ALBUMY 1)
// lists 10 to 20, so the album can be priced and has room to add and to delete a sheet.
inline constexpr int kDemoAlbumPages = 11;

// Section, name and value of one PARAMETRY row.
inline constexpr const char *kClassicBook30Params[][3] = {
    {"album", "kategoriaid", "1"},
    {"album", "kategorianazwa", "Photo books"},
    {"album", "szablonid", "1"},
    {"album", "szablonnazwa", "Classic photo book 30x30"},
    {"album", "dpi", "300"},
    {"album", "dubel", "T"},
    {"album", "ALModel", "SQ30"},
    {"album", "DefBgColor", "FFFFFF"},
    {"album", "UkryjCeny", "N"},
    {"strona", "szer", "300"},
    {"strona", "wys", "300"},
    {"rozkladowka", "bind", "N"},
    {"rozkladowka", "bind_mm", "0"},
    {"rozkladowka", "wciecie", "T"},
    {"rozkladowka", "Kalendarz", "0"},
    {"rozkladowka", "mbzew", "10"},
    {"rozkladowka", "mbwew", "10"},
    {"rozkladowka", "spad", "3"},
    {"rozkladowka", "spad_rysuj", "1"},
    {"rozkladowka", "obwyk", "0"},
    {"rozkladowka", "obwyk_rysuj", "0"},
    {"okladka", "okladka", "T"},
    {"okladka", "szer", "303"},
    {"okladka", "wys", "306"},
    {"okladka", "grzbietszer", "10"},
    {"okladka", "rodzaj", "FOTO"},
    {"okladka", "wewstrona", "COLOR"},
    {"okladka", "CovInsColor", "FFFFFF"},
    {"okladka", "mbzew", "15"},
    {"okladka", "mbwew", "10"},
    {"okladka", "spad", "3"},
    {"okladka", "spad_rysuj", "1"},
    {"okladka", "obwyk", "15"},
    {"okladka", "obwyk_rysuj", "1"},
};

} // namespace zv::tools
