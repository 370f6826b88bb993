/* A stand-in for the desktop's settings portal on a private session bus, for the tests of the
 * editor's colour scheme: owns org.freedesktop.portal.Desktop, answers Read and ReadOne for
 * org.freedesktop.appearance color-scheme, and takes a new value (0, 1 or 2) per line on standard
 * input, announcing each with SettingChanged. Prints "ready" once the name is owned.
 * Usage: zanfora-fake-portal INITIAL_VALUE */
#include <gio/gio.h>
#include <stdio.h>
#include <stdlib.h>

/* GDBus checks incoming calls against this description before on_call sees them, so a call with
   another method name or other argument types is answered with an error there, and on_call can
   unpack two strings unchecked. */
static const char *const kXml =
    "<node><interface name='org.freedesktop.portal.Settings'>"
    "<method name='Read'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<method name='ReadOne'><arg type='s' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='v' direction='out'/></method>"
    "<signal name='SettingChanged'><arg type='s'/><arg type='s'/><arg type='v'/></signal>"
    "<property name='version' type='u' access='read'/>"
    "</interface></node>";

/* The value now in force: main sets it from the argument, on_line replaces it and on_call reads
   it. The callbacks run on the one main loop, so it needs no lock. */
static guint32 scheme;
static GDBusConnection *bus;

static void on_call(GDBusConnection *c, const char *sender, const char *path, const char *iface, const char *method,
                    GVariant *params, GDBusMethodInvocation *call, gpointer data) {
    (void)c; (void)sender; (void)path; (void)iface; (void)data;
    const char *space, *key;
    /* "&s" lends pointers into params, so neither string is freed here. */
    g_variant_get(params, "(&s&s)", &space, &key);
    if (g_strcmp0(space, "org.freedesktop.appearance") || g_strcmp0(key, "color-scheme")) {
        g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.portal.Error.NotFound", "no such setting");
        return;
    }
    GVariant *value = g_variant_new_uint32(scheme);
    /* Read answers with one variant layer more than ReadOne. With scheme 1, ReadOne returns
       <uint32 1> inside the reply tuple and Read returns <<uint32 1>>, since "(v)" adds a layer to
       both. */
    if (g_strcmp0(method, "Read") == 0) value = g_variant_new_variant(value);
    g_dbus_method_invocation_return_value(call, g_variant_new("(v)", value));
}

static GVariant *on_get(GDBusConnection *c, const char *sender, const char *path, const char *iface,
                        const char *name, GError **error, gpointer data) {
    (void)c; (void)sender; (void)path; (void)iface; (void)name; (void)error; (void)data;
    /* The description declares one property, version, so the name need not be looked at. */
    return g_variant_new_uint32(2);
}

static gboolean on_line(GIOChannel *in, GIOCondition cond, gpointer data) {
    (void)cond; (void)data;
    char *line = NULL;
    /* End of input or a read error ends the process with success, so closing its standard input is
       the way to stop it. */
    if (g_io_channel_read_line(in, &line, NULL, NULL, NULL) != G_IO_STATUS_NORMAL) exit(0);
    /* The line still has its newline, where strtoul stops: "2\n" gives 2. Text without a leading
       number gives 0. The value is stored before the signal goes out, so a client that reads again
       on the signal gets the new one. */
    scheme = (guint32)strtoul(line, NULL, 10);
    g_free(line);
    g_dbus_connection_emit_signal(bus, NULL, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings",
                                  "SettingChanged",
                                  g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme",
                                                g_variant_new_uint32(scheme)), NULL);
    /* Flushed before the line is printed, so whoever reads "changed" knows the signal has already
       left this process. */
    g_dbus_connection_flush_sync(bus, NULL, NULL);
    printf("changed %u\n", scheme);
    fflush(stdout);
    return TRUE;
}

static void on_name(GDBusConnection *c, const char *name, gpointer data) {
    (void)c; (void)name; (void)data;
    printf("ready\n");
    fflush(stdout);
}

/* Also runs when the name cannot be had at the start because another process owns it, so a test
   sees a failed exit rather than waiting for "ready". */
static void on_lost(GDBusConnection *c, const char *name, gpointer data) {
    (void)c; (void)name; (void)data;
    fprintf(stderr, "lost the portal name\n");
    exit(1);
}

int main(int argc, char **argv) {
    scheme = argc > 1 ? (guint32)strtoul(argv[1], NULL, 10) : 0;
    GError *error = NULL;
    bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
    if (!bus) { fprintf(stderr, "%s\n", error->message); return 1; }
    GDBusNodeInfo *info = g_dbus_node_info_new_for_xml(kXml, NULL);
    static const GDBusInterfaceVTable vtable = {on_call, on_get, NULL, {0}};
    /* The object is registered before the name is requested, so a client that sees the name appear
       finds the object already there. */
    if (!g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", info->interfaces[0], &vtable,
                                           NULL, NULL, &error)) {
        fprintf(stderr, "%s\n", error->message);
        return 1;
    }
    g_bus_own_name_on_connection(bus, "org.freedesktop.portal.Desktop", G_BUS_NAME_OWNER_FLAGS_NONE, on_name,
                                 on_lost, NULL, NULL);
    GIOChannel *in = g_io_channel_unix_new(0);
    /* G_IO_HUP is watched too, so that a closed pipe with nothing left to read still reaches
       on_line and ends the process. */
    g_io_add_watch(in, G_IO_IN | G_IO_HUP, on_line, NULL);
    g_main_loop_run(g_main_loop_new(NULL, FALSE));
    return 0;
}
