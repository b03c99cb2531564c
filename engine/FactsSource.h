#pragma once

#include <atomic>
#include <optional>

#include "engine/FileFacts.h"
#include "engine/PathList.h"
#include "engine/ReadAhead.h"

namespace sorvane {

// Hands the planner the facts of a job's files one after the other, in the order of the job's
// list, which is the order of planning (the members and sidecars of a unit stand together in
// it). It is the one place where planning obtains facts, and it reads the next files ahead of
// the planner on a few threads (ReadAhead), for a preview and an executing run alike.
//
// What is read ahead is what the planner would read in the file's turn. A preview changes nothing
// on disk. An executing run changes nothing that a file's facts come from: it never writes an
// input file, and its output is never inside the input, so its copies and moves cannot change a
// head still to be read. A file removed, changed or turned into a link after its facts were read
// is caught when it is placed, as one changed by anyone else between its planning and its copy.
class FactsSource {
public:
    // Reads ahead of the planner as shape says and never stops: an executing run's, which stops
    // between units, each of which needs the facts of all its files.
    FactsSource(const PathList& files, ReadAheadShape shape);
    // Reads ahead of the planner as shape says; a stop request ends the reading (a preview's).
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
