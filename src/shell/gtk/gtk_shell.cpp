// The window shell on GTK 3 and WebKitGTK 4.1: windows, the event loop and the WebViewBackend of the page
// engine (shell/page_engine.h). It translates WebKit's signals into the engine's WebViewEvents and the
// engine's WebView calls into WebKit calls; every decision about the page is the engine's. Every call into
// those libraries lives in this directory; the tray is in tray.cpp.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "build_config.h"
#include "core/asset_table.h"
#include "core/embedded_assets.h"
#include "core/security_policy.h"
#include "platform/image_pages.h"
#include "platform/sound_server.h"
#include "shell/gtk/screens.h"
#include "shell/gtk/script_jit.h"
#include "shell/gtk/software_rendering.h"
#include "shell/gtk/system_theme.h"
#include "shell/gtk/test_hooks.h"
#include "shell/gtk/tray.h"
#include "shell/page_engine.h"
#include "shell/shell.h"
#include "web_policy_config.h"

namespace calmeria::shell {
namespace {

// Gathers the engine's settings from three places: build constants, the embedded asset table and
// the run's ShellConfig. The table goes in by address, so it has to outlive the engine. The
// content security policy is built from the script hashes of that same table, so the policy and
// the scripts served under it belong together.
PageHostConfig page_host_config(const ShellConfig& config) {
  return PageHostConfig{
      .dev_server_url = build::kUseDevServer ? build::kDevServerUrl : "",
      .assets = &assets::embedded_assets(),
      .content_security_policy =
          policy::content_security_policy(build::kPolicyOrigins, assets::embedded_assets().script_hashes),
      .human_verification_origin = build::kPolicyOrigins.human_verification_origin,
      .link_scope = config.link_scope,
      .composed_dir = config.composed_dir,
      .page_scripts = config.page_scripts,
  };
}

// The engine's operations on one WebKit web view.
class GtkWebView final : public WebView {
 public:
  explicit GtkWebView(WebKitWebView* view) : view_(view) {}

  void load(const std::string& url) override { webkit_web_view_load_uri(view_, url.c_str()); }
  void reload() override { webkit_web_view_reload(view_); }
  void end_web_process() override { webkit_web_view_terminate_web_process(view_); }
  // Fire and forget: no completion callback is given, so neither the script's value nor an
  // exception it throws comes back here. The length is passed explicitly rather than found by
  // searching for a terminating null.
  void evaluate(const std::string& script) override {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  }
  // Runs the trivial script "0" and calls `answered` when the evaluation completes, which takes a
  // round trip through the web process. The call returns before that, so the callback is moved to
  // the heap and travels as the user data.
  void ping(std::function<void()> answered) override {
    static constexpr std::string_view kScript = "0";
    webkit_web_view_evaluate_javascript(
        view_, kScript.data(), static_cast<gssize>(kScript.size()), nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
          // Takes back the function allocated at the end of this call. GIO runs a completion
          // callback once, so it is freed exactly once, after it has been called.
          std::unique_ptr<std::function<void()>> on_answer(static_cast<std::function<void()>*>(data));
          GError* error = nullptr;
          // The finish call hands over either a value or an error, and both are released unread.
          // The callback below runs in either case, so it reports that the evaluation ended, not
          // that it succeeded.
          JSCValue* value =
              webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
          if (value != nullptr) g_object_unref(value);
          g_clear_error(&error);
          (*on_answer)();
        },
        new std::function<void()>(std::move(answered)));
  }
  // The script runs in the top frame only, before the document's own scripts, and only on pages
  // whose address matches the `allowed_pages` pattern. The content manager keeps its own reference
  // to the script, so the local one is dropped at the end.
  void add_document_start_script(const std::string& script, const std::string& allowed_pages) override {
    const char* allow_list[] = {allowed_pages.c_str(), nullptr};
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view_), user_script);
    webkit_user_script_unref(user_script);
  }

  WebKitWebView* view() const { return view_; }

 private:
  // Borrowed: no reference is taken. The GTK window that contains the view keeps it alive, so this
  // wrapper must not be used after that window is destroyed.
  WebKitWebView* view_;
};

// Pairs a GTK window with its web view and remembers the geometry worth saving. GTK's signals
// update the cached state and end in changed(), which tells the one registered handler; the
// handler can then read state(). The signals carry `this` as their data, so the object must never
// move in memory.
class GtkWindowHandle final : public Window {
 public:
  GtkWindowHandle(std::string label, GtkWindow* window, WebKitWebView* view, const WindowConfig& config)
      : label_(std::move(label)),
        window_(window),
        web_view_(view),
        min_width_(config.min_width),
        min_height_(config.min_height) {
    // Until the first configure-event arrives, state() reports the configured size instead of an
    // unset one.
    normal_.width = config.width;
    normal_.height = config.height;
    g_signal_connect(window_, "configure-event", G_CALLBACK(&GtkWindowHandle::on_configure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(&GtkWindowHandle::on_window_state), this);
    // The swapped form passes the handle as the first argument, so one function serves signals
    // with different parameters: changed() ignores whatever the signal adds, such as the property
    // description of "notify::decorated".
    g_signal_connect_swapped(window_, "show", G_CALLBACK(&GtkWindowHandle::changed), this);
    g_signal_connect_swapped(window_, "hide", G_CALLBACK(&GtkWindowHandle::changed), this);
    g_signal_connect_swapped(window_, "notify::decorated", G_CALLBACK(&GtkWindowHandle::changed), this);
  }

  const std::string& label() const override { return label_; }
  bool is_visible() const override { return gtk_widget_get_visible(GTK_WIDGET(window_)); }
  bool show() override {
    gtk_widget_show(GTK_WIDGET(window_));
    return true;
  }
  bool hide() override {
    gtk_widget_hide(GTK_WIDGET(window_));
    return true;
  }
  // gtk_window_present also shows a hidden window, so focus() on a window closed to the tray
  // brings it back.
  bool focus() override {
    gtk_window_present(window_);
    return true;
  }

  // Size and position come from the last normal geometry, not from the screen. A 1200x800 window
  // maximised on a 1920x1080 monitor still reports 1200x800 with `maximized` set, so un-maximising
  // after a restart gives back the old size.
  core::WindowState state() const override {
    core::WindowState state = normal_;
    state.maximized = maximized_;
    state.fullscreen = fullscreen_;
    state.visible = is_visible();
    state.decorated = gtk_window_get_decorated(window_) != FALSE;
    return state;
  }

  // Applies the result of fit_to_screens and never the saved values directly, since monitors may
  // have changed since they were saved. With `with_visibility` false everything except visibility
  // is restored, and the caller decides when the window appears.
  void restore_state(const core::WindowState& saved, bool with_visibility) override {
    const core::Placement placement =
        core::fit_to_screens(saved, gtk::screen_areas(), min_width_, min_height_);
    gtk_window_set_decorated(window_, placement.state.decorated);
    gtk_window_resize(window_, placement.state.width, placement.state.height);
    // Recorded by hand because on_configure skips a maximised or full-screen window: if one of
    // those states is restored too, no later event would supply the normal size.
    normal_.width = placement.state.width;
    normal_.height = placement.state.height;
    if (placement.use_position) {
      // Replaces the centring set in create_web_view with the explicit position. Without a usable
      // position this block is skipped, so the window stays centred and the x and y held so far
      // are kept.
      gtk_window_set_position(window_, GTK_WIN_POS_NONE);
      gtk_window_move(window_, placement.state.x, placement.state.y);
      normal_.x = placement.state.x;
      normal_.y = placement.state.y;
    }
    // Asked now, granted by the window manager once the window is mapped.
    maximized_ = placement.state.maximized;
    fullscreen_ = placement.state.fullscreen;
    if (placement.state.maximized)
      gtk_window_maximize(window_);
    else
      gtk_window_unmaximize(window_);
    if (placement.state.fullscreen)
      gtk_window_fullscreen(window_);
    else
      gtk_window_unfullscreen(window_);
    // Visibility comes last, so a window shown here already has its size, position and state
    // requested.
    if (with_visibility) placement.state.visible ? (void)show() : (void)hide();
  }

  void on_state_changed(std::function<void()> handler) override { on_changed_ = std::move(handler); }

  GtkWindow* gtk_window() const { return window_; }
  WebKitWebView* view() const { return web_view_.view(); }
  GtkWebView& web_view() { return web_view_; }

 private:
  static void changed(GtkWindowHandle* self) {
    // The constructor connects the signals before anyone can register a handler, so early events
    // find an empty function here and are dropped.
    if (self->on_changed_) self->on_changed_();
  }

  // The normal geometry is only taken while the window is neither maximised nor full screen.
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<GtkWindowHandle*>(data);
    if (!self->maximized_ && !self->fullscreen_) {
      // Asks the window rather than reading the event: these getters return values in the terms
      // that gtk_window_resize and gtk_window_move accept, which is what restore_state later
      // passes to them.
      gtk_window_get_size(self->window_, &self->normal_.width, &self->normal_.height);
      gtk_window_get_position(self->window_, &self->normal_.x, &self->normal_.y);
    }
    changed(self);
    // FALSE lets GTK's own handling of the event continue; TRUE would stop it.
    return FALSE;
  }

  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<GtkWindowHandle*>(data);
    // `new_window_state` holds the complete state, not just the bits that changed, so both flags
    // can be recomputed on each event. They are updated before changed() so that a handler calling
    // state() sees the new values.
    self->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    self->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    changed(self);
    return FALSE;
  }

  std::string label_;
  GtkWindow* window_;
  GtkWebView web_view_;
  int min_width_;
  int min_height_;
  // The last geometry seen while neither maximised nor full screen. Its maximized, fullscreen,
  // visible and decorated members are not kept up to date; state() fills them in on its copy.
  core::WindowState normal_;
  bool maximized_ = false;
  bool fullscreen_ = false;
  std::function<void()> on_changed_;
};

// Owns the engine, the WebKit context and the windows, and stands between them: the engine calls
// in through WebViewBackend, WebKit's signals call the static handlers with the shell as their
// data, and those pass converted values on to the engine. The expected order is create_context(),
// open_windows(), the setup step, then the event loop, as in run().
class GtkShell final : public Shell, public WebViewBackend {
 public:
  explicit GtkShell(const ShellConfig& config)
      : config_(config), engine_(page_host_config(config), *this, config.logger) {}

  ~GtkShell() override {
    main_thread_->close();  // the updater's threads may still answer: their replies are dropped from now on
  }

  // Must run before open_windows(): each view is constructed with `context_`, and the scheme
  // handler, its security marks and the notification permission have to be in place before a page
  // loads.
  void create_context() {
    // Local storage must survive restarts: the page's data lives under the application's data
    // directory. Without one (no home directory) nothing can persist and start-up fails later.
    WebKitWebsiteDataManager* data_manager = nullptr;
    if (config_.data_dir.empty()) {
      data_manager = webkit_website_data_manager_new_ephemeral();
    } else {
      const std::filesystem::path web_data = config_.data_dir / "webview";
      // The cache lives under the user's cache directory, apart from the persistent data, so
      // clearing that directory leaves local storage intact.
      const std::string cache =
          (std::filesystem::path(g_get_user_cache_dir()) / config_.app_id / "webview").string();
      data_manager = webkit_website_data_manager_new("base-data-directory", web_data.c_str(),
                                                     "base-cache-directory", cache.c_str(), nullptr);
    }
    context_ = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    // One page, served from memory by this process, that never navigates between documents: WebKit's
    // caches of earlier pages and fetched resources would only hold copies of what the asset table holds.
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    // Registered AND marked secure and CORS-enabled: without the marks WebKit bypasses the
    // handler for top-level navigations, and fetch() from the page is refused.
    const std::string scheme(kAppScheme);
    // The shell itself is the handler's user data and no destroy function is given, so the shell
    // must outlive the requests this context serves.
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), &GtkShell::on_asset_request, this,
                                           nullptr);
    // The page may show notifications: its permission reads "granted" from the start.
    WebKitSecurityOrigin* own_origin = webkit_security_origin_new_for_uri(engine_.page().page_url().c_str());
    GList* allowed = g_list_append(nullptr, own_origin);
    webkit_web_context_initialize_notification_permissions(context_, allowed, nullptr);
    // Frees only the list node; the origin it points to is released separately on the next line.
    g_list_free(allowed);
    webkit_security_origin_unref(own_origin);

    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());

#if CALMERIA_AUTOMATION
    // Automation takes two switches: the build must include it and this run must ask for it.
    if (config_.automation) {
      webkit_web_context_set_automation_allowed(context_, TRUE);
      g_signal_connect(context_, "automation-started", G_CALLBACK(&GtkShell::on_automation_started), this);
    }
#endif
  }

  // Each window with its web view, the page loading.
  void open_windows() {
    for (const WindowConfig& window : config_.windows) engine_.open_window(window);
    engine_.watch_responsiveness();
  }

  // WebViewBackend
  WebView& create_web_view(const WindowConfig& window_config) override {
    // Builds the view, its window and the handle joining them, connects the signals and returns
    // the view wrapper inside the handle. The handle lives on the heap, so that reference stays
    // valid when `windows_` grows.
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    const bool automated = config_.automation && CALMERIA_AUTOMATION;
    // The page is a music player that must start sound without a fresh click: the idle deck at a
    // crossfade, the schedule at the top of the hour, a restart after the web process died. WebKit's
    // default policy lets an element sound only once it was started inside a user gesture, so the
    // deck that was never clicked stayed silent at every other track change.
    WebKitWebsitePolicies* policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    // These four properties can only be given at construction, so the content manager and the
    // policies must exist first and cannot be swapped on the finished view.
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                              "user-content-manager", content, "is-controlled-by-automation",
                                              automated, "website-policies", policies, nullptr));
    // The view holds its own references from here on, which is also what keeps `content` valid for
    // the calls further down.
    g_object_unref(policies);
    g_object_unref(content);

    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, build::kUseDevServer);
    webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
    if (!config_.accelerated_compositing) {
      webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), window_config.title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(window), window_config.width, window_config.height);
    // Only the minimum size is announced through GDK_HINT_MIN_SIZE, so the zeros left in the other
    // fields have no effect.
    GdkGeometry geometry{};
    geometry.min_width = window_config.min_width;
    geometry.min_height = window_config.min_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &geometry, GDK_HINT_MIN_SIZE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show(GTK_WIDGET(view));  // the window itself stays hidden until the setup step

    auto handle =
        std::make_unique<GtkWindowHandle>(window_config.label, GTK_WINDOW(window), view, window_config);
    // The signals of the content manager and of the view deliver only the object that emitted
    // them, so both carry a pointer to their window for handle_of(). No destroy function is
    // attached: `windows_` owns the handle.
    g_object_set_data(G_OBJECT(content), "calmeria-window", handle.get());
    g_object_set_data(G_OBJECT(view), "calmeria-window", handle.get());
    g_signal_connect(window, "delete-event", G_CALLBACK(&GtkShell::on_close_request), this);
    const std::string channel(kMessageChannel);
    // Connected before the channel is registered, so no message can arrive while nobody listens.
    // The detail after "::" must equal the registered channel name, or the signal never reaches
    // on_page_message.
    g_signal_connect(content, ("script-message-received::" + channel).c_str(),
                     G_CALLBACK(&GtkShell::on_page_message), this);
    webkit_user_content_manager_register_script_message_handler(content, channel.c_str());
    g_signal_connect(view, "load-changed", G_CALLBACK(&GtkShell::on_load_changed), this);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&GtkShell::on_decide_policy), this);
    g_signal_connect(view, "permission-request", G_CALLBACK(&GtkShell::on_permission_request), this);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(&GtkShell::on_web_process_terminated), this);
    g_signal_connect(view, "load-failed", G_CALLBACK(&GtkShell::on_load_failed), this);
    windows_.push_back(std::move(handle));
    // `handle` was moved from on the line above and is empty now, so the wrapper is reached
    // through the vector.
    return windows_.back()->web_view();
  }

  // Shell
  Window* window(std::string_view label) override { return find(label); }
  Bridge& bridge() override { return engine_.bridge(); }
  // Asks the window manager to leave the windows out of the taskbar and the pager. It covers the
  // windows that exist at the time of the call, so it belongs after open_windows().
  void set_accessory_mode() override {
    accessory_mode_ = true;
    for (const auto& handle : windows_) {
      gtk_window_set_skip_taskbar_hint(handle->gtk_window(), TRUE);
      gtk_window_set_skip_pager_hint(handle->gtk_window(), TRUE);
    }
  }
  // Stores the code before stopping the loop, because run() reads it once gtk_main() returns. A
  // loop must be running: gtk_main_quit() has nothing to stop otherwise, which is why
  // on_quit_signal checks the loop level first.
  void exit(int code) override {
    exit_code_ = code;
    gtk_main_quit();
  }
  void restart_page_when_sound_returns(std::string_view label) override {
    engine_.restart_when_sound_returns(label);
  }

  void dispatch(std::function<void()> task) override { main_thread_->post(std::move(task)); }
  bool sound_server_answers() const override { return platform::sound_server_answers(); }
  void dispatch_after(std::chrono::milliseconds delay, std::function<void()> task) override {
    // Through the queue when the time comes: once the shell has closed it, the task is dropped.
    using Pending = std::pair<std::shared_ptr<MainThreadQueue>, std::function<void()>>;
    // The timer shares ownership of the queue, so it can fire after the shell is gone and still
    // find a valid object. Posting moves the task out, and the destroy function then deletes the
    // leftover pair, whether the timer fired or was removed early.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()),
        [](gpointer data) -> gboolean {
          auto* pending = static_cast<Pending*>(data);
          pending->first->post(std::move(pending->second));
          return G_SOURCE_REMOVE;
        },
        new Pending(main_thread_, std::move(task)),
        [](gpointer data) { delete static_cast<Pending*>(data); });
  }
  std::shared_ptr<MainThreadQueue> main_thread() override { return main_thread_; }

  void watch_readable(int fd, std::function<void()> on_readable) override {
    // The callback runs on every turn of the loop while the descriptor has data, so `on_readable`
    // must read what is there or it is called again at once. The source stays installed and its id
    // is not kept, so the descriptor has to stay open as long as the loop runs.
    g_unix_fd_add_full(
        G_PRIORITY_DEFAULT, fd, G_IO_IN,
        [](gint, GIOCondition, gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_CONTINUE;
        },
        new std::function<void()>(std::move(on_readable)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  // Returns whether the desktop's default application for the address could be launched. A failure
  // is also logged as a warning with GLib's reason; it does not throw.
  bool open_external(const std::string& url) override {
    GError* error = nullptr;
    // What this process set for itself is not handed to the applications it opens.
    GAppLaunchContext* launch = g_app_launch_context_new();
    gtk::leave_out_of(launch);
    const gboolean opened = g_app_info_launch_default_for_uri(url.c_str(), launch, &error);
    g_object_unref(launch);
    if (error != nullptr) {
      engine_.report(core::LogLevel::kWarning, "[Shell] cannot open " + url + ": " + error->message);
      g_error_free(error);
    }
    return opened != FALSE;
  }

  bool create_tray(TrayConfig tray) override { return tray_.create(config_.app_id, std::move(tray)); }

  int exit_code() const { return exit_code_; }
  const TrayConfig& tray() const { return tray_.config(); }
  // Null when no window has this label, so callers must check. The pointer is borrowed from
  // `windows_`.
  GtkWindowHandle* find(std::string_view label) {
    for (const auto& handle : windows_) {
      if (handle->label() == label) return handle.get();
    }
    return nullptr;
  }
  bool accessory_mode() const { return accessory_mode_; }

 private:
  // Works for the two kinds of object tagged in create_web_view, the content manager and the view.
  // An object without the tag gives null, which the signal handlers treat as nothing to do.
  static GtkWindowHandle* handle_of(gpointer object) {
    return static_cast<GtkWindowHandle*>(g_object_get_data(G_OBJECT(object), "calmeria-window"));
  }

  // Converts one request for the application's scheme into an engine call and the engine's answer
  // into a WebKit response. The engine chooses the status, headers and body; this function handles
  // ownership and must finish the request exactly once on each path.
  static void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    SoupMessageHeaders* request_headers = webkit_uri_scheme_request_get_http_headers(request);
    // A media element asks for parts of a file with a Range header. A missing header, or a missing
    // path, reaches the engine as an empty string rather than null.
    const char* range = request_headers ? soup_message_headers_get_one(request_headers, "Range") : nullptr;
    SchemeAnswer answer = self->engine_.on_scheme_request(webkit_uri_scheme_request_get_uri(request),
                                                          path ? path : "", range ? range : "");
    if (!answer.found) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }

    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : answer.headers)
      soup_message_headers_append(headers, name.c_str(), value.c_str());

    // Taken before the bytes are wrapped: for a decoded body the call below releases
    // `answer.response` to the free function, and the pointer is null from then on. The view stays
    // valid because the Response itself lives on.
    const std::string_view body = answer.response->body();
    const auto size = static_cast<gint64>(body.size());
    // A file stored as it is lives in the executable for the whole process: the web view reads it
    // in place. Decoded bytes belong to the response, freed with the last reference.
    GBytes* bytes = answer.response->body_is_embedded()
                        ? embedded_bytes(body)
                        : g_bytes_new_with_free_func(
                              body.data(), body.size(),
                              [](gpointer owned) { delete static_cast<assets::Response*>(owned); },
                              answer.response.release());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.mime_type.c_str());
    // This call takes ownership of `headers`, so they are missing from the releases below on
    // purpose.
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops only the local references. The request keeps the response and through it the stream
    // and the bytes, so the body stays alive until WebKit has finished reading it.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // The web view reads an embedded file in place. Once it has read all of it (the last reference goes),
  // the pages it touched leave this process: a track is megabytes that would otherwise stay resident
  // for the whole run. They stay in the page cache, so serving the file again costs no disk read.
  static GBytes* embedded_bytes(std::string_view body) {
    // A free function receives a single pointer but needs both address and length, so a small heap
    // copy of the string_view carries them.
    return g_bytes_new_with_free_func(
        body.data(), body.size(),
        [](gpointer data) {
          // Deletes the string_view record only; the bytes it describes are part of the executable
          // and are never freed.
          const std::unique_ptr<std::string_view> served(static_cast<std::string_view*>(data));
          platform::release_image_pages(served->data(), served->size());
        },
        new std::string_view(body));
  }

  static void on_page_message(WebKitUserContentManager* content, WebKitJavascriptResult* result,
                              gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    GtkWindowHandle* handle = handle_of(content);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Only string messages are passed on. Numbers, objects and messages from an untagged content
    // manager are dropped without an answer.
    if (handle == nullptr || !jsc_value_is_string(value)) return;
    char* text = jsc_value_to_string(value);
    // The view's current address goes along with the text, so the engine can take into account
    // which page is loaded.
    const char* uri = webkit_web_view_get_uri(handle->view());
    self->engine_.on_page_message(handle->label(), uri ? uri : "", text);
    g_free(text);
  }

  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    GtkWindowHandle* handle = handle_of(view);
    // Committed is the stage at which the view's address is that of the new document; at earlier
    // stages it may still change through redirects. The other load events are ignored.
    if (event != WEBKIT_LOAD_COMMITTED || handle == nullptr) return;
    const char* uri = webkit_web_view_get_uri(view);
    self->engine_.on_load_committed(handle->label(), uri ? uri : "");
  }

  // Navigations and new-window requests go to the engine; other policy questions (responses) get WebKit's
  // default answer.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<GtkShell*>(data);
    const bool new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !new_window) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const guint modifiers = webkit_navigation_action_get_modifiers(action);
    // Spells the action out in toolkit-neutral terms. A Ctrl+middle click on a link, for example,
    // gives is_link_click true, button 2 and control true. Super and Meta both count as `command`,
    // and Mod1, usually Alt, as `option`.
    const NavigationRequest request{
        .uri = uri ? uri : "",
        .is_link_click =
            webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED,
        .opens_new_window = new_window,
        .button = static_cast<int>(webkit_navigation_action_get_mouse_button(action)),
        .control = (modifiers & GDK_CONTROL_MASK) != 0,
        .shift = (modifiers & GDK_SHIFT_MASK) != 0,
        .command = (modifiers & (GDK_SUPER_MASK | GDK_META_MASK)) != 0,
        .option = (modifiers & GDK_MOD1_MASK) != 0,
    };
    // The return values run opposite ways: true from the engine means proceed, and FALSE then
    // leaves the decision to WebKit's default. A refusal must be both ignored and reported as
    // handled with TRUE, or WebKit would still apply that default.
    if (self->engine_.on_navigation_request(request)) return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  // Notifications are allowed to the application's page; other requests get WebKit's default answer.
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    // The permission set in create_context covers what the page reads at the start; this answers a
    // request the page makes explicitly.
    if (!WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return FALSE;
    webkit_permission_request_allow(request);
    return TRUE;
  }

  static void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                                        gpointer data) {
    GtkWindowHandle* handle = handle_of(view);
    if (handle == nullptr) return;
    // Crashes and the memory limit are told apart; any other reason, including a termination asked
    // for through end_web_process(), becomes kEnded.
    const WebProcessEnd end = reason == WEBKIT_WEB_PROCESS_CRASHED ? WebProcessEnd::kCrashed
                              : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT
                                  ? WebProcessEnd::kExceededMemoryLimit
                                  : WebProcessEnd::kEnded;
    static_cast<GtkShell*>(data)->engine_.on_web_process_ended(handle->label(), end);
  }

  static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent, gchar* failing_uri, GError* error,
                                 gpointer data) {
    GtkWindowHandle* handle = handle_of(view);
    if (handle == nullptr) return FALSE;
    LoadFailure failure = LoadFailure::kOther;
    // A cancelled load and one stopped by a policy decision also arrive as failures, so they are
    // labelled for the engine to tell from real errors. g_error_matches accepts a null error and
    // then returns false, which leaves kOther.
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
      failure = LoadFailure::kCancelled;
    } else if (g_error_matches(error, WEBKIT_POLICY_ERROR,
                               WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
      failure = LoadFailure::kInterruptedByPolicy;
    }
    const bool taken_over = static_cast<GtkShell*>(data)->engine_.on_load_failed(
        handle->label(), failing_uri ? failing_uri : "", failure, error ? error->message : "");
    // TRUE tells WebKit the failure was dealt with and keeps its built-in error page away; FALSE
    // lets that page appear.
    return taken_over ? TRUE : FALSE;
  }

  static gboolean on_close_request(GtkWidget* window, GdkEvent*, gpointer) {
    gtk_widget_hide(window);  // the application keeps running in the tray
    // TRUE stops GTK's default reaction, which is to destroy the window. The handle's raw window
    // and view pointers depend on that.
    return TRUE;
  }

#if CALMERIA_AUTOMATION
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, build::kProductName);
    webkit_application_info_set_version(info, 0, 1, 0);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    // A driver that asks for a view gets the main window's existing one instead of a new one; this
    // works because create_web_view marked it as controlled by automation. The unary plus turns
    // the lambda into a plain function pointer, which G_CALLBACK needs for its cast.
    g_signal_connect(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer shell) {
                       auto* self = static_cast<GtkShell*>(shell);
                       GtkWindowHandle* main = self->find(kMainWindowLabel);
                       return main != nullptr ? main->view() : nullptr;
                     }),
                     data);
  }
#endif

  // The way MainThreadQueue gets a task onto the main thread; GLib allows sources to be added from
  // any thread. The default priority (0) replaces the usual idle priority (200), so steady
  // redrawing cannot hold tasks back.
  static void post_to_main_loop(std::function<void()> task) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
          (*static_cast<std::function<void()>*>(data))();
          return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  ShellConfig config_;
  // Declared before `engine_`, so the queue exists while the engine is constructed with a
  // reference to this shell, and goes away after it. Shared, because pending timers and other
  // threads may hold it longer than the shell lives.
  std::shared_ptr<MainThreadQueue> main_thread_ =
      std::make_shared<MainThreadQueue>(&GtkShell::post_to_main_loop);
  PageEngine engine_;
  WebKitWebContext* context_ = nullptr;
  // Signal data, object tags and the engine's WebView references all point into these handles, so
  // each sits on the heap and only the pointers move when the vector grows.
  std::vector<std::unique_ptr<GtkWindowHandle>> windows_;
  gtk::Tray tray_;
  bool accessory_mode_ = false;
  int exit_code_ = 0;
};

// The shell whose event loop runs (or is about to), for the quit signals; touched on the main thread only.
GtkShell* g_running_shell = nullptr;
// Remembers a signal that arrives when there is no loop to stop; run() checks it before entering
// the loop and again for its result.
bool g_quit_requested = false;

gboolean on_quit_signal(gpointer) {
  g_quit_requested = true;
  // Without a running loop only the flag is set. G_SOURCE_CONTINUE below keeps the handler
  // installed for further signals.
  if (g_running_shell != nullptr && gtk_main_level() > 0) g_running_shell->exit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

void install_quit_signal_handlers() {
  // GLib takes the signals at once and runs the handler on the main thread when its loop next turns.
  g_unix_signal_add(SIGINT, on_quit_signal, nullptr);
  g_unix_signal_add(SIGTERM, on_quit_signal, nullptr);
}

// Only the exact argument counts: "--automation=1" does not match. In a build without automation
// the arguments are not looked at.
bool automation_requested(std::span<const std::string_view> args) {
  if (!CALMERIA_AUTOMATION) return false;
  for (std::string_view arg : args) {
    if (arg == "--automation") return true;
  }
  return false;
}

// Runs the application from toolkit start to loop end and returns the process exit code: 1 when no
// display opens or setup fails fatally, 0 after a quit signal, otherwise the code given to exit().
// The rendering and script choices come first because they must precede the start of GTK and
// WebKit.
int run(const ShellConfig& config, const SetupStep& setup) {
  if (!config.accelerated_compositing) gtk::avoid_opengl_without_gpu();
  gtk::run_page_scripts_without_jit();
  // Unlike gtk_init, the checking form returns on failure instead of ending the process, which
  // leaves room for this message.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s: cannot open a display; is DISPLAY or WAYLAND_DISPLAY set?\n",
                 build::kProductName);
    return 1;
  }
  g_set_prgname(config.app_id.c_str());
  g_set_application_name(build::kProductName);
  gtk::follow_system_theme();

#if CALMERIA_TEST_HOOKS
  ShellConfig tested = config;
  // Has to happen before the shell is constructed, since its constructor copies the page scripts
  // into the engine's configuration. The caller's config is const, hence the copy.
  gtk::add_test_page_script(tested.page_scripts);
  GtkShell shell(tested);
#else
  GtkShell shell(config);
#endif
  shell.create_context();
  shell.open_windows();

  try {
    // The windows exist but are hidden and the loop is not yet running. Only FatalStartupError is
    // turned into an exit code; other exceptions leave run().
    setup(shell);
  } catch (const FatalStartupError& error) {
    std::fprintf(stderr, "%s: fatal start-up error: %s\n", build::kProductName, error.what());
    return 1;
  }

#if CALMERIA_TEST_HOOKS
  GtkWindowHandle* main = shell.find(kMainWindowLabel);
  // The lambdas capture the shell by reference and look up the tray callbacks when invoked, so
  // they also work for a tray set up later, and do nothing while a callback is empty.
  gtk::install_test_hooks(gtk::TestHookTarget{
      .shell = shell,
      .window = main ? main->gtk_window() : nullptr,
      .view = main ? main->view() : nullptr,
      .primary_click =
          [&shell] {
            if (shell.tray().on_primary_click) shell.tray().on_primary_click();
          },
      .menu_choice =
          [&shell](std::string_view id) {
            if (shell.tray().on_menu) shell.tray().on_menu(id);
          },
      .accessory_mode = [&shell] { return shell.accessory_mode(); },
  });
#endif

  // SIGINT and SIGTERM (see install_quit_signal_handlers) end the loop like the tray's "Quitter"; one that
  // came during start-up is handled as soon as the loop turns.
  g_running_shell = &shell;
  // A quit request already noted skips the loop altogether. The pointer is set just before and
  // cleared just after, so a late signal never reaches a shell that is being destroyed.
  if (!g_quit_requested) gtk_main();
  g_running_shell = nullptr;
  // A quit signal takes precedence: the result is 0 even if exit() was given another code.
  return g_quit_requested ? 0 : shell.exit_code();
}

}  // namespace calmeria::shell
