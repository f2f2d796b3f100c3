#pragma once

// The fs bridge: write_file and write_text_file put the call's body into the
// file of its `path` header, on the given workers, so that a large document
// does not hold up the window. The other file commands are not offered.

#include <string_view>

#include "bridges/fs/writable-scope.h"
#include "core/worker-threads.h"
#include "ipc/call.h"

namespace vitrova::bridges::fs {

class FsBridge {
public:
    // Both must outlive the bridge.
    FsBridge(const WritableScope& writable, core::WorkerThreads& workers)
        : m_writable(writable), m_workers(workers) {}

    void handle(std::string_view command, ipc::Call call);

private:
    const WritableScope& m_writable;
    core::WorkerThreads& m_workers;
};

}  // namespace vitrova::bridges::fs
