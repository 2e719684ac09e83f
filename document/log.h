#pragma once

#include <QString>

#include <functional>

namespace zv::doc {

// The program's error log: a file in the data folder, recreated empty at every start. Each
// entry is two lines, "HH:MM:SS [tag]" and the message after nine blanks, each line written
// whole and at once so an entry survives a crash that follows it.
//
// Shows a warning box on request through the installed box service (the application sets one;
// tests leave none and nothing is shown).
class ErrorLog {
public:
    using WarningBox = std::function<void(const QString &caption, const QString &text)>;

    // Creates (truncating) the log file. Throws zv::Exception when it cannot be created; the
    // log then stays closed and entries are dropped.
    static void open(const QString &path);
    static void close();
    static bool isOpen();
    static QString path();

    static void setWarningBox(WarningBox box);

    // Formats one entry; exposed for the tests of its exact bytes.
    static QByteArray formatEntry(const QString &time, const QString &tag, const QString &message);
};

// Appends one entry to the log and, when show is set, shows the message in a warning box
// captioned with the tag. Never throws.
void LogError(const QString &tag, const QString &message, bool show = false);

} // namespace zv::doc
