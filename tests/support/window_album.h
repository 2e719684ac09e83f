#pragma once

// The albums the window tests open (the main window's in tests/app, the canvas's in
// tests/workspace), written through the one album builder of the render tests. The rows below are
// where those albums start: a test takes one and changes what its case is about.

#include "tests/render/sheet_render_album.h"

#include <QRect>

namespace zv::test {

// A spread with both pages plain white, textures included.
inline SheetRow whiteSpreadRow(int id, int kolej)
{
    return {id, kolej, QStringLiteral("LR"),
            QStringLiteral("SZYK=LR\r\nTyp1=KOLOR\r\nKolorA1=FFFFFF\r\nTyp2=KOLOR\r\nKolorA2=FFFFFF"),
            textureOf(0xFFFFFFFF), textureOf(0xFFFFFFFF)};
}

// A 30 x 20 green photo on a sheet, with its full and view pictures and its texture.
inline ObjectRow photoRow(int id, int sheet, int kolej, const QRect &at, const QString &file = QStringLiteral("/photos/a.jpg"))
{
    ObjectRow row;
    row.id = id;
    row.sheet = sheet;
    row.kolej = kolej;
    row.x = at.x(), row.y = at.y(), row.w = at.width(), row.h = at.height();
    row.plik = file;
    row.params = QStringLiteral("FotoSzer=30\r\nFotoWys=20\r\nKadr=0;0;30;20");
    row.full = jpegBytes(solidImage(30, 20, 0xFF00FF00));
    row.view = row.full;
    row.texture = textureOf(0xFF00FF00);
    return row;
}

// The same photo in a white rectangle frame with a black shadow, and the shadow's texture.
inline ObjectRow framedPhotoRow(int id, int sheet, int kolej, const QRect &at)
{
    ObjectRow row = photoRow(id, sheet, kolej, at);
    row.params = QStringLiteral("FotoSzer=30\r\nFotoWys=20\r\nKadr=0;0;30;20\r\n"
                                "Ramka=Standard:Rectangle;10;FFFFFFFF;;0\r\nCien=000000FF;10;5;5");
    row.shadow = textureOf(0x80000000);
    return row;
}

// A text "Hello" in the given font and alignment parameters, with its texture.
inline ObjectRow textRow(int id, int sheet, int kolej, const QRect &at, const QString &params)
{
    ObjectRow row;
    row.id = id;
    row.sheet = sheet;
    row.kolej = kolej;
    row.typ = QStringLiteral("TEKST");
    row.x = at.x(), row.y = at.y(), row.w = at.width(), row.h = at.height();
    row.plik.clear();
    row.params = params;
    row.tresc = QStringLiteral("Hello");
    row.texture = textureOf(0xFF2040C0);
    return row;
}

// The star clipart with its shadow parameters (params) and the shadow's texture.
inline ObjectRow clipartRow(int id, int sheet, int kolej, const QRect &at, const QString &params)
{
    ObjectRow row = textRow(id, sheet, kolej, at, params);
    row.typ = QStringLiteral("KLIPART");
    row.plik = QStringLiteral("/cliparts/star.png");
    row.tresc.clear();
    row.shadow = textureOf(0x80000000);
    return row;
}

} // namespace zv::test
