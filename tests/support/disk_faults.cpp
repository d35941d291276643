/*
 * Counts the program's disk calls and makes a chosen one go wrong. The linker's wrap option sends
 * each call to its __wrap_ function, which asks StepFails and then goes on to the __real_ one or
 * to Strike. The state is global and shared by all threads, so only one DiskFault may live at a
 * time.
 */
#include "support/disk_faults.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

extern "C" {
ssize_t __real_write(int descriptor, const void* bytes, size_t count);
int __real_fsync(int descriptor);
int __real_rename(const char* from, const char* to);
int __real_unlink(const char* path);
int __real_rmdir(const char* path);
int __real_mkdir(const char* path, mode_t mode);
}

namespace qel::test {
namespace {

std::atomic<bool> armed = false;
std::atomic<DiskFault::Kind> faultKind;
std::atomic<int> stepsLeft;

// With step 3 the counter goes 2, 1, 0 and the third call fails; later calls go below zero and
// fail too, except with FailOnce.
bool StepFails() {
    if (!armed) return false;
    const int left = --stepsLeft;
    return left == 0 || (left < 0 && faultKind != DiskFault::Kind::FailOnce);
}

int Strike() {
    // SIGKILL cannot be caught, so no destructor or handler tidies up.
    if (faultKind == DiskFault::Kind::Kill) raise(SIGKILL);
    errno = ENOSPC;
    return -1;
}

// Console output, pipes and sockets must not use up steps.
bool IsOnDisk(int descriptor) {
    struct stat status;
    return descriptor > STDERR_FILENO && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

DiskFault::DiskFault(Kind kind, int step) {
    faultKind = kind;
    stepsLeft = step;
    // Armed last, so that no other thread counts a step with the old kind or number.
    armed = true;
}

DiskFault::~DiskFault() {
    armed = false;
}

bool DiskFault::Struck() const {
    // With step 5 and four calls made, one is left and this is false.
    return stepsLeft <= 0;
}

extern "C" {

ssize_t __wrap_write(int descriptor, const void* bytes, size_t count) {
    // StepFails counts as it answers, so it has to come last, after the writes that are no steps.
    if (!armed || !IsOnDisk(descriptor) || !StepFails()) return __real_write(descriptor, bytes, count);
    // Leaves a torn file: of 10 bytes, 5 are written before the fault.
    __real_write(descriptor, bytes, count / 2);
    return Strike();
}

int __wrap_fsync(int descriptor) {
    return StepFails() ? Strike() : __real_fsync(descriptor);
}

int __wrap_rename(const char* from, const char* to) {
    return StepFails() ? Strike() : __real_rename(from, to);
}

int __wrap_unlink(const char* path) {
    return StepFails() ? Strike() : __real_unlink(path);
}

int __wrap_rmdir(const char* path) {
    return StepFails() ? Strike() : __real_rmdir(path);
}

int __wrap_mkdir(const char* path, mode_t mode) {
    return StepFails() ? Strike() : __real_mkdir(path, mode);
}

}  // extern "C"
}  // namespace qel::test
