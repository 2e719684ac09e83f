/*
 * Loads a shared library at run time and passes calls between it and the program. load fills two
 * function pointers, generate and mayClose call through them, and the library answers through
 * command, which gets the object back from the data pointer that generate handed over. The
 * pointers are valid only while the library is loaded, so unload clears them first.
 */
#include "app/translator_library.h"

#include "app/lang_generator.h"
#include "document/log.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

namespace zv::app {

TranslatorLibrary::TranslatorLibrary(CommandHandler onCommand) : m_onCommand(std::move(onCommand)) {}

TranslatorLibrary::~TranslatorLibrary()
{
    unload();
}

void TranslatorLibrary::load(const QString &programDir)
{
    unload();
    const QString path = programDir + QStringLiteral(ZV_LANG_GENERATOR_FILE);
    const QFileInfo file(path);
    if (!file.isAbsolute() || !file.isFile())
        return;
    auto library = std::make_unique<QLibrary>(file.absoluteFilePath());
    if (!library->load()) {
        doc::LogError(QStringLiteral("U1.LTL.1"), library->errorString(), false);
        return;
    }
    // A missing symbol resolves to null but the library stays loaded, so loaded() can be true
    // while canGenerate() is false.
    m_generate = reinterpret_cast<zv_lang_generate_fn>(library->resolve(ZV_LANG_GENERATE_SYMBOL));
    m_mayClose = reinterpret_cast<zv_lang_may_close_fn>(library->resolve(ZV_LANG_MAY_CLOSE_SYMBOL));
    m_library = std::move(library);
}

void TranslatorLibrary::unload()
{
    m_generate = nullptr;
    m_mayClose = nullptr;
    if (m_library) {
        // QLibrary's destructor does not unload, so dropping the object alone would leave the
        // library in memory.
        m_library->unload();
        m_library.reset();
    }
}

void TranslatorLibrary::generate(const QString &languageText)
{
    if (!m_generate)
        return;
    // This buffer lives only until generate returns.
    const QByteArray text = languageText.toUtf8();
    m_generate(text.constData(), &TranslatorLibrary::command, this);
}

bool TranslatorLibrary::mayClose() const
{
    return !m_mayClose || m_mayClose() != 0;
}

void TranslatorLibrary::command(void *data, const char *text)
{
    auto *self = static_cast<TranslatorLibrary *>(data);
    if (!self || !text || !self->m_onCommand)
        return;
    // The windows may only be touched on the program's own thread: a call from any other is dropped.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    self->m_onCommand(QString::fromUtf8(text));
}

} // namespace zv::app
