// SPDX-License-Identifier: GPL-3.0-or-later
// orgsim: plays the VESKAN JW360 organiser on the far end of a serial line, so
// that the uploaders can be run and tested without the organiser.
//
// It opens a pseudo-terminal (or the --port given), prints the line to give the
// uploader ("orgsim: line /dev/pts/N"), and serves uploads one after another.
// Each file it receives must be a sound add-in, unless --raw.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "src/common/program_help.h"
#include "src/dos/pseudo_terminal.h"
#include "src/dos/serial_port.h"
#include "src/link/console.h"
#include "src/link/function_codes.h"
#include "tools/simulator/organiser.h"

namespace {

// Printed whole to stderr after a bad option. The help text reuses everything below its first
// line, so that line and kUsageLine must stay the same length.
constexpr char kUsage[] =
    "usage: orgsim [options]\n"
    "  --port=PATH            use this serial port instead of a new pseudo-terminal\n"
    "  --out=DIR              store received files there as received-N.adi (default .)\n"
    "  --raw                  take any file: do not require a sound add-in\n"
    "  --uploads=N            serve N uploads, then end; 0: until interrupted (default 1)\n"
    "  --pace                 hold bytes to the line speed, 10 bits a byte, both ways\n"
    "  --call-delay=MS        wait MS milliseconds on the line before calling\n"
    "  --recall=S             call again after S seconds unanswered; 0: never (default 5)\n"
    "  --timeout=S            give up when the uploader is silent S seconds (default: never)\n"
    "  --record=FILE          keep every byte the uploader sent in FILE\n"
    "faults, each at a point named by a function code (see docs/link.md):\n"
    "  --garbage=CODE         a stray byte 0x41 before it\n"
    "  --bad-checksum=CODE    the organiser's COM packet CODE with a wrong checksum\n"
    "  --repeat-sequence=CODE the organiser's packet CODE repeats the number before it\n"
    "  --wrong-ack=CODE       the ACK of the uploader's CODE names the wrong packet\n"
    "  --drop-ack=CODE        no ACK of the uploader's CODE: hang up instead\n"
    "  --com-call             a COM packet instead of the CAN call\n"
    "  --closing=CODE         the closing answer (default 8811)\n"
    "  --silent-farewell      do not acknowledge the leave-taking CAN\n"
    "the cable, at positions N of the organiser's bytes in an upload, from 0:\n"
    "  --lose=N,...           these bytes never arrive\n"
    "  --noise=N,...          a stray byte arrives before each of these\n"
    "  --flip=N,...           these arrive with one bit changed\n"
    "  --lose-rate=PCT        each byte is lost with this chance, in percent (also\n"
    "  --noise-rate=PCT       --noise-rate, --flip-rate); drawn from --seed=N (default 1)\n"
    "  --flip-rate=PCT\n"
    "  --silent-from=N        from this byte on nothing more arrives\n"
    "  --hang-up-at=N         the line hangs up instead of carrying this byte\n"
    "  --hang-up-after=N      the line hangs up once N of the uploader's bytes arrived\n"
    "  --speed=BPS            the organiser's end runs at this speed from the start\n"
    "  --miss-switch          the organiser's end stays at its first speed\n"
    "  --both-ways            the rates strike the uploader's bytes too\n";

// --help shows the option list of the usage text.
constexpr std::string_view kUsageLine = "usage: orgsim [options]\n";
// The help prints its own usage line, so the first line of kUsage is cut off by the length of
// kUsageLine. If only one of the two were edited, the option list would start in the wrong place.
constexpr common::ProgramHelp kHelp{
    "orgsim", "orgsim [OPTION]...",
    "Plays the VESKAN JW360 organiser on a pseudo-terminal (or a given port): prints\n"
    "the line to give the uploader (orgsim: line /dev/pts/N), takes uploads, checks\n"
    "every packet and every add-in and stores what it received.\n",
    std::string_view(kUsage).substr(kUsageLine.size())};

// An option with its value; an empty value is no value (--out= would store in
// the root directory, --closing= send a packet without a code).
bool take(std::string_view arg, std::string_view name, std::string* value) {
  // The size test comes before the index, so arg[name.size()] is always within arg. Demanding '='
  // right after the name keeps --lose from taking --lose-rate=5, where that character is '-'; the
  // callers may therefore try the names in any order. "--lose=" has 7 characters, no more than 6 +
  // 1, and is refused.
  if (arg.substr(0, name.size()) != name || arg.size() <= name.size() + 1 || arg[name.size()] != '=') {
    return false;
  }
  *value = std::string(arg.substr(name.size() + 1));
  return true;
}

// Reads a decimal from 0 to 1000000 that fills the whole text; *out keeps its old value on
// failure, so a default survives.
bool number(const std::string& text, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // Empty text needs its own test: strtol stops at the terminator at once, and *end would look
  // like a complete parse. A number too big for long comes back as the largest long and fails the
  // upper bound, which also keeps the cast to int exact.
  if (text.empty() || *end != 0 || v < 0 || v > 1000000) return false;
  *out = static_cast<int>(v);
  return true;
}

// Checks the form alone, four decimal digits: "88" and "02x0" fail. Whether a fault can strike at
// that code is decided by reachable().
bool valid_code(const std::string& code) {
  return code.size() == 4 && code.find_first_not_of("0123456789") == std::string::npos;
}

// The points where each fault can be put. A fault named at a point it cannot
// reach would leave the upload as it is, yet count the uploader's leaving as
// the fault's doing.
namespace codes = uplink::codes;
// The call is left out because it normally goes out as a CAN, and only send_com() can spoil a
// checksum. kStored stands for the closing answer even when --closing gives that answer another
// code.
constexpr std::string_view kOrganiserComs[] = {codes::kGreeting, codes::kRecordRequest, codes::kSpeedRequest,
                                               codes::kSwitchRequest, codes::kStored};
// The packets the organiser acknowledges, which are the points for a wrong or dropped ACK. The
// leave-taking belongs here too: farewell() applies these faults to it.
constexpr std::string_view kUploaderPackets[] = {
    codes::kGreetingAnswer, codes::kRecordAnswer, codes::kSpeedAnswer, codes::kSwitchAnswer,
    codes::kDesignation,    codes::kStart,        codes::kLap,         codes::kEnd,
    codes::kLeaveTaking};

bool among(std::string_view code, std::span<const std::string_view> points) {
  return std::find(points.begin(), points.end(), code) != points.end();
}

// An empty string means the fault was not asked for and passes. The closing code is not looked at
// here, since it is a value to send and not a point.
bool reachable(const orgsim::Faults& f) {
  // A stray byte can precede anything the organiser sends, so --garbage takes the call, its COM
  // packets and, through their ACKs, the uploader's packets.
  auto organiser_packet = [](const std::string& c) { return c == codes::kCall || among(c, kOrganiserComs); };
  return (f.garbage_before.empty() || organiser_packet(f.garbage_before) ||
          among(f.garbage_before, kUploaderPackets)) &&
         (f.bad_checksum.empty() || among(f.bad_checksum, kOrganiserComs)) &&
         // The call is the first packet: there is no number before it to repeat.
         (f.repeat_sequence.empty() || among(f.repeat_sequence, kOrganiserComs)) &&
         (f.wrong_ack.empty() || among(f.wrong_ack, kUploaderPackets)) &&
         (f.drop_ack.empty() || among(f.drop_ack, kUploaderPackets));
}

// Positions "N,N,...".
bool positions(const std::string& text, std::vector<std::size_t>* out) {
  std::size_t at = 0;
  // The bound is <= so that a trailing comma is noticed: for "1," the second round starts at 2,
  // the size of the text, reads an empty piece and fails. "1,2" reads at 0 and 2, then at becomes
  // 4 and the loop ends.
  while (at <= text.size()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    int n;
    if (!number(text.substr(at, comma - at), &n)) return false;
    // Positions are appended in the order given, so a repeated option adds to the earlier list.
    // Those before a bad one stay in *out, which does no harm as the program then ends.
    out->push_back(static_cast<std::size_t>(n));
    at = comma + 1;
  }
  return true;
}

// A percentage from 0 to 100, fractions allowed.
bool percent(const std::string& text, double* out) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The range is tested in the negated form because strtod also reads "nan", for which every
  // comparison is false; v < 0 || v > 100 would let it through.
  if (text.empty() || *end != 0 || !(v >= 0 && v <= 100)) return false;
  *out = v;
  return true;
}

// Same range and rules as number(), for the cable's fields of type long.
bool long_number(const std::string& text, long* out) {
  int n;
  if (!number(text, &n)) return false;
  *out = n;
  return true;
}

// One option of the cable; false when arg is none of them or its value is bad.
bool cable_option(std::string_view arg, orgsim::CableFaults* c, bool* known) {
  // *known separates the two meanings of false: it stays true when the option was recognised but
  // its value is bad, and turns false when no name matched.
  std::string value;
  *known = true;
  // The assignment sets the flag and yields true, which is also the answer that the option was
  // taken.
  if (arg == "--miss-switch") return c->miss_switch = true;
  if (arg == "--both-ways") return c->both_ways = true;
  if (take(arg, "--lose", &value)) return positions(value, &c->lose);
  if (take(arg, "--noise", &value)) return positions(value, &c->noise);
  if (take(arg, "--flip", &value)) return positions(value, &c->flip);
  if (take(arg, "--lose-rate", &value)) return percent(value, &c->lose_rate);
  if (take(arg, "--noise-rate", &value)) return percent(value, &c->noise_rate);
  if (take(arg, "--flip-rate", &value)) return percent(value, &c->flip_rate);
  if (take(arg, "--silent-from", &value)) return long_number(value, &c->silent_from);
  if (take(arg, "--hang-up-at", &value)) return long_number(value, &c->hang_up_at);
  if (take(arg, "--hang-up-after", &value)) return long_number(value, &c->hang_up_after_reading);
  if (take(arg, "--seed", &value)) {
    int n;
    if (!number(value, &n)) return false;
    c->seed = static_cast<unsigned>(n);
    return true;
  }
  if (take(arg, "--speed", &value)) {
    int n;
    // The same four speeds that parse_speed_field() accepts from the uploader. Without this option
    // the speed is left alone, and a speed of 0 makes wait_for_uploader() start at 9600.
    if (!number(value, &n) || !(n == 4800 || n == 9600 || n == 19200 || n == 38400)) return false;
    c->speed = static_cast<std::uint32_t>(n);
    return true;
  }
  *known = false;
  return false;
}

// One option of the organiser's faults; false when arg is none of them.
bool fault_option(std::string_view arg, orgsim::Faults* faults, bool* ok) {
  // The return value says whether arg was recognised, *ok whether its value can be used. *ok is
  // only ever cleared for the faults here, so the caller must set it to true beforehand.
  if (arg == "--com-call") {
    faults->com_call = true;
  } else if (arg == "--silent-farewell") {
    faults->farewell_ack = false;
  } else if (take(arg, "--garbage", &faults->garbage_before) ||
             take(arg, "--bad-checksum", &faults->bad_checksum) ||
             take(arg, "--repeat-sequence", &faults->repeat_sequence) ||
             take(arg, "--wrong-ack", &faults->wrong_ack) || take(arg, "--drop-ack", &faults->drop_ack) ||
             take(arg, "--closing", &faults->closing)) {
    // take() has already written the value into its field, so the check follows the storing. It
    // goes over all six fields, whichever was just set, and skips those still empty.
    for (const std::string* code : {&faults->garbage_before, &faults->bad_checksum, &faults->repeat_sequence,
                                    &faults->wrong_ack, &faults->drop_ack, &faults->closing}) {
      if (!code->empty() && !valid_code(*code)) *ok = false;
    }
    if (!reachable(*faults)) *ok = false;
  } else {
    // The cable's options come last; a bad value leaves known true and *ok false, so both kinds of
    // failure reach the caller.
    bool known;
    *ok = cable_option(arg, &faults->cable, &known);
    return known;
  }
  return true;
}

struct Options {
  orgsim::Settings settings;
  std::string port;
  // 0 stands for no limit.
  int uploads = 1;
};

// Reads the command line; the exit status when the program ends here, or -1.
int read_options(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string value;
    // Set afresh for each argument; the branches clear it for a bad value or an unknown option.
    bool ok = true;
    if (arg == "--pace") {
      o->settings.pace = true;
    } else if (arg == "--raw") {
      o->settings.raw = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (take(arg, "--port", &o->port) || take(arg, "--out", &o->settings.out_dir) ||
               take(arg, "--record", &o->settings.record_path)) {
    } else if (take(arg, "--uploads", &value)) {
      // Zero passes number() and means serving without end.
      ok = number(value, &o->uploads);
    } else if (take(arg, "--recall", &value)) {
      ok = number(value, &o->settings.recall_s);
    } else if (take(arg, "--call-delay", &value)) {
      ok = number(value, &o->settings.call_delay_ms);
    } else if (take(arg, "--timeout", &value)) {
      ok = number(value, &o->settings.timeout_s);
    } else if (!fault_option(arg, &o->settings.faults, &ok)) {
      ok = false;
    }
    // The first bad option ends the run, before a line is opened or a file written.
    if (!ok) {
      std::fprintf(stderr, "orgsim: bad option %s\n%s", argv[i], kUsage);
      return 2;
    }
  }
  // Worked out after the loop because --uploads may stand anywhere among the options. Both 0 and 2
  // or more give true; wait_until_gone() then stops waiting sooner, as the next uploader may
  // already hold the line.
  o->settings.more_follow = o->uploads != 1;
  // No exit status is negative, so main() can tell "carry on" from a status of 0 after --help.
  return -1;
}

// A pseudo-terminal of its own, or the port given; *port then names the line.
std::unique_ptr<orgsim::Line> open_line(std::string* port) {
  std::string error;
  // take() refuses "--port=", so an empty port can only mean that none was given.
  if (port->empty()) {
    dos::PseudoTerminal terminal;
    if (!dos::open_pseudo_terminal(&terminal, &error)) {
      std::fprintf(stderr, "orgsim: %s\n", error.c_str());
      return nullptr;
    }
    *port = terminal.peer_path();
    // The path has to be read before this move, which hands the terminal over to the line.
    return orgsim::pseudo_terminal_line(std::move(terminal));
  }
  dos::SerialPort serial;
  if (!dos::open_serial_port(*port, &serial, &error)) {
    std::fprintf(stderr, "orgsim: %s\n", error.c_str());
    return nullptr;
  }
  return orgsim::serial_line(std::move(serial), uplink::standard_console());
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  Options options;
  if (const int status = read_options(argc, argv, &options); status >= 0) return status;
  std::unique_ptr<orgsim::Line> line = open_line(&options.port);
  if (!line) return 2;
  // Printed once the line is open, since the name of a new pseudo-terminal is not known earlier,
  // and before the first wait, so that an uploader can be started on it.
  uplink::standard_console().out("orgsim: line " + options.port + "\n");

  int status = 0;
  // n counts from 1 and becomes the number in received-N.adi and in the messages.
  for (int n = 1; options.uploads == 0 || n <= options.uploads; ++n) {
    const orgsim::ConversationEnd end =
        orgsim::serve_upload(*line, options.settings, n, uplink::standard_console());
    // One failed upload does not stop the later ones, but status stays 1 even if they succeed. An
    // upload that merely ended, as a requested fault may cause, leaves it at 0.
    if (end == orgsim::ConversationEnd::failed || end == orgsim::ConversationEnd::timed_out) status = 1;
    // After a hang-up the line cannot serve another upload, and after a timeout no further
    // uploader is awaited. A hang-up by itself is no failure: --drop-ack asks for one.
    if (end == orgsim::ConversationEnd::hung_up || end == orgsim::ConversationEnd::timed_out) break;
  }
  return status;
}
