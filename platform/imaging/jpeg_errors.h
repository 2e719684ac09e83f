#pragma once

// libjpeg's error handling for our decoders and encoders: a fatal error jumps back to the
// caller's setjmp with the library's message; warnings are not printed.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace zv::imaging::detail {

struct JpegErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

inline void onJpegError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<JpegErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Corrupt data that libjpeg can go on with (a truncated file fills with grey) is not an error.
inline void silentJpegOutput(j_common_ptr) {}

// Points the library's error handling of cinfo at err; the caller then calls setjmp(err.jump).
inline jpeg_error_mgr *useJpegErrors(JpegErrorManager &err)
{
    jpeg_error_mgr *mgr = jpeg_std_error(&err.pub);
    err.pub.error_exit = onJpegError;
    err.pub.output_message = silentJpegOutput;
    return mgr;
}

} // namespace zv::imaging::detail
