/* A translator library for the tests: it records what the program hands it, answers the close
 * question as told and sends the commands it was given. The test drives it through the
 * zv_test_* functions, resolved from the same loaded file. Built without ZV_STUB_MAY_CLOSE it
 * has no close entry point. */
#include "app/lang_generator.h"

#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static char *last_text;
static int generate_calls;
static int may_close_calls;
static int may_close_answer = 1;
static char commands[256];

EXPORT void zv_test_configure(int may_close, const char *command_list)
{
    may_close_answer = may_close;
    strncpy(commands, command_list ? command_list : "", sizeof commands - 1);
    commands[sizeof commands - 1] = '\0';
}

EXPORT const char *zv_test_last_text(void)
{
    return last_text ? last_text : "";
}

EXPORT int zv_test_generate_calls(void)
{
    return generate_calls;
}

EXPORT int zv_test_may_close_calls(void)
{
    return may_close_calls;
}

void zv_lang_generate(const char *language_text, zv_lang_command_fn command, void *data)
{
    ++generate_calls;
    free(last_text);
    last_text = strdup(language_text ? language_text : "");
    /* The commands are separated by ';'. */
    char list[sizeof commands];
    memcpy(list, commands, sizeof list);
    char *save = NULL;
    for (char *c = strtok_r(list, ";", &save); c; c = strtok_r(NULL, ";", &save))
        command(data, c);
}

#ifdef ZV_STUB_MAY_CLOSE
int zv_lang_may_close(void)
{
    ++may_close_calls;
    return may_close_answer;
}
#endif
