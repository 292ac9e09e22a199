# Every build setting of the host, in one place. Each is a CMake cache variable (`-DNAME=value` overrides
# it) and is documented in the README's settings table. tests/build_settings_test.cmake checks, on a clean
# configure, that every documented setting is declared here and has a value unless it is declared
# MAY_BE_EMPTY, and that the generated headers use no CALMERIA_ variable that is not declared here.
#
#   calmeria_setting(<name> <default> <meaning> [MAY_BE_EMPTY])   a text setting
#   calmeria_switch(<name> <ON|OFF> <meaning>)                    an on/off setting

set(CALMERIA_SETTINGS "")
set(CALMERIA_SETTINGS_MAY_BE_EMPTY "")

macro(calmeria_setting name default meaning)
  set(${name} "${default}" CACHE STRING "${meaning}")
  list(APPEND CALMERIA_SETTINGS ${name})
  if("${ARGN}" STREQUAL "MAY_BE_EMPTY")
    list(APPEND CALMERIA_SETTINGS_MAY_BE_EMPTY ${name})
  elseif(NOT "${ARGN}" STREQUAL "")
    message(FATAL_ERROR "calmeria_setting(${name}): unknown flag ${ARGN}")
  endif()
endmacro()

macro(calmeria_switch name default meaning)
  option(${name} "${meaning}" ${default})
  list(APPEND CALMERIA_SETTINGS ${name})
endmacro()

# The application
calmeria_setting(CALMERIA_BUNDLE_ID "fr.calmeria.player"
  "Reverse-domain application identifier; names the data, log and configuration directories")
calmeria_setting(CALMERIA_WEB_APP_HOST "app.calmeria.fr"
  "Host name of the hosted web application; the link opener allows HTTPS on it")
calmeria_setting(CALMERIA_MAKER_DOMAIN "calmeria.fr"
  "The maker's web site (bare domain); the link opener allows HTTPS on it and its www host; also in the page policy")

# Updates
calmeria_setting(CALMERIA_UPDATE_ORIGIN "https://updates.calmeria.fr"
  "Origin of the update service (https://...); also in the page's connect-src")
calmeria_setting(CALMERIA_UPDATE_PUBKEY ""
  "Base64 of the two-line minisign public-key file that signs updates; empty: no update is ever checked or installed"
  MAY_BE_EMPTY)

# The page's security policy
calmeria_setting(CALMERIA_API_HOST "api.calmeria.fr" "Host of the service's API (HTTPS and WSS)")
calmeria_setting(CALMERIA_AUTH_DOMAIN "auth.calmeria.fr" "Domain whose subdomains host the authentication service")
calmeria_setting(CALMERIA_ANALYTICS_INGEST_ORIGIN "https://analytics.calmeria.fr" "Product analytics ingestion origin")
calmeria_setting(CALMERIA_ANALYTICS_ASSETS_ORIGIN "https://analytics-assets.calmeria.fr" "Product analytics assets origin")
calmeria_setting(CALMERIA_ERROR_REPORTING_DOMAIN "errors.calmeria.fr" "Domain whose subdomains take error reports")
calmeria_setting(CALMERIA_HUMAN_VERIFICATION_ORIGIN "https://challenges.cloudflare.com" "Bot challenge origin")
calmeria_setting(CALMERIA_MEDIA_STORAGE_HOST "media.calmeria.fr" "Media storage host (HTTPS)")

# Build kinds
calmeria_switch(CALMERIA_DEV_SERVER OFF "Development build: load the page from the Vite server on http://localhost:1420")
calmeria_switch(CALMERIA_WARNINGS_AS_ERRORS OFF "Treat compiler warnings as errors")
calmeria_switch(CALMERIA_AUTOMATION OFF "Test build: let WebKitWebDriver drive the web view")
