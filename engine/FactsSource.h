#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/FileFacts.h"
#include "engine/FileFactsReader.h"

namespace sorvane {

// Hands the planner the facts of a job's files one after the other, in the order of the job's
// list, which is the order of planning (the members and sidecars of a unit stand together in
// it). It is the one place where planning obtains facts, so whatever reads them ahead of the
// planner belongs here.
class FactsSource {
public:
    // The list must outlive the source and stay as it is.
    explicit FactsSource(const std::vector<std::string>& files) : files_(files) {}

    // The facts of the next file of the list; there must be one.
    FileFacts Next() { return reader_.Read(files_[next_++]); }

private:
    const std::vector<std::string>& files_;
    size_t next_ = 0;
    FileFactsReader reader_;
};

}  // namespace sorvane
