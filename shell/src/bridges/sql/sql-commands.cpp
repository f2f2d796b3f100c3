#include <memory>

#include "bridges/sql/sql-arguments.h"
#include "bridges/sql/sql-bridge.h"
#include "ipc/router.h"

// The bridge's entry point: each command's arguments read into their typed
// form first, then handed to the bridge, which answers on its connection thread.

namespace vitrova::bridges::sql {

namespace {

SqlBridge::Done answer_with(ipc::Reply reply) {
    return [reply = std::move(reply)](core::Result<nlohmann::json> result) mutable {
        reply.send(std::move(result));
    };
}

}  // namespace

void SqlBridge::handle(std::string_view command, ipc::Call call) {
    if (command == "load") {
        auto arguments = parse_sql_load(call);
        if (!arguments) {
            return call.reply.send(arguments.error());
        }
        load(std::move(arguments.value().db), answer_with(std::move(call.reply)));
    } else if (command == "execute" || command == "select") {
        auto arguments = parse_sql_statement(call);
        if (!arguments) {
            return call.reply.send(arguments.error());
        }
        SqlStatementArguments& statement = arguments.value();
        if (command == "execute") {
            execute(std::move(statement.db), std::move(statement.query), std::move(statement.values),
                    answer_with(std::move(call.reply)));
        } else {
            // The rows go to the reply as they are read, so a large answer leaves while later rows are
            // still read; both ends run on the connection thread, one after the other.
            auto reply = std::make_shared<ipc::Reply>(std::move(call.reply));
            select(
                std::move(statement.db), std::move(statement.query), std::move(statement.values),
                [reply](core::Result<nlohmann::json> result) { reply->send(std::move(result)); },
                [reply](ipc::ElementText row) { reply->send_element(std::move(row)); });
        }
    } else if (command == "close") {
        auto arguments = parse_sql_close(call);
        if (!arguments) {
            return call.reply.send(arguments.error());
        }
        close(std::move(arguments.value().db), answer_with(std::move(call.reply)));
    } else {
        call.reply.send(ipc::not_found_error(call.command));
    }
}

}  // namespace vitrova::bridges::sql
