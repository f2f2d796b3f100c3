#pragma once

// Owners for WebKit's reference-counted boxed types, which are not GObjects.

#include <webkit2/webkit2.h>

#include "core/unique-handle.h"

namespace vitrova::gtk {

using UserScriptPtr = core::UniqueHandle<WebKitUserScript, &webkit_user_script_unref>;
using ApplicationInfoPtr = core::UniqueHandle<WebKitApplicationInfo, &webkit_application_info_unref>;
using ScriptMessageReplyPtr =
    core::UniqueHandle<WebKitScriptMessageReply, &webkit_script_message_reply_unref>;

}  // namespace vitrova::gtk
