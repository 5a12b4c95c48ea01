// xprobe: what the end-to-end tests ask the X server that xdotool does not.
//
//   xprobe cursor          prints the pointer's cursor: NAME WIDTHxHEIGHT HOTX,HOTY
//                          (NAME is "-" for a cursor made from a picture)
//   xprobe close WINDOW    asks WINDOW to close, as a window manager's close
//                          box does (WM_DELETE_WINDOW)

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage() {
    std::fputs("usage: xprobe cursor | xprobe close WINDOW\n", stderr);
    return 2;
}

int printCursor(Display* display) {
    int event = 0, error = 0;
    if (!XFixesQueryExtension(display, &event, &error)) {
        std::fputs("xprobe: no XFIXES extension\n", stderr);
        return 1;
    }
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor) return 1;
    std::printf("%s %dx%d %d,%d\n", cursor->name && *cursor->name ? cursor->name : "-",
                cursor->width, cursor->height, cursor->xhot, cursor->yhot);
    XFree(cursor);
    return 0;
}

int askToClose(Display* display, Window window) {
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &message)) return 1;
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("xprobe: cannot open the display\n", stderr);
        return 1;
    }
    int rc = 2;
    if (std::strcmp(argv[1], "cursor") == 0 && argc == 2)
        rc = printCursor(display);
    else if (std::strcmp(argv[1], "close") == 0 && argc == 3)
        rc = askToClose(display, Window(std::strtoul(argv[2], nullptr, 0)));
    else
        usage();
    XCloseDisplay(display);
    return rc;
}
