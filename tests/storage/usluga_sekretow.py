#!/usr/bin/python3
"""A stand-in org.freedesktop.secrets for tests: one unlocked collection, plain sessions.

Argument: a file that receives every stored secret as "label<TAB>secret" lines, so the test
can see what reached the store."""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

SERVICE = "org.freedesktop.Secret.Service"
COLLECTION = "org.freedesktop.Secret.Collection"
ITEM = "org.freedesktop.Secret.Item"
PROPS = "org.freedesktop.DBus.Properties"
BASE = "/org/freedesktop/secrets"

DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
log = sys.argv[1] if len(sys.argv) > 1 else None
items = {}
counter = [0]


def dump():
    if log:
        with open(log, "w") as f:
            for it in items.values():
                f.write("%s\t%s\n" % (it.label, bytes(it.secret).decode("utf-8", "replace")))


class Props(dbus.service.Object):
    """org.freedesktop.DBus.Properties over props(), read-only."""

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, iface, name):
        return self.props()[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        return self.props()

    @dbus.service.method(PROPS, in_signature="ssv", out_signature="")
    def Set(self, iface, name, value):
        pass


class Item(Props):
    def __init__(self, path, attrs, label, secret, ctype):
        super().__init__(bus, path)
        self.path, self.attrs, self.label, self.secret, self.ctype = path, attrs, label, secret, ctype

    def props(self):
        return {"Locked": dbus.Boolean(False), "Attributes": dbus.Dictionary(self.attrs, signature="ss"),
                "Label": dbus.String(self.label), "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}

    def secret_struct(self, session):
        return dbus.Struct((dbus.ObjectPath(session), dbus.ByteArray(b""), dbus.ByteArray(bytes(self.secret)),
                            dbus.String(self.ctype)), signature="oayays")

    @dbus.service.method(ITEM, in_signature="", out_signature="o")
    def Delete(self):
        items.pop(self.path, None)
        self.remove_from_connection()
        dump()
        return dbus.ObjectPath("/")

    @dbus.service.method(ITEM, in_signature="o", out_signature="(oayays)")
    def GetSecret(self, session):
        return self.secret_struct(session)

    @dbus.service.method(ITEM, in_signature="(oayays)", out_signature="")
    def SetSecret(self, secret):
        self.secret = bytes(secret[2])
        dump()


def search(attrs):
    return [dbus.ObjectPath(p) for p, it in items.items()
            if all(it.attrs.get(k) == v for k, v in attrs.items())]


class Collection(Props):
    def __init__(self, path):
        super().__init__(bus, path)
        self.path = path

    def props(self):
        return {"Items": dbus.Array(list(map(dbus.ObjectPath, items)), signature="o"),
                "Label": dbus.String("Login"), "Locked": dbus.Boolean(False),
                "Created": dbus.UInt64(0), "Modified": dbus.UInt64(0)}

    @dbus.service.method(COLLECTION, in_signature="a{sv}(oayays)b", out_signature="oo")
    def CreateItem(self, properties, secret, replace):
        attrs = {str(k): str(v) for k, v in properties.get(ITEM + ".Attributes", {}).items()}
        label = str(properties.get(ITEM + ".Label", ""))
        if replace:
            for p in search(attrs):
                if items[p].attrs == attrs:
                    items[p].secret = bytes(secret[2])
                    items[p].label = label
                    dump()
                    return dbus.ObjectPath(p), dbus.ObjectPath("/")
        counter[0] += 1
        path = BASE + "/collection/login/i%d" % counter[0]
        items[path] = Item(path, attrs, label, bytes(secret[2]), str(secret[3]))
        dump()
        return dbus.ObjectPath(path), dbus.ObjectPath("/")

    @dbus.service.method(COLLECTION, in_signature="a{ss}", out_signature="ao")
    def SearchItems(self, attrs):
        return search({str(k): str(v) for k, v in attrs.items()})

    @dbus.service.method(COLLECTION, in_signature="", out_signature="o")
    def Delete(self):
        return dbus.ObjectPath("/")


class Service(dbus.service.Object):
    def __init__(self):
        super().__init__(bus, BASE)
        self.sessions = 0

    @dbus.service.method(SERVICE, in_signature="sv", out_signature="vo")
    def OpenSession(self, algorithm, arg):
        if algorithm != "plain":
            raise dbus.exceptions.DBusException("only plain", name="org.freedesktop.DBus.Error.NotSupported")
        self.sessions += 1
        return dbus.String("", variant_level=1), dbus.ObjectPath(BASE + "/session/s%d" % self.sessions)

    @dbus.service.method(SERVICE, in_signature="a{ss}", out_signature="aoao")
    def SearchItems(self, attrs):
        return search({str(k): str(v) for k, v in attrs.items()}), dbus.Array([], signature="o")

    @dbus.service.method(SERVICE, in_signature="ao", out_signature="aoo")
    def Unlock(self, objects):
        return objects, dbus.ObjectPath("/")

    @dbus.service.method(SERVICE, in_signature="ao", out_signature="aoo")
    def Lock(self, objects):
        return dbus.Array([], signature="o"), dbus.ObjectPath("/")

    @dbus.service.method(SERVICE, in_signature="aoo", out_signature="a{o(oayays)}")
    def GetSecrets(self, paths, session):
        return dbus.Dictionary({p: items[str(p)].secret_struct(session) for p in paths if str(p) in items},
                               signature="o(oayays)")

    @dbus.service.method(SERVICE, in_signature="s", out_signature="o")
    def ReadAlias(self, name):
        return dbus.ObjectPath(BASE + "/collection/login")

    @dbus.service.method(SERVICE, in_signature="a{sv}s", out_signature="oo")
    def CreateCollection(self, properties, alias):
        return dbus.ObjectPath(BASE + "/collection/login"), dbus.ObjectPath("/")

    @dbus.service.method(PROPS, in_signature="ss", out_signature="v")
    def Get(self, iface, name):
        return self.GetAll(iface)[name]

    @dbus.service.method(PROPS, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        return {"Collections": dbus.Array([dbus.ObjectPath(BASE + "/collection/login")], signature="o")}

    @dbus.service.method(PROPS, in_signature="ssv", out_signature="")
    def Set(self, iface, name, value):
        pass


service = Service()
collections = [Collection(BASE + "/collection/login"), Collection(BASE + "/aliases/default")]
name = dbus.service.BusName("org.freedesktop.secrets", bus)
dump()
GLib.MainLoop().run()
