/*
 * Turns a Url record back into text: pathname joins the path segments, and href writes scheme, any
 * credentials, host, port, that path, query and fragment in order.
 */
#include "url/url.h"

namespace vitrova::url {

std::string Url::pathname() const {
    std::string out;
    // Each segment gets its own slash: {"a", ""} gives "/a/", and an empty path gives "".
    for (const std::string& segment : path) {
        out.push_back('/');
        out += segment;
    }
    return out;
}

std::string Url::href() const {
    std::string out = scheme + "://";
    if (!username.empty() || !password.empty()) {
        out += username;
        if (!password.empty()) {
            out += ':' + password;
        }
        out.push_back('@');
    }
    out += host;
    if (port) {
        out += ':' + std::to_string(*port);
    }
    out += pathname();
    if (query) {
        out += '?' + *query;
    }
    if (fragment) {
        out += '#' + *fragment;
    }
    return out;
}

}  // namespace vitrova::url
