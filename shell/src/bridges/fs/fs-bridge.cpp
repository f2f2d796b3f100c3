/*
 * Serves write_file and write_text_file alike. The path header is checked on the calling thread,
 * so a bad call is answered at once. The write itself runs on a worker, which answers null on
 * success or the write's error.
 */
#include "bridges/fs/fs-bridge.h"

#include "bridges/fs/fs-arguments.h"
#include "bridges/fs/fs-write.h"
#include "ipc/router.h"

namespace vitrova::bridges::fs {

void FsBridge::handle(std::string_view command, ipc::Call call) {
    if (command != "write_file" && command != "write_text_file") {
        return call.reply.send(ipc::not_found_error(call.command));
    }
    auto arguments = parse_file_write(call);
    if (!arguments) {
        return call.reply.send(arguments.error());
    }
    m_workers.post(
        [&writable = m_writable, owned = std::move(call), write = std::move(arguments.value())]() mutable {
            core::Result<void> written = write_file(writable, write.path_header, owned.body);
            owned.reply.send(written ? ipc::Answer(nlohmann::json(nullptr)) : ipc::Answer(written.error()));
        });
}

}  // namespace vitrova::bridges::fs
