#pragma once

#include <QLibrary>
#include <QString>

#include <functional>
#include <memory>

namespace zv::app {

// The optional translator library (app/lang_generator.h), loaded from the program folder by its
// absolute path only, never through the system's library search. When it is missing, or an entry
// point is, the translator key does nothing and closing is never refused.
class TranslatorLibrary {
public:
    using CommandHandler = std::function<void(const QString &command)>;

    explicit TranslatorLibrary(CommandHandler onCommand);
    ~TranslatorLibrary();
    TranslatorLibrary(const TranslatorLibrary &) = delete;
    TranslatorLibrary &operator=(const TranslatorLibrary &) = delete;

    // Loads programDir + "LangGenerator.so" when it is a file there (a library already loaded is
    // unloaded first). A file that does not load as a library is logged and left off.
    void load(const QString &programDir);
    void unload();
    bool loaded() const { return m_library != nullptr; }
    bool canGenerate() const { return m_generate != nullptr; }

    // Hands the library the language table's text; nothing without the entry point.
    void generate(const QString &languageText);
    // The library's close permission; true without the entry point.
    bool mayClose() const;

private:
    static void command(void *data, const char *text);

    CommandHandler m_onCommand;
    std::unique_ptr<QLibrary> m_library;
    void (*m_generate)(const char *, void (*)(void *, const char *), void *) = nullptr;
    int (*m_mayClose)() = nullptr;
};

} // namespace zv::app
