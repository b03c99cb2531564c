#pragma once

#include <atomic>
#include <optional>

#include "engine/FileFacts.h"
#include "engine/PathList.h"
#include "engine/ReadAhead.h"

namespace sorvane {

// Hands the planner the facts of a job's files one after the other, in the order of the job's
// list, which is the order of planning (the members and sidecars of a unit stand together in
// it). It is the one place where planning obtains facts: a preview's source reads the next
// files ahead of the planner on a few threads, an executing run's reads each file in its turn.
class FactsSource {
public:
    // Reads each file only when it is asked for, on the caller's thread, and never stops. An
    // executing run reads so: the copy or move of the files before may change what a read ahead
    // would see (a link in the input to a file just moved away, or to a target just copied),
    // and the copy reads the whole file anyway, which a head read ahead would hardly shorten.
    explicit FactsSource(const PathList& files);
    // Reads ahead of the planner as shape says; a stop request ends the reading. Only for a
    // plan that changes nothing on disk, so that what is read ahead is what the planner would
    // read in its turn.
    FactsSource(const PathList& files, ReadAheadShape shape, const std::atomic<bool>& stopRequested);

    // The list must outlive the source and stay as it is.
    FactsSource(const FactsSource&) = delete;
    FactsSource& operator=(const FactsSource&) = delete;

    // The facts of the next file of the list; nothing after the last or once stopped.
    std::optional<FileFacts> Next() { return reads_.Take(); }

private:
    ReadAhead<FileFacts> reads_;
};

}  // namespace sorvane
