/*
 * Checks the system facts offered to the page: the version parsed from os-release text, the
 * language tag made from a POSIX locale, and the script that hands facts over as JSON. The parsers
 * get literal input, so only the test of the current machine depends on where it runs.
 */
#include "platform/os_info.h"

#include <gtest/gtest.h>

namespace calmeria::platform {
namespace {

TEST(OsInfo, VersionComesFromOsRelease) {
  // VERSION_ID wins over VERSION when both are present, and the quotes are removed: "12", not "12
  // (bookworm)".
  EXPECT_EQ(os_release_version("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                               "VERSION_ID=\"12\"\nVERSION=\"12 (bookworm)\"\nID=debian\n"),
            "12");
  // Without VERSION_ID the VERSION value is used, here in single quotes.
  EXPECT_EQ(os_release_version("VERSION='24.04 LTS'\n"), "24.04 LTS");
  EXPECT_EQ(os_release_version("# comment\nVERSION_ID=3.19.1\n"), "3.19.1");
  EXPECT_EQ(os_release_version("ID=arch\nBUILD_ID=rolling\n"), std::nullopt);
  // An empty value counts as no version at all.
  EXPECT_EQ(os_release_version("VERSION_ID=\"\"\n"), std::nullopt);
  EXPECT_EQ(os_release_version(""), std::nullopt);
}

TEST(OsInfo, LocalesBecomeLanguageTags) {
  struct Case {
    const char* posix;
    std::optional<std::string> tag;
  };
  // The encoding and the "@" modifier are dropped and the underscore becomes a hyphen:
  // "fr_BE.UTF-8@euro" gives "fr-BE". The C and POSIX locales name no language, so they give no
  // tag.
  for (const Case& c : {
           Case{"fr_FR.UTF-8", "fr-FR"},
           Case{"fr_BE.UTF-8@euro", "fr-BE"},
           Case{"en_US", "en-US"},
           Case{"de", "de"},
           Case{"es_419.UTF-8", "es-419"},
           Case{"C", std::nullopt},
           Case{"C.UTF-8", std::nullopt},
           Case{"POSIX", std::nullopt},
           Case{"", std::nullopt},
           Case{"x", std::nullopt},
       }) {
    EXPECT_EQ(locale_to_bcp47(c.posix), c.tag) << c.posix;
  }
}

TEST(OsInfo, ThisMachineAnswersEveryField) {
  OsInfo info = current_os_info();
  EXPECT_EQ(info.platform, "linux");
  EXPECT_FALSE(info.version.empty());
  EXPECT_FALSE(info.arch.empty());
}

TEST(OsInfo, PageScriptCarriesTheFactsAsJson) {
  // The quotes inside the version must come out escaped, or they would end the JSON string early.
  std::string script = os_info_page_script({"linux", "12 \"bookworm\"</script>", "x86_64", "fr-FR"});
  EXPECT_NE(script.find("__CALMERIA_OS__"), std::string::npos);
  EXPECT_NE(script.find(R"({"platform":"linux","version":"12 \"bookworm\"</script>"})"), std::string::npos);
  EXPECT_EQ(script.find("x86_64"), std::string::npos);  // architecture and locale only on request
}

}  // namespace
}  // namespace calmeria::platform
