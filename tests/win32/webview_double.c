/* A test double of the WebView2 runtime: a DLL named WebView2Loader.dll that
 * exports the loader's two entry points and implements the environment,
 * controller, web view, settings, request/response and event-argument objects
 * the program uses. It plays one scenario (ZANFORA_DOUBLE_SCENARIO: run,
 * environment-fails, controller-fails, stay: the page opens and nothing more, or one of
 * the later scenarios: ask, browser-fails, services) and writes what the program did to the
 * log file ZANFORA_DOUBLE_LOG, one line per event; the bodies of the answers
 * to the requests listed in ZANFORA_DOUBLE_REQUESTS go to ZANFORA_DOUBLE_OUT.
 * Every object counts its references; at the end the log says how many are
 * left. Methods the program is not expected to call answer E_NOTIMPL and say
 * so in the log. */
#define COBJMACROS
#include <windows.h>
#include <WebView2.h>
#include <shlwapi.h>
#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* The numbers show up in the log, where not_expected prints the kind of the object that was
   called: 2 is the view, 5 a request. A new kind belongs at the end, or the old numbers change
   their meaning. */
enum Kind { ENVIRONMENT, CONTROLLER, VIEW, SETTINGS, RESPONSE, REQUEST, RESOURCE_ARGS, MESSAGE_ARGS,
            NAVIGATION_ARGS, NEW_WINDOW_ARGS, FAILED_ARGS, DOWNLOAD_ARGS, DIALOG_ARGS, DEFERRAL, MENU_ARGS,
            MENU_TARGET, MENU_ITEM };

/* One layout stands behind the COM objects of the double. The vtable pointer must stay the first
   member, because a COM interface pointer points at exactly that; this is what lets an Object be
   cast to an interface and back. The other fields are shared out by kind, so what one means
   depends on the object it sits in. */
typedef struct Object {
    const void* vtbl;
    LONG refs;
    enum Kind kind;
    /* The interfaces that query answers to, without gaps, since the search stops at the first
       null. IUnknown need not be listed, as query knows it by itself. */
    const IID* iids[8];
    /* Also the suggested path of a download and the name of a menu entry. The text is freed with
       free, so it must come from own or malloc. */
    wchar_t* uri;      /* request, navigation and window arguments; message source */
    /* Also the text of a question, and for a download the path the program chose, null while it
       has chosen none. */
    wchar_t* json;     /* message */
    /* In a question and its log lines this field carries the number of the question. */
    BOOL gesture;
    /* For a question it means accepted, for a menu target editable, and in a deferral it counts
       the completions. */
    BOOL decided;      /* cancel / handled */
    /* An owned reference, given back by release_object. A question keeps its deferral here and the
       menu's arguments keep their target. */
    struct Object* child;  /* controller: view; view: settings; resource args: request */
    struct Object* response;
    IStream* stream;
    /* The HTTP status of a response, the kind of a question or menu entry, or in a deferral the
       number of its question. */
    int status;
    wchar_t* reason;
    wchar_t* headers;
} Object;

static FILE* journal;
/* Objects made and not yet freed: make and menu_case add one, release_object takes one off, and
   DllMain logs what remains. */
static LONG live;
/* At most one of these four is set, since they come from comparing one scenario name. With none of
   them and none of the later scenarios' flags set, the page's full part is played. */
static int environment_fails, controller_fails, stay, calls;
/* The window the program wanted its controller in. It gets the WM_CLOSE at the end and is the one
   measured and asked for its icons. */
static HWND parent;
static Object* the_environment;
static int navigations;
/* The bridge key, cut out of the first script that holds one. Messages from the double's page
   carry it, so the program must add that script before the page is played. */
static wchar_t key[128];

/* ---- the journal ---- */

static void note(const char* format, ...) {
    /* Without a log file the scenario still plays, just silently. */
    if (!journal) return;
    va_list args;
    va_start(args, format);
    vfprintf(journal, format, args);
    va_end(args);
    fputc('\n', journal);
    /* Flushing after each line keeps the log complete up to the last event, even if the process is
       ended by force. */
    fflush(journal);
}

/* Four static buffers are used in turn, so one note call can hold up to four results at once; a
   fifth call writes over the first. The environment's log line needs two of them. Null gives an
   empty text. */
static char* utf8(const wchar_t* text) {
    static char buffers[4][65536];
    static int next;
    char* out = buffers[next++ % 4];
    out[0] = 0;
    if (text) WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof buffers[0], NULL, NULL);
    return out;
}

/* For strings handed to the program: WebView2 callers free what they get with CoTaskMemFree, so it
   must come from CoTaskMemAlloc. Strings the double keeps come from own and are freed with free;
   the two kinds must not be mixed. The text must not be null. */
static wchar_t* copy(const wchar_t* text) {
    size_t n = wcslen(text) + 1;
    wchar_t* out = CoTaskMemAlloc(n * sizeof(wchar_t));
    memcpy(out, text, n * sizeof(wchar_t));
    return out;
}

static wchar_t* own(const wchar_t* text) { return text ? _wcsdup(text) : NULL; }

/* ---- the objects ---- */

static HRESULT STDMETHODCALLTYPE not_expected(void* self) {
    /* This one function stands in slots of many signatures. It reads nothing but self, and under
       the x64 calling convention the caller cleans up the arguments, so the ones it ignores do no
       harm. */
    note("unexpected call on object %d", ((Object*)self)->kind);
    return E_NOTIMPL;
}

/* Each interface of an object is answered with the same pointer, since later COM interfaces begin
   with the slots of the ones they extend and one vtable can serve them together. The caller gets a
   reference of its own and must release it. */
static HRESULT STDMETHODCALLTYPE query(void* self, REFIID iid, void** out) {
    Object* object = self;
    *out = NULL;
    if (IsEqualIID(iid, &IID_IUnknown)) goto found;
    for (int i = 0; i < 8 && object->iids[i]; ++i)
        if (IsEqualIID(iid, object->iids[i])) goto found;
    return E_NOINTERFACE;
found:
    *out = object;
    InterlockedIncrement(&object->refs);
    return S_OK;
}

static ULONG STDMETHODCALLTYPE add_ref(void* self) { return (ULONG)InterlockedIncrement(&((Object*)self)->refs); }

static void release_object(Object* object);
static ULONG STDMETHODCALLTYPE release(void* self) {
    Object* object = self;
    /* The count is kept in a local variable because the object may be gone after release_object,
       and then its refs can no longer be read. */
    LONG left = InterlockedDecrement(&object->refs);
    if (left == 0) release_object(object);
    return (ULONG)left;
}

/* Runs when the last reference goes. Releasing the child may free it too and so on down the chain:
   a controller that was not closed takes its view along, and the view its settings. Child and
   response are released by the general function and not through their vtable, so an Items
   collection, which needs items_release, must not be put there. */
static void release_object(Object* object) {
    if (object->child) release(object->child);
    if (object->response) release(object->response);
    /* The stream is the program's object, not one of the double's, so it is released through its
       own vtable. */
    if (object->stream) IStream_Release(object->stream);
    free(object->uri);
    free(object->json);
    free(object->reason);
    free(object->headers);
    free(object);
    InterlockedDecrement(&live);
}

/* Every slot of a vtable not filled in below answers not_expected. */
static void fill(void* vtbl, size_t size) {
    /* A COM vtable is a row of function pointers, so it can be filled as an array. This overwrites
       the whole table and must therefore come before the single slots are set. The first three
       slots are those of IUnknown in each COM interface. */
    void (**slots)(void) = vtbl;
    for (size_t i = 0; i < size / sizeof *slots; ++i) slots[i] = (void (*)(void))not_expected;
    slots[0] = (void (*)(void))query;
    slots[1] = (void (*)(void))add_ref;
    slots[2] = (void (*)(void))release;
}

/* The new object has one reference, which belongs to the caller. Storing it in another object's
   child hands that reference over without an add_ref. Unused ids are passed as NULL; more than
   four are written into iids afterwards, as finish_controller does. */
static Object* make(enum Kind kind, const void* vtbl, const IID* a, const IID* b, const IID* c, const IID* d) {
    Object* object = calloc(1, sizeof *object);
    object->vtbl = vtbl;
    object->refs = 1;
    object->kind = kind;
    object->iids[0] = a;
    object->iids[1] = b;
    object->iids[2] = c;
    object->iids[3] = d;
    InterlockedIncrement(&live);
    return object;
}

/* ---- handlers the program registered ---- */

enum Event { RESOURCE, MESSAGE, NAVIGATION, FRAME_NAVIGATION, NEW_WINDOW, DIALOG, FAILED, DOWNLOAD, CONTEXT_MENU,
             /* Stands last, so its value is the number of events and sizes the two tables below. */
             EVENTS };
/* Indexed by enum Event, so the order of the names must follow the order there. */
static const char* event_names[EVENTS] = {"WebResourceRequested", "WebMessageReceived", "NavigationStarting",
                                          "FrameNavigationStarting", "NewWindowRequested", "ScriptDialogOpening",
                                          "ProcessFailed", "DownloadStarting", "ContextMenuRequested"};
/* One handler for each event, held with a reference from subscribe until unsubscribe. DllMain
   counts those that are left. */
static IUnknown* handlers[EVENTS];

/* The handler interfaces differ in their argument types, but each has Invoke right behind the
   three slots of IUnknown, taking a sender and an arguments pointer. Pointers are passed alike
   whatever they point to, so one type can call them all through slot 3. */
typedef HRESULT(STDMETHODCALLTYPE* Invoke)(void* self, void* a, void* b);
/* The handler runs inside this call, so the caller can read from the arguments what was decided as
   soon as it returns. Without a handler the arguments keep their zero values, which read as
   allowed, opened or not accepted. */
static void fire(enum Event event, Object* view, Object* args) {
    IUnknown* handler = handlers[event];
    if (!handler) {
        note("no handler for %s", event_names[event]);
        return;
    }
    Invoke invoke = (Invoke)((void**)handler->lpVtbl)[3];
    invoke(handler, view, args);
}

/* The token is the event's number plus one: WebResourceRequested gets 1, ContextMenuRequested 9. A
   token left at zero therefore matches no event when it comes back. */
static HRESULT subscribe(enum Event event, IUnknown* handler, EventRegistrationToken* token) {
    if (handlers[event]) note("second handler for %s", event_names[event]);
    IUnknown_AddRef(handler);
    handlers[event] = handler;
    token->value = event + 1;
    note("add %s", event_names[event]);
    return S_OK;
}

static HRESULT unsubscribe(enum Event event, EventRegistrationToken token) {
    /* The token must belong to this very event. The message token 2 given to the removal of
       NavigationStarting, which expects 3, is noted and refused, and the handler stays. A second
       removal with the right token is refused as well, because the entry is already empty. */
    if (token.value != event + 1 || !handlers[event]) {
        note("remove %s with a wrong token", event_names[event]);
        return E_INVALIDARG;
    }
    IUnknown_Release(handlers[event]);
    handlers[event] = NULL;
    note("remove %s", event_names[event]);
    return S_OK;
}

/* Makes an add and a remove function with the exact signatures of the vtable slots, both passing
   on to the shared functions above. NAME becomes part of the two function names that set_up puts
   into the table. */
#define SUBSCRIPTION(NAME, EVENT, HANDLER)                                                               \
    static HRESULT STDMETHODCALLTYPE add_##NAME(ICoreWebView2_4* self, HANDLER* handler,                  \
                                                EventRegistrationToken* token) {                           \
        (void)self;                                                                                        \
        return subscribe(EVENT, (IUnknown*)handler, token);                                               \
    }                                                                                                      \
    static HRESULT STDMETHODCALLTYPE remove_##NAME(ICoreWebView2_4* self, EventRegistrationToken token) { \
        (void)self;                                                                                        \
        return unsubscribe(EVENT, token);                                                                  \
    }
/* The two navigation events share a handler type but have entries of their own, so the program may
   register the same handler for both. */
SUBSCRIPTION(resource, RESOURCE, ICoreWebView2WebResourceRequestedEventHandler)
SUBSCRIPTION(message, MESSAGE, ICoreWebView2WebMessageReceivedEventHandler)
SUBSCRIPTION(navigation, NAVIGATION, ICoreWebView2NavigationStartingEventHandler)
SUBSCRIPTION(frame_navigation, FRAME_NAVIGATION, ICoreWebView2NavigationStartingEventHandler)
SUBSCRIPTION(new_window, NEW_WINDOW, ICoreWebView2NewWindowRequestedEventHandler)
SUBSCRIPTION(dialog, DIALOG, ICoreWebView2ScriptDialogOpeningEventHandler)
SUBSCRIPTION(failed, FAILED, ICoreWebView2ProcessFailedEventHandler)
SUBSCRIPTION(download, DOWNLOAD, ICoreWebView2DownloadStartingEventHandler)

/* ---- the steps, run from the program's own message loop ---- */

static void schedule(void (*step)(void));
/* There is room for one step. Scheduling another before the timer fires replaces it: the first
   timer then runs the newer step and the second finds nothing to do. */
static void (*pending_step)(void);
static void CALLBACK on_timer(HWND window, UINT message, UINT_PTR id, DWORD time) {
    (void)window, (void)message, (void)time;
    /* A timer repeats until it is killed. Killing it before the step matters because a handler
       called in the step may run a message loop of its own, in which the timer would fire again. */
    KillTimer(NULL, id);
    void (*step)(void) = pending_step;
    /* Emptied before the step runs, since the step may schedule its successor; emptying it
       afterwards would lose that one. */
    pending_step = NULL;
    if (step) step();
}
/* A timer without a window calls back when this thread dispatches its messages, so nothing happens
   until the program is back in its message loop. This gives the asynchronous order of the real
   runtime: the call that asks for an environment, a controller or a page returns first, and the
   answer comes later on the same thread. */
static void schedule(void (*step)(void)) {
    pending_step = step;
    SetTimer(NULL, 0, 1, on_timer);
}

/* ---- settings ---- */
/* Room for the later interfaces' slots (see "later scenarios"); the first ones are Settings3's. */
static union { ICoreWebView2Settings3Vtbl first; ICoreWebView2Settings6Vtbl full; } settings_vtbls;
/* Two typed names for the same memory. This works because the Settings6 table starts with the
   slots of the Settings3 table: set_up fills the front through the first name, set_up_later writes
   through the second. */
#define settings_vtbl (settings_vtbls.first)
#define settings_full_vtbl (settings_vtbls.full)
/* The setters log the value and keep nothing. The double plays the same events whatever the
   program has set. */
static HRESULT STDMETHODCALLTYPE put_dialogs(ICoreWebView2Settings3* self, BOOL on) {
    (void)self;
    note("settings: default script dialogs %d", on);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE put_zoom(ICoreWebView2Settings3* self, BOOL on) {
    (void)self;
    note("settings: zoom control %d", on);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE put_keys(ICoreWebView2Settings3* self, BOOL on) {
    (void)self;
    note("settings: browser accelerator keys %d", on);
    return S_OK;
}

/* ---- event arguments ---- */
static ICoreWebView2WebResourceRequestVtbl request_vtbl;
/* Beyond IUnknown its slots stay at not_expected. The program makes a response and hands it back,
   and request_case reads the fields of the object directly. */
static ICoreWebView2WebResourceResponseVtbl response_vtbl;
static ICoreWebView2WebResourceRequestedEventArgsVtbl resource_args_vtbl;
static ICoreWebView2WebMessageReceivedEventArgsVtbl message_args_vtbl;
static ICoreWebView2NavigationStartingEventArgsVtbl navigation_args_vtbl;
static ICoreWebView2NewWindowRequestedEventArgsVtbl new_window_args_vtbl;
static ICoreWebView2ProcessFailedEventArgsVtbl failed_args_vtbl;
static ICoreWebView2DownloadStartingEventArgsVtbl download_args_vtbl;

/* Each call gives a new copy that the program has to free. The getters for sources, addresses and
   messages below do the same. */
static HRESULT STDMETHODCALLTYPE request_uri(ICoreWebView2WebResourceRequest* self, LPWSTR* uri) {
    *uri = copy(((Object*)self)->uri);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE args_request(ICoreWebView2WebResourceRequestedEventArgs* self,
                                              ICoreWebView2WebResourceRequest** request) {
    Object* args = (Object*)self;
    /* The program releases what a getter gives it. Without this reference, that release would free
       the request while the arguments still point to it. */
    add_ref(args->child);
    *request = (ICoreWebView2WebResourceRequest*)args->child;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE args_put_response(ICoreWebView2WebResourceRequestedEventArgs* self,
                                                   ICoreWebView2WebResourceResponse* response) {
    Object* args = (Object*)self;
    /* The last response put is the one that counts; an earlier one is given back first. */
    if (args->response) release(args->response);
    /* The program may release its own reference before the handler returns. This one keeps the
       response alive until request_case has written its body and its log line. */
    add_ref(response);
    args->response = (Object*)response;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE message_source(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* source) {
    *source = copy(((Object*)self)->uri);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE message_json(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* json) {
    *json = copy(((Object*)self)->json);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE navigation_uri(ICoreWebView2NavigationStartingEventArgs* self, LPWSTR* uri) {
    *uri = copy(((Object*)self)->uri);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE navigation_gesture(ICoreWebView2NavigationStartingEventArgs* self, BOOL* gesture) {
    *gesture = ((Object*)self)->gesture;
    return S_OK;
}
/* The decision is just stored; navigation_case reads it once the handler has returned. A program
   that does not call this leaves the navigation allowed. */
static HRESULT STDMETHODCALLTYPE navigation_cancel(ICoreWebView2NavigationStartingEventArgs* self, BOOL cancel) {
    ((Object*)self)->decided = cancel;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE window_uri(ICoreWebView2NewWindowRequestedEventArgs* self, LPWSTR* uri) {
    *uri = copy(((Object*)self)->uri);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE window_gesture(ICoreWebView2NewWindowRequestedEventArgs* self, BOOL* gesture) {
    *gesture = ((Object*)self)->gesture;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE window_handled(ICoreWebView2NewWindowRequestedEventArgs* self, BOOL handled) {
    ((Object*)self)->decided = handled;
    return S_OK;
}
/* The kind is fixed to the page's process. An end of the browser process is told through a second
   vtable with browser_failed_kind. */
static HRESULT STDMETHODCALLTYPE failed_kind(ICoreWebView2ProcessFailedEventArgs* self,
                                             COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
    (void)self;
    *kind = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE download_path(ICoreWebView2DownloadStartingEventArgs* self, LPWSTR* path) {
    *path = copy(((Object*)self)->uri);
    return S_OK;
}
/* The suggested path stays in uri and the chosen one goes to json, so that download_case can log
   them side by side. Putting a path twice frees the first. */
static HRESULT STDMETHODCALLTYPE download_put_path(ICoreWebView2DownloadStartingEventArgs* self, LPCWSTR path) {
    Object* args = (Object*)self;
    free(args->json);
    args->json = own(path);
    return S_OK;
}

/* ---- the web view ---- */
/* Room for ICoreWebView2_11's slots (see "later scenarios"); the first ones are ICoreWebView2_4's. */
static union { ICoreWebView2_4Vtbl first; ICoreWebView2_11Vtbl full; } view_vtbls;
/* Two typed names for one table, as with the settings: the ICoreWebView2_4 slots in front, the
   later ones behind them. */
#define view_vtbl (view_vtbls.first)
#define view_full_vtbl (view_vtbls.full)
/* Points at the view of the latest controller without holding a reference; the controller owns it.
   The steps fire their events with it, so they need a controller that has not been closed. */
static Object* the_view;

static HRESULT STDMETHODCALLTYPE view_settings(ICoreWebView2_4* self, ICoreWebView2Settings** settings) {
    Object* view = (Object*)self;
    /* The view keeps its own reference to the settings, so the program can release this one as
       soon as it has set them. */
    add_ref(view->child);
    *settings = (ICoreWebView2Settings*)view->child;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE view_add_script(ICoreWebView2_4* self, LPCWSTR script,
                                                 ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* done) {
    (void)self;
    const wchar_t* at = wcsstr(script, L"const key = \"");
    /* The key is the text up to the next quotation mark, at most 127 characters: a script with
       const key = "ab12" gives ab12. Later scripts do not replace a key once found. */
    if (at && !key[0]) {
        at += wcslen(L"const key = \"");
        size_t n = 0;
        while (at[n] && at[n] != L'"' && n + 1 < sizeof key / sizeof *key) ++n;
        wcsncpy(key, at, n);
        key[n] = 0;
    }
    /* The length and the recognised parts go to the log instead of the script itself. The host
       interface is named when both of its marks are found, the link script when its command is. */
    note("script at document start: %zu characters%s%s", wcslen(script),
         wcsstr(script, L"__HOST__") && wcsstr(script, L"postMessage") ? ", the host interface" : "",
         wcsstr(script, L"opener:open_url") ? ", the link script" : "");
    /* Completion handlers of scripts are not called here, so one that is passed gets noted. */
    if (done) note("unexpected completion handler for a script");
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE view_filter(ICoreWebView2_4* self, LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    (void)self;
    /* A filter is logged and not applied: request_case fires the event for each address in the
       list, whether or not a filter covers it. */
    note("filter %s context %d", utf8(uri), (int)context);
    return S_OK;
}
static void play_page(void);
static void play_calls(void);
static void close_window(void);
/* Counts the scripts run since the program started and is not reset. next_calls waits for it to
   leave zero. */
static LONG scripts_run;
static BOOL later_scenario_navigated(void);
static HRESULT STDMETHODCALLTYPE view_navigate(ICoreWebView2_4* self, LPCWSTR uri) {
    (void)self;
    note("navigate %s", utf8(uri));
    /* The later scenarios come first. They set off their own step each time a page is opened, and
       the counting below is then left alone. */
    if (later_scenario_navigated()) return S_OK;
    /* The first page opened starts the page's part or the list of calls. A second one is the
       reload that play_page provokes by reporting the end of the page's process, and it closes the
       window. A program that does not load the page again thus keeps its window open, and the test
       sees a run that does not end. In the stay scenario nothing is scheduled. */
    if (!stay) schedule(++navigations == 1 ? (calls ? play_calls : play_page) : close_window);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE view_execute_script(ICoreWebView2_4* self, LPCWSTR script,
                                                     ICoreWebView2ExecuteScriptCompletedHandler* done) {
    (void)self;
    note("script run %s", utf8(script));
    if (done) note("unexpected completion handler for a script run");
    InterlockedIncrement(&scripts_run);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE view_post_json(ICoreWebView2_4* self, LPCWSTR json) {
    (void)self;
    note("posted %s", utf8(json));
    return S_OK;
}

/* ---- the controller ---- */
static ICoreWebView2ControllerVtbl controller_vtbl;
static HRESULT STDMETHODCALLTYPE controller_view(ICoreWebView2Controller* self, ICoreWebView2** view) {
    Object* controller = (Object*)self;
    /* Close has dropped the view, so a later request is noted and fails instead of handing out a
       null pointer as a success. */
    if (!controller->child) {
        note("the view asked for after Close");
        return E_FAIL;
    }
    add_ref(controller->child);
    *view = (ICoreWebView2*)controller->child;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE controller_bounds(ICoreWebView2Controller* self, RECT bounds) {
    (void)self;
    note("bounds %ldx%ld", bounds.right - bounds.left, bounds.bottom - bounds.top);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE controller_visible(ICoreWebView2Controller* self, BOOL visible) {
    (void)self;
    note("visible %d", visible);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE controller_close(ICoreWebView2Controller* self) {
    Object* controller = (Object*)self;
    note("controller closed");
    /* Handlers the program has not removed by now are named in the log. They stay held, and
       DllMain counts them again at the end unless they are removed in between. */
    for (int event = 0; event < EVENTS; ++event)
        if (handlers[event]) note("still subscribed at Close: %s", event_names[event]);
    /* Closing gives back the controller's reference to the view. Clearing the pointer keeps
       release_object, or a second Close, from giving it back twice. */
    if (controller->child) release(controller->child);
    controller->child = NULL;
    return S_OK;
}

/* ---- the environment ---- */
static ICoreWebView2EnvironmentVtbl environment_vtbl;
/* Each of the two completion handlers is held with a reference from the program's request until
   the scheduled step has answered it. */
static ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* controller_done;
static ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* environment_done;

static void finish_controller(void) {
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done = controller_done;
    /* Cleared before Invoke, because the program may ask for another controller from inside the
       callback and would set it anew. */
    controller_done = NULL;
    if (controller_fails) {
        done->lpVtbl->Invoke(done, E_ACCESSDENIED, NULL);
    } else {
        /* Settings, view and controller are chained by handing over the one reference each is made
           with: the settings go to the view, the view to the controller. Releasing the controller
           for the last time is then enough to free all three, unless the program still holds one
           of them. */
        Object* settings = make(SETTINGS, &settings_vtbl, &IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings2,
                                &IID_ICoreWebView2Settings3, NULL);
        the_view = make(VIEW, &view_vtbl, &IID_ICoreWebView2, &IID_ICoreWebView2_2, &IID_ICoreWebView2_3,
                        &IID_ICoreWebView2_4);
        /* A fifth id, more than make takes. The view answers to versions up to 4 and to 11; asking
           for one of the versions between gives E_NOINTERFACE, although their slots lie in the
           table. */
        the_view->iids[4] = &IID_ICoreWebView2_11;
        /* Goes into the slot that was passed as NULL above. Leaving it empty would hide the two
           ids behind it, as query stops at the first null. */
        settings->iids[3] = &IID_ICoreWebView2Settings4;
        settings->iids[4] = &IID_ICoreWebView2Settings5;
        settings->iids[5] = &IID_ICoreWebView2Settings6;
        the_view->child = settings;
        Object* controller = make(CONTROLLER, &controller_vtbl, &IID_ICoreWebView2Controller, NULL, NULL, NULL);
        controller->child = the_view;
        done->lpVtbl->Invoke(done, S_OK, (ICoreWebView2Controller*)controller);
        /* The program must have added its own reference during Invoke to keep the controller. If
           it did not, controller, view and settings are freed here. */
        release(controller);
    }
    done->lpVtbl->Release(done);
}

static HRESULT STDMETHODCALLTYPE environment_controller(ICoreWebView2Environment* self, HWND window,
                                                        ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* done) {
    (void)self;
    wchar_t type[128] = L"";
    /* The class name shows in the log which of its windows the program put the web view in. */
    GetClassNameW(window, type, 128);
    note("create controller in a window of class %s", utf8(type));
    parent = window;
    /* The answer comes from a later timer step, after the caller may have released its own
       reference to the handler. finish_controller releases this one. */
    done->lpVtbl->AddRef(done);
    controller_done = done;
    schedule(finish_controller);
    return S_OK;
}
/* Called by the program while it handles a request. The response starts with one reference, the
   program's; putting it on the arguments adds another. */
static HRESULT STDMETHODCALLTYPE environment_response(ICoreWebView2Environment* self, IStream* content, int status,
                                                      LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) {
    (void)self;
    Object* made = make(RESPONSE, &response_vtbl, &IID_ICoreWebView2WebResourceResponse, NULL, NULL, NULL);
    /* The content may be null, for an answer without a body. Otherwise the stream lives until the
       response is freed. */
    if (content) IStream_AddRef(content);
    made->stream = content;
    made->status = status;
    made->reason = own(reason);
    made->headers = own(headers);
    *response = (ICoreWebView2WebResourceResponse*)made;
    return S_OK;
}

static void finish_environment(void) {
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done = environment_done;
    environment_done = NULL;
    if (environment_fails) {
        /* The code WebView2 gives when it finds no runtime. As with a failed controller, the
           handler gets a null object along with it. */
        done->lpVtbl->Invoke(done, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), NULL);
    } else {
        the_environment = make(ENVIRONMENT, &environment_vtbl, &IID_ICoreWebView2Environment, NULL, NULL, NULL);
        done->lpVtbl->Invoke(done, S_OK, (ICoreWebView2Environment*)the_environment);
        /* The static pointer holds no reference; from here on the environment lives by what the
           program has taken. */
        release(the_environment);
    }
    done->lpVtbl->Release(done);
}

/* ---- the page's part ---- */

static void navigation_case(enum Event event, const wchar_t* uri, BOOL gesture) {
    Object* args = make(NAVIGATION_ARGS, &navigation_args_vtbl, &IID_ICoreWebView2NavigationStartingEventArgs, NULL,
                        NULL, NULL);
    args->uri = own(uri);
    args->gesture = gesture;
    /* The handler's own log lines come before the verdict noted below. An allowed navigation has
       no further effect: no page is loaded and no other event follows from it. */
    fire(event, the_view, args);
    note("%s %s gesture %d: %s", event == NAVIGATION ? "navigation" : "frame navigation", utf8(uri), gesture,
         args->decided ? "cancelled" : "allowed");
    release(args);
}

static void new_window_case(const wchar_t* uri, BOOL gesture) {
    Object* args = make(NEW_WINDOW_ARGS, &new_window_args_vtbl, &IID_ICoreWebView2NewWindowRequestedEventArgs, NULL,
                        NULL, NULL);
    args->uri = own(uri);
    args->gesture = gesture;
    /* Setting Handled is the one way to keep the new window from being logged as opened. */
    fire(NEW_WINDOW, the_view, args);
    note("new window %s gesture %d: %s", utf8(uri), gesture, args->decided ? "handled" : "opened");
    release(args);
}

/* Source and key are separate parameters, so a forgery can have one of them right and the other
   wrong. */
static void message_case(const wchar_t* source, const wchar_t* message_key, int id, const wchar_t* command,
                         const wchar_t* args_json) {
    wchar_t json[1024];
    /* The command goes in unescaped and the arguments as they stand, so those must already be
       JSON; 1023 characters is the limit. With the key ab12, id 1, the command greet and null, the
       text reads {"key":"ab12","id":1,"cmd":"greet","args":null,"bytes":false}. */
    swprintf(json, 1024, L"{\"key\":\"%ls\",\"id\":%d,\"cmd\":\"%ls\",\"args\":%ls,\"bytes\":false}", message_key, id,
             command, args_json);
    Object* args = make(MESSAGE_ARGS, &message_args_vtbl, &IID_ICoreWebView2WebMessageReceivedEventArgs, NULL, NULL,
                        NULL);
    args->uri = own(source);
    args->json = own(json);
    fire(MESSAGE, the_view, args);
    release(args);
}

static void download_case(const wchar_t* suggested) {
    Object* args = make(DOWNLOAD_ARGS, &download_args_vtbl, &IID_ICoreWebView2DownloadStartingEventArgs, NULL, NULL,
                        NULL);
    args->uri = own(suggested);
    fire(DOWNLOAD, the_view, args);
    /* No path in json means that the program left the suggestion as it was. */
    note("download %s -> %s", utf8(suggested), args->json ? utf8(args->json) : "unchanged");
    release(args);
}

/* Plays one request from the event to the finished answer: the handler is to put a response before
   it returns, and its body and log line are then taken from the response object. */
static void request_case(int index, const wchar_t* uri, const wchar_t* out_dir) {
    Object* request = make(REQUEST, &request_vtbl, &IID_ICoreWebView2WebResourceRequest, NULL, NULL, NULL);
    request->uri = own(uri);
    Object* args = make(RESOURCE_ARGS, &resource_args_vtbl, &IID_ICoreWebView2WebResourceRequestedEventArgs, NULL,
                        NULL, NULL);
    /* The arguments now own the request, so releasing them at the end covers both. */
    args->child = request;
    fire(RESOURCE, the_view, args);
    Object* response = args->response;
    if (!response) {
        note("response %d none", index);
    } else {
        char headers[4096] = "";
        const char* text = utf8(response->headers);
        /* Puts the headers on one log line: carriage returns are dropped and line feeds become a
           bar, so two headers A: 1 and B: 2 read A: 1|B: 2. The test on j keeps room for the
           character and the null after it; longer headers are cut. */
        for (size_t i = 0, j = 0; text[i] && j + 2 < sizeof headers; ++i) {
            if (text[i] == '\r') continue;
            headers[j++] = text[i] == '\n' ? '|' : text[i];
            headers[j] = 0;
        }
        wchar_t path[MAX_PATH];
        /* The file is named by the place in the request list, counted from zero: the third address
           gives 2.body. */
        swprintf(path, MAX_PATH, L"%ls\\%d.body", out_dir, index);
        FILE* body = _wfopen(path, L"wb");
        char chunk[65536];
        ULONG got = 0;
        LARGE_INTEGER start = {0};
        /* The program may have left the stream at its end after writing the body, so reading
           starts from the front. */
        if (response->stream) IStream_Seek(response->stream, start, STREAM_SEEK_SET, NULL);
        /* At the end of a stream IStream_Read can still report success, so it is the number of
           bytes read that stops the loop. If the file could not be opened, nothing is read and the
           response is logged all the same. */
        while (body && response->stream && SUCCEEDED(IStream_Read(response->stream, chunk, sizeof chunk, &got)) &&
               got > 0)
            fwrite(chunk, 1, got, body);
        if (body) fclose(body);
        note("response %d %d %s %s", index, response->status, utf8(response->reason), headers);
    }
    release(args);
}

/* A variable that is not set gives an empty text, which matches no scenario name and opens no log. */
static void env_text(const wchar_t* name, wchar_t* out, DWORD size) {
    out[0] = 0;
    GetEnvironmentVariableW(name, out, size);
}

static void play_page(void) {
    /* The page's own first navigation, which the runtime announces like any other after Navigate. */
    navigation_case(NAVIGATION, L"http://zanfora.localhost/index.html", FALSE);

    wchar_t list[MAX_PATH], out_dir[MAX_PATH];
    env_text(L"ZANFORA_DOUBLE_REQUESTS", list, MAX_PATH);
    env_text(L"ZANFORA_DOUBLE_OUT", out_dir, MAX_PATH);
    FILE* requests = _wfopen(list, L"rb");
    char line[2048];
    /* The index rises with each line, even an empty one, so the numbers in the log and in the file
       names fit the lines of the list. Without a list the loop is skipped and the rest still
       plays. */
    for (int index = 0; requests && fgets(line, sizeof line, requests); ++index) {
        line[strcspn(line, "\r\n")] = 0;
        wchar_t uri[2048];
        MultiByteToWideChar(CP_UTF8, 0, line, -1, uri, 2048);
        request_case(index, uri, out_dir);
    }
    if (requests) fclose(requests);

    /* The bridge: a call of the page, then forgeries. */
    message_case(L"http://zanfora.localhost/index.html", key, 1, L"greet", L"{\"name\":\"World\"}");
    /* The right key, but sent from a foreign page. */
    message_case(L"https://evil.example/page.html", key, 2, L"greet", L"{\"name\":\"World\"}");
    /* The right page, but a wrong key. */
    message_case(L"http://zanfora.localhost/index.html", L"0000", 3, L"greet", L"{\"name\":\"World\"}");
    /* This host merely begins like the page's. A check that compares the start of the address
       would take it for the page. */
    message_case(L"http://zanfora.localhost.evil/", key, 4, L"app:name", L"null");
    /* Source and key are both the page's here, so this is a genuine call again. */
    message_case(L"http://zanfora.localhost/index.html", key, 5, L"window:close", L"null");

    /* Navigations, frames and new windows. */
    navigation_case(NAVIGATION, L"http://zanfora.localhost/index.html?again", FALSE);
    /* The same address twice, with and without a gesture of the user, so that the log shows
       whether the gesture makes the difference. */
    navigation_case(NAVIGATION, L"https://example.com/", TRUE);
    navigation_case(NAVIGATION, L"https://example.com/", FALSE);
    navigation_case(NAVIGATION, L"data:image/png;base64,AAAA", FALSE);
    navigation_case(NAVIGATION, L"file:///C:/windows/win.ini", TRUE);
    /* The same kinds of address inside a frame, reported through the other event. */
    navigation_case(FRAME_NAVIGATION, L"https://example.com/", TRUE);
    navigation_case(FRAME_NAVIGATION, L"http://zanfora.localhost/index.html", FALSE);
    new_window_case(L"https://example.com/", TRUE);
    new_window_case(L"http://zanfora.localhost/index.html", TRUE);

    /* Downloads the page starts, with the runtime's suggested paths. */
    download_case(L"C:\\users\\root\\Downloads\\thumbnail.png");
    /* The suggestion climbs out of its folder with two dots; the log shows the path the program
       makes of it. */
    download_case(L"C:\\elsewhere\\..\\..\\story.webp");

    /* The page's process ends: the program is to load the page again. */
    Object* failed = make(FAILED_ARGS, &failed_args_vtbl, &IID_ICoreWebView2ProcessFailedEventArgs, NULL, NULL, NULL);
    note("render process exited");
    /* The last thing the page does. The reload the program answers with is the second navigation,
       and that one closes the window. */
    fire(FAILED, the_view, failed);
    release(failed);
}

static void close_window(void) {
    note("closing the window");
    /* Posted and not sent, so that this step has returned before the program begins to take the
       window and the web view down. */
    PostMessageW(parent, WM_CLOSE, 0, 0);
}

/* ---- the calls scenario: the page's own bridge calls, as its host interface posts them ---- */

/* ZANFORA_DOUBLE_CALLS names a UTF-8 file of lines "COMMAND<TAB>ARGS" (ARGS: the JSON the page's
 * JSON.stringify makes of its arguments, null without any), or "await-script": wait until the
 * program runs a script in the page (at most 10 s). The window closes after the last line. */
static FILE* call_lines;
/* Starts well above the ids used with message_case, which end at 21, so the answers in the log
   cannot be confused. */
static int call_id = 100;
/* The tick count at which waiting for a script ends; zero while nothing is awaited. */
static DWORD await_until;

/* Does the work of message_case for text from a file. The arguments can be far longer than its
   fixed buffer, so the message is built on the heap from the measured lengths; the 128 covers the
   fixed parts and the number. */
static void post_call(const char* command, const char* args_json) {
    size_t size = strlen(command) + strlen(args_json) + wcslen(key) + 128;
    char* json = malloc(size);
    snprintf(json, size, "{\"key\":\"%s\",\"id\":%d,\"cmd\":\"%s\",\"args\":%s,\"bytes\":false}", utf8(key), call_id++,
             command, args_json);
    /* The first conversion measures the text with its null, the second one below fills a buffer of
       that size. */
    int length = MultiByteToWideChar(CP_UTF8, 0, json, -1, NULL, 0);
    Object* args = make(MESSAGE_ARGS, &message_args_vtbl, &IID_ICoreWebView2WebMessageReceivedEventArgs, NULL, NULL,
                        NULL);
    args->uri = own(L"http://zanfora.localhost/index.html");
    args->json = malloc((size_t)length * sizeof(wchar_t));
    MultiByteToWideChar(CP_UTF8, 0, json, -1, args->json, length);
    free(json);
    note("call %s", command);
    fire(MESSAGE, the_view, args);
    release(args);
}

/* Makes the calls one after another in a single step, until the list ends or asks for a wait. The
   file stays open in a static variable, so the step after a wait goes on with the next line. */
static void next_calls(void) {
    /* Static because a megabyte would use up the default stack of a thread. */
    static char line[1 << 20];
    if (await_until) {
        /* The wait looks once per timer step and returns in between. It runs on the program's own
           thread, so blocking here would keep the program from running the very script that is
           awaited. A script run before the wait began counts too and ends it at once. */
        if (scripts_run == 0 && GetTickCount() < await_until) {
            schedule(next_calls);
            return;
        }
        if (scripts_run == 0) note("no script was run");
        await_until = 0;
    }
    while (call_lines && fgets(line, sizeof line, call_lines)) {
        line[strcspn(line, "\r\n")] = 0;
        if (strcmp(line, "await-script") == 0) {
            await_until = GetTickCount() + 10000;
            schedule(next_calls);
            return;
        }
        char* tab = strchr(line, '\t');
        /* A line without a tab is no call and is passed over. From greet, a tab and null come the
           command greet and the arguments null. */
        if (!tab) continue;
        *tab = 0;
        post_call(line, tab + 1);
    }
    /* Reached when the lines are used up, and also when there was no file; either way the window
       closes and the run ends. */
    if (call_lines) fclose(call_lines);
    call_lines = NULL;
    close_window();
}

static void play_calls(void) {
    wchar_t path[MAX_PATH];
    env_text(L"ZANFORA_DOUBLE_CALLS", path, MAX_PATH);
    call_lines = _wfopen(path, L"rb");
    if (!call_lines) note("no calls to make");
    next_calls();
}

/* ==== later scenarios ====
 * ask: the page asks four questions (a confirm, the confirm that erases the project, an alert,
 *   a confirm left open while the window closes); each is answered by whoever presses the dialog's
 *   buttons, the next asked once its deferral is completed. browser-fails: the browser process exits each time the page opens, until the
 *   program stops making the web view anew. services: the window's services through the bridge
 *   and the right button's menu. */

static int asking, browser_failing, services;

/* Top-level dialogs of this thread: the program's questions are shown on its UI thread. */
static BOOL CALLBACK count_dialog(HWND window, LPARAM count) {
    wchar_t type[16] = L"";
    GetClassNameW(window, type, 16);
    /* #32770 is the window class of standard dialogs, message boxes among them. */
    if (wcscmp(type, L"#32770") == 0 && IsWindowVisible(window)) ++*(int*)count;
    return TRUE;
}
static int dialogs_open(void) {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), count_dialog, (LPARAM)&count);
    return count;
}

/* -- ask: the question's args (status: kind, json: message, decided: accepted, child: deferral) -- */
static ICoreWebView2ScriptDialogOpeningEventArgsVtbl dialog_args_vtbl;
static ICoreWebView2DeferralVtbl deferral_vtbl;
/* Holds the reference from ask until deferral_complete gives it back. */
static Object* asked;  /* the question waiting for its deferral */
/* Questions asked so far, and therefore also the place of the next one in ask_next. */
static int question_number;

static HRESULT STDMETHODCALLTYPE dialog_uri(ICoreWebView2ScriptDialogOpeningEventArgs* self, LPWSTR* uri) {
    (void)self;
    *uri = copy(L"http://zanfora.localhost/index.html");
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE dialog_kind(ICoreWebView2ScriptDialogOpeningEventArgs* self,
                                             COREWEBVIEW2_SCRIPT_DIALOG_KIND* kind) {
    *kind = (COREWEBVIEW2_SCRIPT_DIALOG_KIND)((Object*)self)->status;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE dialog_message(ICoreWebView2ScriptDialogOpeningEventArgs* self, LPWSTR* message) {
    *message = copy(((Object*)self)->json);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE dialog_accept(ICoreWebView2ScriptDialogOpeningEventArgs* self) {
    Object* args = (Object*)self;
    /* The number of the question is read from gesture, where ask has put it. */
    note("question %d accepted%s", args->gesture, args->decided ? " again" : "");
    args->decided = TRUE;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE dialog_deferral(ICoreWebView2ScriptDialogOpeningEventArgs* self,
                                                 ICoreWebView2Deferral** deferral) {
    Object* args = (Object*)self;
    if (args->child) note("question %d: a second deferral", args->gesture);
    /* Two references come out of this: the one from make goes to the program, the added one stays
       with the question and shows ask that a deferral was taken. The number is copied because a
       late second completion has to be logged when the question itself is gone. */
    Object* made = make(DEFERRAL, &deferral_vtbl, &IID_ICoreWebView2Deferral, NULL, NULL, NULL);
    made->status = args->gesture;
    if (!args->child) {
        add_ref(made);
        args->child = made;
    }
    *deferral = (ICoreWebView2Deferral*)made;
    return S_OK;
}

static void ask_next(void);
static HRESULT STDMETHODCALLTYPE deferral_complete(ICoreWebView2Deferral* self) {
    Object* deferral = (Object*)self;
    /* The first completion counts. Any later one is noted and does not move the scenario on. */
    if (deferral->decided++) {
        note("question %d completed again", deferral->status);
        return S_OK;
    }
    /* The answer is read at this moment, so Accept has to come before Complete. -1 is logged when
       no question is waiting. */
    note("question %d completed: accepted %d", deferral->status, asked ? asked->decided : -1);
    if (asked) release(asked);
    asked = NULL;
    /* The next question comes from the message loop, after the program's code that completed this
       one has returned. */
    schedule(ask_next);
    return S_OK;
}

static void ask(COREWEBVIEW2_SCRIPT_DIALOG_KIND kind, const wchar_t* message) {
    Object* args = make(DIALOG_ARGS, &dialog_args_vtbl, &IID_ICoreWebView2ScriptDialogOpeningEventArgs, NULL, NULL,
                        NULL);
    args->status = kind;
    args->json = own(message);
    args->gesture = ++question_number;
    note("question %d asked", question_number);
    fire(DIALOG, the_view, args);
    /* The dialogs are counted as soon as the handler is back. A taken deferral with a dialog open
       shows that the question is on the screen while the message loop goes on; a handler that
       waited for the answer itself would return with its dialog already closed. */
    note("question %d handler returned: deferral %s, %d dialogs open", question_number,
         args->child ? "taken" : "none", dialogs_open());
    if (args->child) {
        asked = args;  /* answered when its deferral is completed */
    } else {
        /* Without a deferral the answer is final when the handler returns, so the question is
           freed and the next one scheduled from here. */
        note("question %d answered at once: accepted %d", question_number, args->decided);
        release(args);
        schedule(ask_next);
    }
}

/* The number asked so far picks the question: 0 leads to the first, 3 to the last. ask raises the
   number, so each step moves on by one. */
static void ask_next(void) {
    switch (question_number) {
        case 0: ask(COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM, L"Open the sample project?"); break;
        case 1:
            ask(COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM,
                L"\u30d7\u30ed\u30b8\u30a7\u30af\u30c8\u3092\u521d\u671f\u5316\u3057\u307e\u3059\u304b\uff1f"
                L"\u4fdd\u5b58\u3055\u308c\u305f\u30c7\u30fc\u30bf\u306f\u5b8c\u5168\u306b\u6d88\u53bb\u3055\u308c"
                L"\u307e\u3059\u3002");
            break;
        case 2: ask(COREWEBVIEW2_SCRIPT_DIALOG_KIND_ALERT, L"The picture is too large."); break;
        case 3: ask(COREWEBVIEW2_SCRIPT_DIALOG_KIND_CONFIRM, L"Replace the picture?"); break;  /* closed unanswered */
        /* Completing the fourth question leads here once more with the number 4, and the scenario
           ends without another question. */
        default: break;
    }
}

/* -- browser-fails -- */
static ICoreWebView2ProcessFailedEventArgsVtbl browser_failed_args_vtbl;
/* Counts the ends reported so far, the page process's among them. */
static int browser_failures;
enum { BROWSER_FAILURES_SHOWN = 4 };  /* one more than the program's budget of a minute */

static HRESULT STDMETHODCALLTYPE browser_failed_kind(ICoreWebView2ProcessFailedEventArgs* self,
                                                     COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
    (void)self;
    *kind = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
    return S_OK;
}
/* The first end is the page process's: the two share one budget. */
static void fail_browser(void) {
    const BOOL page = browser_failures == 0;
    /* The two vtables differ in the kind they report; the object and the event are the same. */
    Object* failed = make(FAILED_ARGS, page ? (const void*)&failed_args_vtbl : (const void*)&browser_failed_args_vtbl,
                          &IID_ICoreWebView2ProcessFailedEventArgs, NULL, NULL, NULL);
    /* The count goes up inside the argument, which is evaluated even when no log is open. The
       first pass logs page 1, the next ones browser 2, 3 and 4. */
    note("%s process exited %d", page ? "page" : "browser", ++browser_failures);
    /* The step does not repeat by itself. It comes round again when the program reacts by opening
       the page once more, as view_navigate then schedules it. */
    fire(FAILED, the_view, failed);
    release(failed);
    /* A timer comes after every posted message: a web view made anew would open its page first. */
    if (browser_failures >= BROWSER_FAILURES_SHOWN) schedule(close_window);
}

/* -- services: the right button's menu (an Items collection of MENU_ITEM objects: uri = name,
 *    status = kind; the target's decided = editable) -- */
typedef struct Items {
    /* Must stay first: query, add_ref and release_object take the collection for a plain Object. */
    Object base;
    UINT32 count;
    /* Each entry is an owned reference; menu_case fills in 32 at most. */
    Object* entries[32];
} Items;
static ICoreWebView2ContextMenuItemCollectionVtbl items_vtbl;
static ICoreWebView2ContextMenuItemVtbl item_vtbl;
static ICoreWebView2ContextMenuTargetVtbl target_vtbl;
static ICoreWebView2ContextMenuRequestedEventArgsVtbl menu_args_vtbl;
/* Set while menu_case fires its event and null otherwise. menu_items hands it out. */
static Items* shown_items;

/* The general release knows nothing of the entries, so the collection has its own. The entries go
   first, then the collection; release_object can free it because base lies at the start of the
   allocation. */
static ULONG STDMETHODCALLTYPE items_release(void* self) {
    Items* items = self;
    LONG left = InterlockedDecrement(&items->base.refs);
    if (left == 0) {
        for (UINT32 i = 0; i < items->count; ++i) release(items->entries[i]);
        items->count = 0;
        release_object(&items->base);
    }
    return (ULONG)left;
}
static HRESULT STDMETHODCALLTYPE items_count(ICoreWebView2ContextMenuItemCollection* self, UINT32* count) {
    *count = ((Items*)self)->count;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE items_at(ICoreWebView2ContextMenuItemCollection* self, UINT32 index,
                                          ICoreWebView2ContextMenuItem** item) {
    Items* items = (Items*)self;
    /* The index must be below the current count, which shrinks with each removal. */
    if (index >= items->count) return E_INVALIDARG;
    /* The entry handed out stays valid for the program even after it is removed from the menu. */
    add_ref(items->entries[index]);
    *item = (ICoreWebView2ContextMenuItem*)items->entries[index];
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE items_remove(ICoreWebView2ContextMenuItemCollection* self, UINT32 index) {
    Items* items = (Items*)self;
    if (index >= items->count) return E_INVALIDARG;
    release(items->entries[index]);
    /* Closes the gap: removing index 1 of 4 moves two pointers down. Later entries thus change
       their index, so a program that walks the menu forwards must look at the same index again
       after a removal. */
    memmove(&items->entries[index], &items->entries[index + 1], (items->count - index - 1) * sizeof(Object*));
    --items->count;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE item_name(ICoreWebView2ContextMenuItem* self, LPWSTR* name) {
    *name = copy(((Object*)self)->uri);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE item_kind(ICoreWebView2ContextMenuItem* self, COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND* kind) {
    *kind = (COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND)((Object*)self)->status;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE target_editable(ICoreWebView2ContextMenuTarget* self, BOOL* editable) {
    *editable = ((Object*)self)->decided;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE menu_items(ICoreWebView2ContextMenuRequestedEventArgs* self,
                                            ICoreWebView2ContextMenuItemCollection** items) {
    (void)self;
    /* Works on the collection because its base comes first. The program's release goes through the
       vtable to items_release. */
    add_ref(shown_items);
    *items = (ICoreWebView2ContextMenuItemCollection*)shown_items;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE menu_target(ICoreWebView2ContextMenuRequestedEventArgs* self,
                                             ICoreWebView2ContextMenuTarget** target) {
    Object* args = (Object*)self;
    add_ref(args->child);
    *target = (ICoreWebView2ContextMenuTarget*)args->child;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE menu_handled(ICoreWebView2ContextMenuRequestedEventArgs* self, BOOL handled) {
    ((Object*)self)->decided = handled;
    return S_OK;
}

/* `menu`: the runtime's entries by name, "-" a separator, as its documentation lists them. */
static void menu_case(const char* name, BOOL editable, const wchar_t* const* menu) {
    /* Larger than an Object, so make cannot build it; reference, interface id and the live count
       are set by hand instead. */
    Items* items = calloc(1, sizeof *items);
    items->base.vtbl = &items_vtbl;
    items->base.refs = 1;
    items->base.kind = MENU_ITEM;
    items->base.iids[0] = &IID_ICoreWebView2ContextMenuItemCollection;
    InterlockedIncrement(&live);
    for (; *menu && items->count < 32; ++menu) {
        Object* item = make(MENU_ITEM, &item_vtbl, &IID_ICoreWebView2ContextMenuItem, NULL, NULL, NULL);
        const BOOL separator = wcscmp(*menu, L"-") == 0;
        /* A separator is told by its kind. It gets a name as well, so that asking for one works on
           each entry. */
        item->uri = own(separator ? L"separator" : *menu);
        item->status = separator ? COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR
                                 : COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
        items->entries[items->count++] = item;
    }
    Object* target = make(MENU_TARGET, &target_vtbl, &IID_ICoreWebView2ContextMenuTarget, NULL, NULL, NULL);
    target->decided = editable;
    Object* args = make(MENU_ARGS, &menu_args_vtbl, &IID_ICoreWebView2ContextMenuRequestedEventArgs, NULL, NULL, NULL);
    /* The arguments own the target from here on. */
    args->child = target;
    shown_items = items;
    fire(CONTEXT_MENU, the_view, args);
    /* What the program left in the menu, written as in the lists below: cut, a separator and copy
       give [cut - copy]. The size passed to strncat is the room left less one for the null. */
    char left[1024] = "";
    for (UINT32 i = 0; i < items->count; ++i) {
        const BOOL separator = items->entries[i]->status == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR;
        strncat(left, i ? " " : "", sizeof left - strlen(left) - 1);
        strncat(left, separator ? "-" : utf8(items->entries[i]->uri), sizeof left - strlen(left) - 1);
    }
    note("context menu %s: handled %d, left [%s]", name, args->decided, left);
    shown_items = NULL;
    /* Gives back the reference the collection was made with. If the program has released its own,
       the entries go with it. */
    items_release(items);
    release(args);
}

/* The window's icons read where they live (another process under wine answers no icon):
 * OUT\NAME.bgra, the width and height as two 32-bit numbers, then the rows from the top. */
static void dump_icon(HICON icon, const wchar_t* name) {
    ICONINFO info;
    BITMAP bitmap;
    /* A null icon comes from a window that has none; it is noted and no file is written. */
    if (!icon || !GetIconInfo(icon, &info)) {
        note("icon %s: none", utf8(name));
        return;
    }
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
        BITMAPINFO format = {0};
        format.bmiHeader.biSize = sizeof format.bmiHeader;
        format.bmiHeader.biWidth = bitmap.bmWidth;
        /* A negative height asks for the rows from the top down; a positive one would give them
           from the bottom. */
        format.bmiHeader.biHeight = -bitmap.bmHeight;
        format.bmiHeader.biPlanes = 1;
        format.bmiHeader.biBitCount = 32;
        format.bmiHeader.biCompression = BI_RGB;
        /* Four bytes a pixel, so rows need no padding: an icon of 16 by 16 takes 1024 bytes, and
           its file 1032 with the header. */
        const size_t size = (size_t)bitmap.bmWidth * (size_t)bitmap.bmHeight * 4;
        unsigned char* rows = malloc(size);
        HDC screen = GetDC(NULL);
        const int got = GetDIBits(screen, info.hbmColor, 0, (UINT)bitmap.bmHeight, rows, &format, DIB_RGB_COLORS);
        ReleaseDC(NULL, screen);
        wchar_t out_dir[MAX_PATH], path[MAX_PATH];
        env_text(L"ZANFORA_DOUBLE_OUT", out_dir, MAX_PATH);
        swprintf(path, MAX_PATH, L"%ls\\%ls.bgra", out_dir, name);
        /* The file is written when all rows were read. In the other case out stays null, and the
           note says that the icon was unreadable. */
        FILE* out = got == bitmap.bmHeight ? _wfopen(path, L"wb") : NULL;
        if (out) {
            const INT32 header[2] = {bitmap.bmWidth, bitmap.bmHeight};
            fwrite(header, sizeof header, 1, out);
            fwrite(rows, 1, size, out);
            fclose(out);
        }
        free(rows);
        note("icon %s: %ldx%ld%s", utf8(name), bitmap.bmWidth, bitmap.bmHeight, out ? "" : ", unreadable");
    }
    /* GetIconInfo makes new bitmaps that belong to the caller; without this each call would leave
       two behind. */
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
}

/* The explorer.exe processes this one started that are not among `known`: their ids into `found`,
 * and ended when `end` (one left running would hold the test's output open). Wine's desktop is
 * one too, started with the first window: it is among `known`. */
static int explorers_started(DWORD* found, int room, const DWORD* known, int known_count, BOOL end) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry;
    /* Process32FirstW fails unless the size is set beforehand. */
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        /* Going by the parent process leaves alone an explorer.exe that someone else started. */
        if (entry.th32ParentProcessID != GetCurrentProcessId() || _wcsicmp(entry.szExeFile, L"explorer.exe") != 0)
            continue;
        BOOL old = FALSE;
        for (int i = 0; i < known_count; ++i) old |= known[i] == entry.th32ProcessID;
        if (old) continue;
        /* The list may be null when just the number is wanted. */
        if (found && count < room) found[count] = entry.th32ProcessID;
        ++count;
        if (end) {
            HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID);
            if (process) TerminateProcess(process, 0), CloseHandle(process);
        }
    }
    CloseHandle(snapshot);
    return count;
}

/* Notes the real state of the window right before the message, so the answer logged after it can
   be compared with the size and the maximized state. */
static void message_with_client(int id, const wchar_t* command, const wchar_t* args_json) {
    RECT client;
    GetClientRect(parent, &client);
    /* The client area starts at 0,0, so right and bottom are its width and height. */
    note("window: client %ldx%ld at %u dpi, maximized %d", client.right, client.bottom, GetDpiForWindow(parent),
         IsZoomed(parent));
    message_case(L"http://zanfora.localhost/index.html", key, id, command, args_json);
}

static void play_services(void) {
    dump_icon((HICON)SendMessageW(parent, WM_GETICON, ICON_SMALL, 0), L"icon-small");
    /* The large icon is taken from the window's class, while the line below logs whether the
       window has one of its own. */
    dump_icon((HICON)GetClassLongPtrW(parent, GCLP_HICON), L"icon-large");
    note("large icon set on the window: %d", SendMessageW(parent, WM_GETICON, ICON_BIG, 0) != 0);
    message_with_client(11, L"window:title", L"null");
    message_with_client(12, L"window:inner_size", L"null");
    message_with_client(13, L"window:is_maximized", L"null");
    /* The state is asked, toggled, asked, toggled back and asked again, with the inner size beside
       it, so both directions of the toggle are in the log. */
    message_with_client(14, L"window:toggle_maximize", L"null");
    message_with_client(15, L"window:is_maximized", L"null");
    message_with_client(16, L"window:inner_size", L"null");
    message_with_client(17, L"window:toggle_maximize", L"null");
    message_with_client(18, L"window:is_maximized", L"null");
    message_with_client(19, L"window:inner_size", L"null");
    /* A path that is not there. The four backslashes of the source are two in the JSON and one in
       the path. */
    message_with_client(20, L"opener:reveal_item", L"{\"path\":\"C:\\\\no such folder\\\\story.zanfora\"}");
    {
        /* A file that is there: OUT\reveal me.txt, its path as JSON text. */
        wchar_t out_dir[MAX_PATH], path[MAX_PATH], json[2 * MAX_PATH + 16], *at = json;
        env_text(L"ZANFORA_DOUBLE_OUT", out_dir, MAX_PATH);
        swprintf(path, MAX_PATH, L"%ls\\reveal me.txt", out_dir);
        FILE* file = _wfopen(path, L"wb");
        if (file) fclose(file);
        /* swprintf returns the characters written without the null, 9 here, so the path continues
           right behind the opening quotation mark. */
        at += swprintf(at, 16, L"{\"path\":\"");
        for (const wchar_t* c = path; *c; ++c) {
            /* Backslash and quotation mark get a backslash in front, as JSON wants it. At worst
               each character takes two places, which is why json has twice the room of a path. */
            if (*c == L'\\' || *c == L'"') *at++ = L'\\';
            *at++ = *c;
        }
        wcscpy(at, L"\"}");
        DWORD before[64];
        /* Taken before the call, so that an explorer.exe already running is neither counted nor
           ended below. */
        const int known = explorers_started(before, 64, NULL, 0, FALSE);
        message_with_client(21, L"opener:reveal_item", json);
        note("reveal started %d explorer.exe", explorers_started(NULL, 0, before, known, TRUE));
    }

    /* Each list ends with NULL, where menu_case stops. A name may occur twice, and separators
       surround single entries, so the log also shows what becomes of separators when entries
       between them go. */
    static const wchar_t* const text_field[] = {
        L"spellCheck", L"spellCheck", L"-", L"emoji", L"-", L"undo", L"redo", L"-", L"cut", L"copy", L"paste",
        L"pasteAndMatchStyle", L"selectAll", L"-", L"writingDirection", L"-", L"inspectElement", NULL};
    static const wchar_t* const page[] = {L"back", L"forward", L"reload", L"-", L"saveAs", L"print", L"-",
                                          L"createQrCode", L"share", L"-", L"inspectElement", NULL};
    /* Marked as editable although none of its entries edits text, so the target's flag and the
       entries disagree. */
    static const wchar_t* const link_in_field[] = {L"openLinkInNewWindow", L"copyLinkToClipboard", L"-",
                                                   L"inspectElement", NULL};
    menu_case("text field", TRUE, text_field);
    menu_case("page", FALSE, page);
    menu_case("text field, nothing to edit", TRUE, link_in_field);
    close_window();
}

/* TRUE tells view_navigate that the page belongs to a later scenario. In browser-fails this closes
   the circle: each page the program opens brings on the next failure. */
static BOOL later_scenario_navigated(void) {
    if (asking) schedule(ask_next);
    else if (browser_failing) schedule(fail_browser);
    else if (services) schedule(play_services);
    else return FALSE;
    return TRUE;
}

/* -- the later interfaces' slots of the settings and the view -- */
#define SETTING(NAME, SLOT, TEXT)                                                   \
    static HRESULT STDMETHODCALLTYPE NAME(ICoreWebView2Settings6* self, BOOL on) {  \
        (void)self;                                                                 \
        note("settings: " TEXT " %d", on);                                          \
        return S_OK;                                                                \
    }
/* These take the Settings6 interface as self and so fit the full table without a cast. */
SETTING(put_devtools, put_AreDevToolsEnabled, "dev tools")
SETTING(put_status_bar, put_IsStatusBarEnabled, "status bar")
SETTING(put_host_objects, put_AreHostObjectsAllowed, "host objects")
SETTING(put_autofill, put_IsGeneralAutofillEnabled, "general autofill")
SETTING(put_passwords, put_IsPasswordAutosaveEnabled, "password autosave")
SETTING(put_pinch, put_IsPinchZoomEnabled, "pinch zoom")
SETTING(put_swipe, put_IsSwipeNavigationEnabled, "swipe navigation")

static HRESULT STDMETHODCALLTYPE add_context_menu(ICoreWebView2_11* self,
                                                  ICoreWebView2ContextMenuRequestedEventHandler* handler,
                                                  EventRegistrationToken* token) {
    (void)self;
    /* The event belongs to ICoreWebView2_11, not to version 4, for which SUBSCRIPTION makes its
       functions; the bookkeeping is the same. */
    return subscribe(CONTEXT_MENU, (IUnknown*)handler, token);
}
static HRESULT STDMETHODCALLTYPE remove_context_menu(ICoreWebView2_11* self, EventRegistrationToken token) {
    (void)self;
    return unsubscribe(CONTEXT_MENU, token);
}

/* The slots after the first `from` bytes answer not_expected. */
static void fill_tail(void* vtbl, size_t from, size_t size) {
    /* Sizes are given in bytes and turned into slots. The front part is left as it is, with the
       functions set_up has put there. */
    void (**slots)(void) = vtbl;
    for (size_t i = from / sizeof *slots; i < size / sizeof *slots; ++i) slots[i] = (void (*)(void))not_expected;
}

static void set_up_later(const wchar_t* scenario) {
    asking = wcscmp(scenario, L"ask") == 0;
    browser_failing = wcscmp(scenario, L"browser-fails") == 0;
    services = wcscmp(scenario, L"services") == 0;

    /* Needs the front of the table to be filled already, so set_up calls this function last. Using
       fill on the whole table here would wipe out the slots set before. */
    fill_tail(&settings_full_vtbl, sizeof(ICoreWebView2Settings3Vtbl), sizeof settings_full_vtbl);
    /* This slot and the next two lie in the front part and replace the not_expected that fill left
       there; the four after them lie in the tail. */
    settings_full_vtbl.put_AreDevToolsEnabled = put_devtools;
    settings_full_vtbl.put_IsStatusBarEnabled = put_status_bar;
    settings_full_vtbl.put_AreHostObjectsAllowed = put_host_objects;
    settings_full_vtbl.put_IsGeneralAutofillEnabled = put_autofill;
    settings_full_vtbl.put_IsPasswordAutosaveEnabled = put_passwords;
    settings_full_vtbl.put_IsPinchZoomEnabled = put_pinch;
    settings_full_vtbl.put_IsSwipeNavigationEnabled = put_swipe;
    fill_tail(&view_full_vtbl, sizeof(ICoreWebView2_4Vtbl), sizeof view_full_vtbl);
    view_full_vtbl.add_ContextMenuRequested = add_context_menu;
    view_full_vtbl.remove_ContextMenuRequested = remove_context_menu;

    fill(&dialog_args_vtbl, sizeof dialog_args_vtbl);
    dialog_args_vtbl.get_Uri = dialog_uri;
    dialog_args_vtbl.get_Kind = dialog_kind;
    dialog_args_vtbl.get_Message = dialog_message;
    dialog_args_vtbl.Accept = dialog_accept;
    dialog_args_vtbl.GetDeferral = dialog_deferral;
    fill(&deferral_vtbl, sizeof deferral_vtbl);
    deferral_vtbl.Complete = deferral_complete;
    fill(&browser_failed_args_vtbl, sizeof browser_failed_args_vtbl);
    browser_failed_args_vtbl.get_ProcessFailedKind = browser_failed_kind;
    fill(&items_vtbl, sizeof items_vtbl);
    /* Must come after fill, which has put the general release into this slot. With that one the
       entries of a menu would not be given back. */
    items_vtbl.Release = (ULONG(STDMETHODCALLTYPE*)(ICoreWebView2ContextMenuItemCollection*))items_release;
    items_vtbl.get_Count = items_count;
    items_vtbl.GetValueAtIndex = items_at;
    items_vtbl.RemoveValueAtIndex = items_remove;
    fill(&item_vtbl, sizeof item_vtbl);
    item_vtbl.get_Name = item_name;
    item_vtbl.get_Kind = item_kind;
    fill(&target_vtbl, sizeof target_vtbl);
    target_vtbl.get_IsEditable = target_editable;
    fill(&menu_args_vtbl, sizeof menu_args_vtbl);
    menu_args_vtbl.get_MenuItems = menu_items;
    menu_args_vtbl.get_ContextMenuTarget = menu_target;
    menu_args_vtbl.put_Handled = menu_handled;
}

/* ==== end of the later scenarios ==== */

/* ---- set-up and the loader's entry points ---- */

static void set_up(void) {
    /* Both entry points call this, in whichever order the program uses them. The first call does
       the work; another would open the log a second time. */
    static BOOL done;
    if (done) return;
    done = TRUE;
    /* The same pattern for each table: fill puts not_expected everywhere, then the slots the
       program is expected to use are set. */
    fill(&environment_vtbl, sizeof environment_vtbl);
    environment_vtbl.CreateCoreWebView2Controller = environment_controller;
    environment_vtbl.CreateWebResourceResponse = environment_response;
    fill(&controller_vtbl, sizeof controller_vtbl);
    controller_vtbl.get_CoreWebView2 = controller_view;
    controller_vtbl.put_Bounds = controller_bounds;
    controller_vtbl.put_IsVisible = controller_visible;
    controller_vtbl.Close = controller_close;
    /* The size is that of the version 4 part, so the slots behind it stay empty until set_up_later
       fills them. */
    fill(&view_vtbl, sizeof view_vtbl);
    view_vtbl.get_Settings = view_settings;
    view_vtbl.AddScriptToExecuteOnDocumentCreated = view_add_script;
    view_vtbl.AddWebResourceRequestedFilter = view_filter;
    view_vtbl.Navigate = view_navigate;
    view_vtbl.PostWebMessageAsJson = view_post_json;
    view_vtbl.ExecuteScript = view_execute_script;
    view_vtbl.add_WebResourceRequested = add_resource;
    view_vtbl.remove_WebResourceRequested = remove_resource;
    view_vtbl.add_WebMessageReceived = add_message;
    view_vtbl.remove_WebMessageReceived = remove_message;
    view_vtbl.add_NavigationStarting = add_navigation;
    view_vtbl.remove_NavigationStarting = remove_navigation;
    view_vtbl.add_FrameNavigationStarting = add_frame_navigation;
    view_vtbl.remove_FrameNavigationStarting = remove_frame_navigation;
    view_vtbl.add_NewWindowRequested = add_new_window;
    view_vtbl.remove_NewWindowRequested = remove_new_window;
    view_vtbl.add_ScriptDialogOpening = add_dialog;
    view_vtbl.remove_ScriptDialogOpening = remove_dialog;
    view_vtbl.add_ProcessFailed = add_failed;
    view_vtbl.remove_ProcessFailed = remove_failed;
    view_vtbl.add_DownloadStarting = add_download;
    view_vtbl.remove_DownloadStarting = remove_download;
    fill(&settings_vtbl, sizeof settings_vtbl);
    settings_vtbl.put_AreDefaultScriptDialogsEnabled = put_dialogs;
    settings_vtbl.put_IsZoomControlEnabled = put_zoom;
    settings_vtbl.put_AreBrowserAcceleratorKeysEnabled = put_keys;
    fill(&request_vtbl, sizeof request_vtbl);
    request_vtbl.get_Uri = request_uri;
    fill(&response_vtbl, sizeof response_vtbl);
    fill(&resource_args_vtbl, sizeof resource_args_vtbl);
    resource_args_vtbl.get_Request = args_request;
    resource_args_vtbl.put_Response = args_put_response;
    fill(&message_args_vtbl, sizeof message_args_vtbl);
    message_args_vtbl.get_Source = message_source;
    message_args_vtbl.get_WebMessageAsJson = message_json;
    fill(&navigation_args_vtbl, sizeof navigation_args_vtbl);
    navigation_args_vtbl.get_Uri = navigation_uri;
    navigation_args_vtbl.get_IsUserInitiated = navigation_gesture;
    navigation_args_vtbl.put_Cancel = navigation_cancel;
    fill(&new_window_args_vtbl, sizeof new_window_args_vtbl);
    new_window_args_vtbl.get_Uri = window_uri;
    new_window_args_vtbl.get_IsUserInitiated = window_gesture;
    new_window_args_vtbl.put_Handled = window_handled;
    fill(&failed_args_vtbl, sizeof failed_args_vtbl);
    failed_args_vtbl.get_ProcessFailedKind = failed_kind;
    fill(&download_args_vtbl, sizeof download_args_vtbl);
    download_args_vtbl.get_ResultFilePath = download_path;
    download_args_vtbl.put_ResultFilePath = download_put_path;

    wchar_t path[MAX_PATH], scenario[64];
    env_text(L"ZANFORA_DOUBLE_LOG", path, MAX_PATH);
    /* Opened for appending, so lines already in the file are kept. */
    if (path[0]) journal = _wfopen(path, L"ab");
    env_text(L"ZANFORA_DOUBLE_SCENARIO", scenario, 64);
    environment_fails = wcscmp(scenario, L"environment-fails") == 0;
    controller_fails = wcscmp(scenario, L"controller-fails") == 0;
    stay = wcscmp(scenario, L"stay") == 0;
    calls = wcscmp(scenario, L"calls") == 0;
    set_up_later(scenario);
}

__declspec(dllexport) HRESULT STDAPICALLTYPE GetAvailableCoreWebView2BrowserVersionString(PCWSTR folder,
                                                                                           LPWSTR* version) {
    /* The log must be open before the first note, so both entry points begin with this. */
    set_up();
    note("version asked%s", folder ? " with a folder" : "");
    *version = copy(L"130.0.2849.80");
    return S_OK;
}

__declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR folder, PCWSTR user_data, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
    set_up();
    note("create environment: browser folder %s, user data %s, options %s", folder ? utf8(folder) : "none",
         user_data ? utf8(user_data) : "none", options ? "given" : "none");
    /* Held until finish_environment has answered, since the caller may release its handler as soon
       as this function returns. */
    done->lpVtbl->AddRef(done);
    environment_done = done;
    schedule(finish_environment);
    return S_OK;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
    (void)instance, (void)reserved;
    /* The balance is drawn when the DLL is unloaded or the process ends normally. A process ended
       by TerminateProcess does not come here, so its log lacks the last line. */
    if (reason == DLL_PROCESS_DETACH && journal) {
        int held = 0;
        /* The comparison gives 1 for each event that still has a handler, so the sum is their
           number. */
        for (int event = 0; event < EVENTS; ++event) held += handlers[event] != NULL;
        note("end: %ld objects of the double left, %d handlers of the program held", live, held);
        fclose(journal);
        journal = NULL;
    }
    return TRUE;
}
