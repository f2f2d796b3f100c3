#include "app/bridge-routes.h"

#include <memory>

#include "bridges/fs/fs-write.h"
#include "ipc/bridge-arguments.h"

namespace vitrova::app {

namespace {

// SqlBridge::Done must be copyable; the one reply is shared by its copies.
bridges::sql::SqlBridge::Done answer_with(ipc::Reply reply) {
    auto shared = std::make_shared<ipc::Reply>(std::move(reply));
    return [shared](core::Result<nlohmann::json> result) { shared->send(std::move(result)); };
}

}  // namespace

ipc::BridgeHandler sql_routes(bridges::sql::SqlBridge& bridge) {
    return [&bridge](std::string_view command, ipc::Call call) {
        if (command == "load") {
            auto arguments = ipc::parse_sql_load(call);
            if (!arguments) {
                return call.reply.send(arguments.error());
            }
            bridge.load(std::move(arguments.value().db), answer_with(std::move(call.reply)));
        } else if (command == "execute" || command == "select") {
            auto arguments = ipc::parse_sql_statement(call);
            if (!arguments) {
                return call.reply.send(arguments.error());
            }
            ipc::SqlStatementArguments& statement = arguments.value();
            if (command == "execute") {
                bridge.execute(std::move(statement.db), std::move(statement.query),
                               std::move(statement.values), answer_with(std::move(call.reply)));
            } else {
                bridge.select(std::move(statement.db), std::move(statement.query),
                              std::move(statement.values), answer_with(std::move(call.reply)));
            }
        } else if (command == "close") {
            auto arguments = ipc::parse_sql_close(call);
            if (!arguments) {
                return call.reply.send(arguments.error());
            }
            bridge.close(std::move(arguments.value().db), answer_with(std::move(call.reply)));
        } else {
            call.reply.send(ipc::not_found_error(call.command));
        }
    };
}

ipc::BridgeHandler fs_routes(const bridges::fs::WritableScope& writable, ipc::WorkerPool& pool) {
    return [&writable, &pool](std::string_view command, ipc::Call call) {
        if (command != "write_file" && command != "write_text_file") {
            return call.reply.send(ipc::not_found_error(call.command));
        }
        auto arguments = ipc::parse_file_write(call);
        if (!arguments) {
            return call.reply.send(arguments.error());
        }
        auto owned = std::make_shared<ipc::Call>(std::move(call));
        pool.post([&writable, owned, write = std::move(arguments.value())] {
            core::Result<void> written = bridges::fs::write_file(writable, write.path_header, owned->body);
            owned->reply.send(written ? ipc::Answer(nlohmann::json(nullptr)) : ipc::Answer(written.error()));
        });
    };
}

}  // namespace vitrova::app
