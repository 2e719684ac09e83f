#pragma once

// libjpeg's error handling for our decoders and encoders: a fatal error jumps back to the
// caller's setjmp with the library's message; warnings are not printed.
//
// Whether a warning makes the picture unreadable is decided here, once, for every JPEG the
// program decodes (the checked loader and the print render's area decoder alike). libjpeg goes
// on after a damaged file and fills what it could not decode (a truncated file's missing rows
// come out grey), which is not the customer's photo: such a warning is an error.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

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

// Warnings that leave every pixel as the file holds it, so the picture is read as it stands.
// Real camera and phone files trigger the first two: padding bytes before a marker (most often
// before the end-of-image marker) and sequential files with odd scan parameters. The others
// concern only metadata the program does not use (the JFIF version, Adobe's colour transform
// code, a broken colour profile) or our own calls. Every other warning (the file ends early, a
// data segment ends early, a bad Huffman or arithmetic code, a lost restart marker, an
// inconsistent progression) means pixels were not decoded from the file.
inline bool isHarmlessJpegWarning(int code)
{
    switch (code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
    case JWRN_TOO_MUCH_DATA:
        return true;
    default:
        return false;
    }
}

// Trace messages (level 0 and up) are dropped; a warning (level -1) that damages the picture
// ends the decode as an error would.
inline void onJpegMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    ++cinfo->err->num_warnings;
    if (!isHarmlessJpegWarning(cinfo->err->msg_code))
        onJpegError(cinfo);
}

inline void silentJpegOutput(j_common_ptr) {}

// Points the library's error handling of cinfo at err; the caller then calls setjmp(err.jump).
inline jpeg_error_mgr *useJpegErrors(JpegErrorManager &err)
{
    jpeg_error_mgr *mgr = jpeg_std_error(&err.pub);
    err.pub.error_exit = onJpegError;
    err.pub.emit_message = onJpegMessage;
    err.pub.output_message = silentJpegOutput;
    return mgr;
}

// A decompressor with our error handling; destroyed with it once the caller has created it
// (after useJpegErrors and setjmp).
struct JpegDecompressor {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager err{};
    bool created = false;
    JpegDecompressor() = default;
    JpegDecompressor(const JpegDecompressor &) = delete;
    JpegDecompressor &operator=(const JpegDecompressor &) = delete;
    ~JpegDecompressor()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

} // namespace zv::imaging::detail
