#pragma once

#include "engine/http/http.h"

namespace qel {

struct TransferEnd {
    HttpOutcome Outcome;
    std::string ReportLine;  ///< For Http::OnFailure; empty when there was an answer.
};

/// The thread that drives libcurl for all requests. For this folder only.
namespace NetworkThread {

/// From the main thread. `ended` is called on the network thread, unless the transfer is aborted first.
void Perform(std::shared_ptr<HttpTransfer> transfer, std::function<void(TransferEnd)> ended);

/// From any thread: makes it look for aborted transfers and for streams that have room again.
void Wake();

/// From the main thread.
void Stop();

}  // namespace NetworkThread
}  // namespace qel
