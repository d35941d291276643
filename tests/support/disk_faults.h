#pragma once

namespace qel::test {

/// Makes the disk go wrong at a chosen step while this object lives.
///
/// A step is one write, flush, rename, delete or directory creation by our own code, on any thread; the test
/// program is linked so that those system calls pass through here. Loop over step 1, 2, 3... until Struck()
/// is false to visit every point at which an operation can be cut.
class DiskFault {
public:
    enum class Kind {
        FailOnce,  ///< That one step fails with "no space left".
        Full,      ///< That step and all later ones fail.
        Kill,      ///< The process is killed before that step, a write being half done. See InChildProcess.
    };

    DiskFault(Kind kind, int step);
    DiskFault(const DiskFault&) = delete;
    DiskFault& operator=(const DiskFault&) = delete;
    ~DiskFault();

    bool Struck() const;
};

}  // namespace qel::test
