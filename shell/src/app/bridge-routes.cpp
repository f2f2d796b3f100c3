#include "app/bridge-routes.h"

#include <memory>

#include "bridges/fs/fs-write.h"
#include "ipc/bridge-arguments.h"

namespace vitrova::app {

namespace {

bridges::sql::SqlBridge::Done answer_with(ipc::Reply reply) {
    return [reply = std::move(reply)](core::Result<nlohmann::json> result) mutable {
        reply.send(std::move(result));
    };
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

ipc::BridgeHandler fs_routes(const bridges::fs::WritableScope& writable, core::WorkerThreads& pool) {
    return [&writable, &pool](std::string_view command, ipc::Call call) {
        if (command != "write_file" && command != "write_text_file") {
            return call.reply.send(ipc::not_found_error(call.command));
        }
        auto arguments = ipc::parse_file_write(call);
        if (!arguments) {
            return call.reply.send(arguments.error());
        }
        pool.post([&writable, owned = std::move(call), write = std::move(arguments.value())]() mutable {
            core::Result<void> written = bridges::fs::write_file(writable, write.path_header, owned.body);
            owned.reply.send(written ? ipc::Answer(nlohmann::json(nullptr)) : ipc::Answer(written.error()));
        });
    };
}

}  // namespace vitrova::app
