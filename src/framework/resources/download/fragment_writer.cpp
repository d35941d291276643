/*
 * Writes a download's fragments to a temporary file in batches and moves it to the target once it
 * is complete and its MD5 matches. New fragments request steps, which run on the thread pool or
 * the main thread; the step after Finish commits or rejects the file. A mutex keeps steps and
 * Discard apart, and the first result closes the writer, so later steps do nothing.
 */
#include "framework/resources/download/fragment_writer.h"

#include "engine/base/log.h"
#include "engine/base/main_thread.h"
#include "engine/base/text.h"
#include "engine/base/thread_pool.h"

#include <utility>

namespace qel {

using Verdict = FragmentWriter::Result::Verdict;

std::shared_ptr<FragmentWriter> FragmentWriter::Open(Settings settings) {
    auto writer = std::make_shared<FragmentWriter>(std::move(settings));
    Files::CreateDirectoryOf(writer->_settings.Target);
    Files::Delete(writer->TemporaryPath());
    // A weak pointer, because the writer holds Fragments and a strong one would keep both alive
    // forever.
    writer->Fragments->OnFragment = [weak = std::weak_ptr(writer)] {
        if (const auto self = weak.lock()) self->RequestStep();
    };
    return writer;
}

void FragmentWriter::Finish() {
    _complete = true;
    IsThreaded() ? RequestStep() : Step();
}

void FragmentWriter::Discard() {
    // Set before locking, so a step that is waiting for the mutex gives up as soon as it gets it.
    _discarded = true;
    std::lock_guard lock(_mutex);
    Close();
}

void FragmentWriter::RequestStep() {
    // Only the request that raises the count from 0 schedules a job; the others are picked up by
    // that job.
    if (_stepRequests++ == 0) ScheduleStep();
}

// One batch a job, so that a long download holds neither a frame nor a pool thread.
void FragmentWriter::ScheduleStep() {
    const auto run = IsThreaded() ? ThreadPool::Run : MainThread::Post;
    run([self = shared_from_this()] {
        // If the count is 1 here and two requests arrive during the step, 3 - 1 = 2 remain, and
        // one further job serves both.
        const int served = self->_stepRequests;
        self->Step();
        if ((self->_stepRequests -= served) > 0) self->ScheduleStep();
    });
}

void FragmentWriter::Step() {
    std::unique_lock lock(_mutex);
    if (_discarded || _closed) return;
    std::optional<Result> result;
    try {
        result = WriteArrived();
    } catch (const DiskFull& failure) {
        result = {Verdict::DiskFull, failure.what()};
    } catch (const std::exception& failure) {
        result = {Verdict::WriteFailed, failure.what()};
    }
    if (!result) return;
    Close();
    // Released before reporting, since Done may call Discard, which locks the same mutex.
    lock.unlock();

    const auto report = [self = shared_from_this(), result] { self->_settings.Done(*result); };
    IsThreaded() ? MainThread::Post(report) : report();
}

std::optional<FragmentWriter::Result> FragmentWriter::WriteArrived() {
    const bool isLast = _complete;  // Read first: the last fragment is queued before this is set.
    const bool isChecked = !_settings.MD5.empty();
    if (!_file) _file.emplace(TemporaryPath(), File::Mode::Create);
    for (const std::string& fragment : Fragments->Take()) {
        _file->Write(fragment);
        // Hashed as it is written, so the file need not be read again.
        if (isChecked) _md5.Add(fragment);
    }
    if (!isLast) {
        _file->BeginFlush();
        return std::nullopt;
    }
    const std::string found = Md5::ToHex(_md5.Finish());
    if (isChecked && !Text::EqualsIgnoringCase(found, _settings.MD5)) return Result{Verdict::WrongMd5, found};
    // Reached only after the check, so a wrong download never replaces the target.
    _file->CommitAs(_settings.Target);
    // With the file gone from here, Close has no temporary file to delete.
    _file.reset();
    return Result{Verdict::Stored};
}

void FragmentWriter::Close() {
    _closed = true;
    if (!_file) return;
    // The file is closed before it is deleted, as some platforms refuse to delete an open one.
    _file.reset();
    try {
        Files::Delete(TemporaryPath());
    } catch (const Failure& failure) {
        Log::Warning(failure.what());  // The next download of this target tries again.
    }
}

}  // namespace qel
