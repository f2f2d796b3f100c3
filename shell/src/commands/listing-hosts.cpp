/*
 * Builds the allowed host list from the three build-time host macros.
 */
#include "commands/listing-hosts.h"

namespace vitrova::commands {

ListingHosts built_in_listing_hosts() {
    return {VITROVA_LISTING_HOST_WEB, VITROVA_LISTING_HOST_WWW, VITROVA_LISTING_HOST_PROVIDER};
}

}  // namespace vitrova::commands
