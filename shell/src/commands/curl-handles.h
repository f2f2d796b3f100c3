/*
 * Gives libcurl easy handles and header lists owners that call curl_easy_cleanup or
 * curl_slist_free_all when the owner releases them.
 */
#pragma once

// Owners of the libcurl handles.

#include <curl/curl.h>

#include "core/unique-handle.h"

namespace vitrova::commands {

inline void release_curl(CURL* handle) noexcept {
    curl_easy_cleanup(handle);
}
inline void release_curl_list(curl_slist* list) noexcept {
    curl_slist_free_all(list);
}

using CurlHandle = core::UniqueHandle<CURL, release_curl>;
using CurlList = core::UniqueHandle<curl_slist, release_curl_list>;

}  // namespace vitrova::commands
