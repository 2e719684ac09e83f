#pragma once

// Cut, copy and paste of one object. The clipboard carries a short text with the object's row
// (name=value lines, marked with "Schowek=ZorvintelleObject"); the temporary folder holds the
// object's parameters, images and content in six files, copied byte for byte.

#include "document/operation_services.h"
#include "document/sheet_thumbnails.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zv::doc {

// The platform clipboard's plain text.
class ClipboardText {
public:
    virtual ~ClipboardText() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
};

// The application's clipboard (QGuiApplication::clipboard()).
class SystemClipboard : public ClipboardText {
public:
    QString text() const override;
    void setText(const QString &text) override;
};

inline constexpr const char *kClipboardParamsFile = "Clipboard_ObjectParams.txt";
inline constexpr const char *kClipboardFullBinFile = "Clipboard_ObjectFullBin.png";
inline constexpr const char *kClipboardViewBinFile = "Clipboard_ObjectViewBin.png";
inline constexpr const char *kClipboardTexturaFile = "Clipboard_ObjectTextura.tex";
inline constexpr const char *kClipboardTexcienFile = "Clipboard_ObjectTexcien.tex";
inline constexpr const char *kClipboardTrescFile = "Clipboard_ObjectTresc.tex";

// The object row read from a clipboard text, checked: the kind is one of the object kinds,
// the numbers are integers (sizes not negative, opacity 0..100), the file fits its column.
struct ClipboardObject {
    std::optional<int> ARKUSZ_ID, KOLEJ, POZX, POZY, SZER, WYS, OBROT, KRYCIE;
    QString TYP;
    QString PLIK;
};
// None, with the reason in error, when the text is not a sound object row.
std::optional<ClipboardObject> ParseClipboardObject(const QStringList &lines, QString *error);

class ObjectClipboard {
public:
    // tempDir: the temporary folder, with a trailing "/".
    ObjectClipboard(const OperationContext &ctx, ClipboardText &clipboard, QString tempDir)
        : m_ctx(ctx), m_clipboard(clipboard), m_tempDir(std::move(tempDir)), m_thumbnails(ctx)
    {
    }

    // The object selected on the canvas (none: nothing happens).
    void aCopyExecute(std::optional<int> selectedId);
    void aCutExecute(std::optional<int> selectedId);
    void aPasteExecute();

    void Copy(int objectId);
    // True when an object was pasted; the clipboard text then holds the pasted position.
    bool Paste();

private:
    // Copy, a failure shown to the user; whether the object is on the clipboard.
    bool copyOrTell(int objectId);
    QString filePath(const char *name) const { return m_tempDir + QString::fromLatin1(name); }

    OperationContext m_ctx;
    ClipboardText &m_clipboard;
    QString m_tempDir;
    SheetThumbnails m_thumbnails;
};

} // namespace zv::doc
