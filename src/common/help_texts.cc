// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/help_texts.h"

#include <string>

namespace common::help {
namespace {

// Supplies the help wording of the kit's programs as constant records, each filled in the order
// name, usage, description, options. Other code reaches them through help_texts.h, whose extern
// declarations must be seen here: a const object at namespace scope is otherwise local to its
// file. The option blocks come first because records share them: this one serves TELSOD and
// TELSOP, the next TELSOD and KOMDRV.EXE. Adjacent literals join into one, so only a comma
// separates two fields, and each line of text needs its own line feed.
constexpr std::string_view kUploaderOptions =
    "  -dDEVICE   the link device: aux (the default), the device the serial driver\n"
    "             provides, or a serial port such as /dev/ttyUSB0\n"
    "  -sSPEED    the line speed in bit/s: 38400 (the default), 19200, 9600 or 4800\n"
    "  -tSECONDS  once the organiser has called, give up when it stays silent this\n"
    "             long (default 10; 0: never); or set TELSO_TIMEOUT\n"
    "  -wSECONDS  give up when the organiser has not called this long (default:\n"
    "             wait until Ctrl-C); or set TELSO_CALL_TIMEOUT\n"
    "  -h, -v     show the usage text and end\n";

// The descriptions start after 13 characters, as in the uploaders' block, so that the two line up
// when joined.
constexpr std::string_view kListOption =
    "  --list     list the serial ports a cable could be on: the adapters plugged in,\n"
    "             with their device, vendor, product and serial number, and the\n"
    "             on-board ports (only as the first argument)\n";

// Two views cannot be joined with +, so a string is built at start-up. It must stay above telsod,
// which reads it: objects of one file that are initialised at run time are built in the order of
// their definitions.
const std::string kTelsodOptions = std::string(kUploaderOptions) + std::string(kListOption);

}  // namespace

// The digits stand for kStatusDone, kStatusUploadFailed and kStatusOptionError of exit_status.h; a
// new value there has to be carried over by hand, here and in the other texts that name statuses.
const ProgramHelp telsod{"TELSOD", "TELSOD [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE\nTELSOD --list",
                         "Sends FILE, an add-in, to the VESKAN JW360 organiser over a serial link.\n"
                         "Without FILE it shows its usage text. It ends with status 0 when the file was\n"
                         "delivered, 3 when the upload failed (its messages tell why), 1 after a wrong\n"
                         "option.\n",
                         kTelsodOptions};

// Takes the uploaders' block without --list. Its default device, aux, is there only while
// KOMDRV.EXE is loaded, which is why TELSO puts ADDDRV before each start and DELDRV after it.
const ProgramHelp telsop{"TELSOP", "TELSOP [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE",
                         "Sends FILE, an add-in, to the VESKAN JW360 organiser over the link device that\n"
                         "the serial driver provides while TELSO has it loaded. TELSO starts it once for\n"
                         "every file; it is seldom run by hand.\n",
                         kUploaderOptions};

// By the figure given here, 60000 bytes make three add-ins, NAME00.adi to NAME02.adi. The title
// has one more source, described in document_title.h: when KIT_DOCUMENT_TITLE names this very
// file, the document's name takes the place of the file's.
const ProgramHelp docpak{"DOCPAK", "DOCPAK [/N] FILE",
                         "Makes text reader add-ins of FILE, a Shift-JIS text (FILE.txt when FILE has no\n"
                         "extension): one add-in for every 28000 bytes, NAME00.adi, NAME01.adi, ...\n"
                         "beside it. Their title is the file's name unless /N is given.\n",
                         "  /N         the title is the line that starts at byte N of the file\n"
                         "             (N one character: /0 the first line, /8 what HTOX puts first)\n"};

const ProgramHelp railpak{"RAILPAK", "RAILPAK FILE",
                          "Makes a timetable add-in NAME.adi of the timetable source FILE (FILE.tbl when\n"
                          "FILE has no extension), beside it.\n",
                          ""};

// A bitmap that MONOCUT scaled down fits one page and so gives NAME0.adi alone; one made with its
// /F can give more.
const ProgramHelp picpak{"PICPAK", "PICPAK FILE",
                         "Makes bitmap viewer add-ins of the monochrome bitmap FILE (FILE.bmp when FILE\n"
                         "has no extension): one add-in for every page, NAME0.adi, NAME1.adi, ...\n"
                         "beside it. MONOCUT makes such a bitmap of any other.\n",
                         ""};

// Status 2 covers both a document that failed and, with KIT_NO_WAIT set, a folder that another run
// is using, so a script cannot tell the two apart by the status alone.
const ProgramHelp folma{"FOLMA", "FOLMA PATH...",
                        "Turns every document among the PATHs (files, and folders with all that lies\n"
                        "below them) into add-ins beside it, by the document's extension: .TXT, .MD and\n"
                        ".MARKDOWN texts, .HTM and .HTML pages, .TBL timetables, .BMP, .GIF, .JPG,\n"
                        ".PNG, .TIF, .TIFF, .WEBP, .HEIC, .HEIF and .AVIF pictures, .PDF, .DOCX, .ODT\n"
                        "and .EPUB documents; a file of any other extension is taken by its content,\n"
                        "else as Japanese text. .ADI files are left as they are; videos, audio,\n"
                        "archives, programs and files that are not what their extension says are\n"
                        "skipped with one line each. A run waits for another that is making add-ins\n"
                        "in the same folder (with KIT_NO_WAIT set, it ends with status 2 instead).\n"
                        "It ends with status 0 when every document became its add-ins, 1 without a\n"
                        "PATH, 2 when any did not.\n",
                        ""};

// In a shell an unquoted & ends a command: FOLMA&TX would start FOLMA in the background and then
// look for a program TX. Hence the second usage line. Status 3 comes on top of FOLMA's own three
// and means that the sending stopped.
const ProgramHelp folma_tx{"FOLMA&TX",
                           "FOLMA&TX PATH...\n"
                           "FOLMA_TX PATH...",
                           "Does what FOLMA does, and sends the add-ins each document gave to the\n"
                           "organiser with TELSO, which records them for the organiser VESKAN_ORGANISER\n"
                           "names (default: default), so that veskan sync does not send them again; the\n"
                           "add-ins that arrived are then deleted. The cable is on the serial port\n"
                           "KOMDRV_PORT names, or on the one serial adapter plugged in. FOLMA_TX is the\n"
                           "same program under a name that needs no quoting in a shell. It ends with\n"
                           "status 0 when every document became its add-ins and all arrived, 1 without a\n"
                           "PATH, 2 when any did not, 3 when the link failed and the sending stopped.\n",
                           ""};

// KOMDRV_PORT and VESKAN_ORGANISER are explained again under FOLMA&TX and veskan, and the port
// under KOMDRV.EXE too, so a changed default concerns all of these texts.
const ProgramHelp telso{"TELSO", "TELSO FILE...",
                        "Sends every FILE to the organiser with TELSOP, each while the serial driver\n"
                        "KOMDRV.EXE is loaded for it (ADDDRV before, DELDRV after). The port is the\n"
                        "one KOMDRV_PORT names, or the one serial adapter plugged in. Each file that\n"
                        "arrived is recorded for the organiser VESKAN_ORGANISER names (default:\n"
                        "default), so that veskan sync does not send it again. It ends with status 0\n"
                        "when every file arrived, 3 when any did not: the first failure of the link\n"
                        "stops the sending, with one line saying how many were sent.\n",
                        ""};

// LINE may be one word because SystemRunner hands a processor the whole line as a single argument
// after /C. When COMSPEC names this program, the runner does not start it but carries the line out
// in its own process.
const ProgramHelp command{
    "COMMAND", "COMMAND /C LINE",
    "The kit's command processor: runs one command line, with the built-in\n"
    "commands COPY, DEL and REN and the redirections <FILE, >FILE and >NUL. The\n"
    "kit's programs start each other through it; COMSPEC may name it.\n",
    "  /C LINE    run LINE (given as one word or as several) and end with its status\n"};

// The record kept here is what DELDRV goes by, since its own usage takes no argument.
const ProgramHelp adddrv{"ADDDRV", "ADDDRV FILE",
                         "Loads the driver of every DEVICE= line of the configuration FILE, with the\n"
                         "options that follow the driver's path, and keeps a record of what it loaded\n"
                         "for DELDRV. TELSO runs it with the TELSO.SYS it writes.\n",
                         ""};

const ProgramHelp deldrv{"DELDRV", "DELDRV", "Unloads every driver that ADDDRV loaded.\n", ""};

// The DEVICE= example is a single configuration line, broken here only for width: ADDDRV takes the
// options from the same line as the driver's path.
const ProgramHelp komdrv{"KOMDRV.EXE", "KOMDRV.EXE [--list]",
                         "The serial link driver: while ADDDRV has it loaded (DEVICE=KOMDRV.EXE /b9600\n"
                         "/fr) it provides the link device aux on the serial port that KOMDRV_PORT names,\n"
                         "or on the one serial adapter plugged in. Run without arguments it tells\n"
                         "whether aux is loaded and on which port; with --list, which ports there are.\n",
                         kListOption};

// In the second form < and > are redirections, which the command processor opens before it starts
// the program; NKF gets no arguments from them and reads standard input.
const ProgramHelp nkf{"NKF", "NKF [-s | -w | -g] [FILE...]\nNKF <INPUT >OUTPUT",
                      "Converts Japanese text in any common code (UTF-8, UTF-16, EUC-JP, ISO-2022-JP,\n"
                      "Shift-JIS), from the files named or from standard input, to Shift-JIS on\n"
                      "standard output.\n",
                      "  -s         Shift-JIS out (without an option too)\n"
                      "  -w         UTF-8 out\n"
                      "  -g         only the code of each text (\"NAME: CODE\" for several files)\n"};

// DOCPAK's text refers to this order: its /8 picks what HTOX puts first. The wording of /Cnn
// stands again under DOCTOX, so a changed range must be changed in both.
const ProgramHelp htox{"HTOX", "HTOX [/Cnn] FILE",
                       "Writes the HTML page FILE as Shift-JIS text for the text reader on standard\n"
                       "output: its title first, then its text.\n",
                       "  /Cnn       wrap the text at nn columns (2 to 999); without it lines are not\n"
                       "             wrapped\n"};

// With the default threshold of 128, a grey of 127 turns black and 128 does not.
const ProgramHelp monocut{"MONOCUT", "MONOCUT FILE [/O [OUT]] [/nnn] [/H] [/F]",
                          "Turns the bitmap FILE into the one-bit bitmap that PICPAK takes, FILE.MON\n"
                          "beside it unless /O says otherwise, scaled down to fit one page of the\n"
                          "bitmap viewer (KIT_PICTURES=full in the environment: as /F).\n",
                          "  /O OUT     write the result to OUT; /O alone writes over FILE\n"
                          "  /nnn       the grey threshold, 0 to 255 (default 128): darker is black\n"
                          "  /H         contrast stretched, then error diffusion, for photos\n"
                          "  /F         full size: as many pages as the picture takes, for maps\n"};

const ProgramHelp piclode{"PICLODE", "PICLODE FILE.GIF",
                          "Writes the first frame of the GIF picture FILE.GIF as the bitmap FILE.BMP\n"
                          "beside it.\n",
                          ""};

const ProgramHelp pholode{"PHOLODE", "PHOLODE FILE.JPG",
                          "Writes the JPEG picture FILE.JPG, turned upright as its camera recorded, as the\n"
                          "bitmap FILE.BMP beside it.\n",
                          ""};

const ProgramHelp imglode{"IMGLODE", "IMGLODE FILE",
                          "Writes the picture FILE (PNG, TIFF, WebP, HEIC or AVIF, recognised by its\n"
                          "content), turned upright, as a bitmap with the extension .BMP beside it.\n",
                          ""};

// The 20 pages of /P agree with veskan's default limit: PICPAK makes one add-in for every page, so
// a long scan gives at most 20, and --max-addins refuses only what is above 20.
const ProgramHelp doctox{"DOCTOX", "DOCTOX [/Cnn] [/M] [/P PAGES.BMP] FILE",
                         "Writes the PDF, DOCX, ODT or EPUB document FILE as Shift-JIS text for the text\n"
                         "reader on standard output: its title first (the file's name when it has\n"
                         "none), then its text. The kind is told by the file's contents.\n",
                         "  /Cnn       wrap the text at nn columns (2 to 999); without it lines are not\n"
                         "             wrapped\n"
                         "  /M         FILE is a Markdown text (in any code NKF reads), laid out as\n"
                         "             it reads rendered; its title is its first heading\n"
                         "  /P PAGES.BMP  a PDF whose pages hold no text (a scan): draw up to 20 pages\n"
                         "             into PAGES.BMP, one bitmap viewer page each, and write no text\n"};

// The 38400 bit/s is also the default speed in the uploaders' option block; the two figures belong
// together.
const ProgramHelp adi_inspect{
    "adi-inspect", "adi-inspect FILE.adi [--png PAGE.png]\nadi-inspect --html FOLDER [PAGE.html]",
    "Shows an add-in's header (title, viewer, sizes), checks its checksum, and shows\n"
    "what it holds: its text, its timetable or its picture page. It ends with\n"
    "status 1 when the add-in is not sound. With --html it writes one HTML page of\n"
    "every add-in in FOLDER and the folders in it, as the organiser will show them,\n"
    "with the time each takes to send at 38400 bit/s.\n",
    "  --png PAGE.png  also write a picture page as a PNG image\n"
    "  --html FOLDER [PAGE.html]\n"
    "                  write the page of FOLDER's add-ins to PAGE.html (whole or not\n"
    "                  at all), or to standard output\n"};

// The option --all has two uses: with sync it sends everything again, with forget it stands in
// place of the document names. For --max-addins, by DOCPAK's figure a text of 560000 bytes makes
// 20 add-ins and passes the default limit, while a longer one makes 21 and is not sent.
const ProgramHelp veskan{
    "veskan",
    "veskan sync [--organiser NAME] [--port DEV] [--all] [--dry-run] [--max-addins N] DIR...\n"
    "veskan status [--organiser NAME] DIR...\n"
    "veskan history [--organiser NAME]\n"
    "veskan forget [--organiser NAME] (DOCUMENT...|--all)\n"
    "veskan ports\n"
    "veskan preview [--organiser NAME] DIR [-o FILE]",
    "Keeps the organiser in step with folders of documents. sync makes the add-ins\n"
    "of every document that is new or changed since the organiser got it, in a\n"
    "folder of its own, and sends those the organiser does not hold, keeping a\n"
    "record of each one it confirmed (docs/sync.md). status tells what sync would\n"
    "do, history what was sent when, forget tells the record that add-ins are no\n"
    "longer on the organiser, ports lists the serial ports, preview writes the page\n"
    "of what sync would send. It ends with status 0 when every document is on the\n"
    "organiser, 1 for a wrong command line, 2 when some documents failed to\n"
    "convert or were not sent, 3 when the sending stopped.\n",
    "  --organiser NAME  the organiser's name in the record (default: VESKAN_ORGANISER,\n"
    "                    else default)\n"
    "  --port DEV        the serial port (default: KOMDRV_PORT, else the only port)\n"
    "  --all             send every document again (for an organiser that was wiped)\n"
    "  --dry-run         say what would be sent and how long it takes; send nothing\n"
    "  --max-addins N    send no document that makes more than N add-ins (default 20)\n"
    "  -o FILE           where preview writes its page (default: standard output)\n"};

}  // namespace common::help
