#!/usr/bin/python3
# Stand-in for the desktop's notification service: records every Notify call as one JSON
# line in the file given as the first argument, and emits ActionInvoked when asked to.
import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IFACE = "org.freedesktop.Notifications"


class Usluga(dbus.service.Object):
    def __init__(self, bus, dziennik):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.dziennik = dziennik
        self.licznik = 0

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.licznik += 1
        with open(self.dziennik, "a", encoding="utf-8") as f:
            f.write(json.dumps({"id": self.licznik, "app": str(app), "summary": str(summary),
                                "body": str(body), "actions": [str(a) for a in actions],
                                "icon": str(icon), "urgency": int(hints.get("urgency", -1))}) + "\n")
        return self.licznik

    @dbus.service.method(IFACE, out_signature="as")
    def GetCapabilities(self):
        return ["body", "actions"]

    @dbus.service.method(IFACE, in_signature="u")
    def CloseNotification(self, id):
        self.NotificationClosed(id, 3)

    @dbus.service.method(IFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("zastepca", "test", "1", "1.2")

    # Test control: the user pressed `key` on notice `id`.
    @dbus.service.method("test.Sterowanie", in_signature="us")
    def Kliknij(self, id, key):
        self.ActionInvoked(id, key)

    @dbus.service.signal(IFACE, signature="us")
    def ActionInvoked(self, id, key):
        pass

    @dbus.service.signal(IFACE, signature="uu")
    def NotificationClosed(self, id, reason):
        pass


DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
nazwa = dbus.service.BusName(IFACE, bus)
usluga = Usluga(bus, sys.argv[1])
GLib.MainLoop().run()
