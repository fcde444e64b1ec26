// SPDX-License-Identifier: GPL-3.0-or-later
// The exit statuses of the kit's programs, in one place: the batch builders,
// TELSO and users' scripts tell the outcomes apart by them.
#pragma once

namespace common {

// Every program: all went well (for an uploader, also: the usage text was asked for).
inline constexpr int kStatusDone = 0;
// A creator or converter: a wrong command line, an input that cannot be opened
// or read, a refused input. A batch builder: no argument. TELSO: a wrong
// command line or a file it cannot hand on. veskan: a wrong command line.
inline constexpr int kStatusFailed = 1;
// An uploader: a bad option or setting ("argument required", "unknown option").
inline constexpr int kStatusOptionError = 1;
// A creator: the run went on, but an add-in is missing.
inline constexpr int kStatusNotMade = 2;
// A batch builder, veskan: some document did not become its add-ins, or was not sent.
inline constexpr int kStatusSomethingFailed = 2;
// An uploader: the line took fewer bytes than a packet holds.
inline constexpr int kStatusLineShort = 2;
// An uploader, and TELSO: the link, the file or the conversation failed.
// veskan: the sending stopped (the link failed, Ctrl-C).
inline constexpr int kStatusUploadFailed = 3;

}  // namespace common
