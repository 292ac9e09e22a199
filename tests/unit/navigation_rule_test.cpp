// Where the web view may go: the top-level page stays home, frames load what the policy lets frames load.

#include "shell/navigation_rule.h"

#include <gtest/gtest.h>

namespace calmeria::shell {
namespace {

TEST(NavigationRule, FramesThePolicyAllowsMayLoadButNeverAsThePage) {
  // Origins are compared as scheme, host and port together, so http, port 8443 or a longer host
  // name each make a different origin.
  const NavigationRule rule{.page_origins = {"calmeria://localhost"},
                            .frame_origins = {"https://challenges.example.test"}};
  struct Case {
    const char* uri;
    // Expected answer for the top-level page. Every address allowed here is allowed in a frame as
    // well, but not the reverse.
    bool page;
    bool frame;
  };
  // Of the about: addresses only "about:blank" and "about:srcdoc" may load, and only in frames;
  // "about:config" shows that the scheme alone is not enough.
  for (const Case& c : {
           Case{"calmeria://localhost/", true, true},
           Case{"calmeria://localhost/playlist/chill?x#y", true, true},
           Case{"CALMERIA://LOCALHOST/", true, true},
           // The bot challenge: a frame inside the sign-in page, never the page itself.
           Case{"https://challenges.example.test/turnstile/v0/api.js?render=explicit", false, true},
           Case{"HTTPS://Challenges.Example.Test/x", false, true},
           Case{"about:blank", false, true},
           Case{"about:srcdoc", false, true},
           Case{"http://challenges.example.test/", false, false},
           Case{"https://challenges.example.test.evil.example/", false, false},
           Case{"https://challenges.example.test:8443/", false, false},
           Case{"https://evil.example/", false, false},
           Case{"calmeria://elsewhere/", false, false},
           Case{"about:config", false, false},
           Case{"javascript:alert(1)", false, false},
           Case{"data:text/html,<p>x</p>", false, false},
           Case{"", false, false},
       }) {
    EXPECT_EQ(rule.allows_page(c.uri), c.page) << c.uri;
    EXPECT_EQ(rule.allows_frame(c.uri), c.frame) << c.uri;
    // The start check follows the frame column, the wider of the two: the challenge address may
    // start although allows_page refuses it, so passing this check doesn't make an address fit for
    // the page.
    EXPECT_EQ(rule.may_start(c.uri), c.frame) << c.uri;
  }
}

TEST(NavigationRule, WithoutABotChallengeOnlyTheApplicationAndEmptyFrames) {
  // An empty frame list takes away only the outside origins; the page's own origin and blank
  // frames don't depend on it.
  const NavigationRule rule{.page_origins = {"calmeria://localhost"}, .frame_origins = {}};
  EXPECT_TRUE(rule.allows_frame("calmeria://localhost/"));
  EXPECT_TRUE(rule.allows_frame("about:blank"));
  EXPECT_FALSE(rule.allows_frame("https://challenges.example.test/"));
}

}  // namespace
}  // namespace calmeria::shell
