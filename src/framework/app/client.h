#pragma once

#include "engine/host/activity.h"

namespace qel {

/// The engine and the framework, running one package. A process makes one in its life, on its main thread,
/// and drives it with FrameLoop::Step. The game starts in the first frame, and quits in order with this
/// object.
class Client {
public:
    struct Options {
        std::string PackagePath;
        std::string DataDirectory;  ///< The device's default when empty.
        bool UseSoundDevice = false;
    };

    /// Throws when the package cannot be read or the data directory cannot be made.
    Client(const Options& options, Activity& activity);
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();
};

}  // namespace qel
