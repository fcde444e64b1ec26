// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/veskan/sync.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "src/batch/content_magic.h"
#include "src/batch/document_walk.h"
#include "src/common/line_time.h"
#include "src/dos/break_key.h"
#include "src/dos/file.h"
#include "src/dos/host_files.h"
#include "src/dos/monotonic.h"
#include "src/dos/path.h"
#include "src/link/packet_link.h"
#include "src/link/progress_console.h"
#include "src/link/upload.h"
#include "src/record/sent_document.h"
#include "src/veskan/addin_maker.h"
#include "src/veskan/port_choice.h"
#include "tools/inspector/html_page.h"

namespace veskan {
namespace {

constexpr std::string_view kProgram = "veskan";
constexpr std::int64_t kBetweenUploadsMicroseconds = 20000;

enum class State { fresh, changed, unchanged, skipped, failed };

struct Planned {
  batch::WalkedFile file;
  record::Document document;
  State state = State::fresh;
  std::string reason;                // skipped or failed
  std::vector<record::Row> earlier;  // changed: the rows of its earlier bytes
  std::vector<record::Row> held;     // unchanged: the rows of these bytes
};

struct Plan {
  std::vector<Planned> documents;
  std::vector<record::Row> gone;  // rows of documents no longer there
};

std::string plural(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string quoted_titles(const std::vector<record::Row>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ", ";
    out += "\"" + rows[i].title + "\" (sent " + rows[i].sent_at + ")";
  }
  return out;
}

// Walks every folder and tells each document's state by the record.
bool make_plan(const CommandLine& line, record::Record& record, Plan* plan, std::ostream& err) {
  batch::MagicIdentifier identifier;
  std::string error;
  if (!identifier.ready(&error)) {
    err << "veskan: " << error << "\n";
    return false;
  }
  std::set<std::string> seen;
  for (const std::string& given : line.paths) {
    // The folder as it is spelt on disk, whatever the case it was given in:
    // the record knows each document by that path.
    const std::string folder = dos::absolute_host_path(dos::resolve(given));
    if (!dos::is_directory(folder)) {
      err << "veskan: " << given << ": not a folder\n";
      return false;
    }
    std::vector<batch::WalkedFile> files;
    std::vector<std::string> notes;
    if (!batch::walk_documents(folder, &identifier, &files, &notes, &error)) {
      err << "veskan: " << error << "\n";
      return false;
    }
    for (const std::string& note : notes) err << "veskan: " << note << "\n";
    for (batch::WalkedFile& file : files) {
      if (!seen.insert(file.path).second) continue;
      Planned p;
      p.file = std::move(file);
      p.document.path = p.file.path;
      if (p.file.recipe == nullptr) {
        p.state = p.file.skipped.empty() ? State::failed : State::skipped;
        p.reason = p.file.skipped.empty() ? p.file.failed : p.file.skipped;
        plan->documents.push_back(std::move(p));
        continue;
      }
      if (!record::describe_document(p.file.path, &p.document, &error)) {
        p.state = State::failed;
        p.reason = error;
        plan->documents.push_back(std::move(p));
        continue;
      }
      std::vector<record::Row> by_path;
      if (!record.rows_of_document_sha(line.organiser, p.document.sha256, &p.held, &error) ||
          !record.rows_of_document_path(line.organiser, p.document.path, &by_path, &error)) {
        err << "veskan: " << error << "\n";
        return false;
      }
      for (record::Row& row : by_path) {
        if (row.document.sha256 != p.document.sha256) p.earlier.push_back(std::move(row));
      }
      // Unchanged only when the organiser holds every add-in the document
      // made: a run stopped between two of a document's add-ins leaves it
      // new, and the next sync sends the rest.
      std::set<std::string> held_addins;
      int made = 0;
      for (const record::Row& row : p.held) {
        held_addins.insert(row.addin_sha256);
        made = std::max(made, row.document.addins);
      }
      const bool whole = !p.held.empty() && static_cast<int>(held_addins.size()) >= made;
      p.state = whole ? State::unchanged : !p.earlier.empty() ? State::changed : State::fresh;
      plan->documents.push_back(std::move(p));
    }
    std::vector<record::Row> gone;
    if (!record.rows_of_gone_documents(line.organiser, folder, &gone, &error)) {
      err << "veskan: " << error << "\n";
      return false;
    }
    for (record::Row& row : gone) plan->gone.push_back(std::move(row));
  }
  // A document that moved within the folders is still there by its bytes.
  std::set<std::string> present;
  for (const Planned& p : plan->documents) present.insert(p.document.sha256);
  std::erase_if(plan->gone, [&](const record::Row& row) { return present.count(row.document.sha256) > 0; });
  return true;
}

std::string relative_of(const Planned& p) { return p.file.relative; }

// The lines about documents no longer in the folders.
void report_gone(const Plan& plan, std::ostream& out) {
  std::map<std::string, std::vector<record::Row>> by_document;
  for (const record::Row& row : plan.gone) by_document[row.document.path].push_back(row);
  for (const auto& [path, rows] : by_document) {
    out << "gone: " << path << ": " << plural(rows.size(), "add-in", "add-ins")
        << " still on the organiser: " << quoted_titles(rows) << "; delete them there, then: veskan forget '"
        << path << "'\n";
  }
}

// What becomes of one document's add-ins in this run.
struct Outcome {
  MadeDocument made;
  std::vector<std::size_t> to_send;  // indexes into made.addins
  std::size_t already = 0;           // add-ins the organiser holds
  bool too_many = false;
};

// Per document, by the planned state.
struct Counts {
  std::size_t sent = 0, already = 0, failed = 0, skipped = 0, too_many = 0, waiting = 0;
};

std::string summary_of(const Counts& c, bool dry_run) {
  std::string s = std::to_string(c.sent) + (dry_run ? " would be sent, " : " sent, ") +
                  std::to_string(c.already) + " already on the organiser, " + std::to_string(c.failed) +
                  " failed";
  if (c.skipped > 0) s += ", " + std::to_string(c.skipped) + " skipped";
  if (c.too_many > 0) s += ", " + std::to_string(c.too_many) + " not sent (too many add-ins)";
  if (c.waiting > 0) s += ", " + std::to_string(c.waiting) + " wait for the next sync";
  return s;
}

// The line and the count of a document the plan says all of: skipped, failed,
// or unchanged unless `all` makes every document again. False for the others.
bool told_by_plan(const Planned& p, bool all, Counts* counts, std::ostream& out) {
  switch (p.state) {
    case State::skipped:
      out << "skipped: " << relative_of(p) << ": " << p.reason << "\n";
      ++counts->skipped;
      return true;
    case State::failed:
      out << "failed: " << relative_of(p) << ": " << p.reason << "\n";
      ++counts->failed;
      return true;
    case State::unchanged:
      if (all) return false;
      out << "unchanged: " << relative_of(p) << "\n";
      ++counts->already;
      return true;
    case State::fresh:
    case State::changed:
      return false;
  }
  return false;
}

// The link's console during veskan's sending: the uploader's own lines are
// kept back, its failures kept for the one line that ends the sending, and on
// a terminal its progress pieces become the batch's progress line.
class SendingConsole : public uplink::Console {
 public:
  SendingConsole(std::ostream& out, bool progress) : out_(out), progress_(progress) {}

  void start(std::size_t number, std::size_t count, std::int64_t size, double seconds_after) {
    number_ = number;
    count_ = count;
    size_ = size;
    seconds_after_ = seconds_after;
    first_time_ = -1;
    reason_.clear();
  }
  void out(std::string_view text) override {
    if (!progress_ || text.size() < 4 || text.front() != '\r' || text.back() != ' ') return;
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos) return;
    std::int64_t count = 0;
    for (char c : text.substr(colon + 2, text.size() - colon - 3)) {
      if (c < '0' || c > '9') return;
      count = count * 10 + (c - '0');
    }
    const std::int64_t now = dos::monotonic_microseconds();
    if (first_time_ < 0) {
      first_time_ = now;
      first_count_ = count;
    }
    const std::int64_t elapsed = now - first_time_;
    const std::int64_t rate = elapsed > 0 ? (count - first_count_) * 1000000 / elapsed : 0;
    std::string line = "add-in " + std::to_string(number_) + " of " + std::to_string(count_) + ": " +
                       uplink::progress_line("sent", count, size_, rate);
    if (rate > 0) {
      const double left = static_cast<double>(size_ > count ? size_ - count : 0) / static_cast<double>(rate);
      line += ", all: " + clock_time(left + seconds_after_) + " left";
    }
    if (line.size() < width_) line.append(width_ - line.size(), ' ');
    width_ = line.size();
    out_ << "\r" << line << std::flush;
  }
  void err(std::string_view text) override {
    std::string line(text);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("tarvo: ", 0) == 0) line = line.substr(7);
    // The wait for the organiser's call is told once, before the first add-in.
    if (line.rfind("waiting for the organiser to call", 0) == 0) {
      if (!told_waiting_) {
        end_line();
        out_ << line << "\n" << std::flush;
      }
      told_waiting_ = true;
      return;
    }
    // The first failure says what went wrong; the uploader's closing
    // "upload failed" adds nothing to it.
    if (!line.empty() && reason_.empty()) reason_ = line;
  }
  void end_line() {
    if (width_ > 0) out_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
    width_ = 0;
  }
  const std::string& reason() const { return reason_; }

 private:
  std::ostream& out_;
  bool progress_;
  std::size_t number_ = 0, count_ = 0, width_ = 0;
  std::int64_t size_ = 0, first_time_ = -1, first_count_ = 0;
  double seconds_after_ = 0;
  std::string reason_;
  bool told_waiting_ = false;
};

struct Job {
  std::size_t document;  // index into the plan
  std::size_t addin;     // index into its made add-ins
};

// Makes the add-ins of the documents that are not unchanged (all with --all)
// and prints each document's line.
// A record that cannot be read stops it, with *record_error set.
void make_addins(const CommandLine& line, record::Record& record, Plan& plan, AddinMaker& maker,
                 std::vector<Outcome>* outcomes, Counts* counts, std::ostream& out, bool* broken,
                 std::string* record_error) {
  outcomes->assign(plan.documents.size(), Outcome());
  for (std::size_t i = 0; i < plan.documents.size(); ++i) {
    Planned& p = plan.documents[i];
    Outcome& o = (*outcomes)[i];
    if (told_by_plan(p, line.all, counts, out)) continue;
    if (dos::break_pressed()) {
      *broken = true;
      return;
    }
    o.made = maker.make(p.file, static_cast<int>(i));
    if (dos::break_pressed()) {
      *broken = true;
      return;
    }
    if (!o.made.skipped.empty()) {
      out << "skipped: " << relative_of(p) << ": " << o.made.skipped << "\n";
      ++counts->skipped;
      maker.discard(static_cast<int>(i));
      continue;
    }
    if (!o.made.failed.empty()) {
      out << "failed: " << relative_of(p) << ": " << o.made.failed << "\n";
      ++counts->failed;
      maker.discard(static_cast<int>(i));
      continue;
    }
    const std::size_t n = o.made.addins.size();
    double seconds = 0;
    for (const MadeAddin& a : o.made.addins) seconds += a.seconds;
    const std::string label = p.state == State::changed     ? "changed"
                              : p.state == State::unchanged ? "unchanged"
                                                            : "new";
    if (static_cast<long>(n) > line.max_addins) {
      out << "not sent: " << relative_of(p) << ": would make " << n << " add-ins, about "
          << clock_time(seconds) << " on the line; to send it anyway: veskan sync --max-addins " << n
          << " ...\n";
      o.too_many = true;
      ++counts->too_many;
      maker.discard(static_cast<int>(i));
      continue;
    }
    for (std::size_t k = 0; k < n; ++k) {
      bool holds = false;
      // A record that cannot be read now is not taken to hold nothing.
      if (!line.all && !record.holds_addin(line.organiser, o.made.addins[k].sha256, &holds, record_error)) {
        return;
      }
      if (holds) {
        ++o.already;
      } else {
        o.to_send.push_back(k);
      }
    }
    out << label << ": " << relative_of(p) << " (" << plural(n, "add-in", "add-ins");
    if (o.already > 0) out << ", " << o.already << " already on the organiser";
    out << ")\n";
    if (p.state == State::changed) {
      out << "  its earlier add-ins are still on the organiser: " << quoted_titles(p.earlier)
          << "; delete them there, then: veskan forget '" << p.document.path << "'\n";
    }
    if (o.to_send.empty()) {
      ++counts->already;
      maker.discard(static_cast<int>(i));
    }
  }
}

// Opens the mirror and makes the add-ins of the plan's new and changed
// documents, their lines going to `lines`; the status to end with when the
// mirror or the record failed.
std::optional<int> make_new_addins(const CommandLine& line, record::Record& record, Plan& plan,
                                   AddinMaker& maker, std::vector<Outcome>* outcomes, Counts* counts,
                                   std::ostream& lines, std::ostream& err, bool* broken) {
  std::string error;
  if (!maker.create(&error)) {
    err << "veskan: " << error << "\n";
    return kSendingStopped;
  }
  std::string record_error;
  make_addins(line, record, plan, maker, outcomes, counts, lines, broken, &record_error);
  if (!record_error.empty()) {
    err << "veskan: " << record_error << "\n";
    return kSendingStopped;
  }
  return std::nullopt;
}

}  // namespace

std::string clock_time(double seconds) {
  const long total = static_cast<long>(std::ceil(seconds));
  const long h = total / 3600, m = total / 60 % 60, s = total % 60;
  const auto two = [](long v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return h > 0 ? std::to_string(h) + ":" + two(m) + ":" + two(s) : std::to_string(m) + ":" + two(s);
}

int run_sync(const CommandLine& line, const Surroundings& around, record::Record& record, std::ostream& out,
             std::ostream& err) {
  const dos::BreakKeyWatch watch;
  Plan plan;
  if (!make_plan(line, record, &plan, err)) return kUsage;
  AddinMaker maker(around.kit_dir);
  std::vector<Outcome> outcomes;
  Counts counts;
  bool broken = false;
  if (const auto stop = make_new_addins(line, record, plan, maker, &outcomes, &counts, out, err, &broken)) {
    return *stop;
  }
  std::vector<Job> jobs;
  double seconds = 0;
  std::int64_t bytes = 0;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    for (std::size_t k : outcomes[i].to_send) {
      jobs.push_back({i, k});
      seconds += outcomes[i].made.addins[k].seconds;
      bytes += outcomes[i].made.addins[k].size;
    }
  }
  std::size_t documents_to_send = 0;
  for (const Outcome& o : outcomes) documents_to_send += o.to_send.empty() ? 0 : 1;
  if (broken) {
    out << "stopped by Ctrl-C before anything was sent: " << documents_to_send
        << " documents and the rest wait for the next sync\n";
    return kSendingStopped;
  }
  report_gone(plan, out);
  if (line.dry_run) {
    out << "would send " << plural(jobs.size(), "add-in", "add-ins") << " (" << bytes << " bytes), about "
        << clock_time(seconds) << " at " << common::kLineBitsPerSecond << " bit/s\n";
    counts.sent = documents_to_send;
    out << summary_of(counts, true) << "\n";
    return counts.failed > 0 || counts.too_many > 0 ? kSomeFailed : kAllThere;
  }
  std::size_t confirmed = 0;
  bool stopped = false;
  std::string stop_reason;
  if (!jobs.empty()) {
    std::string port, error, record_error;
    if (!choose_port(line.port, around.port_variable, dos::list_serial_ports(around.roots), &port, &error)) {
      out << "nothing sent: " << error << "\n";
      counts.waiting = documents_to_send;
      out << summary_of(counts, false) << "\n";
      return kSendingStopped;
    }
    SendingConsole console(out, around.progress);
    // The organiser is roused once, before the first add-in; it then calls
    // for each of the others by itself, as in TELSO's batch.
    const uplink::DeviceOpener wake = uplink::host_device_opener(uplink::WakeUp::yes);
    const uplink::DeviceOpener awake = uplink::host_device_opener(uplink::WakeUp::no);
    try {
      double seconds_left = seconds;
      for (std::size_t j = 0; j < jobs.size() && !stopped; ++j) {
        const Planned& p = plan.documents[jobs[j].document];
        const MadeAddin& a = outcomes[jobs[j].document].made.addins[jobs[j].addin];
        seconds_left -= a.seconds;
        // The line is let go of for a moment between two uploads, as between
        // two of TELSO's files, so that the organiser's end sees the last
        // uploader leave before the next one calls it up.
        if (j > 0) dos::sleep_microseconds(kBetweenUploadsMicroseconds);
        console.start(j + 1, jobs.size(), a.size, seconds_left);
        record::Row row;
        row.organiser = line.organiser;
        row.addin_sha256 = a.sha256;
        row.title = a.title;
        row.viewer = a.viewer;
        row.addin_size = a.size;
        row.document = p.document;
        row.document.addins = static_cast<int>(outcomes[jobs[j].document].made.addins.size());
        row.port = port;
        row.program = kProgram;
        bool recorded = false;
        const bool sent = uplink::upload(uplink::kTelsodDialect, port, a.path, common::kLineBitsPerSecond,
                                         around.limits, j == 0 ? wake : awake, console, [&] {
                                           recorded = record.add_row(&row, &record_error);
                                           if (recorded) ++confirmed;
                                         });
        console.end_line();
        if (sent && !recorded) {
          stop_reason =
              record_error + " (the organiser holds \"" + a.title + "\", which the record does not say)";
          stopped = true;
        } else if (dos::break_pressed()) {
          // Ctrl-C in the midst of an upload (its leave-taking, say) is
          // what stopped it, whatever the link said of it.
          stop_reason = "stopped by Ctrl-C";
          stopped = true;
        } else if (!sent) {
          stop_reason = console.reason().empty() ? "the upload failed" : console.reason();
          stopped = true;
        }
      }
    } catch (const dos::BreakPressed&) {
      console.end_line();
      stop_reason = "stopped by Ctrl-C";
      stopped = true;
    } catch (const uplink::SendFailed&) {
      console.end_line();
      stop_reason =
          console.reason().empty() ? "the line took fewer bytes than a packet holds" : console.reason();
      stopped = true;
    }
  }
  // Per document: all its add-ins now on the organiser, or some still to go.
  // The sending stops at its first failure, so the confirmed add-ins are the
  // first jobs, and a document's jobs follow the earlier documents'.
  std::size_t jobs_so_far = 0;
  for (const Outcome& o : outcomes) {
    if (o.to_send.empty()) continue;
    jobs_so_far += o.to_send.size();
    if (jobs_so_far <= confirmed) {
      ++counts.sent;
    } else {
      ++counts.waiting;
    }
  }
  if (stopped) {
    out << "sending stopped: " << plural(confirmed, "add-in", "add-ins") << " sent and recorded, "
        << (jobs.size() - confirmed) << " wait for the next sync; " << stop_reason << "\n";
  }
  out << summary_of(counts, false) << "\n";
  if (stopped) return kSendingStopped;
  return counts.failed > 0 || counts.too_many > 0 ? kSomeFailed : kAllThere;
}

int run_status(const CommandLine& line, const Surroundings&, record::Record& record, std::ostream& out,
               std::ostream& err) {
  Plan plan;
  if (!make_plan(line, record, &plan, err)) return kUsage;
  double seconds = 0;
  std::size_t to_send = 0;
  Counts counts;
  for (const Planned& p : plan.documents) {
    if (told_by_plan(p, false, &counts, out)) continue;
    // Before the add-ins are made, the earlier ones' size is the best guess;
    // a new document's add-ins are about as large as it is, and each carries
    // its viewer.
    std::int64_t estimate = 0;
    for (const record::Row& row : p.earlier) estimate += row.addin_size;
    if (estimate == 0) estimate = p.document.size + 30 * 1024;
    seconds += estimated_line_seconds(estimate);
    ++to_send;
    out << (p.state == State::changed ? "changed: " : "new: ") << relative_of(p) << "\n";
    if (p.state == State::changed) {
      out << "  its earlier add-ins are still on the organiser: " << quoted_titles(p.earlier) << "\n";
    }
  }
  report_gone(plan, out);
  out << to_send << " to send, about " << clock_time(seconds) << " at " << common::kLineBitsPerSecond
      << " bit/s; " << counts.already << " already on the organiser";
  if (counts.failed > 0) out << ", " << counts.failed << " failed";
  if (counts.skipped > 0) out << ", " << counts.skipped << " skipped";
  out << "\n";
  return kAllThere;
}

int run_preview(const CommandLine& line, const Surroundings& around, record::Record& record,
                std::ostream& out, std::ostream& err) {
  Plan plan;
  if (!make_plan(line, record, &plan, err)) return kUsage;
  AddinMaker maker(around.kit_dir);
  std::vector<Outcome> outcomes;
  Counts counts;
  bool broken = false;
  // The document lines go to standard error when the page goes to standard output.
  std::ostream& lines = line.output.empty() ? err : out;
  if (const auto stop = make_new_addins(line, record, plan, maker, &outcomes, &counts, lines, err, &broken)) {
    return *stop;
  }
  if (broken) return kSendingStopped;
  std::string error;
  std::vector<inspector::AddInFile> files;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    for (std::size_t k : outcomes[i].to_send) {
      const MadeAddin& a = outcomes[i].made.addins[k];
      const std::string& relative = plan.documents[i].file.relative;
      inspector::AddInFile file;
      file.name = relative.substr(0, relative.rfind('/') + 1) + a.name;
      if (!dos::read_file(a.path, &file.bytes, &error)) {
        err << "veskan: " << error << "\n";
        return kSomeFailed;
      }
      files.push_back(std::move(file));
    }
  }
  const std::string page = inspector::html_page(line.paths[0], files);
  if (line.output.empty()) {
    out << page << std::flush;
  } else if (!dos::write_file(line.output, std::string_view(page), &error)) {
    err << "veskan: " << error << "\n";
    return kSomeFailed;
  } else {
    out << plural(files.size(), "add-in", "add-ins") << " shown in " << line.output << "\n";
  }
  return counts.failed > 0 ? kSomeFailed : kAllThere;
}

}  // namespace veskan
