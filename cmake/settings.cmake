# Deployment settings compiled into the App library (README.md, "Build settings").
# They reach core/constants/api_constants.cpp only, as compile definitions. No secret is committed: the fallback
# signing key is empty unless the deployment sets it (-DZENTAPHOR_FALLBACK_SIGNING_KEY=...).

set(ZENTAPHOR_IMAGE_SERVER_URL "https://image.tmdb.org" CACHE STRING
  "Scheme and host of the movie database's image server, no trailing slash")
set(ZENTAPHOR_SIGNING_HOST_MARKER "" CACHE STRING
  "Fragment of the own backend's host; requests to hosts containing it are signed")
set(ZENTAPHOR_FALLBACK_SIGNING_KEY "" CACHE STRING
  "Signing key used when .env has no BACKEND_SECRET_KEY")
set(ZENTAPHOR_PRODUCT_WEBSITE "" CACHE STRING
  "The product's website (scheme and host), named in share texts and opened by the update dialog")
set(ZENTAPHOR_EMBED_HOST "" CACHE STRING
  "Scheme and host of the web player's default embed page")
set(ZENTAPHOR_WEB_PLAYER_AD_DOMAINS "" CACHE STRING
  "Ad-network domains the web player blocks, separated by commas (a CMake list works too)")
set(ZENTAPHOR_STREAM_SITE_HOST "" CACHE STRING
  "Host name sent as Referer and Origin with the stream backend's streams")
set(ZENTAPHOR_MOVIEBOX_SITE_HOST "" CACHE STRING
  "Host name sent as Referer and Origin with MovieBox downloads")
mark_as_advanced(ZENTAPHOR_FALLBACK_SIGNING_KEY)

set(_zen_settings
  IMAGE_SERVER_URL SIGNING_HOST_MARKER FALLBACK_SIGNING_KEY PRODUCT_WEBSITE EMBED_HOST WEB_PLAYER_AD_DOMAINS STREAM_SITE_HOST
  MOVIEBOX_SITE_HOST)
set(_zen_definitions "")
foreach(name IN LISTS _zen_settings)
  set(value "${ZENTAPHOR_${name}}")
  # A list's separator would split the definition: lists travel as commas.
  string(REPLACE ";" "," value "${value}")
  # The value becomes a C string literal: refuse what would break out of it.
  if(value MATCHES "[\"\\\\\n\r]")
    message(FATAL_ERROR "ZENTAPHOR_${name} must not contain quotes, backslashes or line breaks")
  endif()
  list(APPEND _zen_definitions "ZEN_${name}=\"${value}\"")
endforeach()
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/core/constants/api_constants.cpp
  PROPERTIES COMPILE_DEFINITIONS "${_zen_definitions}")
unset(_zen_settings)
unset(_zen_definitions)
