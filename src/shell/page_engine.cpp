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
  const char* why = end == WebProcessEnd::kCrashed               ? "crashed"
                    : end == WebProcessEnd::kExceededMemoryLimit ? "exceeded its memory limit"
                                                                 : "was ended";
  const std::chrono::seconds wait = reload_backoffs_[std::string(label)].wait_after_end(backend_.now());
  if (wait == std::chrono::seconds::zero()) {
    report(core::LogLevel::kError, std::string("[Shell] the web process ") + why + "; reloading the page");
    if (WebView* ended = view(label)) ended->reload();
    return;
  }
  report(core::LogLevel::kError, std::string("[Shell] the web process ") + why +
                                     " again; reloading the page in " + std::to_string(wait.count()) + " s");
  backend_.dispatch_after(wait, [this, label = std::string(label)] {
    if (WebView* ended = view(label)) ended->reload();
  });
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
