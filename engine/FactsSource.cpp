#include "engine/FactsSource.h"

#include <string>

#include "engine/FileFactsReader.h"

namespace sorvane {
namespace {

// The facts of a file read on any thread: each thread keeps a reader of its own, with its buffer.
FileFacts ReadFactsOnThisThread(const std::string& path) {
    thread_local FileFactsReader reader;
    return reader.Read(path);
}

ReadAhead<FileFacts>::Read ReaderOf(const PathList& files) {
    return [&files](size_t index) { return ReadFactsOnThisThread(files[index]); };
}

const std::atomic<bool> kNeverStopped{false};

}  // namespace

FactsSource::FactsSource(const PathList& files)
    : reads_(files.size(), ReaderOf(files), ReadAheadShape::Sequential(), kNeverStopped) {}

FactsSource::FactsSource(const PathList& files, ReadAheadShape shape,
                         const std::atomic<bool>& stopRequested)
    : reads_(files.size(), ReaderOf(files), shape, stopRequested) {}

}  // namespace sorvane
