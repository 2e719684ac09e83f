/*
 * The optional translator library "LangGenerator.so": a translator's tool that the program loads
 * from its own folder when it is there. The program hands it the current language table on the
 * translator key, it may ask for the language file to be reloaded, and it is asked before the
 * program closes. Both entry points are optional. Everything runs on the program's one thread
 * (a callback from any other thread is ignored); texts are UTF-8 and stay the caller's.
 *
 * This header is plain C so a library can be written in any language with a C binding; a C or
 * C++ library includes it and defines the two functions declared below.
 */
#ifndef ZV_LANG_GENERATOR_H
#define ZV_LANG_GENERATOR_H

#ifdef __cplusplus
extern "C" {
#endif

/* The program's callback: data is the value the program passed with it, command a command
 * text. "RELOAD" reloads the language file and translates every window again; other commands
 * are ignored. It may be called during zv_lang_generate or later, until the library is
 * unloaded. */
typedef void (*zv_lang_command_fn)(void *data, const char *command);

/* On the translator key: language_text is the whole language table as INI text, lines ended
 * by CR LF. Exported as "_Generuj". */
typedef void (*zv_lang_generate_fn)(const char *language_text, zv_lang_command_fn command, void *data);

/* Before the program closes: nonzero lets it close, zero keeps it running. Exported as
 * "_Zamknij". */
typedef int (*zv_lang_may_close_fn)(void);

#define ZV_LANG_GENERATOR_FILE "LangGenerator.so"
#define ZV_LANG_GENERATE_SYMBOL "_Generuj"
#define ZV_LANG_MAY_CLOSE_SYMBOL "_Zamknij"

/* The declarations a library defines; the labels give them their exported names. */
__attribute__((visibility("default"))) void zv_lang_generate(const char *language_text, zv_lang_command_fn command,
                                                             void *data) __asm__(ZV_LANG_GENERATE_SYMBOL);
__attribute__((visibility("default"))) int zv_lang_may_close(void) __asm__(ZV_LANG_MAY_CLOSE_SYMBOL);

#ifdef __cplusplus
}
#endif

#endif
