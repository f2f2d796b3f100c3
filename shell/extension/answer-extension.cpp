// The application's web-process extension: WebKit loads it into the web
// process from the folder the shell names (app/web-extension-folder.h), with
// the call key as its start data. It delivers the shell's shared answers into
// the top frame (answer-delivery.h).

#include <webkit2/webkit-web-extension.h>

#include <memory>
#include <string>

#include "answer-delivery.h"

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* data) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): GVariant's readers take it non-const
    auto* start_data = const_cast<GVariant*>(data);
    std::string key;
    if (start_data != nullptr && g_variant_is_of_type(start_data, G_VARIANT_TYPE_STRING)) {
        key = g_variant_get_string(start_data, nullptr);
    }
    // Kept as long as the extension, which is as long as the web process.
    using vitrova::extension::AnswerDelivery;
    auto delivery = std::make_unique<AnswerDelivery>(extension, std::move(key));
    g_object_set_data_full(
        G_OBJECT(extension), "vitrova-answer-delivery", delivery.release(),
        [](gpointer data) { std::unique_ptr<AnswerDelivery>(static_cast<AnswerDelivery*>(data)).reset(); });
}
