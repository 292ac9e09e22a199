#include "shell/page_engine.h"

#include <iostream>
#include <utility>

namespace calmeria::shell {

PageEngine::PageEngine(PageHostConfig page, WebViewBackend& backend, std::shared_ptr<core::Logger> logger,
                       std::string session_token)
    : page_(std::move(page)),
      backend_(backend),
      logger_(std::move(logger)),
      bridge_(BridgeOptions{.trusted_origins = page_.trusted_origins(),
                            .session_token = std::move(session_token)},
              [this](std::string_view label, const std::string& script) {
                if (WebView* target = view(label)) target->evaluate(script);
              }) {}

WebView& PageEngine::open_window(const WindowConfig& config) {
  WebView& created = backend_.create_web_view(config);
  views_.insert_or_assign(config.label, &created);
  responsiveness_.insert_or_assign(config.label, std::make_shared<ResponsivenessWatch>());
  const std::string allowed_pages = page_.script_allow_pattern();
  for (const std::string& script : page_.document_start_scripts(bridge_.session_token())) {
    created.add_document_start_script(script, allowed_pages);
  }
  created.load(page_.page_url());
  return created;
}

void PageEngine::report(core::LogLevel level, const std::string& message) const {
  if (logger_) {
    logger_->log(level, core::kHostLogTarget, message);
  } else {
    std::cerr << message << '\n';
  }
}

SchemeAnswer PageEngine::on_scheme_request(std::string_view uri, std::string_view path,
                                           std::string_view range) {
  return page_.answer_scheme_request(uri, path, range);
}

void PageEngine::on_page_message(std::string_view label, std::string_view page_uri, std::string_view text) {
  bridge_.on_page_message(label, page_uri, text);
}

// The page host decides (links the host takes over, new windows, where the page may go); this carries it out.
bool PageEngine::on_navigation_request(const NavigationRequest& request) {
  switch (page_.decide_navigation(request)) {
    case NavigationDecision::kAllow:
      return true;
    case NavigationDecision::kOpenExternally:
      backend_.open_external(request.uri);
      return false;
    case NavigationDecision::kRefuse:
      report(core::LogLevel::kWarning, "[Shell] refused to navigate the page to " + request.uri);
      return false;
    case NavigationDecision::kIgnore:
      return false;
  }
  return false;
}

// Only the top-level page reports its loads here: it is held to the application's own origin (frames were let
// through by on_navigation_request as far as the policy lets frames load).
void PageEngine::on_load_committed(std::string_view label, std::string_view uri) {
  // A new document has no listeners: the old page's subscriptions go with it.
  bridge_.on_page_reset(label);
  if (const auto watch = responsiveness_.find(label); watch != responsiveness_.end()) watch->second->start();
  // A web view may already have moved to another process for the other site (stopping the load there leaves
  // an empty page): once that page commits, the application's page is loaded again.
  if (!uri.empty() && !page_.keeps_page(uri)) back_to_the_application(label, uri);
}

// A load the page asked for and did not get; cancelled loads and navigations the host refused are not
// failures.
bool PageEngine::on_load_failed(std::string_view label, std::string_view uri, LoadFailure failure,
                                std::string_view message) {
  // A top-level load elsewhere that failed on its way: no error page, the application's page again.
  if (!uri.empty() && !page_.keeps_page(uri)) {
    back_to_the_application(label, uri);
    return true;
  }
  if (failure != LoadFailure::kOther) return false;
  report(core::LogLevel::kError, "[Shell] the page failed to load " + std::string(uri) + ": " +
                                     (message.empty() ? std::string("unknown error") : std::string(message)));
  return false;
}

void PageEngine::on_web_process_ended(std::string_view label, WebProcessEnd end) {
  if (const auto watch = responsiveness_.find(label); watch != responsiveness_.end()) watch->second->stop();
  const auto purpose = ending_on_purpose_.find(label);
  const bool asked_for = purpose != ending_on_purpose_.end();
  if (asked_for) ending_on_purpose_.erase(purpose);
  const bool on_purpose = asked_for && end == WebProcessEnd::kEnded;
  const char* why = end == WebProcessEnd::kCrashed               ? "crashed"
                    : end == WebProcessEnd::kExceededMemoryLimit ? "exceeded its memory limit"
                    : on_purpose                                 ? "was ended by the host"
                                                                 : "was ended";
  const core::LogLevel level = on_purpose ? core::LogLevel::kInfo : core::LogLevel::kError;
  const std::chrono::seconds wait = reload_backoffs_[std::string(label)].wait_after_end(backend_.now());
  if (wait == std::chrono::seconds::zero()) {
    report(level, std::string("[Shell] the web process ") + why + "; reloading the page");
    if (WebView* ended = view(label)) ended->reload();
    return;
  }
  report(level, std::string("[Shell] the web process ") + why + " again; reloading the page in " +
                    std::to_string(wait.count()) + " s");
  backend_.dispatch_after(wait, [this, label = std::string(label)] {
    if (WebView* ended = view(label)) ended->reload();
  });
}

// The page's audio output died with the sound server, and a page cannot open another: only a new web process
// gets a new connection (reloading in the same one can even hang it, on the dead connection's pipelines). The
// restart waits for a sound server to answer, so a page without one is not restarted over and over.
void PageEngine::restart_when_sound_returns(std::string_view label) {
  if (!waiting_for_sound_.emplace(label).second) return;
  report(core::LogLevel::kWarning,
         "[Shell] the page lost its sound output; its web process restarts once the sound server answers");
  backend_.dispatch([this, label = std::string(label)] { restart_if_sound_answers(label); });
}

void PageEngine::restart_if_sound_answers(const std::string& label) {
  if (!backend_.sound_server_answers()) {
    backend_.dispatch_after(kSoundServerPoll, [this, label] { restart_if_sound_answers(label); });
    return;
  }
  waiting_for_sound_.erase(label);
  report(core::LogLevel::kInfo, "[Shell] the sound server answers; restarting the page's web process");
  end_web_process(label);
}

void PageEngine::watch_responsiveness() {
  backend_.dispatch_after(kResponsivenessLook, [this] {
    look_at_web_processes();
    watch_responsiveness();
  });
}

void PageEngine::look_at_web_processes() {
  for (const auto& [label, watch] : responsiveness_) {
    WebView* target = view(label);
    if (target == nullptr) continue;
    switch (watch->look(backend_.now())) {
      case ResponsivenessWatch::Verdict::kWait:
        break;
      case ResponsivenessWatch::Verdict::kPing:
        target->ping([watched = std::weak_ptr<ResponsivenessWatch>(watch), ping = watch->next_ping()] {
          if (const auto alive = watched.lock()) alive->answered(ping);
        });
        break;
      case ResponsivenessWatch::Verdict::kHangs:
        report(core::LogLevel::kError, "[Shell] the web process has not answered for " +
                                           std::to_string(ResponsivenessWatch::kHangsAfter.count()) +
                                           " s; ending it");
        end_web_process(label);
        break;
    }
  }
}

void PageEngine::end_web_process(const std::string& label) {
  WebView* target = view(label);
  if (target == nullptr) return;
  ending_on_purpose_.insert(label);
  target->end_web_process();
}

WebView* PageEngine::view(std::string_view label) const {
  const auto found = views_.find(label);
  return found == views_.end() ? nullptr : found->second;
}

void PageEngine::back_to_the_application(std::string_view label, std::string_view refused_uri) {
  report(core::LogLevel::kWarning, "[Shell] refused to show " + std::string(refused_uri) + " as the page");
  backend_.dispatch([this, label = std::string(label)] {
    if (WebView* target = view(label)) target->load(page_.page_url());
  });
}

}  // namespace calmeria::shell
