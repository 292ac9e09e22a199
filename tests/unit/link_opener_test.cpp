/*
 * Checks which links leave the application for the system browser or mail client. The first tests
 * feed addresses to the scope check alone; the last one combines that check with the mouse button,
 * modifier keys and link target of a click to get one of three actions. All but the unset-setting
 * test share one scope built from two host names.
 */
#include "core/link_opener.h"

#include <gtest/gtest.h>

namespace calmeria::core {
namespace {

const LinkScope kScope{"calmeria.example", "app.calmeria.example"};

TEST(LinkScope, OpensOnlyTheMakersSitesOverHttpsAndMail) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Scheme and host compare without regard to case, and the explicit port 443 counts as no port
  // while 8443 is refused. Look-alikes fail because the host must match as a whole:
  // "calmeria.example.evil.example" starts with the right name and "evilcalmeria.example" ends
  // with it. User info, a trailing dot, percent-escapes in the host, backslashes, blanks and
  // control characters are refused too. For mail the recipient may be at any domain, but it must
  // be one plain address with a single "@" and text on both sides.
  for (const Case& c : {
           Case{"https://calmeria.example", true},
           Case{"https://calmeria.example/", true},
           Case{"https://www.calmeria.example/tarifs?offre=pro#faq", true},
           Case{"https://app.calmeria.example/connexion", true},
           Case{"HTTPS://WWW.Calmeria.Example/Aide", true},
           Case{"https://calmeria.example:443/aide", true},
           Case{"mailto:contact@calmeria.example", true},
           Case{"MAILTO:someone@elsewhere.example?subject=Bonjour", true},
           Case{"http://calmeria.example/", false},
           Case{"https://shop.calmeria.example/", false},
           Case{"https://www.app.calmeria.example/", false},
           Case{"https://calmeria.example.evil.example/", false},
           Case{"https://evilcalmeria.example/", false},
           Case{"https://calmeria.example:8443/", false},
           Case{"https://calmeria.example@evil.example/", false},
           Case{"https://user@calmeria.example/", false},
           Case{"https://calmeria.example\\@evil.example/", false},
           Case{"https://calmeria.example./", false},
           Case{"https://calmeria%2Eexample/", false},
           Case{"https://evil.example/?next=https://calmeria.example", false},
           Case{"https://calmeria.example/a b", false},
           Case{"https://calmeria.example/\n", false},
           Case{"https:calmeria.example", false},
           Case{"https://", false},
           Case{"tel:+33123456789", false},
           Case{"mailto:", false},
           // Mail: one address, and only a subject and a body for the mail client.
           Case{"mailto:contact@calmeria.example?subject=Devis%20pro&body=Bonjour%2C%0D%0Amerci", true},
           Case{"mailto:contact@calmeria.example?Body=x&SUBJECT=y", true},
           Case{"mailto:contact@calmeria.example?subject=", true},
           Case{"mailto:x@y.z?attach=/etc/passwd", false},
           Case{"mailto:x@y.z?subject=a&attachment=%2Fetc%2Fpasswd", false},
           Case{"mailto:x@y.z?cc=other@y.z", false},
           Case{"mailto:x@y.z?bcc=other@y.z&subject=a", false},
           Case{"mailto:x@y.z?to=other@y.z", false},
           Case{"mailto:x@y.z?subject", false},
           Case{"mailto:x@y.z?", false},
           Case{"mailto:x@y.z?subject=a&", false},
           Case{"mailto:x@y.z#frag", false},
           Case{"mailto:?subject=a", false},
           Case{"mailto:x@y.z,other@y.z", false},
           Case{"mailto:x%40y.z", false},
           Case{"mailto:x@", false},
           Case{"mailto:@y.z", false},
           Case{"mailto:a@b@y.z", false},
           Case{"file:///etc/passwd", false},
           Case{"javascript:alert(1)", false},
           Case{"calmeria://localhost/index.html", false},
           Case{"//calmeria.example/", false},
           Case{"", false},
       }) {
    EXPECT_EQ(link_in_scope(c.url, kScope), c.allowed) << c.url;
  }
}

TEST(LinkScope, AnUnsetSettingAllowsNothingForIt) {
  EXPECT_FALSE(link_in_scope("https://www./", LinkScope{"", ""}));
  EXPECT_FALSE(link_in_scope("https://calmeria.example/", LinkScope{"", "app.calmeria.example"}));
  EXPECT_TRUE(link_in_scope("https://app.calmeria.example/", LinkScope{"", "app.calmeria.example"}));
}

// Three outcomes are told apart here. A click that isn't ours to handle navigates as usual; one
// that is goes outside when the link is in scope and is ignored when it isn't.
TEST(LinkClickRule, TakesOverOnlyNewWindowOrControlShiftPrimaryClicks) {
  const std::string in_scope = "https://www.calmeria.example/";
  const std::string elsewhere = "https://other.example/";
  // Sets only the address, so button and modifiers keep their defaults, which the rule must read
  // as a primary click without keys in the same window.
  auto click = [](std::string url) {
    LinkClick c;
    c.url = std::move(url);
    return c;
  };
  struct Case {
    const char* name;
    LinkClick click;
    LinkAction action;
  };
  LinkClick blank = click(in_scope);
  blank.opens_new_window = true;
  LinkClick blank_elsewhere = click(elsewhere);
  blank_elsewhere.opens_new_window = true;
  LinkClick control = click(in_scope);
  control.control = true;
  LinkClick shift = click(elsewhere);
  shift.shift = true;
  // Copies the in-scope new-window click, which alone would open externally, so the changed
  // outcome can come only from the added key. The Option and middle-button cases are built the
  // same way.
  LinkClick command = blank;
  command.command = true;
  LinkClick option = blank;
  option.option = true;
  LinkClick middle = blank;
  middle.button = 2;
  LinkClick plain = click(in_scope);
  LinkClick mail = click("mailto:contact@calmeria.example");
  mail.opens_new_window = true;
  LinkClick phone = click("tel:+33123456789");
  phone.opens_new_window = true;
  // Neither ftp nor tel is in scope, yet they end differently: ftp is not a scheme the rule takes
  // over, so it navigates, while tel is taken over and then ignored.
  LinkClick ftp = click("ftp://calmeria.example/");
  ftp.opens_new_window = true;
  // Plain http is taken over like https but never passes the scope check, so even the maker's own
  // host gives kIgnore.
  LinkClick http = click("http://www.calmeria.example/");
  http.control = true;

  for (const Case& c : {
           Case{"_blank to the maker's site", blank, LinkAction::kOpenExternally},
           Case{"_blank elsewhere", blank_elsewhere, LinkAction::kIgnore},
           Case{"control-click in scope", control, LinkAction::kOpenExternally},
           Case{"shift-click elsewhere", shift, LinkAction::kIgnore},
           Case{"with Command", command, LinkAction::kNavigate},
           Case{"with Option", option, LinkAction::kNavigate},
           Case{"middle button", middle, LinkAction::kNavigate},
           Case{"plain click on a same-window link", plain, LinkAction::kNavigate},
           Case{"_blank mailto", mail, LinkAction::kOpenExternally},
           Case{"_blank tel, out of scope", phone, LinkAction::kIgnore},
           Case{"_blank ftp, not a link scheme", ftp, LinkAction::kNavigate},
           Case{"control-click plain http", http, LinkAction::kIgnore},
       }) {
    EXPECT_EQ(decide_link_click(c.click, kScope), c.action) << c.name;
  }
}

}  // namespace
}  // namespace calmeria::core
