/*
 * Looks at the display from outside the toolkit, as a second X client: whether a window with a
 * given title is on screen, and how often the bell rang. Bell counting needs watchBell() to
 * succeed first; it stores the event code that bells() later picks out of the queue. Without a
 * connection the queries answer false or 0.
 */
#include "tests/support/x11_probe.h"

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace zv::test {

namespace {

// xcb hands out replies allocated with malloc, so they are released with free, not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> own(T *reply)
{
    return Reply<T>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    auto r = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString textProperty(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property)
{
    // The length is counted in 4-byte units, so up to 4096 bytes of text are read.
    auto r = own(xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                        nullptr));
    if (!r || xcb_get_property_value_length(r.get()) <= 0)
        return QString();
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

// The keyboard extension has no binding in the packages the build uses: its two requests are
// written out here. UseExtension (minor 0) asks for version 1.0; SelectEvents (minor 1) selects
// every bell notice of the core keyboard.
constexpr uint8_t kXkbUseExtension = 0;
constexpr uint8_t kXkbSelectEvents = 1;
constexpr uint16_t kXkbUseCoreKbd = 0x0100;
constexpr uint16_t kXkbBellNotifyMask = 0x0100;
// The event's number is also its bit in the mask above: 1 << 8 is 0x0100.
constexpr uint8_t kXkbBellNotify = 8;

unsigned int sendRaw(xcb_connection_t *c, void *request, size_t length, bool isVoid)
{
    // xcb_send_request may use the two entries in front of the vector it is given, so the request
    // sits in the third and parts + 2 is passed.
    iovec parts[3];
    parts[2].iov_base = request;
    parts[2].iov_len = length;
    // No extension handle: the first byte is taken as the major opcode as it stands.
    xcb_protocol_request_t info{1, nullptr, static_cast<uint8_t *>(request)[0], isVoid ? uint8_t(1) : uint8_t(0)};
    return xcb_send_request(c, isVoid ? 0 : XCB_REQUEST_CHECKED, parts + 2, &info);
}

} // namespace

X11Probe::X11Probe()
{
    // xcb_connect returns an object even when it fails, and that too must be disconnected.
    m_c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_c)) {
        xcb_disconnect(m_c);
        m_c = nullptr;
    }
}

X11Probe::~X11Probe()
{
    if (m_c)
        xcb_disconnect(m_c);
}

bool X11Probe::connected() const
{
    return m_c != nullptr;
}

bool X11Probe::windowShown(const QString &title)
{
    if (!m_c)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    const xcb_atom_t netName = atom(m_c, "_NET_WM_NAME");
    // Lists only direct children of the root, so a window that a window manager has put inside a
    // frame is not found by its own title.
    auto tree = own(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, root), nullptr));
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        auto attributes = own(xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, children[i]), nullptr));
        // A window can vanish after the tree was read; its reply is then null and it is passed
        // over.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        QString name = textProperty(m_c, children[i], netName);
        if (name.isEmpty())
            name = textProperty(m_c, children[i], XCB_ATOM_WM_NAME);
        if (name == title)
            return true;
    }
    return false;
}

bool X11Probe::watchBell()
{
    if (!m_c)
        return false;
    static const char kName[] = "XKEYBOARD";
    auto ext = own(xcb_query_extension_reply(m_c, xcb_query_extension(m_c, sizeof kName - 1, kName), nullptr));
    if (!ext || !ext->present)
        return false;

    // Laid out as the bytes on the wire, with the length in 4-byte units: these 8 bytes give 2,
    // and the 16 bytes of the selection below give 4.
    struct {
        uint8_t major, minor;
        uint16_t length;
        uint16_t wantedMajor, wantedMinor;
    } use{ext->major_opcode, kXkbUseExtension, 2, 1, 0};
    const unsigned int sequence = sendRaw(m_c, &use, sizeof use, false);
    xcb_generic_error_t *error = nullptr;
    void *reply = xcb_wait_for_reply(m_c, sequence, &error);
    // The second byte of the reply tells whether the server accepts the version asked for.
    const bool supported = reply && static_cast<const uint8_t *>(reply)[1] != 0;
    std::free(reply);
    std::free(error);
    if (!supported)
        return false;

    struct {
        uint8_t major, minor;
        uint16_t length;
        uint16_t deviceSpec, affectWhich, clear, selectAll, affectMap, map;
    } select{ext->major_opcode, kXkbSelectEvents, 4, kXkbUseCoreKbd, kXkbBellNotifyMask, 0, kXkbBellNotifyMask, 0, 0};
    sendRaw(m_c, &select, sizeof select, true);
    xcb_flush(m_c);
    // Set only after success; while it is negative, bells() returns 0.
    m_xkbEvent = ext->first_event;
    // A round trip, so the selection is in force before the caller rings.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    m_bells = 0;
    return true;
}

int X11Probe::bells()
{
    if (!m_c || m_xkbEvent < 0)
        return 0;
    // The server answers in order, so bells it handled before this request are in the queue when
    // the reply arrives, and polling need not wait.
    std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    while (xcb_generic_event_t *e = xcb_poll_for_event(m_c)) {
        const auto *bytes = reinterpret_cast<const uint8_t *>(e);
        // The mask drops the bit that marks events sent by other clients. Keyboard extension
        // events share one code, so the second byte tells which kind this is.
        if ((e->response_type & 0x7f) == m_xkbEvent && bytes[1] == kXkbBellNotify)
            ++m_bells;
        std::free(e);
    }
    // A running total since watchBell(): two bells and then one more give 2 and then 3.
    return m_bells;
}

} // namespace zv::test
