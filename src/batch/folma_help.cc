// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/folma_help.h"

namespace batch {

const common::ProgramHelp folma_help{
    "FOLMA", "FOLMA PATH...",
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

const common::ProgramHelp folma_tx_help{
    "FOLMA&TX",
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

}  // namespace batch
