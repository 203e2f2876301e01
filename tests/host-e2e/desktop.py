"""What a desktop does to the host from outside: a window manager's close
message over X11, and a tray host's reading and clicking of the tray item over
D-Bus."""
import ctypes
import ctypes.util

import dbus

ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"
WATCHER = "org.kde.StatusNotifierWatcher"


class _ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(wid):
    """Sends WM_DELETE_WINDOW as a window manager does for a close button or Alt+F4."""
    x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display")
    event = _Event()
    event.client.type = 33  # ClientMessage
    event.client.window = int(wid)
    event.client.message_type = x.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.client.format = 32
    event.client.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    event.client.data[1] = 0  # CurrentTime
    x.XSendEvent(display, int(wid), False, 0, ctypes.byref(event))
    x.XFlush(display)
    x.XCloseDisplay(display)


class TrayHost:
    """Reads and drives the tray items registered with the test's watcher."""

    def __init__(self):
        self.bus = dbus.SessionBus()
        self.bus_daemon = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")

    def _watcher(self):
        return self.bus.get_object(WATCHER, "/StatusNotifierWatcher")

    def items(self):
        try:
            return [str(i) for i in self._watcher().Get(WATCHER, "RegisteredStatusNotifierItems",
                                                        dbus_interface=dbus.PROPERTIES_IFACE)]
        except dbus.DBusException:
            return []

    def pid_of(self, name):
        return int(self.bus_daemon.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus"))

    def registrations_by(self, pid):
        return [str(item) for item, by in self._watcher().RegistrationHistory(dbus_interface=WATCHER) if by == pid]

    def item_of(self, pid):
        """The live item of the process, or None."""
        for item in self.items():
            name, _, path = item.partition("/")
            try:
                if self.pid_of(name) == pid:
                    return TrayItem(self.bus, name, "/" + path)
            except dbus.DBusException:
                pass
        return None


class TrayItem:
    def __init__(self, bus, name, path):
        self.item = bus.get_object(name, path)
        menu_path = self.property("Menu")
        self.menu = bus.get_object(name, menu_path)

    def property(self, name):
        return self.item.Get(ITEM, name, dbus_interface=dbus.PROPERTIES_IFACE)

    def tooltip(self):
        return str(self.property("ToolTip")[2])

    def menu_items(self):
        """(id, label) of each item of the menu, in order."""
        _, (_, _, children) = self.menu.GetLayout(0, -1, [], dbus_interface=MENU)
        return [(int(child[0]), str(child[1]["label"])) for child in children]

    def icon_pixmaps(self):
        return [(int(w), int(h), bytes(data)) for w, h, data in self.property("IconPixmap")]

    def activate(self):
        self.item.Activate(0, 0, dbus_interface=ITEM)

    def click(self, label):
        item_id = next(i for i, text in self.menu_items() if text == label)
        try:
            self.menu.Event(item_id, "clicked", dbus.String("", variant_level=1), dbus.UInt32(0), dbus_interface=MENU)
        except dbus.DBusException as error:
            # A quit may end the process before its reply leaves; the caller checks the exit.
            if error.get_dbus_name() != "org.freedesktop.DBus.Error.NoReply":
                raise
