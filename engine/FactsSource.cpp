#include "engine/FactsSource.h"

#include "engine/FileFactsReader.h"

namespace sorvane {
namespace {

// A reader holds no state, so the reads may run on any thread.
ReadAhead<FileFacts>::Read ReaderOf(const PathList& files) {
    return [&files](size_t index) { return FileFactsReader().Read(files.Source(index)); };
}

const std::atomic<bool> kNeverStopped{false};

}  // namespace

FactsSource::FactsSource(const PathList& files, ReadAheadShape shape)
    : reads_(files.size(), ReaderOf(files), shape, kNeverStopped) {}

FactsSource::FactsSource(const PathList& files, ReadAheadShape shape,
                         const std::atomic<bool>& stopRequested)
    : reads_(files.size(), ReaderOf(files), shape, stopRequested) {}

}  // namespace sorvane
