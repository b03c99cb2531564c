#include "engine/ArrangeJob.h"

#include <algorithm>
#include <cerrno>
#include <numeric>
#include <utility>

#include "engine/CompanionNames.h"
#include "engine/FolderRules.h"
#include "engine/PlausibleDate.h"
#include "engine/RenameRuleChain.h"
#include "engine/ShootingTime.h"
#include "engine/TargetsOnDisk.h"
#include "platform/PathText.h"
#include "engine/WeekdayNames.h"
#include "metadata/ExifReader.h"

namespace sorvane {
namespace {

// A number from 0 to 99 as two digits.
std::string TwoDigits(int number) {
    return {static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10)};
}

std::string ExtensionOf(const std::string& path) {
    return SplitFileName(FileNameOf(path)).extension;
}

// The member of a unit whose date dates it all: the one with the best source (FileDate::Source),
// photos before RAW files before videos and then list order where sources tie; nothing when
// none can be read.
std::optional<size_t> DatingMember(std::span<const FileFacts> members,
                                   const std::vector<FileDate>& dates) {
    std::vector<size_t> order(members.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const auto rankOf = [&](size_t m) {
            return std::pair(dates[m].source, RankOfName(FileNameOf(members[m].path)));
        };
        return rankOf(a) < rankOf(b);
    });
    if (dates[order.front()].source == FileDate::Source::None) return std::nullopt;
    return order.front();
}

// The member a sidecar is named after by its whole name; nothing for one named after the stem
// they share, which goes with them all.
std::optional<size_t> SidecarOwner(const FileFacts& sidecar, std::span<const FileFacts> members) {
    const std::string name = FileNameOf(sidecar.path);
    const SidecarNaming naming = NamingOf(name);  // views into name
    for (size_t i = 0; i < members.size(); ++i)
        if (MatchOf(naming, FileNameOf(members[i].path)) == SidecarMatch::kWholeName) return i;
    return std::nullopt;
}

}  // namespace

ArrangeJob::ArrangeJob(std::string outputFolder, FolderRule folderRule, NameOptions nameOptions)
    : outputFolder_(std::move(outputFolder)),
      folderRule_(folderRule),
      nameOptions_(nameOptions),
      numbering_(outputFolder_) {}

ArrangeJob::~ArrangeJob() = default;

void ArrangeJob::AddRule(std::string findPattern, std::string replacement) {
    rules_.push_back({std::move(findPattern), std::move(replacement)});
    chain_.reset();
}

const RenameRuleChain& ArrangeJob::Chain() {
    if (!chain_) chain_ = std::make_unique<RenameRuleChain>(rules_);
    return *chain_;
}

std::string ArrangeJob::InvalidRulesMessage() { return Chain().InvalidPatternsMessage(); }

std::vector<std::string> ArrangeJob::PlanUnit(std::span<const FileFacts> files, size_t memberCount,
                                              PlanMode mode) {
    currentDating_ = {};
    folderTrouble_ = {};
    std::vector<std::string> targets = PlanTargets(files, memberCount, mode);
    // A unit left without targets leaves no plan to carry out.
    const bool planned =
        std::any_of(targets.begin(), targets.end(), [](const auto& t) { return !t.empty(); });
    if (!planned) current_.clear();
    return targets;
}

std::vector<std::string> ArrangeJob::PlanAtTargets(std::span<const FileFacts> files,
                                                   std::span<const std::string> targets,
                                                   PlanMode mode) {
    currentDating_ = {};
    current_.clear();
    const std::string folder = FolderOf(targets.front());
    if (!PrepareFolder(folder, mode)) return std::vector<std::string>(files.size());
    numbering_.CountUnit(folder);
    std::vector<SourceFile> sources;
    std::vector<std::string> names;
    for (size_t i = 0; i < files.size(); ++i) {
        sources.push_back(files[i].Source());
        names.push_back(FileNameOf(targets[i]));
    }
    if (numbering_.TakeNames(folder, sources, names)) ++collisionCount_;
    for (size_t i = 0; i < files.size(); ++i)
        current_.push_back({files[i].path, targets[i], files[i].link});
    return {targets.begin(), targets.end()};
}

std::vector<std::string> ArrangeJob::PlanUnitOnDate(std::span<const FileFacts> files,
                                                    size_t memberCount, const LocalDateTime& date,
                                                    PlanMode mode) {
    forcedDate_ = date;
    std::vector<std::string> targets = PlanUnit(files, memberCount, mode);
    forcedDate_.reset();
    return targets;
}

FileDate ArrangeJob::DateOf(const FileFacts& file,
                            std::span<const FileFacts* const> sidecars) const {
    if (!forcedDate_) return dating_.DateOf(file, sidecars);
    FileDate date;
    date.source = FileDate::Source::NameDate;
    date.dateTime = *forcedDate_;
    return date;
}

std::vector<std::string> ArrangeJob::PlanTargets(std::span<const FileFacts> files,
                                                 size_t memberCount, PlanMode mode) {
    std::vector<std::string> targets(files.size());
    if (files.size() == 1) {  // a file alone, as most are
        targets.front() = PlanAlone(files.front(), mode);
        if (folderTrouble_.problem != FolderProblem::None) folderTrouble_.files = {0};
        return targets;
    }
    const std::span<const FileFacts> members = files.first(memberCount);
    const std::span<const FileFacts> sidecars = files.subspan(memberCount);
    std::vector<std::optional<size_t>> owners;
    for (const FileFacts& sidecar : sidecars) owners.push_back(SidecarOwner(sidecar, members));
    std::vector<FileDate> dates;
    for (size_t m = 0; m < members.size(); ++m) {
        std::vector<const FileFacts*> own;
        for (size_t k = 0; k < sidecars.size(); ++k)
            if (!owners[k] || *owners[k] == m) own.push_back(&sidecars[k]);
        dates.push_back(DateOf(members[m], own));
    }
    const std::optional<size_t> dating = DatingMember(members, dates);
    if (!dating) return targets;
    NoteDating(dates[*dating]);
    const std::optional<NamingBasis> basis = BasisOf(dates[*dating]);
    if (!basis) return targets;

    // The files that get a target: every member that can be read, and every sidecar that can,
    // unless the member it is named after cannot.
    std::vector<size_t> going;  // by their index in files
    std::vector<SourceFile> sources;
    std::vector<int64_t> sizes;
    std::vector<std::string> endings;
    for (size_t i = 0; i < files.size(); ++i) {
        std::optional<std::string> ending;
        if (i < memberCount) {
            if (dates[i].source != FileDate::Source::None) ending = ExtensionOf(files[i].path);
        } else if (const std::optional<size_t> owner = owners[i - memberCount]) {
            if (files[i].Readable() && dates[*owner].source != FileDate::Source::None)
                ending = SidecarEnding(FileNameOf(files[i].path), FileNameOf(members[*owner].path));
        } else if (files[i].Readable()) {
            ending = SidecarEnding(FileNameOf(files[i].path), FileNameOf(members[0].path));
        }
        if (!ending) continue;
        going.push_back(i);
        sources.push_back(files[i].Source());
        sizes.push_back(files[i].size);
        endings.push_back(std::move(*ending));
    }
    const std::string stem = SplitFileName(FileNameOf(members[*dating].path)).stem;
    std::vector<std::string> placed = PlanFiles(*basis, stem, sources, sizes, endings, mode);
    for (size_t k = 0; k < placed.size(); ++k) targets[going[k]] = std::move(placed[k]);
    if (folderTrouble_.problem != FolderProblem::None) folderTrouble_.files = std::move(going);
    return targets;
}

std::string ArrangeJob::PlanAlone(const FileFacts& facts, PlanMode mode) {
    const FileDate date = DateOf(facts);
    NoteDating(date);
    return PlanDated(facts, date, mode);
}

void ArrangeJob::NoteDating(const FileDate& date) {
    currentDating_ = {DatedByOf(date), WallClockOf(date)};
}

std::string ArrangeJob::PlanDated(const FileFacts& file, const FileDate& date, PlanMode mode) {
    const std::optional<NamingBasis> basis = BasisOf(date);
    if (!basis) return {};
    const SourceFile source = file.Source();
    const SplitName name = SplitFileName(FileNameOf(source.Path()));
    std::vector<std::string> targets =
        PlanFiles(*basis, name.stem, {&source, 1}, {&file.size, 1}, {&name.extension, 1}, mode);
    return targets.empty() ? std::string() : std::move(targets.front());
}

std::optional<ArrangeJob::NamingBasis> ArrangeJob::BasisOf(const FileDate& date) {
    switch (date.source) {
        case FileDate::Source::CaptureTime:
        case FileDate::Source::DigitizedTime: {
            const ShootingTime& time = date.captureTime;
            const std::string* folder = DateFolder(time.year, time.month, time.day);
            if (!folder) return std::nullopt;
            return NamingBasis{folder, KeywordSource::FromCapture(*date.photo, time),
                               PhotoOptions(*date.photo, time.hour, time.minute)};
        }
        case FileDate::Source::TakeoutSidecar:
        case FileDate::Source::XmpSidecar:
        case FileDate::Source::NameDate: {
            const LocalDateTime& local = date.dateTime;
            const std::string* folder = DateFolder(local.year, local.month, local.day);
            if (!folder) return std::nullopt;
            return NamingBasis{folder, KeywordSource::FromDateTime(local), ""};
        }
        case FileDate::Source::LastWriteTime: {
            // A time the date functions cannot place (before 1900, or beyond what they convert)
            // still gets a plan: the file goes into the output folder itself, as with the rule
            // without date folders, and its name changes only by the rename rules.
            std::optional<LocalDateTime> local = ToLocalDateTime(date.lastWriteTime);
            const std::string* folder =
                local ? DateFolder(local->year, local->month, local->day) : nullptr;
            return NamingBasis{folder ? folder : &outputFolder_,
                               KeywordSource::FromTime(date.lastWriteTime), ""};
        }
        case FileDate::Source::None: break;
    }
    return std::nullopt;
}

// The simple options exist only for files dated by a time their camera wrote. A value the file
// does not carry (a video has no aperture) is left out, and with it the parentheses when none is
// left.
std::string ArrangeJob::PhotoOptions(const ExifReader& reader, int hour, int minute) const {
    std::string values;
    const auto add = [&values](const std::string& value) {
        if (value.empty()) return;
        if (!values.empty()) values += ", ";
        values += value;
    };
    if (nameOptions_.Has(NameOption::AddAperture)) add(reader.FNumberText());
    if (nameOptions_.Has(NameOption::AddFocalLength)) add(reader.FocalLengthText());
    std::string options = values.empty() ? "" : "(" + values + ")";
    // "(%02d시%02d분)" of a plausible time, without a formatted print for every photo.
    if (nameOptions_.Has(NameOption::AddShootTime))
        options += "(" + TwoDigits(hour) + "시" + TwoDigits(minute) + "분)";
    return options;
}

std::vector<std::string> ArrangeJob::PlanFiles(const NamingBasis& basis, const std::string& stem,
                                               std::span<const SourceFile> sources,
                                               std::span<const int64_t> sizes,
                                               std::span<const std::string> endings,
                                               PlanMode mode) {
    const std::string& folder = *basis.folder;
    if (!PrepareFolder(folder, mode)) return {};
    const NameRequest request{stem, numbering_.CountUnit(folder), basis,
                              *std::max_element(endings.begin(), endings.end(),
                                                [](const std::string& a, const std::string& b) {
                                                    return a.size() < b.size();
                                                })};
    const UnitNaming naming{[&](int number) { return NameFor(request, number); },
                            numbering_.Numbers() ? NameThatNumbersExtend(request) : std::nullopt,
                            sources, sizes, endings};
    FolderNumbering::NamedUnit named = numbering_.NameUnit(folder, naming);
    if (named.collides) ++collisionCount_;

    std::vector<std::string> targets;
    current_.clear();
    for (size_t i = 0; i < sources.size(); ++i) {
        targets.push_back(folder + "/" + named.fileNames[i]);
        current_.push_back({sources[i].Path(), targets.back(), sources[i].Link()});
    }
    return targets;
}

bool ArrangeJob::PrepareFolder(const std::string& folder, PlanMode mode) {
    folderTrouble_ = {};
    // A run makes the folder, never through a link; one it cannot make or reach leaves the
    // unit's files without targets, and the run goes on. A preview plans on as if the folder
    // were missing; only a link there is its trouble.
    TargetsOnDisk& onDisk = numbering_.OnDisk();
    if (mode == PlanMode::Execute && folderRecorder_ && !onDisk.HoldsOpen(folder)) {
        const std::vector<std::string> missing = onDisk.Output().MissingFolders(folder);
        if (!missing.empty() && !folderRecorder_(missing)) {
            // What cannot be recorded is not made.
            folderTrouble_ = {FolderProblem::NotMade, EIO, folder, {}};
            return false;
        }
    }
    const bool entered = onDisk.EnterFolder(
        folder, mode == PlanMode::Execute ? FolderCreation::MakeMissing : FolderCreation::OpenOnly);
    if (!entered) {
        const FolderOpening& opening = onDisk.Folder();
        if (mode == PlanMode::Execute || opening.problem == FolderProblem::LinkInTheWay)
            folderTrouble_ = {opening.problem, opening.error, opening.where, {}};
        if (mode == PlanMode::Execute) return false;
    }
    // The run's first file into a folder: what crashed copies and moves left there goes first.
    if (mode == PlanMode::Execute && !numbering_.HasUnitsIn(folder))
        onDisk.Folder().folder->RemoveStaleTransferFiles(startTime_);
    return true;
}

std::string ArrangeJob::NameFor(const NameRequest& request, int number) {
    const KeywordSource& keywords = request.basis.keywords;
    NameParts parts{RenamedStem(request.stem, request.id, keywords), request.basis.appended,
                    request.longestEnding};
    parts.appended += FolderNumbering::NumberSuffix(number);
    // A name too long for the platform loses the end of the original stem, not what the rules
    // or options add to it: the rules run again on the shortened stem until the name fits (or
    // the original stem is gone, and SafeNameWithoutExtension cuts what is left).
    std::string original = request.stem;
    while (parts.stem.size() > StemRoom(parts) && !original.empty()) {
        const size_t excess = parts.stem.size() - StemRoom(parts);
        original = CutAtCharacterBoundary(original,
                                          original.size() > excess ? original.size() - excess : 0);
        parts.stem = RenamedStem(original, request.id, keywords);
    }
    return SafeNameWithoutExtension(parts);
}

std::optional<std::string> ArrangeJob::NameThatNumbersExtend(const NameRequest& request) {
    const NameParts parts{RenamedStem(request.stem, request.id, request.basis.keywords),
                          request.basis.appended, request.longestEnding};
    NameParts longest = parts;
    longest.appended += FolderNumbering::NumberSuffix(FolderNumbering::kLastNumber);
    // A byte to spare for the "_" that a stem beginning with "." gets.
    if (parts.stem.size() + 1 > StemRoom(longest)) return std::nullopt;
    return SafeNameWithoutExtension(parts);
}

std::string ArrangeJob::RenamedStem(const std::string& stem, int id,
                                    const KeywordSource& keywordSource) {
    if (!nameOptions_.Has(NameOption::ApplyRenameRules) || rules_.empty()) return stem;
    std::vector<std::string> gaveUp;
    std::string renamed = Chain().Apply(stem, id, keywordSource, &gaveUp);
    for (std::string& pattern : gaveUp)
        if (gaveUpPatterns_.insert(pattern).second)
            newGaveUpPatterns_.push_back(std::move(pattern));
    return renamed;
}

std::vector<std::string> ArrangeJob::TakeNewGaveUpPatterns() {
    return std::exchange(newGaveUpPatterns_, {});
}

std::optional<std::string> ArrangeJob::FolderFor(int year, int month, int day) const {
    if (!IsPlausibleDate(kDateFolderDates, year, month, day)) return std::nullopt;
    std::string weekdayText;
    if (nameOptions_.Has(NameOption::AddWeekday))
        weekdayText = std::string("(") + WeekdayName(WeekdayNumber(year, month, day)) + ")";
    return RuleFolder(folderRule_, outputFolder_, year, month, day, weekdayText);
}

const std::string* ArrangeJob::DateFolder(int year, int month, int day) {
    if (!IsPlausibleDate(kDateFolderDates, year, month, day)) return nullptr;  // as FolderFor
    int64_t key = (int64_t{year} * 16 + month) * 32 + day;  // one key per date in range
    auto known = dateFolders_.find(key);
    if (known == dateFolders_.end()) {
        std::optional<std::string> folder = FolderFor(year, month, day);
        if (!folder) return nullptr;
        known = dateFolders_.emplace(key, std::move(*folder)).first;
    }
    return &known->second;
}

std::vector<TargetOnDisk> ArrangeJob::CurrentTargetsOnDisk() const {
    std::vector<TargetOnDisk> onDisk;
    for (const PlanEntry& entry : current_)
        onDisk.push_back(numbering_.OnDisk().Look(SourceFile(entry.sourcePath, entry.sourceLink),
                                                  FileNameOf(entry.targetPath)));
    return onDisk;
}

// A link holding one of the unit's names is then the reason for all of its files; else another
// file holding one.
std::optional<TransferOutcome> ArrangeJob::UnitBlocked() const {
    if (current_.size() < 2) return std::nullopt;
    const std::vector<TargetOnDisk> onDisk = CurrentTargetsOnDisk();
    if (std::ranges::count(onDisk, TargetOnDisk::LinkInTheWay) > 0)
        return TransferOutcome::LinkInTheWay;
    if (std::ranges::count(onDisk, TargetOnDisk::OtherContent) > 0)
        return TransferOutcome::TargetTaken;
    return std::nullopt;
}

std::vector<TransferResult> ArrangeJob::TransferCurrent(TransferMode mode,
                                                        const Transfer& transfer) {
    std::vector<TransferResult> results;
    const FolderOpening& folder = numbering_.OnDisk().Folder();
    const std::optional<TransferOutcome> blocked = folder ? UnitBlocked() : std::nullopt;
    for (const PlanEntry& entry : current_) {
        const SourceFile source(entry.sourcePath, entry.sourceLink);
        const std::string name = FileNameOf(entry.targetPath);
        if (!folder)  // planned by a preview: there is no folder made to place into
            results.push_back({TransferOutcome::Failed, folder.error});
        else if (blocked)
            results.push_back({*blocked, EEXIST});
        else if (transfer)
            results.push_back(transfer(entry, *folder.folder));
        else if (mode == TransferMode::Move)
            results.push_back(MoveFileNoReplace(source, *folder.folder, name));
        else
            results.push_back(CopyFileNoReplace(source, *folder.folder, name));
    }
    current_.clear();
    return results;
}

void ArrangeJob::LeaveOutOfCurrent(const std::string& source) {
    std::erase_if(current_, [&](const PlanEntry& entry) { return entry.sourcePath == source; });
}

}  // namespace sorvane
